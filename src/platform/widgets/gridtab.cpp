/*
 * Makes Tab behave the same in every table view. `of` reads what a key asks for. `nextCell` walks
 * the cells row by row, skipping hidden columns and any the caller excludes. `leave` hands the
 * focus to the window's next control through `moveFocusOn`. One key filter on the whole
 * application, moved to the front each time `watchCtrlTab` runs, takes Ctrl+Tab and leaves
 * whichever grid holds the keyed widget.
 */
#include "gridtab.h"

#include "focustracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace {

class CtrlTabWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const GridTab::Step step = GridTab::of(static_cast<QKeyEvent *>(event));
        if (step != GridTab::Step::LeaveForward && step != GridTab::Step::LeaveBack)
            return false;
        // The key is taken only when some ancestor of the widget is a table view; otherwise it
        // goes on to the frame.
        for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget())
            if (auto *grid = qobject_cast<QTableView *>(w)) {
                GridTab::leave(*grid, step == GridTab::Step::LeaveForward);
                return true;
            }
        return false;
    }
};

} // namespace

namespace GridTab {

Step of(const QKeyEvent *event)
{
    // The keypad flag is ignored. Backtab alone counts as a step back.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool tab = event->key() == Qt::Key_Tab;
    const bool backtab = event->key() == Qt::Key_Backtab;
    if (!tab && !backtab)
        return Step::None;
    const bool back = backtab || mods.testFlag(Qt::ShiftModifier);
    if (mods.testFlag(Qt::ControlModifier))
        return back ? Step::LeaveBack : Step::LeaveForward;
    // Any modifier besides Shift and Ctrl leaves the key to others.
    if (mods & ~Qt::ShiftModifier)
        return Step::None;
    return back ? Step::PreviousCell : Step::NextCell;
}

QModelIndex nextCell(const QTableView &grid, const QModelIndex &current, bool forward,
                     const std::function<bool(int column)> &passedOver)
{
    const QAbstractItemModel *model = grid.model();
    if (!model || (!current.isValid() && !forward))
        return {};
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    // Without a current cell, forward is to the first one.
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    do {
        column += forward ? 1 : -1;
        // Example: forward from column 4 of row 2 in a five-column grid wraps to column 0 of row
        // 3. Stepping past the last row gives an invalid index, so a grid never wraps to its first
        // cell.
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return {};
    } while (grid.isColumnHidden(column) || (passedOver && passedOver(column)));
    return model->index(row, column);
}

void leave(QTableView &grid, bool forward)
{
    // From an open cell the step starts at the grid, not inside it.
    if (!grid.hasFocus())
        grid.setFocus(Qt::OtherFocusReason);
    moveFocusOn(&grid, forward);
}

void watchCtrlTab()
{
    // Made once and owned by the application. Later calls only move it to the front.
    static CtrlTabWatch *watch = new CtrlTabWatch(qApp);
    // The newest watch sees the keys first: put this one before any the
    // frame made since.
    qApp->removeEventFilter(watch);
    qApp->installEventFilter(watch);
}

} // namespace GridTab
