/*
 * Sets up the phase list grid's headings, hidden columns, row height, selection and widths, and
 * gives PhaseRows its paint colours. Background and foreground both go through one private lookup
 * that turns a ConversionError from the list into no colour, so an unreadable row paints with the
 * grid's own colours.
 */
#include "board/phase_grid.h"

#include "data/number_parsing.h"

#include <QHeaderView>

void setUpPhaseGrid(StringGrid *grid, int columns, std::span<const int> visibleWidths)
{
    QStringList titles{QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("Inicio"),
                       QStringLiteral("Fin"), QStringLiteral("Proyecto"), QStringLiteral("Fase"),
                       QStringLiteral("Responsable"), QStringLiteral("Status"), QStringLiteral("Cliente")};
    const int visible = int(visibleWidths.size());
    // Every column from the number of widths onward gets an empty title; with 9 widths and 16
    // columns, seven empty titles follow the nine named ones.
    for (int c = visible; c < columns; ++c)
        titles << QString();
    grid->setTitles(titles);
    grid->verticalHeader()->setDefaultSectionSize(21);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < columns; ++c) {
        if (c >= visible)
            grid->setColumnHidden(c, true);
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
    // A ConversionError from the list's colour rule gives nullopt here, and the callers then
    // return an invalid QColor.
    try {
        return list_.colour(row);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}
