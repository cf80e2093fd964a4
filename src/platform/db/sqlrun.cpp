#include "sqlrun.h"

#include "platform/db/errors.h"

#include <QSqlError>

QSqlQuery execBound(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (values.isEmpty()) {
        // Statements such as SAVEPOINT or DDL cannot be prepared on every engine.
        if (!q.exec(sql))
            throw DatabaseError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DatabaseError(q.lastError(), sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw DatabaseError(q.lastError(), sql);
    return q;
}
