#pragma once

#include "platform/report/rows.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// Client names for a report's rows, read once per distinct code instead of
// once per group: the first names, a blank and the last names of the active
// client, as the client lookup gives them. A code that names no active
// client gives an empty name and is remembered as missing.
class ClientNames
{
public:
    ClientNames(QSqlDatabase db, QString company) : db_(std::move(db)), company_(std::move(company)) {}

    void load(const report::RowSource &rows, const QString &codeField);
    QString name(const QString &code);
    bool anyMissing() const { return missing_; }

private:
    QSqlDatabase db_;
    QString company_;
    QHash<QString, QString> names_;
    bool missing_ = false;
};
