/*
 * Builds the SQL for the warehouse materials report from the criteria and lays its rows out in one
 * of two layouts. composeWarehouseMaterials extends the shared stock statement and joins either
 * the article stock table or the serial stock table to warehouses, articles and inventory types,
 * adding the filters and an ordering. printWarehouseMaterials runs the statement, refuses an empty
 * result, and picks the serial layout or the article layout. Both layouts come from stockLayout,
 * which uses one column list for both the page headings and the detail texts, under a warehouse
 * group that counts articles in its footer.
 */
#include "reports/warehouse_materials/warehouse_materials_report.h"

#include "platform/clock.h"
#include "platform/report/engine.h"
#include "platform/report/rows.h"

using namespace report;

QueryBuilder composeWarehouseMaterials(const WarehouseMaterialsCriteria &c, const Dialect &dialect,
                                       const QString &company, const QString &location)
{
    QueryBuilder q(dialect);
    // The column list below continues the select that openStockStatement opens, and addStockTables
    // and addStockConditions likewise extend the from and where parts in that order.
    openStockStatement(q);
    q.line(QStringLiteral("       ara.*,"))
        .line(QStringLiteral("       alm.alm_descripcion,"))
        .line(QStringLiteral("       art.art_descripcion descripcion_articulo,"))
        .line(QStringLiteral("       art.art_referencia referencia_articulo,art.art_precio precio_articulo,"))
        .line(QStringLiteral("       tpi.tpi_descripcion"));
    addStockTables(q);
    // Both stock tables take the same alias ara, so every later condition and the order by apply
    // unchanged whichever table series picks.
    q.line(c.series ? QStringLiteral("     seriales_almacen ara,") : QStringLiteral("     articulos_almacen ara,"))
        .line(QStringLiteral("       almacenes alm, articulos art,"))
        .line(QStringLiteral("       tipos_inventario tpi"));
    addStockConditions(q, company, location, LocationCode::Always);
    q.line(QStringLiteral("   and ara.cia_codigo = loc.cia_codigo"));
    q.equalsText(QStringLiteral("ara.alm_codigo"), c.almacen);
    q.equalsText(QStringLiteral("ara.tpi_codigo"), c.tipoInventario);
    q.equalsText(QStringLiteral("ara.art_codigo"), c.articulo);
    // Without the zero-stock option only positive stock is kept, so negative stock is dropped
    // along with zero.
    if (!c.existenciaCero)
        q.line(QStringLiteral(" and ara.ara_existencia > 0"));
    q.line(QStringLiteral("   and alm.cia_codigo = ara.cia_codigo"))
        .line(QStringLiteral("   and alm.alm_codigo = ara.alm_codigo"))
        .line(QStringLiteral("   and art.cia_codigo = ara.cia_codigo"))
        .line(QStringLiteral("   and art.tpi_codigo = ara.tpi_codigo"))
        .line(QStringLiteral("   and art.art_codigo = ara.art_codigo"));
    // Line, sub-line and brand are filtered on the article row, since the stock row is only joined
    // to articles by company, inventory type and article code.
    q.equalsText(QStringLiteral("art.lin_codigo"), c.linea);
    q.equalsText(QStringLiteral("art.sbl_codigo"), c.sublinea);
    q.equalsText(QStringLiteral("art.mar_codigo"), c.marca);
    q.line(QStringLiteral("   and tpi.cia_codigo = art.cia_codigo"))
        .line(QStringLiteral("   and tpi.tpi_codigo = art.tpi_codigo"));
    // Both orders begin with company, warehouse and inventory type, which keeps each warehouse's
    // rows together for the group that breaks on Alm_codigo; only the last key differs.
    q.line(c.orden == WarehouseMaterialsCriteria::Orden::Codigo
               ? QStringLiteral(" order by ara.cia_codigo,ara.alm_codigo,ara.tpi_codigo,ara.art_codigo")
               : QStringLiteral(" order by ara.cia_codigo,ara.alm_codigo,ara.tpi_codigo,art.art_descripcion"));
    return q;
}

namespace {

// The warehouse group: its code and description above its articles; below
// them "Total", the description again and the count of articles.
void addWarehouseGroup(Report &r, const QString &name)
{
    const QFont bold = font(8, true);
    // The group breaks on Alm_codigo, and `name` suffixes every object name so the objects of the
    // two layouts' groups stay distinct.
    Group &almacen = r.addGroup(name, QStringLiteral("Alm_codigo"));
    almacen.outline = false;
    almacen.header.add(dataText(QStringLiteral("txtAlmacen") + name, {0, 1, 20, 4.5}, QStringLiteral("Alm_codigo"), bold));
    almacen.header.add(dataText(QStringLiteral("txtAlmDescripcion") + name, {22, 1, 120, 4.5},
                                QStringLiteral("alm_descripcion"), bold));
    almacen.header.height = 6;
    almacen.footer.add(label(QStringLiteral("lblTotal") + name, {0, 1, 12, 4.5}, QStringLiteral("Total"), bold));
    almacen.footer.add(dataText(QStringLiteral("txtTotalAlmacen") + name, {13, 1, 100, 4.5},
                                QStringLiteral("alm_descripcion"), bold));
    // The count is taken over Art_codigo within the group `name`, so it restarts at each warehouse
    // and is printed as #,##0.
    almacen.footer.add(calc(QStringLiteral("calcArticulos") + name, {115, 1, 20, 4.5}, CalcKind::Count,
                            QStringLiteral("Art_codigo"), name, QStringLiteral("#,##0"), bold));
    almacen.footer.add(label(QStringLiteral("lblArticulos") + name, {137, 1, 25, 4.5}, QStringLiteral("Articulo(s)"), bold));
    almacen.footer.height = 7;
}

// A column of the stock layouts: its heading and the data text under it.
struct StockColumn
{
    ReportColumn column;
    // The detail object's name; the article layout's price text is found by it in setVisible.
    const char *textName;
    // The result column the data text shows.
    const char *field;
    // Left false, the text uses the default alignment and no number format.
    bool amount = false; // "#,###,##0.00", right-aligned
};

// Headings and data texts come from the same list, so each data text takes its heading's left and
// width and sits under it.
Report stockLayout(const QString &group, const QString &detail, const QList<StockColumn> &columns)
{
    Report r;
    r.page = PageSetup::letter(false);
    QList<ReportColumn> headings;
    for (const StockColumn &c : columns)
        headings << c.column;
    addStockHeader(r, QStringLiteral("Reporte de Articulos por Almacen"), headings);
    addWarehouseGroup(r, group);
    Band &d = r.detail;
    d.name = detail;
    // Amount columns get right alignment and the two-decimal format; all other columns are plain
    // texts in the same 8-point font.
    for (const StockColumn &c : columns)
        d.add(c.amount ? dataText(QLatin1String(c.textName), c.column.at(0, 4.5), QLatin1String(c.field), font(8),
                                  Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,###,##0.00"))
                       : dataText(QLatin1String(c.textName), c.column.at(0, 4.5), QLatin1String(c.field), font(8)));
    d.height = 4.5;
    return r;
}

ReportColumn heading(const char *text, double left, double width, Qt::Alignment alignment, const char *name)
{
    // The fields go in the order ReportColumn is built from: caption, left, width, alignment,
    // object name.
    return {QLatin1String(text), left, width, alignment, QLatin1String(name)};
}

} // namespace

Report warehouseMaterialsLayout(bool precioVenta)
{
    // The price heading and text are named ppLabel10 and ppDBText9, and the two setVisible calls
    // below find them by those names.
    Report r = stockLayout(
        QStringLiteral("ppGroup1"), QStringLiteral("ppDetailBand1"),
        {{heading("CODIGO", 0, 24, Qt::AlignLeft, "lblCodigo"), "txtArticulo", "Art_codigo"},
         {heading("DESCRIPCION", 26, 80, Qt::AlignLeft, "lblDescripcion"), "txtDescripcion", "descripcion_articulo"},
         {heading("REFERENCIA", 108, 26, Qt::AlignLeft, "lblReferencia"), "txtReferencia", "referencia_articulo"},
         {heading("EXISTENCIA", 136, 30, Qt::AlignRight, "lblExistencia"), "txtExistencia", "Ara_existencia", true},
         {heading("PRECIO", 168, 35.2, Qt::AlignRight, "ppLabel10"), "ppDBText9", "precio_articulo", true}});
    // Only visibility changes, so the other columns keep their positions whether the price shows
    // or not.
    r.setVisible(QStringLiteral("ppLabel10"), precioVenta);
    r.setVisible(QStringLiteral("ppDBText9"), precioVenta);
    return r;
}

Report warehouseSeriesLayout()
{
    // No setVisible follows, so the price always shows. The columns are narrower here than in the
    // article layout to make room for SERIE, read from SAR_CODIGO.
    return stockLayout(
        QStringLiteral("ppGroup3"), QStringLiteral("ppDetailBand3"),
        {{heading("CODIGO", 0, 22, Qt::AlignLeft, "lblCodigo"), "txtArticuloSerie", "Art_codigo"},
         {heading("SERIE", 24, 32, Qt::AlignLeft, "lblSerie"), "txtSerie", "SAR_CODIGO"},
         {heading("DESCRIPCION", 58, 66, Qt::AlignLeft, "lblDescripcion"), "txtDescripcionSerie", "descripcion_articulo"},
         {heading("REFERENCIA", 126, 22, Qt::AlignHCenter, "lblReferencia"), "txtReferenciaSerie", "referencia_articulo"},
         {heading("EXISTENCIA", 150, 24, Qt::AlignRight, "lblExistencia"), "txtExistenciaSerie", "Ara_existencia", true},
         {heading("PRECIO", 176, 27.2, Qt::AlignRight, "lblPrecio"), "txtPrecioSerie", "precio_articulo", true}});
}

Document printWarehouseMaterials(const WarehouseMaterialsCriteria &criteria, const QSqlDatabase &db,
                                 const QString &company, const QString &location)
{
    // The dialect is taken from the same database the rows are read from.
    const QueryBuilder q = composeWarehouseMaterials(criteria, Dialect(db), company, location);
    const TableRows rows =
        rowsOrRefuse(q, db, QStringLiteral("No se encontraron registros con estos critérios. Verifíque.!"));
    // precioVenta only matters for the article layout; with series on it is not read.
    Report layout = criteria.series ? warehouseSeriesLayout() : warehouseMaterialsLayout(criteria.precioVenta);
    return layoutReport(layout, rows, Clock::now());
}
