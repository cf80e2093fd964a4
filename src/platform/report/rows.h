#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Dataset;

namespace report {

// The rows a report prints, by position and field. Field names compare
// without regard to case, as the database folds unquoted names.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString &field) const = 0; // -1 when absent
    virtual QVariant value(int row, int field) const = 0;

    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const { return value(row, field).toString(); }
};

// Rows held in memory: read whole from a query, or filled by hand.
class TableRows : public RowSource
{
public:
    TableRows() = default;
    explicit TableRows(const QStringList &fields);
    // Reads every row the (executed) query still has.
    explicit TableRows(QSqlQuery &query);

    void append(const QVariantList &row);
    const QStringList &fields() const { return fields_; }

    int rowCount() const override { return rows_; }
    int fieldIndex(const QString &field) const override;
    QVariant value(int row, int field) const override;

private:
    void setFields(const QStringList &fields);
    QStringList fields_;
    QHash<QString, int> index_;
    mutable QHash<QString, int> asked_; // names asked for in other cases, as found

    QVector<QVariant> values_;
    int rows_ = 0;
};

// The visible rows of an open dataset, as its filter leaves them.
class DatasetRows : public RowSource
{
public:
    explicit DatasetRows(const Dataset &dataset) : dataset_(dataset) {}
    int rowCount() const override;
    int fieldIndex(const QString &field) const override;
    QVariant value(int row, int field) const override;

private:
    const Dataset &dataset_;
};

} // namespace report
