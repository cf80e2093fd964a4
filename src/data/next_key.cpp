#include "next_key.h"

#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

namespace {

// Inside a transaction, writers of one group take turns until it ends, so
// each reads the highest number the other wrote.
void lockGroup(const QSqlDatabase &db, const NextKey &key)
{
    const QString lock = Dialect(db).lockNameStatement();
    if (lock.isEmpty())
        return;
    QStringList name{key.table};
    for (const QVariant &value : key.groupValues)
        name << value.toString();
    execBound(db, lock, {name.join(u'/')});
}

} // namespace

int nextKeyNumber(const QSqlDatabase &db, const NextKey &key)
{
    lockGroup(db, key);
    QStringList conditions;
    for (const QString &column : key.groupColumns)
        conditions << column + QStringLiteral(" = ?");
    QString sql = QStringLiteral("select max(%1) from %2%3").arg(key.numberColumn, key.table, Dialect(db).lockRangeHint());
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
