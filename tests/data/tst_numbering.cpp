/*
 * Checks the per-location document counters in secuencia_documentos_loc through TomaSecuencia,
 * TomaSecuenciaDocumento and ConsultaSecuencia. Before every test, init reseeds three counter
 * rows, so each test starts from 41 for company 01, location 01, type SS. stored reads that
 * counter back to show what a call wrote. Taking is expected to return the next value and write
 * it, and consulting to return it without writing. Refusals are expected as UserError exceptions
 * that leave the counter untouched, and numbers taken inside a transaction the caller rolls back
 * are expected to come back.
 */
#include "data/numbering.h"
#include "datafixture.h"
#include "platform/db/transaction.h"
#include "workstations.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Document numbers: taken once, never twice, undone with the caller's work.
class TestNumbering : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Reads the stored SS counter of company 01 at the given location; the default location 01 is
    // the row the taking routines are expected to move.
    int stored(const QString &loc = QStringLiteral("01")) const
    {
        return fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc"
                                         " where cia_codigo = '01' and loc_codigo = ? and tdo_codigo = 'SS'"),
                          {loc})
            .toInt();
    }

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<DataFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    // The rows for location 02 and company 02 are decoys: takesTheNextNumber expects them to keep
    // 100 and 200, so a call that moved more than one row would show up.
    void init()
    {
        fx->exec(QStringLiteral("delete from secuencia_documentos_loc"));
        fx->exec(QStringLiteral("insert into secuencia_documentos_loc values ('01', '01', 'SS', 41)"));
        fx->exec(QStringLiteral("insert into secuencia_documentos_loc values ('01', '02', 'SS', 100)"));
        fx->exec(QStringLiteral("insert into secuencia_documentos_loc values ('02', '01', 'SS', 200)"));
        fx->messages->shown.clear();
    }

    // Each take returns the stored value plus one and stores it, whichever of the two taking
    // routines is called: 41 gives 42, then 42 gives 43.
    void takesTheNextNumber()
    {
        QCOMPARE(TomaSecuencia(QStringLiteral("SS")), 42);
        QCOMPARE(stored(), 42);
        QCOMPARE(TomaSecuenciaDocumento(QStringLiteral("SS")), 43);
        QCOMPARE(stored(), 43);
        QCOMPARE(stored(QStringLiteral("02")), 100);
        QCOMPARE(fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc"
                                           " where cia_codigo = '02'"))
                     .toInt(),
                 200);
    }

    // Both consults give 42 because nothing is written; the counter stays at 41.
    void consultingChangesNothing()
    {
        QCOMPARE(ConsultaSecuencia(QStringLiteral("SS")), 42);
        QCOMPARE(ConsultaSecuencia(QStringLiteral("SS")), 42);
        QCOMPARE(stored(), 41);
    }

    // Four bad types for each of the three routines, twelve rows in all; sequenceNotFound marks
    // the rows whose exception must be the SequenceNotFound subtype, while a blank type must be
    // some other UserError.
    void refusals_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("sequenceNotFound");
        const QString invalid = QStringLiteral("Tipo de documento no valido.");
        const QString missing = QStringLiteral("Secuencia de documento no encontrada.");
        for (const char *routine : {"TomaSecuencia", "TomaSecuenciaDocumento", "ConsultaSecuencia"}) {
            QTest::addRow("%s: blank type", routine) << routine << "  " << invalid << false;
            QTest::addRow("%s: no counter", routine) << routine << "XX" << missing << true;
            // A trailing blank is expected to make the type unknown rather than be trimmed back to
            // SS.
            QTest::addRow("%s: type with a trailing blank", routine) << routine << "SS " << missing << true;
            // The quotes are expected to be looked up as part of a literal type code, which finds
            // no counter.
            QTest::addRow("%s: quote trick", routine) << routine << "SS' or '1'='1" << missing << true;
        }
    }

    void refusals()
    {
        QFETCH(QString, routine);
        QFETCH(QString, tipo);
        QFETCH(QString, refusal);
        QFETCH(bool, sequenceNotFound);
        // Maps the data row's routine name to its call, so one body checks all three routines.
        const QHash<QString, std::function<int(const QString &)>> routines{
            {"TomaSecuencia", [](const QString &t) { return TomaSecuencia(t); }},
            {"TomaSecuenciaDocumento", [](const QString &t) { return TomaSecuenciaDocumento(t); }},
            {"ConsultaSecuencia", [](const QString &t) { return ConsultaSecuencia(t); }},
        };
        try {
            routines.value(routine)(tipo);
            // Reached only if the routine returned instead of throwing.
            QFAIL("no refusal");
        } catch (const UserError &error) {
            QCOMPARE(error.message(), refusal);
            QCOMPARE(dynamic_cast<const SequenceNotFound *>(&error) != nullptr, sequenceNotFound);
        }
        QVERIFY(fx->messages->shown.isEmpty()); // the window shows it, once
        // The refusal must leave no partial increment behind.
        QCOMPARE(stored(), 41);
    }

    // Numbers taken inside a Transaction that leaves scope without commit are expected to be
    // undone, so the next take hands out 42 again; after commit the counter keeps it.
    void theCallersRollbackRestoresTheCounter()
    {
        const QSqlDatabase db = fx->connection();
        {
            // The routines are called without a connection, so they must write on the one this
            // Transaction wraps for the rollback to reach them.
            Transaction tx(db);
            QCOMPARE(TomaSecuencia(QStringLiteral("SS")), 42);
            QCOMPARE(TomaSecuencia(QStringLiteral("SS")), 43);
        }
        QCOMPARE(stored(), 41);
        {
            Transaction tx(db);
            QCOMPARE(TomaSecuencia(QStringLiteral("SS")), 42);
            tx.commit();
        }
        QCOMPARE(stored(), 42);
    }

    // Each side takes 500 numbers, one transaction per number. Merged and sorted they must be
    // exactly 42 to 1041, with no repeat or gap, and the counter must end at 41 + 1000 = 1041.
    void twoWorkstationsNeverShareANumber()
    {
        if (!TestDatabase::postgres())
            QSKIP("SQLite serves one workstation; concurrency is checked on PostgreSQL");
        constexpr int PerWorkstation = 500;
        std::vector<int> taken[2];
        // n indexes taken, so it is 0 or 1; any error text from either side lands in failures.
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int n) {
            for (int i = 0; i < PerWorkstation; ++i) {
                db.transaction(); // each number with the document it numbers
                // The overload with an explicit database numbers on that side's own connection.
                taken[n].push_back(TomaSecuencia(db, QStringLiteral("SS")));
                db.commit();
            }
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures));

        std::vector<int> all = taken[0];
        all.insert(all.end(), taken[1].begin(), taken[1].end());
        std::sort(all.begin(), all.end());
        QCOMPARE(int(all.size()), 2 * PerWorkstation);
        // In the sorted list, a duplicate or a gap shifts every later value away from 42 + i, so
        // either fails here.
        for (int i = 0; i < int(all.size()); ++i)
            QCOMPARE(all[i], 42 + i);
        QCOMPARE(stored(), 41 + 2 * PerWorkstation);
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
