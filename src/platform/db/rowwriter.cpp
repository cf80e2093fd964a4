/*
 * Writes one dataset row back to a table. fields_ names the row's values in order; keys_,
 * readChecks_ and stamps_ are indexes into it, and the table's column info decides which fields
 * are written, compared or rounded. insert, update and remove each build one statement with '?'
 * values. update and remove put the values as they were read into the WHERE clause, so when
 * nothing is affected RowChanged is thrown, and exists tells a changed row from a gone one. write
 * runs the steps in a transaction through writeRetryingTakenKeys, and reread loads the stored
 * values back into the row.
 */
#include "rowwriter.h"

#include "amounts.h"
#include "columns.h"
#include "dataset.h"
#include "dataset_rows.h"
#include "dialect.h"
#include "errors.h"
#include "sqlrun.h"
#include "transaction.h"

#include <QSqlRecord>

#include <stdexcept>

RowWriter::RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &keys,
                     const QStringList &fields)
    : db_(db), table_(table), fields_(fields)
{
    // keys_ is filled in the body because fieldsOf reads fields_. An unknown key name throws
    // logic_error.
    keys_ = fieldsOf(keys);
}

int RowWriter::fieldOf(const QString &name) const
{
    // The match ignores case and the first match wins. An unknown name throws logic_error.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw std::logic_error("RowWriter: the row has no field " + name.toStdString());
}

QList<int> RowWriter::fieldsOf(const QStringList &names) const
{
    QList<int> fields;
    for (const QString &name : names)
        if (const int field = fieldOf(name); !fields.contains(field))
            fields << field;
    return fields;
}

void RowWriter::setReadChecks(const QStringList &fields)
{
    readChecks_ = fieldsOf(fields);
}

void RowWriter::setStamps(const QStringList &fields)
{
    // A stamp the row does not read is never written either.
    stamps_.clear();
    // Unlike fieldsOf, an unknown name is skipped rather than thrown, and a name matching several
    // fields adds each of them.
    for (const QString &name : fields)
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
                stamps_ << i;
}

void RowWriter::setWritable(const QStringList &fields)
{
    writable_ = fields;
}

bool RowWriter::writable(int field) const
{
    // An empty writable list allows every field. Either way the field must be a column of the
    // table, so values the select computed or joined are never written.
    return (writable_.isEmpty() || writable_.contains(fields_[field], Qt::CaseInsensitive))
           && tableColumn(db_, table_, fields_[field]);
}

bool RowWriter::comparable(int field) const
{
    const ColumnInfo *column = tableColumn(db_, table_, fields_[field]);
    // Only these kinds are compared in WHERE clauses. Binary and other columns are written but
    // never checked.
    return column && column->kind != ColumnInfo::Kind::Binary && column->kind != ColumnInfo::Kind::Other;
}

QList<int> RowWriter::tableFields() const
{
    QList<int> fields;
    for (int i = 0; i < fields_.size(); ++i)
        if (writable(i))
            fields << i;
    return fields;
}

int RowWriter::scale(int field) const
{
    if (table_.isEmpty() || field < 0 || field >= fields_.size())
        return -1;
    // The cache also keeps -1, so each field's column is looked up at most once for each writer.
    const auto known = scales_.constFind(field);
    if (known != scales_.cend())
        return *known;
    const ColumnInfo *column = tableColumn(db_, table_, fields_[field]);
    // Only a decimal column with a scale above 0 counts. Anything else gives -1 and is bound
    // unrounded.
    const int scale = column && column->kind == ColumnInfo::Kind::Decimal && column->scale > 0 ? column->scale : -1;
    scales_.insert(field, scale);
    return scale;
}

QList<QVariant> RowWriter::keysOf(const QList<QVariant> &row) const
{
    QList<QVariant> keys;
    // The values are ordered as keys_ then readChecks_, the same order update and remove pass to
    // whereFound.
    for (const int field : keys_ + readChecks_)
        keys << row.value(field);
    return keys;
}

QVariant RowWriter::stored(int field, const QVariant &value) const
{
    const int decimals = scale(field);
    bool number = false;
    // Only non-null values of scaled columns that convert to double are rounded with atScale.
    // Anything else, including text that is not a number, passes unchanged.
    const double n = decimals >= 0 && !value.isNull() ? value.toDouble(&number) : 0;
    return number ? QVariant(atScale(n, decimals)) : value;
}

QString RowWriter::holds(int field, const QVariant &value, QVariantList &bound) const
{
    const QString &name = fields_[field];
    if (value.isNull())
        return name + QStringLiteral(" IS NULL");
    const QVariant kept = stored(field, value);
    bound << kept;
    // The column is rounded in SQL to the same scale, so a double read from a decimal column
    // matches the stored value.
    if (kept.typeId() == QMetaType::Double && scale(field) >= 0)
        return Dialect(db_).atScale(name, scale(field)) + QStringLiteral(" = ?");
    return name + QStringLiteral(" = ?");
}

QString RowWriter::whereFound(const QList<int> &fields, const QList<QVariant> &row, QVariantList &bound) const
{
    QStringList parts;
    for (const int field : fields)
        parts << holds(field, row.value(field), bound);
    return parts.join(QStringLiteral(" AND "));
}

void RowWriter::insert(const QList<QVariant> &row, const QList<bool> &set) const
{
    QStringList columns;
    QVariantList values;
    for (const int field : tableFields()) {
        // A null that was never set is left out, so the column takes the table's default. A field
        // marked set goes in even when it is null.
        if (row.value(field).isNull() && !set.value(field))
            continue;
        columns << fields_[field];
        values << stored(field, row[field]);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table_, columns.join(u", "),
                                 QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    execBound(db_, sql, values);
}

void RowWriter::update(const QList<QVariant> &row, const QList<bool> &set, const QList<QVariant> &read) const
{
    QStringList sets;
    QVariantList values;
    QList<int> compared;
    for (const int field : tableFields()) {
        // Only fields marked set are written.
        if (!set.value(field))
            continue;
        sets << fields_[field] + QStringLiteral(" = ?");
        values << stored(field, row.value(field));
        // Stamps are written but never added to the lost-update check.
        if (!stamps_.contains(field) && comparable(field))
            compared << field;
    }
    // With nothing set there is no statement and no RowChanged check.
    if (sets.isEmpty())
        return;
    const QList<int> finding = keys_ + readChecks_;
    // WHERE values are appended after the SET values, matching the order of the '?' marks.
    QString where = whereFound(finding, read, values);
    for (const int field : std::as_const(compared)) {
        if (finding.contains(field))
            continue;
        // Found holding what is being written, the column loses nothing:
        // someone else (or the program itself) already wrote that value.
        const QString wasRead = holds(field, read.value(field), values);
        where += QStringLiteral(" AND (%1 OR %2)").arg(wasRead, holds(field, row.value(field), values));
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, sets.join(u", "), where);
    // Zero affected rows means a key or a compared value differs. exists, which looks only at the
    // key, tells which of the two cases this is.
    if (execBound(db_, sql, values).numRowsAffected() == 0)
        throw RowChanged(exists(read) ? RowChanged::Why::Changed : RowChanged::Why::Gone);
}

void RowWriter::remove(const QList<QVariant> &read) const
{
    QList<int> found = keys_ + readChecks_;
    // A delete compares every comparable table column, not only written ones, so any change since
    // the read stops it.
    for (const int field : tableFields())
        if (comparable(field) && !found.contains(field))
            found << field;
    QVariantList values;
    const QString where = whereFound(found, read, values);
    if (execBound(db_, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), values).numRowsAffected() == 0)
        throw RowChanged(exists(read) ? RowChanged::Why::Changed : RowChanged::Why::Gone);
}

bool RowWriter::exists(const QList<QVariant> &row) const
{
    QVariantList keys;
    const QString byKey = whereFound(keys_, row, keys);
    return execBound(db_, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table_, byKey), keys).next();
}

bool RowWriter::reread(QList<QVariant> &row) const
{
    const QList<int> fields = tableFields();
    // With no written fields or no keys there is nothing to read back: answers true and leaves the
    // row as it is.
    if (fields.isEmpty() || keys_.isEmpty())
        return true;
    QStringList names;
    for (const int field : fields)
        names << fields_[field];
    QVariantList values;
    QString where = whereFound(keys_, row, values);
    // Named parameters, so that the row is read as a Dataset reads its rows.
    QHash<QString, QVariant> params;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = QStringLiteral("w%1").arg(i);
        where.replace(where.indexOf(u'?'), 1, u':' + name);
        params.insert(name, values[i]);
    }
    DatasetRows stored;
    readAllRows(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(names.join(u", "), table_, where), params,
                stored);
    // Unless exactly one row comes back, answers false and leaves the row untouched.
    if (stored.rowCount() != 1)
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        row[fields[i]] = stored.value(0, int(i));
    return true;
}

void RowWriter::write(QList<QVariant> &row, const QList<bool> &set, const std::optional<QList<QVariant>> &read,
                      const WriteSteps &steps) const
{
    // An update gets one attempt. An insert gets steps.attempts, and each attempt runs before, the
    // write, after and reread again in a new transaction.
    writeRetryingTakenKeys(
        db_, read ? 1 : steps.attempts,
        [&] {
            if (steps.before)
                steps.before();
            if (read)
                update(row, set, *read);
            else
                insert(row, set);
            if (steps.after)
                steps.after();
            // The row is read back inside the transaction, before the commit.
            reread(row);
        },
        steps.undone);
}

void writeRetryingTakenKeys(const QSqlDatabase &db, int attempts, const std::function<void()> &write,
                            const std::function<void()> &undone)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db);
            write();
            tx.commit();
            return;
        } catch (const DatabaseError &error) {
            // undone runs after every failed attempt, so anything write changed can be put back
            // before the next try or before the error is rethrown.
            if (undone)
                undone();
            // Only DuplicateKey is retried. With attempts 3, a third duplicate is rethrown;
            // attempts of 1 or less never retries.
            if (error.kind() != DatabaseError::Kind::DuplicateKey || attempt >= attempts)
                throw;
        } catch (...) {
            if (undone)
                undone();
            throw;
        }
    }
}

void insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &row)
{
    // A QVariantMap is ordered by key, so keys() and values() line up. Every field is marked set,
    // so nulls are written too, and no keys are needed to insert.
    RowWriter(db, table, {}, row.keys()).insert(row.values(), QList<bool>(row.size(), true));
}
