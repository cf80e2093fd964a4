/*
 * Builds the project monitor's statements: the project list, each project's service requests and
 * its phases, plus the memo texts for a project without requests. The project list is built by
 * addProjectSelect, then the criteria conditions, then addProjectJoinsAndOrder, in that order. The
 * first ends at the company condition and the last appends the joins and the order by. The
 * services statement reuses composeServiceRequests, scoped to one project and ordered by
 * technician.
 */
#include "project_monitor.h"

#include "lookup/lookup_query.h"


namespace {

// Only the shared criteria are copied. recurso and the number range stay empty, and descripcion
// has no counterpart, so those conditions never reach the services statement.
ServiceCriteria serviceCriteriaOf(const ProjectMonitorCriteria &c)
{
    ServiceCriteria s;
    s.localidad = c.localidad;
    s.projecto = c.projecto;
    s.cliente = c.cliente;
    s.status = c.status;
    s.fechaInicioDesde = c.fechaInicioDesde;
    s.fechaInicioHasta = c.fechaInicioHasta;
    s.fechaFinDesde = c.fechaFinDesde;
    s.fechaFinHasta = c.fechaFinHasta;
    return s;
}

} // namespace

QueryBuilder composeMonitorProjects(const ProjectMonitorCriteria &c, const Dialect &dialect, const QString &company)
{
    QueryBuilder q(dialect);
    addProjectSelect(q, company);
    q.equalsText(QStringLiteral("prj.codigo_localidad"), c.localidad);
    q.equalsNumber(QStringLiteral("prj.codigo_proyecto"), c.projecto, QStringLiteral("Projecto"));
    // The description condition is added only when the box holds more than blanks. Its value is
    // bound as the pattern patronContiene makes, and it is compared case-blind in the dialect's
    // own syntax.
    if (hasMoreThanBlanks(c.descripcion))
        q.bound(QStringLiteral(" and ") + dialect.likeCaseBlind(QStringLiteral("prj.descripcion"), QStringLiteral("?")),
                {patronContiene(c.descripcion)});
    q.equalsText(QStringLiteral("prj.codigo_cliente"), c.cliente);
    q.equalsNumber(QStringLiteral("prj.codigo_status_projecto"), c.status, QStringLiteral("Status"));
    addDateRange(q, QStringLiteral("prj.fecha_inicio_estimada"), c.fechaInicioDesde, c.fechaInicioHasta);
    // The end range filters prj.fecha_fin, while the start range filters the estimated start date.
    addDateRange(q, QStringLiteral("prj.fecha_fin"), c.fechaFinDesde, c.fechaFinHasta);
    addProjectJoinsAndOrder(q);
    return q;
}

QueryBuilder composeMonitorServices(const ProjectMonitorCriteria &c, const Dialect &dialect, const QString &company)
{
    return composeServiceRequests(serviceCriteriaOf(c), ServiceOrder::PorTecnico, dialect, company,
                                  ServiceScope::UnProyecto);
}

QString monitorPhasesSql()
{
    // Because prj.codigo_localidad must also equal :localidad_sesion, a project outside the
    // session location yields no phases. The inner joins drop any phase that lacks its phase,
    // status or resource row.
    return QStringLiteral(
        "select prf.*, fas.descripcion descripcion_fase, sfa.descripcion descripcion_status_fase,"
        " rec.descripcion descripcion_recurso"
        " from projecto_fase prf, fase fas, status_fase sfa, recurso rec"
        " where prf.codigo_compania = :codigo_compania and prf.codigo_localidad = :codigo_localidad"
        " and prf.codigo_projecto = :codigo_projecto and prf.codigo_localidad = :localidad_sesion"
        " and fas.codigo_compania = prf.codigo_compania and fas.codigo_fase = prf.codigo_fase"
        " and sfa.codigo_compania = prf.codigo_compania and sfa.codigo_status_fase = prf.codigo_status_fase"
        " and rec.codigo_compania = prf.codigo_compania and rec.codigo_recurso = prf.codigo_recurso"
        " order by prf.codigo_fase");
}

ProjectMemos projectMemos(const QString &codigoCliente, const QString &nombres, const QString &apellidos,
                          const QString &comentarioVentas, const QString &observacion)
{
    ProjectMemos m;
    // A blank client code leaves the client memo empty rather than showing the names alone.
    if (hasMoreThanBlanks(codigoCliente))
        m.cliente = codigoCliente + u' ' + nombres + u' ' + apellidos;
    // The comment and the remarks are joined with five spaces: "A" and "B" give "A     B". A blank
    // comment gives the remarks alone.
    m.projecto = hasMoreThanBlanks(comentarioVentas) ? comentarioVentas + QStringLiteral("     ") + observacion
                                                     : observacion;
    return m;
}
