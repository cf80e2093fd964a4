/*
 * Builds insert, update and delete statements with bound values from a Dataset's current row.
 * Update compares against the snapshot taken by rememberOriginal and finds the row by its original
 * key, so that snapshot must precede each edit.
 */
#include "table_writes.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

TableWrites::TableWrites(QString table, QStringList keyColumns, QStringList columns)
    : table_(std::move(table)), keys_(std::move(keyColumns)), columns_(std::move(columns))
{
}

void TableWrites::rememberOriginal(const Dataset &ds)
{
    original_.clear();
    // Field names are lowercased so that original() finds them in any case.
    for (const QString &field : ds.fieldNames())
        original_.insert(field.toLower(), ds.value(field));
}

void TableWrites::insert(const QSqlDatabase &db, const Dataset &ds) const
{
    QStringList names;
    QVariantList values;
    for (const QString &column : columns_) {
        // Null and absent columns are left out, so the table's own defaults fill them.
        if (!ds.hasField(column) || ds.isNull(column))
            continue;
        names << column;
        values << ds.value(column);
    }
    execBound(db,
              QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table_, names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values);
}

void TableWrites::update(const QSqlDatabase &db, const Dataset &ds) const
{
    QStringList sets;
    QVariantList values;
    for (const QString &column : columns_) {
        // Only changed columns are set; an edit that changes nothing issues no statement.
        if (!ds.hasField(column) || sameValue(ds.value(column), original(column)))
            continue;
        sets << column + QStringLiteral(" = ?");
        values << ds.value(column);
    }
    if (sets.isEmpty())
        return;
    QStringList where;
    // The where clause binds the key as read, so a changed code still finds the old row.
    for (const QString &key : keys_) {
        where << key + QStringLiteral(" = ?");
        values << original(key);
    }
    const QSqlQuery q = execBound(db,
                                  QStringLiteral("update %1 set %2 where %3")
                                      .arg(table_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))),
                                  values);
    // Zero rows affected means no row holds the original key any more.
    if (q.numRowsAffected() == 0)
        throw UserError(QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
}

void TableWrites::remove(const QSqlDatabase &db, const Dataset &ds) const
{
    QStringList where;
    QVariantList values;
    for (const QString &key : keys_) {
        where << key + QStringLiteral(" = ?");
        values << ds.value(key);
    }
    execBound(db, QStringLiteral("delete from %1 where %2").arg(table_, where.join(QStringLiteral(" and "))), values);
}
