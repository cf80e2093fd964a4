/*
 * Turns the planned materials of every phase of a project into inventory exit documents. The exit
 * document type comes from the OPE module parameters. One query gathers each phase material with
 * its phase's warehouse and its article's assembly flag, sorted by warehouse. Each run of rows
 * with the same warehouse becomes one document with a number from TomaSecuencia. Each material, or
 * each component of an assembly, becomes a detail line plus a stock movement through
 * ActualizaExistencia, and the header carrying the summed cost is inserted after its lines.
 */
#include "projects/project_stock_issue.h"

#include "data/module_parameters.h"
#include "data/numbering.h"
#include "data/stock.h"
#include "platform/db/amounts.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

void issueProjectStock(const QSqlDatabase &db, const QString &cia, const QString &loc, int proyecto,
                       const QDate &today)
{
    // Read once: the same type keys every document issued below.
    const QString tipo = moduleParameter(db, cia, QStringLiteral("OPE"), QStringLiteral("tdo_codigo_salida"));
    if (tipo.isEmpty())
        return;

    // One planned material row as the query returns it; ensamblado is true only when the article's
    // flag, trimmed, is exactly "S".
    struct Material
    {
        QString almacen;
        QString tipo;
        QString articulo;
        double cantidad;
        double costoUnitario;
        bool ensamblado;
    };
    QVector<Material> materials;
    // The inner joins leave out materials whose phase has no fase row or whose article is not in
    // articulos. Ordering by warehouse first is what lets the loop below cut exactly one document
    // per warehouse.
    QSqlQuery q = execBound(
        db,
        QStringLiteral("select fas.codigo_almacen, par.codigo_tipo_inventario, par.codigo_articulo,"
                       " par.cantidad_estimada, par.costo_unitario, art.art_ind_ensamblado"
                       " from projecto pry"
                       " join projecto_fase prf on prf.codigo_compania = pry.codigo_compania"
                       " and prf.codigo_localidad = pry.codigo_localidad and prf.codigo_projecto = pry.codigo_proyecto"
                       " join fase fas on fas.codigo_compania = prf.codigo_compania and fas.codigo_fase = prf.codigo_fase"
                       " join projecto_fase_material par on par.codigo_compania = prf.codigo_compania"
                       " and par.codigo_localidad = prf.codigo_localidad and par.codigo_projecto = prf.codigo_projecto"
                       " and par.codigo_fase = prf.codigo_fase"
                       " join articulos art on art.cia_codigo = par.codigo_compania"
                       " and art.tpi_codigo = par.codigo_tipo_inventario and art.art_codigo = par.codigo_articulo"
                       " where pry.codigo_compania = ? and pry.codigo_localidad = ? and pry.codigo_proyecto = ?"
                       " order by fas.codigo_almacen, prf.codigo_fase, par.item"),
        {cia, loc, proyecto});
    while (q.next())
        materials.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                          q.value(4).toDouble(), q.value(5).toString().trimmed() == u"S"});

    // There is no increment here: the inner loop moves i past the whole warehouse run. Because
    // materials[i] always matches its own warehouse, each pass uses at least one row. For example,
    // warehouses A, A, B give two documents, with two materials and one.
    for (qsizetype i = 0; i < materials.size();) {
        const QString almacen = materials[i].almacen;
        // Each warehouse takes its own number, before anything of its document is checked or
        // written.
        const int number = TomaSecuencia(db, cia, loc, tipo);
        const QVariantList key = {cia, loc, tipo, number};
        const QVariantMap keyColumns{{QStringLiteral("cia_codigo"), cia},
                                     {QStringLiteral("loc_codigo"), loc},
                                     {QStringLiteral("tdo_codigo"), tipo},
                                     {QStringLiteral("tri_codigo"), number}};
        const QString keyWhere =
            QStringLiteral(" where cia_codigo = ? and loc_codigo = ? and tdo_codigo = ? and tri_codigo = ?");
        // A number already used means the counter is behind: never write over
        // another document.
        QSqlQuery taken = execBound(db, QStringLiteral("select 1 from transacciones_inv") + keyWhere, key);
        // Detail rows under the key stop the issue even when no header row exists.
        QSqlQuery takenLines = execBound(db, QStringLiteral("select 1 from transacciones_inv_detalle") + keyWhere, key);
        if (taken.next() || takenLines.next())
            throw UserError(QStringLiteral("La transacción de inventario %1 número %2 ya existe; revise la "
                                           "secuencia del documento.")
                                .arg(tipo)
                                .arg(number));
        // The header carries the total of the lines it heads, whichever
        // window planned the materials and whichever cost column it filled.
        double cost = 0;
        // Item numbers restart at 1 in each document and count lines, not materials, so an
        // assembly of three components takes three item numbers.
        int item = 0;
        for (; i < materials.size() && materials[i].almacen == almacen; ++i) {
            const Material &m = materials[i];
            struct Issue
            {
                QString articulo;
                double cantidad;
                double costo;
            };
            QVector<Issue> issues;
            // An assembly leaves stock as its components. Each line's quantity is the planned
            // quantity times the component quantity, rounded to 4 decimals (e.g. 2 × 1.5 =
            // 3.0000), at a unit cost of 1.0 whatever the material's own cost.
            if (m.ensamblado) {
                QSqlQuery parts = execBound(db,
                                            QStringLiteral("select art_codigo_componente, art_cantidad"
                                                           " from articulos_ensamblados where cia_codigo = ?"
                                                           " and art_codigo = ? order by art_codigo_componente"),
                                            {cia, m.articulo});
                while (parts.next())
                    issues.append({parts.value(0).toString(),
                                   atScale(m.cantidad * parts.value(1).toDouble(), 4), 1.0});
                // This is raised before any line of this assembly is written.
                if (issues.isEmpty())
                    throw UserError(QStringLiteral("El artículo ensamblado %1 no tiene componentes; no se le puede "
                                                   "dar salida.")
                                        .arg(m.articulo));
            } else {
                // A plain article is issued with its own planned quantity and unit cost.
                issues.append({m.articulo, m.cantidad, m.costoUnitario});
            }
            for (const Issue &issue : issues) {
                // Each line total is rounded to money scale before it is added, and the running
                // sum is rounded again. For example, 3 × 12.5 = 37.5, then 0 + 37.5 = 37.5. The
                // header therefore equals the sum of the rounded line totals.
                const double total = atScale(issue.cantidad * issue.costo, MoneyScale);
                cost = atScale(cost + total, MoneyScale);
                QVariantMap line = keyColumns;
                // sar_codigo, mtr_codigo and unm_codigo are written as empty strings. Discount and
                // ITBIS are zero, so the net cost equals the total.
                line.insert({{QStringLiteral("dti_item"), ++item},
                             {QStringLiteral("dti_fecha"), today},
                             {QStringLiteral("alm_codigo"), almacen},
                             {QStringLiteral("tpi_codigo"), m.tipo},
                             {QStringLiteral("art_codigo"), issue.articulo},
                             {QStringLiteral("sar_codigo"), QStringLiteral("")},
                             {QStringLiteral("mtr_codigo"), QStringLiteral("")},
                             {QStringLiteral("unm_codigo"), QStringLiteral("")},
                             {QStringLiteral("dti_cantidad"), issue.cantidad},
                             {QStringLiteral("dti_costo_unitario"), issue.costo},
                             {QStringLiteral("dti_costo_total"), total},
                             {QStringLiteral("dti_monto_descuento"), 0},
                             {QStringLiteral("dti_monto_itbis"), 0},
                             {QStringLiteral("dti_costo_neto"), total},
                             {QStringLiteral("dti_estado"), QStringLiteral("A")}});
                insertRow(db, QStringLiteral("transacciones_inv_detalle"), line);
                // Stock moves as an exit ("S") under the material's own inventory type and the
                // group's warehouse, right after its line is inserted.
                ActualizaExistencia(db, cia, m.tipo, almacen, issue.articulo, QStringLiteral("S"), issue.cantidad,
                                    issue.costo);
            }
        }
        // Built once cost holds every line of this warehouse. The currency is fixed to RD at rate
        // 1, and the document is marked authorized.
        QVariantMap header = keyColumns;
        header.insert({{QStringLiteral("tri_fecha"), today},
                       {QStringLiteral("tri_referencia"), QStringLiteral("Proyecto No.: %1").arg(proyecto)},
                       {QStringLiteral("tri_concepto"), QStringLiteral("Generado desde el modulo de proyecto")},
                       {QStringLiteral("alm_codigo"), almacen},
                       {QStringLiteral("tri_estado"), QStringLiteral("A")},
                       {QStringLiteral("mon_codigo"), QStringLiteral("RD")},
                       {QStringLiteral("mon_tasa"), 1},
                       {QStringLiteral("tri_costo_bruto"), cost},
                       {QStringLiteral("tri_costo_neto"), cost},
                       {QStringLiteral("tri_total_descuento"), 0},
                       {QStringLiteral("tri_total_itbis"), 0},
                       {QStringLiteral("tri_ind_autorizada"), QStringLiteral("S")}});
        insertRow(db, QStringLiteral("transacciones_inv"), header);
    }
}
