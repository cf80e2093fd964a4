#include "rows.h"

#include "platform/db/dataset.h"

#include <QSqlRecord>

namespace report {

QVariant RowSource::value(int row, const QString &field) const
{
    const int index = fieldIndex(field);
    return index < 0 ? QVariant() : value(row, index);
}

TableRows::TableRows(const QStringList &fields)
{
    setFields(fields);
}

TableRows::TableRows(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    setFields(fields);
    const int width = int(fields.size());
    while (query.next()) {
        for (int i = 0; i < width; ++i)
            values_.append(query.value(i));
        ++rows_;
    }
}

void TableRows::setFields(const QStringList &fields)
{
    fields_ = fields;
    index_.clear();
    asked_.clear();
    // A name that repeats answers its first column.
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        index_.insert(fields[i].toLower(), i);
}

void TableRows::append(const QVariantList &row)
{
    for (int i = 0; i < fields_.size(); ++i)
        values_.append(i < row.size() ? row[i] : QVariant());
    ++rows_;
}

int TableRows::fieldIndex(const QString &field) const
{
    // A layout asks for the same few names for every row: each is lowered once.
    if (const auto it = index_.constFind(field); it != index_.cend())
        return *it;
    if (const auto it = asked_.constFind(field); it != asked_.cend())
        return *it;
    const int index = index_.value(field.toLower(), -1);
    asked_.insert(field, index);
    return index;
}

QVariant TableRows::value(int row, int field) const
{
    if (row < 0 || row >= rows_ || field < 0 || field >= fields_.size())
        return {};
    return values_[qsizetype(row) * fields_.size() + field];
}

int DatasetRows::rowCount() const
{
    return dataset_.recordCount();
}

int DatasetRows::fieldIndex(const QString &field) const
{
    return dataset_.fieldIndex(field);
}

QVariant DatasetRows::value(int row, int field) const
{
    if (field < 0 || field >= dataset_.fieldNames().size())
        return {};
    return dataset_.valueAt(row, dataset_.fieldNames()[field]);
}

} // namespace report
