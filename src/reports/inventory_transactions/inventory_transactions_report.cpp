/*
 * Builds the inventory transactions report. composeInventoryTransactions writes the SQL over the
 * company, its location, the transaction headers, document types, lines and warehouses, with the
 * filled criteria and a date-range header text. printInventoryTransactions runs it and refuses
 * when no rows come back. It then picks the detailed or summary layout, writes the range into that
 * layout's range label and, when the rows span several locations, switches the page header to say
 * so. Both layouts share the header, the location break and the document-type group built in the
 * unnamed namespace. Their group nesting matches the order by of the statement, so the two must
 * change together.
 */
#include "reports/inventory_transactions/inventory_transactions_report.h"

#include "data/hours_text.h"
#include "platform/clock.h"
#include "platform/report/engine.h"
#include "platform/report/rows.h"

using namespace report;

InventoryTransactionsStatement composeInventoryTransactions(const InventoryTransactionsCriteria &c,
                                                            const Dialect &dialect, const QString &company)
{
    // rangoFecha starts empty and stays empty when neither date is typed.
    InventoryTransactionsStatement st{QueryBuilder(dialect), {}};
    QueryBuilder &q = st.query;
    // The columns are named one by one: the header and the line both carry a
    // warehouse, and the line's is the one the report groups by. The
    // article's description and reference are those of its first row, as the
    // description lookup reads them.
    openStockStatement(q);
    q.line(QStringLiteral("       tri.cia_codigo,tri.loc_codigo,tri.tdo_codigo,tri.tri_codigo,tri.tri_fecha,"))
        .line(QStringLiteral("       tri.tri_referencia,tri.tri_concepto,tri.tri_estado,"))
        .line(QStringLiteral("       tdo.tdo_descripcion,"))
        .line(QStringLiteral("       dti.dti_item,dti.alm_codigo,dti.tpi_codigo,dti.art_codigo,dti.sar_codigo,"))
        .line(QStringLiteral("       dti.unm_codigo,dti.dti_cantidad,dti.dti_costo_unitario,dti.dti_costo_neto,"))
        .line(QStringLiteral("       (select min(art.art_descripcion) from articulos art"))
        .line(QStringLiteral("         where art.cia_codigo = dti.cia_codigo and art.art_codigo = dti.art_codigo) art_descripcion,"))
        .line(QStringLiteral("       (select min(art.art_referencia) from articulos art"))
        .line(QStringLiteral("         where art.cia_codigo = dti.cia_codigo and art.art_codigo = dti.art_codigo) art_referencia,"))
        .line(QStringLiteral("       alm.alm_descripcion"));
    addStockTables(q);
    q.line(QStringLiteral("       transacciones_inv tri, tipos_documentos tdo,"))
        .line(QStringLiteral("       transacciones_inv_detalle dti, almacenes alm"));
    // With WhenTyped, the location box limits the rows only when it is filled. That is how rows
    // from several locations can reach nameLocations.
    addStockConditions(q, company, c.localidad, LocationCode::WhenTyped);
    // Ties each transaction to the location row selected with the company, so loc_descripcion,
    // loc_telefono and loc_fax belong to the transaction's own location.
    q.line(QStringLiteral("   and tri.cia_codigo = loc.cia_codigo"))
        .line(QStringLiteral("   and tri.loc_codigo = loc.loc_codigo"));
    q.equalsText(QStringLiteral("tri.tdo_codigo"), c.tipoDocumento);
    // Each end of the number range applies on its own; the box's label is passed to the builder
    // along with the typed text.
    q.numberFrom(QStringLiteral("tri.tri_codigo"), c.desdeNumero, QStringLiteral("Desde Número"));
    q.numberTo(QStringLiteral("tri.tri_codigo"), c.hastaNumero, QStringLiteral("Hasta Número"));
    // The order of the two dates is checked before either is added, so a range whose start is
    // later than its end throws under "Fecha" before the statement grows any further.
    checkDateOrder(QStringLiteral("Fecha"), c.desdeFecha, c.hastaFecha);
    // A date box holding only blanks sets no bound and adds nothing to the header text.
    if (hasMoreThanBlanks(c.desdeFecha)) {
        q.from(QStringLiteral("tri.tri_fecha"), dateFromText(c.desdeFecha));
        st.rangoFecha = QStringLiteral("Desde el: ") + c.desdeFecha;
    }
    if (hasMoreThanBlanks(c.hastaFecha)) {
        q.to(QStringLiteral("tri.tri_fecha"), dateFromText(c.hastaFecha));
        // With both dates filled, the text reads "Desde el: <desde> Hasta el: <hasta>". With only
        // the end filled, it starts with the space: " Hasta el: <hasta>".
        st.rangoFecha += QStringLiteral(" Hasta el: ") + c.hastaFecha;
    }
    q.line(QStringLiteral("   and tdo.cia_codigo = tri.cia_codigo"))
        .line(QStringLiteral("   and tdo.tdo_codigo = tri.tdo_codigo"))
        .line(QStringLiteral("   and dti.cia_codigo = tri.cia_codigo"))
        .line(QStringLiteral("   and dti.loc_codigo = tri.loc_codigo"))
        .line(QStringLiteral("   and dti.tdo_codigo = tri.tdo_codigo"))
        .line(QStringLiteral("   and dti.tri_codigo = tri.tri_codigo"));
    // Warehouse and article filter the lines, not the transactions, so a transaction shows only
    // those of its lines that match.
    q.equalsText(QStringLiteral("dti.alm_codigo"), c.almacen);
    q.equalsText(QStringLiteral("dti.art_codigo"), c.articulo);
    q.line(QStringLiteral("   and alm.cia_codigo = dti.cia_codigo"))
        .line(QStringLiteral("   and alm.alm_codigo = dti.alm_codigo"));
    // The summary has no warehouse group: a transaction with lines in two
    // warehouses stays one line there. Lines print in their own order.
    q.line(c.formato == InventoryTransactionsCriteria::Formato::Detallado
               ? QStringLiteral(" order by tri.cia_codigo,dti.alm_codigo,dti.loc_codigo,dti.tdo_codigo,dti.tri_codigo,dti.dti_item")
               : QStringLiteral(" order by tri.cia_codigo,dti.loc_codigo,dti.tdo_codigo,dti.tri_codigo,dti.alm_codigo,dti.dti_item"));
    return st;
}

namespace {

// The header of both layouts: the location's name, telephone and fax, and
// the date range (`range`) under the title.
void addTransactionsHeader(Report &r, const QString &title, const QList<ReportColumn> &columns, const QString &range)
{
    const double width = r.page.printableWidth();
    const QFont f = font(8);
    const QFont bold = font(8, true);
    // The gap of 14 below the title holds three 4.5 mm lines starting at stockHeaderGapTop (12):
    // the location's name at 12, telephone and fax at 16.5, and the range at 21, which ends at
    // 25.5.
    addStockHeader(r, title, columns, 14);
    Band &h = r.pageHeader;
    double y = stockHeaderGapTop;
    // The name is centred across the page, leaving 40 mm at each side.
    h.add(dataText(QStringLiteral("txtLocalidad"), {40, y, width - 80, 4.5}, QStringLiteral("loc_descripcion"), bold,
                   Qt::AlignCenter));
    y += 4.5;
    h.add(label(QStringLiteral("lblTelefono"), {50, y, 16, 4.5}, QStringLiteral("Telefono:"), bold));
    h.add(dataText(QStringLiteral("txtTelefono"), {67, y, 35, 4.5}, QStringLiteral("loc_telefono"), f));
    h.add(label(QStringLiteral("lblFax"), {110, y, 9, 4.5}, QStringLiteral("Fax:"), bold));
    h.add(dataText(QStringLiteral("txtFax"), {120, y, 35, 4.5}, QStringLiteral("loc_fax"), f));
    y += 4.5;
    // The range label is created empty under the name `range`. printInventoryTransactions later
    // fills it with the statement's rangoFecha through setText, so the two names must match.
    h.add(label(range, {40, y, width - 80, 4.5}, QString(), f, Qt::AlignCenter));
}

// Transactions of one number in two locations are two transactions: a
// group on the location, outside the document type, breaks them apart. It
// prints only when the rows hold several locations (see namedLocations).
void addLocationBreak(Report &r)
{
    // The group is added before the document-type and transaction groups, so a change of location
    // also breaks those inner groups, even when the type and number repeat.
    Group &localidad = r.addGroup(QStringLiteral("grpLocalidad"), QStringLiteral("loc_codigo"));
    localidad.outline = false;
    localidad.keepTogether = false;
    localidad.header.name = QStringLiteral("grpLocalidadHeader");
    localidad.header.add(dataText(QStringLiteral("txtGrupoLocalidad"), {0, 1, 14, 4.5}, QStringLiteral("loc_codigo"),
                                  font(8, true)));
    localidad.header.add(dataText(QStringLiteral("txtGrupoLocalidadDescripcion"), {15, 1, 120, 4.5},
                                  QStringLiteral("loc_descripcion"), font(8, true)));
    localidad.header.height = 6;
    // The header stays hidden unless nameLocations finds more than one location. The footer never
    // prints.
    localidad.header.visible = false;
    localidad.footer.visible = false;
}

// Over several locations each location's transactions go under its name, and
// the page header, which would show the location of the page's first row,
// says that all of them are listed.
void nameLocations(Report &r, const RowSource &rows)
{
    // rowsOrRefuse has already refused an empty result, so row 0 exists here.
    const int field = rows.fieldIndex(QStringLiteral("loc_codigo"));
    bool several = false;
    // Compares each row's location with the first and stops at the first difference. For locations
    // A, A, B the loop sets `several` at row 2. A single row never enters the loop.
    for (int row = 1; row < rows.rowCount() && !several; ++row)
        several = rows.value(row, field) != rows.value(0, field);
    if (!several)
        return;
    r.setVisible(QStringLiteral("grpLocalidadHeader"), true);
    Element &localidad = r.at(QStringLiteral("txtLocalidad"));
    // Turns the data field into a fixed label, so every page says "Todas las localidades" instead
    // of the description of its first row's location.
    localidad.kind = ElementKind::Label;
    localidad.text = QStringLiteral("Todas las localidades");
    // Telephone and fax would belong to a single location, so they are hidden when several are
    // listed.
    for (const char *name : {"lblTelefono", "txtTelefono", "lblFax", "txtFax"})
        r.setVisible(QLatin1String(name), false);
}

// The document type's group: its code and description above its rows;
// below them "TOTAL", the description again and the sum of `field` under
// `rule`, one line or two.
void addDocumentTypeGroup(Report &r, const QString &name, const QString &field, const QString &format,
                          const ReportColumn &total, int rules)
{
    const QFont bold = font(8, true);
    Group &tipo = r.addGroup(name, QStringLiteral("Tdo_codigo"));
    tipo.outline = false;
    tipo.header.add(dataText(QStringLiteral("txtTdo") + name, {0, 1, 14, 4.5}, QStringLiteral("Tdo_codigo"), bold));
    tipo.header.add(dataText(QStringLiteral("txtTdoDescripcion") + name, {15, 1, 120, 4.5},
                             QStringLiteral("tdo_descripcion"), bold));
    tipo.header.height = 6;
    // Rules sit over the total's column, starting 0.5 mm down, each next one 0.8 mm lower. A
    // single rule is solid; two are dotted, with tops at 0.5 and 1.3.
    for (int n = 0; n < rules; ++n)
        tipo.footer.add(line(QStringLiteral("lnTotal%1").arg(n) + name, {total.left, 0.5 + n * 0.8, total.width, 0.3},
                             rules > 1 ? LineStyle::Dotted : LineStyle::Solid));
    tipo.footer.add(label(QStringLiteral("lblTotal") + name, {0, 2, 14, 4.5}, QStringLiteral("TOTAL"), bold));
    tipo.footer.add(dataText(QStringLiteral("txtTotalTdo") + name, {15, 2, 100, 4.5}, QStringLiteral("tdo_descripcion"),
                             bold));
    // The sum is given this group's name, so each total covers the rows of one document type.
    tipo.footer.add(calc(QStringLiteral("calcTotal") + name, total.at(2, 4.5), CalcKind::Sum, field, name, format, bold));
    tipo.footer.height = 8;
}

Group &addTransactionGroup(Report &r, const QString &name)
{
    // Groups on the transaction number inside the document type. keepTogether is off, so a long
    // transaction may run across pages.
    Group &transaccion = r.addGroup(name, QStringLiteral("Tri_codigo"));
    transaccion.outline = false;
    transaccion.keepTogether = false;
    return transaccion;
}

ReportColumn column(const char *heading, double left, double width, Qt::Alignment alignment = Qt::AlignLeft)
{
    // The heading label's name is "lblColumna" followed by the heading text.
    return {QLatin1String(heading), left, width, alignment, QStringLiteral("lblColumna") + QLatin1String(heading)};
}

Element transactionDate(const QString &name, const QRectF &rect)
{
    // Both layouts print the transaction date through dateField, as dd/mm/yyyy.
    return dateField(name, rect, QStringLiteral("Tri_fecha"), font(8));
}

Element numberText(const QString &name, const QRectF &rect)
{
    return dataText(name, rect, QStringLiteral("Tri_codigo"), font(8), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

Report inventoryTransactionsDetailLayout()
{
    Report r;
    r.page = PageSetup::letter(false);
    const QList<ReportColumn> cols{column("Almacen", 0, 14),       column("Descripcion", 15, 35),
                                   column("Fecha", 51, 18),        column("Numero", 70, 14, Qt::AlignRight),
                                   column("Articulo", 86, 20),     column("Descripcion", 107, 50),
                                   column("Referencia", 158, 22),  column("Cantidad", 181, 22.2, Qt::AlignRight)};
    addTransactionsHeader(r, QStringLiteral("Reporte de Transaccines (Detallado)"), cols, QStringLiteral("lblfecha"));
    const QFont f = font(8);
    const QFont bold = font(8, true);

    // In the detailed layout the warehouse is the outermost group, matching the detailed order by,
    // which puts dti.alm_codigo right after the company.
    Group &almacen = r.addGroup(QStringLiteral("ppGroup5"), QStringLiteral("ALM_CODIGO"));
    almacen.outline = false;
    almacen.header.add(dataText(QStringLiteral("txtAlmacen"), cols[0].at(1, 4.5), QStringLiteral("ALM_CODIGO"), bold));
    almacen.header.add(dataText(QStringLiteral("txtAlmDescripcion"), {15, 1, 120, 4.5},
                                QStringLiteral("alm_descripcion"), bold));
    almacen.header.height = 6;
    addLocationBreak(r);
    // The detailed totals sum quantities (DTI_CANTIDAD) under the "Cantidad" column, with one
    // solid rule.
    addDocumentTypeGroup(r, QStringLiteral("ppGroup1"), QStringLiteral("DTI_CANTIDAD"), QStringLiteral("###,###,##0.00"),
                         cols[7], 1);
    addTransactionGroup(r, QStringLiteral("ppGroup2"));

    // One detail line per transaction line: date, number, article, its description and reference,
    // and quantity.
    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    d.add(transactionDate(QStringLiteral("txtFecha"), cols[2].at(0, 4.5)));
    d.add(numberText(QStringLiteral("txtNumero"), cols[3].at(0, 4.5)));
    d.add(dataText(QStringLiteral("txtArticulo"), cols[4].at(0, 4.5), QStringLiteral("Art_codigo"), f));
    d.add(dataText(QStringLiteral("lblart_descripcion"), cols[5].at(0, 4.5), QStringLiteral("art_descripcion"), f));
    d.add(dataText(QStringLiteral("lblart_referencia"), cols[6].at(0, 4.5), QStringLiteral("art_referencia"), f));
    d.add(dataText(QStringLiteral("txtCantidad"), cols[7].at(0, 4.5), QStringLiteral("Dti_cantidad"), f,
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("###,##0.00")));
    d.height = 4.5;
    return r;
}

Report inventoryTransactionsSummaryLayout()
{
    Report r;
    r.page = PageSetup::letter(false);
    const QList<ReportColumn> cols{column("Fecha", 0, 20), column("Numero", 22, 16, Qt::AlignRight),
                                   column("Referencia", 40, 40), column("Concepto", 82, 85),
                                   column("Total", 169, 34.2, Qt::AlignRight)};
    addTransactionsHeader(r, QStringLiteral("Reporte de Transaccines (Resumen)"), cols, QStringLiteral("lblFechaResumen"));
    const QFont f = font(8);
    addLocationBreak(r);
    // The summary totals sum net cost under the "Total" column, with two dotted rules.
    addDocumentTypeGroup(r, QStringLiteral("ppGroup3"), QStringLiteral("Dti_costo_neto"), QStringLiteral("##,###,##0.00"),
                         cols[4], 2);
    Group &transaccion = addTransactionGroup(r, QStringLiteral("ppGroup4"));
    // The summary prints one line per transaction in the transaction group's footer, carrying the
    // sum of its lines' net cost.
    Band &t = transaccion.footer;
    t.add(transactionDate(QStringLiteral("txtFechaResumen"), cols[0].at(0, 4.5)));
    t.add(numberText(QStringLiteral("txtNumeroResumen"), cols[1].at(0, 4.5)));
    t.add(dataText(QStringLiteral("txtReferencia"), cols[2].at(0, 4.5), QStringLiteral("TRI_REFERENCIA"), f));
    t.add(dataText(QStringLiteral("txtConcepto"), cols[3].at(0, 4.5), QStringLiteral("tri_concepto"), f));
    t.add(calc(QStringLiteral("calcTransaccion"), cols[4].at(0, 4.5), CalcKind::Sum, QStringLiteral("DTI_COSTO_NETO"),
               QStringLiteral("ppGroup4"), QStringLiteral("###,###,##0.00"), f));
    t.height = 4.5;
    r.detail.name = QStringLiteral("ppDetailBand2");
    // A zero-height detail band prints nothing for the single lines; only the group bands appear.
    r.detail.height = 0;
    return r;
}

Document printInventoryTransactions(const InventoryTransactionsCriteria &criteria, const QSqlDatabase &db,
                                    const QString &company)
{
    // The dialect is taken from the connection, so the statement is written for that engine.
    const InventoryTransactionsStatement st = composeInventoryTransactions(criteria, Dialect(db), company);
    // When no rows come back, this throws UserError with this message before any layout is built.
    const TableRows rows = rowsOrRefuse(st.query, db, QStringLiteral("No se encontraron transacciones."));
    const bool resumido = criteria.formato == InventoryTransactionsCriteria::Formato::Resumido;
    Report layout = resumido ? inventoryTransactionsSummaryLayout() : inventoryTransactionsDetailLayout();
    // The label name matches the one the chosen layout passed to addTransactionsHeader, so the
    // range lands in that layout's range line.
    layout.setText(resumido ? QStringLiteral("lblFechaResumen") : QStringLiteral("lblfecha"), st.rangoFecha);
    // Runs on the final rows, after the range text is set, and may rewrite the header's location
    // line and hide the telephone and fax.
    nameLocations(layout, rows);
    return layoutReport(layout, rows, Clock::now());
}
