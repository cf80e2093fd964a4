// Opening, walking and filtering a Dataset against a bare QSqlQuery loop over
// the same rows (10 columns). SQLite by default; PostgreSQL when BENCH_PG names a
// connection string ("Provider=QPSQL;Host=...;Database=...;...").
//
// Without arguments: Google Benchmark, warm steady state (100,000 rows).
// A first open in a fresh process, one sample per run:
//     bench_dataset --first-open bare|dataset ROWS
// reads ROWS rows x 10 columns once and prints the milliseconds it took (the
// table is made on the first run; BENCH_DB keeps the SQLite file between runs).
// Walking a master with linked details in code, counting statements on SQLite:
//     bench_dataset --step-masters
#include "bench_support.h"
#include "platform/db/dataset.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Rows = 100000;

QString wideTable(const QSqlDatabase &db, int rows);

const QString &select()
{
    static const QString sql = QStringLiteral("select * from ") + wideTable(openBenchDatabase(), Rows);
    return sql;
}

QSqlDatabase database()
{
    select();
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// Reads every column of every row, as the dataset does, and looks at one.
void BareLoop(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.exec(select());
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
        Dataset ds(database(), select());
        ds.open();
        const int estado = ds.fieldIndex(QStringLiteral("estado"));
        qint64 active = 0;
        for (ds.first(); !ds.eof(); ds.next())
            active += ds.value(estado).toString() == u"A";
        benchmark::DoNotOptimize(active);
    }
}

void DatasetOpenFilter(benchmark::State &state)
{
    for (auto _ : state) {
        Dataset ds(database(), select());
        ds.open();
        ds.setFilter([](const RowView &row) { return row.value(QStringLiteral("estado")).toString() == u"A"; });
        ds.setFiltered(true);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// --- a first open in a fresh process

QSqlDatabase persistentDatabase()
{
    QString cs = qEnvironmentVariable("BENCH_PG");
    if (cs.isEmpty()) {
        QString file = qEnvironmentVariable("BENCH_DB");
        if (file.isEmpty())
            file = QStringLiteral("/tmp/bench_dataset.db");
        cs = QStringLiteral("Provider=QSQLITE;Data Source=") + file;
    }
    QString error;
    if (!openDatabase(QStringLiteral("bench"), cs, &error))
        qFatal("cannot open: %s", qPrintable(error));
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// A list of ten columns as the windows read them: codes, texts, numbers, dates.
QString wideTable(const QSqlDatabase &db, int rows)
{
    const QString table = QStringLiteral("bench_ancho_%1").arg(rows);
    if (db.tables().contains(table))
        return table;
    benchRun(db, QStringLiteral("CREATE TABLE %1 (cia_codigo VARCHAR(4), codigo INTEGER PRIMARY KEY,"
                                " descripcion VARCHAR(100), precio NUMERIC(18,2), estado VARCHAR(1), fecha DATE,"
                                " cantidad INTEGER, costo NUMERIC(18,4), referencia VARCHAR(30), nota VARCHAR(60))")
                     .arg(table));
    QSqlDatabase d = db;
    d.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(QStringLiteral("01"));
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Artículo de prueba número %1").arg(i));
        q.addBindValue(i * 0.25);
        q.addBindValue(i % 3 == 0 ? QStringLiteral("I") : QStringLiteral("A"));
        q.addBindValue(QDate(2026, 1, 1).addDays(i % 365));
        q.addBindValue(i % 1000);
        q.addBindValue(i * 0.0125);
        q.addBindValue(QStringLiteral("REF-%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("Nota de la línea %1").arg(i % 500)));
        if (!q.exec())
            qFatal("insert failed");
    }
    d.commit();
    return table;
}

int firstOpen(const QString &mode, int rows)
{
    const QSqlDatabase db = persistentDatabase();
    const QString sql = QStringLiteral("select * from ") + wideTable(db, rows);
    if (mode == u"prepare")
        return 0;
    QElapsedTimer timer;
    timer.start();
    qint64 active = 0;
    if (mode == u"bare") {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(sql);
        const int columns = q.record().count();
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.value(i));
            active += q.value(4).toString() == u"A";
        }
    } else {
        Dataset ds(db, sql);
        ds.open();
        const int estado = ds.fieldIndex(QStringLiteral("estado"));
        for (ds.first(); !ds.eof(); ds.next())
            active += ds.value(estado).toString() == u"A";
    }
    benchmark::DoNotOptimize(active);
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("BENCH_PLAIN_HEAP"))
        keepFreedMemory();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == u"--first-open")
        return firstOpen(args[2], args[3].toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
