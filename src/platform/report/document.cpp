/*
 * Keeps each report page as a compact byte string of drawing operations, with fonts and colours
 * stored once in a PageStyles table and referred to by 16-bit index, and turns it back into DrawOp
 * values when asked. The Page constructor writes each operation's fields in a fixed order, and ops
 * reads them in exactly that order, so the two must change together. Document builds on ops to
 * give a page's text with page-number placeholders filled in, and to find texts by comparing both
 * sides after foldedForSearch.
 */
#include "document.h"

#include "platform/search_text.h"

#include <algorithm>
#include <cstring>

namespace report {

// ------------------------------------------------------------ styles

quint16 PageStyles::font(const QFont &font)
{
    // Equal fonts whose unset attributes differ paint differently on a device
    // of another font: both must match.
    const auto same = [&font](const QFont &kept) {
        // isCopyOf is the fast path for the same shared font; otherwise equal attributes and the
        // same set of explicitly set ones are both needed.
        return kept.isCopyOf(font) || (kept == font && kept.resolveMask() == font.resolveMask());
    };
    // Consecutive operations mostly share a font, so the last index found is tried before the
    // linear scan.
    if (lastFont_ < fonts_.size() && same(fonts_[lastFont_]))
        return quint16(lastFont_);
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (same(fonts_[i])) {
            lastFont_ = i;
            return quint16(i);
        }
    // Indices are written as quint16.
    Q_ASSERT(fonts_.size() < 0xFFFF);
    fonts_.push_back(font);
    lastFont_ = fonts_.size() - 1;
    return quint16(lastFont_);
}

quint16 PageStyles::color(const QColor &color)
{
    // Colours have no last-index cache; each lookup scans from the start.
    for (std::size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == color)
            return quint16(i);
    Q_ASSERT(colors_.size() < 0xFFFF);
    colors_.push_back(color);
    return quint16(colors_.size() - 1);
}

// ------------------------------------------------------- drawing lists

namespace {

// Each operation: a head byte (type and flags), a form byte (what the
// rectangle and the text leave out), the rectangle, font, colour and
// alignment, the text, then the shape's fields and the fold key when the
// operation has them.
enum : quint8 { TypeMask = 0x07, Wrap = 0x08, PageVariable = 0x10, Checked = 0x20, HasFold = 0x40, HasShape = 0x80 };
// Form flags: top or height repeated from the previous operation, text stored one byte per
// character, text length stored in four bytes instead of two.
enum : quint8 { SameTop = 0x01, SameHeight = 0x02, Latin1 = 0x04, LongText = 0x08 };

template<typename T>
void put(std::string &out, T value)
{
    // Raw bytes in the machine's own order and layout; the reader relies on the same layout.
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template<typename T>
T take(const char *&at)
{
    T value;
    // memcpy, because a position inside the byte string is not aligned for T.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

bool isLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool plainShape(const DrawOp &op)
{
    // A default DrawOp holds the default shape fields; they are written only when some differ, and
    // the reader leaves the defaults in place otherwise.
    static const DrawOp plain;
    return op.lineStyle == plain.lineStyle && op.penWidth == plain.penWidth && !op.fill.isValid()
        && op.radius == plain.radius && op.checkStyle == plain.checkStyle;
}

void putUtf16(std::string &out, const QString &text)
{
    put<quint32>(out, quint32(text.size()));
    // Length in UTF-16 units, then two bytes per unit.
    out.append(reinterpret_cast<const char *>(text.utf16()), std::size_t(text.size()) * 2);
}

QString takeUtf16(const char *&at)
{
    const auto size = take<quint32>(at);
    QString text(qsizetype(size), Qt::Uninitialized);
    std::memcpy(text.data(), at, std::size_t(size) * 2);
    at += std::size_t(size) * 2;
    return text;
}

} // namespace

Page::Page(const std::vector<DrawOp> &ops, std::shared_ptr<PageStyles> styles) : styles_(std::move(styles))
{
    // Reused per thread so its grown capacity serves the next page; it must be cleared first.
    thread_local std::string out;
    out.clear();
    double top = 0, height = 0;
    bool first = true;
    for (const DrawOp &op : ops) {
        const bool shape = !plainShape(op);
        const bool latin1 = isLatin1(op.text);
        const bool longText = op.text.size() > 0xFFFF;
        const QRectF &r = op.rect;
        // Operations on one row share their top: five texts at y 120 store it once and flag the
        // other four SameTop.
        const bool sameTop = !first && r.y() == top;
        const bool sameHeight = !first && r.height() == height;
        put<quint8>(out, quint8(quint8(op.type) | (op.wrap ? Wrap : 0) | (op.pageVariable ? PageVariable : 0)
                                | (op.checked ? Checked : 0) | (op.foldKey.isEmpty() ? 0 : HasFold)
                                | (shape ? HasShape : 0)));
        put<quint8>(out, quint8((sameTop ? SameTop : 0) | (sameHeight ? SameHeight : 0) | (latin1 ? Latin1 : 0)
                                | (longText ? LongText : 0)));
        put(out, r.x());
        put(out, r.width());
        if (!sameTop)
            put(out, r.y());
        if (!sameHeight)
            put(out, r.height());
        top = r.y();
        height = r.height();
        first = false;
        put<quint16>(out, styles_->font(op.font));
        put<quint16>(out, styles_->color(op.color));
        put<quint16>(out, quint16(op.alignment.toInt()));
        // Texts longer than 65535 units need the four-byte length that LongText announces.
        if (longText)
            put<quint32>(out, quint32(op.text.size()));
        else
            put<quint16>(out, quint16(op.text.size()));
        // A text with only Latin-1 characters takes one byte per character instead of two.
        if (latin1)
            for (QChar c : op.text)
                out.push_back(char(c.unicode()));
        else
            out.append(reinterpret_cast<const char *>(op.text.utf16()), std::size_t(op.text.size()) * 2);
        if (shape) {
            put<quint8>(out, quint8(op.lineStyle));
            put<quint8>(out, quint8(op.checkStyle));
            put(out, op.penWidth);
            put<quint16>(out, styles_->color(op.fill));
            put(out, op.radius);
        }
        if (!op.foldKey.isEmpty())
            putUtf16(out, op.foldKey);
    }
    // The page keeps its own copy, sized exactly to the bytes written.
    data_.assign(out.data(), out.size());
}

std::vector<DrawOp> Page::ops() const
{
    std::vector<DrawOp> ops;
    const char *at = data_.data();
    const char *end = at + data_.size();
    // top and height carry over from the previous operation, as the writer assumed; the first
    // operation never has SameTop or SameHeight, so their starting zeros are never used.
    double top = 0, height = 0;
    while (at < end) {
        const auto head = take<quint8>(at);
        const auto form = take<quint8>(at);
        const double x = take<double>(at);
        const double width = take<double>(at);
        if (!(form & SameTop))
            top = take<double>(at);
        if (!(form & SameHeight))
            height = take<double>(at);
        const quint16 font = take<quint16>(at);
        // The font index is read before colour and alignment, the order the constructor wrote
        // them.
        DrawOp &op = ops.emplace_back(DrawOp::Type(head & TypeMask), QRectF(x, top, width, height), styles_->fontAt(font));
        op.wrap = head & Wrap;
        op.pageVariable = head & PageVariable;
        op.checked = head & Checked;
        op.color = styles_->colorAt(take<quint16>(at));
        op.alignment = Qt::Alignment(take<quint16>(at));
        const qsizetype size = form & LongText ? qsizetype(take<quint32>(at)) : qsizetype(take<quint16>(at));
        if (form & Latin1) {
            // size counts characters: one byte each here, two in the UTF-16 branch.
            op.text = QString::fromLatin1(at, size);
            at += size;
        } else {
            op.text = QString(reinterpret_cast<const QChar *>(at), size);
            at += size * 2;
        }
        if (head & HasShape) {
            op.lineStyle = LineStyle(take<quint8>(at));
            op.checkStyle = CheckStyle(take<quint8>(at));
            op.penWidth = take<double>(at);
            op.fill = styles_->colorAt(take<quint16>(at));
            op.radius = take<double>(at);
        }
        if (head & HasFold)
            op.foldKey = takeUtf16(at);
    }
    return ops;
}

// ------------------------------------------------------------ document

QString Document::textOf(const DrawOp &op, int page) const
{
    // Only text operations have text to give.
    if (op.type != DrawOp::Type::Text)
        return {};
    if (!op.pageVariable)
        return op.text;
    QString text = op.text;
    // %1 is the page's 1-based number and %2 the page count: "%1 / %2" on page index 2 of 5 gives
    // "3 / 5".
    text.replace(QStringLiteral("%1"), QString::number(page + 1));
    text.replace(QStringLiteral("%2"), QString::number(pageCount()));
    return text;
}

QString Document::pageText(int page) const
{
    const std::vector<DrawOp> ops = pages[page].ops();
    std::vector<const DrawOp *> texts;
    for (const DrawOp &op : ops)
        if (op.type == DrawOp::Type::Text && !op.text.isEmpty())
            texts.push_back(&op);
    std::stable_sort(texts.begin(), texts.end(), [](const DrawOp *a, const DrawOp *b) {
        // Tops within half a point count as one line, read left to right; stable_sort keeps the
        // drawing order where neither side comes first.
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QString out;
    for (const DrawOp *op : texts)
        out += textOf(*op, page) + u'\n';
    return out;
}

QList<SearchHit> Document::find(const QString &text, int fromPage) const
{
    QList<SearchHit> hits;
    // An empty search finds nothing rather than every text.
    if (text.isEmpty())
        return hits;
    const QString searched = foldedForSearch(text);
    // A negative starting page counts as 0; each matching text operation gives one hit with its
    // rectangle, in page and drawing order.
    for (int page = std::max(fromPage, 0); page < pageCount(); ++page)
        for (const DrawOp &op : pages[page].ops())
            if (op.type == DrawOp::Type::Text && foldedForSearch(textOf(op, page)).contains(searched))
                hits.append({page, op.rect});
    return hits;
}

} // namespace report
