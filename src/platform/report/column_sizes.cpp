#include "column_sizes.h"

#include "engine.h"
#include "format.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

namespace {

// The widest of the texts an element may print, empty when none is a value.
QString widestValue(const Element &e, const RowSource &rows)
{
    if (e.kind == ElementKind::Calc) {
        double bound = e.calc == CalcKind::Count ? rows.rowCount() : 0;
        bool negative = false;
        for (int row = 0; e.calc == CalcKind::Sum && row < rows.rowCount(); ++row) {
            bool ok = false;
            const double v = rows.value(row, e.field).toDouble(&ok);
            if (ok) {
                bound += std::abs(v);
                negative = negative || v < 0;
            }
        }
        return displayText(negative ? -bound : bound, e.displayFormat);
    }
    QString widest;
    double widestWidth = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString text = displayText(rows.value(row, e.field), e.displayFormat);
        if (!isValueText(text))
            continue;
        if (const double w = textWidth(e.font, text); w > widestWidth) {
            widest = text;
            widestWidth = w;
        }
    }
    return widest;
}

} // namespace

void oneSizePerColumn(Report &report, const RowSource &rows)
{
    struct Member
    {
        Element *element;
        double fits; // the largest size at which its widest value fits its box
    };
    QHash<QPair<qint64, qint64>, QList<Member>> columns;
    for (Band *band : report.bands()) {
        if (!band->visible)
            continue;
        for (Element &e : band->elements) {
            if (!e.visible || (e.kind != ElementKind::DataText && e.kind != ElementKind::Calc))
                continue;
            const QString widest = widestValue(e, rows);
            if (widest.isEmpty())
                continue;
            const double size = e.font.pointSizeF();
            // Shrunk, it keeps the gap to its neighbour that a value widened beyond its box keeps.
            const double fits = textWidth(e.font, widest) <= e.rect.width() + 0.01
                                    ? size
                                    : sizeToFit(e.font, widest, size, e.rect.width() - InkGap, 1);
            const QPair<qint64, qint64> edges{std::llround(e.rect.left() * 10), std::llround(e.rect.right() * 10)};
            columns[edges].append({&e, fits});
        }
    }
    // A column whose values all fit keeps the sizes it was given.
    for (const QList<Member> &column : std::as_const(columns)) {
        double size = column.first().fits;
        for (const Member &m : column)
            size = std::min(size, m.fits);
        for (const Member &m : column)
            m.element->font.setPointSizeF(std::min(size, m.element->font.pointSizeF()));
    }
}

} // namespace report
