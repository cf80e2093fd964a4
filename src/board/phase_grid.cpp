#include "board/phase_grid.h"

#include "data/number_parsing.h"

#include <QHeaderView>

void setUpPhaseGrid(StringGrid *grid, int columns, std::span<const int> visibleWidths)
{
    QStringList titles{QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("Inicio"),
                       QStringLiteral("Fin"), QStringLiteral("Proyecto"), QStringLiteral("Fase"),
                       QStringLiteral("Responsable"), QStringLiteral("Status"), QStringLiteral("Cliente")};
    const int visible = int(visibleWidths.size());
    for (int c = visible; c < columns; ++c)
        titles << QString();
    grid->setTitles(titles);
    grid->verticalHeader()->setDefaultSectionSize(21);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    const int hourWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 8;
    const int dateWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 8;
    for (int c = 0; c < columns; ++c) {
        if (c >= visible)
            grid->setColumnHidden(c, true);
        else if (c < 2)
            grid->setColumnWidth(c, qMax(visibleWidths[c], dateWidth));
        else if (c < 4)
            grid->setColumnWidth(c, qMax(visibleWidths[c], hourWidth));
        else
            grid->setColumnWidth(c, visibleWidths[c]);
    }
}

QColor PhaseRows::background(int row) const
{
    const std::optional<PhaseColour> c = colour(row);
    return c ? ::background(*c) : QColor();
}

QColor PhaseRows::foreground(int row) const
{
    const std::optional<PhaseColour> c = colour(row);
    return c ? ::foreground(*c) : QColor();
}

std::optional<PhaseColour> PhaseRows::colour(int row) const
{
    try {
        return list_.colour(row);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}
