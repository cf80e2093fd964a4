#pragma once

#include "layout.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// What the layout pass makes of a report and its rows: pages of draw
// operations in millimetres from the sheet's top-left corner, an outline and
// the texts each page shows. Renderers paint a page from its operations alone.
namespace report {

struct DrawOp
{
    enum class Type : quint8 { Text, Line, Rectangle, CheckBox, Barcode };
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

struct Page
{
    std::vector<DrawOp> ops;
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
