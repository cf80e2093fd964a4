#include "grid_columns.h"

#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"

#include <QStyledItemDelegate>

namespace {

class AlignedDelegate final : public QStyledItemDelegate
{
public:
    AlignedDelegate(Qt::Alignment alignment, QObject *parent)
        : QStyledItemDelegate(parent), alignment_(alignment | Qt::AlignVCenter)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = alignment_;
    }

private:
    Qt::Alignment alignment_;
};

} // namespace

void preparaRejilla(DataGrid &grid, Dataset &dataset, const QList<ColumnaMaestro> &columnas, ListasVentana &listas)
{
    QList<GridColumn> columns;
    for (const ColumnaMaestro &c : columnas) {
        GridColumn column = c.lista ? GridColumn::lookup(c.campo, c.titulo, listas.lista(*c.lista), c.claveLista,
                                                         c.campoLista)
                                    : GridColumn(c.campo, c.titulo);
        column.width = c.ancho;
        columns << column;
    }
    grid.setDataset(&dataset, columns);
    // Lookup columns keep the grid's own delegate, which edits them with their list.
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].alineacion && !columnas[i].lista)
            grid.setItemDelegateForColumn(i, new AlignedDelegate(columnas[i].alineacion, &grid));
    Controls::setLookupCapable(&grid);
}
