#pragma once

// A benchmark that drives the program's windows: a configuration folder of
// its own, and the data module and session as after ADMIN logs in to
// company 01, location 01.
#include "data/datamodulo.h"
#include "data/session.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
