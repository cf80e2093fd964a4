#pragma once

#include "masterdata/master_windows.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/navigator.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

// A main window of our own for the master-data windows: an MDI frame, the
// shared navigator and the windows registered; shown and active.
struct MdiFrame
{
    QMainWindow frame;
    QMdiArea *area = new QMdiArea(&frame);
    Navigator nav;

    MdiFrame()
    {
        frame.setCentralWidget(area);
        nav.makeShared();
        Forms::setFrame(&frame, area);
        registerMasterWindows();
        frame.show();
        frame.activateWindow();
    }
    ~MdiFrame()
    {
        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }

    // Closes the active window as its close box does.
    static void cierra() { Forms::openWindows().first()->close(); }
};
