/*
 * Row routines for the models behind the text grids, working only through QAbstractItemModel.
 * BorraFilaGrid removes a row and can renumber column 0. LimpiaGrid cuts a model down to one blank
 * row with blank headers.
 */
#include "grid_models.h"

#include <QAbstractItemModel>
#include <QString>

namespace {

void emptyRow(QAbstractItemModel &model, int row)
{
    for (int column = 0; column < model.columnCount(); ++column)
        model.setData(model.index(row, column), QString());
}

} // namespace

void BorraFilaGrid(QAbstractItemModel &Rejilla, int Fila, bool Renumerar, int filasFijas)
{
    const int rows = Rejilla.rowCount();
    if (Fila < 0 || Fila >= rows)
        return;
    // Example: with filasFijas 1 and two rows, deleting row 1 only empties it, so one data row
    // remains.
    if (rows - 1 == filasFijas) {
        emptyRow(Rejilla, Fila);
        return;
    }
    Rejilla.removeRows(Fila, 1);
    if (!Renumerar)
        return;
    for (int row = Fila; row < Rejilla.rowCount(); ++row) {
        const QModelIndex first = Rejilla.index(row, 0);
        // The number written is the model row, so with one title row the first data line is 1.
        // Rows with an empty first cell keep it empty.
        if (!Rejilla.data(first).toString().isEmpty())
            Rejilla.setData(first, QString::number(row));
    }
}

void LimpiaGrid(QAbstractItemModel &Rejilla, int ColumnasFijas)
{
    const int rows = Rejilla.rowCount();
    if (rows > 1)
        Rejilla.removeRows(1, rows - 1);
    else if (rows == 0)
        Rejilla.insertRows(0, 1);
    emptyRow(Rejilla, 0);
    for (int column = 0; column < Rejilla.columnCount(); ++column)
        Rejilla.setHeaderData(column, Qt::Horizontal, QString());
    Rejilla.setProperty("ColumnasFijas", ColumnasFijas);
}
