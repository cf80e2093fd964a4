/*
 * Builds the bound select that picks the service requests of one company for batch sheet printing,
 * and reads their keys. serviceBatchQuery only assembles the statement from the typed criteria;
 * serviceBatchKeys runs it and copies each row's four key columns into a ServiceRequestKey,
 * keeping the order by location, type and number.
 */
#include "service_batch.h"

#include "data/hours_text.h"
#include "platform/db/querybuilder.h"

#include <QSqlQuery>

QueryBuilder serviceBatchQuery(const QSqlDatabase &db, const QString &cia, const ServiceBatchCriteria &c)
{
    QueryBuilder q{Dialect(db)};
    q.line(QStringLiteral("select ser.codigo_compania, ser.codigo_localidad, ser.codigo_tipo_documento,"
                          " ser.numero_solicitud_servicio from solicitud_servicio ser"));
    q.bound(QStringLiteral("where ser.codigo_compania = ?"), {cia});
    q.equalsText(QStringLiteral("ser.codigo_localidad"), c.localidad.trimmed());
    q.equalsNumber(QStringLiteral("ser.codigo_projecto"), c.projecto, QStringLiteral("Projecto"));
    q.equalsText(QStringLiteral("ser.codigo_cliente"), c.cliente.trimmed());
    // Dates are added only when their box holds more than blanks, so an empty box is never handed
    // to dateFromText.
    if (hasMoreThanBlanks(c.fechaDesde))
        q.from(QStringLiteral("ser.fecha_inicio_estimada"), dateFromText(c.fechaDesde));
    if (hasMoreThanBlanks(c.fechaHasta))
        q.to(QStringLiteral("ser.fecha_inicio_estimada"), dateFromText(c.fechaHasta));
    q.numberFrom(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroDesde, QStringLiteral("Número Desde"));
    q.numberTo(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroHasta, QStringLiteral("Número Hasta"));
    q.equalsText(QStringLiteral("ser.codigo_tipo_documento"), c.tipo.trimmed());
    q.line(QStringLiteral("order by ser.codigo_localidad, ser.codigo_tipo_documento, ser.numero_solicitud_servicio"));
    return q;
}

QList<ServiceRequestKey> serviceBatchKeys(const QSqlDatabase &db, const QString &cia,
                                          const ServiceBatchCriteria &criteria)
{
    QSqlQuery q = serviceBatchQuery(db, cia, criteria).exec(db);
    QList<ServiceRequestKey> keys;
    while (q.next())
        keys << ServiceRequestKey{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
    return keys;
}
