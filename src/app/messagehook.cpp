/*
 * Watches every application event to drive the phase monitor's clock and refresh, to turn Enter
 * into Tab in the session's active control, and to close the active MDI window on Ctrl+F4. Each
 * event and each one-second timeout calls tick. tick only reaches tickPhaseMonitor while a monitor
 * is registered, is not already running, and is the session's active form.
 */
#include "messagehook.h"

#include "startup.h"

#include "data/session.h"
#include "platform/clock.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

MessageHook::PhaseMonitor &monitor()
{
    // A function-local static, so the registration exists before the first event and every
    // MessageHook reads the same one.
    static MessageHook::PhaseMonitor registered;
    return registered;
}

bool inMonitor = false; // the monitor's own work brings events of its own
QString lastClock;      // the clock is written when the second changes

} // namespace

MessageHook::MessageHook(QObject *parent) : QObject(parent)
{
    idle_.setInterval(1000);
    connect(&idle_, &QTimer::timeout, this, &MessageHook::tick);
    idle_.start();
}

void MessageHook::setPhaseMonitor(PhaseMonitor phaseMonitor)
{
    monitor() = std::move(phaseMonitor);
    // Cleared so that a newly registered monitor gets the time at its next tick, even within the
    // same second.
    lastClock.clear();
}

// Ctrl+F4: the active working window closes, unless a dialog is open over it.
bool MessageHook::closeActiveWindow()
{
    QMdiArea *area = Forms::area();
    QMdiSubWindow *active = area ? area->activeSubWindow() : nullptr;
    if (!active || QApplication::activeModalWidget())
        return false;
    active->close();
    return true;
}

void MessageHook::tickPhaseMonitor()
{
    inMonitor = true;
    guarded([] {
        const QTime now = Clock::time();
        const QString clock = now.toString(QStringLiteral("hh:mm:ss"));
        if (monitor().clock && clock != lastClock) {
            lastClock = clock;
            monitor().clock(clock);
        }
        // A refresh waits while a message box or a lookup is open over it.
        const bool waiting = QApplication::activeModalWidget() || QApplication::activePopupWidget();
        // Example: the refresh is stored at minute 58 and it is now minute 1; minutesSince gives
        // 3, so the search runs.
        if (monitor().search && !waiting && minutesSince(session().MinutoRefresco, now.minute()) >= 3)
            monitor().search();
    });
    inMonitor = false;
}

void MessageHook::tick()
{
    if ((monitor().clock || monitor().search) && !inMonitor
        && session().FormaActiva == QLatin1String("fconmonitoreofases"))
        tickPhaseMonitor();
}

bool MessageHook::eventFilter(QObject *watched, QEvent *event)
{
    tick();

    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier)
        return closeActiveWindow();
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const bool back = key->modifiers().testFlag(Qt::ShiftModifier);
    // Only the control of record converts, so an Enter that propagates to its parents does not
    // become a second Tab; returning true swallows the original Enter.
    if (watched != session().ControlActivo || !Controls::takesEnterAsTab(watched, back))
        return false;
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                  back ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}
