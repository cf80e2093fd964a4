#pragma once

#include <QColor>
#include <QTableView>

#include <memory>

class StringGridModel;

// Rows a grid shows from where their owner keeps them: the grid asks for a
// cell's text, a row's colours and a cell's comment when it paints them, so
// a long list costs its typed storage and nothing per cell. The owner changes
// its rows and then tells the grid (StringGrid::rowsChanged), or removes one
// through the grid (StringGrid::removeRow calls removeRow here).
class GridRows
{
public:
    virtual ~GridRows() = default;
    virtual int rowCount() const = 0;
    virtual QString text(int column, int row) const = 0;
    virtual QString comment(int /*column*/, int /*row*/) const { return {}; }
    // Invalid colours leave the grid's own.
    virtual QColor background(int /*row*/) const { return {}; }
    virtual QColor foreground(int /*row*/) const { return {}; }
    virtual void removeRow(int row) = 0;
};

// A grid of texts addressed as the windows address it, column first:
// cell(col, row). Rows are the data rows (titles live in the header). Each
// row can carry its own background and text colours; a cell can carry a
// comment, shown as its tooltip and marked with a small red corner; columns
// can be hidden and keep their data. Read-only unless made editable. Tab
// moves along the cells and out of the grid at either end (see GridTab).
//
// The texts are kept column by column in a few large blocks, so filling a
// long list makes no object per cell and clearing it frees a few blocks. A
// grid can also show rows kept elsewhere (setRows): it then reads every
// text, colour and comment from them when painting.
class StringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    void setTitles(const QStringList &titles); // also sets the column count

    int rowCount() const;
    void setRowCount(int rows); // new rows are empty
    int columnCount() const;
    void setColumnCount(int columns);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text); // grows the grid when needed

    // Colours of every cell of the row. Invalid colours return to the
    // grid's own.
    void setRowColors(int row, const QColor &background, const QColor &text);
    QColor rowBackground(int row) const;
    QColor rowTextColor(int row) const;

    void setCellComment(int col, int row, const QString &comment);
    QString cellComment(int col, int row) const;

    void setColumnAlignment(int col, Qt::Alignment alignment);

    void setEditable(bool on);
    // In an editable grid, whether a column takes typing (all do unless told).
    void setColumnEditable(int col, bool on);
    // Columns at the left that hold titles: drawn as headings, never edited.
    // LimpiaGrid sets them through the model's "ColumnasFijas" property.
    void setFixedColumns(int count);
    int fixedColumns() const;

    // Removes every data row, with their colours and comments, and lets go
    // of rows shown from elsewhere.
    void clearRows();
    void removeRow(int row);

    // Shows `rows` (owned by the caller, alive while shown) instead of the
    // grid's own texts, until clearRows(). Colours, comments and texts then
    // come from them only.
    void setRows(GridRows *rows);
    void rowsChanged(int first, int last); // the owner changed these rows

    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

Q_SIGNALS:
    void currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    // A cell's text changed: typed, set, or written by a lookup.
    void cellChanged(int row, int column);
    // The user brought the focus into the grid from another control (Tab,
    // Shift+Tab, a click, a shortcut key); never when the program puts it
    // there (a search showing its results, a tab page turned), nor when it
    // comes back from the grid's own cell editor, a message box or another
    // window.
    void entered();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    StringGridModel *model_;
    bool fromEditor_ = false; // the focus is coming back from a cell editor
};
