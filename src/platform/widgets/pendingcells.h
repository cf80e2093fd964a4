#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <functional>

class StringGrid;

// The cells of a string grid the clerk changed whose rule has not run yet.
// A cell's rule (a lookup, a computation) runs once, when the cell is left
// after a change, never when it is only passed through; a save runs the
// rules still waiting first (flushTyping). A change the window makes itself
// (`ownFilling` answers true meanwhile: a record loaded, a rule's result
// written) is no clerk's change, and neither is a move of the current cell
// the window makes then. The cells follow their rows as rows are inserted or
// removed; a grid filled anew has none.
//
// The rule refuses what a cell holds by throwing: the message is shown, and
// the cell waits again, so that leaving it again checks it again.
class PendingCells : public QObject
{
public:
    using Rule = std::function<void(int row, int column)>;
    // Made as the grid's child: it goes with the grid.
    PendingCells(StringGrid &grid, std::function<bool()> ownFilling, Rule rule);

    // The rules of every cell still waiting, in row order, then column
    // order; false at the first refusal (the others keep waiting).
    bool runAll();
    // The row's cells wait no more (the row was emptied in place).
    void forgetRow(int row);
    // Whether the cell waits for its rule.
    bool isPending(int row, int column) const { return cells_.contains({row, column}); }

private:
    // Runs the cell's rule if it waits; false when it refused.
    bool run(int row, int column);
    // Rows `count` inserted (above 0) or removed (below 0) at `first`.
    void shift(int first, int count);

    std::function<bool()> ownFilling_;
    Rule rule_;
    QSet<QPair<int, int>> cells_;
};
