#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Prepares the statement, binds the values in order and runs it (a statement
// without values runs as it is). A refusal by
// the database is thrown as DatabaseError; the query comes back positioned
// before its first row.
QSqlQuery execBound(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
