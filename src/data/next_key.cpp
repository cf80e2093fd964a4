/*
 * Numbers a row as the group's highest number plus one. nextKeyNumber first takes a named lock for
 * the group where the dialect has one, then reads the maximum. insertWithNextKey repeats the read
 * and the insert through writeRetryingTakenKeys.
 */
#include "next_key.h"

#include "platform/db/dialect.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"

namespace {

// Inside a transaction, writers of one group take turns until it ends, so
// each reads the highest number the other wrote.
void lockGroup(const QSqlDatabase &db, const NextKey &key)
{
    // An empty statement means the dialect has no named lock, and only the range hint in the
    // select is used.
    const QString lock = Dialect(db).lockNameStatement();
    if (lock.isEmpty())
        return;
    QStringList name{key.table};
    for (const QVariant &value : key.groupValues)
        name << value.toString();
    // The lock name is the table and the group values joined by '/': table "docs" with values 7
    // and "A" locks "docs/7/A".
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
    // A null maximum, as in an empty group, gives 1; a maximum of 41 gives 42.
    return q.next() && !q.value(0).isNull() ? q.value(0).toInt() + 1 : 1;
}

int insertWithNextKey(const QSqlDatabase &db, const NextKey &key, const std::function<void(int)> &insert,
                      int attempts)
{
    int number = 0;
    // The number is read again on each attempt, so a retry sees the row another writer inserted.
    // The number returned is the last attempt's.
    writeRetryingTakenKeys(db, attempts, [&] {
        number = nextKeyNumber(db, key);
        insert(number);
    });
    return number;
}
