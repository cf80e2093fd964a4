#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"
#include "testdatabase.h"

#include <QtTest>

#include <memory>
#include <optional>

// The one writer of rows: what an insert, an update and a delete write and
// which rows they find, when another workstation wrote in between, on the
// engine under test.
class TestRowWriter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    QSqlDatabase db;

    // The row as this workstation lays it out: "descripcion" comes from
    // another table and is never written.
    const QStringList fields{QStringLiteral("numero"),  QStringLiteral("estado"), QStringLiteral("contacto"),
                             QStringLiteral("importe"), QStringLiteral("total"),  QStringLiteral("usuario"),
                             QStringLiteral("descripcion")};

    // Card 41 as this workstation read it.
    static QList<QVariant> cardAsRead()
    {
        return {41, 1, QStringLiteral("Contacto"), 0.3, 2.0, QStringLiteral("ANA"), QStringLiteral("Uno")};
    }

    int field(const QString &name) const { return int(fields.indexOf(name)); }

    int cards(const QString &where)
    {
        return fixture->scalar(QStringLiteral("select count(*) from rw_ficha where ") + where).toInt();
    }
    // The same, on this workstation's connection: what its own open
    // transaction has written so far.
    int cardsHere(const QString &where)
    {
        QSqlQuery q = execBound(db, QStringLiteral("select count(*) from rw_ficha where ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }

    RowWriter writer(const QStringList &readChecks = {}, const QStringList &stamps = {})
    {
        RowWriter w(db, QStringLiteral("rw_ficha"), {QStringLiteral("numero")}, fields);
        w.setReadChecks(readChecks);
        w.setStamps(stamps);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db = fixture->connect(QStringLiteral("tst"));
    }

    void init()
    {
        fixture->exec(QStringLiteral("DROP TABLE IF EXISTS rw_ficha"));
        fixture->exec(QStringLiteral("CREATE TABLE rw_ficha (numero INTEGER NOT NULL PRIMARY KEY, estado INTEGER DEFAULT 5,"
                                     " contacto VARCHAR(20), importe NUMERIC(18,4), total NUMERIC(18,2),"
                                     " usuario VARCHAR(20))"));
        fixture->exec(QStringLiteral("INSERT INTO rw_ficha VALUES (41, 1, 'Contacto', 0.3, 2, 'ANA'),"
                                     " (42, 1, 'Otro', 7, 7, 'ANA')"));
    }

    void cleanupTestCase()
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst"));
        fixture.reset();
    }

    // This workstation read card 41, another one then wrote `other`, and
    // this one writes `written`.
    void anUpdateComparesWhatItWrites_data()
    {
        QTest::addColumn<QString>("other");        // assignments of the other workstation's update
        QTest::addColumn<QVariantMap>("written");  // field -> value this workstation writes
        QTest::addColumn<QVariantMap>("read");     // read values that differ from cardAsRead()
        QTest::addColumn<QStringList>("readChecks");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QString>("refusal");      // "", "changed" or "gone"
        QTest::addColumn<QString>("stored");       // a condition card 41 then meets

        const QVariantMap contactoA{{QStringLiteral("contacto"), QStringLiteral("A")}};
        const QVariantMap importe{{QStringLiteral("importe"), 0.5}};
        const QVariantMap total{{QStringLiteral("total"), 3.06}};
        const QVariantMap conSello{{QStringLiteral("contacto"), QStringLiteral("A")},
                                   {QStringLiteral("usuario"), QStringLiteral("PEDRO")}};
        const QStringList none;
        const QStringList estado{QStringLiteral("estado")};
        const QStringList usuario{QStringLiteral("usuario")};

        QTest::newRow("written column changed meanwhile")
            << "contacto = 'B'" << contactoA << QVariantMap() << none << none << "changed" << "contacto = 'B'";
        QTest::newRow("same value written meanwhile")
            << "contacto = 'A'" << contactoA << QVariantMap() << none << none << "" << "contacto = 'A'";
        QTest::newRow("other column changed meanwhile is kept")
            << "usuario = 'LUIS'" << contactoA << QVariantMap() << none << none << ""
            << "contacto = 'A' and usuario = 'LUIS'";
        QTest::newRow("worked-out total changed meanwhile")
            << "total = 4.92" << total << QVariantMap() << none << none << "changed" << "total = 4.92";
        QTest::newRow("read check not written, changed meanwhile")
            << "estado = 2" << contactoA << QVariantMap() << estado << none << "changed"
            << "contacto = 'Contacto' and estado = 2";
        QTest::newRow("read check not written, unchanged")
            << "usuario = 'LUIS'" << contactoA << QVariantMap() << estado << none << "" << "contacto = 'A'";
        QTest::newRow("stamp changed meanwhile")
            << "usuario = 'LUIS'" << conSello << QVariantMap() << none << usuario << ""
            << "contacto = 'A' and usuario = 'PEDRO'";
        QTest::newRow("stamp written with a column changed meanwhile")
            << "contacto = 'B'" << conSello << QVariantMap() << none << usuario << "changed"
            << "contacto = 'B' and usuario = 'ANA'";
        QTest::newRow("a stamp that is not named is compared")
            << "usuario = 'LUIS'" << conSello << QVariantMap() << none << none << "changed"
            << "contacto = 'Contacto' and usuario = 'LUIS'";
        QTest::newRow("decimal summed elsewhere, read here at its scale")
            << "importe = 0.1 + 0.2" << importe << QVariantMap() << none << none << "" << "importe = 0.5";
        QTest::newRow("decimal summed here, stored at its scale")
            << "" << importe << QVariantMap{{QStringLiteral("importe"), 0.1 + 0.2}} << none << none << ""
            << "importe = 0.5";
        QTest::newRow("decimal changed in its last place")
            << "importe = 0.3001" << importe << QVariantMap() << none << none << "changed" << "importe = 0.3001";
        QTest::newRow("null read, given a value meanwhile")
            << "contacto = 'B'" << contactoA << QVariantMap{{QStringLiteral("contacto"), QVariant(QMetaType(QMetaType::QString))}}
            << none << none << "changed" << "contacto = 'B'";
        QTest::newRow("a field of another table is never written")
            << "" << QVariantMap{{QStringLiteral("descripcion"), QStringLiteral("Dos")},
                                 {QStringLiteral("contacto"), QStringLiteral("A")}}
            << QVariantMap() << none << none << "" << "contacto = 'A'";
        QTest::newRow("gone meanwhile")
            << "delete" << contactoA << QVariantMap() << none << none << "gone" << "1 = 1";
    }
    void anUpdateComparesWhatItWrites()
    {
        QFETCH(QString, other);
        QFETCH(QVariantMap, written);
        QFETCH(QVariantMap, read);
        QFETCH(QStringList, readChecks);
        QFETCH(QStringList, stamps);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);

        QList<QVariant> asRead = cardAsRead();
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            asRead[field(it.key())] = it.value();
        if (other == u"delete")
            fixture->exec(QStringLiteral("delete from rw_ficha where numero = 41"));
        else if (!other.isEmpty())
            fixture->exec(QStringLiteral("update rw_ficha set %1 where numero = 41").arg(other));
        QList<QVariant> row = asRead;
        QList<bool> set(fields.size(), false);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            row[field(it.key())] = it.value();
            set[field(it.key())] = true;
        }

        QString refused;
        try {
            writer(readChecks, stamps).update(row, set, asRead);
        } catch (const RowChanged &e) {
            refused = e.gone() ? QStringLiteral("gone") : QStringLiteral("changed");
            QCOMPARE(e.message(),
                     QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(cards(QStringLiteral("numero = 41 and ") + stored), refusal == u"gone" ? 0 : 1);
        QCOMPARE(cards(QStringLiteral("numero = 42 and contacto = 'Otro' and usuario = 'ANA'")), 1);
    }

    // A row another workstation changed or deleted since it was read is
    // refused, the deleted one as gone (its list is read again).
    void aDeleteComparesEveryColumnRead_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("refusal"); // "", "changed" or "gone"
        QTest::newRow("unchanged") << "" << "";
        QTest::newRow("a column changed meanwhile")
            << "update rw_ficha set usuario = 'LUIS' where numero = 41" << "changed";
        QTest::newRow("decimal summed elsewhere") << "update rw_ficha set importe = 0.1 + 0.2 where numero = 41" << "";
        QTest::newRow("decimal changed in its last place")
            << "update rw_ficha set importe = 0.3001 where numero = 41" << "changed";
        QTest::newRow("gone meanwhile") << "delete from rw_ficha where numero = 41" << "gone";
    }
    void aDeleteComparesEveryColumnRead()
    {
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        if (!other.isEmpty())
            fixture->exec(other);
        QString refused;
        try {
            writer().remove(cardAsRead());
        } catch (const RowChanged &e) {
            refused = e.gone() ? QStringLiteral("gone") : QStringLiteral("changed");
            QCOMPARE(e.message(),
                     QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(cards(QStringLiteral("numero = 41")), refusal == u"changed" ? 1 : 0);
        QCOMPARE(cards(QStringLiteral("numero = 42")), 1);
    }

    // An insert writes what was set or holds a value, the table's columns
    // only; reading the row back gives what the table holds.
    void anInsertWritesTheTablesColumnsAndReadsThemBack()
    {
        const RowWriter w = writer();
        QList<QVariant> row{43, QVariant(), QStringLiteral("Nuevo"), 1.23456, QVariant(), QStringLiteral("ANA"),
                            QStringLiteral("no es columna")};
        QList<bool> set(fields.size(), false);
        w.insert(row, set);
        // A null nobody set is left to the table's default.
        QCOMPARE(cards(QStringLiteral("numero = 43 and contacto = 'Nuevo' and estado = 5")), 1);
        QVERIFY(w.reread(row));
        QCOMPARE(row[field(QStringLiteral("importe"))].toDouble(), 1.2346); // the column's scale
        QCOMPARE(row[field(QStringLiteral("descripcion"))].toString(), QStringLiteral("no es columna"));

        fixture->exec(QStringLiteral("delete from rw_ficha where numero = 43"));
        QVERIFY(!w.reread(row));
        QCOMPARE(row[field(QStringLiteral("contacto"))].toString(), QStringLiteral("Nuevo"));
    }

    // A whole row is written with its steps in one transaction of its own:
    // `before` sets what goes in the row, `after` finds the row written and
    // writes what goes with it, and the row is read back after both. A
    // refusal in `after` undoes the row, and only the row when the caller
    // has a transaction open.
    void aWriteTakesItsStepsWithTheRow_data()
    {
        QTest::addColumn<bool>("update");        // card 41 written over as read, else card 43 inserted
        QTest::addColumn<bool>("afterRefused");
        QTest::addColumn<bool>("callerOpen");    // inside the caller's transaction
        QTest::newRow("insert") << false << false << false;
        QTest::newRow("update") << true << false << false;
        QTest::newRow("insert, after refused") << false << true << false;
        QTest::newRow("update, after refused") << true << true << false;
        QTest::newRow("insert in the caller's transaction") << false << false << true;
        QTest::newRow("insert refused in the caller's transaction") << false << true << true;
        QTest::newRow("update refused in the caller's transaction") << true << true << true;
    }
    void aWriteTakesItsStepsWithTheRow()
    {
        QFETCH(bool, update);
        QFETCH(bool, afterRefused);
        QFETCH(bool, callerOpen);
        const int numero = update ? 41 : 43;
        const QString card = QStringLiteral("numero = %1").arg(numero);
        QList<QVariant> row = update ? cardAsRead() : QList<QVariant>(fields.size());
        QList<bool> set(fields.size(), false);
        row[field(QStringLiteral("contacto"))] = QStringLiteral("Escrito");
        set[field(QStringLiteral("contacto"))] = true;

        QStringList steps;
        WriteSteps with;
        with.before = [&] {
            steps << QStringLiteral("before");
            row[field(QStringLiteral("numero"))] = numero;
            set[field(QStringLiteral("numero"))] = true;
            row[field(QStringLiteral("usuario"))] = QStringLiteral("LUIS");
            set[field(QStringLiteral("usuario"))] = true;
        };
        with.after = [&] {
            steps << QStringLiteral("after, written %1")
                         .arg(cardsHere(card + QStringLiteral(" and contacto = 'Escrito' and usuario = 'LUIS'")));
            execBound(db, QStringLiteral("update rw_ficha set total = 9 where numero = ?"), {numero});
            if (afterRefused)
                execBound(db, QStringLiteral("update rw_ficha_no_existe set total = 9"));
        };
        with.undone = [&] { steps << QStringLiteral("undone"); };

        std::optional<Transaction> caller;
        if (callerOpen) {
            caller.emplace(db);
            execBound(db, QStringLiteral("update rw_ficha set contacto = 'Llamador' where numero = 42"));
        }
        try {
            writer().write(row, set, update ? std::make_optional(cardAsRead()) : std::nullopt, with);
            steps << QStringLiteral("written");
        } catch (const DatabaseError &) {
            steps << QStringLiteral("refused");
        }
        if (caller)
            caller->commit();

        const QStringList taken{QStringLiteral("before"), QStringLiteral("after, written 1")};
        QCOMPARE(steps, taken + QStringList{afterRefused ? QStringLiteral("undone") : QStringLiteral("written")}
                            + (afterRefused ? QStringList{QStringLiteral("refused")} : QStringList()));
        if (afterRefused) {
            QCOMPARE(cards(card), update ? 1 : 0);
            QCOMPARE(cards(card + QStringLiteral(" and contacto = 'Contacto' and total = 2")), update ? 1 : 0);
        } else {
            QCOMPARE(cards(card + QStringLiteral(" and contacto = 'Escrito' and usuario = 'LUIS' and total = 9")), 1);
            // Read back after `after`: the row holds what the table holds.
            QCOMPARE(row[field(QStringLiteral("total"))].toDouble(), 9.0);
            QCOMPARE(row[field(QStringLiteral("estado"))].toInt(), update ? 1 : 5);
        }
        QCOMPARE(cards(QStringLiteral("numero = 42 and contacto = 'Llamador'")), callerOpen ? 1 : 0);
    }

    // An insert refused because its number was taken meanwhile is tried
    // again from `before`, as many times in all as the caller allows; any
    // other refusal, or an update, is never tried again.
    void aTakenNumberIsTriedAgain_data()
    {
        QTest::addColumn<QList<int>>("numbers"); // what `before` takes on each try; 0 a text that is no number
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("update");        // card 41 written over as read
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("refusal");    // "", or the refusal's kind
        QTest::addColumn<int>("stored");         // the card holding the written contact; 0 none
        QTest::newRow("free number") << QList<int>{43} << 1 << false << 1 << "" << 43;
        QTest::newRow("taken, then free") << QList<int>{42, 43} << 2 << false << 2 << "" << 43;
        QTest::newRow("taken, one attempt allowed") << QList<int>{42, 43} << 1 << false << 1 << "taken" << 0;
        QTest::newRow("taken on every attempt") << QList<int>{41, 42, 41, 43} << 3 << false << 3 << "taken" << 0;
        QTest::newRow("another refusal") << QList<int>{0, 43} << 3 << false << 1 << "other" << 0;
        QTest::newRow("an update is written once") << QList<int>{42, 41} << 3 << true << 1 << "taken" << 0;
    }
    void aTakenNumberIsTriedAgain()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, attempts);
        QFETCH(bool, update);
        QFETCH(int, tries);
        QFETCH(QString, refusal);
        QFETCH(int, stored);
        QList<QVariant> row = update ? cardAsRead() : QList<QVariant>(fields.size());
        QList<bool> set(fields.size(), false);
        row[field(QStringLiteral("contacto"))] = QStringLiteral("Escrito");
        set[field(QStringLiteral("contacto"))] = true;
        int tried = 0;
        int undone = 0;
        WriteSteps with;
        with.attempts = attempts;
        with.before = [&] {
            const int number = numbers.value(tried++);
            row[field(QStringLiteral("numero"))] = number == 0 ? QVariant(QStringLiteral("x")) : QVariant(number);
            set[field(QStringLiteral("numero"))] = true;
        };
        with.undone = [&] { ++undone; };
        QString refused;
        try {
            writer().write(row, set, update ? std::make_optional(cardAsRead()) : std::nullopt, with);
        } catch (const DatabaseError &e) {
            refused = e.kind() == DatabaseError::Kind::DuplicateKey ? QStringLiteral("taken") : QStringLiteral("other");
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(tried, tries);
        QCOMPARE(undone, refusal.isEmpty() ? tries - 1 : tries);
        QCOMPARE(cards(QStringLiteral("contacto = 'Escrito'")), stored ? 1 : 0);
        QCOMPARE(cards(QStringLiteral("numero = %1 and contacto = 'Escrito'").arg(stored)), stored ? 1 : 0);
        QCOMPARE(cards(QStringLiteral("1 = 1")), stored ? 3 : 2);
    }

    // A row the program builds whole: every value of the map, a null as a
    // null (not the table's default), decimals at their column's scale,
    // column names in any case, keys that are no column left out.
    void insertRowWritesTheMapsColumns()
    {
        insertRow(db, QStringLiteral("rw_ficha"),
                  {{QStringLiteral("numero"), 43},
                   {QStringLiteral("estado"), QVariant(QMetaType(QMetaType::Int))},
                   {QStringLiteral("CONTACTO"), QStringLiteral("Nuevo")},
                   {QStringLiteral("importe"), 1.23456},
                   {QStringLiteral("total"), 0.1 + 0.2},
                   {QStringLiteral("descripcion"), QStringLiteral("no es columna")}});
        QCOMPARE(cards(QStringLiteral("numero = 43 and estado is null and contacto = 'Nuevo' and importe = 1.2346"
                                      " and total = 0.3 and usuario is null")),
                 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, insertRow(db, QStringLiteral("rw_ficha"), {{QStringLiteral("numero"), 42}}));
        QCOMPARE(cards(QStringLiteral("1 = 1")), 3);
    }
};

QTEST_MAIN(TestRowWriter)
#include "tst_rowwriter.moc"
