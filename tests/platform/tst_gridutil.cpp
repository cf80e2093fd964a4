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
        auto *readOnly = new QLineEdit(QStringLiteral("descripción"), &window);
        readOnly->setReadOnly(true);
        auto *masked = new QLineEdit(&window);
        masked->setInputMask(QStringLiteral("99/99/9999"));
        masked->setText(QStringLiteral("01012024"));
        auto *bound = new QLineEdit(QStringLiteral("ligado"), &window);
        Controls::setDataField(bound, QStringLiteral("clt_codigo"));
        auto *memo = new QPlainTextEdit(QStringLiteral("notas"), page);
        auto *boundMemo = new QPlainTextEdit(QStringLiteral("comentario"), page);
        Controls::setDataField(boundMemo, QStringLiteral("comentario"));
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("T-Todos"));
        auto *spin = new QSpinBox(&window);
        spin->setValue(5);
        auto *grid = new StringGrid(group);
        grid->setTitles({QStringLiteral("Código"), QStringLiteral("Nombre")});
        grid->setCell(0, 0, QStringLiteral("1"));
        grid->setCell(1, 1, QStringLiteral("Ana"));

        LimpiaControles(window);

        QCOMPARE(plain->text(), QString());
        QCOMPARE(readOnly->text(), QString());
        QCOMPARE(memo->toPlainText(), QString());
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
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.columnCount(); ++c)
                cells << grid.cell(c, r);
            out << cells.join(u'|');
        }
        return out;
    }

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
        QTest::newRow("first, renumbered") << 0 << true << QStringList{"0|B", "1|C"} << 1;
        QTest::newRow("middle") << 1 << false << QStringList{"1|A", "3|C"} << 1;
        QTest::newRow("last") << 2 << true << QStringList{"1|A", "2|B"} << -1;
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
        grid.setRowColors(2, Qt::yellow, Qt::black);
        grid.setCellComment(1, 2, QStringLiteral("nota"));

        ::BorraFilaGrid(*grid.model(), row, renumber);
        QCOMPARE(lines(grid), after);
        for (int r = 0; r < grid.rowCount(); ++r) {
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
        grid.setCell(2, 3, QStringLiteral("x"));
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.cell(2, 3), QStringLiteral("x"));
        QCOMPARE(grid.cell(0, 0), QString());
        QCOMPARE(grid.cell(5, 9), QString()); // outside: nothing, no growth
        QCOMPARE(grid.rowCount(), 4);
        QVERIFY(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("typed")));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("typed"));
        QVERIFY(grid.model()->insertRows(1, 2)); // the rows below move down
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.cell(1, 1), QString());
        QCOMPARE(grid.cell(1, 3), QStringLiteral("typed"));
        QCOMPARE(grid.cell(2, 5), QStringLiteral("x"));
        grid.setRowCount(2);
        QCOMPARE(grid.rowCount(), 2);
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
        connect(&grid, &StringGrid::cellChanged, &grid, [&](int row, int col) { told.append({row, col}); });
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
        grid.setFixedColumns(1);
        grid.setColumnEditable(2, false);
        const auto editable = [&grid](int row, int col) {
            return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
        };
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                QCOMPARE(editable(row, col), col == 1 || col == 3);
        grid.setColumnEditable(2, true);
        grid.clearRows();
        grid.setRowCount(1);
        QVERIFY(editable(0, 2));
    }

    // Rows kept elsewhere: the grid reads them when asked and removes them
    // through their owner.
    void rowsKeptElsewhereAreReadWhenShown()
    {
        struct Numbers final : GridRows
        {
            QList<int> values{4, 7, 9};
            int rowCount() const override { return int(values.size()); }
            QString text(int column, int row) const override
            {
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
        grid.setCell(0, 0, QStringLiteral("own"));
        grid.setRows(&numbers);
        QCOMPARE(lines(grid), (QStringList{"4|40", "7|70", "9|90"}));
        QCOMPARE(grid.rowBackground(0), QColor());
        QCOMPARE(grid.rowBackground(1), QColor(Qt::red));
        QCOMPARE(grid.cellComment(1, 1), QStringLiteral("siete"));
        QCOMPARE(grid.model()->index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("siete"));

        numbers.values[2] = 3;
        grid.rowsChanged(2, 2);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("30"));
        grid.removeRow(0);
        QCOMPARE(numbers.values, (QList<int>{7, 3}));
        QCOMPARE(lines(grid), (QStringList{"7|70", "3|30"}));

        grid.clearRows(); // lets go of them: its own, empty, again
        QCOMPARE(grid.rowCount(), 0);
        grid.setRowCount(1);
        QCOMPARE(lines(grid), QStringList{"|"});
        QCOMPARE(numbers.values.size(), 2);
    }

    // Values and headings widen their columns to read whole; names and
    // descriptions widen to a typical name at most, and no column narrows.
    void columnsWidenToTheirValues_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reads"); // whole, a typical name, or at its own width
        QTest::newRow("date") << "F" << "14/12/2026" << "whole";
        QTest::newRow("hour") << "H" << "07:40:00" << "whole";
        QTest::newRow("amount") << "M" << "-1,234,567.89" << "whole";
        QTest::newRow("telephone") << "T" << "(809) 555-1005" << "whole";
        QTest::newRow("heading") << "Descripción del Status" << "" << "whole";
        QTest::newRow("description") << "D" << "Puertas y ventanas de la oficina" << "typical name";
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
        grid.setColumnWidth(0, 40);
        grid.setColumnWidth(1, 900);
        widenColumnsToFit(grid);
        const QFontMetrics metrics = grid.fontMetrics();
        const int needs = std::max(metrics.horizontalAdvance(value), metrics.horizontalAdvance(heading));
        if (reads == u"whole") {
            QVERIFY(grid.columnWidth(0) > needs);
        } else if (reads == u"typical name") {
            QVERIFY(grid.columnWidth(0) > metrics.horizontalAdvance(value.left(12)));
            QVERIFY(grid.columnWidth(0) < metrics.horizontalAdvance(value.left(16)));
        } else {
            QCOMPARE(grid.columnWidth(0), 40);
        }
        QCOMPARE(grid.columnWidth(1), 900);
    }

    // A list wider than its grid: the description gives way first, then the
    // names with it; headings, amounts and dates never do, and a sideways
    // bar shows only where even that is not enough. Given the room again,
    // every column has its own width back.
    void namesGiveWayToTheRoom_data()
    {
        QTest::addColumn<int>("narrower"); // pixels under the grid's natural width; -1: far too narrow
        QTest::addColumn<bool>("described"); // the description at its own width
        QTest::addColumn<bool>("named");     // the name at its own width
        QTest::addColumn<bool>("sideways");  // a horizontal scroll bar
        QTest::newRow("room") << 0 << true << true << false;
        QTest::newRow("a little short") << 150 << false << true << false;
        QTest::newRow("short by more than the description gives") << 300 << false << false << false;
        QTest::newRow("far too narrow") << -1 << false << false << true;
    }

    void namesGiveWayToTheRoom()
    {
        QFETCH(int, narrower);
        QFETCH(bool, described);
        QFETCH(bool, named);
        QFETCH(bool, sideways);
        enum { Reference, Description, Amount, Date, Name };
        const QList<int> own{40, 400, 40, 40, 200};
        StringGrid grid;
        grid.setTitles({QStringLiteral("Referencia del Cliente"), QStringLiteral("Descripción"), QStringLiteral("Monto"),
                        QStringLiteral("Fecha"), QStringLiteral("Nombre")});
        for (int r = 0; r < 3; ++r) {
            grid.setCell(Reference, r, QStringLiteral("7"));
            grid.setCell(Description, r, QStringLiteral("Puertas y ventanas de la oficina del segundo piso"));
            grid.setCell(Amount, r, QStringLiteral("-1,234,567.89"));
            grid.setCell(Date, r, QStringLiteral("14/12/2026"));
            grid.setCell(Name, r, QStringLiteral("Ana"));
        }
        for (int c = 0; c < own.size(); ++c)
            grid.setColumnWidth(c, own[c]);
        widenColumnsToFit(grid);
        QList<int> wide;
        for (int c = 0; c < own.size(); ++c)
            wide << grid.columnWidth(c);
        const int natural = naturalWidth(grid);
        grid.resize(narrower < 0 ? 250 : natural - narrower, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const QHeaderView *header = grid.horizontalHeader();
        QCOMPARE(grid.columnWidth(Description) == wide[Description], described);
        QCOMPARE(grid.columnWidth(Name) == wide[Name], named);
        QCOMPARE(grid.horizontalScrollBar()->isVisible(), sideways);
        for (int c = 0; c < own.size(); ++c)
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(grid.model()->headerData(c, Qt::Horizontal).toString()));
        for (int c : {Reference, Amount, Date})
            QCOMPARE(grid.columnWidth(c), wide[c]);
        if (!sideways)
            QVERIFY(header->length() <= grid.viewport()->width());
        if (!named && !sideways) // the widest gave way first, then both alike
            QVERIFY(qAbs(grid.columnWidth(Description) - grid.columnWidth(Name)) <= 1);
        if (sideways) // down to their headings, no further
            for (int c : {Description, Name})
                QVERIFY(grid.columnWidth(c) <= header->sectionSizeHint(c) + 2);

        grid.resize(natural, 200);
        QCoreApplication::processEvents();
        for (int c = 0; c < own.size(); ++c)
            QCOMPARE(grid.columnWidth(c), wide[c]);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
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
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Nombre")});
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnWidth(0, 150);
        grid.setColumnWidth(1, 150);
        const std::function<bool(int)> dates = [](int column) { return column == 0; };
        widenColumnsToFit(grid, named ? dates : std::function<bool(int)>());
        grid.resize(260, 100);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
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
        widenColumnsToFit(*grid);
        QMdiSubWindow *window = area.addSubWindow(tabs);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        window->resize(220, 300);
        const int before = window->width();
        tabs->setCurrentIndex(1);
        QTRY_VERIFY(window->width() > before);
        QCOMPARE(lackingWidth(*grid), 0);
    }

    void dateBoxShowsAWholeDate()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *box = new QLineEdit(&window);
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
        MaximizaPreview(preview);
        QCOMPARE(preview.windowState(), Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestGridUtil)
#include "tst_gridutil.moc"
