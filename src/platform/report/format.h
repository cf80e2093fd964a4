#pragma once

#include <QString>
#include <QVariant>

namespace report {

// A value as a report prints it under a display pattern. Number patterns
// ("###,##0", "#,###,##0.00") are written by the program's one number
// formatter (NumberText::format); date patterns ("dd/mm/yyyy")
// use d, m and y. Without a pattern: dates as dd/mm/yyyy, numbers as they
// are, texts as they are. Null prints nothing.
QString displayText(const QVariant &value, const QString &pattern);

} // namespace report
