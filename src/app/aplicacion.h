#pragma once

#include <QApplication>

class QMainWindow;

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

// What the program sets up before its first window: its name and icon, its
// style, Qt's own texts in Spanish and the message boxes.
void setUpProgram();

// Shows the main window maximised. Without a window manager nothing
// maximises it: it takes the screen's free area itself, so the working
// windows fit either way.
void showMainWindow(QMainWindow &window);
