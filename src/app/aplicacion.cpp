#include "aplicacion.h"

#include "platform/widgets/guard.h"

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
