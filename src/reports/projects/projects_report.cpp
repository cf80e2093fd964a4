/*
 * Composes, lays out and prints the projects report. composeProjects continues the shared project
 * statement with the project and phase columns, joins and filters, then sorts it for the chosen
 * grouping. projectsLayout nests a project-type group, a hidden location break and a project
 * group, then shows or hides bands for the grouping and format. printProjects composes the
 * statement before building anything and runs it through runProjectsStatement, which also fills
 * the header texts. It then hands layout and rows to layoutWithClientNames, which fills the client
 * labels.
 */
#include "reports/projects/projects_report.h"

#include "reports/common/client_names.h"


using namespace report;

ProjectsStatement composeProjects(const ProjectsCriteria &c, const Dialect &dialect, const QString &company)
{
    // The lines below continue the select list the opened statement began, so they must come
    // before the joins and conditions. The last column has no trailing comma, so the from clause
    // can follow it.
    ProjectsStatement st = openProjectsStatement(c, dialect);
    QueryBuilder &q = st.query;
    // The project's own columns, then the phase's under names of their own:
    // the layout's dates, resource and state are the project's.
    q.line(QStringLiteral("       prj.fecha_inicio_estimada,prj.fecha_fin_estimada,prj.fecha_inicio,prj.fecha_fin,"))
        .line(QStringLiteral("       prj.codigo_cliente,prj.codigo_recurso,prj.codigo_recurso_tecnico,"))
        .line(QStringLiteral("       prj.codigo_tipo_proyecto,prj.codigo_status_projecto,prj.estado,prj.precio_venta,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"))
        .line(QStringLiteral("       prf.codigo_projecto,prf.codigo_fase,prf.codigo_recurso codigo_recurso_fase,"))
        .line(QStringLiteral("       prf.fecha_inicio fecha_inicio_fase,prf.fecha_fin fecha_fin_fase,prf.codigo_status_fase,"))
        .line(QStringLiteral("       fas.descripcion descripcion_Fase,"))
        .line(QStringLiteral("       spr.descripcion descripcion_status_projecto,"))
        .line(QStringLiteral("       tpr.descripcion descripcion_tipo_projecto"));
    // The phase, status and type joins are asked for because the select list names prf, fas, spr
    // and tpr columns; without them those aliases would be unknown to the engine.
    addProjectTables(q, {.phases = true, .status = true, .type = true});
    // The shared filters go after the joins so that they follow the from clause; only this
    // report's resource code is passed beyond the defaults.
    addProjectConditions(st, c, company, {.recurso = c.recurso});
    // The phase box is compared as a number; per composeProjects' contract, letters in it throw
    // UserError before anything runs.
    q.equalsNumber(QStringLiteral("fas.codigo_fase"), c.fase, QStringLiteral("Fase"));
    // Each ordering leads with the key the layout breaks on, so rows of one key are adjacent. It
    // ends with codigo_localidad, so that a project number used in two locations gives rows like
    // P1/L1, P1/L2 and the location group can break between them.
    switch (c.grupo) {
    case ProjectsCriteria::Grupo::Proyecto:
        q.line(QStringLiteral(" order by prj.codigo_proyecto,prj.codigo_localidad"));
        break;
    case ProjectsCriteria::Grupo::TipoProjecto:
        q.line(QStringLiteral(" order by prj.codigo_tipo_proyecto,prj.codigo_proyecto,prj.codigo_localidad"));
        break;
    case ProjectsCriteria::Grupo::Fase:
        q.line(QStringLiteral(" order by prf.codigo_fase,prj.codigo_proyecto,prj.codigo_localidad"));
        break;
    }
    return st;
}

namespace {

// Columns of the page: heading, left, width.
const QList<ReportColumn> &columns()
{
    // Built once; the reference returned stays valid for the program's life. The last field names
    // the header label, which is how setVisible("lblfase") finds the phase heading.
    static const QList<ReportColumn> all{
        {QStringLiteral("Projecto"), 0, 14, Qt::AlignRight, QStringLiteral("lblprojecto")},
        {QStringLiteral("Descripcion del Projecto"), 17, 82, Qt::AlignLeft, QStringLiteral("lbldescripcion")},
        {QStringLiteral("Fase"), 101, 40, Qt::AlignLeft, QStringLiteral("lblfase")},
        {QStringLiteral("Cliente"), 143, 52, Qt::AlignLeft, QStringLiteral("lblcliente_titulo")},
        {QStringLiteral("Fecha Inicio"), 197, 21, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Fecha Fin"), 219, 19, Qt::AlignLeft, QStringLiteral("lblfechafin")},
        {QStringLiteral("Status"), 240, 26.7, Qt::AlignLeft, QStringLiteral("lblstatus")},
    };
    return all;
}

// The column index must be 0 to 6. The default height of 4.5 matches the band height set in
// addProjectLine, so one line fills the band.
QRectF at(int column, double top = 0, double height = 4.5)
{
    const ReportColumn &c = columns()[column];
    return {c.left, top, c.width, height};
}

// One project line: in the detail band (with the phase) or the project footer.
void addProjectLine(Band &band, const QString &suffix, const QString &clientLabel, bool withPhase)
{
    // The suffix keeps control names unique when the line appears in both the detail band and the
    // project footer, e.g. txtFechaInicio and txtFechaInicioPie.
    const QFont f = font(8);
    band.add(dataText(QStringLiteral("txtCodigoProyecto") + suffix, at(0), QStringLiteral("CODIGO_PROYECTO"), f,
                      Qt::AlignRight | Qt::AlignVCenter));
    band.add(dataText(QStringLiteral("txtDescripcion") + suffix, at(1), QStringLiteral("DESCRIPCION"), f));
    if (withPhase)
        band.add(dataText(QStringLiteral("txtFase") + suffix, at(2), QStringLiteral("descripcion_Fase"), f));
    // Left empty here; layoutWithClientNames fills it by name, which is why the detail and the
    // footer pass different label names.
    band.add(label(clientLabel, at(3), QString(), f));
    band.add(dateField(QStringLiteral("txtFechaInicio") + suffix, at(4), QStringLiteral("FECHA_INICIO_ESTIMADA"), f));
    band.add(dateField(QStringLiteral("txtFechaFin") + suffix, at(5), QStringLiteral("FECHA_FIN"), f));
    band.add(dataText(QStringLiteral("txtStatus") + suffix, at(6), QStringLiteral("descripcion_status_projecto"), f));
    band.height = 4.5;
}

} // namespace

Group &addProjectTypeGroup(Report &r, int number)
{
    const QString n = QString::number(number);
    const QString name = QStringLiteral("ppGroup") + n;
    // Breaks on the project type; the sort for the TipoProjecto grouping puts that column first so
    // each type's rows are together.
    Group &tipo = r.addGroup(name, QStringLiteral("CODIGO_TIPO_PROYECTO"));
    tipo.outlineField = QStringLiteral("descripcion_tipo_projecto");
    tipo.header.name = QStringLiteral("ppGroupHeaderBand") + n;
    tipo.header.add(dataText(QStringLiteral("txtTipoProyecto"), {0, 1, 120, 5}, QStringLiteral("descripcion_tipo_projecto"),
                             font(9, true)));
    tipo.header.height = 6.5;
    tipo.footer.name = QStringLiteral("ppGroupFooterBand") + n;
    tipo.footer.add(line(QStringLiteral("lnTipo"), {0, 0.5, r.page.printableWidth(), 0.5}));
    // The group's name sits where the summary's count passes an empty string, so this count covers
    // the rows of one type only.
    tipo.footer.add(calc(QStringLiteral("ppDBCalc1"), {0, 1.5, 14, 4.5}, CalcKind::Count, QStringLiteral("CODIGO_PROYECTO"),
                         name, QStringLiteral("###,##0"), font(8, true)));
    tipo.footer.add(label(QStringLiteral("lblProyectosTipo"), {17, 1.5, 22, 4.5}, QStringLiteral("Projecto(s)"), font(8, true)));
    tipo.footer.add(dataText(QStringLiteral("txtTipoProyectoPie"), {41, 1.5, 120, 4.5},
                             QStringLiteral("descripcion_tipo_projecto"), font(8, true)));
    tipo.footer.height = 8;
    return tipo;
}

void addLocationBreak(Report &r)
{
    // Added right after the type group and before the project group, so it nests between them.
    // With no outline, header or footer it prints nothing and only forces a project break when the
    // location changes.
    Group &localidad = r.addGroup(QStringLiteral("grpLocalidad"), QStringLiteral("codigo_localidad"));
    localidad.outline = false;
    localidad.header.visible = false;
    localidad.footer.visible = false;
}

void addProjectsSummary(Report &r)
{
    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, r.page.printableWidth(), 0.5}));
    // No group name is given, so this counts every row of the report.
    r.summary.add(calc(QStringLiteral("ppDBCalc2"), {0, 2, 14, 5}, CalcKind::Count, QStringLiteral("CODIGO_PROYECTO"),
                       QString(), QStringLiteral("###,##0"), font(8, true)));
    r.summary.add(label(QStringLiteral("lblProyectosTotal"), {17, 2, 30, 5}, QStringLiteral("Projecto(s)"), font(8, true)));
    r.summary.height = 8;
}

// The order of addGroup calls sets the nesting: type outside, then the location break, then the
// project.
Report projectsLayout(ProjectsCriteria::Grupo grupo, ProjectsCriteria::Formato formato)
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Projectos"), columns(), true);

    Group &tipo = addProjectTypeGroup(r, 1);
    addLocationBreak(r);

    // The header band is named because printProjects passes ppGroupHeaderBand2 to
    // layoutWithClientNames.
    Group &projecto = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_PROJECTO"));
    projecto.header.name = QStringLiteral("ppGroupHeaderBand2");
    projecto.footer.name = QStringLiteral("ppGroupFooterBand2");
    // The footer carries the same line without the phase, for the summarised format.
    addProjectLine(projecto.footer, QStringLiteral("Pie"), QStringLiteral("lblclienter"), false);

    r.detail.name = QStringLiteral("ppDetailBand1");
    addProjectLine(r.detail, QString(), QStringLiteral("lblCliente"), true);

    addProjectsSummary(r);

    // For example, Proyecto with Resumido hides the type bands and the detail, leaving one footer
    // line per project. TipoProjecto with Detallado shows the type bands and one line per phase,
    // and hides the footer.
    const bool porTipo = grupo == ProjectsCriteria::Grupo::TipoProjecto;
    tipo.header.visible = porTipo;
    tipo.footer.visible = porTipo;
    const bool detallado = formato == ProjectsCriteria::Formato::Detallado;
    r.detail.visible = detallado;
    // The phase heading is hidden with the detail band, since only the detail line prints a phase.
    r.setVisible(QStringLiteral("lblfase"), detallado);
    projecto.footer.visible = !detallado;
    return r;
}

TableRows runProjectsStatement(const ProjectsStatement &st, const QSqlDatabase &db, Report &layout,
                               const QString &company, const QString &location)
{
    // Reads all rows first; the header texts below are set on the layout, not on the rows.
    TableRows rows = rowsOf(st.query, db);
    layout.setText(QStringLiteral("lblrangofecha"), st.rangoFecha);
    layout.setText(QStringLiteral("lbllocalidad"), st.localidad);
    // Per the header's contract, with no rows the header still names the company.
    headerWithoutRows(layout, rows, db, company, location);
    return rows;
}

Document printProjects(const ProjectsCriteria &criteria, const QSqlDatabase &db, const QString &company)
{
    // The dialect comes from the database, so the statement is composed for its engine; any
    // UserError from the boxes is thrown here, before the layout is built or anything runs.
    const ProjectsStatement st = composeProjects(criteria, Dialect(db), company);

    Report layout = projectsLayout(criteria.grupo, criteria.formato);
    const TableRows rows = runProjectsStatement(st, db, layout, company, criteria.localidad);

    // The client codes of the rows become names in both client labels, the detail's and the
    // project footer's.
    return layoutWithClientNames(layout, rows, QStringLiteral("ppGroupHeaderBand2"),
                                 {QStringLiteral("lblCliente"), QStringLiteral("lblclienter")}, db, company);
}
