#pragma once

#include "service_queries.h"

#include "platform/db/querybuilder.h"

// The project monitor: the projects that match its criteria and, for the
// project under the cursor, its service requests and its phases.

struct ProjectMonitorCriteria
{
    QString localidad, projecto, descripcion, cliente, status;
    QString fechaInicioDesde, fechaInicioHasta; // dd/mm/yyyy
    QString fechaFinDesde, fechaFinHasta;
};

// The projects with the company's name, the client's names and the status
// description, by location, document type and number. The start range
// bounds the estimated start, the end range the actual end; the description
// is a plain text found anywhere in the project's description.
QueryBuilder composeMonitorProjects(const ProjectMonitorCriteria &criteria, const Dialect &dialect,
                                    const QString &company);

// The service requests of one project under the same criteria (the status
// criterion is the request's status), by technician, location, type and
// number. The project's key goes in the parameters :codigo_compania,
// :codigo_localidad and :codigo_projecto, so one prepared statement serves
// every project the cursor visits.
QueryBuilder composeMonitorServices(const ProjectMonitorCriteria &criteria, const Dialect &dialect,
                                    const QString &company);

// The phases of one project (:codigo_compania, :codigo_localidad,
// :codigo_projecto) with their phase, status and resource descriptions,
// when the project is in the session location (:localidad_sesion).
QString monitorPhasesSql();

// What the memos show for a project without requests: its client with
// names, and its sales comment before its remarks.
struct ProjectMemos
{
    QString cliente, projecto;
};
ProjectMemos projectMemos(const QString &codigoCliente, const QString &nombres, const QString &apellidos,
                          const QString &comentarioVentas, const QString &observacion);
