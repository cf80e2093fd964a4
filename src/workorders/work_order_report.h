#pragma once

#include "platform/report/document.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

// The two printed forms of a work order on the report engine: the one-page
// "Grande" order previewed on screen, and the ticket report that carries the
// 40-column lines and the project's bar code to the default printer.

// The "Grande" layout: Letter, a header band only, over the print row.
report::Report workOrderLayout();
// The "Grande" order of a print row (workOrderPrintRow).
report::Document workOrderDocument(const QSqlRecord &printRow, const QDateTime &now);

// The ticket layout: one stretching memo with the lines, the bar code of the
// project number under them.
report::Report ticketLayout();
report::Document ticketDocument(qlonglong project, const QStringList &lines, const QDateTime &now);
