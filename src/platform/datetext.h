#pragma once

#include <QDate>
#include <QString>

// Dates as clerks type them and as the program writes them, whatever the
// machine's locale.
namespace DateText {

// The date a typed text stands for: "20/03/2025" (one-digit day and month
// too), "20/3/25" (a two-digit year is of this century) or "20032025".
// Blanks around are ignored. A text of another form, or a date that does not
// exist ("31/02/2025"), gives a null date: nothing is clamped or shifted.
QDate read(const QString &text);

// "dd/mm/yyyy"; an empty text for an invalid date.
QString write(const QDate &date);

// An hour as the program shows it, "hh:mm": one stored with its seconds
// ("08:10:25") shows as "08:10"; any other text as it is.
QString shownHour(const QString &stored);

} // namespace DateText
