// Opening, walking and filtering a Dataset against a bare QSqlQuery loop over
// the same 100,000 rows. SQLite by default; PostgreSQL when BENCH_PG names a
// connection string ("Provider=QPSQL;Host=...;Database=...;...").
#include "bench_support.h"
#include "platform/db/dataset.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 100000;
const QString Select = QStringLiteral("select * from bench_articulo");

QSqlDatabase &database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        QSqlQuery q(d);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS bench_articulo"));
        q.exec(QStringLiteral("CREATE TABLE bench_articulo (cia_codigo VARCHAR(4), art_codigo INTEGER PRIMARY KEY,"
                              " art_descripcion VARCHAR(100), art_precio NUMERIC(18,2), art_estado VARCHAR(1),"
                              " fecha DATE)"));
        d.transaction();
        q.prepare(QStringLiteral("INSERT INTO bench_articulo VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < Rows; ++i) {
            q.addBindValue(QStringLiteral("01"));
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Artículo de prueba número %1").arg(i));
            q.addBindValue(i * 0.25);
            q.addBindValue(i % 3 == 0 ? QStringLiteral("I") : QStringLiteral("A"));
            q.addBindValue(QDate(2026, 1, 1).addDays(i % 365));
            q.exec();
        }
        d.commit();
        return d;
    }();
    return db;
}

// Reads every column of every row, as the dataset does, and looks at one.
void BareLoop(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.exec(Select);
        const int columns = q.record().count();
        qint64 active = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.value(i));
            active += q.value(4).toString() == u"A";
        }
        benchmark::DoNotOptimize(active);
    }
}

void DatasetOpenWalk(benchmark::State &state)
{
    for (auto _ : state) {
        Dataset ds(database(), Select);
        ds.open();
        const int estado = ds.fieldIndex(QStringLiteral("art_estado"));
        qint64 active = 0;
        for (ds.first(); !ds.eof(); ds.next())
            active += ds.value(estado).toString() == u"A";
        benchmark::DoNotOptimize(active);
    }
}

void DatasetOpenFilter(benchmark::State &state)
{
    for (auto _ : state) {
        Dataset ds(database(), Select);
        ds.open();
        ds.setFilter([](const RowView &row) { return row.value(QStringLiteral("art_estado")).toString() == u"A"; });
        ds.setFiltered(true);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

} // namespace

BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does: see keepFreedMemory(). BENCH_PLAIN_HEAP=1 measures without it.
    if (!qEnvironmentVariableIsSet("BENCH_PLAIN_HEAP"))
        keepFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
