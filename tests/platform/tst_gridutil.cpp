/*
 * Exercises the grid and window helpers used by forms: LimpiaControles clears nested plain text
 * controls and grid cells while leaving masked, data-bound, combo and spin controls alone;
 * StringGrid keeps its own cells or reads rows from a GridRows owner, reporting text changes and
 * per-column editability through its model; BorraFilaGrid and LimpiaGrid act on that model; and
 * the width routines widen columns and their MDI subwindow so values read whole, letting
 * descriptive columns give way only when room runs out. StringGrid's cell accessors take column
 * then row, while model indexes and setCurrentCell take row then column. Several tests attach
 * QAbstractItemModelTester so every row insertion, removal and data change is checked for
 * consistent model signals.
 */
#include "data/grid_models.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/stringgrid.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

// Clearing a window's plain controls; report previews opening maximised.
class TestGridUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearsOnlyPlainControls()
    {
        QWidget window;
        auto *tabs = new QTabWidget(&window);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("Datos"));
        auto *group = new QGroupBox(page);
        auto *plain = new QLineEdit(QStringLiteral("borrar"), group);
        // A read-only box is still cleared, as the checks after the call show.
        auto *readOnly = new QLineEdit(QStringLiteral("descripción"), &window);
        readOnly->setReadOnly(true);
        auto *masked = new QLineEdit(&window);
        // The mask inserts its separators, so the box reads "01/01/2024"; masked boxes are skipped
        // by the clearing.
        masked->setInputMask(QStringLiteral("99/99/9999"));
        masked->setText(QStringLiteral("01012024"));
        auto *bound = new QLineEdit(QStringLiteral("ligado"), &window);
        // Marking a box with a data field exempts it from clearing, for line edits and plain text
        // edits alike.
        Controls::setDataField(bound, QStringLiteral("clt_codigo"));
        auto *memo = new QPlainTextEdit(QStringLiteral("notas"), page);
        auto *boundMemo = new QPlainTextEdit(QStringLiteral("comentario"), page);
        Controls::setDataField(boundMemo, QStringLiteral("comentario"));
        // Editable combos and spin boxes keep their values.
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("T-Todos"));
        auto *spin = new QSpinBox(&window);
        spin->setValue(5);
        // The grid sits in the group on the tab page, so clearing must reach children nested
        // several levels deep; setCell(1, 1) grows it to two rows under its two titles.
        auto *grid = new StringGrid(group);
        grid->setTitles({QStringLiteral("Código"), QStringLiteral("Nombre")});
        grid->setCell(0, 0, QStringLiteral("1"));
        grid->setCell(1, 1, QStringLiteral("Ana"));

        LimpiaControles(window);

        QCOMPARE(plain->text(), QString());
        QCOMPARE(readOnly->text(), QString());
        QCOMPARE(memo->toPlainText(), QString());
        // Cells lose their texts but the grid keeps its two rows and its headings.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->cell(0, 0), QString());
        QCOMPARE(grid->cell(1, 1), QString());
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));

        QCOMPARE(masked->text(), QStringLiteral("01/01/2024"));
        QCOMPARE(bound->text(), QStringLiteral("ligado"));
        QCOMPARE(boundMemo->toPlainText(), QStringLiteral("comentario"));
        QCOMPARE(combo->currentText(), QStringLiteral("T-Todos"));
        QCOMPARE(spin->value(), 5);
    }

    // The grid's texts as "a|b" lines, row by row.
    static QStringList lines(const StringGrid &grid)
    {
        // A row whose cells are all empty reads as separators alone, such as "|" for two columns.
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.columnCount(); ++c)
                cells << grid.cell(c, r);
            out << cells.join(u'|');
        }
        return out;
    }

    // setCell grows the grid as needed, so an empty grid can be filled row by row from "a|b"
    // strings.
    static void fill(StringGrid &grid, const QStringList &rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'|');
            for (int c = 0; c < cells.size(); ++c)
                grid.setCell(c, r, cells[c]);
        }
    }

    // The row routines work on the grid's model as on any other: a row's
    // colours and comments go with its texts.
    void rowRoutinesOnTheGridsModel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("yellowRow"); // where row 2's colour and comment went; -1 gone
        // Removing row 0 with renumbering rewrites the first column with each row's index, and the
        // yellow row 2 becomes row 1.
        QTest::newRow("first, renumbered") << 0 << true << QStringList{"0|B", "1|C"} << 1;
        // Without renumbering the remaining numbers stay 1 and 3.
        QTest::newRow("middle") << 1 << false << QStringList{"1|A", "3|C"} << 1;
        // Removing the last row takes its colour and comment with it, so no row is left yellow.
        QTest::newRow("last") << 2 << true << QStringList{"1|A", "2|B"} << -1;
        // A row beyond the end removes nothing and renumbers nothing, leaving the yellow row at 2.
        QTest::newRow("beyond the last") << 3 << true << QStringList{"1|A", "2|B", "3|C"} << 2;
    }

    void rowRoutinesOnTheGridsModel()
    {
        QFETCH(int, row);
        QFETCH(bool, renumber);
        QFETCH(QStringList, after);
        QFETCH(int, yellowRow);
        StringGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setTitles({QStringLiteral("#"), QStringLiteral("Código")});
        fill(grid, {"1|A", "2|B", "3|C"});
        // Row 2 gets a yellow background and its column-1 cell a comment, so both can be followed
        // through the removal.
        grid.setRowColors(2, Qt::yellow, Qt::black);
        grid.setCellComment(1, 2, QStringLiteral("nota"));

        ::BorraFilaGrid(*grid.model(), row, renumber);
        QCOMPARE(lines(grid), after);
        for (int r = 0; r < grid.rowCount(); ++r) {
            // Every other row must have the default colour and no comment, so the attributes
            // travel with the row instead of staying at its old index.
            QCOMPARE(grid.rowBackground(r), r == yellowRow ? QColor(Qt::yellow) : QColor());
            QCOMPARE(grid.cellComment(1, r), r == yellowRow ? QStringLiteral("nota") : QString());
        }

        ::LimpiaGrid(*grid.model(), 1);
        QCOMPARE(lines(grid), QStringList{"|"});
        QCOMPARE(grid.fixedColumns(), 1);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString());
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    }

    void cellsGrowTheGridAndEditsReachTheCells()
    {
        StringGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Column 2, row 3: the grid grows to 4 rows and 3 columns.
        grid.setCell(2, 3, QStringLiteral("x"));
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.cell(2, 3), QStringLiteral("x"));
        QCOMPARE(grid.cell(0, 0), QString());
        // Reading outside the grid gives an empty text and does not grow it.
        QCOMPARE(grid.cell(5, 9), QString()); // outside: nothing, no growth
        QCOMPARE(grid.rowCount(), 4);
        // Model indexes take row then column, so this writes the cell that cell(1, 1) reads.
        QVERIFY(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("typed")));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("typed"));
        // Two empty rows go in at row 1: the typed text moves from row 1 to row 3 and "x" from row
        // 3 to row 5.
        QVERIFY(grid.model()->insertRows(1, 2)); // the rows below move down
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.cell(1, 1), QString());
        QCOMPARE(grid.cell(1, 3), QStringLiteral("typed"));
        QCOMPARE(grid.cell(2, 5), QStringLiteral("x"));
        grid.setRowCount(2);
        QCOMPARE(grid.rowCount(), 2);
        // setCurrentCell takes row then column, unlike setCell.
        grid.setCurrentCell(1, 2);
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(grid.currentColumn(), 2);
    }

    // Every change of a cell's text is told once, whoever made it; the same
    // text again, colours and comments are no change of text.
    void textChangesAreTold()
    {
        StringGrid grid;
        grid.setTitles({QStringLiteral("a"), QStringLiteral("b")});
        grid.setRowCount(2);
        QList<QPair<int, int>> told;
        // cellChanged passes row then column.
        connect(&grid, &StringGrid::cellChanged, &grid, [&](int row, int col) { told.append({row, col}); });
        // Trace: this set reports (0, 1); the repeat with the same text reports nothing; the model
        // edit at row 1, column 0 reports (1, 0); colour and comment report nothing; clearing the
        // first cell again reports (0, 1).
        grid.setCell(1, 0, QStringLiteral("x"));
        grid.setCell(1, 0, QStringLiteral("x"));
        QVERIFY(grid.model()->setData(grid.model()->index(1, 0), QStringLiteral("typed")));
        grid.setRowColors(1, Qt::red, Qt::white);
        grid.setCellComment(0, 1, QStringLiteral("nota"));
        grid.setCell(1, 0, QString());
        QCOMPARE(told, (QList<QPair<int, int>>{{0, 1}, {1, 0}, {0, 1}}));
    }

    // An editable grid can keep some columns from typing; fixed columns
    // never take it, and rows shown from elsewhere take none.
    void columnsCanRefuseTyping()
    {
        StringGrid grid;
        grid.setTitles({QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        grid.setRowCount(2);
        grid.setEditable(true);
        // The first column is fixed and column 2 is closed to typing, leaving columns 1 and 3
        // editable on every row.
        grid.setFixedColumns(1);
        grid.setColumnEditable(2, false);
        const auto editable = [&grid](int row, int col) {
            return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
        };
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                QCOMPARE(editable(row, col), col == 1 || col == 3);
        // Reopening column 2 holds for rows created after clearRows as well.
        grid.setColumnEditable(2, true);
        grid.clearRows();
        grid.setRowCount(1);
        QVERIFY(editable(0, 2));
    }

    // Rows kept elsewhere: the grid reads them when asked and removes them
    // through their owner.
    void rowsKeptElsewhereAreReadWhenShown()
    {
        // The row owner serves texts, comments and backgrounds on demand from values; removeRow is
        // how the grid removes a row it does not own.
        struct Numbers final : GridRows
        {
            QList<int> values{4, 7, 9};
            int rowCount() const override { return int(values.size()); }
            QString text(int column, int row) const override
            {
                // Column 0 shows the value, any other column ten times it.
                return column == 0 ? QString::number(values[row]) : QString::number(values[row] * 10);
            }
            QString comment(int column, int row) const override
            {
                return column == 1 && values[row] == 7 ? QStringLiteral("siete") : QString();
            }
            QColor background(int row) const override { return values[row] > 5 ? QColor(Qt::red) : QColor(); }
            void removeRow(int row) override { values.removeAt(row); }
        } numbers;

        StringGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setTitles({QStringLiteral("n"), QStringLiteral("x10")});
        // This cell of the grid's own is replaced once setRows hands the grid the owner's rows.
        grid.setCell(0, 0, QStringLiteral("own"));
        grid.setRows(&numbers);
        QCOMPARE(lines(grid), (QStringList{"4|40", "7|70", "9|90"}));
        QCOMPARE(grid.rowBackground(0), QColor());
        QCOMPARE(grid.rowBackground(1), QColor(Qt::red));
        QCOMPARE(grid.cellComment(1, 1), QStringLiteral("siete"));
        // A cell comment is also served to the view as its tooltip.
        QCOMPARE(grid.model()->index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("siete"));

        // The value is changed behind the grid and then reported for row 2 through rowsChanged,
        // after which the cell reads 30.
        numbers.values[2] = 3;
        grid.rowsChanged(2, 2);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("30"));
        // The removal reaches Numbers::removeRow, so values drops its first entry and becomes {7,
        // 3}.
        grid.removeRow(0);
        QCOMPARE(numbers.values, (QList<int>{7, 3}));
        QCOMPARE(lines(grid), (QStringList{"7|70", "3|30"}));

        // clearRows detaches the owner without touching its values, which keep two entries.
        grid.clearRows(); // lets go of them: its own, empty, again
        QCOMPARE(grid.rowCount(), 0);
        grid.setRowCount(1);
        QCOMPARE(lines(grid), QStringList{"|"});
        QCOMPARE(numbers.values.size(), 2);
    }

    // Values, headings, names and descriptions widen their columns to read
    // whole, and no column narrows.
    void columnsWidenToTheirValues_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reads"); // whole, or at its own width
        QTest::newRow("date") << "F" << "14/12/2026" << "whole";
        QTest::newRow("hour") << "H" << "07:40:00" << "whole";
        QTest::newRow("amount") << "M" << "-1,234,567.89" << "whole";
        QTest::newRow("telephone") << "T" << "(809) 555-1005" << "whole";
        QTest::newRow("heading") << "Descripción del Status" << "" << "whole";
        QTest::newRow("description") << "D" << "Puertas y ventanas de la oficina" << "whole";
        QTest::newRow("short name") << "N" << "Ana" << "own width";
    }

    void columnsWidenToTheirValues()
    {
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QFETCH(QString, reads);
        StringGrid grid;
        grid.setTitles({heading, QStringLiteral("Ancho")});
        grid.setCell(0, 0, value);
        grid.setCell(1, 0, value);
        // Column 0 starts narrow at 40 and column 1 wide at 900, which must not be narrowed.
        grid.setColumnWidth(0, 40);
        grid.setColumnWidth(1, 900);
        widenColumnsToFit(grid);
        const QFontMetrics metrics = grid.fontMetrics();
        // needs is the text width alone; a whole column must exceed it, since cell margins and the
        // grid line take room too.
        const int needs = std::max(metrics.horizontalAdvance(value), metrics.horizontalAdvance(heading));
        if (reads == u"whole") {
            QVERIFY(grid.columnWidth(0) > needs);
        } else {
            // A short name is not widened: its column keeps the width it was given.
            QCOMPARE(grid.columnWidth(0), 40);
        }
        QCOMPARE(grid.columnWidth(1), 900);
    }

    // The room a cell's text takes: the text, the item's margin on either
    // side and the grid line.
    static int cellNeed(const QTableView &grid, const QString &text)
    {
        // margin is the style's focus-frame margin plus 1, taken on both sides; with a margin
        // metric of 2 and a 100-pixel text the need is 100 + 2 * 3 + 1 = 107 when the grid shows
        // lines.
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + (grid.showGrid() ? 1 : 0);
    }

    // A list wider than its grid: the room beyond the texts goes first, the
    // widest column's first; then the description's text gives way, then
    // the name's with it, both alike; headings, amounts and dates never do,
    // and a sideways bar shows only where even that is not enough. Given the
    // room again, every column has its own width back.
    void namesGiveWayToTheRoom_data()
    {
        // Each row shrinks the grid below its natural width by an amount built from the spare room
        // and lead measured in the test.
        QTest::addColumn<QString>("shortBy"); // by how much the grid is narrower than its natural width
        QTest::addColumn<bool>("described");  // the description at its own width
        QTest::addColumn<bool>("named");      // the name at its own width
        QTest::addColumn<bool>("wholeDescription");
        QTest::addColumn<bool>("wholeName");
        QTest::addColumn<bool>("sideways"); // a horizontal scroll bar
        QTest::newRow("room") << "nothing" << true << true << true << true << false;
        // Half the spare room is taken from the description alone, the widest column, so its text
        // still reads whole and the name keeps its width.
        QTest::newRow("short by less than the room beyond the texts")
            << "half the spare room" << false << true << true << true << false;
        // Once the spare room is gone, the next 40 pixels cut the description's text while the
        // name still reads whole.
        QTest::newRow("short by a little more") << "the spare room and 40" << false << false << false << true << false;
        // Past the description's lead over the name, both texts are cut by equal amounts.
        QTest::newRow("short by more than the description gives")
            << "the spare room, the description's lead and 40" << false << false << false << false << false;
        // At 250 pixels the columns stop at their headings and a horizontal scroll bar appears.
        QTest::newRow("far too narrow") << "far" << false << false << false << false << true;
    }

    void namesGiveWayToTheRoom()
    {
        QFETCH(QString, shortBy);
        QFETCH(bool, described);
        QFETCH(bool, named);
        QFETCH(bool, wholeDescription);
        QFETCH(bool, wholeName);
        QFETCH(bool, sideways);
        // Column positions, in the order of the titles below.
        enum { Reference, Description, Amount, Date, Name };
        const QList<int> own{40, 700, 40, 40, 250};
        const QString description = QStringLiteral("Puertas y ventanas de la oficina del segundo piso");
        const QString name = QStringLiteral("Ana Rodríguez de la Cruz");
        StringGrid grid;
        grid.setTitles({QStringLiteral("Referencia del Cliente"), QStringLiteral("Descripción"), QStringLiteral("Monto"),
                        QStringLiteral("Fecha"), QStringLiteral("Nombre")});
        for (int r = 0; r < 3; ++r) {
            grid.setCell(Reference, r, QStringLiteral("7"));
            grid.setCell(Description, r, description);
            grid.setCell(Amount, r, QStringLiteral("-1,234,567.89"));
            grid.setCell(Date, r, QStringLiteral("14/12/2026"));
            grid.setCell(Name, r, name);
        }
        for (int c = 0; c < own.size(); ++c)
            grid.setColumnWidth(c, own[c]);
        // After widening, wide holds each column's natural width, the reference for every check
        // that follows.
        widenColumnsToFit(grid);
        QList<int> wide;
        for (int c = 0; c < own.size(); ++c)
            wide << grid.columnWidth(c);
        const QHeaderView *header = grid.horizontalHeader();
        // spare is the room beyond the two texts in the description and name columns; lead is how
        // much more the description needs than the name.
        const int spare = wide[Description] - cellNeed(grid, description) + wide[Name] - cellNeed(grid, name);
        const int lead = cellNeed(grid, description) - cellNeed(grid, name);
        const int natural = naturalWidth(grid);
        const QHash<QString, int> narrower{{"nothing", 0},
                                           {"half the spare room", spare / 2},
                                           {"the spare room and 40", spare + 40},
                                           {"the spare room, the description's lead and 40", spare + lead + 40}};
        // A shortBy value absent from the table, such as "far", gives a fixed width of 250.
        grid.resize(narrower.contains(shortBy) ? natural - narrower[shortBy] : 250, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.columnWidth(Description) == wide[Description], described);
        QCOMPARE(grid.columnWidth(Name) == wide[Name], named);
        QCOMPARE(grid.columnWidth(Description) >= cellNeed(grid, description), wholeDescription);
        QCOMPARE(grid.columnWidth(Name) >= cellNeed(grid, name), wholeName);
        QCOMPARE(grid.horizontalScrollBar()->isVisible(), sideways);
        // No column ever goes below its heading's size hint.
        for (int c = 0; c < own.size(); ++c)
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(grid.model()->headerData(c, Qt::Horizontal).toString()));
        for (int c : {Reference, Amount, Date})
            QCOMPARE(grid.columnWidth(c), wide[c]);
        if (!sideways) {
            // Without a scroll bar all columns fit the viewport, and each text still shows at
            // least its first 12 characters.
            QVERIFY(header->length() <= grid.viewport()->width());
            for (int c : {Description, Name}) // a typical name at least
                QVERIFY(grid.columnWidth(c) >= cellNeed(grid, (c == Name ? name : description).left(12)));
        }
        if (!wholeDescription && !sideways) // no text is cut while a column keeps room beyond its own
            QVERIFY(grid.columnWidth(Name) <= cellNeed(grid, name) + 4);
        if (!wholeName && !sideways) // the widest gave way first, then both alike
            QVERIFY(qAbs(grid.columnWidth(Description) - grid.columnWidth(Name)) <= 1);
        if (sideways) // down to their headings, no further
            for (int c : {Description, Name})
                QVERIFY(grid.columnWidth(c) <= header->sectionSizeHint(c) + 2);

        // Given its natural width back, each column returns to its widened width and the scroll
        // bar goes.
        grid.resize(natural, 200);
        QCoreApplication::processEvents();
        for (int c = 0; c < own.size(); ++c)
            QCOMPARE(grid.columnWidth(c), wide[c]);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
    }

    // A list's names read whole: its window widens for them, and they give
    // way only where the window reaches the frame's edge.
    void namesReadWholeWhileTheWindowCanGrow_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a wide frame") << 1400 << true;
        QTest::newRow("a narrow frame") << 400 << false;
    }

    void namesReadWholeWhileTheWindowCanGrow()
    {
        QFETCH(int, frame);
        QFETCH(bool, whole);
        const QStringList texts{QStringLiteral("14/12/2026"), QStringLiteral("Medición y levantamiento de la obra"),
                                QStringLiteral("Ramón Santana Pérez")};
        QMdiArea area;
        // The subwindow starts at 300 pixels inside an area of the given width; widening the
        // columns must widen the window.
        area.resize(frame, 600);
        auto *grid = new StringGrid;
        grid->setTitles({QStringLiteral("Fecha"), QStringLiteral("Fase"), QStringLiteral("Responsable")});
        QMdiSubWindow *window = area.addSubWindow(grid);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        window->move(0, 0);
        window->resize(300, 300);
        for (int c = 0; c < texts.size(); ++c) {
            grid->setColumnWidth(c, 60);
            for (int r = 0; r < 3; ++r)
                grid->setCell(c, r, texts[c]);
        }
        widenColumnsToFit(*grid);
        QCoreApplication::processEvents();

        QVERIFY(window->width() > 300);
        // With a wide frame the window ends inside the area; with a narrow one it reaches the edge
        // and the names give way.
        QCOMPARE(window->geometry().right() + 1 < area.viewport()->width(), whole);
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QCOMPARE(grid->columnWidth(1) >= cellNeed(*grid, texts[1]), whole); // the widest name gives way first
        // The date always reads whole and each name keeps at least 12 characters, with no scroll
        // bar needed.
        for (int c = 0; c < texts.size(); ++c)
            QVERIFY(grid->columnWidth(c) >= cellNeed(*grid, c == 0 ? texts[c] : texts[c].left(12)));
        // lackingWidth is zero exactly when every text reads whole.
        QCOMPARE(lackingWidth(*grid) == 0, whole);
    }

    // The description beside a code reads whole: the window widens for the
    // texts put there, as far as the frame has room; what the clerk types
    // there widens nothing.
    void descriptionsReadWholeWhileTheWindowCanGrow_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("how"); // put, put before the window shows, or typed
        QTest::addColumn<QString>("reads"); // whole, cut at the frame's edge, or as it was
        QTest::newRow("put") << 1400 << "put" << "whole";
        QTest::newRow("put before the window shows") << 1400 << "put before" << "whole";
        QTest::newRow("put, a narrow frame") << 420 << "put" << "cut";
        QTest::newRow("typed") << 1400 << "typed" << "as it was";
    }

    void descriptionsReadWholeWhileTheWindowCanGrow()
    {
        QFETCH(int, frame);
        QFETCH(QString, how);
        QFETCH(QString, reads);
        const QString text = QStringLiteral("Mantenimiento de ventanas apartamento Fernández, segundo piso");
        QMdiArea area;
        area.resize(frame, 400);
        auto *form = new QWidget;
        auto *layout = new QHBoxLayout(form);
        auto *code = new QLineEdit(form);
        code->setMaximumWidth(80);
        auto *description = new QLineEdit(form);
        layout->addWidget(code);
        layout->addWidget(description);
        layout->addStretch();
        // showTextsWhole is set before any text arrives, so the "put before" row covers text
        // present when the window first shows.
        showTextsWhole(*description);
        if (how == u"put before")
            description->setText(text);
        QMdiSubWindow *window = area.addSubWindow(form);
        window->move(0, 0);
        window->resize(260, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        // Text set by code widens the window; text typed by the clerk must leave it at 260.
        if (how == u"put") {
            description->setText(text);
        } else if (how == u"typed") {
            description->setFocus();
            QTest::keyClicks(description, QStringLiteral("Mantenimiento de ventanas apartamento, segundo piso"));
        }
        // The short wait lets queued layout and resize events run before the widths are read.
        QTest::qWait(20);

        // 4 pixels per side are taken as the frame and text margins.
        const int shows = description->width() - 2 * 4; // the frame and the text's margins
        if (reads == u"as it was") {
            QCOMPARE(window->width(), 260);
            return;
        }
        QCOMPARE(description->fontMetrics().horizontalAdvance(text) <= shows, reads == u"whole");
        // A cut text is one whose window has reached the area's right edge.
        QCOMPARE(window->geometry().right() + 1 >= area.viewport()->width(), reads == u"cut");
    }

    // An empty list (a window at its opening) has no values to tell its
    // dates and amounts by: the columns named as such keep their widths, so
    // that the window opens wide enough for them; names still give way.
    void emptyValueColumnsKeepTheirWidths_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("date column named") << true;
        QTest::newRow("nothing named") << false;
    }
    void emptyValueColumnsKeepTheirWidths()
    {
        QFETCH(bool, named);
        // An empty model gives widenColumnsToFit no values to measure widths by.
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Nombre")});
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnWidth(0, 150);
        grid.setColumnWidth(1, 150);
        // The predicate names column 0 as a date column; an empty std::function names none.
        const std::function<bool(int)> dates = [](int column) { return column == 0; };
        widenColumnsToFit(grid, named ? dates : std::function<bool(int)>());
        grid.resize(260, 100);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Only a named date column keeps its 150 pixels, leaving the 260-pixel grid short of room,
        // which lackingWidth reports; the name column gives way either way.
        QCOMPARE(grid.columnWidth(0) == 150, named);
        QCOMPARE(lackingWidth(grid) > 0, named);
        QVERIFY(grid.columnWidth(1) < 150);
    }

    // A list on a tab shown after the window opened widens the window as
    // far as the frame has room, as a list shown at the opening does.
    void aListShownLaterWidensItsWindow()
    {
        QMdiArea area;
        area.resize(1400, 600);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Criterio"));
        auto *grid = new StringGrid;
        grid->setTitles({QStringLiteral("Descripción"), QStringLiteral("Responsable"), QStringLiteral("Fecha")});
        for (int r = 0; r < 3; ++r) {
            grid->setCell(0, r, QStringLiteral("Medición y levantamiento de la obra"));
            grid->setCell(1, r, QStringLiteral("Ramón Santana Pérez"));
            grid->setCell(2, r, QStringLiteral("14/12/2026"));
        }
        tabs->addTab(grid, QStringLiteral("Fases"));
        // The columns are widened while the grid sits on a tab not yet shown, before the window
        // exists.
        widenColumnsToFit(*grid);
        QMdiSubWindow *window = area.addSubWindow(tabs);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        window->resize(220, 300);
        const int before = window->width();
        // Showing the tab widens the window afterwards; QTRY_VERIFY polls until it does or times
        // out.
        tabs->setCurrentIndex(1);
        QTRY_VERIFY(window->width() > before);
        QCOMPARE(lackingWidth(*grid), 0);
    }

    void dateBoxShowsAWholeDate()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        // The box's maximum of 10 pixels would hide a date, so fitBoxTo must lift that limit for
        // the check below to pass.
        box->setMaximumWidth(10);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));
        window.resize(60, 30);
        fitBoxTo(*box, QStringLiteral("00/00/0000"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 4);
    }

    void previewOpensMaximised()
    {
        QWidget preview;
        preview.setWindowState(Qt::WindowMinimized);
        // A minimised preview is switched to maximised.
        MaximizaPreview(preview);
        QCOMPARE(preview.windowState(), Qt::WindowMaximized);
    }
};

// QTEST_MAIN creates a QApplication, since widgets are used, and runs each private slot in order.
QTEST_MAIN(TestGridUtil)
#include "tst_gridutil.moc"
