#include "requisition_query.h"

#include "data/hours_text.h"
#include "lookup/lookup_query.h"

#include <QSqlQuery>
#include <QSqlRecord>

QueryBuilder requisitionQuery(const Dialect &dialect, const QString &cia, const QString &loc,
                              const RequisitionQueryCriteria &c)
{
    const QDate desde = dateFromText(c.fechaDesde.trimmed());
    const QDate hasta = dateFromText(c.fechaHasta.trimmed());
    QueryBuilder q(dialect);
    q.line(QStringLiteral("select rem.tdo_codigo, rem.rem_codigo, rem.rem_fecha, rem.alm_codigo, rem.rem_concepto,"))
        .line(QStringLiteral("       rem.rem_costo_bruto, rem.rem_costo_neto, rem.rem_itbis,"))
        .line(QStringLiteral("       rmd.rmd_item, rmd.art_codigo, rmd.rmd_cantidad, rmd.rmd_costo_unitario,"))
        .line(QStringLiteral("       rmd.rmd_costo_bruto, rmd.rmd_itbis, rmd.rmd_costo_neto,"))
        .line(QStringLiteral("       art.art_descripcion, art.art_referencia"))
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
    q.line(QStringLiteral(" order by rem.cia_codigo, rem.loc_codigo, rem.tdo_codigo, rem.rem_codigo, rmd.rmd_item"));
    return q;
}

RequisitionQueryResult findRequisitions(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                        const RequisitionQueryCriteria &criteria)
{
    QSqlQuery q = requisitionQuery(Dialect(db), cia, loc, criteria).exec(db);
    RequisitionQueryResult result;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const auto v = [&r](const char *field) { return r.value(QLatin1String(field)); };
        const QString tipo = v("tdo_codigo").toString();
        const int numero = v("rem_codigo").toInt();
        if (result.requisitions.isEmpty() || result.requisitions.last().tipo != tipo
            || result.requisitions.last().numero != numero)
            result.requisitions << RequisitionQueryRow{tipo, numero, dateText(v("rem_fecha").toDate()),
                                                       v("rem_concepto").toString(), v("rem_costo_neto").toDouble()};
        result.lines << RequisitionQueryLine{tipo, numero, v("art_codigo").toString(), v("art_descripcion").toString(),
                                             v("rmd_cantidad").toDouble()};
    }
    return result;
}

QList<RequisitionQueryLine> linesOf(const RequisitionQueryResult &result, const QString &tipo, int numero)
{
    QList<RequisitionQueryLine> out;
    for (const RequisitionQueryLine &l : result.lines)
        if (l.tipo == tipo && l.numero == numero)
            out << l;
    return out;
}
