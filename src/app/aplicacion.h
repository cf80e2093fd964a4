#pragma once

#include <QApplication>

// The application object: whatever a handler throws stops at the event that
// ran it and is shown in the standard error box, so that no error ever
// leaves the event loop.
class Aplicacion : public QApplication
{
    Q_OBJECT
public:
    Aplicacion(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
