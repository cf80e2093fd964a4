/*
 * Turns a laid-out Document into ink on a QPainter. paintPage draws one page's operations and
 * scales their millimetre rects by a dots-per-millimetre factor. paintAll drives a paged device
 * page by page, taking that factor from the device's logical resolution. paintPages and writePdf
 * wrap paintAll and turn a failed begin or end of painting into a UserError. Check boxes and Code
 * 39 bar codes are drawn from their op alone, and bar codes go through zint's vector output so
 * they scale to any resolution.
 */
#include "paint.h"

#include "platform/db/errors.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <zint.h>

namespace report {

namespace {

// There is no default case: Solid, and any value the switch does not name, ends as a solid line.
Qt::PenStyle penStyle(LineStyle style)
{
    switch (style) {
    case LineStyle::Dashed:
        return Qt::DashLine;
    case LineStyle::Dotted:
        return Qt::DotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// The pen width is scaled from millimetres to device dots but never drops below one dot, so a
// hairline stays visible at low resolution. Flat caps keep a line from running past the ends of
// its rect.
QPen pen(const DrawOp &op, double k)
{
    QPen p(op.color, std::max(op.penWidth * k, 1.0), penStyle(op.lineStyle));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// The box is a square whose side is the rect's smaller side, placed at the rect's left edge and
// centred vertically. The mark's coordinates are fractions of that side, so the mark scales with
// the box.
void paintCheckBox(QPainter &painter, const DrawOp &op, const QRectF &r, double k)
{
    const double side = std::min(r.width(), r.height());
    const QRectF box(r.left(), r.center().y() - side / 2, side, side);
    // The stroke is 8% of the side, and at least one dot.
    QPen p(op.color, std::max(side * 0.08, 1.0));
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    painter.setPen(p);
    painter.setBrush(Qt::NoBrush);
    const bool boxed = op.checkStyle == CheckStyle::CheckInBox || op.checkStyle == CheckStyle::XInBox;
    // The frame is inset by a tenth of the side on each edge. The mark-only styles draw no frame.
    if (boxed)
        painter.drawRect(box.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1));
    // When unchecked, only the frame shows, or nothing at all for the mark-only styles.
    if (!op.checked)
        return;
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * side, box.top() + y * side); };
    if (op.checkStyle == CheckStyle::CheckInBox || op.checkStyle == CheckStyle::CheckMark) {
        const QPointF tick[] = {at(0.25, 0.52), at(0.43, 0.72), at(0.77, 0.28)};
        painter.drawPolyline(tick, 3);
    } else {
        painter.drawLine(at(0.27, 0.27), at(0.73, 0.73));
        painter.drawLine(at(0.73, 0.27), at(0.27, 0.73));
    }
}

void paintBarcode(QPainter &painter, const DrawOp &op, const QRectF &r)
{
    // If creation fails, nothing is drawn.
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol)
        return;
    // This is Code 39 with the human-readable text turned off; the data is the op's text converted
    // to Latin-1.
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    const QByteArray data = op.text.toLatin1();
    // Both the encoding and the vector rendering must come back below ZINT_ERROR and produce a
    // vector; warnings are accepted.
    const bool ok = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()),
                                    int(data.size())) < ZINT_ERROR &&
                    ZBarcode_Buffer_Vector(symbol, 0) < ZINT_ERROR && symbol->vector;
    if (ok && symbol->vector->width > 0 && symbol->vector->height > 0) {
        // The symbol's own units are stretched separately in x and y so the bars fill the rect
        // exactly.
        const double sx = r.width() / symbol->vector->width;
        const double sy = r.height() / symbol->vector->height;
        painter.setPen(Qt::NoPen);
        painter.setBrush(op.color);
        for (zint_vector_rect *bar = symbol->vector->rectangles; bar; bar = bar->next)
            painter.drawRect(QRectF(r.left() + bar->x * sx, r.top() + bar->y * sy, bar->width * sx, bar->height * sy));
    } else {
        // Data Code 39 cannot carry prints as text, so the sheet still says it.
        painter.setPen(op.color);
        painter.drawText(r, Qt::AlignCenter, op.text);
    }
    // The symbol is freed on both paths, after drawing.
    ZBarcode_Delete(symbol);
}

} // namespace

// An out-of-range page draws nothing. save() and restore() leave the caller's painter state as it
// was.
void paintPage(QPainter &painter, const Document &document, int page, double k)
{
    if (page < 0 || page >= document.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOp &op : document.pages[page].ops()) {
        const QRectF r(op.rect.left() * k, op.rect.top() * k, op.rect.width() * k, op.rect.height() * k);
        switch (op.type) {
        case DrawOp::Type::Text:
            painter.setFont(op.font);
            painter.setPen(op.color);
            // The text is drawn on a single line and unclipped, because the layout has already
            // shrunk or widened it and it may reach past its box on purpose. The string comes from
            // textOf for this page, not from the op directly.
            painter.drawText(r, int(op.alignment) | Qt::TextSingleLine | Qt::TextDontClip, document.textOf(op, page));
            break;
        case DrawOp::Type::Line:
            painter.setPen(pen(op, k));
            // A line is horizontal when its rect is at least as wide as it is tall, and vertical
            // otherwise. Either way it runs along the rect's centre.
            if (r.width() >= r.height())
                painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            else
                painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            break;
        case DrawOp::Type::Rectangle:
            painter.setPen(pen(op, k));
            painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            if (op.radius > 0)
                painter.drawRoundedRect(r, op.radius * k, op.radius * k);
            else
                painter.drawRect(r);
            // The fill is cleared so a later op does not inherit it.
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawOp::Type::CheckBox:
            paintCheckBox(painter, op, r, k);
            break;
        case DrawOp::Type::Barcode:
            paintBarcode(painter, op, r);
            break;
        }
    }
    painter.restore();
}

namespace {

bool paintAll(QPagedPaintDevice &device, const Document &document, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Logical dots per inch divided by 25.4 gives dots per millimetre.
    const double k = device.logicalDpiX() / 25.4;
    // Pages past the document's end are skipped, and when to is below from nothing is painted.
    // Each page after the first starts a new sheet.
    for (int page = from; page <= to && page < document.pageCount(); ++page) {
        if (page > from)
            device.newPage();
        paintPage(painter, document, page, k);
    }
    // Success also depends on end(), where a paged device can report a failed write.
    return painter.end();
}

} // namespace

void paintPages(QPagedPaintDevice &device, const Document &document, int from, int to)
{
    if (!paintAll(device, document, from, to))
        throw UserError(QStringLiteral("No se pudo imprimir el reporte."));
}

void writePdf(const Document &document, const QString &path)
{
    QPdfWriter writer(path);
    // The 300 dpi resolution sets the PDF's drawing units, and with them the factor paintAll
    // derives.
    writer.setResolution(300);
    writer.setTitle(document.setup.documentName);
    writer.setCreator(QStringLiteral("Control de Operaciones"));
    const PageSetup &setup = document.setup;
    // The page is the report's paper at its exact size with zero margins, matching paintPage's
    // origin at the sheet's corner.
    writer.setPageLayout(QPageLayout(QPageSize(setup.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // For an empty document, to is -1 and no page is painted, but begin and end still run.
    if (!paintAll(writer, document, 0, document.pageCount() - 1))
        throw UserError(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(path));
}

} // namespace report
