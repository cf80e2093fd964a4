#include "gridutil.h"

#include "controls.h"
#include "platform/numbertext.h"
#include "stringgrid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextEdit>

#include <limits>

namespace {

void emptyCells(StringGrid &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            grid.setCell(column, row, QString());
}

// Room for the rounding of text widths between measuring and painting.
constexpr int Slack = 2;

// What the header itself asks for a heading: measured in bold (a heading
// over the selection is drawn so), with its margins and sort arrow, by the
// header's style once its style sheet applies.
int headingWidth(const QHeaderView &header, int section)
{
    return header.sectionSizeHint(section) + Slack;
}

// The widths a grid's columns are meant to have, and the room they may give
// up when the grid is narrower than they are. A column of names or
// descriptions gives way, the widest first, down to its heading; headings,
// and the columns of dates, hours, numbers and amounts, never do. A width
// set on a column (by the window or by the clerk dragging its edge) is the
// width it is meant to have from then on. Where the grid has the room every
// column has its width again.
class ColumnFit final : public QObject
{
public:
    explicit ColumnFit(QTableView &grid) : QObject(&grid), grid_(grid), viewport_(grid.viewport())
    {
        QHeaderView *header = grid.horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (!fitting_)
                columns_[column].wanted = size;
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { columns_.clear(); });
        viewport_->installEventFilter(this);
    }

    static ColumnFit &of(QTableView &grid)
    {
        for (QObject *child : grid.children())
            if (auto *fit = dynamic_cast<ColumnFit *>(child))
                return *fit;
        return *new ColumnFit(grid);
    }
    static const ColumnFit *find(const QTableView &grid)
    {
        for (const QObject *child : grid.children())
            if (const auto *fit = dynamic_cast<const ColumnFit *>(child))
                return fit;
        return nullptr;
    }

    int wanted(int column) const
    {
        const auto it = columns_.constFind(column);
        return it != columns_.cend() && it->wanted > 0 ? it->wanted : grid_.columnWidth(column);
    }

    // The column needs `least` to read whole; it gives way down to it only
    // when it holds names or descriptions.
    void measured(int column, int least, bool givesWay)
    {
        Column &c = columns_[column];
        if (c.wanted <= 0)
            c.wanted = grid_.columnWidth(column);
        c.wanted = qMax(c.wanted, least);
        c.least = least;
        c.givesWay = givesWay;
    }

    // Every column at its width where the grid has the room; otherwise the
    // widest names and descriptions narrowed alike until the columns fit or
    // each is down to its heading. A grid that is not shown keeps the widths
    // as they are meant: it is fitted when it shows. A header that stretches
    // or sizes some of its columns itself fits them to the room on its own.
    void fit()
    {
        if (fitting_)
            return;
        QHeaderView *header = grid_.horizontalHeader();
        bool givesWay = grid_.isVisible() && !header->stretchLastSection();
        for (int c = 0; c < header->count() && givesWay; ++c)
            givesWay = header->sectionResizeMode(c) == QHeaderView::Interactive;
        fitting_ = true;
        // Showing or hiding the scroll bars changes the room: fitted again
        // until it stays.
        for (int pass = 0, room = -1; pass < 3 && room != grid_.viewport()->width(); ++pass) {
            room = grid_.viewport()->width();
            const int level = givesWay ? levelFor(room) : std::numeric_limits<int>::max();
            for (int c = 0; c < header->count(); ++c) {
                if (grid_.isColumnHidden(c))
                    continue;
                const int width = widthAt(c, level);
                if (width != grid_.columnWidth(c))
                    grid_.setColumnWidth(c, width);
            }
        }
        fitting_ = false;
    }

    // The width the columns take with names and descriptions given way as
    // far as they go.
    int leastTotal() const { return totalAt(0); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a change of width: a column the clerk drags wider brings a
        // scroll bar, and the grid's other columns stay as they are.
        // The viewport is compared by the pointer kept: while the grid is
        // destroyed its viewport still sends events, and the grid is no
        // longer one to ask.
        if (watched == viewport_
            && (event->type() == QEvent::Show
                || (event->type() == QEvent::Resize
                    && static_cast<QResizeEvent *>(event)->size().width()
                           != static_cast<QResizeEvent *>(event)->oldSize().width())))
            fit();
        return false;
    }

private:
    struct Column
    {
        int wanted = 0;
        int least = 0;
        bool givesWay = false;
    };

    // A column's width when names and descriptions are cut down to `level`.
    int widthAt(int column, int level) const
    {
        const int wanted = this->wanted(column);
        const auto it = columns_.constFind(column);
        if (it == columns_.cend() || !it->givesWay)
            return wanted;
        return qMin(wanted, qMax(it->least, level));
    }

    int totalAt(int level) const
    {
        int total = 0;
        for (int c = 0; c < grid_.horizontalHeader()->count(); ++c)
            if (!grid_.isColumnHidden(c))
                total += widthAt(c, level);
        return total;
    }

    // The highest level at which the columns fit the room; none where they
    // fit at their widths, and 0 where they do not fit even at their least.
    int levelFor(int room) const
    {
        int high = 0;
        for (int c = 0; c < grid_.horizontalHeader()->count(); ++c)
            high = qMax(high, wanted(c));
        if (totalAt(high) <= room)
            return std::numeric_limits<int>::max();
        int low = 0;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (totalAt(middle) <= room)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }

    QTableView &grid_;
    QWidget *const viewport_;
    QHash<int, Column> columns_;
    bool fitting_ = false;
};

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

void widenColumnsToFit(QTableView &grid, const std::function<bool(int column)> &valueColumn)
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
    ColumnFit &fit = ColumnFit::of(grid);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        int width = headingWidth(*grid.horizontalHeader(), column);
        bool values = valueColumn && valueColumn(column);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            if (!NumberText::isValueText(index.data(Qt::DisplayRole).toString()))
                continue;
            values = true;
            QAbstractItemDelegate *delegate = grid.itemDelegateForIndex(index);
            width = qMax(width, delegate->sizeHint(option, index).width() + gridLine + Slack);
        }
        fit.measured(column, width, !values);
    }
    fit.fit();
}

int naturalWidth(const QTableView &grid)
{
    const ColumnFit *fit = ColumnFit::find(grid);
    int width = 2 * grid.frameWidth() + (grid.verticalHeader()->isHidden() ? 0 : grid.verticalHeader()->sizeHint().width())
        + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) + 4;
    for (int i = 0; i < grid.horizontalHeader()->count(); ++i)
        if (!grid.isColumnHidden(i))
            width += fit ? fit->wanted(i) : grid.columnWidth(i);
    return width;
}

int lackingWidth(const QTableView &grid)
{
    const ColumnFit *fit = ColumnFit::find(grid);
    if (!fit || !grid.isVisible())
        return 0;
    int room = grid.viewport()->width();
    const QScrollBar *bar = grid.verticalScrollBar();
    if (!bar->isVisible() && grid.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // Row numbers into the thousands, whatever the list holds now.
    if (const QHeaderView *numbers = grid.verticalHeader(); !numbers->isHidden()) {
        QStyleOptionHeader option;
        option.initFrom(numbers);
        option.orientation = Qt::Vertical;
        option.text = QStringLiteral("9999");
        room -= qMax(0, numbers->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), numbers).width()
                            - numbers->width());
    }
    return qMax(0, fit->leastTotal() - room);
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
