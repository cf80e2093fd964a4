/*
 * Builds and prints the client list. composeClientList writes the SQL over company, location and
 * clients, and clientListLayout describes a landscape letter page with one line per client code
 * and a closing count. printClientList runs the query, refuses an empty result, fills the group
 * label and lays the rows out at the current time. The statement and the layout meet only through
 * field names such as clt_codigo, clt_nombres and cia_descripcion.
 */
#include "reports/client_list/client_list_report.h"

#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/report/engine.h"

using namespace report;

QueryBuilder composeClientList(const ClientListCriteria &c, const Dialect &dialect, const QString &company,
                               const QString &location)
{
    QueryBuilder q(dialect);
    // openStockStatement ends its column list with a comma, so clt.* completes the select list;
    // addStockTables likewise ends the from list with a comma before clientes.
    openStockStatement(q);
    q.line(QStringLiteral("       clt.*"));
    addStockTables(q);
    q.line(QStringLiteral("       clientes clt"));
    // LocationCode::Always binds the location even when it is blank, so exactly one location row
    // is joined. Clients are joined by company only, so they are not filtered by location.
    addStockConditions(q, company, location, LocationCode::Always);
    q.line(QStringLiteral("   and clt.cia_codigo = loc.cia_codigo"));
    q.equalsText(QStringLiteral("clt.clt_codigo"), c.cliente);
    q.equalsText(QStringLiteral("clt.cgr_codigo"), c.grupo);
    // Every ordering starts with the company code; Nombre is the default order set in
    // ClientListCriteria.
    switch (c.orden) {
    case ClientListCriteria::Orden::Codigo:
        q.line(QStringLiteral(" order by clt.cia_codigo,clt.clt_codigo"));
        break;
    case ClientListCriteria::Orden::Nombre:
        q.line(QStringLiteral(" order by clt.cia_codigo,clt.clt_nombres"));
        break;
    case ClientListCriteria::Orden::Apellido:
        q.line(QStringLiteral(" order by clt.cia_codigo,clt.clt_apellidos"));
        break;
    }
    return q;
}

Report clientListLayout()
{
    Report r;
    r.page = landscapeLetter();
    const double width = r.page.printableWidth();
    const QFont f = font(8);
    const QFont bold = font(8, true);

    Band &h = r.pageHeader;
    h.add(dataText(QStringLiteral("txtCompania"), {0, 0, width, 6.5}, QStringLiteral("cia_descripcion"), font(13, true),
                   Qt::AlignCenter));
    h.add(label(QStringLiteral("lblTitulo"), {0, 6.5, width, 5.5}, QStringLiteral("Reporte de Clientes"), font(11, true),
                Qt::AlignCenter));
    const double right = width - 45;
    h.add(label(QStringLiteral("lblFecha"), {right, 0, 14, 4.5}, QStringLiteral("Fecha:"), bold));
    h.add(systemVariable(QStringLiteral("varFecha"), {right + 15, 0, 30, 4.5}, SystemVariable::Date, f));
    h.add(label(QStringLiteral("lblHora"), {right, 4.5, 14, 4.5}, QStringLiteral("Hora:"), bold));
    h.add(systemVariable(QStringLiteral("varHora"), {right + 15, 4.5, 30, 4.5}, SystemVariable::Time, f));
    h.add(label(QStringLiteral("lblPagina"), {right, 9, 14, 4.5}, QStringLiteral("Pagina:"), bold));
    h.add(systemVariable(QStringLiteral("varPagina"), {right + 15, 9, 30, 4.5}, SystemVariable::PageNumber, f));
    h.add(label(QStringLiteral("lblGrupo"), {0, 13, 120, 4.5}, QString(), bold));

    struct Column
    {
        const char *heading;
        const char *field;
        double left, width;
    };
    // An empty field marks the name column, which has no single database field and is filled in
    // code from the first and last names.
    const Column columns[] = {{"CODIGO", "Clt_codigo", 0, 22},
                              {"NOMBRE", "", 24, 70},
                              {"DIRECCION", "Clt_direccion", 96, 85},
                              {"TELEFONO", "Clt_telefono", 183, 28},
                              {"CONTACTO", "CLT_CONTACTO", 213, 53.7}};
    h.add(line(QStringLiteral("lnArriba"), {0, 18.5, width, 0.5}, LineStyle::Dotted, 0.3));
    for (const Column &c : columns)
        h.add(label(QStringLiteral("lblColumna") + QLatin1String(c.heading), {c.left, 19.2, c.width, 4.5},
                    QLatin1String(c.heading), bold));
    h.add(line(QStringLiteral("lnAbajo"), {0, 23.9, width, 0.5}, LineStyle::Dotted, 0.3));
    h.height = 25.5;

    // Grouping on Clt_codigo puts each client's line in the group header and leaves the detail
    // band at zero height, so one line prints for each change of Clt_codigo.
    Group &cliente = r.addGroup(QStringLiteral("ppGroup3"), QStringLiteral("Clt_codigo"));
    cliente.outline = false;
    cliente.keepTogether = false;
    cliente.header.name = QStringLiteral("ppGroupHeaderBand3");
    cliente.footer.name = QStringLiteral("ppGroupFooterBand3");
    for (const Column &c : columns) {
        if (*c.field)
            cliente.header.add(dataText(QStringLiteral("txt") + QLatin1String(c.field), {c.left, 0, c.width, 4.5},
                                        QLatin1String(c.field), f));
        else
            cliente.header.add(label(QStringLiteral("lblNombre"), {c.left, 0, c.width, 4.5}, QString(), f));
    }
    cliente.header.height = 4.5;
    // Runs before each group header prints and writes the row's first names, a blank and its last
    // names into lblNombre.
    cliente.header.beforePrint = [](Report &layout, const RowSource &rows, int row) {
        layout.setText(QStringLiteral("lblNombre"), rows.text(row, QStringLiteral("clt_nombres")) + u' ' +
                                                        rows.text(row, QStringLiteral("clt_apellidos")));
    };
    r.detail.height = 0;

    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, width, 0.5}, LineStyle::Dotted, 0.3));
    r.summary.add(label(QStringLiteral("lblCantidad"), {0, 2, 32, 5}, QStringLiteral("Cantidad Clientes:"), bold));
    // Counts CLT_CODIGO over all rows in the summary and formats the count with thousands
    // separators.
    r.summary.add(calc(QStringLiteral("ppDBCalc1"), {33, 2, 20, 5}, CalcKind::Count, QStringLiteral("CLT_CODIGO"),
                       QString(), QStringLiteral("#,###,##0"), bold, Qt::AlignLeft | Qt::AlignVCenter));
    r.summary.height = 8;
    return r;
}

Document printClientList(const ClientListCriteria &criteria, const QSqlDatabase &db, const QString &company,
                         const QString &location)
{
    const QueryBuilder q = composeClientList(criteria, Dialect(db), company, location);
    // An empty result throws UserError with this message before any layout is built.
    const TableRows rows = rowsOrRefuse(q, db, QStringLiteral("No se encontraron registros."));
    Report layout = clientListLayout();
    // The group description comes from the form rather than the query, so it is set on the label
    // after the layout is built.
    layout.setText(QStringLiteral("lblGrupo"), criteria.descripcionGrupo);
    return layoutReport(layout, rows, Clock::now());
}
