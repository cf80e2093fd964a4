#pragma once

#include <span>

class StringGrid;

// The phase list of the board and of the phase monitor: the nine visible
// titles (planned start and end date and hour, project, phase, resource,
// status, client) at the given widths, dates and hours at least as wide as
// their text, then `columns - 9` hidden columns; rows 21 pixels high, no row
// header, one whole row selected at a time.
void setUpPhaseGrid(StringGrid *grid, int columns, std::span<const int> visibleWidths);
