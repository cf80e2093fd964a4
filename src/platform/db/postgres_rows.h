#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

class DatasetRows;

// Runs a select on a PostgreSQL connection's own client handle and appends
// its rows to `rows`. The statement goes out in one round trip with its
// ":name" parameters bound as values (never pasted into the text), the server
// streams the rows, and whole and real numbers, texts and dates are read from
// the client library's buffers into the typed columns with no QVariant or
// QString per cell. The record answered names and types the columns as the Qt
// driver would, and every value reads as the driver gives it.
// Answers nothing, having sent nothing, when the connection is not a
// PostgreSQL one or cannot take a statement now: the caller then reads
// through the driver. Throws DatabaseError when the statement fails.
std::optional<QSqlRecord> readPostgresRows(const QSqlDatabase &db, const QString &sql,
                                           const QHash<QString, QVariant> &params, DatasetRows &rows);
