/*
 * Tests the database layer against an articulo_prueba table that is rebuilt before each test with
 * five rows: codes 1 to 3 in company "01" and codes 4 and 5 in "02". Datasets are checked for
 * parameter binding, navigation, filtering, write-through editing, recovery from refused posts and
 * refresh. Transactions are checked for nesting and for being reported when left open across the
 * event loop. The rest covers connection-string parsing and masking, the provider-to-dialect rule,
 * UTF-16 data link files and the SQL fragments a Dialect builds.
 */
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QtTest>

// The dataset, transaction and connection layer, on the engine under test.
class TestDb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    // The "tst" connection used by every dataset, transaction and dialect here. cleanupTestCase
    // clears it before removing the connection.
    QSqlDatabase db;

    // Counts rows of the test table whose condition is appended as raw SQL. The default "1 = 1"
    // counts them all.
    int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return fixture->scalar(QStringLiteral("select count(*) from articulo_prueba where ") + where).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture starts with empty content. init creates the only table these tests use.
        fixture = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db = fixture->connect(QStringLiteral("tst"));
    }

    void init()
    {
        // Dropping and recreating the table for each test gives every test the same five rows,
        // whatever earlier tests changed.
        fixture->exec(QStringLiteral("DROP TABLE IF EXISTS articulo_prueba"));
        fixture->exec(QStringLiteral("CREATE TABLE articulo_prueba (cia_codigo VARCHAR(3) NOT NULL,"
                                     " art_codigo INTEGER NOT NULL, descripcion VARCHAR(40) NOT NULL,"
                                     " precio NUMERIC(18,4), fecha DATE, PRIMARY KEY (cia_codigo, art_codigo))"));
        // Row i gets company "01" for i up to 3, else "02", and a price of i * 1.5. For example,
        // row 4 is ('02', 4, 'Artículo 4', 6.0, …).
        for (int i = 1; i <= 5; ++i)
            fixture->exec(QStringLiteral("INSERT INTO articulo_prueba VALUES (?, ?, ?, ?, ?)"),
                          {i <= 3 ? QStringLiteral("01") : QStringLiteral("02"), i,
                           QStringLiteral("Artículo %1").arg(i), i * 1.5, QDate(2026, 1, i)});
    }

    void cleanupTestCase()
    {
        // The handle must be released before removeDatabase, or Qt reports the connection as still
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst"));
        fixture.reset();
    }

    void parametersNavigationAndTypes()
    {
        // The named parameter :cia is bound with setParam before open.
        Dataset ds(db, QStringLiteral("select * from articulo_prueba where cia_codigo = :cia order by art_codigo"));
        ds.setParam(QStringLiteral("cia"), QStringLiteral("01"));
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        // Open positions on the first row, so bof holds at once.
        QVERIFY(ds.bof());
        QCOMPARE(ds.integer(QStringLiteral("ART_CODIGO")), 1); // names are case-blind
        QCOMPARE(ds.number(QStringLiteral("precio")), 1.5);
        QCOMPARE(ds.date(QStringLiteral("fecha")), QDate(2026, 1, 1));

        QStringList walked;
        // eof becomes true only after next passes the last row, so all three codes are collected.
        for (ds.first(); !ds.eof(); ds.next())
            walked << ds.text(QStringLiteral("art_codigo"));
        QCOMPARE(walked, QStringList({"1", "2", "3"}));
        ds.last();
        QCOMPARE(ds.integer(QStringLiteral("art_codigo")), 3);
        ds.prior();
        QCOMPARE(ds.integer(QStringLiteral("art_codigo")), 2);

        // A locate on several fields moves to the row matching all of them. Here the text "3"
        // finds key 3 at index 2.
        QVERIFY(ds.locate({QStringLiteral("cia_codigo"), QStringLiteral("art_codigo")},
                          {QStringLiteral("01"), QStringLiteral("3")}));
        QCOMPARE(ds.currentIndex(), 2);
        // A failed locate returns false and leaves the current row where it was.
        QVERIFY(!ds.locate({QStringLiteral("art_codigo")}, {99}));
        QCOMPARE(ds.currentIndex(), 2);
    }

    void filterLeavingNothingStillScrolls()
    {
        Dataset ds(db, QStringLiteral("select * from articulo_prueba order by art_codigo"));
        QStringList seen;
        // Records the code of each row the dataset scrolls to.
        ds.onAfterScroll([&seen](Dataset &d) { seen << d.text(QStringLiteral("art_codigo")); });
        ds.open();
        // Opening scrolls once, onto code 1.
        QCOMPARE(seen, QStringList({"1"}));

        ds.setFilter([](const RowView &row) { return row.text(QStringLiteral("cia_codigo")) == u"02"; });
        // Turning the filter on repositions on the first passing row, code 4, and fires the
        // callback a second time.
        ds.setFiltered(true);
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(seen.last(), QStringLiteral("4"));

        // Replacing the filter while filtering is on applies it at once. With no passing row, the
        // callback still runs, giving the third entry.
        ds.setFilter([](const RowView &row) { return row.text(QStringLiteral("cia_codigo")) == u"99"; });
        QCOMPARE(ds.recordCount(), 0);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.last(), QString()); // ran on the empty list, values empty
        QVERIFY(ds.eof() && ds.bof());

        // Turning the filter off brings all five rows back.
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
    }

    void insertEditDeleteWriteThrough()
    {
        Dataset ds(db, QStringLiteral("select * from articulo_prueba where cia_codigo = '01' order by art_codigo"));
        // The key fields identify which table row an update or delete writes to.
        ds.setUpdateTable(QStringLiteral("articulo_prueba"), {QStringLiteral("cia_codigo"), QStringLiteral("art_codigo")});
        // Runs on each insert, before any value is set, to fill the company.
        ds.onNewRecord([](Dataset &d) { d.setValue(QStringLiteral("cia_codigo"), QStringLiteral("01")); });
        int posted = 0;
        ds.onAfterPost([&posted](Dataset &) { ++posted; });
        ds.open();

        ds.insert();
        QCOMPARE(ds.text(QStringLiteral("cia_codigo")), QStringLiteral("01"));
        ds.setValue(QStringLiteral("art_codigo"), 10);
        // Single and double quotes must reach the table unchanged, as the read-back below checks.
        ds.setValue(QStringLiteral("descripcion"), QStringLiteral("O'Brien \"comillas\""));
        ds.post();
        QCOMPARE(posted, 1);
        // The posted row joins the three rows of company "01" and stays current.
        QCOMPARE(ds.recordCount(), 4);
        QCOMPARE(ds.integer(QStringLiteral("art_codigo")), 10);
        QCOMPARE(fixture->scalar(QStringLiteral("select descripcion from articulo_prueba where art_codigo = 10")).toString(),
                 QStringLiteral("O'Brien \"comillas\""));

        QVERIFY(ds.locate({QStringLiteral("art_codigo")}, {2}));
        ds.edit();
        ds.setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiado"));
        // Cancel restores the value the edit replaced.
        ds.cancel();
        QCOMPARE(ds.text(QStringLiteral("descripcion")), QStringLiteral("Artículo 2"));
        ds.edit();
        ds.setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiado"));
        ds.next(); // leaving the row posts it
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(count(QStringLiteral("descripcion = 'Cambiado' and art_codigo = 2")), 1);

        ds.remove();
        QCOMPARE(count(QStringLiteral("art_codigo = 3")), 0);
        // The dataset held codes 1, 2, 3 and 10. The next above left it on code 3, so deleting
        // that row leaves 3 rows.
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(count(), 5); // other company's rows untouched
    }

    void refusedPostKeepsTheRowInEdit()
    {
        Dataset ds(db, QStringLiteral("select * from articulo_prueba order by art_codigo"));
        ds.setUpdateTable(QStringLiteral("articulo_prueba"), {QStringLiteral("cia_codigo"), QStringLiteral("art_codigo")});
        ds.open();
        ds.insert();
        ds.setValue(QStringLiteral("cia_codigo"), QStringLiteral("01"));
        ds.setValue(QStringLiteral("art_codigo"), 1); // duplicate key
        ds.setValue(QStringLiteral("descripcion"), QStringLiteral("Repetido"));
        // A refused post surfaces as a DatabaseError whose kind tells a duplicate key apart.
        try {
            ds.post();
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.kind(), DatabaseError::Kind::DuplicateKey);
            QVERIFY(e.message().startsWith(QStringLiteral("Ya existe")));
        }
        // After the refusal, the dataset stays in Insert with the typed values, so the row can be
        // corrected and posted again.
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.text(QStringLiteral("descripcion")), QStringLiteral("Repetido"));

        ds.setValue(QStringLiteral("art_codigo"), 20);
        ds.setValue(QStringLiteral("descripcion"), QVariant()); // required column
        // A NOT NULL breach also throws, and again the row stays in Insert.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
        QCOMPARE(ds.state(), Dataset::State::Insert);
        ds.cancel();
        // None of the refused inserts reached the table.
        QCOMPARE(count(), 5);
    }

    void refreshKeepsTheCurrentKey()
    {
        // The order is descending so that a new higher code shifts row 2's position.
        Dataset ds(db, QStringLiteral("select * from articulo_prueba order by art_codigo desc"));
        ds.setUpdateTable(QStringLiteral("articulo_prueba"), {QStringLiteral("cia_codigo"), QStringLiteral("art_codigo")});
        ds.open();
        QVERIFY(ds.locate({QStringLiteral("art_codigo")}, {2}));
        fixture->exec(QStringLiteral("INSERT INTO articulo_prueba VALUES ('01', 9, 'Nuevo', 1, NULL)"));
        // Refresh must find key 2 again rather than keep the index. Before the refresh, 5,4,3,2,1
        // puts 2 at index 3. After it, 9,5,4,3,2,1 puts 2 at index 4, and index 3 would read 3.
        ds.refresh();
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(ds.integer(QStringLiteral("art_codigo")), 2);
    }

    void innerTransactionNeverEndsTheOuterOne()
    {
        {
            // The first Transaction on the connection is the outermost one.
            Transaction outer(db);
            QVERIFY(outer.isOutermost());
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM articulo_prueba WHERE art_codigo = 1"));
            {
                Transaction inner(db);
                QVERIFY(!inner.isOutermost());
                QSqlQuery(db).exec(QStringLiteral("DELETE FROM articulo_prueba WHERE art_codigo = 2"));
                inner.commit(); // ends nothing
            }
            {
                Transaction inner(db);
                QSqlQuery(db).exec(QStringLiteral("DELETE FROM articulo_prueba WHERE art_codigo = 3"));
                // destroyed without commit: only its own part is undone
            }
            // The outer transaction remains active after both inner scopes have ended.
            QVERIFY(Transaction::isActive(db));
            // another connection still sees all the rows
            QCOMPARE(count(), 5);
            // leaving without commit undoes everything
        }
        // Once the outer transaction is destroyed without commit, none is active and the deleted
        // rows are back.
        QVERIFY(!Transaction::isActive(db));
        QCOMPARE(count(), 5);

        {
            Transaction outer(db);
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM articulo_prueba WHERE art_codigo = 1"));
            {
                Transaction inner(db);
                QSqlQuery(db).exec(QStringLiteral("DELETE FROM articulo_prueba WHERE art_codigo = 2"));
            }
            outer.commit();
        }
        // The outer commit keeps only row 1's deletion. The inner transaction, destroyed
        // uncommitted, undid its own, so 5 - 1 = 4 rows remain and row 2 is still there.
        QCOMPARE(count(), 4);
        QCOMPARE(count(QStringLiteral("art_codigo = 2")), 1);
    }

    // A transaction lives for one user action: one still open when control
    // returns to the event loop is reported, one ended before is not.
    void aTransactionLeftOpenAcrossTheEventLoopIsReported()
    {
        QStringList reported;
        // The previous handler is kept and restored at the end, so later tests get the original
        // handling.
        const Transaction::LeftOpenHandler previous =
            Transaction::setLeftOpenHandler([&](const QString &connection) { reported << connection; });
        {
            Transaction tx(db);
            tx.commit();
        }
        // A transaction committed before control reaches the event loop is not reported.
        QCoreApplication::processEvents();
        QVERIFY(reported.isEmpty());
        {
            Transaction tx(db);
            Transaction inner(db);
            // Two open transactions on one connection give a single report, named by the
            // connection "tst".
            QCoreApplication::processEvents();
            inner.commit();
            tx.commit();
        }
        QCOMPARE(reported, QStringList{QStringLiteral("tst")});
        // Once the transactions are committed, further event-loop passes report nothing new.
        QCoreApplication::processEvents();
        QCOMPARE(reported.size(), 1);
        Transaction::setLeftOpenHandler(previous);
    }

    // A value in quotes is read whole, ";" and doubled quotes included, and
    // masked whole; an unquoted one ends at the next ";".
    void connectionStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("user");
        // The password is unquoted, so it ends at the first ";". The "eto" segment after it stays
        // unmasked.
        QTest::newRow("ado") << "Provider=SQLOLEDB.1;Password=s3cr;eto;User ID=sa"
                             << "Provider=SQLOLEDB.1;Password=****;eto;User ID=sa" << "s3cr" << "sa";
        // Keys match regardless of case, so "pwd" counts as a password. With no User ID, the user
        // reads empty.
        QTest::newRow("pwd lower case") << "provider=QPSQL;pwd=abc;Host=h" << "provider=QPSQL;pwd=****;Host=h"
                                        << "abc" << "";
        QTest::newRow("no password") << "Provider=QSQLITE;Data Source=x.db" << "Provider=QSQLITE;Data Source=x.db"
                                     << "" << "";
        QTest::newRow("double quotes with ;") << "Provider=QPSQL;Password=\"pa;ss\";User ID=ope"
                                              << "Provider=QPSQL;Password=****;User ID=ope" << "pa;ss" << "ope";
        // Spaces around "=" and after the closing quote are kept, and only the quoted value is
        // masked.
        QTest::newRow("single quotes with ;") << "Provider=QPSQL;User ID=ope;PWD = 'a;b;c' ;Host=h"
                                              << "Provider=QPSQL;User ID=ope;PWD = **** ;Host=h" << "a;b;c" << "ope";
        // Inside quotes, a doubled quote is one literal quote: "a"";b" reads as a";b.
        QTest::newRow("doubled quote inside") << "Password=\"a\"\";b\";User ID=x"
                                              << "Password=****;User ID=x" << "a\";b" << "x";
        // An unclosed quote runs to the end of the text, and all of it is masked.
        QTest::newRow("quote never closed") << "User ID=x;Password=\"pa;ss" << "User ID=x;Password=****"
                                            << "pa;ss" << "x";
        QTest::newRow("last, no ;") << "User ID=x;Password=\"p;w\"" << "User ID=x;Password=****" << "p;w" << "x";
        // A quote inside an unquoted value is an ordinary character and starts no quoted section.
        QTest::newRow("quote inside a plain value") << "Password=it's;User ID=o'neil"
                                                    << "Password=****;User ID=o'neil" << "it's" << "o'neil";
    }

    void connectionStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QFETCH(QString, password);
        QFETCH(QString, user);
        QCOMPARE(maskPassword(text), masked);
        const ConnectionString parsed = ConnectionString::parse(text);
        // Each row carries the password under only one of the two keys, so adding both values
        // yields it. Lookup ignores the key's case.
        QCOMPARE(parsed.value(QStringLiteral("password")) + parsed.value(QStringLiteral("PWD")), password);
        QCOMPARE(parsed.value(QStringLiteral("User ID")), user);
    }

    void providerRule_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("dialect");
        // In these rows, only the upper-case SQL Server and Oracle provider names map to their
        // dialects. Mixed or lower case, and every other provider, falls to INTRBASE.
        QTest::newRow("sql server") << "SQLOLEDB.1" << "MSSQL";
        QTest::newRow("native client") << "SQLNCLI11" << "MSSQL";
        QTest::newRow("oracle upper") << "ORAOLEDB.Oracle" << "ORACLE";
        QTest::newRow("Ora mixed case") << "OraOLEDB.Oracle" << "INTRBASE";
        QTest::newRow("sqlite") << "QSQLITE" << "INTRBASE";
        QTest::newRow("postgres") << "QPSQL" << "INTRBASE";
        QTest::newRow("lower sql") << "sqloledb" << "INTRBASE";
    }

    void providerRule()
    {
        QFETCH(QString, provider);
        QFETCH(QString, dialect);
        QCOMPARE(dialectForProvider(provider), dialect);
    }

    void dataLinkFileInUtf16()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.udl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                            "Provider=QSQLITE;Data Source=/tmp/a.db\r\n");
        // FF FE is the UTF-16 little-endian byte order mark. The text follows as raw UTF-16 code
        // units.
        file.write("\xFF\xFE");
        file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        file.close();
        // Only the connection-string line comes back: the section header, the ";" comment line and
        // the CRLF ending are dropped.
        QCOMPARE(readDataLinkFile(path), QStringLiteral("Provider=QSQLITE;Data Source=/tmp/a.db"));
    }

    void dialectConcatenationRuns()
    {
        // Builds SQL fragments for the engine behind the connection.
        const Dialect dialect(db);
        QSqlQuery q(db);
        // Joins the description, a literal and the trimmed company into "Artículo 1 - 01", and
        // turns the text '12.5' into the number 12.5.
        QVERIFY(q.exec(QStringLiteral("select ") + dialect.concat({"descripcion", "' - '", dialect.trim("cia_codigo")})
                       + QStringLiteral(", ") + dialect.toNumber(QStringLiteral("'12.5'"))
                       + QStringLiteral(" from articulo_prueba where art_codigo = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Artículo 1 - 01"));
        QCOMPARE(q.value(1).toDouble(), 12.5);
        // limit wraps the query so that it returns at most 2 of the five rows.
        QVERIFY(q.exec(dialect.limit(QStringLiteral("select art_codigo from articulo_prueba order by art_codigo"), 2)));
        int rows = 0;
        while (q.next())
            ++rows;
        QCOMPARE(rows, 2);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
