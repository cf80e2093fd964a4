/*
 * Builds and lays out the three service request reports. composeServicesReport turns the criteria
 * into a filtered, joined and ordered query plus header texts. servicesReportLayout picks the list
 * layout or the landscape grouped layout. printServicesReport runs the query, fills the header
 * labels and installs group-header hooks that fetch technician or phase names through a per-run
 * cache. Client names are added last, per detail row. Layouts and hooks find elements by name, so
 * the names given in the layout functions must match those used in printServicesReport.
 */
#include "service_requests_report.h"

#include "reports/common/client_names.h"

#include "data/lookups.h"
#include "data/service_request_statements.h"

#include <QHash>

using namespace report;

ServicesReportStatement composeServicesReport(ServicesReport kind, const ServicesReportCriteria &c,
                                              const Dialect &dialect, const QString &company)
{
    // The location header is worked out up front. The date-range and document texts are filled in
    // further down.
    ServicesReportStatement st{QueryBuilder(dialect), {}, locationHeader(c.localidad, c.descripcionLocalidad), {}};
    QueryBuilder &q = st.query;
    // Both grouped kinds filter by technician and phase. The plain list ignores those boxes and is
    // the only kind that filters on warranty.
    const bool grouped = kind != ServicesReport::Lista;
    // Conditions are appended as " and ..." text after this opening, as the warranty line shows,
    // so the opening must come first.
    openServiceRequestsStatement(q, company);
    q.equalsText(QStringLiteral("ser.codigo_localidad"), c.localidad);
    q.equalsNumber(QStringLiteral("ser.codigo_projecto"), c.projecto, QStringLiteral("Projecto"));
    q.equalsText(QStringLiteral("ser.codigo_cliente"), c.cliente);
    q.equalsNumber(QStringLiteral("ser.codigo_status_servicio"), c.status, QStringLiteral("Status Servicio"));
    if (grouped)
        q.equalsNumber(QStringLiteral("ser.codigo_recurso_tecnico"), c.recurso, QStringLiteral("Recurso"));
    // The returned header text is later set on lblrangofecha.
    st.rangoFecha = addDateRanges(q, QStringLiteral("ser"), c.fechas, DateRangeHeader::AllRanges);
    q.numberFrom(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroDesde, QStringLiteral("Número Desde"));
    q.numberTo(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroHasta, QStringLiteral("Número Hasta"));
    if (kind == ServicesReport::Lista && c.garantia != ServicesReportCriteria::Garantia::Todos)
        q.bound(QStringLiteral(" and ser.ind_garantia = ?"),
                {c.garantia == ServicesReportCriteria::Garantia::EnGarantia ? QStringLiteral("S")
                                                                            : QStringLiteral("N")});
    if (grouped)
        q.equalsNumber(QStringLiteral("ser.codigo_fase"), c.fase, QStringLiteral("Fase"));
    // The document description reaches the header only when equalsText returns true for the
    // document type.
    if (q.equalsText(QStringLiteral("ser.codigo_tipo_documento"), c.tipoDocumento))
        st.documento = c.descripcionDocumento;
    addServiceRequestJoins(q);
    // Every ordering ends with location, document type and request number, so rows inside a
    // technician or phase group keep the plain list's order.
    switch (kind) {
    case ServicesReport::Lista:
        q.line(QStringLiteral(" order by ser.codigo_localidad,ser.codigo_tipo_documento,ser.numero_solicitud_servicio"));
        break;
    case ServicesReport::PorRecurso:
        // Requests without a technician first on every engine, as on the
        // company's own server.
        q.line(QStringLiteral(" order by case when ser.codigo_recurso_tecnico is null then 0 else 1 end,"
                              "ser.codigo_recurso_tecnico,ser.codigo_localidad,ser.codigo_tipo_documento,"
                              "ser.numero_solicitud_servicio"));
        break;
    // As for technicians, rows with no phase sort first. The group header prints these with the
    // text "Sin fase especificada".
    case ServicesReport::PorFase:
        q.line(QStringLiteral(" order by case when ser.codigo_fase is null then 0 else 1 end,"
                              "ser.codigo_fase,ser.codigo_localidad,ser.codigo_tipo_documento,"
                              "ser.numero_solicitud_servicio"));
        break;
    }
    return st;
}

namespace {

enum Column { Numero, Cliente, FechaInicio, FechaFin, HoraInicio, HoraFin, Garantia, Status };

// Each entry holds a column's title, left edge, width, alignment and header label name. The detail
// band's at() lambda places fields under these entries by index: 0 Número through 5 Status, so
// at(2) is Fecha Inicio.
const QList<ReportColumn> &listColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Número"), 0, 16, Qt::AlignRight, QStringLiteral("lblnumero")},
        {QStringLiteral("Cliente"), 19, 88, Qt::AlignLeft, QStringLiteral("lblcliente_titulo")},
        {QStringLiteral("Fecha Inicio"), 109, 20, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Fecha Fin"), 130, 20, Qt::AlignLeft, QStringLiteral("lblfechafin")},
        {QStringLiteral("Garantía"), 151, 16, Qt::AlignCenter, QStringLiteral("lblgarantia")},
        {QStringLiteral("Status"), 169, 34, Qt::AlignLeft, QStringLiteral("lblstatus")},
    };
    return all;
}

// By technician and by phase: the first line's columns, then the two memo
// headings of the second line.
const QList<ReportColumn> &groupedColumns()
{
    // Indexes 1 and 2 are the headings of the two memos on the detail's second line. Indexes 3 to
    // 8 sit over the first line's dates, hours, warranty and status.
    static const QList<ReportColumn> all{
        {QStringLiteral("Servicio"), 0, 16, Qt::AlignRight, QStringLiteral("lblservicio")},
        {QStringLiteral("Descripcion del Servicio"), 19, 60, Qt::AlignLeft, QStringLiteral("lbldescripcion")},
        {QStringLiteral("Comentario del Técnico"), 81, 60, Qt::AlignLeft, QStringLiteral("lblcomentario")},
        {QStringLiteral("Fecha Inicio"), 143, 20, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Fecha Fin"), 164, 20, Qt::AlignLeft, QStringLiteral("lblfechafin")},
        {QStringLiteral("Hora Inicio"), 185, 19, Qt::AlignLeft, QStringLiteral("lblhorainicio")},
        {QStringLiteral("Hora Fin"), 205, 15, Qt::AlignLeft, QStringLiteral("lblhorafin")},
        {QStringLiteral("Garantía"), 221, 15, Qt::AlignCenter, QStringLiteral("lblgarantia")},
        {QStringLiteral("Status"), 237, 29.7, Qt::AlignLeft, QStringLiteral("lblstatus")},
    };
    return all;
}

// A cell one text line (4.5) high; top defaults to the band's first line.
QRectF cell(double left, double width, double top = 0)
{
    return {left, top, width, 4.5};
}

// A bold count of request numbers with a "Servicio(s)" caption beside it. The summary passes an
// empty reset group, and the group footer passes ppGroup1.
void addCountLine(Band &band, const QString &name, const QString &resetGroup, double top)
{
    band.add(calc(name, {0, top, 16, 4.5}, CalcKind::Count, QStringLiteral("NUMERO_SOLICITUD_SERVICIO"), resetGroup,
                  QStringLiteral("###,##0"), font(8, true)));
    band.add(label(name + QStringLiteral("Texto"), {19, top, 30, 4.5}, QStringLiteral("Servicio(s)"), font(8, true)));
}

void addSummary(Report &r)
{
    // A rule across the full printable width, with the report-wide count at top 2 below it.
    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, r.page.printableWidth(), 0.5}));
    addCountLine(r.summary, QStringLiteral("ppDBCalc2"), QString(), 2);
    r.summary.height = 8;
}

// The header's extra texts: the document type and, in the technician
// report, the phase.
void addHeaderTexts(Report &r, bool withPhase)
{
    // Both texts are right-aligned in the last 80 units of the header, with the phase (top 8.5)
    // just above the document type (top 13).
    const double width = r.page.printableWidth();
    // Left empty here; printServicesReport sets lbldocumento from the statement.
    r.pageHeader.add(label(QStringLiteral("lbldocumento"), {width - 80, 13, 80, 4.5}, QString(), font(8, true),
                           Qt::AlignRight | Qt::AlignVCenter));
    if (withPhase)
        r.pageHeader.add(label(QStringLiteral("lblfase"), {width - 80, 8.5, 80, 4.5}, QStringLiteral("Fase"),
                               font(8, true), Qt::AlignRight | Qt::AlignVCenter));
}

Report listLayout()
{
    Report r;
    r.page = PageSetup::letter(false);
    addStandardHeader(r, QStringLiteral("Reporte de Servicios"), listColumns(), true);
    addHeaderTexts(r, false);
    Group &numero = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("NUMERO_SOLICITUD_SERVICIO"));
    // Nothing printed above or below a request: the group keeps its lines
    // together and gives the outline a node per request.
    numero.header.height = 0;
    numero.footer.visible = false;

    const QFont f = font(8);
    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    // Places a field under the header column of the given index. For example, at(2) gives left 109
    // and width 20, under Fecha Inicio.
    const auto at = [](int c, double top = 0) { return listColumns()[c].at(top, 4.5); };
    d.add(dataText(QStringLiteral("txtNumero"), at(0), QStringLiteral("NUMERO_SOLICITUD_SERVICIO"), f,
                   Qt::AlignRight | Qt::AlignVCenter));
    // The client column is split. The code takes the first 14 units, and from 34 a label is filled
    // per row with the client's name by layoutWithClientNames.
    d.add(dataText(QStringLiteral("txtCodigoCliente"), cell(19, 14), QStringLiteral("CODIGO_CLIENTE"), f));
    d.add(label(QStringLiteral("lblCliente"), cell(34, 73), QString(), f));
    d.add(dateField(QStringLiteral("txtFechaInicio"), at(2), QStringLiteral("FECHA_INICIO"), f));
    d.add(dateField(QStringLiteral("txtFechaFin"), at(3), QStringLiteral("FECHA_FIN"), f));
    d.add(dataText(QStringLiteral("txtGarantia"), at(4), QStringLiteral("IND_GARANTIA"), f, Qt::AlignCenter));
    d.add(dataText(QStringLiteral("txtStatus"), at(5), QStringLiteral("descripcion_status_servicio"), f));
    // The observation memo runs on the second line (top 5), from the client column at 19 to the
    // right edge of the printable width.
    Element observacion = memo(QStringLiteral("mmObservacion"), {19, 5, r.page.printableWidth() - 19, 4.5},
                               QStringLiteral("OBSERVACION"), f);
    observacion.alignment = Qt::AlignJustify | Qt::AlignTop;
    d.add(observacion);
    d.height = 10;
    addSummary(r);
    return r;
}

Report groupedLayout(ServicesReport kind)
{
    const bool porRecurso = kind == ServicesReport::PorRecurso;
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r,
                      porRecurso ? QStringLiteral("Reporte de Servicios por Recursos/Tecnicos")
                                 : QStringLiteral("Reporte de Servicios por Fases"),
                      groupedColumns(), true);
    addHeaderTexts(r, porRecurso);

    // Groups break on the technician or phase code, the same column the query sorts by right after
    // its null check.
    Group &grupo = r.addGroup(QStringLiteral("ppGroup1"), porRecurso ? QStringLiteral("CODIGO_RECURSO_TECNICO")
                                                                     : QStringLiteral("CODIGO_FASE"));
    grupo.header.name = QStringLiteral("ppGroupHeaderBand1");
    grupo.header.add(dataText(QStringLiteral("txtGrupo"), {0, 1, 16, 5},
                              porRecurso ? QStringLiteral("CODIGO_RECURSO_TECNICO") : QStringLiteral("CODIGO_FASE"),
                              font(9, true), Qt::AlignRight | Qt::AlignVCenter));
    // The name label starts empty; the beforePrint hook in printServicesReport fills it for each
    // group. The phase report reuses the name lblfase here, and since addHeaderTexts is called
    // without the phase for that kind, no header label shares the name.
    grupo.header.add(label(porRecurso ? QStringLiteral("lblRecurso") : QStringLiteral("lblfase"), {19, 1, 150, 5},
                           QString(), font(9, true)));
    grupo.header.height = 6.5;
    grupo.footer.name = QStringLiteral("ppGroupFooterBand1");
    grupo.footer.add(line(QStringLiteral("lnGrupo"), {0, 0.5, 50, 0.3}));
    // The per-group count passes ppGroup1 as its reset group, unlike the report-wide summary
    // count.
    addCountLine(grupo.footer, QStringLiteral("ppDBCalc1"), QStringLiteral("ppGroup1"), 1.5);
    grupo.footer.height = 7.5;

    const QFont f = font(8);
    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    const auto at = [](int c, double top = 0) { return groupedColumns()[c].at(top, 4.5); };
    d.add(dataText(QStringLiteral("txtNumero"), at(0), QStringLiteral("NUMERO_SOLICITUD_SERVICIO"), f,
                   Qt::AlignRight | Qt::AlignVCenter));
    d.add(dataText(QStringLiteral("txtCodigoCliente"), cell(19, 14), QStringLiteral("CODIGO_CLIENTE"), f));
    // The client name spans 34 to 141, across the description and comment headings, ending just
    // before Fecha Inicio's column at 143.
    d.add(label(QStringLiteral("lblCliente"), cell(34, 107), QString(), f));
    d.add(dateField(QStringLiteral("txtFechaInicio"), at(3), QStringLiteral("FECHA_INICIO"), f));
    d.add(dateField(QStringLiteral("txtFechaFin"), at(4), QStringLiteral("FECHA_FIN"), f));
    d.add(dataText(QStringLiteral("txtHoraInicio"), at(5), QStringLiteral("HORA_INICIO"), f));
    d.add(dataText(QStringLiteral("txtHoraFin"), at(6), QStringLiteral("HORA_FIN"), f));
    d.add(dataText(QStringLiteral("txtGarantia"), at(7), QStringLiteral("IND_GARANTIA"), f, Qt::AlignCenter));
    d.add(dataText(QStringLiteral("txtStatus"), at(8), QStringLiteral("descripcion_status_servicio"), f));
    // at(1, 5) and at(2, 5) put the two memos on the second line, under the description and
    // comment headings.
    Element observacion = memo(QStringLiteral("mmObservacion"), at(1, 5), QStringLiteral("OBSERVACION"), f);
    observacion.alignment = Qt::AlignJustify | Qt::AlignTop;
    d.add(observacion);
    Element comentario = memo(QStringLiteral("mmComentario"), at(2, 5), QStringLiteral("COMENTARIO_TECNICO"), f);
    comentario.alignment = Qt::AlignJustify | Qt::AlignTop;
    d.add(comentario);
    d.height = 10;
    addSummary(r);
    return r;
}

// The descriptions of a kind of code, read once per code.
class Descriptions
{
public:
    Descriptions(CodeKind kind, QSqlDatabase db, QString company)
        : kind_(kind), db_(std::move(db)), company_(std::move(company))
    {
    }
    QString of(const QString &code)
    {
        // On a miss, descriptionOf runs once and its result is stored, even an empty one, so the
        // same code is never queried twice.
        auto it = cache_.find(code);
        if (it == cache_.end())
            it = cache_.insert(code, descriptionOf(db_, company_, kind_, {code}));
        return *it;
    }

private:
    CodeKind kind_;
    QSqlDatabase db_;
    QString company_;
    QHash<QString, QString> cache_;
};

// A code of the row; blank when null (some drivers read a null number as 0).
QString codeOf(const RowSource &rows, int row, const QString &field)
{
    // A null code_fase gives "" rather than "0". The hooks turn that into a blank technician name
    // or "Sin fase especificada".
    const QVariant value = rows.value(row, field);
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

Report servicesReportLayout(ServicesReport kind)
{
    return kind == ServicesReport::Lista ? listLayout() : groupedLayout(kind);
}

Document printServicesReport(ServicesReport kind, const ServicesReportCriteria &criteria, const QSqlDatabase &db,
                             const QString &company)
{
    // The dialect is taken from the same database the query later runs on.
    const ServicesReportStatement st = composeServicesReport(kind, criteria, Dialect(db), company);
    Report layout = servicesReportLayout(kind);
    QSqlQuery query = st.query.exec(db);
    const TableRows rows(query);
    layout.setText(QStringLiteral("lblrangofecha"), st.rangoFecha);
    layout.setText(QStringLiteral("lbllocalidad"), st.localidad);
    layout.setText(QStringLiteral("lbldocumento"), st.documento);

    // Both caches are built for every kind, but only the matching grouped kind uses one. The hooks
    // capture them by reference, so they are valid only while this function runs, which includes
    // the layoutWithClientNames call below.
    Descriptions recursos(CodeKind::RecursoSinAviso, db, company);
    Descriptions fases(CodeKind::FaseSinAviso, db, company);
    if (kind == ServicesReport::PorRecurso) {
        // The technician report's header shows the phase text kept by the window, which is "Fase"
        // by default.
        layout.setText(QStringLiteral("lblfase"), criteria.encabezadoFase);
        // Before each group header prints, the technician code is read from the current row and
        // replaced by its cached name. A null or blank code leaves the label empty.
        layout.band(QStringLiteral("ppGroupHeaderBand1"))->beforePrint = [&recursos](Report &r, const RowSource &rs,
                                                                                     int row) {
            const QString code = codeOf(rs, row, QStringLiteral("codigo_recurso_tecnico"));
            r.setText(QStringLiteral("lblRecurso"), code.isEmpty() ? QString() : recursos.of(code));
        };
    } else if (kind == ServicesReport::PorFase) {
        layout.band(QStringLiteral("ppGroupHeaderBand1"))->beforePrint = [&fases](Report &r, const RowSource &rs,
                                                                                  int row) {
            const QString code = codeOf(rs, row, QStringLiteral("codigo_fase"));
            // Unlike the technician report, a request with no phase gets a fixed text instead of a
            // blank label.
            r.setText(QStringLiteral("lblfase"),
                      code.isEmpty() ? QStringLiteral("Sin fase especificada") : fases.of(code));
        };
    }
    // Client names fill lblCliente in the detail band for each row, read with the same database
    // and company.
    return layoutWithClientNames(layout, rows, QStringLiteral("ppDetailBand1"), {QStringLiteral("lblCliente")}, db,
                                 company);
}
