#pragma once

// The database a benchmark runs on: a fresh SQLite file by default, or the
// PostgreSQL database that BENCH_PG names ("Provider=QPSQL;Host=...;...").
#include "platform/db/connection.h"
#include "platform/heap.h"
#include "platform/messages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

// main() of a benchmark program; App is QCoreApplication or QApplication.
template<typename App>
int runBenchmarks(int argc, char **argv)
{
    startBench();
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
