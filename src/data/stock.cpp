/*
 * Moves an article's stock in one articulos_almacen row. An exit subtracts with a single guarded
 * update, and an entry adds through the dialect's upsert or, where there is none, through an
 * update followed by an insert. The public overloads fill in the session company, inventory type
 * and the data module's connection. They refuse bad quantities and codes, round values to
 * QuantityScale and run the move inside writeUnderSavepoint. The key list is built as company,
 * warehouse, inventory type, article to match KeyCondition's four placeholders.
 */
#include "stock.h"

#include "datamodulo.h"
#include "session.h"
#include "platform/db/sqlrun.h"

#include "platform/db/amounts.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

namespace {

const QString KeyCondition =
    QStringLiteral(" where cia_codigo = ? and alm_codigo = ? and tpi_codigo = ? and art_codigo = ?");

QString naming(const QString &articulo, const QString &almacen)
{
    return QStringLiteral("'%1' en el almacen: '%2'").arg(articulo, almacen);
}

// The stock after the exit, at the column's scale.
QString remaining(const QSqlDatabase &db)
{
    return Dialect(db).atScale(QStringLiteral("ara_existencia - ?"), QuantityScale);
}

// The update both subtracts and checks the result, so cantidad is bound twice: once before the key
// for the set and once after it for the ">= 0" test. Example: with a stock of 5 and an exit of 7,
// 5 - 7 = -2, so no row matches and nothing changes.
void takeOut(const QSqlDatabase &db, const QVariantList &key, const QString &almacen,
             const QString &articulo, double cantidad)
{
    const QSqlQuery q = execBound(db,
                                  QStringLiteral("update articulos_almacen set ara_existencia = ") + remaining(db)
                                      + KeyCondition + QStringLiteral(" and ") + remaining(db)
                                      + QStringLiteral(" >= 0"),
                                  QVariantList{cantidad} + key + QVariantList{cantidad});
    // When no row changed, a second select tells the two failures apart: either no row exists for
    // the key, or the row's stock is below the quantity.
    if (q.numRowsAffected() > 0)
        return;
    QSqlQuery row = execBound(db, QStringLiteral("select 1 from articulos_almacen") + KeyCondition, key);
    if (!row.next())
        throw UserError(QStringLiteral("Error buscando el articulo: ") + naming(articulo, almacen));
    throw UserError(QStringLiteral("Cantidad mayor que existencia para el articulo: ") + naming(articulo, almacen));
}

const QString NewRow = QStringLiteral(
    "insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, ara_existencia,"
    " ara_existencia_minima, ara_existencia_maxima, ara_entradas_transito, ara_salidas_transito,"
    " ara_costo_estandar, ara_costo_promedio, ara_ultimo_costo, ara_backorder)"
    " values (?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, 0)");

void putIn(const QSqlDatabase &db, const QVariantList &key, double cantidad, double costo)
{
    // The bind order follows NewRow's placeholders: the four key values, the quantity, then the
    // cost three times for the standard, average and last cost.
    const QVariantList newRow = key + QVariantList{cantidad, costo, costo, costo};
    const Dialect dialect(db);
    // Two first entries at once must add up, not collide on the key.
    const QString upsert = dialect.insertOrUpdate(
        NewRow, QStringLiteral("cia_codigo, alm_codigo, tpi_codigo, art_codigo"),
        QStringLiteral("ara_existencia = ")
            + dialect.atScale(QStringLiteral("articulos_almacen.ara_existencia + excluded.ara_existencia"),
                              QuantityScale));
    // An empty text means the dialect has no upsert. Then an update is tried first, and a row is
    // inserted only when that update touched none.
    if (!upsert.isEmpty()) {
        execBound(db, upsert, newRow);
        return;
    }
    const QSqlQuery q = execBound(db,
                                  QStringLiteral("update articulos_almacen set ara_existencia = ")
                                      + dialect.atScale(QStringLiteral("ara_existencia + ?"), QuantityScale)
                                      + KeyCondition,
                                  QVariantList{cantidad} + key);
    if (q.numRowsAffected() == 0)
        execBound(db, NewRow, newRow);
}

} // namespace

void ActualizaExistencia(const QSqlDatabase &db, const QString &Almacen, const QString &Articulo,
                         const QString &Tipo, double Cantidad, double Costo)
{
    ActualizaExistencia(db, session().CiaCodigo, session().TpiCodigo, Almacen, Articulo, Tipo, Cantidad, Costo);
}

void ActualizaExistencia(const QSqlDatabase &db, const QString &Compania, const QString &TipoInventario,
                         const QString &Almacen, const QString &Articulo, const QString &Tipo, double Cantidad,
                         double Costo)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(Cantidad >= 0))
        throw UserError(QStringLiteral("Cantidad negativa para el articulo: ") + naming(Articulo, Almacen));
    // No warehouse or article code holds a NUL (PostgreSQL cannot store one):
    // such a code is one that is not there, for an entry as for an exit.
    if (Almacen.contains(QChar(0)) || Articulo.contains(QChar(0)))
        throw UserError(QStringLiteral("Error buscando el articulo: ") + naming(Articulo, Almacen));
    const QVariantList key{Compania, Almacen, TipoInventario, Articulo};
    const double cantidad = atScale(Cantidad, QuantityScale);
    writeUnderSavepoint(db, [&] {
        // Only an exact "S" is an exit; any other Tipo, including an empty or lower-case one, is
        // an entry.
        if (Tipo == u"S")
            takeOut(db, key, Almacen, Articulo, cantidad);
        else
            putIn(db, key, cantidad, atScale(Costo, QuantityScale));
    });
}

void ActualizaExistencia(const QString &Almacen, const QString &Articulo, const QString &Tipo,
                         double Cantidad, double Costo)
{
    // Without a connection, the data module's puntoventa database is used.
    ActualizaExistencia(FDataModulo().puntoventa(), Almacen, Articulo, Tipo, Cantidad, Costo);
}
