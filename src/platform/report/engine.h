#pragma once

#include "document.h"
#include "layout.h"
#include "rows.h"

#include <QDateTime>

namespace report {

// The layout pass: prints the report's bands over the rows into pages of
// draw operations. Group breaks, counts and sums, keep-together, stretching
// memos and sub-reports are worked out here; the before-print hooks run here,
// once for each band that prints, with the row it prints.
//
// `now` is the moment the date and time variables show.
Document layoutReport(Report &report, const RowSource &rows, const QDateTime &now);

// Text measured as the layout measures it, in millimetres.
double textWidth(const QFont &font, const QString &text);
double lineHeight(const QFont &font);
// A text broken into the lines that fit a width: at blanks where it can,
// inside a word only when the word alone is wider; explicit line breaks kept.
QStringList wrapText(const QFont &font, const QString &text, double width);

} // namespace report
