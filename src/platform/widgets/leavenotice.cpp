#include "leavenotice.h"

#include "focustracker.h"

#include <QKeyEvent>
#include <QWidget>

LeaveNotice::LeaveNotice(QWidget *box) : QObject(box), box_(box)
{
    box->installEventFilter(this);
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, &LeaveNotice::focusMoved);
}

LeaveNotice &LeaveNotice::of(QWidget *box)
{
    Q_ASSERT(box);
    if (auto *notice = box->findChild<LeaveNotice *>(QString(), Qt::FindDirectChildrenOnly))
        return *notice;
    return *new LeaveNotice(box);
}

// Told once the focus has settled on the next control, so that a rule that
// puts the focus back in the box leaves it there.
void LeaveNotice::focusMoved(QWidget *from, QWidget *to)
{
    if (FocusTracker::inside(from, box_) && to && !FocusTracker::inside(to, box_) && to->window() == box_->window())
        Q_EMIT left();
}

bool LeaveNotice::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Q_EMIT left();
    }
    return false;
}
