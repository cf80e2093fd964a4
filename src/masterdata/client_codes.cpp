/*
 * Reads a company's client-code mode, and reads or takes the next number from the company's 'CLT'
 * row in secuencias.
 */
#include "client_codes.h"

#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

ModoCodigoCliente modoCodigoCliente(const QString &CiaSecuenciaClt)
{
    // The mode is trimmed and compared with case: "a" gives Digitado, not Automatico.
    const QString modo = CiaSecuenciaClt.trimmed();
    if (modo.isEmpty())
        return ModoCodigoCliente::SinDefinir;
    if (modo == u"A")
        return ModoCodigoCliente::Automatico;
    if (modo == u"C")
        return ModoCodigoCliente::Cedula;
    return ModoCodigoCliente::Digitado;
}

QString ConsultaCodigoCliente(const QSqlDatabase &db, const QString &ciaCodigo)
{
    // Only reads the counter. Another workstation may take the same number before
    // TomaCodigoCliente runs.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select sec_ultimo + 1 from secuencias where cia_codigo = ? and sec_codigo = 'CLT'"),
                            {ciaCodigo});
    return q.next() ? q.value(0).toString() : QString();
}

QString TomaCodigoCliente(const QSqlDatabase &db, const QString &ciaCodigo)
{
    const QString where = QStringLiteral(" where cia_codigo = ? and sec_codigo = 'CLT'");
    // The dialect writes the increment and the reading of the new value as a single statement.
    const QString sql = Dialect(db).updateReturning(QStringLiteral("secuencias"),
                                                    QStringLiteral("sec_ultimo = sec_ultimo + 1"), where,
                                                    QStringLiteral("sec_ultimo"));
    QSqlQuery q = execBound(db, sql, {ciaCodigo});
    // If no row was updated, the company has no counter.
    if (!q.next())
        throw UserError(QStringLiteral("Secuencia de clientes no encontrada."));
    return q.value(0).toString();
}
