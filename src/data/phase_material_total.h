#pragma once

#include <QString>

// The total of a phase's material line, as an expression over
// projecto_fase_material (under `alias`, or the bare table when empty).
// The windows that keep the lines name the total differently: the phase
// board and the closing window write costo_total_estimado, the project
// editor costo_estimado. A line carries its total in the column its window
// wrote; where both hold one, the board's (written at the job, after the
// project was planned) is the line's total, and the project editor keeps it
// in step when it changes such a line. Stored rows are read as they are.
inline QString phaseMaterialTotal(const QString &alias = {})
{
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    return QStringLiteral("coalesce(%1costo_total_estimado, %1costo_estimado)").arg(prefix);
}
