#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

// The parameter table of a suite module ("FAC", "OPE", "INV", ...; the code in
// capitals, as the suite writes it); empty for an unknown code.
QString parameterTable(const QString &Modulo);

// A column of a module's parameter row of the company, trimmed; empty when
// the company has none. The column is one our own code names.
QString moduleParameter(const QSqlDatabase &db, const QString &cia, const QString &Modulo, const QString &column);

// The module's parameter row of the session company, opened for the caller to
// read (an empty dataset when the company has none). An unknown module code
// throws UserError.
std::unique_ptr<Dataset> AbreParametrosModulo(const QString &Modulo, QObject *parent = nullptr);
