#include "gridutil.h"

#include "controls.h"
#include "datagrid.h"
#include "platform/numbertext.h"
#include "stringgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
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

// A typical name or description: about twelve characters (as wide as twelve
// letters n, at least, where its texts are that long).
constexpr int TypicalNameLength = 12;

// The room a cell's text takes: the text, the item's margin on either side,
// the grid line.
int cellWidth(const QTableView &grid, const QString &text)
{
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + (grid.showGrid() ? 1 : 0) + Slack;
}

// The text a cell shows: a data grid shows its field's own text.
QString shownText(const QTableView &grid, const QModelIndex &index)
{
    if (const auto *data = qobject_cast<const DataGrid *>(&grid))
        return data->cellText(index);
    return index.data(Qt::DisplayRole).toString();
}

// The few longest texts of a column, by their length: the widest of them is
// as wide as the column's texts get, near enough, and only they are measured.
class LongestTexts
{
public:
    void add(QString text)
    {
        if (std::find(texts_.cbegin(), texts_.cend(), text) != texts_.cend())
            return;
        if (text.size() <= texts_.back().size())
            return;
        texts_.back() = std::move(text);
        std::sort(texts_.begin(), texts_.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }
    void add(const LongestTexts &other)
    {
        for (const QString &text : other.texts_)
            if (!text.isEmpty())
                add(text);
    }
    // The widest of them, cut to their first `length` characters.
    int width(const QTableView &grid, qsizetype length = -1) const
    {
        int widest = 0;
        for (const QString &text : texts_)
            if (!text.isEmpty())
                widest = qMax(widest, cellWidth(grid, text.left(length < 0 ? text.size() : length)));
        return widest;
    }

private:
    std::array<QString, 3> texts_;
};

// The widths a grid's columns are meant to have, and the room they may give
// up when the grid is narrower than they are. A column is meant to be as
// wide as its heading and its texts whole, or wider where the window or the
// clerk set it so (dragging its edge). A column of names or descriptions
// gives way, the widest first: first the room beyond its texts, then, where
// the grid is still too narrow, its texts down to a typical name (or to its
// own texts, when they are shorter), and where even that is too wide for
// the grid, down to its heading. Headings, and the columns of dates, hours,
// numbers and amounts, never give way. Where the grid has the room every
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

    // The longest texts the column showed, and whether they are dates,
    // hours, numbers or amounts (once a column shows one, it is such a
    // column for good). The texts only ever widen a column: a search that
    // finds shorter ones leaves it as wide as the longest seen.
    void measured(int column, const LongestTexts &longest, bool values)
    {
        Column &c = columns_[column];
        if (c.wanted <= 0)
            c.wanted = grid_.columnWidth(column);
        c.longest.add(longest);
        c.values = c.values || values;
    }

    // Every column at its width where the grid has the room; otherwise the
    // widest names and descriptions narrowed alike until the columns fit or
    // each is down to its texts, then down to a typical name, then down to
    // its heading. A grid that is not shown keeps the widths as they are
    // meant: it is fitted when it shows. A header that stretches or sizes
    // some of its columns itself fits them to the room on its own.
    void fit()
    {
        if (fitting_)
            return;
        QHeaderView *header = grid_.horizontalHeader();
        bool givesWay = grid_.isVisible() && !header->stretchLastSection();
        for (int c = 0; c < header->count() && givesWay; ++c)
            givesWay = header->sectionResizeMode(c) == QHeaderView::Interactive;
        fitting_ = true;
        measure();
        // Showing or hiding the scroll bars changes the room: fitted again
        // until it stays.
        for (int pass = 0, room = -1; pass < 3 && room != grid_.viewport()->width(); ++pass) {
            room = grid_.viewport()->width();
            Floor floor = Floor::Whole;
            int level = std::numeric_limits<int>::max();
            for (const Floor down : {Floor::Whole, Floor::TypicalName, Floor::Heading}) {
                if (!givesWay)
                    break;
                // The next floor only where the columns do not fit even at this one.
                floor = down;
                level = levelFor(room, floor);
                if (level > 0 || totalAt(0, floor) <= room)
                    break;
            }
            for (int c = 0; c < header->count(); ++c) {
                if (grid_.isColumnHidden(c))
                    continue;
                const int width = widthAt(c, level, floor);
                if (width != grid_.columnWidth(c))
                    grid_.setColumnWidth(c, width);
            }
        }
        fitting_ = false;
    }

    // The width the columns take with every heading and text whole.
    int wholeTotal() const { return totalAt(0, Floor::Whole); }

    // What each column needs, measured in the grid's font of now (a window's
    // style applies once it shows): its heading, its texts whole, its names
    // down to a typical name.
    void measure()
    {
        const QHeaderView &header = *grid_.horizontalHeader();
        const int typicalName = cellWidth(grid_, QString(TypicalNameLength, u'n'));
        for (auto it = columns_.begin(); it != columns_.end(); ++it) {
            Column &c = it.value();
            if (it.key() >= header.count() || grid_.isColumnHidden(it.key()))
                continue;
            c.heading = headingWidth(header, it.key());
            const int texts = c.longest.width(grid_);
            c.whole = qMax(c.heading, texts);
            c.typicalName = c.values ? c.whole
                                     : qMax(c.heading, qMax(c.longest.width(grid_, TypicalNameLength), qMin(texts, typicalName)));
            c.wanted = qMax(c.wanted, c.whole);
        }
    }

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
        // A list that shows later than its window (on another tab) widens
        // the window as the window's own lists did when it opened, once its
        // page has its size.
        if (watched == viewport_ && event->type() == QEvent::Show)
            QTimer::singleShot(0, &grid_, [grid = &grid_] { widenWindowFor(*grid); });
        return false;
    }

private:
    struct Column
    {
        int wanted = 0;
        int heading = 0;
        int whole = 0;
        int typicalName = 0;
        LongestTexts longest;
        bool values = false;
    };
    // How far names and descriptions give way.
    enum class Floor { Whole, TypicalName, Heading };

    // A column's width when names and descriptions are narrowed down to
    // `level`, none below `floor`. Below their whole texts no column keeps
    // room beyond them.
    int widthAt(int column, int level, Floor floor) const
    {
        const int wanted = this->wanted(column);
        const auto it = columns_.constFind(column);
        if (it == columns_.cend() || it->values)
            return wanted;
        const int least = floor == Floor::Whole ? it->whole : floor == Floor::TypicalName ? it->typicalName : it->heading;
        const int most = floor == Floor::Whole ? wanted : qMin(wanted, it->whole);
        return qMin(most, qMax(least, level));
    }

    int totalAt(int level, Floor floor) const
    {
        int total = 0;
        for (int c = 0; c < grid_.horizontalHeader()->count(); ++c)
            if (!grid_.isColumnHidden(c))
                total += widthAt(c, level, floor);
        return total;
    }

    // The highest level at which the columns fit the room; none where they
    // fit at their widths, and 0 where they do not fit even at their floor.
    int levelFor(int room, Floor floor) const
    {
        int high = 0;
        for (int c = 0; c < grid_.horizontalHeader()->count(); ++c)
            high = qMax(high, wanted(c));
        if (totalAt(high, floor) <= room)
            return std::numeric_limits<int>::max();
        int low = 0;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (totalAt(middle, floor) <= room)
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

// Widens the working window holding `widget` by what `lacking` says the
// widget lacks, as far as the frame has room. The window's layout may share
// the new room with other controls: the window is widened again, by as much
// more as the widget took of the last widening, while the widget still lacks
// room; a window whose widget does not grow with it keeps its width.
void widenWindowUntil(const QWidget &widget, const std::function<int()> &lacking)
{
    QMdiSubWindow *window = nullptr;
    for (QWidget *w = widget.parentWidget(); w && !window; w = w->parentWidget())
        window = qobject_cast<QMdiSubWindow *>(w);
    if (!window || window->isMaximized() || window->isMinimized())
        return;
    double share = 1; // window pixels per pixel the widget grows
    for (int pass = 0; pass < 4; ++pass) {
        const int more = lacking();
        if (more <= 0)
            return;
        const int before = window->width();
        int width = before + int(std::ceil(more * share));
        if (const QMdiArea *area = window->mdiArea(); area && area->isVisible())
            width = qMin(width, area->viewport()->width() - qMax(0, window->x()));
        if (width <= before)
            return;
        const int had = widget.width();
        window->resize(width, window->height());
        if (widget.width() <= had) {
            window->resize(before, window->height());
            return;
        }
        share = double(window->width() - before) / (widget.width() - had);
    }
}

// As QLineEdit measures its own contents: the text, its two-pixel margins
// on either side, the text and contents margins, then the frame.
int boxWidth(const QLineEdit &box, const QString &text)
{
    const QMargins margins = box.textMargins();
    const QMargins contents = box.contentsMargins();
    const int inner = box.fontMetrics().horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right()
        + contents.left() + contents.right() + Slack;
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    return box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box.sizeHint().height()), &box).width();
}

// A box whose texts the window puts in it reads them whole: the window
// widens for a text it shows, and for the text it holds when it first
// shows. What the clerk types there widens nothing.
class WholeText final : public QObject
{
public:
    explicit WholeText(QLineEdit &box) : QObject(&box), box_(box)
    {
        connect(&box, &QLineEdit::textChanged, this, [this] {
            if (!box_.isModified())
                widen();
        });
        box.installEventFilter(this);
    }

    static WholeText *find(const QLineEdit &box)
    {
        for (QObject *child : box.children())
            if (auto *whole = dynamic_cast<WholeText *>(child))
                return whole;
        return nullptr;
    }

    void widen()
    {
        if (box_.isVisible())
            widenWindowUntil(box_, [this] { return boxWidth(box_, box_.text()) - box_.width(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the window has the size it opens with.
        if (watched == &box_ && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { widen(); });
        return false;
    }

private:
    QLineEdit &box_;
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
    // The first screenfuls tell a column's texts; a long list is never read whole.
    constexpr int SampledRows = 50;
    const int rows = qMin(model->rowCount(), SampledRows);
    ColumnFit &fit = ColumnFit::of(grid);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        bool values = valueColumn && valueColumn(column);
        LongestTexts longest;
        for (int row = 0; row < rows; ++row) {
            QString text = shownText(grid, model->index(row, column));
            values = values || NumberText::isValueText(text);
            longest.add(std::move(text));
        }
        fit.measured(column, longest, values);
    }
    fit.fit();
    widenWindowFor(grid);
}

void widenWindowFor(const QTableView &grid)
{
    widenWindowUntil(grid, [&grid] { return lackingWidth(grid); });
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
    return qMax(0, fit->wholeTotal() - room);
}

void fitBoxTo(QLineEdit &box, const QString &widest)
{
    const int width = boxWidth(box, widest);
    box.setMinimumWidth(qMax(box.minimumWidth(), width));
    box.setMaximumWidth(qMax(box.maximumWidth(), width));
}

void showTextsWhole(QLineEdit &box)
{
    new WholeText(box);
}

void widenWindowForPage(const QWidget &page)
{
    for (const QTableView *grid : page.findChildren<QTableView *>())
        widenWindowFor(*grid);
    for (const QLineEdit *box : page.findChildren<QLineEdit *>())
        if (WholeText *whole = WholeText::find(*box))
            whole->widen();
}
