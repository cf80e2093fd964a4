#include "flushtyping.h"

#include "datagrid.h"
#include "guard.h"
#include "leavenotice.h"
#include "pendingcells.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

#include <algorithm>

void openEditorsCommit(QWidget &window)
{
    for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        // A data grid's cell is checked against its column: its own flush.
        if (qobject_cast<DataGrid *>(view))
            continue;
        // The editor of the current cell is open while the view answers it.
        const QModelIndex cell = view->currentIndex();
        QWidget *editor = cell.isValid() ? view->indexWidget(cell) : nullptr;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(cell);
        if (!editor || !delegate)
            continue;
        // The view listens to its delegate for both.
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool flushTyping(QWidget &window)
{
    // A text a data grid's column refuses stops the save, whether its row
    // is posted by it or not; the cell keeps it, selected, with the focus.
    for (DataGrid *grid : window.findChildren<DataGrid *>())
        if (!guarded([grid] { grid->flushEditor(); }))
            return false;
    openEditorsCommit(window);
    if (LeaveNotice *notice = LeaveNotice::ofFocus(window); notice && notice->isChanged()) {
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
