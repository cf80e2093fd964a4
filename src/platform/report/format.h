#pragma once

#include <QString>
#include <QVariant>

namespace report {

// A value as a report prints it under a display pattern. Number patterns
// ("###,##0", "#,###,##0.00") give the decimals after the '.' and group
// thousands with ',' when the pattern has one; date patterns ("dd/mm/yyyy")
// use d, m and y. Without a pattern: dates as dd/mm/yyyy, numbers as they
// are, texts as they are. Null prints nothing.
QString displayText(const QVariant &value, const QString &pattern);

// A number with `decimals` places, '.' for decimals and ',' between
// thousands when `grouped`, whatever the machine's locale.
QString formatNumber(double value, int decimals, bool grouped);

} // namespace report
