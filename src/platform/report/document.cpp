#include "document.h"

#include "platform/search_text.h"

#include <algorithm>

namespace report {

QString Document::textOf(const DrawOp &op, int page) const
{
    if (op.type != DrawOp::Type::Text)
        return {};
    if (!op.pageVariable)
        return op.text;
    QString text = op.text;
    text.replace(QStringLiteral("%1"), QString::number(page + 1));
    text.replace(QStringLiteral("%2"), QString::number(pageCount()));
    return text;
}

QString Document::pageText(int page) const
{
    std::vector<const DrawOp *> texts;
    for (const DrawOp &op : pages[page].ops)
        if (op.type == DrawOp::Type::Text && !op.text.isEmpty())
            texts.push_back(&op);
    std::stable_sort(texts.begin(), texts.end(), [](const DrawOp *a, const DrawOp *b) {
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
    if (text.isEmpty())
        return hits;
    const QString searched = foldedForSearch(text);
    for (int page = std::max(fromPage, 0); page < pageCount(); ++page)
        for (const DrawOp &op : pages[page].ops)
            if (op.type == DrawOp::Type::Text && foldedForSearch(textOf(op, page)).contains(searched))
                hits.append({page, op.rect});
    return hits;
}

} // namespace report
