#pragma once

class QAbstractItemModel;

// Row routines of the plain text grids, on the model behind the grid. A model
// may hold its title rows as its first `filasFijas` rows; most keep their
// titles in the header and have none.

// Removes row Fila; the rows below move up. With Renumerar, column 0 of each
// row that moved and shows something receives its new row number in the
// grid, title rows counted (below one title row, the first line is 1). When the row is the only one besides the
// title rows, its cells are emptied instead and the row stays. A row that
// does not exist is left alone.
void BorraFilaGrid(QAbstractItemModel &Rejilla, int Fila, bool Renumerar, int filasFijas = 0);

// Empties every cell and every header title, and leaves one row. The number
// of fixed columns is a matter of the view; it is kept on the model as the
// property "ColumnasFijas" for the grid to honour.
void LimpiaGrid(QAbstractItemModel &Rejilla, int ColumnasFijas);
