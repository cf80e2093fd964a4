#pragma once

#include <QColor>
#include <QHash>
#include <QTableWidget>

// A grid of texts addressed as the windows address it, column first:
// cell(col, row). Rows are the data rows (titles live in the header). Each
// row can carry its own background and text colours; a cell can carry a
// comment, shown as its tooltip and marked with a small red corner; columns
// can be hidden and keep their data. Read-only unless made editable.
class StringGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    void setTitles(const QStringList &titles); // also sets the column count

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text); // grows the grid when needed

    // Colours of every cell of the row, present and future. Invalid colours
    // return to the grid's own.
    void setRowColors(int row, const QColor &background, const QColor &text); // cheapest before the row's cells
    QColor rowBackground(int row) const;
    QColor rowTextColor(int row) const;

    void setCellComment(int col, int row, const QString &comment);
    QString cellComment(int col, int row) const;

    void setEditable(bool on);
    // Columns at the left that hold titles: drawn as headings, never edited.
    // LimpiaGrid sets them through the model's "ColumnasFijas" property.
    void setFixedColumns(int count);
    int fixedColumns() const { return fixedColumns_; }
    // Removes every data row, with their colours and comments.
    void clearRows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidgetItem *itemFor(int col, int row, const QString &text = {});
    void styleFixed(QTableWidgetItem *item, int col) const;
    void paintRow(int row);

    struct RowColors
    {
        QColor background;
        QColor text;
    };
    QHash<int, RowColors> rowColors_;
    int fixedColumns_ = 0;
};
