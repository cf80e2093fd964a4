#pragma once

#include <functional>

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

// Widens the columns of a grid so that every heading and every text reads
// whole. A column's texts are told by the first rows of the list, and
// measured by the few longest of them; they only ever widen it. From then on
// the grid's columns fit the room it has: where they are wider than the
// grid, the columns of names and descriptions give way, the widest first,
// first the room beyond their texts, then their texts down to a typical name
// (or their own texts, when shorter), and further down to their headings
// only where even that does not fit; headings, dates, hours and amounts
// (NumberText::isValueText) never do, and where the grid has the room again
// every column has its own width back (the width a window or the clerk gave
// it, or its texts need). A window that could be wider is widened so that
// its texts read whole (widenWindowFor).
// `valueColumn`, when given, names the columns that hold such values whatever
// rows the grid shows now (an empty list at its opening included).
void widenColumnsToFit(QTableView &grid, const std::function<bool(int column)> &valueColumn = {});

// Widens the working window holding a shown grid by what the grid lacks
// (lackingWidth), as far as the frame has room.
void widenWindowFor(const QTableView &grid);

// The width that shows every column of a grid at its own width without a
// horizontal scroll bar, with room for a vertical one.
int naturalWidth(const QTableView &grid);

// How much wider a shown grid would have to be for every heading and text
// to read whole, with a vertical scroll bar shown; 0 when it is wide enough.
int lackingWidth(const QTableView &grid);

// A box at least as wide as it takes to show `widest` whole ("00/00/0000" in
// a date box), whatever room its layout would otherwise leave it.
void fitBoxTo(QLineEdit &box, const QString &widest);

// A box that shows what its window puts in it (the description beside a
// code): the window widens, as far as the frame has room, so that the text
// reads whole, when the text is put and when the box first shows. What the
// clerk types there widens nothing.
void showTextsWhole(QLineEdit &box);

// Widens the working window holding `page` so that the lists and the boxes
// of showTextsWhole shown on it read whole, as far as the frame has room: for
// a window that sets its own size when it shows another page.
void widenWindowForPage(const QWidget &page);
