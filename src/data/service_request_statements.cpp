/*
 * Builds the shared opening and join lines of the service-request statements on a caller's
 * QueryBuilder. The caller must call openServiceRequestsStatement first, then add its own filters,
 * then addServiceRequestJoins, then its order.
 */
#include "service_request_statements.h"

void openServiceRequestsStatement(QueryBuilder &q, const QString &company)
{
    q.line(QStringLiteral("select cia.cia_descripcion,"))
        .line(QStringLiteral("       ser.*,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"))
        .line(QStringLiteral("       sse.descripcion descripcion_status_servicio"))
        .line(QStringLiteral("  from companias cia,"))
        .line(QStringLiteral("       solicitud_servicio ser,"))
        .line(QStringLiteral("       clientes clt,"))
        .line(QStringLiteral("       status_servicio sse"))
        .bound(QStringLiteral(" where cia.cia_codigo = ?"), {company})
        .line(QStringLiteral("   and ser.codigo_compania = cia.cia_codigo"));
}

void addServiceRequestJoins(QueryBuilder &q)
{
    // Each condition starts with "and", so these lines only make sense after the where clause
    // opened above, with any caller filters in between.
    q.line(QStringLiteral("   and clt.cia_codigo             = ser.codigo_compania"))
        .line(QStringLiteral("   and clt.clt_codigo             = ser.codigo_cliente"))
        .line(QStringLiteral("   and sse.codigo_compania        = ser.codigo_compania"))
        .line(QStringLiteral("   and sse.codigo_status_servicio = ser.codigo_status_servicio"));
}
