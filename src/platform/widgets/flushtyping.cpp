#include "flushtyping.h"

#include "datagrid.h"
#include "guard.h"
#include "leavenotice.h"
#include "pendingcells.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>

namespace {

// The notice of the box holding the focus: the focus may be in a part of the
// box (an editable list's line).
LeaveNotice *focusNotice(QWidget &window)
{
    for (QWidget *w = QApplication::focusWidget(); w && w != &window && window.isAncestorOf(w); w = w->parentWidget())
        if (auto *notice = w->findChild<LeaveNotice *>(QStringLiteral("leaveNotice"), Qt::FindDirectChildrenOnly))
            return notice;
    return nullptr;
}

} // namespace

void openEditorsCommit(QWidget &window)
{
    for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        // The editor of the current cell is open while the view answers it.
        const QModelIndex cell = view->currentIndex();
        QWidget *editor = cell.isValid() ? view->indexWidget(cell) : nullptr;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(cell);
        if (!editor || !delegate)
            continue;
        // The view listens to its delegate for both. A data grid's editor
        // stays open: a text its column refuses stays in it and is refused
        // when the row is posted.
        Q_EMIT delegate->commitData(editor);
        if (!qobject_cast<DataGrid *>(view))
            Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool flushTyping(QWidget &window)
{
    // A text a data grid's column refuses stops the save, whether its row
    // is posted by it or not; the editor keeps it, with the focus.
    for (DataGrid *grid : window.findChildren<DataGrid *>())
        if (!guarded([grid] { grid->flushEditor(); }))
            return false;
    openEditorsCommit(window);
    if (LeaveNotice *notice = focusNotice(window); notice && notice->isChanged()) {
        // A save made by the box's own rule (a number typed over asks to
        // save the record shown) finds the rule running: it leaves nothing.
        bool left = false;
        const QMetaObject::Connection leaving = QObject::connect(notice, &LeaveNotice::left, [&left] { left = true; });
        notice->leave();
        QObject::disconnect(leaving);
        if (left && notice->isChanged())
            return false;
    }
    const QList<PendingCells *> grids = window.findChildren<PendingCells *>(QStringLiteral("pendingCells"));
    return std::all_of(grids.cbegin(), grids.cend(), [](PendingCells *cells) { return cells->runAll(); });
}
