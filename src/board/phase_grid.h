#pragma once

#include "board/phase_board.h"

#include "platform/widgets/stringgrid.h"

#include <optional>
#include <span>

// The phase list of the board and of the phase monitor: the nine visible
// titles (planned start and end date and hour, project, phase, resource,
// status, client) at the given widths, then `columns - 9` hidden columns;
// rows 21 pixels high, no row header, one whole row selected at a time. The
// window fits the columns to the rows it shows (widenColumnsToFit).
void setUpPhaseGrid(StringGrid *grid, int columns, std::span<const int> visibleWidths);

// A phase list as its grid reads it: the rows of the list, coloured by the
// list's rule when painted; a row whose planned hours cannot be read keeps
// the grid's colours. The texts are the window's own columns.
class PhaseRows : public GridRows
{
public:
    explicit PhaseRows(PhaseBoardList &list) : list_(list) {}
    int rowCount() const override { return list_.size(); }
    QColor background(int row) const override;
    QColor foreground(int row) const override;
    void removeRow(int row) override { list_.removeAt(row); }

protected:
    PhaseBoardList &list_;

private:
    std::optional<PhaseColour> colour(int row) const;
};
