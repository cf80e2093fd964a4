/*
 * Builds and prints the projects-by-resource report. composeProjectsByResource adds to the shared
 * projects statement: project and phase columns, plus each project's invoiced net sum and highest
 * invoice number. printProjectsByResource first links invoices for the filled date ranges, then
 * runs the statement into projectsByResourceLayout and fills in the client names. The layout
 * groups on the phase's resource, so both of the statement's orders begin with prf.codigo_recurso.
 * Orden picks both the alias the filters use and the start date the detail prints.
 */
#include "reports/projects_by_resource/projects_by_resource_report.h"

#include "reports/common/client_names.h"

#include "data/invoices.h"

using namespace report;

using Orden = ProjectsByResourceCriteria::Orden;

ProjectsStatement composeProjectsByResource(const ProjectsByResourceCriteria &c, const Dialect &dialect,
                                            const QString &company)
{
    ProjectsStatement st = openProjectsStatement(c, dialect);
    QueryBuilder &q = st.query;
    // The project's columns, then the phase's under names of their own.
    q.line(QStringLiteral("       prj.fecha_inicio_estimada,prj.fecha_fin_estimada,prj.codigo_cliente,"))
        .line(QStringLiteral("       prj.codigo_recurso,prj.codigo_tipo_proyecto,prj.codigo_status_projecto,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"))
        .line(QStringLiteral("       prf.codigo_projecto,prf.codigo_fase,"))
        .line(QStringLiteral("       prf.hora_inicio hora_inicio_fase,prf.hora_fin hora_fin_fase,"))
        .line(QStringLiteral("       prf.codigo_recurso recurso_fase,prf.fecha_inicio_estimada fecha_fase,"))
        .line(QStringLiteral("       prf.cantidad_ejecutada cantidad_ejecutada_fase,"))
        .line(QStringLiteral("       fas.descripcion descripcion_Fase,"))
        .line(QStringLiteral("       rec.descripcion nombre_recurso_fase,"))
        .line(QStringLiteral("       spr.descripcion descripcion_status_projecto,"))
        .line(QStringLiteral("       tpr.descripcion descripcion_tipo_projecto,"))
        .line(QStringLiteral("       (select sum(pfa.fac_neto) from proyecto_facturado pfa where pfa.cia_codigo = prj.codigo_compania"))
        .line(QStringLiteral("and pfa.loc_codigo = prj.codigo_localidad and pfa.codigo_proyecto = prj.codigo_proyecto) fac_neto,"))
        .line(QStringLiteral("       (select max(pfa.fac_codigo) from proyecto_facturado pfa where pfa.cia_codigo = prj.codigo_compania"))
        .line(QStringLiteral("and pfa.loc_codigo = prj.codigo_localidad and pfa.codigo_proyecto = prj.codigo_proyecto) fac_codigo"));
    // The two subselects above match invoices on company, location and project. Every phase row of
    // a project therefore repeats the same fac_neto and fac_codigo, and a project with no invoices
    // gets nulls from sum and max over no rows.
    addProjectTables(q, {.phases = true, .status = true, .type = true});
    // rec is joined on the phase's resource, so nombre_recurso_fase names the same resource the
    // ppGroup1 break uses.
    q.line(QStringLiteral(" inner join recurso rec on rec.codigo_compania = prf.codigo_compania"))
        .line(QStringLiteral("   and rec.codigo_recurso = prf.codigo_recurso"));
    // The resource and the dates are the project's or the phase's.
    addProjectConditions(st, c, company,
                         {.recurso = c.recurso,
                          .alias = c.orden == Orden::Projecto ? QStringLiteral("prj") : QStringLiteral("prf")});
    q.equalsNumber(QStringLiteral("fas.codigo_fase"), c.fase, QStringLiteral("Fase"));
    // Both orders begin with the phase's resource, the key ppGroup1 breaks on. Projecto then keeps
    // each project's phases together; Fase gathers each phase across projects, sorted by project
    // type.
    q.line(c.orden == Orden::Projecto
               ? QStringLiteral(" order by prf.codigo_recurso,prj.codigo_proyecto,prj.codigo_localidad,prf.codigo_fase")
               : QStringLiteral(" order by prf.codigo_recurso,prf.codigo_fase,prj.codigo_tipo_proyecto,prj.codigo_proyecto,prj.codigo_localidad"));
    return st;
}

namespace {

// Indexes columns(); the enum must keep the list's order.
enum Column {
    Projecto, Descripcion, Cliente, Fase, Fecha, FechaAbre, FechaInicio, FechaFin, FechaCierra,
    Hora, HoraAbre, HoraInicio, HoraFin, HoraCierra, Horas, Status, Monto, Facturado
};

// The headings on two lines: "Fecha", "Hora" and "Monto" above the columns
// they name.
const QList<ReportColumn> &columns()
{
    // The last number picks the heading line, 0 for the upper names and 1 for the lower ones.
    // Example: Fecha spans 139 to 180.5, over "[" at 139, Inicio at 141, Fin at 160 and "]" at
    // 178.5; Monto and Facturado share left 249 and width 17.7.
    static const QList<ReportColumn> all{
        {QStringLiteral("Projecto"), 0, 14, Qt::AlignRight, QStringLiteral("lblprojecto"), 1},
        {QStringLiteral("Descripcion del Projecto"), 16, 42, Qt::AlignLeft, QStringLiteral("lbldescripcion"), 1},
        {QStringLiteral("Cliente"), 60, 38, Qt::AlignLeft, QStringLiteral("lblcliente_titulo"), 1},
        {QStringLiteral("Fase"), 100, 38, Qt::AlignLeft, QStringLiteral("lblfase"), 1},
        {QStringLiteral("Fecha"), 139, 41.5, Qt::AlignCenter, QStringLiteral("lblfecha"), 0},
        {QStringLiteral("["), 139, 2, Qt::AlignLeft, QStringLiteral("lblfechaabre"), 1},
        {QStringLiteral("Inicio"), 141, 18.5, Qt::AlignLeft, QStringLiteral("lblfechainicio"), 1},
        {QStringLiteral("Fin"), 160, 18.5, Qt::AlignLeft, QStringLiteral("lblfechafin"), 1},
        {QStringLiteral("]"), 178.5, 2, Qt::AlignLeft, QStringLiteral("lblfechacierra"), 1},
        {QStringLiteral("Hora"), 181, 28, Qt::AlignCenter, QStringLiteral("lblhora"), 0},
        {QStringLiteral("["), 181, 2, Qt::AlignLeft, QStringLiteral("lblhoraabre"), 1},
        {QStringLiteral("Inicio"), 183, 12, Qt::AlignLeft, QStringLiteral("lblhorainicio"), 1},
        {QStringLiteral("Fin"), 195, 12, Qt::AlignLeft, QStringLiteral("lblhorafin"), 1},
        {QStringLiteral("]"), 207, 2, Qt::AlignLeft, QStringLiteral("lblhoracierra"), 1},
        {QStringLiteral("Horas"), 209, 12, Qt::AlignRight, QStringLiteral("lblhoras"), 1},
        {QStringLiteral("Status"), 223, 25, Qt::AlignLeft, QStringLiteral("lblstatus"), 1},
        {QStringLiteral("Monto"), 249, 17.7, Qt::AlignRight, QStringLiteral("lblmonto"), 0},
        {QStringLiteral("Facturado"), 249, 17.7, Qt::AlignRight, QStringLiteral("lblfacturado"), 1},
    };
    return all;
}

QRectF at(Column column, double top = 0)
{
    return columns()[column].at(top, 4.5);
}

} // namespace

// Groups, from outer to inner: ppGroup1 per phase resource, with a phase count and an hours total;
// then the location break; then ppGroup2 per project, whose bands only carry names for the
// client-name filling and the Resumido footer.
Report projectsByResourceLayout(Orden orden, ProjectsCriteria::Formato formato)
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Projectos por Recursos"), columns(), true);
    const QFont f = font(8);
    const QFont bold = font(8, true);

    // Breaks on recurso_fase (prf.codigo_recurso), which is why every order by starts with it.
    Group &recurso = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("recurso_fase"));
    recurso.outlineField = QStringLiteral("nombre_recurso_fase");
    recurso.header.name = QStringLiteral("ppGroupHeaderBand1");
    recurso.header.add(dataText(QStringLiteral("txtRecurso"), {0, 1, 120, 5}, QStringLiteral("nombre_recurso_fase"),
                                font(9, true)));
    recurso.header.height = 6.5;
    recurso.footer.name = QStringLiteral("ppGroupFooterBand1");
    // A rule over the Horas column, above its total.
    recurso.footer.add(line(QStringLiteral("lnHoras"), {columns()[Horas].left, 0.5, columns()[Horas].width, 0.3}));
    // Counts CODIGO_PROYECTO over the rows of the resource group; with one row per phase, that is
    // the number the Fase(s) label names.
    recurso.footer.add(calc(QStringLiteral("ppDBCalc1"), {0, 1.5, 14, 4.5}, CalcKind::Count,
                            QStringLiteral("CODIGO_PROYECTO"), QStringLiteral("ppGroup1"), QStringLiteral("###,##0"), bold));
    recurso.footer.add(label(QStringLiteral("lblFases"), {16, 1.5, 20, 4.5}, QStringLiteral("Fase(s)"), bold));
    // Sums the phases' executed quantity, which is the Horas column, per resource.
    recurso.footer.add(calc(QStringLiteral("ppDBCalc3"), at(Horas, 1.5), CalcKind::Sum,
                            QStringLiteral("cantidad_ejecutada_fase"), QStringLiteral("ppGroup1"), QStringLiteral("##0.00"),
                            bold));
    recurso.footer.height = 7.5;

    addLocationBreak(r);
    Group &projecto = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_PROJECTO"));
    projecto.header.name = QStringLiteral("ppGroupHeaderBand2");
    projecto.footer.name = QStringLiteral("ppGroupFooterBand2");

    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    d.add(dataText(QStringLiteral("txtCodigoProyecto"), at(Projecto), QStringLiteral("CODIGO_PROYECTO"), f,
                   Qt::AlignRight | Qt::AlignVCenter));
    d.add(memo(QStringLiteral("mmDescripcion"), at(Descripcion), QStringLiteral("DESCRIPCION"), f));
    // Starts empty; printProjectsByResource passes lblCliente to layoutWithClientNames to fill.
    d.add(label(QStringLiteral("lblCliente"), at(Cliente), QString(), f));
    d.add(dataText(QStringLiteral("txtFase"), at(Fase), QStringLiteral("descripcion_Fase"), f));
    // Projecto order prints the project's estimated start and Fase order the phase's (fecha_fase);
    // the end date is the project's in both cases.
    d.add(dateField(QStringLiteral("ppDBText4"), at(FechaInicio),
                    orden == Orden::Projecto ? QStringLiteral("fecha_inicio_estimada") : QStringLiteral("fecha_fase"),
                    f));
    d.add(dateField(QStringLiteral("txtFechaFin"), at(FechaFin), QStringLiteral("FECHA_FIN_ESTIMADA"), f));
    d.add(dataText(QStringLiteral("txtHoraInicio"), at(HoraInicio), QStringLiteral("hora_inicio_fase"), f));
    d.add(dataText(QStringLiteral("txtHoraFin"), at(HoraFin), QStringLiteral("hora_fin_fase"), f));
    d.add(dataText(QStringLiteral("txtHoras"), at(Horas), QStringLiteral("cantidad_ejecutada_fase"), f,
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("##0.00")));
    d.add(dataText(QStringLiteral("txtStatus"), at(Status), QStringLiteral("descripcion_status_projecto"), f));
    // Second line of the 9.5-high detail: the last invoice number, under the status at top 4.5.
    d.add(dataText(QStringLiteral("txtFactura"), at(Status, 4.5), QStringLiteral("fac_codigo"), f));
    // fac_neto is the project's invoice sum, so it repeats on each of the project's phase lines.
    d.add(dataText(QStringLiteral("txtMonto"), at(Monto), QStringLiteral("fac_neto"), f,
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,0.00")));
    d.height = 9.5;

    addProjectsSummary(r);

    // Detallado shows a detail line per phase and the Fase heading; Resumido hides both and shows
    // the project footer instead.
    const bool detallado = formato == ProjectsCriteria::Formato::Detallado;
    r.detail.visible = detallado;
    r.setVisible(QStringLiteral("lblfase"), detallado);
    projecto.footer.visible = !detallado;
    return r;
}

Document printProjectsByResource(const ProjectsByResourceCriteria &criteria, const QSqlDatabase &db,
                                 const QString &company)
{
    const ProjectsStatement st = composeProjectsByResource(criteria, Dialect(db), company);
    // Each of the process, start and end ranges with both ends typed is linked once; a range with
    // either end blank links nothing.
    for (const DateBoxes &range : {criteria.fechas.proceso, criteria.fechas.inicio, criteria.fechas.fin})
        if (hasMoreThanBlanks(range.desde) && hasMoreThanBlanks(range.hasta))
            ActualizaProyectosFacturados(range.desde, range.hasta);

    Report layout = projectsByResourceLayout(criteria.orden, criteria.formato);
    const TableRows rows = runProjectsStatement(st, db, layout, company, criteria.localidad);
    return layoutWithClientNames(layout, rows, QStringLiteral("ppGroupHeaderBand2"), {QStringLiteral("lblCliente")}, db,
                                 company);
}
