#include "stringgrid.h"

#include <QDynamicPropertyChangeEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Marks a commented cell with a red triangle in its top right corner.
class CommentMark final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(Qt::ToolTipRole).toString().isEmpty())
            return;
        const QRect r = option.rect;
        const int size = qMin(6, r.height() / 2);
        const QPoint corner[3] = {r.topRight() - QPoint(size, 0), r.topRight(), r.topRight() + QPoint(0, size)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::red);
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
};

} // namespace

StringGrid::StringGrid(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new CommentMark(this));
    setEditable(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    model()->installEventFilter(this);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == model() && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "ColumnasFijas")
        setFixedColumns(model()->property("ColumnasFijas").toInt());
    return QTableWidget::eventFilter(watched, event);
}

void StringGrid::setFixedColumns(int count)
{
    fixedColumns_ = qMax(0, count);
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QTableWidgetItem *it = item(row, col))
                styleFixed(it, col);
}

void StringGrid::styleFixed(QTableWidgetItem *it, int col) const
{
    const bool fixed = col < fixedColumns_;
    it->setFlags(fixed ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
    if (fixed)
        it->setBackground(palette().button());
}

void StringGrid::setTitles(const QStringList &titles)
{
    setColumnCount(int(titles.size()));
    setHorizontalHeaderLabels(titles);
}

// A cell's item, made when the cell has none. A new item gets its text, the
// row's colours and its column's style before it enters the grid, so filling
// a long list costs one change of the grid per cell, not one per property.
QTableWidgetItem *StringGrid::itemFor(int col, int row, const QString &text)
{
    if (row >= rowCount())
        setRowCount(row + 1);
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (QTableWidgetItem *it = item(row, col))
        return it;
    auto *it = new QTableWidgetItem(text);
    const RowColors colors = rowColors_.value(row);
    if (colors.background.isValid())
        it->setBackground(colors.background);
    if (colors.text.isValid())
        it->setForeground(colors.text);
    styleFixed(it, col);
    setItem(row, col, it);
    return it;
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0)
        return;
    QTableWidgetItem *it = itemFor(col, row, text);
    if (it->text() != text)
        it->setText(text);
}

void StringGrid::setRowColors(int row, const QColor &background, const QColor &text)
{
    if (row < 0)
        return;
    rowColors_.insert(row, RowColors{background, text});
    paintRow(row);
}

void StringGrid::paintRow(int row)
{
    const RowColors colors = rowColors_.value(row);
    for (int col = 0; col < columnCount(); ++col) {
        QTableWidgetItem *it = item(row, col);
        if (!it)
            continue;
        it->setBackground(colors.background.isValid() ? QBrush(colors.background) : QBrush());
        it->setForeground(colors.text.isValid() ? QBrush(colors.text) : QBrush());
        styleFixed(it, col);
    }
}

QColor StringGrid::rowBackground(int row) const
{
    return rowColors_.value(row).background;
}

QColor StringGrid::rowTextColor(int row) const
{
    return rowColors_.value(row).text;
}

void StringGrid::setCellComment(int col, int row, const QString &comment)
{
    if (col < 0 || row < 0)
        return;
    itemFor(col, row)->setToolTip(comment);
}

QString StringGrid::cellComment(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->toolTip() : QString();
}

void StringGrid::setEditable(bool on)
{
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::clearRows()
{
    setRowCount(0);
    rowColors_.clear();
}
