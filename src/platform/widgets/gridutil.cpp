#include "gridutil.h"

#include "controls.h"
#include "platform/numbertext.h"
#include "stringgrid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextEdit>

namespace {

void emptyCells(StringGrid &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            grid.setCell(column, row, QString());
}

// Room for the rounding of text widths between measuring and painting.
constexpr int Slack = 2;

// Measured in bold: a heading over the selection is drawn so.
int headingWidth(const QHeaderView &header, int section)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    QFont bold = header.font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.section = section;
    option.text = header.model()->headerData(section, header.orientation()).toString();
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width() + Slack;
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

void widenColumnsToFit(QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return;
    constexpr int MeasuredRows = 1000;
    const int rows = qMin(model->rowCount(), MeasuredRows);
    const int gridLine = grid.showGrid() ? 1 : 0;
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.widget = &grid;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        int width = headingWidth(*grid.horizontalHeader(), column);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            if (!NumberText::isValueText(index.data(Qt::DisplayRole).toString()))
                continue;
            QAbstractItemDelegate *delegate = grid.itemDelegateForIndex(index);
            width = qMax(width, delegate->sizeHint(option, index).width() + gridLine + Slack);
        }
        if (width > grid.columnWidth(column))
            grid.setColumnWidth(column, width);
    }
}

int naturalWidth(const QTableView &grid)
{
    int width = 2 * grid.frameWidth() + (grid.verticalHeader()->isHidden() ? 0 : grid.verticalHeader()->sizeHint().width())
        + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) + 4;
    for (int i = 0; i < grid.horizontalHeader()->count(); ++i)
        if (!grid.isColumnHidden(i))
            width += grid.columnWidth(i);
    return width;
}

void fitBoxTo(QLineEdit &box, const QString &widest)
{
    // As QLineEdit measures its own contents: the text, its two-pixel
    // margins on either side, the text and contents margins, then the frame.
    const QMargins text = box.textMargins();
    const QMargins contents = box.contentsMargins();
    const int inner = box.fontMetrics().horizontalAdvance(widest) + 2 * 2 + text.left() + text.right()
        + contents.left() + contents.right() + Slack;
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const int width =
        box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box.sizeHint().height()), &box).width();
    box.setMinimumWidth(qMax(box.minimumWidth(), width));
    box.setMaximumWidth(qMax(box.maximumWidth(), width));
}
