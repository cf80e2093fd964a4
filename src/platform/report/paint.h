#pragma once

#include "document.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// Paints one page onto a painter whose device starts at the sheet's top-left
// corner; `dotsPerMm` is the device's resolution.
void paintPage(QPainter &painter, const Document &document, int page, double dotsPerMm);

// Paints pages [from, to] (zero-based) onto a paged device (a PDF writer, a
// printer), one sheet each. Sheet size and margins are the caller's.
void paintPages(QPagedPaintDevice &device, const Document &document, int from, int to);

// The document as a PDF file with selectable text, fonts embedded as
// subsets. Throws UserError when the file cannot be written.
void writePdf(const Document &document, const QString &path);

} // namespace report
