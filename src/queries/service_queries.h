#pragma once

#include "platform/db/querybuilder.h"
#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The statements of the service-request queries and what they show beside
// the list.

// The criteria boxes as typed; blank ones do not count.
struct ServiceCriteria
{
    QString localidad, projecto, cliente, status, recurso;
    QString fechaInicioDesde, fechaInicioHasta; // dd/mm/yyyy
    QString fechaFinDesde, fechaFinHasta;
    QString numeroDesde, numeroHasta;
};

// " and <column> >= ?" and " and <column> <= ?" for the filled ends of a
// range typed as dd/mm/yyyy; a date that does not read throws
// ConversionError before anything runs.
void addDateRange(QueryBuilder &query, const QString &column, const QString &desde, const QString &hasta);

enum class ServiceOrder {
    PorFecha,   // the services query: start date, type, number
    PorTecnico, // the project monitor: technician, location, type, number
};

// The requests of a company with the client's names and the status
// description, under the criteria, in the order given. Numbers typed where
// a number goes are checked first (UserError naming the box), dates must
// read as dd/mm/yyyy (ConversionError); the client code is compared as text.
// Requests whose client or status row is missing are left out.
//
// For one project the statement also takes the project's key in the
// parameters :codigo_compania, :codigo_localidad and :codigo_projecto, so
// one prepared statement serves every project a cursor visits.
enum class ServiceScope { Todos, UnProyecto };
QueryBuilder composeServiceRequests(const ServiceCriteria &criteria, ServiceOrder order, const Dialect &dialect,
                                    const QString &company, ServiceScope scope = ServiceScope::Todos);


// The five memos beside a request: client, project, phase, technician and
// status. The lookups tell the user about a code that names nothing, as they
// do everywhere; the memos go on with the others.
struct ServiceRequestRef
{
    QString cliente;
    QString localidad;
    QString projecto; // blank: none
    QString fase;
    int recursoTecnico = 0;
    QString status;
};
struct ServiceMemos
{
    QString cliente, projecto, fase, recurso, status;
};
ServiceMemos serviceMemos(const ServiceRequestRef &request, const QString &company);

// The request under a dataset's cursor, as the memos read it.
class Dataset;
ServiceRequestRef serviceRequestAt(const Dataset &requests);

// The technician's comment of one request on a half-letter page with the
// document type's description above it; UserError "Servicio no encontrado."
// when the request is not there.
report::Document printServiceComment(const QSqlDatabase &db, const QString &company, const QString &localidad,
                                     const QString &tipoDocumento, int numero);

// One project's requests of every location, with their status and
// technician (requests without a technician row are left out).
QueryBuilder composeProjectServices(const QString &projecto, const Dialect &dialect, const QString &company);
// The projects' select up to its company condition, and the joins that
// follow the criteria: the company's name, the client's names and the
// status description of every project.
void addProjectSelect(QueryBuilder &query, const QString &company);
void addProjectJoinsAndOrder(QueryBuilder &query);

// The project's rows (one per location holding that number) with the
// client's names and the status description.
QueryBuilder composeProjectHeader(const QString &projecto, const Dialect &dialect, const QString &company);
