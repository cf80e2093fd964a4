#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

// How a listed phase stands against its planned dates and hours, as the phase
// board and the phase monitor colour their rows.

enum class PhaseColour { Lime, Yellow, Red, Purple, Blue };

// The board turns stopped phases lime; the monitor paints finished ones blue.
enum class ColourRule { Board, Monitor };

struct PhasePlan
{
    QDate fechaInicio; // planned start; invalid when the row shows none (today then)
    QDate fechaFin;    // planned end; likewise
    QString horaInicio; // as stored; blank: the current time
    QString horaFin;
    int status = 0;
    bool chained = false; // an overdue row that follows two rows of its project
};

// The colour of one row at `now`. Hours that do not read as hh:mm throw
// ConversionError, as the board's hour arithmetic does.
PhaseColour phaseColour(const PhasePlan &plan, const QDateTime &now, ColourRule rule);

// Whether the row after row `row` (counted from 0) carries the chain flag:
// from the second row on, when it belongs to the same project (and, on the
// monitor, the row before is not finished).
bool chainsNext(int row, int project, int status, int nextProject, ColourRule rule);

QColor background(PhaseColour colour);
QColor foreground(PhaseColour colour);
