// Taking a document number with TomaSecuencia and inserting the document, in
// one transaction, 1,000 times, against the same two statements written by
// hand with QSqlQuery. SQLite by default (synchronous writes off, so the disk
// does not drown the difference); PostgreSQL when BENCH_PG names a connection
// string ("Provider=QPSQL;Host=...;Database=...;...").
#include "bench_support.h"
#include "data/numbering.h"
#include "data/session.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark iteration takes 1,000 numbers and inserts 1,000 documents, so the milliseconds
// reported are per thousand documents.
constexpr int Documents = 1000;

QSqlDatabase &database()
{
    // The static lambda runs on the first call only, so both benchmarks share one database. The
    // counter row is never reset between them, so numbers keep rising across benchmarks and
    // repetitions, and the (cia, loc, tdo, numero) key of bench_secuencia never sees a number
    // twice.
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        // Dropping the tables left by an earlier run makes each run start with the counter at 0
        // and no documents.
        benchRun(d, QStringLiteral("DROP TABLE IF EXISTS bench_secuencia"));
        benchRun(d, QStringLiteral("DROP TABLE IF EXISTS secuencia_documentos_loc"));
        benchRun(d, QStringLiteral("CREATE TABLE secuencia_documentos_loc (cia_codigo VARCHAR(4) NOT NULL,"
                              " loc_codigo VARCHAR(4) NOT NULL, tdo_codigo VARCHAR(4) NOT NULL,"
                              " tdo_secuencia INTEGER NOT NULL DEFAULT 0,"
                              " PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo))"));
        // The single counter row the increment works on. Starting at 0, the first UPDATE ... +1
        // RETURNING gives 1.
        benchRun(d, QStringLiteral("INSERT INTO secuencia_documentos_loc VALUES ('01', '01', 'SS', 0)"));
        benchRun(d, QStringLiteral("CREATE TABLE bench_secuencia (cia_codigo VARCHAR(4), loc_codigo VARCHAR(4),"
                              " tdo_codigo VARCHAR(4), numero INTEGER, descripcion VARCHAR(100),"
                              " PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, numero))"));
        // Set to the same company and locality as the seeded counter row and the values ByHand
        // binds.
        session().CiaCodigo = QStringLiteral("01");
        session().LocCodigo = QStringLiteral("01");
        return d;
    }();
    return db;
}

// Prepared anew on every call, in both benchmarks alike, so the prepare cost weighs the same on
// each side. A failed insert, such as a number that repeats, ends the program through qFatal.
void insertDocument(const QSqlDatabase &db, int numero)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO bench_secuencia VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(QStringLiteral("01"));
    q.addBindValue(QStringLiteral("01"));
    q.addBindValue(QStringLiteral("SS"));
    q.addBindValue(numero);
    q.addBindValue(QStringLiteral("Solicitud de servicio"));
    if (!q.exec())
        qFatal("insert: %s", qPrintable(q.lastError().text()));
}

void WithTomaSecuencia(benchmark::State &state)
{
    const QSqlDatabase db = database();
    for (auto _ : state) {
        for (int i = 0; i < Documents; ++i) {
            // One transaction per document, so each of the 1,000 documents pays its own begin and
            // commit.
            Transaction tx(db);
            // The number is taken inside the same transaction that inserts the document.
            insertDocument(db, TomaSecuencia(db, QStringLiteral("SS")));
            tx.commit();
        }
    }
}

void ByHand(benchmark::State &state)
{
    QSqlDatabase db = database();
    for (auto _ : state) {
        for (int i = 0; i < Documents; ++i) {
            db.transaction();
            QSqlQuery q(db);
            // The increment and the read happen in one statement. If no counter row matches,
            // next() is false and the run stops with qFatal.
            q.prepare(QStringLiteral("UPDATE secuencia_documentos_loc SET tdo_secuencia = tdo_secuencia + 1"
                                     " WHERE cia_codigo = ? AND loc_codigo = ? AND tdo_codigo = ?"
                                     " RETURNING tdo_secuencia"));
            q.addBindValue(QStringLiteral("01"));
            q.addBindValue(QStringLiteral("01"));
            q.addBindValue(QStringLiteral("SS"));
            if (!q.exec() || !q.next())
                qFatal("update: %s", qPrintable(q.lastError().text()));
            const int numero = q.value(0).toInt();
            // Releases the UPDATE's result before the insert and the commit run on the same
            // connection.
            q.finish();
            insertDocument(db, numero);
            db.commit();
        }
    }
}

} // namespace

// MinTime 2 s per repetition and five repetitions, of which only the aggregates are printed.
BENCHMARK(ByHand)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WithTomaSecuencia)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
