/*
 * Starts the desktop program: it keeps freed memory, creates and sets up the application, opens
 * the data module, registers the windows, and runs the main window's start-up before the event
 * loop. Any start-up failure returns 1 before the window shows.
 */
#include "app/aplicacion.h"
#include "app/menuprincipal.h"
#include "app/ventanas.h"
#include "data/datamodulo.h"
#include "platform/db/errors.h"
#include "platform/heap.h"
#include "platform/messages.h"

int main(int argc, char *argv[])
{
    keepFreedMemory();
    Aplicacion app(argc, argv);
    setUpProgram();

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
        // Whatever this abort had to say was already shown during FormCreate.
        return 1;
    } catch (const UserError &error) {
        showError(error.message());
        return 1;
    }
    showMainWindow(window);
    return app.exec();
}
