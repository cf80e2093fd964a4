#pragma once

#include "document.h"
#include "layout.h"
#include "rows.h"

#include "platform/numbertext.h"

#include <QDateTime>

namespace report {

// The layout pass: prints the report's bands over the rows into pages of
// draw operations. Group breaks, counts and sums, keep-together, stretching
// memos and sub-reports are worked out here; the before-print hooks run here,
// once for each band that prints, with the row it prints.
//
// A single-line text wider than its box: a number, date or hour (data texts
// of such values or texts, counts and sums, system variables, labels whose
// text is one) prints whole, shrunk down to a floor and then widened on its
// aligned side into room no other ink of its band takes; any other text is
// cut and ends with "…".
//
// `now` is the moment the date and time variables show.
Document layoutReport(Report &report, const RowSource &rows, const QDateTime &now);

// Text measured as the layout measures it, in millimetres.
double textWidth(const QFont &font, const QString &text);
double lineHeight(const QFont &font);
// A text broken into the lines that fit a width: at explicit line breaks, and
// where a line reaches the width, at its last blank (or inside a word that
// alone is wider). Blanks are kept as written, leading and repeated ones too;
// only the blank a line breaks at is dropped.
QStringList wrapText(const QFont &font, const QString &text, double width);
// Free space kept between a value that does not fit its box and its
// neighbour's ink.
inline constexpr double InkGap = 1.5;
// The largest size, from `size` down in tenths of a point, at which the
// text is no wider than `width`; `lowest` when none is.
double sizeToFit(QFont font, const QString &text, double size, double width, double lowest);
// The text cut to fit a width, ending with "…" when it was cut.
QString elided(const QFont &font, const QString &text, double width);
// Whether a text is a number, date or hour (NumberText): such texts are never cut.
using NumberText::isValueText;
// Where a drawn operation leaves ink, in millimetres: for a text, the span
// its characters cover in its box and the height of its line; the whole
// rectangle for anything else.
QRectF inkRect(const DrawOp &op, const QString &shown);

} // namespace report
