#pragma once

#include "masterdata/registro.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/navigator.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

// A main window of our own for the master-data windows: an MDI frame, the
// shared navigator and the windows registered; shown and active.
struct Marco
{
    QMainWindow frame;
    QMdiArea *area = new QMdiArea(&frame);
    Navigator nav;

    Marco()
    {
        frame.setCentralWidget(area);
        nav.makeShared();
        Forms::setFrame(&frame, area);
        registraVentanasMaestros();
        frame.show();
        frame.activateWindow();
    }
    ~Marco()
    {
        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }

    // Closes the active window as its close box does.
    static void cierra() { Forms::openWindows().first()->close(); }
};
