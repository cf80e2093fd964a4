#include "rows.h"

#include "platform/db/dataset.h"

#include <QSqlRecord>

namespace report {

namespace {

// Whether two values are the same text, null or not alike. A report's rows
// repeat their group's texts on every row below it: such a text is kept
// once, shared down its column, rather than once per row (a long report
// otherwise leaves a small block per cell scattered through the heap,
// which stays in the process after the rows are let go).
bool sameText(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString || a.isNull() != b.isNull())
        return false;
    const auto &x = *static_cast<const QString *>(a.constData());
    const auto &y = *static_cast<const QString *>(b.constData());
    return x.isNull() == y.isNull() && x == y;
}

} // namespace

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
        const qsizetype above = values_.size() - width;
        for (int i = 0; i < width; ++i) {
            QVariant value = query.value(i);
            if (above >= 0 && sameText(value, values_[above + i]))
                value = values_[above + i];
            values_.append(std::move(value));
        }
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
