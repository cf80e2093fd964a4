#pragma once

// The database a benchmark runs on: a fresh SQLite file by default, or the
// PostgreSQL database that BENCH_PG names ("Provider=QPSQL;Host=...;...").
#include "platform/db/connection.h"
#include "platform/heap.h"
#include "platform/messages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

inline void benchRun(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Every benchmark runs as the program does: freed memory kept for reuse,
// set before the first allocation of note (BENCH_PLAIN_HEAP leaves the C
// library's defaults, to compare), and windows on the offscreen platform
// unless QT_QPA_PLATFORM names another.
inline void startBench()
{
    if (!qEnvironmentVariableIsSet("BENCH_PLAIN_HEAP"))
        keepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After bulk loading: the planner of a server has no statistics of the new
// rows until it is told to gather them, and plans the first statements blind.
inline void benchLoaded(const QSqlDatabase &db)
{
    benchRun(db, QStringLiteral("ANALYZE"));
}

// The size knob of the benchmarks that take one: "--rows=N" on the command
// line, else the environment's BENCH_ROWS, else the program's own default.
inline int &benchRowsGiven()
{
    static int rows = 0;
    return rows;
}

inline int benchRows(int fallback)
{
    if (benchRowsGiven() > 0)
        return benchRowsGiven();
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("BENCH_ROWS", &ok);
    return ok && rows > 0 ? rows : fallback;
}

// Takes "--rows=N" out of the arguments, before Google Benchmark reads them.
inline void takeRowsArgument(int &argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--rows="))
            benchRowsGiven() = arg.mid(7).toInt();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

// Reads every value of every row of an executed select, the cheapest way a
// program can: the cost a window over the same select is measured against.
inline qint64 readBare(QSqlQuery &query)
{
    qint64 rows = 0;
    int columns = -1;
    while (query.next()) {
        if (columns < 0)
            columns = query.record().count();
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(query.value(i));
        ++rows;
    }
    return rows;
}

// The offscreen platform says at every window that it cannot pass size
// hints on: benchmarks of windows leave that out of their output.
inline void quietSizeHintWarnings()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (!text.contains(QStringLiteral("propagateSizeHints")))
            fprintf(stderr, "%s\n", qPrintable(text));
        if (type == QtFatalMsg)
            abort();
    });
}

// main() of a benchmark program; App is QCoreApplication or QApplication.
template<typename App>
int runBenchmarks(int argc, char **argv)
{
    startBench();
    takeRowsArgument(argc, argv);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline QSqlDatabase openBenchDatabase()
{
    static QTemporaryDir dir;
    QString cs = qEnvironmentVariable("BENCH_PG");
    if (cs.isEmpty())
        cs = QStringLiteral("Provider=QSQLITE;Data Source=") + dir.filePath(QStringLiteral("bench.db"));
    QString error;
    if (!openDatabase(QStringLiteral("bench"), cs, &error))
        qFatal("cannot open: %s", qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    // Setting up the rows need not wait for the disk.
    if (db.driverName() == u"QSQLITE")
        benchRun(db, QStringLiteral("PRAGMA synchronous = OFF"));
    return db;
}

// Message boxes answered without a screen: questions get No, an error stops
// the run (a benchmark that shows one measures nothing).
class SilentMessages final : public Messages
{
public:
    void information(const QString &) override {}
    void error(const QString &text) override { qFatal("error shown: %s", qPrintable(text)); }
    bool askYesNo(const QString &) override { return false; }
    bool askOkCancel(const QString &) override { return false; }
    Choice askYesNoCancel(const QString &) override { return Choice::No; }
};
