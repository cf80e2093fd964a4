/*
 * Finds requisitions in three steps. It builds the search statement, reads every matching article
 * line into one dataset, and records the stored row where each requisition starts. The list then
 * reads its cells from those start rows through requisitionAt and requisitionText. showLinesOf
 * filters the same dataset down to one requisition's lines for the detail grid. The rows are only
 * valid for the dataset as findRequisitions last opened it.
 */
#include "requisition_query.h"

#include "data/hours_text.h"
#include "lookup/lookup_query.h"
#include "platform/numbertext.h"


QueryBuilder requisitionQuery(const Dialect &dialect, const QString &cia, const QString &loc,
                              const RequisitionQueryCriteria &c)
{
    // Both date ends are read without a blank check, unlike addDateRange, since the criteria
    // always carry both.
    const QDate desde = dateFromText(c.fechaDesde.trimmed());
    const QDate hasta = dateFromText(c.fechaHasta.trimmed());
    // Company and location are bound first, so every criterion condition below is appended after
    // them with " and ".
    QueryBuilder q(dialect);
    // The columns the list and the detail show, and nothing more: the lines
    // are kept for as long as the window shows them.
    q.line(QStringLiteral("select rem.tdo_codigo, rem.rem_codigo, rem.rem_fecha, rem.rem_concepto, rem.rem_costo_neto,"))
        .line(QStringLiteral("       rmd.rmd_item, rmd.art_codigo, rmd.rmd_cantidad, art.art_descripcion"))
        .line(QStringLiteral("  from requisicion_mercancia rem"))
        .line(QStringLiteral("  join tipos_documentos tdo on tdo.cia_codigo = rem.cia_codigo"
                             " and tdo.tdo_codigo = rem.tdo_codigo"))
        .line(QStringLiteral("  join requisicion_mercancia_detalle rmd on rmd.cia_codigo = rem.cia_codigo"
                             " and rmd.loc_codigo = rem.loc_codigo and rmd.tdo_codigo = rem.tdo_codigo"
                             " and rmd.rem_codigo = rem.rem_codigo"))
        .line(QStringLiteral("  join articulos art on art.cia_codigo = rmd.cia_codigo and art.tpi_codigo = rmd.tpi_codigo"
                             " and art.art_codigo = rmd.art_codigo"))
        .bound(QStringLiteral(" where rem.cia_codigo = ? and rem.loc_codigo = ?"), {cia, loc});
    q.equalsText(QStringLiteral("rem.tdo_codigo"), c.tipoDocumento);
    q.numberFrom(QStringLiteral("rem.rem_codigo"), c.numeroDesde, QStringLiteral("Desde Número"));
    q.numberTo(QStringLiteral("rem.rem_codigo"), c.numeroHasta, QStringLiteral("Hasta Número"));
    q.from(QStringLiteral("rem.rem_fecha"), desde);
    q.to(QStringLiteral("rem.rem_fecha"), hasta);
    q.equalsText(QStringLiteral("rem.codigo_cliente"), c.cliente);
    if (hasMoreThanBlanks(c.concepto))
        q.bound(QStringLiteral(" and ") + dialect.likeCaseBlind(QStringLiteral("rem.rem_concepto"), QStringLiteral("?")),
                {patronContiene(c.concepto)});
    // "Todas" means everything except the rejected ones ('R'); only "Nulas" shows the 'R' rows.
    switch (c.estado) {
    case RequisitionState::Todas:
        q.line(QStringLiteral(" and rem.rem_estado <> 'R'"));
        break;
    case RequisitionState::Pendientes:
        q.line(QStringLiteral(" and rem.rem_estado = 'P'"));
        break;
    case RequisitionState::Actualizadas:
        q.line(QStringLiteral(" and rem.rem_estado = 'A'"));
        break;
    case RequisitionState::Nulas:
        q.line(QStringLiteral(" and rem.rem_estado = 'R'"));
        break;
    }
    q.equalsText(QStringLiteral("rmd.art_codigo"), c.articulo);
    // Sorting by the requisition key, then by item, keeps each requisition's lines together.
    // findRequisitions depends on that: lines out of order would start the same requisition twice.
    q.line(QStringLiteral(" order by rem.cia_codigo, rem.loc_codigo, rem.tdo_codigo, rem.rem_codigo, rmd.rmd_item"));
    return q;
}

QVector<int> findRequisitions(Dataset &lines, const QString &cia, const QString &loc,
                              const RequisitionQueryCriteria &criteria)
{
    const QueryBuilder q = requisitionQuery(Dialect(lines.database()), cia, loc, criteria);
    // The dataset is closed, given the new statement and reopened. Clearing the filter first
    // removes any filter showLinesOf left for an earlier requisition, so the scan sees every line.
    lines.close();
    setQuery(lines, q);
    lines.setFiltered(false);
    lines.open();
    // The field positions are looked up once, outside the loop.
    const int tipoField = lines.fieldIndex(QStringLiteral("tdo_codigo"));
    const int numeroField = lines.fieldIndex(QStringLiteral("rem_codigo"));
    QVector<int> starts;
    QString tipo;
    qint64 numero = 0;
    // The lines come in key order: a requisition starts where the key changes.
    for (int row = 0; row < lines.recordCount(); ++row) {
        const RowView line(lines, row);
        const qint64 n = line.value(numeroField).toLongLong();
        // Row 0 always starts a requisition, thanks to the isEmpty test, even if its key matches
        // the initial empty type and 0. Keys (A,1),(A,1),(A,2),(B,2) give starts 0, 2 and 3.
        if (!starts.isEmpty() && n == numero && line.value(tipoField).toString() == tipo)
            continue;
        starts << row;
        tipo = line.value(tipoField).toString();
        numero = n;
    }
    return starts;
}

RequisitionQueryRow requisitionAt(const Dataset &lines, int firstLine)
{
    const RowView r(lines, firstLine);
    // The requisition is read from the stored row firstLine, not from the dataset's cursor.
    return {r.text(QStringLiteral("tdo_codigo")), r.value(QStringLiteral("rem_codigo")).toInt(),
            dateText(r.value(QStringLiteral("rem_fecha")).toDate()), r.text(QStringLiteral("rem_concepto")),
            r.value(QStringLiteral("rem_costo_neto")).toDouble()};
}

QString requisitionText(const Dataset &lines, int firstLine, RequisitionColumn column)
{
    const RowView r(lines, firstLine);
    switch (column) {
    case RequisitionColumn::Tipo:
        return r.text(QStringLiteral("tdo_codigo"));
    case RequisitionColumn::Numero:
        return QString::number(r.value(QStringLiteral("rem_codigo")).toInt());
    case RequisitionColumn::Fecha:
        return dateText(r.value(QStringLiteral("rem_fecha")).toDate());
    case RequisitionColumn::Concepto:
        return r.text(QStringLiteral("rem_concepto"));
    case RequisitionColumn::Monto:
        // The net cost is shown with grouping and two decimals, e.g. 1234.5 as "1,234.50".
        return NumberText::format(r.value(QStringLiteral("rem_costo_neto")).toDouble(), QStringLiteral("###,###,##0.00"));
    }
    // Reached only for a value outside the enum's five columns.
    return {};
}

void showLinesOf(Dataset &lines, const QString &tipo, int numero)
{
    const int tipoField = lines.fieldIndex(QStringLiteral("tdo_codigo"));
    const int numeroField = lines.fieldIndex(QStringLiteral("rem_codigo"));
    // The lambda captures the field positions, the type and the number by value, so the filter
    // stays usable after this call returns.
    lines.filterBy([=](const RowView &line) {
        return line.value(numeroField).toLongLong() == numero && line.value(tipoField).toString() == tipo;
    });
}
