#pragma once

#include "layout.h"
#include "rows.h"

namespace report {

// The values of a report's columns in one size each. A column is every data
// text and every count or sum whose box has the same left and right edges,
// whatever band it prints in. Each prints at most its widest value: a data
// text the widest its field takes over the rows, a sum the sum of its
// field's magnitudes, a count the number of rows. The column takes the
// largest size at which each of them fits its box, so that no value of it
// is shrunk on its own, beside values of its column that are not; a column
// whose values all fit keeps the sizes it was given. Texts that
// are not numbers, dates or hours, and elements hidden in the layout, keep
// their size.
void oneSizePerColumn(Report &report, const RowSource &rows);

} // namespace report
