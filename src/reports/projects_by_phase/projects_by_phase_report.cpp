/*
 * Builds the projects-by-phase statement and its two layouts, then prints whichever one the
 * criteria choose. composeProjectsByPhase adds to the shared projects statement: aliased project
 * and phase columns, the phase status and resource joins, and the phase filters.
 * printProjectsByPhase runs the statement once and gives the same rows to either
 * projectsByPhaseLayout or deliveryFormLayout. Elements are found by name, so the names set in the
 * layouts (lblrangofecha, lblrangofecha1, lblCliente, ppGroupHeaderBand2) must match the ones
 * printProjectsByPhase fills. Each column enum indexes its column list, so the enum and the list
 * must keep the same order.
 */
#include "reports/projects_by_phase/projects_by_phase_report.h"


#include "platform/clock.h"
#include "platform/report/engine.h"

using namespace report;

ProjectsStatement composeProjectsByPhase(const ProjectsByPhaseCriteria &c, const Dialect &dialect,
                                         const QString &company)
{
    ProjectsStatement st = openProjectsStatement(c, dialect);
    QueryBuilder &q = st.query;
    // The project's and the phase's columns under names of their own: both
    // tables have dates, hours and a resource.
    q.line(QStringLiteral("       prj.codigo_cliente,prj.fecha_fin_estimada,prj.hora_fin_estimada,"))
        .line(QStringLiteral(
            "       prj.fecha_inicio_estimada fecha_inicio_proyecto,prj.fecha_fin_estimada fecha_fin_proyecto,"))
        .line(QStringLiteral(
            "       prj.hora_inicio_estimada hora_inicio_proyecto,prj.hora_fin_estimada hora_fin_proyecto,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"))
        .line(QStringLiteral("       prf.codigo_projecto,prf.codigo_fase,prf.codigo_status_fase,"))
        .line(QStringLiteral("       prf.fecha_inicio fecha_inicio_fase,prf.fecha_fin fecha_fin_fase,"))
        .line(QStringLiteral("       prf.hora_inicio hora_inicio_fase,prf.hora_fin hora_fin_fase,"))
        .line(QStringLiteral("       prf.fecha_inicio_estimada fecha_inicio_estimada_fase,"))
        .line(QStringLiteral("       prf.fecha_fin_estimada fecha_fin_estimada_fase,"))
        .line(QStringLiteral("       prf.hora_inicio_estimada hora_inicio_estimada_fase,"))
        .line(QStringLiteral("       prf.hora_fin_estimada hora_fin_estimada_fase,"))
        .line(QStringLiteral("       fas.descripcion descripcion_Fase,"))
        .line(QStringLiteral("       spr.descripcion descripcion_status_projecto,"))
        .line(QStringLiteral("       sfa.descripcion descripcion_status_fase,"))
        .line(QStringLiteral("       rec.descripcion descripcion_recurso"));
    // The two joins below read prf columns, so they come after the tables addProjectTables adds
    // with phases turned on; each phase row then gets its own status description and resource
    // name.
    addProjectTables(q, {.phases = true, .status = true});
    q.line(QStringLiteral(" inner join status_fase sfa on sfa.codigo_compania = prf.codigo_compania"))
        .line(QStringLiteral("   and sfa.codigo_status_fase = prf.codigo_status_fase"))
        .line(QStringLiteral(" inner join recurso rec on rec.codigo_compania = prf.codigo_compania"))
        .line(QStringLiteral("   and rec.codigo_recurso = prf.codigo_recurso"));
    addProjectConditions(st, c, company, {.filters = {.client = ProjectFilters::Client::Text}, .recurso = c.recurso});
    // Phase status, then phase, are compared as numbers, against the phase row and the fas table.
    q.equalsNumber(QStringLiteral("prf.codigo_status_fase"), c.statusFase, QStringLiteral("Status Fase"));
    q.equalsNumber(QStringLiteral("fas.codigo_fase"), c.fase, QStringLiteral("Fase"));
    // The project's start does not order its phases, nor tell apart projects
    // of one number in two locations: the location and each phase's
    // estimated start do.
    q.line(QStringLiteral(
        " order by prj.codigo_proyecto,prj.fecha_inicio,prj.codigo_localidad,prf.fecha_inicio_estimada,prf.codigo_fase"));
    return st;
}

namespace {

// Indexes columns(); at() looks a column up by this value, so the enum must keep the list's order.
enum Column { Projecto, Descripcion, FechaInicio, HoraInicio, FechaFin, HoraFin, Estado, Responsable };

// Built on the first call and shared by the header headings and the detail positions, so a heading
// and the field under it stay aligned.
const QList<ReportColumn> &columns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Projecto"), 0, 14, Qt::AlignRight, QStringLiteral("lblprojecto")},
        {QStringLiteral("Descripcion del Projecto"), 17, 78, Qt::AlignLeft, QStringLiteral("lbldescripcion")},
        {QStringLiteral("Fecha Inicio"), 97, 21, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Hora Inicio"), 120, 19, Qt::AlignLeft, QStringLiteral("lblhorainicio")},
        {QStringLiteral("Fecha Fin"), 141, 19, Qt::AlignLeft, QStringLiteral("lblfechafin")},
        {QStringLiteral("Hora Fin"), 162, 17, Qt::AlignLeft, QStringLiteral("lblhorafin")},
        {QStringLiteral("Estado"), 181, 36, Qt::AlignLeft, QStringLiteral("lblestado")},
        {QStringLiteral("Responsable"), 219, 47.7, Qt::AlignLeft, QStringLiteral("lblresponsable")},
    };
    return all;
}

// A row 4.5 high under the column, with top measured from the band's top; at(Projecto, 1), for
// example, sits at left 0, top 1, width 14.
QRectF at(Column column, double top = 0)
{
    return columns()[column].at(top, 4.5);
}

} // namespace

// The Estandar layout: the location break, then a group per project whose header carries code,
// description and client, then a detail line per phase.
Report projectsByPhaseLayout()
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Projectos por Fases"), columns(), true);
    const QFont f = font(8);
    const QFont bold = font(8, true);

    addLocationBreak(r);

    // Breaks on CODIGO_PROJECTO, the phase's project code, while the header prints
    // CODIGO_PROYECTO; the statement orders by project first, so a project's phases arrive
    // together.
    Group &projecto = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_PROJECTO"));
    // The outline entry for each project shows its description.
    projecto.outlineField = QStringLiteral("DESCRIPCION");
    projecto.header.name = QStringLiteral("ppGroupHeaderBand2");
    projecto.header.add(dataText(QStringLiteral("txtCodigoProyecto"), at(Projecto, 1), QStringLiteral("CODIGO_PROYECTO"),
                                 bold, Qt::AlignRight | Qt::AlignVCenter));
    // The project's description reaches over the date and hour columns,
    // which its line leaves empty.
    const double cliente = columns()[Estado].left;
    // Example: the description starts at 17 and stops 2 short of the Estado column's left edge at
    // 181, so it is 162 wide; the client label takes the rest of the line from 181 onward.
    const double descripcion = columns()[Descripcion].left;
    projecto.header.add(dataText(QStringLiteral("txtDescripcion"), {descripcion, 1, cliente - 2 - descripcion, 4.5},
                                 QStringLiteral("DESCRIPCION"), bold));
    projecto.header.add(label(QStringLiteral("lblCliente"), {cliente, 1, r.page.printableWidth() - cliente, 4.5},
                              QStringLiteral("Cliente"), bold));
    // The header is 6 high to hold a 4.5 row at top 1; the 1.5 footer has no elements and only
    // spaces projects apart.
    projecto.header.height = 6;
    projecto.footer.name = QStringLiteral("ppGroupFooterBand2");
    projecto.footer.height = 1.5;

    r.detail.name = QStringLiteral("ppDetailBand1");
    // The phase sits under the description heading, indented 4: left 21, width 74, so its right
    // edge stays at 95 like the column's.
    const ReportColumn &fase = columns()[Descripcion];
    r.detail.add(dataText(QStringLiteral("txtFase"), {fase.left + 4, 0, fase.width - 4, 4.5},
                          QStringLiteral("descripcion_Fase"), f));
    // The date and hour columns read the project's aliased dates, so every phase line of a project
    // shows the same values.
    r.detail.add(dateField(QStringLiteral("txtFechaInicio"), at(FechaInicio),
                           QStringLiteral("fecha_inicio_proyecto"), f));
    r.detail.add(dataText(QStringLiteral("txtHoraInicio"), at(HoraInicio), QStringLiteral("hora_inicio_proyecto"), f));
    r.detail.add(dateField(QStringLiteral("txtFechaFin"), at(FechaFin), QStringLiteral("fecha_fin_proyecto"), f));
    r.detail.add(dataText(QStringLiteral("txtHoraFin"), at(HoraFin), QStringLiteral("hora_fin_proyecto"), f));
    // State and responsible come from the status_fase and recurso joins on the phase.
    r.detail.add(dataText(QStringLiteral("txtEstado"), at(Estado), QStringLiteral("descripcion_status_fase"), f));
    r.detail.add(dataText(QStringLiteral("txtResponsable"), at(Responsable), QStringLiteral("descripcion_recurso"), f));
    r.detail.height = 4.5;
    return r;
}

namespace {

// Indexes deliveryColumns(); the enum must keep the list's order.
enum DeliveryColumn { InicioEstimado, FinEstimado, HoraInicioEstimada, HoraFinEstimada, Fase, StatusFase, Proyecto,
                      FechaEntrega, HoraEntrega, Cliente };

// The lower row of the headings; the upper row names the pairs.
const QList<ReportColumn> &deliveryColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Inicio"), 0, 19, Qt::AlignLeft, QStringLiteral("lblFechaInicio")},
        {QStringLiteral("Fin"), 21, 19, Qt::AlignLeft, QStringLiteral("lblFechaFin")},
        {QStringLiteral("Inicio"), 42, 14, Qt::AlignLeft, QStringLiteral("lblHoraInicio")},
        {QStringLiteral("Fin"), 57, 14, Qt::AlignLeft, QStringLiteral("lblHoraFin")},
        {QStringLiteral("Fase"), 73, 50, Qt::AlignLeft, QStringLiteral("lblFase")},
        {QStringLiteral("Status Fase"), 125, 30, Qt::AlignLeft, QStringLiteral("lblStatusFase")},
        {QStringLiteral("Proyecto"), 157, 16, Qt::AlignRight, QStringLiteral("lblProyecto")},
        {QStringLiteral("Fecha"), 175, 19, Qt::AlignLeft, QStringLiteral("lblFechaEntrega")},
        {QStringLiteral("Hora"), 196, 14, Qt::AlignLeft, QStringLiteral("lblHoraEntrega")},
        {QStringLiteral("Cliente"), 212, 54.7, Qt::AlignLeft, QStringLiteral("lblClienteEntrega")},
    };
    return all;
}

QRectF deliveryAt(DeliveryColumn column)
{
    return deliveryColumns()[column].at(0, 4.5);
}

// Turns the standard header's single row of headings into two: the pair
// names above, the column names below, vertical lines between the pairs.
void addUpperHeadings(Report &r)
{
    // Height of the upper heading row that is added.
    constexpr double Row = 5;
    // The standard header's ppShape1 grows downward by Row so it covers both rows; its old top
    // becomes the top of the pair labels.
    Element &band = r.at(QStringLiteral("ppShape1"));
    const double top = band.rect.top();
    band.rect.setHeight(band.rect.height() + Row);
    // Each lower heading moves down one row, which frees the top row for the pair names.
    for (const ReportColumn &c : deliveryColumns())
        r.at(c.headingName).rect.translate(0, Row);
    Band &header = r.pageHeader;
    const auto over = [&](const QString &name, const QString &text, DeliveryColumn first, DeliveryColumn last) {
        const ReportColumn &a = deliveryColumns()[first];
        const ReportColumn &b = deliveryColumns()[last];
        // Example: Fechas Estimadas runs from Inicio's left edge at 0 to Fin's right edge at 21 +
        // 19 = 40, so it is 40 wide; Horas Estimadas spans 42 to 71 and Entrega spans 175 to 210.
        header.add(label(name, {a.left, top, b.left + b.width - a.left, 6}, text, font(8, true), Qt::AlignCenter));
    };
    over(QStringLiteral("lblFechasEstimadas"), QStringLiteral("Fechas Estimadas"), InicioEstimado, FinEstimado);
    over(QStringLiteral("lblHorasEstimadas"), QStringLiteral("Horas Estimadas"), HoraInicioEstimada, HoraFinEstimada);
    over(QStringLiteral("lblEntrega"), QStringLiteral("Entrega"), FechaEntrega, HoraEntrega);
    int n = 0;
    // One separator 0.8 right of each listed column's edge: at 40.8, 71.8, 123.8, 155.8, 173.8 and
    // 210.8, named lnColumna1 to lnColumna6.
    for (DeliveryColumn after : {FinEstimado, HoraFinEstimada, Fase, StatusFase, Proyecto, HoraEntrega}) {
        const ReportColumn &c = deliveryColumns()[after];
        const double x = c.left + c.width + 0.8;
        // The shape's height is read after it grew, so each line spans both heading rows.
        header.add(line(QStringLiteral("lnColumna%1").arg(++n), {x, top, 0, band.rect.height()}));
    }
    // The band grows by the same row, so the moved headings still fit inside it.
    header.height += Row;
}

} // namespace

// The delivery form: the standard header with two heading rows, and a plain detail line per phase
// with no groups.
Report deliveryFormLayout()
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Entrega"), deliveryColumns(), true);
    r.at(QStringLiteral("ppDBText1")).name = QStringLiteral("dbtcia_descripcion");
    // printProjectsByPhase fills lblrangofecha1 for this layout, while the Estandar layout keeps
    // the name lblrangofecha.
    r.at(QStringLiteral("lblrangofecha")).name = QStringLiteral("lblrangofecha1");
    // The delivery form does not show the location, and printProjectsByPhase never sets that text
    // for this layout.
    r.setVisible(QStringLiteral("lbllocalidad"), false);
    // Must come after addStandardHeader, because it looks up ppShape1 and the heading labels by
    // name.
    addUpperHeadings(r);

    const QFont f = font(8);
    r.detail.name = QStringLiteral("ppDetailBand1");
    r.detail.add(dateField(QStringLiteral("txtFechaInicioFase"), deliveryAt(InicioEstimado),
                           QStringLiteral("fecha_inicio_estimada_fase"), f));
    r.detail.add(dateField(QStringLiteral("txtFechaFinFase"), deliveryAt(FinEstimado),
                           QStringLiteral("fecha_fin_estimada_fase"), f));
    r.detail.add(dataText(QStringLiteral("txtHoraInicioFase"), deliveryAt(HoraInicioEstimada),
                          QStringLiteral("hora_inicio_estimada_fase"), f));
    r.detail.add(dataText(QStringLiteral("txtHoraFinFase"), deliveryAt(HoraFinEstimada),
                          QStringLiteral("hora_fin_estimada_fase"), f));
    r.detail.add(dataText(QStringLiteral("txtFase"), deliveryAt(Fase), QStringLiteral("descripcion_Fase"), f));
    r.detail.add(
        dataText(QStringLiteral("txtStatusFase"), deliveryAt(StatusFase), QStringLiteral("descripcion_status_fase"), f));
    r.detail.add(dataText(QStringLiteral("txtProyecto"), deliveryAt(Proyecto), QStringLiteral("CODIGO_PROJECTO"), f,
                          Qt::AlignRight | Qt::AlignVCenter));
    // The delivery date and hour are the project's estimated end (prj columns without an alias),
    // so they are the same on each phase line of a project.
    r.detail.add(dateField(QStringLiteral("txtFechaEntrega"), deliveryAt(FechaEntrega),
                           QStringLiteral("FECHA_FIN_ESTIMADA"), f));
    r.detail.add(
        dataText(QStringLiteral("txtHoraEntrega"), deliveryAt(HoraEntrega), QStringLiteral("HORA_FIN_ESTIMADA"), f));
    // Only clt_nombres prints here; this layout does not use clt_apellidos.
    r.detail.add(dataText(QStringLiteral("txtCliente"), deliveryAt(Cliente), QStringLiteral("clt_nombres"), f));
    r.detail.height = 4.5;
    return r;
}

// Runs the statement once. The formato picks the layout, and each layout gets its header and
// date-range text before layoutReport lays the rows out.
Document printProjectsByPhase(const ProjectsByPhaseCriteria &criteria, const QSqlDatabase &db, const QString &company)
{
    const ProjectsStatement st = composeProjectsByPhase(criteria, Dialect(db), company);
    const TableRows rows = rowsOf(st.query, db);

    // The delivery form gets no client lambda and no location text: it prints clt_nombres directly
    // and hides lbllocalidad.
    if (criteria.formato == ProjectsByPhaseCriteria::Formato::FormularioEntrega) {
        Report layout = deliveryFormLayout();
        headerWithoutRows(layout, rows, db, company, criteria.localidad);
        layout.setText(QStringLiteral("lblrangofecha1"), st.rangoFecha);
        return layoutReport(layout, rows, Clock::now());
    }
    Report layout = projectsByPhaseLayout();
    headerWithoutRows(layout, rows, db, company, criteria.localidad);
    layout.setText(QStringLiteral("lblrangofecha"), st.rangoFecha);
    layout.setText(QStringLiteral("lbllocalidad"), st.localidad);
    // The project line names its client, from the row the statement read.
    layout.band(QStringLiteral("ppGroupHeaderBand2"))->beforePrint = [](Report &r, const RowSource &rs, int row) {
        // Runs before each project header with that header's row. Example: nombres X and empty
        // apellidos give "X " and then "Cliente: X"; when both are empty, only "Cliente: " is
        // left.
        const QString name =
            rs.text(row, QStringLiteral("clt_nombres")) + u' ' + rs.text(row, QStringLiteral("clt_apellidos"));
        r.setText(QStringLiteral("lblCliente"), QStringLiteral("Cliente: ") + name.trimmed());
    };
    return layoutReport(layout, rows, Clock::now());
}
