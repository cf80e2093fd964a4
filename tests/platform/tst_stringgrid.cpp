/*
 * Checks StringGrid through its own calls and through its item model. The grid's cell calls take
 * the column first and the row second, so setCell(0, 2, ...) is read back from model()->index(2,
 * 0). Rows grow on demand when a later row is written. Colours, comments and fixed columns surface
 * as model roles and flags, and the comment corner is checked by grabbing rendered pixels. The
 * focus tests build real windows and count the entered signal across Tab, clicks, returns from the
 * cell editor and focus moves made by code or by a tab page change.
 */
#include "platform/widgets/stringgrid.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// The string grid: rows of texts with their colours, comments and fixed
// columns; the focus entering it.
class TestStringGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // setRowColors(2, ...) is called while the grid has no rows; writing row 2 afterwards creates
    // three rows and the colours still apply. Background is read on column 1 and text colour on
    // column 0, so the colours cover the whole row.
    void stringGridRowsCarryColoursCommentsAndHiddenColumns()
    {
        StringGrid grid;
        grid.setTitles({QStringLiteral("Fase"), QStringLiteral("Clave")});
        grid.setRowColors(2, Qt::yellow, Qt::blue);
        grid.setCell(0, 2, QStringLiteral("Corte"));
        grid.setCell(1, 2, QStringLiteral("7"));
        QCOMPARE(grid.rowCount(), 3);
        const auto at = [&grid](int row, int col, int role) { return grid.model()->index(row, col).data(role); };
        QCOMPARE(at(2, 1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(at(2, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        // An invalid QColor clears the row colour: the background role then holds no value at all.
        grid.setRowColors(2, QColor(), QColor());
        QVERIFY(!at(2, 0, Qt::BackgroundRole).isValid());

        // Column 0, row 2: the comment surfaces as the tooltip of model index (2, 0).
        grid.setCellComment(0, 2, QStringLiteral("Detenida por lluvia"));
        QCOMPARE(at(2, 0, Qt::ToolTipRole).toString(), QStringLiteral("Detenida por lluvia"));
        // A hidden column keeps its text: cell(1, 2) still returns "7".
        grid.setColumnHidden(1, true);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("7"));
        // A new grid is read-only until setEditable(true) is called.
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

        // clearRows drops rows only; the two titled columns remain.
        grid.clearRows();
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.columnCount(), 2);
    }

    // The comment's corner shows on every row colour: red where the row is
    // not red, the row's text colour where it is.
    void commentCornerShowsOnEveryRowColour_data()
    {
        // The corner is red unless the row background is red itself, in which case it takes the
        // row's text colour. For example, the "red, white text" row expects white.
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("corner");
        QTest::newRow("no colour") << QColor() << QColor() << QColor(Qt::red);
        QTest::newRow("lime") << QColor(0, 255, 0) << QColor(Qt::black) << QColor(Qt::red);
        QTest::newRow("purple") << QColor(128, 0, 128) << QColor(Qt::black) << QColor(Qt::red);
        QTest::newRow("red") << QColor(255, 0, 0) << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("red, white text") << QColor(255, 0, 0) << QColor(Qt::white) << QColor(Qt::white);
    }

    void commentCornerShowsOnEveryRowColour()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(QColor, corner);
        StringGrid grid;
        grid.setTitles({QStringLiteral("Fase")});
        // Width is fixed at 100 so the cell's rectangle is predictable. Resizing and clearing the
        // selection keep the selection highlight from painting over the corner.
        grid.setColumnWidth(0, 100);
        grid.setRowColors(0, background, text);
        grid.setCellComment(0, 0, QStringLiteral("3"));
        grid.resize(200, 100);
        grid.clearSelection();
        // QRect::topRight is the last pixel column inside the cell, so moving 1 left and 1 down
        // samples a pixel inside the corner rather than the grid line.
        const QRect cell = grid.visualRect(grid.model()->index(0, 0));
        const QImage image = grid.viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(cell.topRight() + QPoint(-1, 1)), corner);
    }

    void fixedColumnsFollowTheGridsModel()
    {
        StringGrid grid;
        grid.setEditable(true);
        grid.setTitles({QStringLiteral("#"), QStringLiteral("Fase")});
        grid.setCell(0, 0, QStringLiteral("1"));
        grid.setCell(1, 0, QStringLiteral("Corte"));
        // The fixed-column count is read from the model's dynamic property "ColumnasFijas", not
        // set on the grid itself.
        grid.model()->setProperty("ColumnasFijas", 1);
        QCOMPARE(grid.fixedColumns(), 1);
        const auto editable = [&grid](int row, int col) {
            return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
        };
        QVERIFY(!editable(0, 0));
        QVERIFY(editable(0, 1));
        grid.setCell(0, 1, QStringLiteral("2"));
        // Row 1 did not exist when the property was set, yet its column 0 is fixed too, so the
        // rule applies to rows added later.
        QVERIFY(!editable(1, 0));
    }

    // The focus coming into the grid from another control is entering it;
    // coming back from the grid's own cell editor is not.
    void enteringTheGridIsToldOnlyFromOtherControls()
    {
        // The grid sits below the line edit so clicks aimed at grid cells land on the grid.
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *grid = new StringGrid(&window);
        grid->move(0, 40);
        grid->resize(300, 150);
        grid->setTitles({QStringLiteral("A"), QStringLiteral("B")});
        grid->setRowCount(3);
        grid->setEditable(true);
        int entered = 0;
        connect(grid, &StringGrid::entered, this, [&entered] { ++entered; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The line edit takes focus first, so the Tab moves focus into the grid from another
        // control.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(entered, 1);

        // edit() opens the cell editor, which takes the focus, so focusWidget is the editor.
        // Returns null when no QLineEdit editor opened.
        const auto typeInto = [grid](int row, int col) -> QWidget * {
            grid->setCurrentCell(row, col);
            grid->edit(grid->model()->index(row, col));
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (editor)
                QTest::keyClicks(editor, QStringLiteral("x"));
            return editor;
        };
        QWidget *editor = typeInto(0, 0);
        QVERIFY(editor);
        // Enter commits the text and returns focus to the grid; that return must not count as
        // entering.
        QTest::keyClick(editor, Qt::Key_Return); // back from the editor with Enter
        QCoreApplication::processEvents();
        QCOMPARE(grid->cell(0, 0), QStringLiteral("x"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QVERIFY(typeInto(1, 1));
        // Clicking another cell while the editor is open commits the typed "x" and keeps focus
        // with the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        QCOMPARE(grid->cell(1, 1), QStringLiteral("x"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        // Flushes queued focus events, so a late entered signal would still be counted before the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(entered, 1);

        // Focus leaves for the line edit, and a click back on the grid is a fresh entry from
        // another control: the count rises to 2.
        box->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(entered, 2);
    }

    // Only the user enters a grid; the program putting the focus there (a
    // search showing its results, a page turned) is no entering.
    void onlyTheUserEntersTheGrid_data()
    {
        // The focus reason is stored as an int column. Tab, Shift+Tab, a click and a shortcut
        // count as entering; OtherFocusReason and MenuBarFocusReason do not.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("enters");
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("shift+tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("click") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("the program") << int(Qt::OtherFocusReason) << false;
        QTest::newRow("the menu bar") << int(Qt::MenuBarFocusReason) << false;
    }
    void onlyTheUserEntersTheGrid()
    {
        QFETCH(int, reason);
        QFETCH(bool, enters);
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *grid = new StringGrid(&window);
        grid->move(0, 40);
        grid->setTitles({QStringLiteral("A")});
        grid->setRowCount(2);
        int entered = 0;
        connect(grid, &StringGrid::entered, this, [&entered] { ++entered; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The line edit holds focus first so the grid's focus always comes from another control;
        // only the reason differs between rows.
        box->setFocus(Qt::TabFocusReason);
        grid->setFocus(Qt::FocusReason(reason));
        QVERIFY(grid->hasFocus());
        QCOMPARE(entered, enters ? 1 : 0);
    }

    // A tab page turned by the program takes the focus with it into the
    // grid of the new page: no entering either.
    void aPageTurnedIsNoEntering()
    {
        QTabWidget pages;
        auto *first = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Buscar"), first);
        auto *grid = new StringGrid;
        grid->setTitles({QStringLiteral("A")});
        grid->setRowCount(2);
        pages.addTab(first, QStringLiteral("Criterios"));
        pages.addTab(grid, QStringLiteral("Resultados"));
        int entered = 0;
        connect(grid, &StringGrid::entered, this, [&entered] { ++entered; });
        pages.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages));
        // Focus starts on a control of the first page, given by a click reason that would count as
        // entering if it reached the grid directly.
        button->setFocus(Qt::MouseFocusReason);
        // Switching to the grid's page carries the focus into the grid; hasFocus confirms it
        // arrived, yet entered must stay 0.
        pages.setCurrentIndex(1);
        QVERIFY(grid->hasFocus());
        QCOMPARE(entered, 0);
    }
};

// QTEST_MAIN creates a QApplication because these tests show widgets.
QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
