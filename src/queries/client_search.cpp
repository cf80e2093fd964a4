/*
 * Builds the client search query for one company. It joins clients to their type, status and
 * group, optionally filters the chosen column by the typed text without regard to case, and orders
 * by that column. Under Oracle, codes are ordered through the dialect's number conversion.
 */
#include "client_search.h"

#include "lookup/lookup_query.h"

namespace {

const char *columnOf(ClientSearchBy by)
{
    // The same column serves as the filter and the sort.
    switch (by) {
    case ClientSearchBy::Codigo:
        return "clt.clt_codigo";
    case ClientSearchBy::Nombres:
        return "clt.clt_nombres";
    case ClientSearchBy::Apellidos:
        return "clt.clt_apellidos";
    case ClientSearchBy::Cedula:
        return "clt.clt_cedula";
    case ClientSearchBy::Telefono:
        return "clt.clt_telefono";
    }
    // Reached only by a value outside the enumeration, which falls back to names.
    return "clt.clt_nombres";
}

} // namespace

QueryBuilder composeClientSearch(ClientSearchBy by, const QString &text, const Dialect &dialect,
                                 const QString &company)
{
    QueryBuilder q(dialect);
    // The aliases are the field names the grid's columns bind to.
    q.line(QStringLiteral("select clt.clt_codigo Codigo,clt.clt_nombres Nombre,clt.clt_apellidos Apellido,"))
        .line(QStringLiteral("       clt.clt_cedula Cedula,clt.clt_direccion Direccion,clt.clt_telefono Telefono,"))
        .line(QStringLiteral("       clt.clt_contacto Contacto,clt.clt_propietario Propietario, clt.clt_Fax Fax,"))
        .line(QStringLiteral("       tcl.tcl_descripcion Tipo,"))
        .line(QStringLiteral("       stc.stc_descripcion Status,"))
        .line(QStringLiteral("       stc.stc_servicio_suspendido Suspendido,"))
        .line(QStringLiteral("       cgr.cgr_descripcion Grupo"))
        .line(QStringLiteral("  from clientes clt,"))
        .line(QStringLiteral("       tipos_clientes tcl,"))
        .line(QStringLiteral("       status_clientes stc,"))
        .line(QStringLiteral("       clientes_grupos cgr"))
        .bound(QStringLiteral(" where clt.cia_codigo = ?"), {company});
    const QString column = QLatin1String(columnOf(by));
    // A text of blanks adds no filter, so every client of the company is listed. Otherwise the
    // text is bound as a "contains" pattern.
    if (hasMoreThanBlanks(text))
        q.bound(QStringLiteral("and ") + dialect.likeCaseBlind(column, QStringLiteral("?")), {patronContiene(text)});
    q.line(QStringLiteral("   and tcl.cia_codigo = clt.cia_codigo"))
        .line(QStringLiteral("   and tcl.tcl_codigo = clt.tcl_codigo"))
        .line(QStringLiteral("   and stc.cia_codigo = clt.cia_codigo"))
        .line(QStringLiteral("   and stc.stc_codigo = clt.stc_codigo"))
        .line(QStringLiteral("   and cgr.cia_codigo = clt.cia_codigo"))
        .line(QStringLiteral("   and cgr.cgr_codigo = clt.cgr_codigo"));
    // Only a code search under Oracle converts for ordering, so that, for example, code 10 sorts
    // after 9.
    const bool numericCodes = by == ClientSearchBy::Codigo && dialect.engine() == Dialect::Engine::Oracle;
    q.line(QStringLiteral(" order by ") + (numericCodes ? dialect.toNumber(column) : column));
    return q;
}
