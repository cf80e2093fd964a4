#pragma once

#include <QApplication>

// The application object. Handlers catch their own errors where they run
// (guarded() in every slot and event handler of a window): an error that
// unwinds through Qt's own frames leaves behind what Qt allocated on the way
// and the state it meant to restore. What still reaches an event stops here,
// as a last resort, is shown in the standard error box and logged with its
// receiver, so that no error ever leaves the event loop.
class Aplicacion : public QApplication
{
    Q_OBJECT
public:
    Aplicacion(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
