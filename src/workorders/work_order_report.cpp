/*
 * Builds the two printed forms of a work order on the report engine, each laid out over a table of
 * exactly one row. The "Grande" order puts every box on the page header of a Letter page: bold
 * captions, data fields read from the print row by column name, and a sector label that is filled
 * in just before the band prints. The ticket form instead takes the finished ticket lines as one
 * memo value and prints the project's bar code in the summary. Each document function builds its
 * layout fresh and passes it, with its rows and the time, to layoutReport.
 */
#include "workorders/work_order_report.h"

#include "platform/report/engine.h"
#include "platform/report/rows.h"

using namespace report;

namespace {

// One row of the print query as the engine reads rows.
TableRows rowsOf(const QSqlRecord &record)
{
    // Names and values are gathered at the same index, so column i of the table holds value i of
    // the record, and the engine finds each field by that name.
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        fields << record.fieldName(i);
        values << record.value(i);
    }
    // The table holds exactly one row, the print row.
    TableRows rows(fields);
    rows.append(values);
    return rows;
}

} // namespace

Report workOrderLayout()
{
    Report r;
    r.page = PageSetup::letter(false);
    r.page.documentName = QStringLiteral("Orden de Trabajo");
    // All the boxes sit on the page header, and its height of 126.7 must cover the lowest of them:
    // the signature labels start at 117 and are 5 high, so they end at 122.
    Band &h = r.pageHeader;
    h.height = 126.7;
    // Boxes in the right column are placed from the printable width: "RNC:" starts at width - 55
    // and is 12 wide, and its value starts at width - 43 and is 43 wide, so it ends exactly at the
    // right margin.
    const double width = r.page.printableWidth();
    const QFont normal = font(10);
    const QFont bold = font(10, true);
    // Every caption is bold and 5 high; every value uses the normal font, left aligned and
    // vertically centred, with an optional format that only the date passes.
    const auto caption = [&](const char *name, double x, double y, double w, const QString &text) {
        h.add(label(QString::fromLatin1(name), {x, y, w, 5}, text, bold));
    };
    const auto value = [&](const char *name, double x, double y, double w, const char *field,
                           const QString &format = {}) {
        h.add(dataText(QString::fromLatin1(name), {x, y, w, 5}, QString::fromLatin1(field), normal,
                       Qt::AlignLeft | Qt::AlignVCenter, format));
    };

    h.add(dataText(QStringLiteral("txtCompania"), {0, 0, 140, 7}, QStringLiteral("cia_descripcion"), font(14, true)));
    h.add(dataText(QStringLiteral("txtLocalidad"), {0, 7, 140, 6}, QStringLiteral("loc_descripcion"), font(12, true)));
    value("txtLocDireccion", 0, 13, 140, "loc_direccion");
    caption("lblLocTelefono", 0, 18, 20, QStringLiteral("Telefono:"));
    value("txtLocTelefono", 20, 18, 40, "loc_telefono");
    caption("lblLocFax", 62, 18, 10, QStringLiteral("Fax:"));
    value("txtLocFax", 72, 18, 40, "loc_fax");
    caption("lblLocRnc", width - 55, 0, 12, QStringLiteral("RNC:"));
    value("txtLocRnc", width - 43, 0, 43, "loc_rnc");

    h.add(dataText(QStringLiteral("txtTipoProyecto"), {0, 25, width, 6}, QStringLiteral("descripcion_tipo_projecto"),
                   font(12, true)));
    caption("lblCliente", 0, 33, 30, QStringLiteral("CLiente:"));
    value("txtCodigoCliente", 0, 38, 25, "CODIGO_CLIENTE");
    value("txtNombres", 27, 38, 110, "clt_nombres");
    caption("lblProyecto", width - 55, 33, 20, QStringLiteral("Projecto:"));
    value("txtCodigoProyecto", width - 35, 33, 35, "CODIGO_PROYECTO");
    caption("lblFecha", width - 55, 38, 20, QStringLiteral("Fecha:"));
    value("txtFecha", width - 35, 38, 35, "FECHA_INICIO_ESTIMADA", QStringLiteral("dd/mm/yyyy"));
    caption("lblDireccion", 0, 44, 22, QStringLiteral("Direccion:"));
    value("txtDireccion", 22, 44, width - 22, "clt_direccion");
    value("txtCltDescripcion", 0, 49, width, "clt_descripcion");
    caption("lblSectorTitulo", 0, 54, 22, QStringLiteral("Sector:"));
    // The label starts empty because its text joins two columns; beforePrint below fills it in.
    h.add(label(QStringLiteral("lblSector"), {22, 54, 100, 5}, QString(), normal));
    caption("lblTelefono", width - 80, 54, 20, QStringLiteral("Telefono:"));
    value("txtTelefono", width - 60, 54, 60, "clt_telefono");
    caption("lblContacto", 0, 59, 22, QStringLiteral("Contacto:"));
    value("txtContacto", 22, 59, 100, "clt_contacto");
    caption("lblStatus", width - 80, 59, 20, QStringLiteral("Status:"));
    value("txtStatus", width - 60, 59, 60, "descripcion_status_projecto");
    h.add(line(QStringLiteral("lnSeparador"), {0, 66, width, 0.5}));
    caption("lblResponsableTitulo", 0, 69, 42, QStringLiteral("Asesor/Responsable:"));
    // Prints the fixed text "Asesor"; nothing is read from the row.
    h.add(label(QStringLiteral("lblResponsable"), {42, 69, 80, 5}, QStringLiteral("Asesor"), normal));
    caption("lblDescripcion", 0, 75, 26, QStringLiteral("Descripción:"));
    value("txtDescripcion", 26, 75, width - 26, "DESCRIPCION");
    caption("lblComentario", 0, 81, 26, QStringLiteral("Comentario:"));
    // A memo 22 high, from 81 to 103, so OBSERVACION can take several lines, where the description
    // above gets one.
    h.add(memo(QStringLiteral("txtComentario"), {26, 81, width - 26, 22}, QStringLiteral("OBSERVACION"), normal));
    h.add(line(QStringLiteral("lnTecnico"), {10, 116, 70, 0.5}));
    h.add(label(QStringLiteral("lblTecnico"), {10, 117, 70, 5}, QStringLiteral("Tecnico Instalador"), normal,
                Qt::AlignHCenter | Qt::AlignVCenter));
    h.add(line(QStringLiteral("lnSupervisor"), {width - 80, 116, 70, 0.5}));
    h.add(label(QStringLiteral("lblSupervisor"), {width - 80, 117, 70, 5}, QStringLiteral("Supervisor"), normal,
                Qt::AlignHCenter | Qt::AlignVCenter));

    // Sets the label from two columns as "sector, province". For example, sector "Centro" and
    // province "Norte" give "Centro, Norte"; when both are empty the label reads ", ".
    h.beforePrint = [](Report &report, const RowSource &rows, int row) {
        report.setText(QStringLiteral("lblSector"),
                       rows.text(row, QStringLiteral("sec_descripcion")) + QStringLiteral(", ")
                           + rows.text(row, QStringLiteral("pro_descripcion")));
    };
    return r;
}

Document workOrderDocument(const QSqlRecord &printRow, const QDateTime &now)
{
    // A new layout on each call, because beforePrint writes the sector text into this Report.
    Report r = workOrderLayout();
    return layoutReport(r, rowsOf(printRow), now);
}

Report ticketLayout()
{
    Report r;
    r.page.documentName = QStringLiteral("Orden de Trabajo");
    const double width = r.page.printableWidth();
    r.detail.height = 5;
    r.detail.add(memo(QStringLiteral("ppMemo"), {0, 0, width, 5}, QStringLiteral("ticket"), font(10)));
    r.summary.height = 16;
    // The bar code is in the summary band, so it prints once, after the memo, 2 below the top of
    // that band.
    r.summary.add(barcode(QStringLiteral("ppBarCode"), {0, 2, 70, 14}, QStringLiteral("CODIGO_PROYECTO")));
    return r;
}

Document ticketDocument(qlonglong project, const QStringList &lines, const QDateTime &now)
{
    Report r = ticketLayout();
    // The column names are the fields the layout reads: "ticket" for the memo and
    // "CODIGO_PROYECTO" for the bar code.
    TableRows rows({QStringLiteral("ticket"), QStringLiteral("CODIGO_PROYECTO")});
    // The lines are joined with newlines into one value, so a single memo holds them all. The
    // project number is printed as decimal text, so 1234 becomes "1234".
    rows.append({lines.join(u'\n'), QString::number(project)});
    return layoutReport(r, rows, now);
}
