#pragma once

#include <QModelIndex>

#include <functional>

class QKeyEvent;
class QTableView;

// Tab in a grid, the same in every grid of the program (data grids, grids of
// texts, read-only lists): Tab moves to the next cell along the row and on to
// the next row, Shift+Tab back; from the last cell, or in a grid without
// rows, Tab goes on to the window's next control, and Shift+Tab from the
// first cell to the previous one. Ctrl+Tab (Ctrl+Shift+Tab back) leaves the
// grid from any cell. No grid wraps from its last cell to its first: the
// clerk who tabs on always gets out.
namespace GridTab {

enum class Step { None, NextCell, PreviousCell, LeaveForward, LeaveBack };

// What a key asks of a grid.
Step of(const QKeyEvent *event);

// The cell after (or before) `current` along the rows, passing over hidden
// columns and those `passedOver` names; invalid past either end. Without a
// current cell the next one is the first.
QModelIndex nextCell(const QTableView &grid, const QModelIndex &current, bool forward,
                     const std::function<bool(int column)> &passedOver);

// Moves the focus from the grid to the window's next (or previous) control,
// as Tab does from a box.
void leave(QTableView &grid, bool forward);

// A grid taking the focus calls it: Ctrl+Tab then leaves the grid. The
// program's frame (its MDI area) takes Ctrl+Tab for itself, to step through
// its windows, before any control sees the key; a watch on the whole
// application, put before the area's, takes it for the grid.
void watchCtrlTab();

} // namespace GridTab
