#include "next_key.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

int nextKeyNumber(const QSqlDatabase &db, const NextKey &key)
{
    QStringList conditions;
    for (const QString &column : key.groupColumns)
        conditions << column + QStringLiteral(" = ?");
    QString sql = QStringLiteral("select max(%1) from %2").arg(key.numberColumn, key.table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    QSqlQuery q = execBound(db, sql, key.groupValues);
    return q.next() && !q.value(0).isNull() ? q.value(0).toInt() + 1 : 1;
}

int insertWithNextKey(const QSqlDatabase &db, const NextKey &key, const std::function<void(int)> &insert,
                      int attempts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db);
            const int number = nextKeyNumber(db, key);
            insert(number);
            tx.commit();
            return number;
        } catch (const DatabaseError &error) {
            if (error.kind() != DatabaseError::Kind::DuplicateKey || attempt >= attempts)
                throw;
        }
    }
}
