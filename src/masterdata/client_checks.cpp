/*
 * Database reads and value checks behind the client window: a user's create, modify and delete
 * rights, the required fields in save order, duplicate telephone, RNC or cédula values, and what
 * still refers to a client. Every query goes through execBound with positional values. The only
 * text placed into SQL is a column name from a fixed list of three.
 */
#include "client_checks.h"

#include "platform/db/sqlrun.h"

#include <stdexcept>

DerechosCliente leeDerechosCliente(const QSqlDatabase &db, const QString &usrCodigo)
{
    // A blank user code grants all three rights, while a code that has no row grants none.
    if (usrCodigo.trimmed().isEmpty())
        return {true, true, true};
    QSqlQuery q = execBound(db,
                            QStringLiteral("select usr_crea_cliente, usr_modifica_cliente, usr_borra_cliente"
                                           " from usuarios where usr_codigo = ?"),
                            {usrCodigo});
    // No row: every field of DerechosCliente keeps its false default.
    if (!q.next())
        return {};
    // A right holds only for "S" after trimming; "s", "N" or a null value deny it.
    const auto si = [&q](int column) { return q.value(column).toString().trimmed() == u"S"; };
    return {si(0), si(1), si(2)};
}

const QList<CampoObligatorio> &camposObligatoriosCliente()
{
    // Built once, on the first call. primerCampoVacio walks it in this order, so with tcl_codigo
    // and ven_codigo both blank the message about the client type is the one returned.
    static const QList<CampoObligatorio> campos{
        {QStringLiteral("cgr_codigo"), QStringLiteral("Debe especificar un grupo de cliente.")},
        {QStringLiteral("tcl_codigo"), QStringLiteral("Debe especificar un tipo de cliente.")},
        {QStringLiteral("cob_codigo"), QStringLiteral("Debe especificar un cobrador.")},
        {QStringLiteral("ven_codigo"), QStringLiteral("Debe especificar un vendedor.")},
    };
    return campos;
}

// valor maps a field name to its current text; a value made only of spaces counts as empty.
std::optional<CampoObligatorio> primerCampoVacio(const std::function<QString(const QString &)> &valor)
{
    for (const CampoObligatorio &c : camposObligatoriosCliente())
        if (valor(c.campo).trimmed().isEmpty())
            return c;
    return std::nullopt;
}

QString otroClienteCon(const QSqlDatabase &db, const QString &cia, const QString &columna, const QString &valor,
                       const QString &excepto)
{
    // The column name is written into the SQL text, so only these three are accepted. Any other
    // throws logic_error before a query runs.
    static const QStringList columnas{QStringLiteral("clt_telefono"), QStringLiteral("clt_rnc"),
                                      QStringLiteral("clt_cedula")};
    if (!columnas.contains(columna))
        throw std::logic_error("otroClienteCon: column not allowed");
    QSqlQuery q = execBound(db,
                            QStringLiteral("select clt_codigo from clientes where cia_codigo = ? and %1 = ?"
                                           " and clt_codigo <> ? order by clt_codigo")
                                .arg(columna),
                            {cia, valor, excepto});
    // The rows are ordered by code, so with several matches the lowest code is returned.
    return q.next() ? q.value(0).toString() : QString();
}

bool tieneCuentasPorCobrar(const QSqlDatabase &db, const QString &cia, const QString &clt)
{
    return execBound(db, QStringLiteral("select 1 from transacciones_cxc where cia_codigo = ? and clt_codigo = ?"),
                     {cia, clt})
        .next();
}

// The checks run in array order and stop at the first table that has a row, so the message names
// only one use even when there are several.
QString usoDelCliente(const QSqlDatabase &db, const QString &cia, const QString &clt,
                      DocumentosDelCliente documentos)
{
    struct Uso
    {
        const char *sql;
        const char16_t *que;
        // With SeVanConEl these rows are skipped, since the delete takes them with the client.
        bool vaConElCliente = false; // deleted with the client
    };
    // The last check finds clients grouped under this one, leaving out a client grouped under
    // itself.
    static const Uso usos[] = {
        {"select 1 from projecto where codigo_compania = ? and codigo_cliente = ?", u"proyectos"},
        {"select 1 from transacciones_cxc where cia_codigo = ? and clt_codigo = ?", u"cuentas por cobrar"},
        {"select 1 from facturas where cia_codigo = ? and clt_codigo = ?", u"facturas"},
        {"select 1 from template_cliente where cia_codigo = ? and clt_codigo = ?", u"documentos", true},
        {"select 1 from solicitud_servicio where codigo_compania = ? and codigo_cliente = ?",
         u"solicitudes de servicio"},
        {"select 1 from servicio_recurrente where codigo_compania = ? and codigo_cliente = ?",
         u"plantillas de servicios recurrentes"},
        {"select 1 from cotizaciones where cia_codigo = ? and clt_codigo = ?", u"cotizaciones"},
        {"select 1 from crm where codigo_compania = ? and codigo_cliente = ?", u"notas de CRM"},
        {"select 1 from clientes where cia_codigo = ? and clt_agrupado_por = ? and clt_codigo <> clt_agrupado_por",
         u"clientes agrupados bajo él"},
    };
    for (const Uso &uso : usos)
        if ((documentos == DocumentosDelCliente::Cuentan || !uso.vaConElCliente)
            && execBound(db, QString::fromLatin1(uso.sql), {cia, clt}).next())
            return QString::fromUtf16(uso.que);
    return {};
}
