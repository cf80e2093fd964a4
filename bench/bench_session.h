#pragma once

// A benchmark that drives the program's windows: a configuration folder of
// its own, and the data module and session as after ADMIN logs in to
// company 01, location 01.
#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/connection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

inline QTemporaryDir &benchConfigDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline void writeBenchFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The company database of a benchmark that drives windows: the PostgreSQL
// database BENCH_PG names, else an SQLite file in the configuration folder.
inline QString benchConnectionString()
{
    const QString pg = qEnvironmentVariable("BENCH_PG");
    return pg.isEmpty() ? QStringLiteral("Provider=QSQLITE;Data Source=") + benchConfigDir().filePath(QStringLiteral("bench.db"))
                        : pg;
}

// Points XDG_CONFIG_HOME at benchConfigDir() and opens the company database
// as the connection "bench", to set up its rows.
inline QSqlDatabase openBenchCompany()
{
    qputenv("XDG_CONFIG_HOME", benchConfigDir().path().toUtf8());
    QString error;
    if (!openDatabase(QStringLiteral("bench"), benchConnectionString(), &error))
        qFatal("cannot open: %s", qPrintable(error));
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// Call once XDG_CONFIG_HOME names benchConfigDir() and the company database
// that `connection` names holds the demo company.
inline void startBenchSession(const QString &connection)
{
    writeBenchFile(QDir(benchConfigDir().path()).filePath(QStringLiteral("vazuzod/vazuzod.txt")), connection.toUtf8());
    resetSession();
    static TFDataModulo dm;
    dm.DataModuleCreate();
    Session &s = session();
    s.CiaCodigo = QStringLiteral("01");
    s.LocCodigo = QStringLiteral("01");
    s.TpiCodigo = QStringLiteral("01");
    s.UsrCodigo = QStringLiteral("ADMIN");
}
