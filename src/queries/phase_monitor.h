#pragma once

#include "board/phase_board.h"

#include <QString>

#include <optional>

// The phase monitor: the phases the board's search finds (finished ones too,
// unless left out), shown in twelve columns and coloured by the monitor's rule.

constexpr int MonitorColumns = 12;
constexpr int MonitorVisibleColumns = 9;

// One of the monitor's twelve columns for a row: planned dates "dd/mm/yyyy"
// and hours, project, phase, resource, status, client; then, hidden, the
// project number and the actual start and end hours.
QString monitorCell(const PhaseBoardRow &row, int column);

// The row to select after the list was read again: the same phase when it
// is still listed, else the same place (within the new list); -1 for an
// empty list.
int sameRowAfterRefresh(const std::optional<PhaseBoardRow> &selected, int selectedRow, const PhaseBoardList &after);

// "Hora Inicio: 08:10   Hora Fin: 11:45" under the grid, the hours "hh:mm"
// however they were stored.
QString executionText(const PhaseBoardRow &row);

// The planned materials of one phase (parameters :cia, :loc, :proyecto and
// :fase), in item order: every column of the line, its article's
// description (descripcion_articulo, in the line's own inventory type) and
// the line's total whichever window wrote it (costo_total_linea).
QString phaseMaterialsSql();
