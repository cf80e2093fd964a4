#pragma once

#include "master_tables.h"

class DataGrid;

// Shows the dataset in the grid with these columns: lookup columns over the
// window's own lists, flags chosen from their values, aligned columns drawn
// so. The grid takes part in the
// lookup button (its current column's field is looked up).
void preparaRejilla(DataGrid &grid, Dataset &dataset, const QList<ColumnaMaestro> &columnas,
                    WindowLookups &listas);
