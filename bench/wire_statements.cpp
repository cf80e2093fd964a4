// Marks, in the server's statement log, the statements the program sends from
// launch to the main window and to open "Tipos de Projectos". Run it against a
// PostgreSQL company database (BENCH_PG) whose server logs every statement
// (ALTER DATABASE ... SET log_statement = 'all'), then count the lines of the
// program's session between the marks "wire:launch", "wire:ready" and
// "wire:tipos" that another session writes.
#include "app/aplicacion.h"
#include "app/menu.h"
#include "app/menuprincipal.h"
#include "app/ventanas.h"
#include "data/datamodulo.h"
#include "platform/db/connection.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

namespace {

void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

void mark(const char *name)
{
    QThread::msleep(200); // keeps the log lines of each step apart in time
    QSqlQuery(QSqlDatabase::database(QStringLiteral("wire_mark"))).exec(QStringLiteral("select '%1'").arg(QLatin1String(name)));
    QThread::msleep(200);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString cs = qEnvironmentVariable("BENCH_PG");
    if (cs.isEmpty())
        qFatal("BENCH_PG names the PostgreSQL company database");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(config.filePath(QStringLiteral("vazuzod")));
    write(config.filePath(QStringLiteral("vazuzod/vazuzod.txt")), cs.toUtf8() + "\r\n");
    write(config.filePath(QStringLiteral("vazuzod/default.txt")), "1\r\n01\r\n01\r\n01\r\nADMIN\r\n");

    Aplicacion app(argc, argv);
    QString error;
    if (!openDatabase(QStringLiteral("wire_mark"), cs, &error))
        qFatal("cannot open: %s", qPrintable(error));

    mark("wire:launch");
    TFDataModulo dataModule;
    dataModule.DataModuleCreate();
    registerWindows();
    TFMenuPrincipal window;
    window.FormCreate();
    window.show();
    QCoreApplication::processEvents();
    mark("wire:ready");
    menuAction(window.menuBar(), QStringLiteral("iposdeProjectos1"))->trigger();
    QCoreApplication::processEvents();
    mark("wire:tipos");
    return 0;
}
