#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The application's message hook: an event filter on the whole application.
// It sees every event before its receiver does and must stay cheap.
// - While the phase monitor is the window of record (FormaActiva is
//   "fconmonitoreofases") it writes the time into the monitor's clock and
//   runs the monitor's search once three minutes of the hour have passed
//   since MinutoRefresco.
// - Enter in a plain edit or a data grid that has the focus acts as Tab
//   (Shift+Enter as Shift+Tab); other controls keep their Enter.
// - Tab and Shift+Tab move the focus out of a memo (a plain or rich text
//   box) as out of any other box: no memo takes a tab character.
// - Ctrl+F4 closes the active working window.
// A one-second tick of its own keeps the monitor's clock and refresh going
// while nobody touches the machine (a wall screen): the tick runs on the
// user-interface thread, between events, like any other.
class MessageHook : public QObject
{
    Q_OBJECT
public:
    explicit MessageHook(QObject *parent = nullptr);

    // What the phase monitor gives the hook: where the time goes and the
    // search that refreshes it (and stores the minute in MinutoRefresco).
    struct PhaseMonitor
    {
        std::function<void(const QString &time)> clock;
        std::function<void()> search;
    };
    // Registered by the phase monitor; an empty one removes it.
    static void setPhaseMonitor(PhaseMonitor monitor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();
    void tickPhaseMonitor();
    bool closeActiveWindow();

    QTimer idle_;
};
