#include "platform/db/errors.h"
#include "platform/widgets/flushtyping.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/pendingcells.h"
#include "platform/widgets/stringgrid.h"
#include "scriptedmessages.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The grid cells whose rule waits for the clerk to leave them, and what a
// save does first: the open cell editor gives its text, and the rules still
// waiting on what the clerk typed (in a cell or in the box holding the focus)
// run; a refusal stops the save.
class TestPendingCells : public QObject
{
    Q_OBJECT

    // A window with a box, a grid of two columns and four rows, and the
    // rules of both, counting what they ran on.
    struct Window
    {
        QWidget form;
        QLineEdit *box = nullptr;
        StringGrid *grid = nullptr;
        PendingCells *cells = nullptr;
        bool filling = false;
        QString refusedCell; // a cell holding this text is refused
        QString refusedBox;  // the box holding this text is refused
        QStringList ran;     // "row,column=text" and "box=text"

        Window()
        {
            auto *layout = new QVBoxLayout(&form);
            box = new QLineEdit(&form);
            grid = new StringGrid(&form);
            layout->addWidget(box);
            layout->addWidget(grid);
            grid->setTitles({QStringLiteral("Código"), QStringLiteral("Descripción")});
            grid->setEditable(true);
            grid->setRowCount(4);
            cells = new PendingCells(*grid, [this] { return filling; }, [this](int row, int column) {
                const QString text = grid->cell(column, row);
                ran << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(text);
                if (!refusedCell.isEmpty() && text == refusedCell)
                    throw UserError(QStringLiteral("Código no encontrado."));
            });
            onLeave(box, &form, [this] {
                ran << QStringLiteral("box=") + box->text();
                return refusedBox.isEmpty() || box->text() != refusedBox;
            });
        }
        void show()
        {
            form.resize(400, 300);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        }
        // The cell as the window fills it: no clerk's change.
        void fill(int row, int column, const QString &text)
        {
            filling = true;
            grid->setCell(column, row, text);
            filling = false;
        }
        QList<QPair<int, int>> pending() const
        {
            QList<QPair<int, int>> waiting;
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (cells->isPending(r, c))
                        waiting << QPair<int, int>{r, c};
            return waiting;
        }
        // Types into the current cell and leaves its editor open.
        QLineEdit *typeInCell(int row, int column, const QString &text)
        {
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentCell(row, column);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!editor)
                return nullptr;
            editor->selectAll();
            QTest::keyClicks(editor, text);
            return editor;
        }
    };

    ScriptedMessages *messages = nullptr;

private Q_SLOTS:
    void init() { messages = &ScriptedMessages::install(); }

    // A cell the clerk changed waits on its row wherever the row goes.
    void marksFollowRowsInsertedAndRemoved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("waitingRow"); // -1: the cell waits no more
        QTest::newRow("rows inserted above") << "insert" << 0 << 2 << 4;
        QTest::newRow("a row inserted at its place") << "insert" << 2 << 1 << 3;
        QTest::newRow("a row inserted below") << "insert" << 3 << 1 << 2;
        QTest::newRow("a row removed above") << "remove" << 1 << 1 << 1;
        QTest::newRow("two rows removed above") << "remove" << 0 << 2 << 0;
        QTest::newRow("its row removed") << "remove" << 2 << 1 << -1;
        QTest::newRow("its row among those removed") << "remove" << 1 << 2 << -1;
        QTest::newRow("a row removed below") << "remove" << 3 << 1 << 2;
    }

    void marksFollowRowsInsertedAndRemoved()
    {
        QFETCH(QString, change);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(int, waitingRow);
        Window w;
        w.grid->setCell(0, 2, QStringLiteral("AC-002"));
        QCOMPARE(w.pending(), (QList<QPair<int, int>>{{2, 0}}));
        if (change == u"insert")
            QVERIFY(w.grid->model()->insertRows(at, count));
        else
            QVERIFY(w.grid->model()->removeRows(at, count));
        const QList<QPair<int, int>> expected =
            waitingRow < 0 ? QList<QPair<int, int>>{} : QList<QPair<int, int>>{{waitingRow, 0}};
        QCOMPARE(w.pending(), expected);
        QCOMPARE(w.grid->cell(0, qMax(waitingRow, 0)), waitingRow < 0 ? w.grid->cell(0, 0) : QStringLiteral("AC-002"));
    }

    // Nothing the window writes waits, and a grid filled anew has nothing
    // waiting from before.
    void gridFilledAnewHasNoneWaiting()
    {
        Window w;
        w.fill(0, 0, QStringLiteral("AC-001"));
        QVERIFY(w.pending().isEmpty());
        w.grid->setCell(0, 1, QStringLiteral("Perfil"));
        QCOMPARE(w.pending().size(), 1);
        w.filling = true;
        w.grid->clearRows();
        w.grid->setRowCount(4);
        w.grid->setCell(0, 1, QStringLiteral("Perfil"));
        w.filling = false;
        QVERIFY(w.pending().isEmpty());
        QVERIFY(w.cells->runAll());
        QVERIFY(w.ran.isEmpty());
    }

    // A cell's rule runs once, when the clerk leaves it changed; passing
    // through cells runs nothing; a refused cell is checked again when left
    // again.
    void leavingAChangedCellRunsItsRuleOnce()
    {
        Window w;
        w.show();
        w.fill(0, 1, QStringLiteral("Perfil"));
        w.refusedCell = QStringLiteral("XX");
        QLineEdit *editor = w.typeInCell(0, 0, QStringLiteral("XX"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(w.ran, QStringList{QStringLiteral("0,0=XX")});
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("Código no encontrado.")});
        QCOMPARE(w.pending(), (QList<QPair<int, int>>{{0, 0}}));

        w.refusedCell.clear();
        w.grid->setCurrentCell(0, 0);
        QTest::keyClick(w.grid, Qt::Key_Tab); // left again, as it is
        QTest::keyClick(w.grid, Qt::Key_Tab); // through a cell nobody typed in
        QCOMPARE(w.ran, (QStringList{QStringLiteral("0,0=XX"), QStringLiteral("0,0=XX")}));
        QVERIFY(w.pending().isEmpty());
    }

    // What a save does first. The box holds "B-1" as loaded; what the
    // clerk typed is left where it is, the focus in it, as a toolbar
    // button that takes no focus leaves it.
    void flushBeforeSaveRunsWhatWaits_data()
    {
        QTest::addColumn<QString>("cell"); // typed into cell (1, 0), its editor left open
        QTest::addColumn<QString>("box");  // typed into the box, the focus left in it
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing typed") << "" << "" << "" << true << QStringList() << QStringList();
        QTest::newRow("a cell still open") << "AC-002" << "" << "" << true << QStringList{"1,0=AC-002"}
                                           << QStringList();
        QTest::newRow("a cell refused") << "XX" << "" << "XX" << false << QStringList{"1,0=XX"}
                                        << QStringList{"Código no encontrado."};
        QTest::newRow("a box typed into") << "" << "B-2" << "" << true << QStringList{"box=B-2"} << QStringList();
        QTest::newRow("a box refused") << "" << "B-9" << "B-9" << false << QStringList{"box=B-9"} << QStringList();
    }

    void flushBeforeSaveRunsWhatWaits()
    {
        QFETCH(QString, cell);
        QFETCH(QString, box);
        QFETCH(QString, refused);
        QFETCH(bool, saves);
        Window w;
        w.show();
        w.box->setText(QStringLiteral("B-1"));
        LeaveNotice::settle(w.box);
        w.fill(1, 0, QStringLiteral("AC-001"));
        w.refusedCell = refused;
        w.refusedBox = refused;
        QWidget *typedIn = w.box;
        if (!cell.isEmpty()) {
            typedIn = w.typeInCell(1, 0, cell);
            QVERIFY(typedIn);
            QCOMPARE(w.grid->cell(0, 1), QStringLiteral("AC-001")); // still in the editor
        } else {
            w.box->setFocus(Qt::TabFocusReason);
            if (!box.isEmpty()) {
                w.box->selectAll();
                QTest::keyClicks(w.box, box);
            }
        }
        QCOMPARE(flushTyping(w.form), saves);
        QTEST(w.ran, "ran");
        QTEST(messages->texts(), "shown");
        if (!cell.isEmpty()) {
            QCOMPARE(w.grid->cell(0, 1), cell); // the editor gave its text, and closed
            QCOMPARE(QApplication::focusWidget(), w.grid);
            QCOMPARE(w.cells->isPending(1, 0), !saves);
        } else {
            QCOMPARE(QApplication::focusWidget(), w.box);
            QCOMPARE(w.box->text(), box.isEmpty() ? QStringLiteral("B-1") : box);
        }
        // A second save finds nothing new waiting: only a refusal runs again.
        w.ran.clear();
        w.refusedCell.clear();
        w.refusedBox.clear();
        QVERIFY(flushTyping(w.form));
        QCOMPARE(w.ran.size(), saves ? 0 : 1);
    }
};

QTEST_MAIN(TestPendingCells)
#include "tst_pendingcells.moc"
