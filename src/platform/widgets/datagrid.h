#pragma once

#include "datasetmodel.h"

#include <QHash>
#include <QPointer>
#include <QTableView>

#include <optional>

class FieldRules;

// A grid over a Dataset: its current row is the dataset's current row, both
// ways; cells edit the dataset's fields; lookup columns edit with a list of
// the lookup rows, flag columns with their two values. Each value is checked
// against its column before it reaches the dataset (FieldRules): numbers
// typed with "." for decimals show with their column's pattern, right-aligned.
//
// The keyboard, as users of data grids expect: Insert, or Down on the last
// row, starts a new row with the cursor in its first editable cell; Ctrl+Del
// deletes the row after the navigator's question; Escape cancels the row being
// inserted or edited. A row is the user's once something was typed or chosen
// into it: a new row holding only its defaults is dropped when the cursor
// leaves it, so a row added by mistake (or passed through with Tab) never
// holds the user. The first key typed into a cell of a stored row starts the
// row's edit, so that the navigator's ✓ and ✗ act on what is being typed; a
// message box, a question or another program taking the front leaves the cell
// open as it was. Rules that work out a row's other fields from what the user
// put in a cell hang on `committed`, never on the keys that leave the cell:
// they run once per value, whatever key or click ended the typing, and never
// on a row nobody typed into. Tab moves to the next cell, then the next row;
// from the last cell of a row the user holds it starts a new one (where the
// grid takes new rows), and from the end of anything else (a new row left
// untouched, a grid without rows) it goes on to the window's next control;
// Shift+Tab from the first cell to the previous control; Ctrl+Tab leaves from
// any cell (see GridTab). Enter acts as Tab (Shift+Enter back), unless
// setEnterAsTab(false): the cell being typed in is then closed and the grid
// (and whoever watches its keys) takes the Enter. In a grid the user types
// into, Tab and Enter pass over the columns that take no typing. The lookup
// button takes the field of the current column.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset, const QList<GridColumn> &columns = {});
    Dataset *dataset() const;
    DatasetModel *datasetModel() const { return model_; }

    // The field of the current column; empty without one.
    QString selectedField() const;
    // Sets the field of the current column on the current row, as typing
    // would (the lookup's code); never the key of a saved row.
    void setSelectedFieldText(const QString &text);

    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    bool enterAsTab() const { return enterAsTab_; }
    // Off where the window refuses new rows: Tab from the last cell then goes
    // on to the next control, as from any grid without new rows, instead of
    // asking for a row only to be told no. Insert still asks.
    void setTabStartsRows(bool on) { tabStartsRows_ = on; }

    // The text a cell shows: numbers with their column's pattern, lookup
    // columns with their list's text.
    QString cellText(const QModelIndex &index) const;
    // How a column's cells are aligned; the field's rule otherwise (numbers right).
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    // The width that shows every column without a horizontal scroll bar.
    int naturalWidth() const;

    // The first column the user may edit, -1 when none.
    int firstEditableColumn() const;
    // Whether the user may type into the column: shown, not read-only, a
    // field of the dataset.
    bool isEditableColumn(int column) const;
    // Ends the row being edited as leaving it does: a row nothing was typed
    // into is dropped, a changed one is posted (a refusal throws).
    void leaveRow();
    // What is typed in an open cell goes into the row now; a value its
    // column refuses throws and keeps the editor open, its text selected.
    void flushEditor();
    // Whether an open cell holds what the clerk typed or picked there and
    // its row does not hold yet.
    bool holdsTyping() const;

Q_SIGNALS:
    // The user's value for `field` went into the current row: typed into a
    // cell (committed by Tab, Enter, a click elsewhere or a post) or chosen
    // from its list or the lookup. Not for a cell left as it was.
    void committed(const QString &field);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class FieldDelegate;

    void followDataset();
    void followView(const QModelIndex &current);
    void followState();
    void applyWidths();
    bool canInsert() const;
    void startNewRow();
    void cancelRow();
    void deleteRow();
    void refuseEdit(const QModelIndex &index, const QString &text, const QString &message);
    void typed();
    void moveTo(const QModelIndex &index);
    void step(bool forward);

    DatasetModel *model_ = nullptr;
    bool syncing_ = false;
    int column_ = 0; // kept across resets of the rows
    bool enterAsTab_ = true;
    bool tabStartsRows_ = true;
    QHash<int, Qt::Alignment> alignments_;
    struct Refusal
    {
        QPersistentModelIndex index;
        QString text;
        QString message;
    };
    std::optional<Refusal> refusal_;
    void reopen(const Refusal &refusal);
    bool reopened_ = false; // a refused cell was just opened again
    QPointer<QWidget> editor_; // the cell editor open now
    QPersistentModelIndex editorCell_; // and its cell
    bool typedInEditor_ = false; // the clerk typed or picked in it
};
