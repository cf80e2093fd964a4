/*
 * Turns a list of ColumnaMaestro into grid columns. An entry with a list becomes a lookup column
 * over the window's lists, and any other entry becomes a plain column. Choices and alignment are
 * then set for each column.
 */
#include "grid_columns.h"

#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/fieldrules.h"

void preparaRejilla(DataGrid &grid, Dataset &dataset, const QList<ColumnaMaestro> &columnas, WindowLookups &listas)
{
    QList<GridColumn> columns;
    for (const ColumnaMaestro &c : columnas) {
        GridColumn column = c.lista ? GridColumn::lookup(c.campo, c.titulo, listas.list(*c.lista), c.claveLista,
                                                         c.campoLista)
                                    : GridColumn(c.campo, c.titulo);
        column.width = c.ancho;
        columns << column;
    }
    grid.setDataset(&dataset, columns);
    FieldRules &rules = FieldRules::of(dataset);
    // Index i matches the grid column built from the same entry above, since both loops walk
    // columnas in order.
    for (int i = 0; i < columnas.size(); ++i) {
        const ColumnaMaestro &c = columnas.at(i);
        // A column with values restricts its field to them through the dataset's field rules.
        if (!c.valores.isEmpty())
            rules.setChoices(c.campo, c.valores);
        // Lookup columns show their list's text as it reads.
        if (c.alineacion && !c.lista)
            grid.setColumnAlignment(i, c.alineacion);
    }
    Controls::setLookupCapable(&grid);
}
