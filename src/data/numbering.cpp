/*
 * Takes or peeks document numbers from the counter table keyed by company, location and document
 * type. Every overload funnels into the three-key TomaSecuencia or into ConsultaSecuencia, and
 * both build the key through counterKey, so a blank type is refused before any query. The shorter
 * overloads fill the company and location from the session and the connection from the data
 * module.
 */
#include "numbering.h"

#include "datamodulo.h"
#include "session.h"
#include "platform/db/sqlrun.h"

#include "platform/db/dialect.h"

namespace {

// The placeholders are in counterKey's order: company, location, type.
const QString KeyCondition =
    QStringLiteral(" where cia_codigo = ? and loc_codigo = ? and tdo_codigo = ?");

QVariantList counterKey(const QString &compania, const QString &localidad, const QString &tipoDocumento)
{
    // Only the check trims. The bound type keeps its spaces, so "FA " and "FA" are different
    // counters.
    if (tipoDocumento.trimmed().isEmpty())
        throw UserError(QStringLiteral("Tipo de documento no valido."));
    return {compania, localidad, tipoDocumento};
}

QVariantList counterKey(const QString &tipoDocumento)
{
    return counterKey(session().CiaCodigo, session().LocCodigo, tipoDocumento);
}

// The increment and the read of its result in one statement: the row stays
// locked by this session until its transaction ends.
QString takeStatement(const QSqlDatabase &db)
{
    // The dialect supplies the engine's update-with-returning form. A counter at 41 becomes 42,
    // and 42 is returned.
    return Dialect(db).updateReturning(QStringLiteral("secuencia_documentos_loc"),
                                       QStringLiteral("tdo_secuencia = tdo_secuencia + 1"), KeyCondition,
                                       QStringLiteral("tdo_secuencia"));
}

} // namespace

int TomaSecuencia(const QSqlDatabase &db, const QString &TipoDocumento)
{
    return TomaSecuencia(db, session().CiaCodigo, session().LocCodigo, TipoDocumento);
}

int TomaSecuencia(const QSqlDatabase &db, const QString &Compania, const QString &Localidad,
                  const QString &TipoDocumento)
{
    const QVariantList key = counterKey(Compania, Localidad, TipoDocumento);
    QSqlQuery q = execBound(db, takeStatement(db), key);
    // No returned row means no counter row matched the key, and nothing was updated.
    if (!q.next())
        throw SequenceNotFound();
    return q.value(0).toInt();
}

int TomaSecuencia(const QString &TipoDocumento)
{
    return TomaSecuencia(FDataModulo().puntoventa(), TipoDocumento);
}

int TomaSecuenciaDocumento(const QString &TipoDocumento)
{
    return TomaSecuencia(TipoDocumento);
}

int ConsultaSecuencia(const QSqlDatabase &db, const QString &TipoDocumento)
{
    const QVariantList key = counterKey(TipoDocumento);
    // Reads the last number plus one without updating it, so another workstation may take that
    // number first; a tdo_secuencia of 41 shows 42.
    QSqlQuery q = execBound(db, QStringLiteral("select tdo_secuencia + 1 from secuencia_documentos_loc")
                                    + KeyCondition,
                            key);
    if (!q.next())
        throw SequenceNotFound();
    return q.value(0).toInt();
}

int ConsultaSecuencia(const QString &TipoDocumento)
{
    return ConsultaSecuencia(FDataModulo().puntoventa(), TipoDocumento);
}
