/*
 * Turns phase board rows into the monitor grid's cell texts and the actual-hours line under the
 * grid. It also picks the row to reselect after the list is read again, and builds the statement
 * for one phase's planned materials. Each function stands alone: none keeps state or depends on
 * another being called first.
 */
#include "phase_monitor.h"

#include "data/phase_material_total.h"
#include "platform/datetext.h"

QString monitorCell(const PhaseBoardRow &r, int column)
{
    // In the Qt pattern, "MM" is the month; "mm" would be minutes.
    const QString date = QStringLiteral("dd/MM/yyyy");
    switch (column) {
    case 0:
        return r.fechaInicioEstimada.toString(date);
    case 1:
        return r.fechaFinEstimada.toString(date);
    case 2:
        return r.horaInicioEstimada;
    case 3:
        return r.horaFinEstimada;
    case 4:
        return r.proyectoTexto();
    case 5:
        return r.descripcionFase;
    case 6:
        return r.descripcionRecurso;
    case 7:
        return r.descripcionStatus;
    case 8:
        return r.nombreCliente;
    case 9:
        return QString::number(r.proyecto);
    case 10:
        return r.horaInicio;
    case 11:
        return r.horaFin;
    // Any column outside 0..11, for example 12 or -1, gives an empty text.
    default:
        return {};
    }
}

int sameRowAfterRefresh(const std::optional<PhaseBoardRow> &selected, int selectedRow, const PhaseBoardList &after)
{
    // The empty case returns early, because qBound(0, x, -1) would otherwise get a maximum below
    // its minimum.
    if (after.isEmpty())
        return -1;
    if (selected) {
        for (int i = 0; i < after.size(); ++i) {
            const PhaseBoardRow row = after.at(i);
            // A phase is matched by location, project and phase code together, and the first match
            // wins.
            if (row.loc == selected->loc && row.proyecto == selected->proyecto && row.fase == selected->fase)
                return i;
        }
    }
    // With no match the old position is clamped into the new list: selectedRow 7 in a 5-row list
    // gives 4, and -1 gives 0.
    return qBound(0, selectedRow, after.size() - 1);
}

QString executionText(const PhaseBoardRow &row)
{
    return QStringLiteral("Hora Inicio: ") + DateText::shownHour(row.horaInicio) + QStringLiteral("   Hora Fin: ")
           + DateText::shownHour(row.horaFin);
}

QString phaseMaterialsSql()
{
    // %1 becomes the total expression that phaseMaterialTotal builds over the alias pfm. The left
    // join keeps a line whose article is missing, with a null descripcion_articulo.
    return QStringLiteral("select pfm.*, art.art_descripcion descripcion_articulo, %1 costo_total_linea"
                          " from projecto_fase_material pfm"
                          " left join articulos art on art.cia_codigo = pfm.codigo_compania"
                          " and art.tpi_codigo = pfm.codigo_tipo_inventario and art.art_codigo = pfm.codigo_articulo"
                          " where pfm.codigo_compania = :cia and pfm.codigo_localidad = :loc"
                          " and pfm.codigo_projecto = :proyecto and pfm.codigo_fase = :fase order by pfm.item")
        .arg(phaseMaterialTotal(QStringLiteral("pfm")));
}
