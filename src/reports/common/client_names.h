#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/rows.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Lays the report out with the client's name written into `labels` before
// `band` prints (`codigo_cliente` of the band's row). A code that names no
// active client prints an empty name and is told once ("Cliente no
// encontrado.") after the layout.
report::Document layoutWithClientNames(report::Report &layout, const report::RowSource &rows, const QString &band,
                                       const QStringList &labels, const QSqlDatabase &db, const QString &company);
