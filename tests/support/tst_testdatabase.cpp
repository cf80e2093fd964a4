#include "testdatabase.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// A database a test has changed reaches the next test as its template has
// it: rows, definitions and locks. On PostgreSQL the same database is used
// again whenever only rows changed.
class TestTestDatabase : public QObject
{
    Q_OBJECT

    // The names of the tables, and the columns and rows of those the changes
    // below touch.
    static QStringList snapshot(const TestDatabase &db)
    {
        const QStringList out = snapshot(db.connect(QStringLiteral("snapshot")));
        QSqlDatabase::removeDatabase(QStringLiteral("snapshot"));
        return out;
    }
    static QStringList snapshot(const QSqlDatabase &c, const QStringList &watched = {"monedas", "areas"})
    {
        QStringList tables = c.tables();
        tables.sort();
        QStringList out = tables;
        for (const QString &table : std::as_const(tables)) {
            if (!watched.contains(table))
                continue;
            QSqlQuery q(c);
            q.exec(QStringLiteral("select * from ") + table);
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i)
                columns << q.record().fieldName(i);
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
                rows << cells.join(u'|');
            }
            // In the order a scan without one returns them: statements of
            // the program may lean on it, as on the template's.
            out << table + u'(' + columns.join(u',') + u')' << rows;
        }
        return out;
    }

private Q_SLOTS:
    void aChangedDatabaseComesBackAsItsTemplate_data()
    {
        QTest::addColumn<TestDatabase::Content>("content");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("sameDatabase"); // on PostgreSQL
        const auto demo = TestDatabase::Content::Demo;
        QTest::newRow("fila cambiada") << demo << QStringList{"update monedas set mon_descripcion = 'Otra'"} << true;
        QTest::newRow("fila borrada") << demo << QStringList{"delete from monedas where mon_codigo = 'US'"} << true;
        QTest::newRow("otra fila en su lugar")
            << demo
            << QStringList{"delete from monedas where mon_codigo = 'US'",
                           "insert into monedas (mon_codigo, mon_descripcion) values ('EU', 'Euro')"}
            << true;
        QTest::newRow("tabla vacía con filas")
            << demo << QStringList{"insert into areas (cia_codigo, are_codigo) values ('01', 'X')"} << true;
        QTest::newRow("sin tablas de ejemplo")
            << TestDatabase::Content::Schema
            << QStringList{"insert into monedas (mon_codigo, mon_descripcion) values ('EU', 'Euro')"} << true;
        QTest::newRow("columna nueva") << demo << QStringList{"alter table monedas add column extra integer"}
                                       << false;
        QTest::newRow("tabla borrada") << demo << QStringList{"drop table areas"} << false;
        QTest::newRow("tabla nueva") << TestDatabase::Content::Empty << QStringList{"create table nueva (a integer)"}
                                     << false;
    }
    void aChangedDatabaseComesBackAsItsTemplate()
    {
        QFETCH(TestDatabase::Content, content);
        QFETCH(QStringList, changes);
        QFETCH(bool, sameDatabase);
        QStringList pristine;
        QString changed;
        {
            TestDatabase db(content);
            pristine = snapshot(db);
            changed = db.connectionString();
            for (const QString &sql : std::as_const(changes))
                db.exec(sql);
            QVERIFY(snapshot(db) != pristine);
        }
        TestDatabase next(content);
        QCOMPARE(snapshot(next), pristine);

        if (TestDatabase::postgres())
            QCOMPARE(next.connectionString() == changed, sameDatabase);
    }

    // Every table written to comes back whole: every value of every type the
    // demo company holds.
    void everyTableComesBackWhole()
    {
        const auto everything = [](const TestDatabase &db) {
            const QSqlDatabase c = db.connect(QStringLiteral("everything"));
            const QStringList out = snapshot(c, c.tables());
            return out;
        };
        QStringList pristine;
        {
            TestDatabase db;
            pristine = everything(db);
            QSqlDatabase::removeDatabase(QStringLiteral("everything"));
            const QSqlDatabase c = db.connect(QStringLiteral("writer"));
            for (const QString &table : c.tables()) {
                const QString column = c.record(table).fieldName(0);
                db.exec(QStringLiteral("update %1 set %2 = %2").arg(table, column));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        TestDatabase next;
        QCOMPARE(everything(next), pristine);
        QSqlDatabase::removeDatabase(QStringLiteral("everything"));
    }

    // A connection a test left open in a transaction, with a row locked,
    // neither holds up the next test nor keeps its change.
    void aConnectionLeftOpenHoldsNothing()
    {
        QStringList pristine;
        {
            TestDatabase db;
            pristine = snapshot(db);
            QSqlDatabase left = db.connect(QStringLiteral("left"));
            QVERIFY(left.transaction());
            QSqlQuery q(left);
            QVERIFY(q.exec(QStringLiteral("update monedas set mon_descripcion = 'Otra'")));
        }
        {
            TestDatabase next;
            QCOMPARE(snapshot(next), pristine);
            next.exec(QStringLiteral("update monedas set mon_descripcion = 'Nueva'"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("left"));
    }

    // Nor does a connection left with a lock of the session (what the
    // program takes on a resource) keep it from the next test: not even one
    // slow to end, with a thousand new tables to undo first. It is gone
    // before the next test starts.
    void aLockLeftHeldHoldsNothing_data()
    {
        QTest::addColumn<int>("newTables");
        QTest::newRow("idle") << 0;
        QTest::newRow("slow to end") << 1000;
    }

    void aLockLeftHeldHoldsNothing()
    {
        QFETCH(int, newTables);
        if (!TestDatabase::postgres())
            QSKIP("session locks are the server's");
        const QString take = QStringLiteral("select pg_try_advisory_lock(4242)");
        QVariant pid;
        {
            TestDatabase db;
            QSqlDatabase left = db.connect(QStringLiteral("left"));
            QSqlQuery q(left);
            QVERIFY(q.exec(take + QStringLiteral(", pg_backend_pid()")) && q.next() && q.value(0).toBool());
            pid = q.value(1);
            if (newTables > 0) {
                QVERIFY(left.transaction());
                QVERIFY(q.exec(QStringLiteral("do $$ begin for i in 1..%1 loop"
                                              " execute format('create table nueva_%s (a integer)', i);"
                                              " end loop; end $$")
                                   .arg(newTables)));
            }
        }
        {
            TestDatabase next;
            QCOMPARE(next.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {pid}).toInt(), 0);
            QVERIFY(next.scalar(take).toBool());
            next.exec(QStringLiteral("select pg_advisory_unlock(4242)")); // the fixture's connection stays
        }
        QSqlDatabase::removeDatabase(QStringLiteral("left"));
    }

    // Two databases at once are two databases.
    void databasesInUseAreApart()
    {
        TestDatabase one;
        TestDatabase two;
        QVERIFY(one.connectionString() != two.connectionString());
        one.exec(QStringLiteral("delete from monedas"));
        QCOMPARE(two.scalar(QStringLiteral("select count(*) from monedas")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTestDatabase)
#include "tst_testdatabase.moc"
