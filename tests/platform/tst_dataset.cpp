/*
 * Exercises Dataset, MasterDetailLink and UnitOfWork against the database that TestDatabase
 * provides, which is either PostgreSQL or SQLite. Before each test, init() rebuilds three tables:
 * headers 1 to 3 in doc_cabecera, with a delete trigger that refuses header 2, lines for headers 1
 * and 3 in doc_linea, and cards 41 and 42 in doc_ficha. Each test opens datasets on the shared
 * "tst" connection, edits, posts, saves or cancels, and then checks two things: what the datasets
 * show, and what count() and the fixture's own scalar() read from the tables. Other writers are
 * simulated by otherWorkstation(), which writes through the fixture between a dataset's read and
 * its write.
 */
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/masterdetail.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"
#include "platform/db/unitofwork.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

// Documents (a header and its lines) through datasets: writes that survive
// refusals, details that follow their master, and a unit of work that saves
// or drops a whole document, on the engine under test.
class TestDataset : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    // Connection named "tst", opened once in initTestCase and used by every dataset and QSqlQuery
    // in the tests; cleanupTestCase clears it before removing the connection.
    QSqlDatabase db;

    // Row count of a table read through the fixture, not through the connection under test; the
    // default condition "1 = 1" counts every row.
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        // Both arguments are pasted into the SQL text as they are, so where must be a complete
        // condition such as "numero in (10, 11)".
        return fixture->scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    // Reads one field from every row by index with valueAt, as strings, so a dataset can be
    // compared against a QStringList literal; a dataset with no rows gives an empty list.
    static QStringList column(Dataset &ds, const QString &field)
    {
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.valueAt(i, field).toString();
        return values;
    }

    // Header dataset that selects a single header through the :numero parameter and writes back to
    // doc_cabecera with numero as the key; if :numero is never set, opening it gives no rows.
    static void prepareHeader(Dataset &header, const QSqlDatabase &db)
    {
        header.setDatabase(db);
        header.setSql(QStringLiteral("select * from doc_cabecera where numero = :numero"));
        header.setUpdateTable(QStringLiteral("doc_cabecera"), {QStringLiteral("numero")});
    }

    // Lines of one header, ordered by linea, written back with the two-column key (numero, linea);
    // :numero is filled either by a MasterDetailLink or, in tests without a link, by setParam.
    static void prepareLines(Dataset &lines, const QSqlDatabase &db)
    {
        lines.setDatabase(db);
        lines.setSql(QStringLiteral("select * from doc_linea where numero = :numero order by linea"));
        lines.setUpdateTable(QStringLiteral("doc_linea"), {QStringLiteral("numero"), QStringLiteral("linea")});
    }

    // Inserts and posts one line without setting numero, so the line's header key must come from
    // the link or from an earlier setValue.
    static void addLine(Dataset &lines, int linea, const QString &articulo, double cantidad)
    {
        lines.insert();
        lines.setValue(QStringLiteral("linea"), linea);
        lines.setValue(QStringLiteral("articulo"), articulo);
        lines.setValue(QStringLiteral("cantidad"), cantidad);
        lines.post();
    }

    // A header and its lines edited as one document.
    struct Document
    {
        // Binds the link to header and lines in the initializer list, then prepares both datasets
        // and adds them to the unit, so that their posts stay pending until unit.save() instead of
        // going straight to the tables.
        explicit Document(const QSqlDatabase &db) : link(header, lines, {QStringLiteral("numero")}), unit(db)
        {
            prepareHeader(header, db);
            prepareLines(lines, db);
            unit.add(header);
            unit.add(lines);
        }
        // Declaration order is construction order: header and lines must come before link, because
        // the link's initializer takes references to them. Destruction runs the other way, so unit
        // and link are destroyed before the datasets they refer to.
        Dataset header;
        Dataset lines;
        MasterDetailLink link;
        UnitOfWork unit;
    };

    // All cards ordered by numero, so after open() the current row is card 41, which every
    // concurrency test edits or deletes.
    static void prepareCard(Dataset &card, const QSqlDatabase &db)
    {
        card.setDatabase(db);
        card.setSql(QStringLiteral("select * from doc_ficha order by numero"));
        card.setUpdateTable(QStringLiteral("doc_ficha"), {QStringLiteral("numero")});
    }

    // What another workstation writes to the card: a whole statement, or
    // the assignments of an update of card 41.
    void otherWorkstation(const QString &write)
    {
        // An empty write means the other workstation does nothing; data rows use "" for that.
        if (write.isEmpty())
            return;
        // A statement that starts with "delete" runs unchanged. Anything else becomes the SET
        // clause for card 41: "referencia = 'R2'" runs as "update doc_ficha set referencia = 'R2'
        // where numero = 41".
        fixture->exec(write.startsWith(QStringLiteral("delete"))
                          ? write
                          : QStringLiteral("update doc_ficha set %1 where numero = 41").arg(write));
    }

    // The card's text columns as the dataset's current row shows them and
    // as the table holds them.
    QStringList shownAndStored(const Dataset &card)
    {
        // Gives pairs in the order contacto, referencia, nota: even indices hold the dataset's
        // text and odd indices hold the table's value; importe is left out.
        QStringList out;
        for (const char *field : {"contacto", "referencia", "nota"}) {
            const QString name = QLatin1String(field);
            out << card.text(name)
                << fixture->scalar(QStringLiteral("select %1 from doc_ficha where numero = 41").arg(name)).toString();
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty database; every table the tests use is created in init() or by the test itself.
        fixture = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db = fixture->connect(QStringLiteral("tst"));
    }

    // QtTest calls this before each test function and before each data row, so every case starts
    // from the same seeded tables.
    void init()
    {
        for (const char *table : {"doc_linea", "doc_cabecera"})
            fixture->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        fixture->exec(QStringLiteral("CREATE TABLE doc_cabecera (numero INTEGER NOT NULL PRIMARY KEY,"
                                     " cliente VARCHAR(20) NOT NULL)"));
        fixture->exec(QStringLiteral("CREATE TABLE doc_linea (numero INTEGER NOT NULL, linea INTEGER NOT NULL,"
                                     " articulo VARCHAR(10) NOT NULL, cantidad NUMERIC(18,2) CHECK (cantidad > 0),"
                                     " PRIMARY KEY (numero, linea))"));
        // PostgreSQL needs a plpgsql function for the trigger, and the function returns old so
        // that other deletes go ahead. SQLite puts the condition in the trigger's WHEN clause and
        // aborts. On both engines, deleting header 2 ('FIJO') fails with an error.
        if (TestDatabase::postgres()) {
            fixture->exec(QStringLiteral("CREATE OR REPLACE FUNCTION doc_fijo() RETURNS trigger AS $f$ BEGIN"
                                         " IF old.cliente = 'FIJO' THEN RAISE EXCEPTION 'fijo'; END IF;"
                                         " RETURN old; END $f$ LANGUAGE plpgsql"));
            fixture->exec(QStringLiteral("CREATE TRIGGER doc_fijo BEFORE DELETE ON doc_cabecera"
                                         " FOR EACH ROW EXECUTE FUNCTION doc_fijo()"));
        } else {
            fixture->exec(QStringLiteral("CREATE TRIGGER doc_fijo BEFORE DELETE ON doc_cabecera"
                                         " WHEN old.cliente = 'FIJO' BEGIN SELECT RAISE(ABORT, 'fijo'); END"));
        }
        // Three headers; header 2 is the one the trigger protects, and max(numero) + 1 is 4 for
        // the numbering tests.
        fixture->exec(QStringLiteral("INSERT INTO doc_cabecera VALUES (1, 'ANA'), (2, 'FIJO'), (3, 'LUIS')"));
        fixture->exec(QStringLiteral("DROP TABLE IF EXISTS doc_ficha"));
        fixture->exec(QStringLiteral("CREATE TABLE doc_ficha (numero INTEGER NOT NULL PRIMARY KEY, contacto VARCHAR(20),"
                                     " referencia VARCHAR(20), nota VARCHAR(20), importe NUMERIC(18,4))"));
        // Card 41 starts with nota NULL and importe 1.2345, which fills the column's four
        // decimals; the update and delete cases compare against these values as read.
        fixture->exec(QStringLiteral("INSERT INTO doc_ficha VALUES (41, 'Contacto', 'R1', NULL, 1.2345),"
                                     " (42, 'Otro', 'R9', NULL, 7)"));
        fixture->exec(QStringLiteral("INSERT INTO doc_linea VALUES (1, 1, 'A', 1), (1, 2, 'B', 2), (3, 1, 'C', 3)"));
    }

    void cleanupTestCase()
    {
        // Drops the last handle before removeDatabase, because Qt warns about removing a
        // connection that a QSqlDatabase object still refers to.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst"));
        fixture.reset();
    }

    // --- rows held column by column read back as the driver gives them

    void valuesReadBackAsTheDriverGives()
    {
        // doc_tipos is not handled by init(), so it is created if missing and emptied here.
        fixture->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS doc_tipos (a INTEGER, b NUMERIC(18,2), c VARCHAR(20),"
                                     " d DATE, e VARCHAR(5), f BIGINT, g TIMESTAMP, h VARCHAR(40))"));
        fixture->exec(QStringLiteral("DELETE FROM doc_tipos"));
        // Three rows that mix nulls, empty text, a BIGINT beyond 32 bits, dates, timestamps and
        // non-ASCII text, including a character outside the Basic Multilingual Plane.
        fixture->exec(QStringLiteral("INSERT INTO doc_tipos VALUES"
                                     " (NULL, 1.5, 'uno', '2026-03-01', NULL, 9000000000, '2026-03-01 08:30:00', 'a'),"
                                     " (7, 2, '', NULL, 'x', -1, NULL, 'Peña ✓ 😀 fin'),"
                                     " (-3, NULL, NULL, '2026-12-31', 'ñandú', NULL, '2026-12-31 23:59:59', '')"));
        if (!TestDatabase::postgres()) // SQLite keeps what it is given, whatever the column says
            fixture->exec(QStringLiteral("INSERT INTO doc_tipos VALUES ('texto', 'n/a', 5, 20260101, 2.5, 'f', 1, x'00ff')"));
        // Reads the same statement through a Dataset and through a plain QSqlQuery, then compares
        // them row by row and column by column.
        Dataset ds(db, QStringLiteral("select * from doc_tipos"));
        ds.open();
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("select * from doc_tipos")));
        int row = 0;
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant expected = q.value(i);
                const QVariant got = ds.valueAt(row, q.record().fieldName(i));
                // Both sides must agree on null, and sameValue must accept the pair; the message
                // names the row and column that differ.
                QVERIFY2(got.isNull() == expected.isNull() && sameValue(got, expected),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(i)));
                if (!expected.isNull() && got.typeId() != expected.typeId())
                    QVERIFY2(got.typeId() == QMetaType::Double, qPrintable(expected.toString())); // whole in a real column
            }
            ++row;
        }
        // The dataset must hold exactly as many rows as the query returned.
        QCOMPARE(ds.recordCount(), row);

        // Parameters of every kind bound as the driver binds them.
        const QString where = QStringLiteral("select * from doc_tipos where (d >= :desde and c = :texto) or a = :numero"
                                             " or b = :importe or h = :nulo");
        // Includes a null QString for :nulo, so "h = :nulo" matches no row.
        const QHash<QString, QVariant> params{{QStringLiteral("desde"), QDate(2026, 2, 1)},
                                              {QStringLiteral("texto"), QStringLiteral("uno")},
                                              {QStringLiteral("numero"), 7},
                                              {QStringLiteral("importe"), 2.0},
                                              {QStringLiteral("nulo"), QString()}};
        Dataset filtered(db, where);
        QSqlQuery bound(db);
        QVERIFY(bound.prepare(where));
        // Each parameter is bound to both the dataset and the prepared query, the query's name
        // taking a ':' prefix; the binding is by name, so the hash's order does not matter.
        for (auto p = params.cbegin(); p != params.cend(); ++p) {
            filtered.setParam(p.key(), p.value());
            bound.bindValue(u':' + p.key(), p.value());
        }
        filtered.open();
        QVERIFY(bound.exec());
        QStringList expected;
        while (bound.next())
            expected << bound.value(QStringLiteral("c")).toString();
        QCOMPARE(column(filtered, QStringLiteral("c")), expected);
        // The first inserted row matches through d >= 2026-02-01 and c = 'uno', and the second
        // through a = 7, so c reads "uno" and "".
        QCOMPARE(expected.size(), 2);

        // A select the server refuses is the routine's error, and the connection reads on.
        Dataset refused(db, QStringLiteral("select nada from doc_tipos"));
        // The failed open surfaces as DatabaseError. The same object then takes a new statement
        // and opens, which shows that the connection still answers after the refusal.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, refused.open());
        refused.setSql(QStringLiteral("select count(*) from doc_tipos"));
        refused.open();
        QCOMPARE(refused.recordCount(), 1);

        // An edit of another type than the column's reads back as given.
        ds.first();
        // The first row gets text in integer column a and longer text in c; the checks look only
        // at what ds holds.
        ds.edit();
        ds.setValue(QStringLiteral("a"), QStringLiteral("41"));
        ds.setValue(QStringLiteral("c"), QStringLiteral("otro texto más largo"));
        ds.post();
        QCOMPARE(ds.value(QStringLiteral("a")), QVariant(QStringLiteral("41")));
        QCOMPARE(ds.text(QStringLiteral("c")), QStringLiteral("otro texto más largo"));
        // Row 2, which was not edited, still reads as it was loaded.
        QCOMPARE(ds.valueAt(2, QStringLiteral("a")).toInt(), -3);
        QCOMPARE(ds.valueAt(2, QStringLiteral("e")).toString(), QStringLiteral("ñandú"));
    }

    void aListOpensWhileAnotherStatementIsHalfRead()
    {
        // A forward-only query is left open after its first row; opening another dataset on the
        // same connection must still read all three lines.
        QSqlQuery halfRead(db);
        halfRead.setForwardOnly(true);
        QVERIFY(halfRead.exec(QStringLiteral("select numero from doc_cabecera order by numero")));
        QVERIFY(halfRead.next());
        Dataset lines(db, QStringLiteral("select * from doc_linea order by numero, linea"));
        lines.open();
        QCOMPARE(column(lines, QStringLiteral("articulo")), QStringList({"A", "B", "C"}));
    }

    // --- each write under a savepoint of its own

    void refusedWriteLeavesTheCallersTransactionUsable_data()
    {
        // The three refusals are: insert header 1 again (duplicate key), clear cliente (NOT NULL),
        // and delete header 2 (the trigger).
        QTest::addColumn<QString>("write");
        QTest::newRow("insert with a taken key") << "insert";
        QTest::newRow("edit leaving a required value empty") << "edit";
        QTest::newRow("delete refused by the database") << "delete";
    }

    void refusedWriteLeavesTheCallersTransactionUsable()
    {
        QFETCH(QString, write);
        Dataset ds(db, QStringLiteral("select * from doc_cabecera order by numero"));
        ds.setUpdateTable(QStringLiteral("doc_cabecera"), {QStringLiteral("numero")});
        ds.open();
        {
            // Header 10 is written inside the outer transaction before the refused write; the
            // final counts check that it survived the refusal.
            Transaction outer(db);
            execBound(db, QStringLiteral("INSERT INTO doc_cabecera VALUES (?, ?)"), {10, QStringLiteral("ANTES")});
            if (write == u"insert") {
                ds.insert();
                ds.setValue(QStringLiteral("numero"), 1);
                ds.setValue(QStringLiteral("cliente"), QStringLiteral("REPETIDO"));
                QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
                // The refused insert stays in the dataset until it is cancelled, and the insert
                // below needs the dataset back in browse mode.
                ds.cancel();
            } else if (write == u"edit") {
                ds.edit();
                ds.setValue(QStringLiteral("cliente"), QVariant());
                QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
                ds.cancel();
            } else {
                // Moves to header 2 ('FIJO'); after the refused delete the row stays in the list.
                QVERIFY(ds.locate({QStringLiteral("numero")}, {2}));
                QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.remove());
                QCOMPARE(ds.recordCount(), 3);
            }
            // The transaction goes on: one more write, then commit.
            ds.insert();
            ds.setValue(QStringLiteral("numero"), 11);
            ds.setValue(QStringLiteral("cliente"), QStringLiteral("DESPUES"));
            ds.post();
            outer.commit();
        }
        // 10 and 11 are both stored after commit, giving 3 seeded rows plus 2. The three original
        // clients are unchanged, so neither the refused edit nor the refused delete reached the
        // table.
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("numero in (10, 11)")), 2);
        QCOMPARE(count(QStringLiteral("doc_cabecera")), 5);
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente in ('ANA', 'FIJO', 'LUIS')")), 3);
    }

    // --- details that follow their master

    void detailsReadWhenAskedAndFollowTheMastersKey()
    {
        // No parameter here, so every header is listed; the link fills the lines' :numero from the
        // current header.
        Dataset header(db, QStringLiteral("select * from doc_cabecera order by numero"));
        header.setUpdateTable(QStringLiteral("doc_cabecera"), {QStringLiteral("numero")});
        Dataset lines;
        prepareLines(lines, db);
        MasterDetailLink link(header, lines, {QStringLiteral("numero")});
        header.open();
        // Opening the master positions it on header 1, whose lines are 1 and 2.
        QCOMPARE(column(lines, QStringLiteral("linea")), (QStringList{"1", "2"}));

        // Read when asked, not when the master moved.
        header.next();
        // The line for header 2 is inserted after the master has moved but before the lines are
        // read, yet the lines show it, so they are read on request rather than when the master
        // moves.
        fixture->exec(QStringLiteral("INSERT INTO doc_linea VALUES (2, 5, 'Z', 1)"));
        QCOMPARE(column(lines, QStringLiteral("linea")), QStringList{"5"});

        // Walking with controls disabled leaves the detail where it was until the end.
        {
            // While disabled (nested scopes included) the master moves to the last header without
            // the detail re-reading. When the outer scope ends, the lines follow header 3, whose
            // only line is C.
            DisabledControls walking(header);
            header.next();
            {
                DisabledControls nested(header);
                header.first();
                header.last();
            }
            QCOMPARE(column(lines, QStringLiteral("linea")), QStringList{"5"});
        }
        QCOMPARE(column(lines, QStringLiteral("articulo")), QStringList{"C"});

        // A new line posts the master's pending row and takes its key.
        header.insert();
        header.setValue(QStringLiteral("numero"), 4);
        header.setValue(QStringLiteral("cliente"), QStringLiteral("EVA"));
        addLine(lines, 1, QStringLiteral("D"), 1);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 4")), 1);

        // A key with lines in the database cannot change; one without can,
        // and its lines are then read and written under the new key.
        header.edit();
        header.setValue(QStringLiteral("numero"), 5);
        QVERIFY_THROWS_EXCEPTION(UserError, header.post());
        header.cancel();
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("numero = 4")), 1);
        // Removes the only line of header 4, which leaves header 4 with no stored lines, so the
        // key change below is accepted.
        lines.remove();
        header.edit();
        header.setValue(QStringLiteral("numero"), 5);
        header.post();
        QVERIFY(lines.isEmpty());
        addLine(lines, 1, QStringLiteral("E"), 1);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 5 and articulo = 'E'")), 1);
    }

    // --- leaving a row saves it only when someone changed it

    void leavingARowPostsOnlyAChangedOne_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("typed");
        // These columns give the expected header row count and number of before-post hook runs for
        // each case.
        QTest::addColumn<int>("headers"); // rows of doc_cabecera afterwards
        QTest::addColumn<int>("posts");   // before-post hooks run
        // Header defaults alone, or an edit with nothing typed, write nothing and run no hook. A
        // typed insert adds row 9, giving 4 rows, and a typed edit changes header 1 in place,
        // leaving 3.
        QTest::newRow("new row holding only its defaults") << true << false << 3 << 0;
        QTest::newRow("new row with a value typed") << true << true << 4 << 1;
        QTest::newRow("row put in edit, nothing typed") << false << false << 3 << 0;
        QTest::newRow("row edited") << false << true << 3 << 1;
    }
    void leavingARowPostsOnlyAChangedOne()
    {
        QFETCH(bool, inserting);
        QFETCH(bool, typed);
        Dataset header(db, QStringLiteral("select * from doc_cabecera order by numero"));
        header.setUpdateTable(QStringLiteral("doc_cabecera"), {QStringLiteral("numero")});
        // Defaults set by the new-record hook do not count as a change: isModified stays false
        // right after insert().
        header.onNewRecord([](Dataset &ds) {
            ds.setValue(QStringLiteral("numero"), 9);
            ds.setValue(QStringLiteral("cliente"), QStringLiteral("DEFECTO"));
        });
        int posts = 0;
        // Counts how many times the before-post hook runs, which shows whether leaving the row
        // posted it.
        header.onBeforePost([&posts](Dataset &) { ++posts; });
        header.open();
        // The edit applies to the current row after open, header 1 'ANA'.
        inserting ? header.insert() : header.edit();
        QVERIFY(!header.isModified());
        if (typed)
            header.setValue(QStringLiteral("cliente"), QStringLiteral("EVA"));
        QCOMPARE(header.isModified(), typed);

        // Leaves insert or edit mode, posting only a modified row; an unmodified new row is
        // dropped and an unmodified edit is abandoned.
        header.checkBrowseMode();
        QCOMPARE(header.state(), Dataset::State::Browse);
        QVERIFY(!header.isModified());
        QTEST(count(QStringLiteral("doc_cabecera")), "headers");
        QTEST(posts, "posts");
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente = 'EVA'")), typed ? 1 : 0);
        // 'DEFECTO' is never stored: either the row is dropped, or the typed 'EVA' replaced the
        // default before the post.
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente = 'DEFECTO'")), 0);
        // A dropped insert also leaves the list, so the dataset and the table hold the same number
        // of rows.
        QCOMPARE(header.recordCount(), count(QStringLiteral("doc_cabecera")));
    }

    // A list that is only read refuses every change, once its owner's own
    // refusal (the one the clerk reads) has had its say, and writes nothing,
    // even over a table it could write to.
    void aReadOnlyListWritesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("ownerRefuses");
        for (const char *change : {"edit", "insert", "delete"}) {
            QTest::addRow("%s", change) << QString::fromLatin1(change) << false;
            QTest::addRow("%s the owner refuses", change) << QString::fromLatin1(change) << true;
        }
    }
    void aReadOnlyListWritesNothing()
    {
        QFETCH(QString, change);
        QFETCH(bool, ownerRefuses);
        Dataset lines;
        prepareLines(lines, db);
        // The lines of header 1 are opened read-only, although doc_linea is set as their update
        // table.
        lines.setReadOnly(true);
        lines.setParam(QStringLiteral("numero"), 1);
        // The owner's hooks throw UserError before an edit, before an insert and when checking a
        // delete. The test expects UserError in that case, so these hooks must get their say
        // before the read-only refusal (std::logic_error) is raised.
        if (ownerRefuses) {
            const auto refuse = [](Dataset &) { throw UserError(QStringLiteral("No se puede.")); };
            lines.onBeforeEdit(refuse);
            lines.onBeforeInsert(refuse);
            lines.onDeleteCheck(refuse);
        }
        lines.open();
        // Performs one change; a delete ends at remove(), while an edit or insert also sets
        // cantidad and posts.
        const auto tryChange = [&] {
            if (change == u"delete") {
                lines.remove();
                return;
            }
            if (change == u"edit") {
                lines.edit();
            } else {
                lines.insert();
                lines.setValue(QStringLiteral("linea"), 9);
                lines.setValue(QStringLiteral("articulo"), QStringLiteral("Z"));
            }
            lines.setValue(QStringLiteral("cantidad"), 5.0);
            lines.post();
        };
        if (ownerRefuses)
            QVERIFY_THROWS_EXCEPTION(UserError, tryChange());
        else
            QVERIFY_THROWS_EXCEPTION(std::logic_error, tryChange());
        // Whichever exception was thrown, the dataset is back in browse mode, lines A and B are
        // intact with the first at cantidad 1, and doc_linea still has its 3 seeded lines.
        QCOMPARE(lines.state(), Dataset::State::Browse);
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"A", "B"}));
        QCOMPARE(lines.valueAt(0, QStringLiteral("cantidad")).toDouble(), 1.0);
        QCOMPARE(count(QStringLiteral("doc_linea")), 3);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 1 and cantidad in (1, 2)")), 2);
    }

    // A new line holds its master's key from the start; that alone is no
    // change, so moving the master or leaving the line drops it.
    void aNewLineWithOnlyItsMastersKeyIsDropped()
    {
        Dataset header(db, QStringLiteral("select * from doc_cabecera order by numero"));
        header.setUpdateTable(QStringLiteral("doc_cabecera"), {QStringLiteral("numero")});
        Dataset lines;
        prepareLines(lines, db);
        MasterDetailLink link(header, lines, {QStringLiteral("numero")});
        header.open();
        // The new line under header 1 already holds numero 1 from the link, but isModified is
        // false.
        lines.insert();
        QCOMPARE(lines.value(QStringLiteral("numero")).toInt(), 1);
        QVERIFY(!lines.isModified());
        header.next(); // the master moves: the untouched line goes
        QCOMPARE(count(QStringLiteral("doc_linea")), 3);
        QCOMPARE(lines.state(), Dataset::State::Browse);

        // The master now sits on header 2, so this typed line takes numero 2, and the next master
        // move saves it.
        lines.insert();
        lines.setValue(QStringLiteral("linea"), 7);
        lines.setValue(QStringLiteral("articulo"), QStringLiteral("X"));
        lines.setValue(QStringLiteral("cantidad"), 1);
        header.next(); // a typed line is saved under its master
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 2 and linea = 7")), 1);
    }

    // A number set in a decimal column reads back, and is stored, at the
    // column's scale on every engine.
    void numbersKeepTheirColumnsScale_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<QString>("stored");
        // Each value is rounded half up to two places: 8.333… gives 8.33 and 2.0049 gives 2.00.
        // 1.005 as a double is slightly below 1.005, yet it must give 1.01.
        QTest::newRow("a third") << 25.0 / 3.0 << "8.33";
        QTest::newRow("half a cent up") << 1.005 << "1.01";
        QTest::newRow("just under half a cent") << 2.0049 << "2.00";
        QTest::newRow("already at scale") << 694.4 << "694.40";
    }
    void numbersKeepTheirColumnsScale()
    {
        QFETCH(double, set);
        QFETCH(QString, stored);
        Dataset lines;
        prepareLines(lines, db);
        lines.setParam(QStringLiteral("numero"), 1);
        lines.open();
        // Scale is 2 for NUMERIC(18,2) and -1 for the VARCHAR column.
        QCOMPARE(lines.scale(QStringLiteral("cantidad")), 2);
        QCOMPARE(lines.scale(QStringLiteral("articulo")), -1);
        lines.insert();
        lines.setValue(QStringLiteral("numero"), 1);
        lines.setValue(QStringLiteral("linea"), 9);
        lines.setValue(QStringLiteral("articulo"), QStringLiteral("Z"));
        lines.setValue(QStringLiteral("cantidad"), set);
        // The value reads back rounded as soon as it is set, before any post.
        QCOMPARE(QString::number(lines.number(QStringLiteral("cantidad")), 'f', 2), stored);
        QCOMPARE(lines.number(QStringLiteral("cantidad")), stored.toDouble());
        lines.post();
        // Multiplying in SQL makes any digits stored beyond the scale show up in the comparison:
        // 8.33 must read back as 8330000.
        QCOMPARE(fixture->scalar(QStringLiteral("select cantidad * 1000000 from doc_linea where linea = 9")).toDouble(),
                 stored.toDouble() * 1000000);
    }

    // --- a document saved or dropped as one

    void aNewDocumentIsSavedWithItsLines()
    {
        Document doc(db);
        auto &[header, lines, link, document] = doc;
        // The number is taken when the document is saved.
        document.onBeforeWrite(header, [this](UnitOfWork::PendingRow &row) {
            if (!row.isInsert())
                return;
            QSqlQuery q = execBound(db, QStringLiteral("select max(numero) + 1 from doc_cabecera"));
            q.next();
            row.setValue(QStringLiteral("numero"), q.value(0));
        });
        header.open();
        // :numero is never set, so the header select returns no rows.
        QVERIFY(header.isEmpty());

        header.insert();
        header.setValue(QStringLiteral("cliente"), QStringLiteral("NUEVO"));
        addLine(lines, 1, QStringLiteral("A"), 1);
        addLine(lines, 2, QStringLiteral("B"), 2);
        // Cantidad 0 breaks CHECK (cantidad > 0), but the line stays pending until save, so
        // nothing complains yet.
        addLine(lines, 3, QStringLiteral("C"), 0); // refused by the database
        QCOMPARE(header.recordCount(), 1);
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"A", "B", "C"}));
        // The posts are pending in the unit, so doc_cabecera still has only its 3 seeded rows.
        QCOMPARE(count(QStringLiteral("doc_cabecera")), 3);

        // Moves away from line C so that the check below can show the save repositioning the lines
        // onto the refused row.
        lines.first();
        // The save writes all or nothing: no header or line is stored, and every change stays
        // pending.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, document.save());
        QCOMPARE(count(QStringLiteral("doc_cabecera")), 3);
        QCOMPARE(count(QStringLiteral("doc_linea")), 3);
        QVERIFY(document.hasChanges());
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"A", "B", "C"}));
        QCOMPARE(lines.text(QStringLiteral("articulo")), QStringLiteral("C")); // shown where it was refused

        // Fixes the refused line where it is current, then saves again. The header gets number 4,
        // and all three lines are written under 4.
        lines.edit();
        lines.setValue(QStringLiteral("cantidad"), 3);
        document.save();
        QVERIFY(!document.hasChanges());
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("numero = 4 and cliente = 'NUEVO'")), 1);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 4")), 3);
        QCOMPARE(header.integer(QStringLiteral("numero")), 4);
        QCOMPARE(column(lines, QStringLiteral("numero")), (QStringList{"4", "4", "4"}));
    }

    void cancelDropsEveryChangeAndSaveWritesThem()
    {
        Document doc(db);
        // Plain references: the lambda below captures them, and clang refuses to capture structured bindings.
        Dataset &header = doc.header;
        Dataset &lines = doc.lines;
        UnitOfWork &document = doc.unit;
        // Header 1 only; its linked lines are A and B.
        header.setParam(QStringLiteral("numero"), 1);
        header.open();

        const auto change = [&] {
            header.edit();
            header.setValue(QStringLiteral("cliente"), QStringLiteral("ANA MARÍA"));
            header.post();
            lines.first();
            lines.remove();
            lines.edit();
            lines.setValue(QStringLiteral("cantidad"), 9);
            addLine(lines, 3, QStringLiteral("N"), 4);
            QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"B", "N"}));
        };
        change();
        // The re-read keeps the pending delete, edit and insert, so the list still shows B and N.
        lines.refresh(); // read again, the pending rows stay
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"B", "N"}));
        QCOMPARE(document.changeCount(), 4);

        // Cancel restores the header to 'ANA', lines A and B, and cantidad 1 on the first line.
        document.cancel();
        QVERIFY(!document.hasChanges());
        QCOMPARE(header.text(QStringLiteral("cliente")), QStringLiteral("ANA"));
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"A", "B"}));
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"A", "B"}));
        QCOMPARE(lines.valueAt(0, QStringLiteral("cantidad")).toDouble(), 1.0);

        // Before the save, the table still holds the two original lines of header 1. After it, one
        // line has been deleted and one added, so there are still 2.
        change();
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 1")), 2);
        document.save();
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente = 'ANA MARÍA'")), 1);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 1 and linea = 2 and cantidad = 9")), 1);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 1")), 2);
        QCOMPARE(column(lines, QStringLiteral("articulo")), (QStringList{"B", "N"}));
    }

    void pendingLinesMoveWithTheirHeadersKey()
    {
        Document doc(db);
        auto &[header, lines, link, document] = doc;
        // The header opens empty; header 7 is inserted and its lines are posted under 7, all
        // pending in the unit.
        header.open();
        header.insert();
        header.setValue(QStringLiteral("numero"), 7);
        header.setValue(QStringLiteral("cliente"), QStringLiteral("PEDRO"));
        addLine(lines, 1, QStringLiteral("A"), 1);
        addLine(lines, 2, QStringLiteral("B"), 1);
        // The key can change here because none of the lines are stored yet; the pending lines move
        // from 7 to 8.
        header.edit();
        header.setValue(QStringLiteral("numero"), 8);
        header.post();
        QCOMPARE(column(lines, QStringLiteral("numero")), (QStringList{"8", "8"}));
        lines.first();
        lines.remove();
        // Removing the pending header also drops the remaining pending line, so nothing is left to
        // save and doc_linea keeps its 3 seeded lines.
        header.remove(); // a pending header takes its pending lines along
        QVERIFY(!document.hasChanges());
        document.save();
        QCOMPARE(count(QStringLiteral("doc_linea")), 3);
    }

    // --- two workstations on one row: the other workstation writes with the
    // fixture's own connection between this one's read and its save

    void anUpdateFindsTheRowAsItWasRead_data()
    {
        QTest::addColumn<QString>("before");   // written before this workstation reads
        QTest::addColumn<QString>("other");    // written after it read
        QTest::addColumn<QString>("field");    // what this workstation sets
        QTest::addColumn<QVariant>("value");
        // What a before-post hook puts in referencia: "SELLO" as a stamp
        // (who changed the row), anything else as a value worked out.
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");   // a condition card 41 then meets
        const QVariant contactoA(QStringLiteral("Contacto A"));
        // A null QVariant typed as QString, used to set contacto to null.
        const QVariant nullText(QMetaType(QMetaType::QString));
        // The other workstation changed the very column this one sets, so the post is refused and
        // the other's value stays, with referencia still R1.
        QTest::newRow("same column") << "" << "contacto = 'Contacto B'" << "contacto" << contactoA << "" << true
                                     << "contacto = 'Contacto B' and referencia = 'R1'";
        QTest::newRow("same value meanwhile") << "" << "contacto = 'Contacto A', referencia = 'R2'" << "contacto"
                                              << contactoA << "" << false
                                              << "contacto = 'Contacto A' and referencia = 'R2'";
        // An equal value written meanwhile, whether text or amount, is no conflict.
        QTest::newRow("same amount meanwhile") << "" << "importe = 2.5" << "importe" << QVariant(2.5) << "" << false
                                               << "importe = 2.5";
        // A change to another column is kept, and this post's column is written beside it.
        QTest::newRow("other column kept") << "" << "referencia = 'R2'" << "contacto" << contactoA << "" << false
                                           << "contacto = 'Contacto A' and referencia = 'R2'";
        // A null that was given a value meanwhile, or a value that was cleared to null, both count
        // as changes to the column being set.
        QTest::newRow("null to value meanwhile") << "" << "nota = 'B'" << "nota" << QVariant(QStringLiteral("A"))
                                                 << "" << true << "nota = 'B'";
        QTest::newRow("value to null meanwhile") << "" << "contacto = NULL" << "contacto" << contactoA << "" << true
                                                 << "contacto is null";
        QTest::newRow("null read, still null") << "" << "" << "nota" << QVariant(QStringLiteral("A")) << "" << false
                                               << "nota = 'A'";
        QTest::newRow("set to null") << "" << "referencia = 'R2'" << "contacto" << nullText << "" << false
                                     << "contacto is null and referencia = 'R2'";
        // A change in the fourth decimal (1.2345 to 1.2346) is refused. The same amount written as
        // longer text is not.
        QTest::newRow("amount changed meanwhile") << "" << "importe = 1.2346" << "importe" << QVariant(2.5) << ""
                                                  << true << "importe = 1.2346";
        QTest::newRow("amount written again as other text") << "" << "importe = '1.23450000'" << "importe"
                                                            << QVariant(2.5) << "" << false << "importe = 2.5";
        // These rows write before the read, so the amount as read must still find its row when the
        // update runs.
        QTest::newRow("amount of many digits") << "importe = 12345678.1234" << "" << "importe" << QVariant(1.0) << ""
                                               << false << "importe = 1";
        QTest::newRow("amount stored with binary noise") << "importe = 0.1 + 0.2" << "" << "importe"
                                                         << QVariant(1.0) << "" << false << "importe = 1";
        // With referencia as a stamp field, a change to it meanwhile is no conflict, and the
        // hook's 'SELLO' overwrites R2. A change to contacto is still refused.
        QTest::newRow("stamp set on posting") << "" << "referencia = 'R2'" << "contacto" << contactoA << "SELLO"
                                              << false << "contacto = 'Contacto A' and referencia = 'SELLO'";
        QTest::newRow("stamp set on posting, same column") << "" << "contacto = 'Contacto B'" << "contacto"
                                                           << contactoA << "SELLO" << true
                                                           << "contacto = 'Contacto B' and referencia = 'R1'";
        // Without stamp fields, the hook's referencia is a column this post writes, so a change to
        // it meanwhile refuses the post, unless the value written meanwhile equals the hook's.
        QTest::newRow("worked out on posting, changed meanwhile")
            << "" << "referencia = 'R2'" << "contacto" << contactoA << "CALCULO" << true
            << "contacto = 'Contacto' and referencia = 'R2'";
        QTest::newRow("worked out on posting, same value meanwhile")
            << "" << "referencia = 'CALCULO'" << "contacto" << contactoA << "CALCULO" << false
            << "contacto = 'Contacto A' and referencia = 'CALCULO'";
        QTest::newRow("worked out on posting, unchanged")
            << "" << "" << "contacto" << contactoA << "CALCULO" << false
            << "contacto = 'Contacto A' and referencia = 'CALCULO'";
    }
    void anUpdateFindsTheRowAsItWasRead()
    {
        QFETCH(QString, before);
        QFETCH(QString, other);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, stamp);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        // Runs before the card is read, so its value is what the dataset sees as read.
        otherWorkstation(before);
        Dataset card;
        prepareCard(card, db);
        // The hook captures stamp by reference; stamp outlives the post that runs it.
        if (!stamp.isEmpty())
            card.onBeforePost([&](Dataset &ds) { ds.setValue(QStringLiteral("referencia"), stamp); });
        // Only the "SELLO" cases make referencia a stamp field; "CALCULO" leaves it an ordinary
        // column.
        if (stamp == u"SELLO")
            card.setStampFields({QStringLiteral("referencia")});
        card.open();
        // Edits the current row after open, card 41.
        card.edit();
        card.setValue(field, value);
        otherWorkstation(other);
        bool wasRefused = false;
        try {
            card.post();
        } catch (const RowChanged &) {
            wasRefused = true;
        }
        QCOMPARE(wasRefused, refused);
        if (refused) {
            // The refused post leaves the dataset editing with the user's value, and cancel then
            // drops it.
            QVERIFY(card.isEditing()); // the user's value stays to mend
            QCOMPARE(card.value(field), value);
            card.cancel();
        }
        // Appends the case's condition to the key of card 41; card 42 must be untouched in every
        // case.
        QCOMPARE(count(QStringLiteral("doc_ficha"), QStringLiteral("numero = 41 and ") + stored), 1);
        QCOMPARE(count(QStringLiteral("doc_ficha"), QStringLiteral("numero = 42 and contacto = 'Otro'")), 1);
        if (!refused) { // the row shows what is stored, the other's change included
            const QStringList both = shownAndStored(card);
            // Each dataset text must equal the stored value next to it.
            for (qsizetype i = 0; i < both.size(); i += 2)
                QCOMPARE(both[i], both[i + 1]);
        }
    }

    void aDeleteFindsTheRowAsItWasRead_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("left"); // rows listed and stored after the delete
        // left counts the rows both listed and stored after the delete: 1 if card 41 went, 2 if it
        // was kept.
        QTest::newRow("unchanged") << "" << false << 1;
        QTest::newRow("changed meanwhile") << "referencia = 'R2'" << true << 2;
        QTest::newRow("a null given a value meanwhile") << "nota = 'B'" << true << 2;
        QTest::newRow("amount changed meanwhile") << "importe = 1.2344" << true << 2;
        QTest::newRow("amount written again as other text") << "importe = '1.23450000'" << false << 1;
        // Told, and the list read again without it; the other row stays.
        QTest::newRow("deleted meanwhile") << "delete from doc_ficha where numero = 41" << true << 1;
    }
    void aDeleteFindsTheRowAsItWasRead()
    {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        QFETCH(int, left);
        Dataset card;
        prepareCard(card, db);
        // The delete below applies to card 41, the current row after open.
        card.open();
        otherWorkstation(other);
        bool wasRefused = false;
        try {
            card.remove();
        } catch (const RowChanged &) {
            wasRefused = true;
        }
        QCOMPARE(wasRefused, refused);
        // A refusal keeps card 41 listed, except when it was deleted meanwhile; then the list is
        // read again and only card 42 remains.
        QCOMPARE(card.recordCount(), left);
        QCOMPARE(count(QStringLiteral("doc_ficha")), left);
    }

    // A unit of work writes its updates and deletes the same way and keeps
    // every change pending when one is refused.
    void aUnitOfWorkFindsItsRowsAsTheyWereRead()
    {
        Dataset card;
        prepareCard(card, db);
        UnitOfWork unit(db);
        // Added before open, so the card's posts and deletes are held until unit.save().
        unit.add(card);
        card.open();
        card.edit();
        card.setValue(QStringLiteral("contacto"), QStringLiteral("Contacto A"));
        card.post();
        card.next();
        card.remove(); // card 42
        // A change to referencia meanwhile does not block the pending update of contacto, nor the
        // delete of card 42.
        otherWorkstation(QStringLiteral("referencia = 'R2'"));
        unit.save();
        QCOMPARE(count(QStringLiteral("doc_ficha"), QStringLiteral("contacto = 'Contacto A' and referencia = 'R2'")), 1);
        QCOMPARE(count(QStringLiteral("doc_ficha")), 1);
        card.first();
        // After the save, card 41 shows the stored referencia R2 that the other workstation wrote.
        QCOMPARE(card.text(QStringLiteral("referencia")), QStringLiteral("R2"));

        card.edit();
        card.setValue(QStringLiteral("contacto"), QStringLiteral("Contacto A2"));
        card.post();
        // contacto changed meanwhile, so the save is refused. The change stays pending and the
        // dataset keeps 'Contacto A2', while the table keeps the other's value.
        otherWorkstation(QStringLiteral("contacto = 'Contacto B'"));
        QVERIFY_THROWS_EXCEPTION(RowChanged, unit.save());
        QVERIFY(unit.hasChanges());
        QCOMPARE(card.text(QStringLiteral("contacto")), QStringLiteral("Contacto A2"));
        QCOMPARE(count(QStringLiteral("doc_ficha"), QStringLiteral("contacto = 'Contacto B'")), 1);
    }

    // A row posted twice before the save is written with the columns of
    // both posts, found as it was first read.
    void aRowPostedTwiceKeepsTheColumnsOfBothPosts_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unchanged meanwhile") << "" << false;
        QTest::newRow("first post's column changed meanwhile") << "contacto = 'Contacto B'" << true;
        QTest::newRow("second post's column changed meanwhile") << "nota = 'B'" << true;
        QTest::newRow("read check changed meanwhile") << "referencia = 'R2'" << true;
        // Only importe, which neither post touches and which is not a read check, can change
        // meanwhile without refusing the save.
        QTest::newRow("another column changed meanwhile") << "importe = 9" << false;
    }
    void aRowPostedTwiceKeepsTheColumnsOfBothPosts()
    {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        Dataset card;
        prepareCard(card, db);
        // referencia is set as a read check and is also written by the first post.
        card.setReadChecks({QStringLiteral("referencia")});
        UnitOfWork unit(db);
        unit.add(card);
        card.open();
        card.edit();
        card.setValue(QStringLiteral("contacto"), QStringLiteral("Contacto A"));
        card.setValue(QStringLiteral("referencia"), QStringLiteral("R5"));
        card.post();
        card.edit();
        card.setValue(QStringLiteral("nota"), QStringLiteral("N"));
        card.post();
        otherWorkstation(other);
        bool wasRefused = false;
        try {
            unit.save();
        } catch (const RowChanged &) {
            wasRefused = true;
        }
        QCOMPARE(wasRefused, refused);
        // The columns of both posts are written together only when the save is accepted; a refused
        // save writes none of them.
        QCOMPARE(count(QStringLiteral("doc_ficha"),
                       QStringLiteral("numero = 41 and contacto = 'Contacto A' and referencia = 'R5' and nota = 'N'")),
                 refused ? 0 : 1);
        QCOMPARE(unit.hasChanges(), refused);
    }

    // A number taken inside the write's transaction: an insert refused as a
    // duplicate takes the next one when retries are allowed; otherwise it is
    // refused with the row left as it was posted, nothing written.
    void aNumberTakenWithTheRowIsTriedAgain_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("numbers"); // the numbers the hook gave
        QTest::addColumn<bool>("saved");
        // 3 is taken and 4 is free: two attempts give 3 then 4 and save, while one attempt stops
        // at 3.
        QTest::newRow("tried again") << 2 << "3,4" << true;
        QTest::newRow("once") << 1 << "3" << false;
    }
    void aNumberTakenWithTheRowIsTriedAgain()
    {
        QFETCH(int, attempts);
        QFETCH(QString, numbers);
        QFETCH(bool, saved);
        Dataset header;
        prepareHeader(header, db);
        // Lists every header instead of the one selected by :numero; the update table and key set
        // in prepareHeader stay.
        header.setSql(QStringLiteral("select * from doc_cabecera order by numero"));
        QStringList given;
        int next = 3; // 3 is taken
        // Each call records the number it gives and moves on to the next one, so the list shows
        // how many attempts were made.
        header.onBeforeWrite([&](Dataset &ds) {
            given << QString::number(next);
            ds.setValue(QStringLiteral("numero"), next++);
        });
        header.retryDuplicateInserts(attempts);
        header.open();
        header.insert();
        header.setValue(QStringLiteral("cliente"), QStringLiteral("EVA"));
        bool refused = false;
        try {
            header.post();
        } catch (const DatabaseError &e) {
            // Only a duplicate-key error counts as the expected refusal; any other DatabaseError
            // leaves refused false and fails the check below.
            refused = e.kind() == DatabaseError::Kind::DuplicateKey;
        }
        QCOMPARE(given.join(u','), numbers);
        QCOMPARE(refused, !saved);
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente = 'EVA'")), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(header.integer(QStringLiteral("numero")), 4);
        } else {
            // After the refusal the row is still being edited with numero null, so the hook's
            // number was not kept, and the typed cliente is still there.
            QVERIFY(header.isEditing());
            QVERIFY(header.isNull(QStringLiteral("numero")));
            QCOMPARE(header.text(QStringLiteral("cliente")), QStringLiteral("EVA"));
        }
    }

    // The same through a unit of work: the number is taken on save, its
    // lines follow it to each number tried, and a refused save leaves the
    // document pending as it was posted, nothing written. 3 and 4 are taken.
    void aNumberTakenTwiceIsTriedAgainOnSave_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("numbers"); // the numbers the hook gave
        QTest::addColumn<bool>("saved");
        QTest::newRow("tried again") << 3 << "3,4,5" << true;
        QTest::newRow("too few tries") << 2 << "3,4" << false;
    }
    void aNumberTakenTwiceIsTriedAgainOnSave()
    {
        QFETCH(int, attempts);
        QFETCH(QString, numbers);
        QFETCH(bool, saved);
        // Takes 4 as well, so 3 and 4 both fail and only a third attempt reaches 5.
        fixture->exec(QStringLiteral("INSERT INTO doc_cabecera VALUES (4, 'PEDRO')"));
        Document doc(db);
        Dataset &header = doc.header;
        Dataset &lines = doc.lines;
        UnitOfWork &document = doc.unit;
        QStringList given;
        int next = 3;
        // Runs once per insert attempt of the pending header row; edits of existing headers are
        // skipped.
        document.onBeforeWrite(header, [&](UnitOfWork::PendingRow &row) {
            if (!row.isInsert())
                return;
            given << QString::number(next);
            row.setValue(QStringLiteral("numero"), next++);
        });
        document.retryDuplicateInserts(header, attempts);
        header.open();
        header.insert();
        header.setValue(QStringLiteral("cliente"), QStringLiteral("EVA"));
        addLine(lines, 1, QStringLiteral("A"), 1);
        addLine(lines, 2, QStringLiteral("B"), 2);
        bool refused = false;
        try {
            document.save();
        } catch (const DatabaseError &e) {
            refused = e.kind() == DatabaseError::Kind::DuplicateKey;
        }
        QCOMPARE(given.join(u','), numbers);
        QCOMPARE(refused, !saved);
        QCOMPARE(document.hasChanges(), !saved);
        QCOMPARE(count(QStringLiteral("doc_cabecera"), QStringLiteral("cliente = 'EVA'")), saved ? 1 : 0);
        // When saved, the 3 seeded lines gain the document's 2, both under number 5.
        QCOMPARE(count(QStringLiteral("doc_linea")), saved ? 5 : 3);
        QCOMPARE(count(QStringLiteral("doc_linea"), QStringLiteral("numero = 5")), saved ? 2 : 0);
        QCOMPARE(header.text(QStringLiteral("cliente")), QStringLiteral("EVA"));
        if (saved) {
            QCOMPARE(header.integer(QStringLiteral("numero")), 5);
            QCOMPARE(column(lines, QStringLiteral("numero")), (QStringList{"5", "5"}));
        } else {
            // A refused save leaves the header and both lines without a number, as they were
            // posted.
            QVERIFY(header.isNull(QStringLiteral("numero")));
            QVERIFY(lines.valueAt(0, QStringLiteral("numero")).isNull());
            QVERIFY(lines.valueAt(1, QStringLiteral("numero")).isNull());
        }
    }

    // An edit of a row another workstation deleted is refused and dropped,
    // and the rows are read again: the row leaves the list.
    void anEditOfARowThatIsGoneLeavesTheList()
    {
        Dataset card;
        prepareCard(card, db);
        // Card 41 is current; the other workstation then deletes it and adds card 43.
        card.open();
        card.edit();
        card.setValue(QStringLiteral("contacto"), QStringLiteral("Contacto A"));
        otherWorkstation(QStringLiteral("delete from doc_ficha where numero = 41"));
        fixture->exec(QStringLiteral("INSERT INTO doc_ficha VALUES (43, 'Nueva', 'R3', NULL, 1)"));
        bool gone = false;
        try {
            card.post();
        } catch (const RowChanged &e) {
            // The refusal reports through gone() that the row no longer exists.
            gone = e.gone();
        }
        QVERIFY(gone);
        // The edit is dropped rather than left to fix, and the list is read again, so card 43
        // appears and card 41 is gone.
        QVERIFY(!card.isEditing());
        QCOMPARE(column(card, QStringLiteral("numero")), (QStringList{"42", "43"}));
        QCOMPARE(count(QStringLiteral("doc_ficha")), 2);
    }
};

// Generates main() for the test class; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
