#pragma once

#include "service_request.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QueryBuilder;

// Batch printing of request sheets: the requests a set of criteria picks,
// in the order their sheets print.

// The criteria as typed; a box holding only blanks adds no condition.
struct ServiceBatchCriteria
{
    QString localidad;
    QString projecto;
    QString cliente;
    QString tipo;
    QString fechaDesde, fechaHasta; // "dd/mm/yyyy"
    QString numeroDesde, numeroHasta;
};

// The select of the requests' keys of the company, ordered by location, type
// and number. Every typed value is bound; a number or a date that does not
// read as one throws UserError naming it, before anything runs.
QueryBuilder serviceBatchQuery(const QSqlDatabase &db, const QString &cia, const ServiceBatchCriteria &criteria);

// The keys of the requests to print, in print order.
QList<ServiceRequestKey> serviceBatchKeys(const QSqlDatabase &db, const QString &cia,
                                          const ServiceBatchCriteria &criteria);
