#pragma once

#include <QString>

#include <optional>

// Numbers as the program writes and reads them, whatever the machine's
// locale: "." separates the decimals and "," groups the thousands.
namespace NumberText {

// The value written with a display pattern: "#,##0.00" groups thousands and
// keeps two decimals, "0.##" keeps up to two, "0" none. Zeros before the
// point are the digits always written; a "," anywhere before it groups.
// Rounds half away from zero; "-0.00" is never written. An empty pattern
// gives the plain number (fifteen significant digits).
QString format(double value, const QString &pattern);

// The value as its plain number text holds it (fifteen significant digits):
// what a computed quantity or price is worth before it is shown or stored.
double plain(double value);

// The pattern a column of that scale shows with: whole numbers ungrouped
// ("0", codes read as typed), decimals grouped ("#,##0.00" for two).
QString patternFor(int scale);

// A typed number: an optional sign, digits with "," only between groups of
// three, at most one ".". Blanks around are ignored. Anything else
// (letters, "350,75", "1.2.3", a lone "-") is no number.
std::optional<double> parse(const QString &text);

// Whether a text is a number, an amount, a date or an hour: digits with
// their separators only ("1,250.00", "14/12/2026", "07:40:00",
// "809-555-9912"). Shown on screen or on paper, such a text is never cut.
bool isValueText(QStringView text);

} // namespace NumberText
