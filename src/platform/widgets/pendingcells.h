#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <functional>

class StringGrid;

// The cells of a string grid the clerk changed whose rule has not run yet.
// A cell's rule (a lookup, a computation) runs once, when the cell is left
// after a change, never when it is only passed through. A change the window
// makes itself (`ownFilling` answers true meanwhile: a record loaded, a rule's
// result written) is no clerk's change. The cells follow their rows as rows
// are inserted or removed; a grid filled anew has none.
class PendingCells : public QObject
{
public:
    PendingCells(StringGrid &grid, std::function<bool()> ownFilling);

    // Whether the cell waits for its rule; it no longer does.
    bool take(int row, int column);
    // The cell waits again (its rule refused what it holds).
    void mark(int row, int column);
    // Every cell that waits, in row order, then column order.
    QList<QPair<int, int>> all() const;
    // The row's cells wait no more (the row was emptied in place).
    void forgetRow(int row);

private:
    // Rows `count` inserted (above 0) or removed (below 0) at `first`.
    void shift(int first, int count);

    QSet<QPair<int, int>> cells_;
};
