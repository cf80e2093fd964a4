// Opening, walking and filtering a Dataset against a bare QSqlQuery loop over
// the same rows (10 columns). SQLite by default; PostgreSQL when BENCH_PG names a
// connection string ("Provider=QPSQL;Host=...;Database=...;...").
//
// Without arguments: Google Benchmark, warm steady state (100,000 rows).
// A first open in a fresh process, one sample per run:
//     bench_dataset --first-open bare|dataset ROWS
// reads ROWS rows x 10 columns once and prints the milliseconds it took, wall
// clock then this process's processor time (the table is made on the first
// run; BENCH_DB keeps the SQLite file between runs).
// Walking a master with linked details in code, counting statements on SQLite:
//     bench_dataset --step-masters
#include "bench_support.h"
#include "platform/db/dataset.h"
#include "platform/db/masterdetail.h"
#include "platform/heap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QStringList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

// The table size for the Google Benchmark runs; --first-open takes its own size.
constexpr int Rows = 100000;

// Declared ahead because select() builds the table above the definition.
QString wideTable(const QSqlDatabase &db, int rows);

const QString &select()
{
    // The text is made once per process on first use. The first benchmark that calls it opens the
    // database and builds or finds the 100,000-row table, and every later call returns the same
    // text, e.g. select * from bench_ancho_100000.
    static const QString sql = QStringLiteral("select * from ") + wideTable(openBenchDatabase(), Rows);
    return sql;
}

QSqlDatabase database()
{
    // select() runs first so the table exists before the connection named "bench" is looked up.
    select();
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// Reads every column of every row, as the dataset does, and looks at one.
void BareLoop(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(database());
        // Forward only, so the driver need not keep rows already passed.
        q.setForwardOnly(true);
        q.exec(select());
        // The ten columns come in wideTable's order, so index 4 is estado.
        const int columns = q.record().count();
        qint64 active = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.value(i));
            // Rows with i % 3 == 0 were stored as 'I'. Of 100,000 rows (i from 0 to 99,999),
            // 33,334 are 'I', so active reaches 66,666.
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
        // The column index is looked up once, outside the walk, just as BareLoop uses a fixed
        // index.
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
        // Keeps the rows whose estado is 'A'; the filter is set first and then switched on. In the
        // generated table, 66,666 of the 100,000 rows match.
        ds.setFilter([](const RowView &row) { return row.value(QStringLiteral("estado")).toString() == u"A"; });
        ds.setFiltered(true);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// --- a first open in a fresh process

QSqlDatabase persistentDatabase()
{
    // BENCH_PG wins. Otherwise SQLite is used on the BENCH_DB file or a fixed file under /tmp, so
    // the table outlives the process and a fresh process measures only the first open.
    QString cs = qEnvironmentVariable("BENCH_PG");
    if (cs.isEmpty()) {
        QString file = qEnvironmentVariable("BENCH_DB");
        if (file.isEmpty())
            file = QStringLiteral("/tmp/bench_dataset.db");
        cs = QStringLiteral("Provider=QSQLITE;Data Source=") + file;
    }
    QString error;
    // The connection is registered as "bench", the name the rest of the file looks up. A failure
    // stops the process with the driver's error.
    if (!openDatabase(QStringLiteral("bench"), cs, &error))
        qFatal("cannot open: %s", qPrintable(error));
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// A list of ten columns as the windows read them: codes, texts, numbers, dates.
QString wideTable(const QSqlDatabase &db, int rows)
{
    // The row count is part of the name, e.g. bench_ancho_1000, so tables of several sizes sit
    // side by side in one file and a size already built is returned at once.
    const QString table = QStringLiteral("bench_ancho_%1").arg(rows);
    if (db.tables().contains(table))
        return table;
    benchRun(db, QStringLiteral("CREATE TABLE %1 (cia_codigo VARCHAR(4), codigo INTEGER PRIMARY KEY,"
                                " descripcion VARCHAR(100), precio NUMERIC(18,2), estado VARCHAR(1), fecha DATE,"
                                " cantidad INTEGER, costo NUMERIC(18,4), referencia VARCHAR(30), nota VARCHAR(60))")
                     .arg(table));
    // transaction() and commit() are not const, so a copy of the const handle is used; it refers
    // to the same connection.
    QSqlDatabase d = db;
    d.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(QStringLiteral("01"));
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Artículo de prueba número %1").arg(i));
        q.addBindValue(i * 0.25);
        // Every third row, starting with row 0, is 'I'; the rest are 'A'.
        q.addBindValue(i % 3 == 0 ? QStringLiteral("I") : QStringLiteral("A"));
        // Dates cycle through 365 days counted from the first day of the year.
        q.addBindValue(QDate(2026, 1, 1).addDays(i % 365));
        q.addBindValue(i % 1000);
        q.addBindValue(i * 0.0125);
        q.addBindValue(QStringLiteral("REF-%1").arg(i, 8, 10, QLatin1Char('0')));
        // Every seventh row (rows 0, 7, 14 and so on) gets NULL, so the reads also meet null
        // values.
        q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("Nota de la línea %1").arg(i % 500)));
        if (!q.exec())
            qFatal("insert failed");
    }
    d.commit();
    benchLoaded(d);
    return table;
}

int firstOpen(const QString &mode, int rows)
{
    const QSqlDatabase db = persistentDatabase();
    const QString sql = QStringLiteral("select * from ") + wideTable(db, rows);
    // The "prepare" mode only builds the table and returns, so a later timed run in a fresh
    // process pays for the reading alone.
    if (mode == u"prepare")
        return 0;
    QElapsedTimer timer;
    timer.start();
    // Wall clock comes from QElapsedTimer and processor time from std::clock; both start before
    // the query or the dataset is opened.
    const std::clock_t cpuStart = std::clock();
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
    // Both times are printed in milliseconds with three decimals, wall clock first and then
    // processor time; 12,345,678 ns prints as 12.346.
    std::printf("%.3f %.3f\n", double(timer.nsecsElapsed()) / 1e6,
                double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    return 0;
}

// --- walking a master with linked details

int statements = 0;

// The SQLite trace callback adds one to the shared counter for each statement start it is told of,
// and ignores its arguments. measure() resets the counter.
int countStatement(unsigned, void *, void *, void *)
{
    ++statements;
    return 0;
}

// 1,000 types of 3 phases, each with 2 activities and 1 other cost, linked as
// the project-type window links them.
struct Templates
{
    // The datasets are declared before the links, so the links are destroyed before the datasets
    // they join.
    Dataset types, phases, activities, costs;
    std::unique_ptr<MasterDetailLink> phasesOfType, activitiesOfPhase, costsOfPhase;

    // All four datasets share one connection, and each detail's select takes its master's keys as
    // named parameters.
    explicit Templates(const QSqlDatabase &db)
    {
        for (Dataset *ds : {&types, &phases, &activities, &costs})
            ds->setDatabase(db);
        types.setSql(QStringLiteral("select * from bench_tipo order by tipo"));
        phases.setSql(QStringLiteral("select * from bench_fase where tipo = :tipo order by fase"));
        activities.setSql(QStringLiteral("select * from bench_actividad where tipo = :tipo and fase = :fase"));
        costs.setSql(QStringLiteral("select * from bench_costo where tipo = :tipo and fase = :fase"));
    }

    // The link as it was written by hand before: every move reads the details.
    void linkEagerly()
    {
        // keys is captured by copy because the handler runs after follow() has returned. detail is
        // captured by reference, so it must outlive the master's handler, as the Templates members
        // do.
        const auto follow = [](Dataset &master, Dataset &detail, QStringList keys) {
            // On every scroll of the master, the detail is closed, given the master's current key
            // values and reopened, so each move runs one statement per detail. The phases master
            // has two details, activities and costs.
            master.onAfterScroll([&detail, keys](Dataset &m) {
                detail.close();
                for (const QString &key : keys)
                    detail.setParam(key, m.value(key));
                detail.open();
            });
        };
        follow(types, phases, {QStringLiteral("tipo")});
        follow(phases, activities, {QStringLiteral("tipo"), QStringLiteral("fase")});
        follow(phases, costs, {QStringLiteral("tipo"), QStringLiteral("fase")});
    }

    void link()
    {
        // The same three links as linkEagerly(), made through MasterDetailLink; activities and
        // costs share the phase key.
        phasesOfType = std::make_unique<MasterDetailLink>(types, phases, QStringList{QStringLiteral("tipo")});
        const QStringList phaseKey{QStringLiteral("tipo"), QStringLiteral("fase")};
        activitiesOfPhase = std::make_unique<MasterDetailLink>(phases, activities, phaseKey);
        costsOfPhase = std::make_unique<MasterDetailLink>(phases, costs, phaseKey);
    }
};

int stepMasters()
{
    const QSqlDatabase db = persistentDatabase();
    // The count comes from an SQLite trace hook, so other drivers are refused.
    if (db.driverName() != u"QSQLITE")
        qFatal("--step-masters counts statements on SQLite only");
    // The tables are built only when bench_tipo is missing: 1,000 types, 3,000 phases, 6,000
    // activities and 3,000 costs, all in one transaction.
    if (!db.tables().contains(QStringLiteral("bench_tipo"))) {
        for (const char *sql : {"CREATE TABLE bench_tipo (tipo INTEGER PRIMARY KEY, descripcion VARCHAR(40))",
                                "CREATE TABLE bench_fase (tipo INTEGER, fase INTEGER, PRIMARY KEY (tipo, fase))",
                                "CREATE TABLE bench_actividad (tipo INTEGER, fase INTEGER, actividad INTEGER)",
                                "CREATE TABLE bench_costo (tipo INTEGER, fase INTEGER, costo INTEGER)"})
            benchRun(db, QLatin1String(sql));
        QSqlDatabase d = db;
        d.transaction();
        for (int t = 1; t <= 1000; ++t) {
            benchRun(db, QStringLiteral("INSERT INTO bench_tipo VALUES (%1, 'Tipo %1')").arg(t));
            for (int f = 1; f <= 3; ++f) {
                benchRun(db, QStringLiteral("INSERT INTO bench_fase VALUES (%1, %2)").arg(t).arg(f));
                benchRun(db, QStringLiteral("INSERT INTO bench_actividad VALUES (%1, %2, 1), (%1, %2, 2)").arg(t).arg(f));
                benchRun(db, QStringLiteral("INSERT INTO bench_costo VALUES (%1, %2, 1)").arg(t).arg(f));
            }
        }
        d.commit();
        benchLoaded(d);
    }
    // The QSQLITE driver's handle() holds a sqlite3 pointer inside a QVariant; its data is read as
    // that pointer so the trace can be installed.
    auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, nullptr);

    // The master is opened before the counter is reset, so only the walk's statements and time are
    // reported.
    const auto measure = [](const char *what, Templates &t, const std::function<void()> &walk) {
        t.types.open();
        statements = 0;
        QElapsedTimer timer;
        timer.start();
        walk();
        std::printf("%-58s %6d statements %8.1f ms\n", what, statements, double(timer.nsecsElapsed()) / 1e6);
    };
    // Walks every type, running each on every row when it is given.
    const auto walk = [](Dataset &types, const std::function<void()> &each = {}) {
        for (types.first(); !types.eof(); types.next())
            if (each)
                each();
    };
    {
        // Each case builds its own Templates inside a block, so its handlers and links are gone
        // before the next case is made.
        Templates t(db);
        t.linkEagerly();
        measure("details read on every move (the former link)", t, [&] { walk(t.types); });
    }
    {
        Templates t(db);
        t.link();
        measure("linked, details not looked at", t, [&] { walk(t.types); });
    }
    {
        Templates t(db);
        t.link();
        measure("linked, phases counted on every type", t,
                [&] { walk(t.types, [&] { benchmark::DoNotOptimize(t.phases.recordCount()); }); });
    }
    {
        Templates t(db);
        t.link();
        measure("linked, walked with controls disabled, phases read after", t, [&] {
            {
                // DisabledControls holds only for the walk, and the activities count is read after
                // the block ends.
                DisabledControls walking(t.types);
                walk(t.types);
            }
            benchmark::DoNotOptimize(t.activities.recordCount());
        });
    }
    return 0;
}

} // namespace

BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetOpenFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // startBench() runs before the application object is made.
    startBench();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Both modes are checked before benchmark::Initialize and return at once, so they never run
    // the registered benchmarks. --first-open needs a mode and a size, and a size that is not a
    // number reads as 0.
    if (args.size() >= 4 && args[1] == u"--first-open")
        return firstOpen(args[2], args[3].toInt());
    if (args.size() >= 2 && args[1] == u"--step-masters")
        return stepMasters();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
