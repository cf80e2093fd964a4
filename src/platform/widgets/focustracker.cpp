#include "focustracker.h"

#include <QApplication>
#include <QWidget>

FocusTracker::FocusTracker()
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::moved);
}

FocusTracker &FocusTracker::instance()
{
    static FocusTracker *tracker = [] {
        auto *t = new FocusTracker;
        t->setParent(qApp); // goes with the application
        return t;
    }();
    return *tracker;
}

bool FocusTracker::inside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}
