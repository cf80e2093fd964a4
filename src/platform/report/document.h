#pragma once

#include "layout.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the layout pass makes of a report and its rows: pages of draw
// operations in millimetres from the sheet's top-left corner, an outline and
// the texts each page shows. Renderers paint a page from its operations alone.
namespace report {

struct DrawOp
{
    enum class Type : quint8 { Text, Line, Rectangle, CheckBox, Barcode };
    DrawOp() = default;
    // Made with its font: a default font would be made and dropped.
    DrawOp(Type type, const QRectF &rect, const QFont &font) : type(type), rect(rect), font(font) {}

    Type type = Type::Text;
    QRectF rect;
    QString text;       // texts; for a bar code, the data it encodes
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrap = false;  // word-wrapped inside rect
    LineStyle lineStyle = LineStyle::Solid;
    double penWidth = 0.25;
    QColor fill;
    double radius = 0;
    CheckStyle checkStyle = CheckStyle::CheckInBox;
    bool checked = false;
    // "Page x of y" is written when the page count is known: the text holds
    // "%1" for the page number and "%2" for the count.
    bool pageVariable = false;
    // Clicking the text folds or unfolds this sub-report ("name#row").
    QString foldKey;
};

// The fonts and colours of a layout's operations, each kept once; the pages
// of the layout name them by their place in these lists, which only grow.
class PageStyles
{
public:
    quint16 font(const QFont &font);
    quint16 color(const QColor &color);
    const QFont &fontAt(quint16 index) const { return fonts_[index]; }
    const QColor &colorAt(quint16 index) const { return colors_[index]; }

private:
    std::vector<QFont> fonts_;
    std::vector<QColor> colors_;
    std::size_t lastFont_ = 0;
};

// One page's operations, kept as a compact drawing list: a few bytes per
// operation and its text in one byte per character where it can, fonts and
// colours named by their place in the layout's styles. A long report then
// holds a small part of what its operations take as objects; a page is
// turned back into operations when it is painted or searched.
class Page
{
public:
    Page() = default;
    Page(const std::vector<DrawOp> &ops, std::shared_ptr<PageStyles> styles);

    // The operations made anew from the list: a copy, to be kept in a
    // variable by code that points into it.
    std::vector<DrawOp> ops() const;
    // What the page holds, in bytes.
    std::size_t bytes() const { return data_.capacity(); }

private:
    std::string data_;
    std::shared_ptr<PageStyles> styles_;
};

struct OutlineNode
{
    QString title;
    int page = 0; // zero-based
    QList<OutlineNode> children;
};

struct SearchHit
{
    int page;
    QRectF rect;
};

class Document
{
public:
    PageSetup setup;
    std::vector<Page> pages;
    QList<OutlineNode> outline; // group nodes, nested as the groups
    QDateTime printedAt;
    // Lays the report out again with other sub-reports folded; empty when
    // the report has nothing to fold.
    std::function<Document(const QSet<QString> &folded)> relayout;

    int pageCount() const { return int(pages.size()); }
    // The text an operation shows on its page (page variables resolved).
    QString textOf(const DrawOp &op, int page) const;
    // Every text of a page, top to bottom and left to right, one per line.
    QString pageText(int page) const;
    // Operations holding the text, regardless of case and accents, from the
    // given page on.
    QList<SearchHit> find(const QString &text, int fromPage = 0) const;
};

} // namespace report
