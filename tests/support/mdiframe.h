#pragma once

#include "platform/widgets/mdiform.h"
#include "platform/widgets/navigator.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <functional>

// A main window of our own for the windows under test: an MDI frame with the
// shared navigator and the suite's windows registered (registerMasterWindows,
// the whole menu's registerWindows, or a few of its own), shown and active.
// The registrations go with the frame.
struct MdiFrame
{
    QMainWindow frame;
    QMdiArea *area = new QMdiArea(&frame);
    Navigator nav;

    explicit MdiFrame(const std::function<void()> &registerWindows = {}, QSize size = {})
    {
        frame.setCentralWidget(area);
        if (size.isValid())
            frame.resize(size);
        nav.makeShared();
        Forms::setFrame(&frame, area);
        if (registerWindows)
            registerWindows();
        frame.show();
        frame.activateWindow();
    }
    ~MdiFrame()
    {
        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }
    MdiFrame(const MdiFrame &) = delete;
    MdiFrame &operator=(const MdiFrame &) = delete;

    // Closes the active window as its close box does.
    static void cierra() { Forms::openWindows().first()->close(); }
};
