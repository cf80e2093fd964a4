#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and hours as clerks type them and as the program writes them,
// whatever the machine's locale.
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

// What a date box says of a typed text that is no date: "La fecha 31/02/2025
// no es válida."
QString refusal(const QString &typed);

// The hour of the day a typed text stands for, on the 24-hour clock:
// "08:30", "8:30", "7:5" (07:05), or with its seconds, "08:30:15"; a null
// time for anything else ("25:00", "8", "08:60").
QTime readTime(const QString &text);
// "hh:mm", or "hh:mm:ss" with `seconds`; an empty text for an invalid time.
QString writeTime(const QTime &time, bool seconds = false);
// A typed hour as the program writes it: "hh:mm", or "hh:mm:ss" when typed
// with its seconds ("7:5" gives "07:05"); an empty text when it is no hour.
QString writeTypedTime(const QString &typed);
// What an hour box says of a typed text that is no hour: "La hora 25:00 no
// es válida."
QString timeRefusal(const QString &typed);

// A moment: a date in any form read() takes, optionally followed by an hour
// as readTime() takes it ("20/03/2025 08:30"); a date alone is its midnight.
QDateTime readMoment(const QString &text);
// "dd/mm/yyyy hh:mm", or "dd/mm/yyyy" alone at midnight (a date kept in a
// date-and-time column).
QString writeMoment(const QDateTime &moment);

} // namespace DateText
