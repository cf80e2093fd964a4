/*
 * Shows a grid of texts through a QTableView over a table model that either keeps the texts
 * itself, in a DatasetRows store with a per-row colour vector and a hash of per-cell comments, or
 * forwards every read to a GridRows object its owner keeps. StringGrid's public calls go straight
 * to StringGridModel, which grows rows and columns on demand and emits the model signals the view
 * repaints from. CommentMark paints every cell and adds a corner mark where the tooltip role holds
 * a comment. The view turns Qt's index signals into row and column signals, and tracks focus so
 * that entered() fires only when the user brings the focus in.
 */
#include "stringgrid.h"

#include "focustracker.h"
#include "gridtab.h"

#include "platform/db/dataset_rows.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Marks a commented cell with a red triangle in its top right corner; on a
// red cell, where red would not show, the triangle takes the cell's text
// colour.
class CommentMark final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Picks the triangle's colour by how close the cell's background is to pure red, measured as
    // the red gap plus green plus blue. For a background of (230, 20, 20) that is 25 + 20 + 20 =
    // 65, at most 96, so the mark takes the row's text colour, or the palette's text colour when
    // the row sets none; white gives 0 + 255 + 255 = 510 and keeps red, as does a cell with no
    // background.
    static QColor markColour(const QModelIndex &index, const QStyleOptionViewItem &option)
    {
        const QColor red(Qt::red);
        const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
        const int distance = qAbs(background.red() - red.red()) + background.green() + background.blue();
        if (!background.isValid() || distance > 96)
            return red;
        const QColor text = index.data(Qt::ForegroundRole).value<QColor>();
        return text.isValid() ? text : option.palette.color(QPalette::Text);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell is drawn normally first so the mark lands on top of it; a cell whose tooltip
        // role is empty, that is one without a comment, gets nothing more.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(Qt::ToolTipRole).toString().isEmpty())
            return;
        const QRect r = option.rect;
        // The triangle's legs are 6 pixels, or half the row height when that is smaller: a
        // 10-pixel row gets legs of 5.
        const int size = qMin(6, r.height() / 2);
        const QPoint corner[3] = {r.topRight() - QPoint(size, 0), r.topRight(), r.topRight() + QPoint(0, size)};
        // save and restore keep the antialiasing, pen and brush set here from reaching the
        // painting of later cells.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(markColour(index, option));
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
};

// Packs a cell into one hash key, row in the high 32 bits and column in the low 32: column 3 of
// row 2 gives 0x0000000200000003. moveComments unpacks keys the same way.
quint64 cellKey(int col, int row)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

} // namespace

// The grid's cells: its own texts in typed column storage, or rows kept
// elsewhere. Texts, colours and comments are produced when asked for.
class StringGridModel final : public QAbstractTableModel
{
public:
    // Starts with an own store of zero columns and no source, so every read comes from the empty
    // store until rows or a source are given.
    explicit StringGridModel(QObject *parent) : QAbstractTableModel(parent) { cells_.resetColumns(0); }

    // A flat table: only the invisible root has rows. With a source the count is the source's,
    // otherwise the own store's.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return source_ ? source_->rowCount() : cells_.rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns_; }

    // Reads from the source when there is one; in the own store an empty cell is a null variant
    // and comes back as an empty string.
    QString text(int col, int row) const
    {
        if (source_)
            return source_->text(col, row);
        return cells_.value(row, col).toString();
    }

    // Told of every text that changes, typed or set: (row, column).
    std::function<void(int, int)> textChanged;

    // Does nothing while a source is shown, and ignores negative coordinates and columns outside
    // the current count, which StringGrid::setCell widens first. Writing the text a cell already
    // holds emits nothing; a row past the end adds rows up to it, so setting row 5 of a two-row
    // grid leaves six rows. An empty text is stored as a null variant.
    void setText(int col, int row, const QString &text)
    {
        if (source_ || col < 0 || row < 0 || col >= columns_)
            return;
        if (row < cells_.rowCount() && text == this->text(col, row))
            return;
        if (row >= cells_.rowCount())
            setRows(row + 1);
        cells_.setValue(row, col, text.isEmpty() ? QVariant() : QVariant(text));
        // The view repaints from dataChanged; textChanged then tells StringGrid, and it takes
        // (row, column), the reverse of this method's order.
        cellChanged(col, row);
        if (textChanged)
            textChanged(row, col);
    }

    // Ignored while a source is shown, whose row count is its own. Growing appends empty rows
    // inside begin/endInsertRows, and the colour vector grows with them only once some row has
    // colours, so it otherwise stays empty. Shrinking goes through removeRows so the colours and
    // comments of the cut rows go too.
    void setRows(int rows)
    {
        if (source_)
            return;
        const int now = cells_.rowCount();
        if (rows > now) {
            beginInsertRows({}, now, rows - 1);
            for (int r = now; r < rows; ++r)
                cells_.append({});
            if (!colors_.empty())
                colors_.resize(size_t(rows));
            endInsertRows();
        } else if (rows < now) {
            removeRows(rows, now - rows, {});
        }
    }

    // Negative counts become 0 and an unchanged count does nothing. The own store is rebuilt at
    // the new width, each row cut or padded with null cells, inside a model reset since every
    // index may change. With a source only the count and the titles change; titles are cut or
    // padded with empty strings.
    void setColumns(int columns)
    {
        columns = qMax(0, columns);
        if (columns == columns_)
            return;
        beginResetModel();
        if (!source_) {
            DatasetRows kept;
            kept.resetColumns(columns);
            for (int r = 0; r < cells_.rowCount(); ++r) {
                QList<QVariant> row = cells_.row(r);
                row.resize(columns);
                kept.append(row);
            }
            cells_ = std::move(kept);
        }
        columns_ = columns;
        titles_.resize(columns);
        endResetModel();
    }

    // setColumns resizes titles_ first and the list then replaces it at the same size. When the
    // count was already right setColumns resets nothing, so the header is told here that its
    // titles changed.
    void setTitles(const QStringList &titles)
    {
        setColumns(int(titles.size()));
        titles_ = titles;
        if (columns_ > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }

    // Colours of one row; an invalid colour means the view's own.
    struct RowColors
    {
        QColor background;
        QColor text;
    };

    // From the source when one is shown; from the own vector otherwise, where a row past its end,
    // or any row before colours were ever set, gives two invalid colours.
    RowColors colors(int row) const
    {
        if (source_)
            return {source_->background(row), source_->foreground(row)};
        if (row < 0 || size_t(row) >= colors_.size())
            return {};
        return colors_[size_t(row)];
    }

    // Grows the rows when needed, then widens the colour vector to the whole row count, which also
    // covers the first call while it is still empty. Only the colour roles of the row's cells are
    // announced.
    void setColors(int row, const RowColors &colors)
    {
        if (source_ || row < 0)
            return;
        if (row >= cells_.rowCount())
            setRows(row + 1);
        if (colors_.size() < size_t(cells_.rowCount()))
            colors_.resize(size_t(cells_.rowCount()));
        colors_[size_t(row)] = colors;
        if (columns_ > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columns_ - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
    }

    // Comments are keyed by cellKey; an uncommented cell gives an empty string.
    QString comment(int col, int row) const
    {
        return source_ ? source_->comment(col, row) : comments_.value(cellKey(col, row));
    }

    // An empty comment removes the key, so the hash holds only commented cells and CommentMark,
    // which skips cells with an empty tooltip, marks nothing there. Like texts, a comment on a row
    // past the end adds rows up to it.
    void setComment(int col, int row, const QString &comment)
    {
        if (source_ || col < 0 || row < 0)
            return;
        if (row >= cells_.rowCount())
            setRows(row + 1);
        if (comment.isEmpty())
            comments_.remove(cellKey(col, row));
        else
            comments_.insert(cellKey(col, row), comment);
        cellChanged(col, row);
    }

    // The alignment is kept per column even for a column beyond the current count, and applies
    // once that column exists; only the existing cells of the column are told to repaint.
    void setAlignment(int col, Qt::Alignment alignment)
    {
        alignments_.insert(col, alignment);
        if (rowCount() > 0 && col < columns_)
            Q_EMIT dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
    }

    // Negative counts become 0. Every cell is announced, since which cells take the fixed
    // background changes.
    void setFixedColumns(int count)
    {
        fixedColumns_ = qMax(0, count);
        if (rowCount() > 0 && columns_ > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    }
    int fixedColumns() const { return fixedColumns_; }
    // Read-only columns are kept in a set that flags() consults on each call; no signal is sent.
    void setColumnEditable(int col, bool on)
    {
        if (on)
            readOnly_.remove(col);
        else
            readOnly_.insert(col);
    }
    // The background of fixed columns; StringGrid sets it from the palette's button colour.
    void setFixedBackground(const QColor &colour) { fixedBackground_ = colour; }

    // Switches to rows kept elsewhere: the own texts, colours and comments are dropped inside a
    // reset, so the view rereads everything from the source. Columns, titles, alignments and
    // read-only columns stay.
    void show(GridRows *source)
    {
        beginResetModel();
        clearOwn();
        source_ = source;
        endResetModel();
    }

    // Lets go of any source and empties the own store, keeping the column count and titles;
    // afterwards the grid has no rows.
    void clear()
    {
        beginResetModel();
        source_ = nullptr;
        clearOwn();
        endResetModel();
    }

    // Repaints rows first to last across every column after the owner changed them; a reversed
    // range or one reaching past the current row count sends nothing.
    void changed(int first, int last)
    {
        if (columns_ > 0 && first <= last && last < rowCount())
            Q_EMIT dataChanged(index(first, 0), index(last, columns_ - 1));
    }

    // Repaints one cell, with every role.
    void cellChanged(int col, int row)
    {
        const QModelIndex at = index(row, col);
        Q_EMIT dataChanged(at, at);
    }

    // Builds every value on request: texts from text(), a tooltip only for a commented cell,
    // colours from the row unless the column is fixed, and alignment from the per-column table. An
    // empty QVariant lets the view use its own default for that role.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = index.row();
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(col, row);
        case Qt::ToolTipRole: {
            const QString c = comment(col, row);
            return c.isEmpty() ? QVariant() : QVariant(c);
        }
        case Qt::BackgroundRole: {
            // A fixed column always takes fixedBackground_, whatever the row's background; its
            // text colour still follows the row.
            if (col < fixedColumns_)
                return fixedBackground_;
            const QColor c = colors(row).background;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor c = colors(row).text;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const auto it = alignments_.constFind(col);
            return it == alignments_.constEnd() ? QVariant() : QVariant(int(*it));
        }
        default:
            return {};
        }
    }

    // Edits from the view land here; refused while a source is shown. DisplayRole is taken like
    // EditRole. Returns true even when setText stored nothing, such as for an unchanged text.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole) || source_)
            return false;
        setText(index.column(), index.row(), value.toString());
        return true;
    }

    // Every valid cell is selectable and enabled; it is editable only when no source is shown, the
    // column is not fixed and it was not made read-only. Whether typing opens an editor also
    // depends on the view's edit triggers set by StringGrid::setEditable.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const bool readOnly = source_ || index.column() < fixedColumns_ || readOnly_.contains(index.column());
        return readOnly ? f : f | Qt::ItemIsEditable;
    }

    // Horizontal headers show the titles; vertical headers number rows from 1, so section 0 shows
    // 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
            return titles_[section];
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return {};
    }

    // Changes one existing column's title; vertical headers and sections past the column count are
    // refused.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
        if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0
            || section >= columns_)
            return false;
        titles_[section] = value.toString();
        Q_EMIT headerDataChanged(orientation, section, section);
        return true;
    }

    // Inserts count empty rows before row; row equal to the count appends. The store only appends,
    // so count rows are added at the end first, then rows are copied down starting from the last
    // so none is overwritten before it is read, and the freed rows are refilled with null cells.
    // For 4 rows and insertRows(1, 2): rows 3, 2 and 1 go to 5, 4 and 3, and rows 1 and 2 become
    // empty.
    bool insertRows(int row, int count, const QModelIndex &parent) override
    {
        const int rows = cells_.rowCount();
        if (parent.isValid() || source_ || count < 1 || row < 0 || row > rows)
            return false;
        beginInsertRows({}, row, row + count - 1);
        for (int i = 0; i < count; ++i)
            cells_.append({});
        // The rows below move down.
        for (int r = rows - 1; r >= row; --r)
            cells_.setRow(r + count, cells_.row(r));
        for (int r = row; r < row + count; ++r)
            cells_.setRow(r, QList<QVariant>(columns_));
        // The colour vector can be shorter than the rows, so the insert position is clamped to its
        // end; inserted rows get invalid colours.
        if (!colors_.empty())
            colors_.insert(colors_.begin() + qMin(size_t(row), colors_.size()), size_t(count), RowColors{});
        // Comments of rows from row on move down by count.
        moveComments(row, count);
        endInsertRows();
        return true;
    }

    // Removes count rows starting at row, from the source or from the own store. Each pass removes
    // at the same index because the rows below move up: removeRows(2, 3) removes what were rows 2,
    // 3 and 4.
    bool removeRows(int row, int count, const QModelIndex &parent) override
    {
        if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount())
            return false;
        beginRemoveRows({}, row, row + count - 1);
        for (int i = 0; i < count; ++i) {
            if (source_) {
                source_->removeRow(row);
                continue;
            }
            cells_.removeRow(row);
            // Colours are erased only where the vector reaches, since it can be shorter than the
            // rows.
            if (size_t(row) < colors_.size())
                colors_.erase(colors_.begin() + row);
        }
        // Rows after the removed block move up by count and comments of the removed rows are
        // dropped: removing 2 rows at 3 calls moveComments(5, -2).
        if (!source_)
            moveComments(row + count, -count);
        endRemoveRows();
        return true;
    }

protected:
    // Setting the dynamic property ColumnasFijas on the model has the same effect as
    // setFixedColumns with its integer value, for code that holds only the model.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "ColumnasFijas")
            setFixedColumns(property("ColumnasFijas").toInt());
        return QAbstractTableModel::event(event);
    }

private:
    // Empties the own store at the current width, drops colours back to the empty vector and
    // clears comments.
    void clearOwn()
    {
        cells_.resetColumns(columns_);
        colors_ = {};
        comments_.clear();
    }

    // Comments of rows from `from` on move by `by` rows; those that fall
    // before `from` + `by` (a removed row's) go.
    void moveComments(int from, int by)
    {
        // Builds a new hash, since rewriting keys in place could overwrite a comment not yet
        // moved. Removing rows 2 and 3 gives from 4, by -2: a comment on row 1 stays, those on
        // rows 2 and 3 fall between from + by and from and are dropped, and one on row 6 moves to
        // row 4. Inserting 3 rows at 2 gives from 2, by 3: row 1 stays and row 2 moves to 5.
        if (comments_.isEmpty())
            return;
        QHash<quint64, QString> moved;
        for (auto it = comments_.cbegin(); it != comments_.cend(); ++it) {
            const int row = int(it.key() >> 32);
            const int col = int(quint32(it.key()));
            if (row < from) {
                if (by < 0 && row >= from + by)
                    continue;
                moved.insert(it.key(), it.value());
            } else {
                moved.insert(cellKey(col, row + by), it.value());
            }
        }
        comments_ = std::move(moved);
    }

    // The own texts, used only while source_ is null.
    DatasetRows cells_;
    // Rows kept by the owner; while set, texts, colours, comments and the row count come from it
    // and every change to the own store is refused.
    GridRows *source_ = nullptr;
    // Column count, kept apart from cells_ because rows from a source bring no width of their own.
    int columns_ = 0;
    QStringList titles_;
    std::vector<RowColors> colors_; // empty until a row gets colours
    // Comments keyed by cellKey; only non-empty comments are kept.
    QHash<quint64, QString> comments_;
    // Per-column alignment; a column without an entry is aligned by the view.
    QHash<int, Qt::Alignment> alignments_;
    QSet<int> readOnly_; // columns that take no typing in an editable grid
    int fixedColumns_ = 0;
    QColor fixedBackground_;
};

// The model is created as a child of the grid, so it is destroyed with it.
StringGrid::StringGrid(QWidget *parent) : QTableView(parent), model_(new StringGridModel(this))
{
    setModel(model_);
    // The model reports (row, column), which is also the order of the grid's cellChanged signal.
    model_->textChanged = [this](int row, int col) { Q_EMIT cellChanged(row, col); };
    // Fixed columns take the palette's button colour.
    model_->setFixedBackground(palette().button().color());
    setItemDelegate(new CommentMark(this));
    // A new grid is read-only: no edit trigger opens an editor until setEditable(true).
    setEditable(false);
    // Rows are 6 pixels taller than a line of the grid's font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The view's index signals become row and column signals; an invalid previous index gives -1
    // for its row and column.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                Q_EMIT currentCellChanged(current.row(), current.column(), previous.row(), previous.column());
            });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT cellClicked(index.row(), index.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT cellDoubleClicked(index.row(), index.column()); });
}

StringGrid::~StringGrid() = default;

void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The focus is on its way back to the grid (Enter or Tab in the editor,
    // a click on another cell): that is no entering of the grid.
    const QWidget *focus = QApplication::focusWidget();
    // When the focus is already on the grid or inside the editor being closed, the next focus-in
    // is marked as coming from the editor. The zero-delay timer clears the mark once the event
    // loop runs again, so it does not outlive the editor's closing and a later entry by the user
    // still counts.
    if (focus == this || FocusTracker::inside(focus, editor)) {
        fromEditor_ = true;
        QTimer::singleShot(0, this, [this] { fromEditor_ = false; });
    }
    QTableView::closeEditor(editor, hint);
}

// A next or previous cell step for which moveCursor finds no cell, at the grid's end or start,
// hands the focus on with GridTab::leave and accepts the key; every other key, including a step
// that has a cell to go to, goes to QTableView.
void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const GridTab::Step step = GridTab::of(event);
    const bool leaves = (step == GridTab::Step::NextCell || step == GridTab::Step::PreviousCell)
                        && !moveCursor(step == GridTab::Step::PreviousCell ? MovePrevious : MoveNext, Qt::NoModifier)
                                .isValid();
    if (leaves) {
        GridTab::leave(*this, step == GridTab::Step::NextCell);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Next and previous run along the rows and stop at either end.
QModelIndex StringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Only the Next and Previous actions are taken over; arrows, Home, paging and the rest keep
    // QTableView's behaviour.
    if (cursorAction != MoveNext && cursorAction != MovePrevious)
        return QTableView::moveCursor(cursorAction, modifiers);
    return GridTab::nextCell(*this, currentIndex(), cursorAction == MoveNext, {});
}

// Only the user enters a grid: by Tab, Shift+Tab, a click or a shortcut
// key. The program putting the focus there (a search showing its results,
// a tab page turned, a message box closed) is no entering.
namespace {
bool userEnters(const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}
} // namespace

// For a user reason fromEditor_ is read and cleared in one step; for other reasons it is left for
// the timer to clear. The entry is worked out before the base handler runs and entered() is
// emitted only after it, once the view has taken the focus.
void StringGrid::focusInEvent(QFocusEvent *event)
{
    GridTab::watchCtrlTab();
    const bool enters = userEnters(event) && !std::exchange(fromEditor_, false);
    QTableView::focusInEvent(event);
    if (enters)
        Q_EMIT entered();
}

void StringGrid::setTitles(const QStringList &titles)
{
    model_->setTitles(titles);
}

int StringGrid::rowCount() const
{
    return model_->rowCount();
}

void StringGrid::setRowCount(int rows)
{
    model_->setRows(qMax(0, rows));
}

int StringGrid::columnCount() const
{
    return model_->columnCount();
}

void StringGrid::setColumnCount(int columns)
{
    model_->setColumns(columns);
}

// Coordinates outside the grid give an empty string without reaching the model.
QString StringGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return {};
    return model_->text(col, row);
}

// Negative coordinates do nothing. Columns are added up to col when needed and setText adds rows:
// setting column 4 of a 2-column grid makes it 5 columns wide.
void StringGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0)
        return;
    if (col >= columnCount())
        model_->setColumns(col + 1);
    model_->setText(col, row, text);
}

void StringGrid::setRowColors(int row, const QColor &background, const QColor &text)
{
    model_->setColors(row, {background, text});
}

// Rows past the end give an invalid colour.
QColor StringGrid::rowBackground(int row) const
{
    return row < rowCount() ? model_->colors(row).background : QColor();
}

QColor StringGrid::rowTextColor(int row) const
{
    return row < rowCount() ? model_->colors(row).text : QColor();
}

void StringGrid::setCellComment(int col, int row, const QString &comment)
{
    model_->setComment(col, row, comment);
}

QString StringGrid::cellComment(int col, int row) const
{
    // Rows past the end give no comment.
    return row < rowCount() ? model_->comment(col, row) : QString();
}

void StringGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    model_->setAlignment(col, alignment);
}

// An editable grid opens an editor on a double-click, the platform's edit key or any typed key;
// otherwise nothing opens one.
void StringGrid::setEditable(bool on)
{
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setColumnEditable(int col, bool on)
{
    model_->setColumnEditable(col, on);
}

void StringGrid::setFixedColumns(int count)
{
    model_->setFixedColumns(count);
}

int StringGrid::fixedColumns() const
{
    return model_->fixedColumns();
}

void StringGrid::clearRows()
{
    model_->clear();
}

// Goes through the model's removeRows, which for rows from elsewhere calls GridRows::removeRow; an
// out-of-range row does nothing.
void StringGrid::removeRow(int row)
{
    model_->removeRows(row, 1, {});
}

void StringGrid::setRows(GridRows *rows)
{
    model_->show(rows);
}

void StringGrid::rowsChanged(int first, int last)
{
    model_->changed(first, last);
}

int StringGrid::currentRow() const
{
    return currentIndex().row();
}

int StringGrid::currentColumn() const
{
    return currentIndex().column();
}

// Takes row then column, the reverse of cell(col, row); a cell outside the grid gives an invalid
// index.
void StringGrid::setCurrentCell(int row, int col)
{
    setCurrentIndex(model_->index(row, col));
}
