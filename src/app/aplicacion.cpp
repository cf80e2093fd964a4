#include "aplicacion.h"

#include "platform/messages.h"
#include "platform/translation.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/programstyle.h"

#include <QIcon>
#include <QMainWindow>
#include <QScreen>

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        qCritical("An error reached the event loop from %s (event %d): catch it in its handler.",
                  receiver ? receiver->metaObject()->className() : "?", event ? int(event->type()) : 0);
        reportException(std::current_exception());
        return false;
    }
}

void setUpProgram()
{
    // No display name: the desktop would append it to every caption, and the
    // captions are the program's own ("Control de Operaciones   [ ... ]").
    // The application title captions the message boxes instead.
    QApplication::setApplicationName(QStringLiteral("control-operaciones"));
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(QIcon(resourcePng(QStringLiteral(":/recursos/icono.png"))));
    installQtSpanish();
    Messages::install(std::make_unique<BoxMessages>());
}

void showMainWindow(QMainWindow &window)
{
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}
