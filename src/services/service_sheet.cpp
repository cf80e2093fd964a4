/*
 * Prints the sheet of a service request. serviceSheetRow reads one row joining the request with
 * its company, location, type, project, supervisor, phase and client (with the client's group,
 * province and sector), chosen by the request's key. serviceSheetLayout describes a half-letter
 * page with header, detail and footer bands. serviceSheetDocument adds the client's name from the
 * lookup and lays out that single row. serviceSheetsDocument joins the sheets of several rows into
 * one document, with one outline entry per request pointing at the first page of its sheet.
 */
#include "service_sheet.h"

#include "data/lookups.h"
#include "platform/db/sqlrun.h"
#include "platform/report/engine.h"
#include "platform/report/rows.h"

#include <QSqlQuery>

using namespace report;

namespace {

// Only the request, its type, its company and its location are required:
// a request without project, phase, supervisor or client, or a client
// without group, province or sector, still has its sheet with those empty.
const QString SheetStatement = QStringLiteral(
    "select cia.cia_descripcion, loc.loc_descripcion, loc.loc_direccion, loc.loc_telefono, loc.loc_rnc,"
    " loc.loc_fax, ss.*, tdo.tdo_descripcion, prj.descripcion as descripcion_projecto,"
    " rec.descripcion as descripcion_supervisor, fas.descripcion as descripcion_fase,"
    " clt.clt_nombres, clt.clt_apellidos, clt.clt_direccion, clt.clt_telefono, clt.clt_descripcion, clt.clt_fax,"
    " clt.clt_contacto, clt.clt_rnc, clt.pro_codigo, clt.sec_codigo, clt.cgr_codigo, cgr.cgr_descripcion,"
    " pro.pro_descripcion, sec.sec_descripcion"
    " from companias cia"
    " join localidades loc on loc.cia_codigo = cia.cia_codigo"
    " join solicitud_servicio ss on ss.codigo_compania = loc.cia_codigo and ss.codigo_localidad = loc.loc_codigo"
    " join tipos_documentos tdo on tdo.cia_codigo = ss.codigo_compania"
    " and tdo.tdo_codigo = ss.codigo_tipo_documento"
    " left join projecto prj on prj.codigo_compania = ss.codigo_compania"
    " and prj.codigo_localidad = ss.codigo_localidad and prj.codigo_proyecto = ss.codigo_projecto"
    " left join recurso rec on rec.codigo_compania = ss.codigo_compania"
    " and rec.codigo_recurso = ss.codigo_recurso_supervisor"
    " left join fase fas on fas.codigo_compania = ss.codigo_compania and fas.codigo_fase = ss.codigo_fase"
    " left join clientes clt on clt.cia_codigo = ss.codigo_compania and clt.clt_codigo = ss.codigo_cliente"
    " left join clientes_grupos cgr on cgr.cia_codigo = clt.cia_codigo and cgr.cgr_codigo = clt.cgr_codigo"
    " left join provincias_pueblos pro on pro.cia_codigo = clt.cia_codigo and pro.pro_codigo = clt.pro_codigo"
    " left join sectores sec on sec.cia_codigo = clt.cia_codigo and sec.pro_codigo = clt.pro_codigo"
    " and sec.sec_codigo = clt.sec_codigo and sec.loc_codigo = pro.loc_codigo"
    " where cia.cia_codigo = ? and loc.loc_codigo = ? and ss.codigo_tipo_documento = ?"
    " and ss.numero_solicitud_servicio = ?"
    // A province code kept in several locations: the client's own location first.
    " order by case when pro.loc_codigo = clt.loc_codigo then 0 else 1 end, pro.loc_codigo");

// The extra column that carries the looked-up client name. It is appended after the record's own
// columns, and the detail band's beforePrint reads it back by this name.
const QString ClienteField = QStringLiteral("lblcliente_texto");

// Turns one record into a one-row table. Its columns are the record's fields in their order,
// followed by ClienteField holding cliente, so the layout reads query columns and the looked-up
// name from the same row source.
TableRows rowsOf(const QSqlRecord &record, const QString &cliente)
{
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        fields << record.fieldName(i);
        values << record.value(i);
    }
    fields << ClienteField;
    values << cliente;
    TableRows rows(fields);
    rows.append(values);
    return rows;
}

} // namespace

// The key is bound in the order of the statement's placeholders: company, location, type, number.
// Only the first row is kept, and the statement's order by makes that the province of the client's
// own location when the code exists in several. Returns nullopt when no row matches, for instance
// when the type row is missing, because that join is inner.
std::optional<QSqlRecord> serviceSheetRow(const QSqlDatabase &db, const ServiceRequestKey &key)
{
    QSqlQuery q = execBound(db, SheetStatement, {key.cia, key.loc, key.tdo, key.numero});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

Report serviceSheetLayout(bool piezas)
{
    Report r;
    r.page = PageSetup::halfLetter();
    r.page.documentName = QStringLiteral("Solicitud de Servicio");
    const double width = r.page.printableWidth(); // 203.2
    const QFont normal = font(8);
    const QFont bold = font(8, true);
    // Start of the right-hand column: a 22-wide caption followed by a 40-wide value. With the
    // width of 203.2, captions sit at 141.2 and values run from 163.2 to the edge.
    const double right = width - 62; // the right-hand column of the detail rows

    // --- header: the location's letterhead and the type as the title
    Band &h = r.pageHeader;
    // The height reaches the bottom of the title, which starts at 15 and is 6 high.
    h.height = 21;
    h.add(dataText(QStringLiteral("txtLocalidad"), {0, 0, width, 6}, QStringLiteral("loc_descripcion"), font(12, true),
                   Qt::AlignHCenter | Qt::AlignVCenter));
    h.add(dataText(QStringLiteral("txtLocDireccion"), {0, 6, width, 4}, QStringLiteral("loc_direccion"), normal,
                   Qt::AlignHCenter | Qt::AlignVCenter));
    // Phone and fax are placed around the page centre: the phone pair runs from 60 to 4 units left
    // of centre, and the fax pair from 4 to 54 units right of it.
    h.add(label(QStringLiteral("lblLocTelefono"), {width / 2 - 60, 10, 16, 4}, QStringLiteral("Telefono:"), bold));
    h.add(dataText(QStringLiteral("txtLocTelefono"), {width / 2 - 44, 10, 40, 4}, QStringLiteral("loc_telefono"), normal));
    h.add(label(QStringLiteral("lblLocFax"), {width / 2 + 4, 10, 10, 4}, QStringLiteral("Fax:"), bold));
    h.add(dataText(QStringLiteral("txtLocFax"), {width / 2 + 14, 10, 40, 4}, QStringLiteral("loc_fax"), normal));
    h.add(dataText(QStringLiteral("txtTitulo"), {0, 15, width, 6}, QStringLiteral("tdo_descripcion"), font(11, true),
                   Qt::AlignHCenter | Qt::AlignVCenter));

    // --- detail: the request, row by row
    Band &d = r.detail;
    // The height is the bottom of the technician memo (75 + 18).
    d.height = 93;
    // Every caption and value is 4.5 high, and the rows below step 5 apart.
    const auto caption = [&](const char *name, double x, double y, double w, const QString &text) {
        d.add(label(QString::fromLatin1(name), {x, y, w, 4.5}, text, bold));
    };
    const auto value = [&](const char *name, double x, double y, double w, const char *field,
                           const QString &format = {}) {
        d.add(dataText(QString::fromLatin1(name), {x, y, w, 4.5}, QString::fromLatin1(field), normal,
                       Qt::AlignLeft | Qt::AlignVCenter, format));
    };
    // 1
    caption("lblClienteTitulo", 0, 0, 18, QStringLiteral("CLiente:"));
    // Left empty here, because beforePrint writes the client's code and name into it for each row.
    // The width right - 20 leaves a 2-unit gap before the right-hand column.
    d.add(label(QStringLiteral("lblcliente"), {18, 0, right - 20, 4.5}, QString(), normal));
    caption("lblOrden", right, 0, 22, QStringLiteral("Orden No.:"));
    d.add(dataText(QStringLiteral("txtNumero"), {right + 22, 0, 40, 4.5}, QStringLiteral("NUMERO_SOLICITUD_SERVICIO"),
                   font(10, true)));
    // 2
    caption("lblDireccion", 0, 5, 18, QStringLiteral("Direccion:"));
    value("txtDireccion", 18, 5, right - 20, "clt_direccion");
    caption("lblFecha", right, 5, 22, QStringLiteral("Fecha:"));
    value("txtFecha", right + 22, 5, 40, "FECHA_INICIO_ESTIMADA", QStringLiteral("dd/mm/yyyy"));
    // 3
    value("txtCltDescripcion", 18, 10, right - 20, "clt_descripcion");
    // The text shown is replaced for each row by beforePrint with the group's description.
    d.add(label(QStringLiteral("lblGrupo"), {right, 10, 62, 4.5}, QStringLiteral("Grupo: "), normal));
    // 4
    caption("lblSectorTitulo", 0, 15, 18, QStringLiteral("Sector:"));
    d.add(label(QStringLiteral("lblSector"), {18, 15, right - 20, 4.5}, QString(), normal));
    caption("lblContacto", right, 15, 22, QStringLiteral("Contacto:"));
    value("txtContacto", right + 22, 15, 40, "CONTACTO");
    // 5
    caption("lblTelefono", 0, 20, 18, QStringLiteral("Telefono:"));
    value("txtTelefono", 18, 20, 50, "clt_telefono");
    caption("lblHoraInicio", 80, 20, 20, QStringLiteral("Hora Inicio:"));
    value("txtHoraInicio", 100, 20, 22, "HORA_INICIO");
    // The underline sits at the bottom edge of row 5 (20 + 4.5); the end hour gets the same one.
    d.add(line(QStringLiteral("lnHoraInicio"), {100, 24.5, 22, 0.3}));
    caption("lblHoraFin", right, 20, 22, QStringLiteral("Hora Fin:"));
    value("txtHoraFin", right + 22, 20, 22, "HORA_FIN");
    d.add(line(QStringLiteral("lnHoraFin"), {right + 22, 24.5, 22, 0.3}));
    // 6
    d.add(rectangle(QStringLiteral("shpProjecto"), {0, 26.5, width, 6}));
    caption("lblProjecto", 1, 27.2, 18, QStringLiteral("Projecto:"));
    value("txtProjecto", 19, 27.2, 18, "CODIGO_PROJECTO");
    value("txtDescripcionProjecto", 38, 27.2, width - 40, "descripcion_projecto");
    // 7
    caption("lblDescripcion", 0, 34, 22, QStringLiteral("Descripcion:"));
    // The description occupies 34 to 46, just above the pieces caption at 47.
    d.add(memo(QStringLiteral("ppDBMemo1"), {22, 34, width - 22, 12}, QStringLiteral("OBSERVACION"), normal));
    // 8: room for four pieces written by hand
    d.add(label(QStringLiteral("ppLabel12"), {0, 47, 20, 4.5}, QStringLiteral("Piezas:"), bold));
    const double half = width / 2;
    // Pair 0 uses the first two names and pair 1 the last two: a quantity heading, then a
    // description heading.
    const char *headings[] = {"ppLabel18", "ppLabel19", "ppLabel20", "ppLabel21"};
    for (int pair = 0; pair < 2; ++pair) {
        const double x = pair * half;
        d.add(label(QString::fromLatin1(headings[pair * 2]), {x, 52, 22, 4.5}, QStringLiteral("Cantidad"), bold));
        d.add(label(QString::fromLatin1(headings[pair * 2 + 1]), {x + 24, 52, 60, 4.5}, QStringLiteral("Descripcion"),
                    bold));
        for (int row = 0; row < 2; ++row) {
            const double y = 57 + row * 6;
            // Each cell makes two boxes: the quantity box gets the number box and the description
            // box gets box + 1. Pair 0 gives 6,7 and 8,9, pair 1 gives 10,11 and 12,13, which is
            // exactly the range hidden below. Row 0 is at y 57 and row 1 at y 63.
            const int box = 6 + pair * 4 + row * 2;
            d.add(rectangle(QStringLiteral("ppShape%1").arg(box), {x, y, 22, 5}));
            // The description box ends 4 units before the half of the page. With a half of 101.6
            // it is 73.6 wide.
            d.add(rectangle(QStringLiteral("ppShape%1").arg(box + 1), {x + 24, y, half - 28, 5}));
        }
    }
    // Without pieces, the caption, headings and boxes are hidden rather than left out. The detail
    // height stays at 93.
    if (!piezas) {
        for (const char *name : {"ppLabel12", "ppLabel18", "ppLabel19", "ppLabel20", "ppLabel21"})
            r.setVisible(QString::fromLatin1(name), false);
        for (int box = 6; box <= 13; ++box)
            r.setVisible(QStringLiteral("ppShape%1").arg(box), false);
    }
    // 9: the technician's report, or four dashed lines to write it by hand
    caption("lblComentarioTecnico", 0, 70, 45, QStringLiteral("Comentario del Técnico:"));
    d.add(memo(QStringLiteral("ppDBMemo2"), {0, 75, width, 18}, QStringLiteral("COMENTARIO_TECNICO"), normal));
    // Four lines of 110 dashes, 4.5 apart, from 75 to 93, covering the memo's area. Their names
    // ppShape2 to ppShape5 do not overlap the piece boxes 6 to 13, so each visibility call reaches
    // only one group.
    const QString dashes(110, u'-');
    for (int i = 0; i < 4; ++i)
        d.add(label(QStringLiteral("ppShape%1").arg(2 + i), {0, 75 + i * 4.5, width, 4.5}, dashes, normal));

    // Runs for each row before it is printed. It fills the client, group and sector labels. It
    // then shows either the technician's memo or the dashed lines, never both. A comment made only
    // of blanks counts as none, so the lines show.
    d.beforePrint = [](Report &report, const RowSource &rows, int row) {
        // The label shows the code, two spaces, then the name. With a blank code the name was
        // never looked up, so only the spaces remain.
        report.setText(QStringLiteral("lblcliente"), rows.text(row, QStringLiteral("CODIGO_CLIENTE"))
                                                         + QStringLiteral("  ") + rows.text(row, ClienteField));
        report.setText(QStringLiteral("lblGrupo"), QStringLiteral("Grupo: ") + rows.text(row, QStringLiteral("cgr_descripcion")));
        // The label shows "sector, province". When the client has neither, because the joins are
        // left joins, the label shows just ", ".
        report.setText(QStringLiteral("lblSector"), rows.text(row, QStringLiteral("sec_descripcion")) + QStringLiteral(", ")
                                                        + rows.text(row, QStringLiteral("pro_descripcion")));
        const bool hasReport = !rows.text(row, QStringLiteral("COMENTARIO_TECNICO")).trimmed().isEmpty();
        report.setVisible(QStringLiteral("ppDBMemo2"), hasReport);
        for (int i = 2; i <= 5; ++i)
            report.setVisible(QStringLiteral("ppShape%1").arg(i), !hasReport);
    };

    // --- footer: the two signatures
    Band &f = r.pageFooter;
    // The signature lines lie at 6 with their captions below, from 7 to 11.5. The technician's
    // block mirrors the receiver's, 10 units from the right edge instead of the left.
    f.height = 12;
    f.add(line(QStringLiteral("lnRecibido"), {10, 6, 70, 0.3}));
    f.add(label(QStringLiteral("lblRecibido"), {10, 7, 70, 4.5}, QStringLiteral("Recibido Por"), normal,
                Qt::AlignHCenter | Qt::AlignVCenter));
    f.add(line(QStringLiteral("lnTecnico"), {width - 80, 6, 70, 0.3}));
    f.add(label(QStringLiteral("lblFirmaTecnico"), {width - 80, 7, 70, 4.5}, QStringLiteral("Firma del Técnico"), normal,
                Qt::AlignHCenter | Qt::AlignVCenter));
    return r;
}

Document serviceSheetDocument(const QSqlRecord &row, bool piezas, const QDateTime &now)
{
    const QString codigo = row.value(QStringLiteral("codigo_cliente")).toString();
    // A code that is blank after trimming skips the lookup, so the name column is empty.
    const QString cliente = codigo.trimmed().isEmpty() ? QString() : BuscaCliente(codigo);
    // A fresh layout is built for each sheet. Each layout therefore applies its own piezas
    // visibility and receives its own per-row texts from beforePrint.
    Report r = serviceSheetLayout(piezas);
    return layoutReport(r, rowsOf(row, cliente), now);
}

Document serviceSheetsDocument(const QList<QSqlRecord> &rows, bool piezas, const QDateTime &now)
{
    Document all;
    // The page setup comes from a layout built with the same piezas flag, so the combined document
    // matches each sheet. Every sheet and the whole document carry the same printing time.
    all.setup = serviceSheetLayout(piezas).page;
    all.printedAt = now;
    for (const QSqlRecord &row : rows) {
        Document sheet = serviceSheetDocument(row, piezas, now);
        // The count of pages collected so far, taken before this sheet's pages are added, is where
        // its pages begin. The outline entry therefore points at the sheet's first page.
        const int first = all.pageCount();
        all.outline << OutlineNode{QStringLiteral("Orden No. %1").arg(row.value(QStringLiteral("numero_solicitud_servicio")).toString()),
                                   first, {}};
        // The pages are moved out of the sheet, which is dropped after this pass.
        for (Page &page : sheet.pages)
            all.pages.push_back(std::move(page));
    }
    return all;
}
