#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class DatasetRows;
struct sqlite3;

// The SQLite handle under an open connection; null for other engines.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Runs a select on the connection's own SQLite handle (sqliteHandle) and appends its rows to
// `rows`, taking each value from SQLite's buffers into the typed columns with
// no QVariant or QString per cell. Named parameters (":name") are bound from
// `params` as the Qt driver binds them, and the record answered names and
// types the columns as the driver would, so a list reads the same either way.
// Throws DatabaseError when the statement fails.
QSqlRecord readSqliteRows(const QSqlDatabase &db, const QString &sql, const QHash<QString, QVariant> &params,
                          DatasetRows &rows);
