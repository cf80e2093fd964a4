/*
 * Prepares the statement, binds the values by position in list order and executes it, throwing
 * DatabaseError with the SQL when either step fails.
 */
#include "sqlrun.h"

#include "platform/db/errors.h"

#include <QSqlError>

QSqlQuery execBound(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DatabaseError(q.lastError(), sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw DatabaseError(q.lastError(), sql);
    return q;
}
