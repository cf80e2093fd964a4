#include "app/aplicacion.h"
#include "app/menuprincipal.h"
#include "app/ventanas.h"
#include "data/datamodulo.h"
#include "platform/db/errors.h"
#include "platform/heap.h"
#include "platform/messages.h"
#include "platform/widgets/boxmessages.h"
#include "platform/translation.h"

#include <QIcon>
#include <QScreen>

int main(int argc, char *argv[])
{
    keepFreedMemory();
    Aplicacion app(argc, argv);
    // No display name: the desktop would append it to every caption, and the
    // captions are the program's own ("Control de Operaciones   [ ... ]").
    // The application title captions the message boxes instead.
    QApplication::setApplicationName(QStringLiteral("control-operaciones"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/recursos/icono.png")));
    installQtSpanish();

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

    registerWindows();
    TFMenuPrincipal window;
    try {
        window.FormCreate();
    } catch (const StartupAborted &) {
        return 1;
    } catch (const UserError &error) {
        showError(error.message());
        return 1;
    }
    // Without a window manager nothing maximises the window: it takes the
    // screen's free area itself, so the working windows fit either way.
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
