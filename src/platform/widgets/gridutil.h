#pragma once

class QLineEdit;
class QString;
class QTableView;
class QWidget;

// Empties the plain controls of a window, whatever panel, tab or group they
// sit on: edits without an input mask, memos, and the cells of string grids
// (the rows stay, and so do the titles in the header). Masked edits,
// data-bound controls, data grids and everything else are left as they are.
void LimpiaControles(QWidget &Contenedor);

// Report previews open maximised: the report engine calls this on its preview
// window when it creates it.
void MaximizaPreview(QWidget &Preview);

// Widens the columns of a grid so that every heading reads whole, and so does
// every value that must never be cut: dates, hours, numbers and amounts
// (NumberText::isValueText). A column is never narrowed, and a column of
// names or descriptions keeps the width it was given. A long list is measured
// by its first thousand rows.
void widenColumnsToFit(QTableView &grid);

// The width that shows every column of a grid without a horizontal scroll
// bar, with room for a vertical one.
int naturalWidth(const QTableView &grid);

// A box at least as wide as it takes to show `widest` whole ("00/00/0000" in
// a date box), whatever room its layout would otherwise leave it.
void fitBoxTo(QLineEdit &box, const QString &widest);
