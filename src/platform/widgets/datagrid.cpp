#include "datagrid.h"

#include "fieldrules.h"
#include "focustracker.h"
#include "gridtab.h"
#include "gridutil.h"

#include "platform/numbertext.h"
#include "guard.h"
#include "navigator.h"

#include "platform/db/errors.h"
#include "platform/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <memory>
#include <utility>

// Edits each cell the way its column takes it: a lookup column with the rows
// of its list (shows the list field, stores the key), a flag with its
// values, anything else with a line edit whose text the field's rules read.
class FieldDelegate final : public QStyledItemDelegate
{
public:
    explicit FieldDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const GridColumn c = column(index);
        QWidget *editor = nullptr;
        if (c.isLookup()) {
            auto *combo = new QComboBox(parent);
            const Dataset &list = *c.list;
            if (list.isActive() && list.hasField(c.keyField) && list.hasField(c.listField))
                for (int i = 0; i < list.recordCount(); ++i)
                    combo->addItem(list.valueAt(i, c.listField).toString(), list.valueAt(i, c.keyField));
            editor = combo;
        } else if (const QStringList values = rules() ? rules()->choices(c.field) : QStringList(); !values.isEmpty()) {
            auto *combo = new QComboBox(parent);
            for (const QString &v : values)
                combo->addItem(v, v);
            editor = combo;
        } else if (index.data(Qt::EditRole).typeId() == QMetaType::Bool) {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        } else {
            // Numbers, dates and hours too: what is typed is read by the
            // field's rules, the same whatever type the driver hands the value
            // in; a date is one text, dd/mm/yyyy, an hour hh:mm, a date and
            // time both, as in the boxes of the windows.
            auto *edit = new QLineEdit(parent);
            edit->setFrame(false);
            edit->setAlignment(grid_->columnAlignment(index.column()));
            editor = edit;
        }
        // What the clerk types or picks, never what the editor is filled with.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            connect(edit, &QLineEdit::textEdited, grid_, &DataGrid::typed);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            connect(combo, &QComboBox::activated, grid_, &DataGrid::typed);
        grid_->editor_ = editor;
        grid_->editorCell_ = index;
        grid_->typedInEditor_ = false;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(-1);
            for (int i = 0; i < combo->count(); ++i)
                if (sameValue(combo->itemData(i), value)
                    || combo->itemData(i).toString().compare(value.toString().trimmed(), Qt::CaseInsensitive) == 0)
                    combo->setCurrentIndex(i);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && rules()) {
            edit->setText(rules()->editText(column(index).field, value));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit || !rules()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // An editor closed without a change leaves the row as it was, even
        // where the stored value is written otherwise (375.5 shown as 375.50).
        if (edit->text() == rules()->editText(column(index).field, index.data(Qt::EditRole)))
            return;
        try {
            model->setData(index, rules()->fromText(column(index).field, edit->text()), Qt::EditRole);
        } catch (const UserError &refusal) {
            grid_->refuseEdit(index, edit->text(), refusal.message());
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = grid_->cellText(index);
        option->displayAlignment = grid_->columnAlignment(index.column());
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::FocusOut) {
            // A message box, a question or another program taking the front
            // is no leaving the cell: the editor keeps what was typed,
            // uncommitted (no refusal is told behind the box), and gets the
            // focus back after it. The window's loss of the front may reach
            // the editor after the box has gone already; the editor is still
            // its window's focus then.
            const QWidget *modal = QApplication::activeModalWidget();
            if (modal && !modal->isAncestorOf(editor))
                return false;
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason
                && editor->window()->focusWidget() == editor)
                return false;
        }
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const auto *combo = qobject_cast<QComboBox *>(editor);
            const bool popup = combo && combo->view() && combo->view()->isVisible();
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !popup) {
                Q_EMIT commitData(editor);
                if (grid_->enterAsTab()) {
                    Q_EMIT closeEditor(editor, key->modifiers() & Qt::ShiftModifier ? EditPreviousItem : EditNextItem);
                    return true;
                }
                // The cell is closed now, not after the key (the editor would
                // be closed twice); the grid then takes the Enter as it takes
                // one on a cell nobody is typing into, unless the cell opened
                // again with a refused value.
                Q_EMIT closeEditor(editor, NoHint);
                if (grid_->editor_)
                    return true;
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid_, &again);
                return true;
            }
            if (key->key() == Qt::Key_Escape && !popup) {
                Q_EMIT closeEditor(editor, RevertModelCache);
                grid_->cancelRow();
                grid_->setFocus(Qt::OtherFocusReason); // the keys went to the editor: they stay with the grid
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    GridColumn column(const QModelIndex &index) const
    {
        const auto *model = qobject_cast<const DatasetModel *>(index.model());
        return model ? model->column(index.column()) : GridColumn();
    }
    FieldRules *rules() const
    {
        Dataset *ds = grid_->dataset();
        return ds ? &FieldRules::of(*ds) : nullptr;
    }

    DataGrid *grid_;
};

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new FieldDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DataGrid::setDataset(Dataset *dataset, const QList<GridColumn> &columns)
{
    // The view and its headers still point at the old model and selection
    // model: they go only once the view has let go of them.
    std::unique_ptr<DatasetModel> oldModel(std::exchange(model_, nullptr));
    std::unique_ptr<QItemSelectionModel> oldSelection(oldModel ? selectionModel() : nullptr);
    if (oldModel) {
        oldModel->disconnect(this);
        if (oldModel->dataset())
            oldModel->dataset()->disconnect(this);
        if (oldSelection)
            oldSelection->disconnect(this);
    }
    if (!dataset) {
        setModel(nullptr);
        return;
    }
    model_ = new DatasetModel(dataset, this);
    model_->setColumns(columns);
    setModel(model_);
    FieldRules &rules = FieldRules::of(*dataset);
    for (const GridColumn &c : columns)
        if (!c.field.isEmpty() && !c.title.isEmpty())
            rules.setCaption(c.field, c.title);
    rules.beforePost(this, [this, dataset] {
        if (this->dataset() == dataset)
            flushEditor();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { followView(current); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followDataset();
    });
    connect(dataset, &Dataset::currentChanged, this, [this] { followDataset(); });
    connect(dataset, &Dataset::stateChanged, this, &DataGrid::followState);
    connect(model_, &DatasetModel::edited, this, &DataGrid::committed);
    applyWidths();
    followDataset();
}

Dataset *DataGrid::dataset() const
{
    return model_ ? model_->dataset() : nullptr;
}

void DataGrid::applyWidths()
{
    if (!model_)
        return;
    // A column without a width of its own is at least as wide as its heading
    // and, for a number with decimals, as a number in the tens of thousands
    // written with its pattern.
    const FieldRules *rules = dataset() ? &FieldRules::of(*dataset()) : nullptr;
    for (int i = 0; i < model_->columnCount(); ++i) {
        const GridColumn c = model_->column(i);
        int natural = fontMetrics().horizontalAdvance(model_->headerData(i, Qt::Horizontal).toString()) + 24;
        if (rules && rules->isNumber(c.field) && rules->pattern(c.field).contains(u'.'))
            natural = qMax(natural,
                           fontMetrics().horizontalAdvance(NumberText::format(99999, rules->pattern(c.field))) + 16);
        setColumnWidth(i, c.width > 0 ? c.width : qMax(horizontalHeader()->defaultSectionSize(), natural));
    }
    // Whatever width a column was given, its heading and its dates, hours
    // and amounts read whole, also before it shows a row.
    widenColumnsToFit(*this, [this, rules](int column) {
        const GridColumn c = model_->column(column);
        return c.hour || (rules && !c.isLookup() && (rules->isNumber(c.field) || rules->isDate(c.field)));
    });
}

int DataGrid::naturalWidth() const
{
    return ::naturalWidth(*this);
}

void DataGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    alignments_.insert(column, alignment | Qt::AlignVCenter);
    viewport()->update();
}

QString DataGrid::cellText(const QModelIndex &index) const
{
    Dataset *ds = dataset();
    if (!ds || !index.isValid())
        return {};
    const GridColumn c = model_->column(index.column());
    if (c.isLookup())
        return index.data(Qt::DisplayRole).toString();
    return FieldRules::of(*ds).displayText(c.field, index.data(Qt::EditRole));
}

Qt::Alignment DataGrid::columnAlignment(int column) const
{
    if (const auto it = alignments_.constFind(column); it != alignments_.cend())
        return *it;
    Dataset *ds = dataset();
    if (!ds || model_->column(column).isLookup())
        return Qt::AlignLeft | Qt::AlignVCenter;
    return FieldRules::of(*ds).alignment(model_->fieldAt(column));
}

int DataGrid::firstEditableColumn() const
{
    if (!model_)
        return -1;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (isEditableColumn(c))
            return c;
    return -1;
}

bool DataGrid::isEditableColumn(int column) const
{
    const Dataset *ds = dataset();
    return ds && !model_->isReadOnly() && column >= 0 && column < model_->columnCount() && !isColumnHidden(column)
           && !model_->column(column).readOnly && ds->hasField(model_->fieldAt(column));
}

QString DataGrid::selectedField() const
{
    if (!model_)
        return {};
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    return column >= 0 ? model_->fieldAt(column) : QString();
}

void DataGrid::setSelectedFieldText(const QString &text)
{
    if (!model_ || !currentIndex().isValid())
        return;
    const QString field = model_->fieldAt(currentIndex().column());
    // A code picked in the lookup never replaces the key of a saved row.
    Dataset *ds = dataset();
    if (ds->keyFields().contains(field, Qt::CaseInsensitive) && currentIndex().row() != model_->insertRow())
        return;
    QVariant value;
    if (!guarded([&] { value = FieldRules::of(*dataset()).fromText(field, text); }))
        return;
    // The code replaces what the cell, open behind the lookup, was being typed with.
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
    model_->setData(currentIndex(), value, Qt::EditRole);
}

// The dataset moved (or started or ended an insert): the grid follows.
void DataGrid::followDataset()
{
    Dataset *ds = dataset();
    if (!ds || syncing_)
        return;
    const int row = model_->insertRow() >= 0 ? model_->insertRow() : ds->currentIndex();
    if (row < 0 || row >= model_->rowCount())
        return;
    if (currentIndex().row() == row && selectionModel()->isRowSelected(row, {}))
        return;
    const int column = qBound(0, currentIndex().isValid() ? currentIndex().column() : column_,
                              qMax(0, model_->columnCount() - 1));
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// A new row puts the cursor in its first editable cell; the grid takes the
// focus when it had it or nothing else did. A row posted or dropped closes
// the cell being typed in.
void DataGrid::followState()
{
    Dataset *ds = dataset();
    if (!ds)
        return;
    if (ds->state() == Dataset::State::Browse) {
        // The row was posted or dropped (✓, ✗, Escape): the cell shows it as
        // it stands, and what an open editor still held goes with a drop.
        if (editor_)
            closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
        return;
    }
    if (ds->state() != Dataset::State::Insert)
        return;
    const int row = model_->insertRow();
    const int column = firstEditableColumn();
    if (row < 0 || row >= model_->rowCount() || column < 0)
        return;
    const QModelIndex target = model_->index(row, column);
    syncing_ = true;
    setCurrentIndex(target);
    syncing_ = false;
    column_ = column;
    scrollTo(target);
    QWidget *focus = QApplication::focusWidget();
    if (isVisible() && (!focus || focus == this || isAncestorOf(focus)))
        setFocus(Qt::OtherFocusReason);
}

// The user moved in the grid: the dataset follows, posting the row it leaves.
void DataGrid::followView(const QModelIndex &current)
{
    Dataset *ds = dataset();
    if (current.isValid())
        column_ = current.column();
    if (!ds || syncing_ || !current.isValid())
        return;
    const int row = current.row();
    if (row == model_->insertRow() || (row == ds->currentIndex() && ds->state() != Dataset::State::Insert))
        return;
    syncing_ = true;
    const bool moved = guarded([&] {
        leaveRow();
        if (row < ds->recordCount())
            ds->moveTo(row);
    });
    syncing_ = false;
    followDataset();
    // A refusal keeps the row being edited; the view selects the row it
    // moved to after telling us, so the edited row is selected again after it.
    if (!moved)
        QMetaObject::invokeMethod(this, &DataGrid::followDataset, Qt::QueuedConnection);
}

void DataGrid::leaveRow()
{
    Dataset *ds = dataset();
    if (ds)
        ds->checkBrowseMode();
}

bool DataGrid::canInsert() const
{
    const Dataset *ds = dataset();
    return ds && ds->isActive() && editTriggers() != NoEditTriggers && firstEditableColumn() >= 0;
}

void DataGrid::startNewRow()
{
    Dataset *ds = dataset();
    if (!canInsert())
        return;
    if (ds->state() == Dataset::State::Insert && !ds->isModified()) {
        followState(); // already on a new row
        return;
    }
    guarded([ds] { ds->insert(); });
}

void DataGrid::cancelRow()
{
    Dataset *ds = dataset();
    if (ds && ds->isEditing())
        guarded([ds] { ds->cancel(); });
}

void DataGrid::deleteRow()
{
    Dataset *ds = dataset();
    if (ds && ds->isActive() && !model_->isReadOnly() && editTriggers() != NoEditTriggers)
        Navigator::confirmAndDelete(*ds);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = currentIndex();
    const bool lastRow = !current.isValid() || current.row() == model_->rowCount() - 1;
    const GridTab::Step tab = GridTab::of(event);
    const bool enter = enterAsTab_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    const bool forward = tab == GridTab::Step::NextCell || (enter && mods == Qt::NoModifier);
    const bool back = tab == GridTab::Step::PreviousCell || (enter && mods == Qt::ShiftModifier);
    if (model_) {
        if ((event->key() == Qt::Key_Insert && mods == Qt::NoModifier)
            || (event->key() == Qt::Key_Down && mods == Qt::NoModifier && lastRow && canInsert())) {
            startNewRow();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            deleteRow();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier && dataset() && dataset()->isEditing()) {
            cancelRow();
            event->accept();
            return;
        }
        if (forward || back) {
            step(forward);
            event->accept();
            return;
        }
        // Backspace on a cell empties it as a key typed over it replaces it:
        // the cell opens with its whole text selected and the key clears it.
        if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier && current.isValid()
            && isEditableColumn(current.column()) && edit(current, AnyKeyPressed, event)) {
            event->accept();
            return;
        }
    } else if (forward || back) {
        GridTab::leave(*this, forward);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Tab (or Enter) moves to the next cell. From the last cell of a row the
// clerk holds (a stored one, or a new one typed into) it starts a new row
// where the grid takes them; from anywhere else at the end (a new row left
// untouched, a grid without rows) it goes on to the next control, and the
// untouched row goes with the grid. Shift+Tab from the first cell goes back
// to the previous control.
void DataGrid::step(bool forward)
{
    const QModelIndex current = currentIndex();
    if (const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier); next.isValid()) {
        moveTo(next);
        return;
    }
    Dataset *ds = dataset();
    const bool untouchedNewRow = ds && ds->state() == Dataset::State::Insert && !ds->isModified();
    if (forward && current.isValid() && tabStartsRows_ && canInsert() && !untouchedNewRow) {
        startNewRow();
        if (ds->state() == Dataset::State::Insert)
            return;
        // The window refused the new row: Tab goes on out of the grid.
    }
    if (untouchedNewRow)
        cancelRow();
    GridTab::leave(*this, forward);
}

void DataGrid::focusInEvent(QFocusEvent *event)
{
    GridTab::watchCtrlTab();
    QTableView::focusInEvent(event);
}

void DataGrid::moveTo(const QModelIndex &index)
{
    if (index.isValid() && index != currentIndex())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Next and previous run along the row, then on to the next row or back to
// the end of the previous one; past either end there is no cell (they never
// wrap). Where the user types, they stop only at cells that take typing, so
// what is typed after the move is never lost in a read-only column.
QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (!model_ || (cursorAction != MoveNext && cursorAction != MovePrevious))
        return QTableView::moveCursor(cursorAction, modifiers);
    const bool typing = editTriggers() != NoEditTriggers && firstEditableColumn() >= 0;
    return GridTab::nextCell(*this, currentIndex(), cursorAction == MoveNext,
                             [&](int column) { return typing && !isEditableColumn(column); });
}

void DataGrid::refuseEdit(const QModelIndex &index, const QString &text, const QString &message)
{
    refusal_ = Refusal{index, text, message};
}

// A value its column refused: the message, then the editor again with what
// was typed, on the same cell.
void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_)
        editor_ = nullptr;
    const std::optional<Refusal> refusal = std::exchange(refusal_, std::nullopt);
    const bool move = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, move || refusal ? QAbstractItemDelegate::NoHint : hint);
    if (refusal) {
        // A grid going away (its window closing) drops what it cannot hold.
        if (!isVisible())
            return;
        showError(refusal->message);
        reopen(*refusal);
        return;
    }
    // Tab in an open cell ends the typing and moves to the next cell; at the
    // end the cell stays current and the next Tab acts from the grid.
    if (move)
        moveTo(moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier));
}

// The refused cell opens again as soon as its message is read, with what
// was typed selected: the next key replaces it, and no key typed meanwhile
// lands elsewhere. The click that left the cell does nothing more.
void DataGrid::reopen(const Refusal &refusal)
{
    // Not in a window being closed: the closing took the focus from the cell.
    if (!refusal.index.isValid() || window()->isHidden() || !isVisibleTo(window()))
        return;
    setCurrentIndex(refusal.index);
    edit(refusal.index);
    if (auto *edit = qobject_cast<QLineEdit *>(editor_.data())) {
        edit->setText(refusal.text);
        edit->selectAll();
    }
    reopened_ = true;
    QTimer::singleShot(0, this, [this] { reopened_ = false; });
}

// The press of the click that left a refused cell reaches the grid after the
// cell opened again: it would move off the cell and refuse it a second time.
void DataGrid::mousePressEvent(QMouseEvent *event)
{
    if (reopened_) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// Before the dataset posts: what is typed in an open cell goes in first; a
// refusal keeps the editor open, its text selected so that the next key
// replaces it, and stops the post with its message (told once: the editor
// stays open behind the message box).
void DataGrid::flushEditor()
{
    if (!editor_)
        return;
    commitData(editor_);
    if (const std::optional<Refusal> refusal = std::exchange(refusal_, std::nullopt)) {
        selectWholeText(editor_);
        throw UserError(refusal->message);
    }
}

// The first key typed over a stored row starts its edit, as typing into a
// bound box does: the navigator's ✓ and ✗, and the question when the window
// closes, then know of it. A row that refuses the edit (a guard) says why,
// and what was typed goes with the cell editor.
void DataGrid::typed()
{
    typedInEditor_ = true;
    Dataset *ds = dataset();
    if (!ds || !ds->isActive() || ds->isEditing() || !editorCell_.isValid()
        || editorCell_.row() >= ds->recordCount())
        return;
    try {
        if (ds->currentIndex() != editorCell_.row())
            ds->moveTo(editorCell_.row());
        ds->edit();
    } catch (...) {
        const std::exception_ptr refusal = std::current_exception();
        if (editor_)
            closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
        reportException(refusal);
    }
}

bool DataGrid::holdsTyping() const
{
    Dataset *ds = dataset();
    if (!editor_ || !typedInEditor_ || !ds || !editorCell_.isValid())
        return false;
    const QVariant value = editorCell_.data(Qt::EditRole);
    if (const auto *edit = qobject_cast<const QLineEdit *>(editor_.data()))
        return edit->text() != FieldRules::of(*ds).editText(model_->fieldAt(editorCell_.column()), value);
    if (const auto *combo = qobject_cast<const QComboBox *>(editor_.data()); combo && combo->currentData().isValid())
        return !sameValue(combo->currentData(), value);
    return true;
}
