#include "phase_monitor.h"

QStringList monitorCells(const PhaseBoardRow &r)
{
    const QString date = QStringLiteral("dd/MM/yyyy");
    return {r.fechaInicioEstimada.toString(date),
            r.fechaFinEstimada.toString(date),
            r.horaInicioEstimada,
            r.horaFinEstimada,
            r.proyectoTexto(),
            r.descripcionFase,
            r.descripcionRecurso,
            r.descripcionStatus,
            r.nombreCliente,
            QString::number(r.proyecto),
            r.horaInicio,
            r.horaFin};
}

QVector<PhaseColour> monitorColours(const QVector<PhaseBoardRow> &rows, const QDateTime &now)
{
    QVector<PhaseColour> colours;
    colours.reserve(rows.size());
    bool chained = false;
    for (int r = 0; r < rows.size(); ++r) {
        const PhaseBoardRow &row = rows[r];
        const PhasePlan plan{row.fechaInicioEstimada, row.fechaFinEstimada, row.horaInicioEstimada,
                             row.horaFinEstimada, row.status, chained};
        colours << phaseColour(plan, now, ColourRule::Monitor);
        chained = r + 1 < rows.size()
                  && chainsNext(r, row.proyecto, row.status, rows[r + 1].proyecto, ColourRule::Monitor);
    }
    return colours;
}

int sameRowAfterRefresh(const QVector<PhaseBoardRow> &before, int selected, const QVector<PhaseBoardRow> &after)
{
    if (after.isEmpty())
        return -1;
    if (selected >= 0 && selected < before.size()) {
        const PhaseBoardRow &was = before[selected];
        for (int i = 0; i < after.size(); ++i)
            if (after[i].loc == was.loc && after[i].proyecto == was.proyecto && after[i].fase == was.fase)
                return i;
    }
    return qBound(0, selected, int(after.size()) - 1);
}

QString executionText(const PhaseBoardRow &row)
{
    return QStringLiteral("Hora Inicio: ") + row.horaInicio + QStringLiteral("   Hora Fin: ") + row.horaFin;
}
