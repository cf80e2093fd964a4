#include "pendingcells.h"

#include "stringgrid.h"

#include <algorithm>

PendingCells::PendingCells(StringGrid &grid, std::function<bool()> ownFilling) : QObject(&grid)
{
    connect(&grid, &StringGrid::cellChanged, this, [this, ownFilling = std::move(ownFilling)](int row, int column) {
        if (!ownFilling())
            cells_.insert({row, column});
    });
    QAbstractItemModel *rows = grid.model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { shift(first, last - first + 1); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { shift(first, first - last - 1); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { cells_.clear(); });
}

bool PendingCells::take(int row, int column)
{
    return cells_.remove({row, column});
}

void PendingCells::mark(int row, int column)
{
    cells_.insert({row, column});
}

QList<QPair<int, int>> PendingCells::all() const
{
    QList<QPair<int, int>> cells = cells_.values();
    std::sort(cells.begin(), cells.end());
    return cells;
}

void PendingCells::forgetRow(int row)
{
    erase_if(cells_, [row](const QPair<int, int> &cell) { return cell.first == row; });
}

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
