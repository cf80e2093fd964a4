#include "gridutil.h"

#include "controls.h"
#include "stringgrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

void emptyCells(StringGrid &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            grid.setCell(column, row, QString());
}

} // namespace

void LimpiaControles(QWidget &Contenedor)
{
    const QList<QWidget *> widgets = Contenedor.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        switch (Controls::kindOf(widget)) {
        case Controls::Kind::PlainEdit:
            static_cast<QLineEdit *>(widget)->clear();
            break;
        case Controls::Kind::StringGrid:
            emptyCells(*static_cast<StringGrid *>(widget));
            break;
        case Controls::Kind::Other:
            if (!Controls::dataField(widget).isEmpty())
                break;
            if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
                memo->clear();
            else if (auto *text = qobject_cast<QTextEdit *>(widget))
                text->clear();
            break;
        case Controls::Kind::DataGrid:
        case Controls::Kind::DataEdit:
            break;
        }
    }
}

void MaximizaPreview(QWidget &Preview)
{
    Preview.setWindowState((Preview.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}
