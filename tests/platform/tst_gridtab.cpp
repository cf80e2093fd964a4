#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"
#include "widgetsuite.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Tab, Shift+Tab and Ctrl+Tab in every kind of grid, between a box before
// it and a box after it: the keys move along the cells and never keep the
// clerk in the grid at its ends.
class TestGridTab : public WidgetSuite
{
    Q_OBJECT

    // A window with a box, the grid and another box, in that Tab order.
    struct Window
    {
        QWidget window;
        QLineEdit *before = new QLineEdit;
        QLineEdit *after = new QLineEdit;
        std::unique_ptr<Dataset> rows; // a data grid's

        explicit Window(QTableView *grid)
        {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(before);
            layout->addWidget(grid);
            layout->addWidget(after);
            window.resize(600, 400);
        }
    };

    std::unique_ptr<Window> make(const QString &kind, bool empty)
    {
        if (kind.startsWith(u"data grid")) {
            auto *grid = new DataGrid;
            auto ds = resources();
            if (empty)
                ds->filterBy([](const RowView &) { return false; });
            grid->setDataset(ds.get(), resourceColumns());
            if (kind.endsWith(u"read-only"))
                grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            if (kind.endsWith(u"refusing new rows")) {
                // As a window that takes no new rows: Tab past the end
                // leaves without asking for one.
                ds->onBeforeInsert([](Dataset &) { throw UserError(QStringLiteral("No se admiten filas nuevas.")); });
                grid->setTabStartsRows(false);
            }
            auto w = std::make_unique<Window>(grid);
            w->rows = std::move(ds);
            return w;
        }
        auto *grid = new StringGrid;
        grid->setTitles({QStringLiteral("Código"), QStringLiteral("Oculta"), QStringLiteral("Descripción"),
                         QStringLiteral("Monto")});
        grid->setColumnHidden(1, true);
        grid->setEditable(kind.endsWith(u"typed into"));
        if (!empty)
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col)
                    grid->setCell(col, row, QStringLiteral("%1-%2").arg(row).arg(col));
        return std::make_unique<Window>(grid);
    }

    // Where the focus is: a box, or the grid's current cell.
    static QString where(const Window &w, const QTableView *grid)
    {
        const QWidget *focus = QApplication::focusWidget();
        if (focus == w.before)
            return QStringLiteral("before");
        if (focus == w.after)
            return QStringLiteral("after");
        if (focus == grid)
            return QStringLiteral("cell %1,%2").arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
        return QStringLiteral("elsewhere");
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase();
        installMessages();
    }
    void cleanupTestCase() { closeDatabase(); }

    void tabLeavesTheGridAtItsEnds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("position"); // empty, first, middle or last cell
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        const int lastResourceRow = resources()->recordCount() - 1;
        const QStringList kinds{"data grid, typed into", "data grid, read-only", "data grid, refusing new rows",
                                "grid of texts, read-only",
                                "grid of texts, typed into"};
        for (const QString &kind : kinds) {
            const bool data = kind.startsWith(u"data grid");
            const bool typing = data && kind.endsWith(u"typed into");
            // The last cell: the resources' cost; a grid of texts' amount,
            // past its hidden column.
            const QString last = data ? QStringLiteral("cell %1,3").arg(lastResourceRow) : QStringLiteral("cell 2,3");
            const QString first = QStringLiteral("cell 0,0");
            const QString afterFirst = data ? QStringLiteral("cell 0,1") : QStringLiteral("cell 0,2");
            const QString beforeLast = data ? QStringLiteral("cell %1,2").arg(lastResourceRow) : QStringLiteral("cell 2,2");
            const auto row = [&](const char *position, const char *key, const QString &focus) {
                QTest::addRow("%s, %s, %s", qPrintable(kind), position, key)
                    << kind << QString::fromLatin1(position) << QString::fromLatin1(key) << focus;
            };
            for (const char *key : {"Tab", "Ctrl+Tab"})
                row("empty", key, QStringLiteral("after"));
            for (const char *key : {"Shift+Tab", "Ctrl+Shift+Tab"})
                row("empty", key, QStringLiteral("before"));
            row("first", "Tab", afterFirst);
            row("first", "Shift+Tab", QStringLiteral("before"));
            row("first", "Ctrl+Tab", QStringLiteral("after"));
            row("first", "Ctrl+Shift+Tab", QStringLiteral("before"));
            // Where the clerk types rows, Tab on a stored row's last cell
            // starts a new one; see the next case for how that one is left.
            row("last", "Tab", typing ? QStringLiteral("cell %1,0").arg(lastResourceRow + 1) : QStringLiteral("after"));
            row("last", "Shift+Tab", beforeLast);
            row("last", "Ctrl+Tab", QStringLiteral("after"));
            row("last", "Ctrl+Shift+Tab", QStringLiteral("before"));
        }
    }

    void tabLeavesTheGridAtItsEnds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, position);
        QFETCH(QString, key);
        QFETCH(QString, focus);
        const auto w = make(kind, position == u"empty");
        auto *grid = w->window.findChild<QTableView *>();
        w->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w->window));
        if (position != u"empty") {
            const int rows = grid->model()->rowCount();
            grid->setCurrentIndex(grid->model()->index(position == u"first" ? 0 : rows - 1,
                                                       position == u"first" ? 0 : grid->model()->columnCount() - 1));
        }
        // The clerk comes into the grid with Tab from the box before it.
        w->before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
        Qt::KeyboardModifiers mods;
        if (key.contains(u"Ctrl"))
            mods |= Qt::ControlModifier;
        if (key.contains(u"Shift"))
            mods |= Qt::ShiftModifier;
        QTest::keyClick(grid, key.contains(u"Shift") ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        QCoreApplication::processEvents();
        QCOMPARE(where(*w, grid), focus);
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'\n')));
    }

    // A new row Tab started is passed through cell by cell and then left for
    // the next control: nothing was typed, so it goes with the grid.
    void aNewRowTabbedThroughIsLeft()
    {
        const auto w = make(QStringLiteral("data grid, typed into"), false);
        auto *grid = static_cast<DataGrid *>(w->window.findChild<QTableView *>());
        w->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w->window));
        const int rows = w->rows->recordCount();
        grid->setCurrentIndex(grid->model()->index(rows - 1, 3));
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(w->rows->state(), Dataset::State::Insert);
        for (int column = 0; column < 3; ++column) {
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(where(*w, grid), QStringLiteral("cell %1,%2").arg(rows).arg(column + 1));
        }
        QTest::keyClick(grid, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(where(*w, grid), QStringLiteral("after"));
        QCOMPARE(w->rows->state(), Dataset::State::Browse);
        QCOMPARE(w->rows->recordCount(), rows);
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'\n')));
    }

};

QTEST_MAIN(TestGridTab)
#include "tst_gridtab.moc"
