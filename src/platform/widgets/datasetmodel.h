#pragma once

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QPointer>

// One column of a grid over a Dataset. A lookup column shows, for the value
// of its field, the listField of the row of `list` whose keyField holds that
// value; editing it picks a row of the list and stores its key.
struct GridColumn
{
    GridColumn(const QString &field = {}, const QString &title = {}, int width = 0, bool readOnly = false)
        : field(field), title(title), width(width), readOnly(readOnly)
    {
    }

    QString field;
    QString title;      // the field name when empty
    int width = 0;      // the view's default when 0
    bool readOnly = false;
    bool hour = false;  // an hour text, shown "hh:mm" even when stored with its seconds

    QPointer<Dataset> list;
    QString keyField;
    QString listField;

    bool isLookup() const { return !list.isNull() && !listField.isEmpty(); }

    static GridColumn lookup(const QString &field, const QString &title, Dataset *list,
                             const QString &keyField, const QString &listField)
    {
        GridColumn c(field, title);
        c.list = list;
        c.keyField = keyField;
        c.listField = listField;
        return c;
    }
};

// The rows of a Dataset as a table for QTableView. Row i is the dataset's
// visible row i; while the dataset inserts, the new row shows as one more
// row at the end. Editing a cell moves the dataset to that row, puts it in
// edit mode and sets the field; leaving the row posts it (the dataset's own
// rule). Dates show as dd/MM/yyyy.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return dataset_; }

    // Without columns every field of the select shows, titled by its name.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return columns_; }
    GridColumn column(int index) const;
    QString fieldAt(int column) const;
    int columnOf(const QString &field) const; // -1 when not shown

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    // The row that stands for the record being inserted, -1 when none.
    int insertRow() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text a grid shows for a value: dates dd/MM/yyyy (SQLite's date
    // text "2025-01-15" too), a date and time as "dd/MM/yyyy hh:mm", an hour
    // as "hh:mm" (DateText), nulls empty.
    static QString displayText(const QVariant &value);
    // A date as the drivers give it: a date, a date and time, or the ISO text
    // SQLite keeps ("2025-01-15", "2025-01-15 10:30:00"). Invalid otherwise.
    static QDate dateOf(const QVariant &value);
    // The same for a date and time (a date alone is its midnight) and for an
    // hour ("10:30", "10:30:00" as text).
    static QDateTime momentOf(const QVariant &value);
    static QTime timeOf(const QVariant &value);

Q_SIGNALS:
    // setData put a value that differs from the row's into the field.
    void edited(const QString &field);

private:
    QVariant rawValue(int row, const QString &field) const;
    QVariant lookupText(int columnIndex, const QVariant &key) const;
    void resetAll();
    void followState();

    QPointer<Dataset> dataset_;
    QList<GridColumn> columns_;
    QList<QMetaObject::Connection> listConnections_;
    // Shown text by key, per lookup column, built on first use so a grid over a
    // long list does not scan it for every cell it paints.
    mutable QHash<int, QHash<QString, QVariant>> lookupCache_;
    bool readOnly_ = false;
    bool inserting_ = false;
};
