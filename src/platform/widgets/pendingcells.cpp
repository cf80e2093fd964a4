/*
 * Tracks the (row, column) cells a clerk changed in a StringGrid and runs their rule when the
 * current cell leaves one. cellChanged records a cell, currentCellChanged runs the previous cell,
 * and the model's row signals move the set, while a reset clears it. runAll and the cell move
 * share run, which takes a cell out before its rule and puts it back if the rule throws.
 */
#include "pendingcells.h"

#include "guard.h"
#include "stringgrid.h"

#include <algorithm>

PendingCells::PendingCells(StringGrid &grid, std::function<bool()> ownFilling, Rule rule)
    : QObject(&grid), ownFilling_(std::move(ownFilling)), rule_(std::move(rule))
{
    setObjectName(QStringLiteral("pendingCells"));
    connect(&grid, &StringGrid::cellChanged, this, [this](int row, int column) {
        if (!ownFilling_())
            cells_.insert({row, column});
    });
    // Only the previous cell is run. A cell merely passed through is not in the set, so run
    // returns true at once.
    connect(&grid, &StringGrid::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
        if (!ownFilling_())
            run(previousRow, previousColumn);
    });
    QAbstractItemModel *rows = grid.model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { shift(first, last - first + 1); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { shift(first, first - last - 1); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { cells_.clear(); });
}

bool PendingCells::run(int row, int column)
{
    // A cell that is not waiting succeeds at once, with no rule called.
    if (!cells_.remove({row, column}))
        return true;
    if (guarded([&] { rule_(row, column); }))
        return true;
    cells_.insert({row, column});
    return false;
}

bool PendingCells::runAll()
{
    QList<QPair<int, int>> cells = cells_.values();
    // QPair compares rows first, then columns, which gives row order, then column order.
    std::sort(cells.begin(), cells.end());
    // A rule may change the cells still waiting (a row emptied): each one is
    // run only while it still waits.
    return std::all_of(cells.cbegin(), cells.cend(), [this](const QPair<int, int> &cell) {
        // all_of stops at the first refusal, so later cells keep waiting untouched.
        return run(cell.first, cell.second);
    });
}

void PendingCells::forgetRow(int row)
{
    erase_if(cells_, [row](const QPair<int, int> &cell) { return cell.first == row; });
}

// Example: inserting 2 rows at 3 (count 2) moves a cell in row 5 to row 7 and leaves row 2 where
// it is. Removing rows 3..4 (count -2) moves rows 5 and beyond up by 2 and drops the cells in rows
// 3 and 4, since 3 - (-2) = 5.
void PendingCells::shift(int first, int count)
{
    QSet<QPair<int, int>> moved;
    for (const QPair<int, int> &cell : std::as_const(cells_)) {
        if (cell.first < first)
            moved.insert(cell);
        else if (count > 0 || cell.first >= first - count)
            moved.insert({cell.first + count, cell.second});
    }
    cells_ = moved;
}
