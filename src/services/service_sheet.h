#pragma once

#include "service_request.h"

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <optional>

// The request sheet: the work order a technician takes to the client, one
// half-letter page per request with the location's letterhead, the client,
// the planned date, the project, the work to do, room for the pieces used
// and the technician's report, and two signature lines.

// The sheet's row of one request: the request with its type, company and
// location, and (when they exist) its project, phase, supervisor, client,
// client group, province and sector. Nothing when there is no such request.
std::optional<QSqlRecord> serviceSheetRow(const QSqlDatabase &db, const ServiceRequestKey &key);

// The layout; `piezas` shows the pieces section.
report::Report serviceSheetLayout(bool piezas);

// One sheet. The client's name is looked up as the windows look it up (an
// inactive client is told and prints without a name).
report::Document serviceSheetDocument(const QSqlRecord &row, bool piezas, const QDateTime &now);

// Sheets one after another in one document, in the order given, each with
// its outline entry "Orden No. <number>".
report::Document serviceSheetsDocument(const QList<QSqlRecord> &rows, bool piezas, const QDateTime &now);
