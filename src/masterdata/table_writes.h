#pragma once

#include "platform/db/dataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The writes of a Dataset that keeps no table of its own, for windows whose
// saves must run inside a transaction of their own making (a number taken
// with the row, a row and what goes with it). The caller's hooks say when;
// this composes the statements, every value bound.
class TableWrites
{
public:
    // `columns` are the columns the window may write; the others are read only.
    TableWrites(QString table, QStringList keyColumns, QStringList columns);

    // Remembers the row as it was read: call it before an edit starts.
    void rememberOriginal(const Dataset &ds);
    QVariant original(const QString &column) const { return original_.value(column.toLower()); }

    // The writable columns of the row being inserted that hold a value.
    void insert(const QSqlDatabase &db, const Dataset &ds) const;
    // The writable columns that changed since rememberOriginal(), by the key
    // the row had then; a row that is gone is refused.
    void update(const QSqlDatabase &db, const Dataset &ds) const;
    // The current row, by its key.
    void remove(const QSqlDatabase &db, const Dataset &ds) const;

private:
    QString table_;
    QStringList keys_;
    QStringList columns_;
    QHash<QString, QVariant> original_;
};
