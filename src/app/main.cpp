#include "data/datamodulo.h"
#include "platform/db/errors.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/widgets/boxmessages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char *argv[])
{
    keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("control-operaciones"));
    QApplication::setApplicationDisplayName(QStringLiteral("Administración de Proyectos"));

    QTranslator qtSpanish;
    if (qtSpanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtSpanish);

    Messages::install(std::make_unique<BoxMessages>());

    TFDataModulo dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (const StartupAborted &aborted) {
        for (const QString &message : aborted.messages())
            showInformation(message);
        return 1;
    } catch (const UserError &error) {
        showError(error.message());
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Control de Operaciones"));
    window.showMaximized();
    return app.exec();
}
