// Launch to the main window, as a whole process: the program's start-up up to
// its shown main window, or (with --minimal) a bare Qt program that opens a
// main window and runs one query on the same database. Time both from
// outside, alternated; BENCH_DB names the company database and
// XDG_CONFIG_HOME the configuration folder that logs in (default.txt).
#include "app/aplicacion.h"
#include "app/menuprincipal.h"
#include "app/ventanas.h"
#include "data/datamodulo.h"
#include "platform/db/connection.h"
#include "platform/heap.h"

#include <QMainWindow>
#include <QSqlQuery>

#include <cstring>

int main(int argc, char *argv[])
{
    const QString cs = qEnvironmentVariable("BENCH_DB");
    if (cs.isEmpty())
        qFatal("BENCH_DB names the company database");
    if (argc > 1 && std::strcmp(argv[1], "--minimal") == 0) {
        QApplication app(argc, argv);
        QString error;
        if (!openDatabase(QStringLiteral("minimal"), cs, &error))
            qFatal("cannot open: %s", qPrintable(error));
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("minimal")));
        q.exec(QStringLiteral("select * from companias"));
        while (q.next()) {
        }
        QMainWindow window;
        window.show();
        QCoreApplication::processEvents();
        return 0;
    }
    keepFreedMemory();
    Aplicacion app(argc, argv);
    setUpProgram();
    TFDataModulo dataModule;
    dataModule.DataModuleCreate();
    registerWindows();
    TFMenuPrincipal window;
    window.FormCreate();
    showMainWindow(window);
    QCoreApplication::processEvents();
    return 0;
}
