#pragma once

#include "board/phase_board.h"
#include "board/phase_colour.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

// The phase monitor: the phases the board's search finds (finished ones too,
// unless left out), shown in twelve columns and coloured by the monitor's rule.

constexpr int MonitorColumns = 12;
constexpr int MonitorVisibleColumns = 9;

// The monitor's twelve columns for a row: planned dates "dd/mm/yyyy" and
// hours, project, phase, resource, status, client; then, hidden, the project
// number and the actual start and end hours.
QStringList monitorCells(const PhaseBoardRow &row);

// The colour of every row at `now`, the chain flag carried from row to row.
QVector<PhaseColour> monitorColours(const QVector<PhaseBoardRow> &rows, const QDateTime &now);

// The row to select after the list was read again: the same phase when it
// is still listed, else the same place (within the new list); -1 for an
// empty list.
int sameRowAfterRefresh(const QVector<PhaseBoardRow> &before, int selected, const QVector<PhaseBoardRow> &after);

// "Hora Inicio: 08:10   Hora Fin: 11:45" under the grid.
QString executionText(const PhaseBoardRow &row);
