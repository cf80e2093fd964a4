#include "modalanswer.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/stringgrid.h"
#include "widgetsuite.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Kinds of control: which field a lookup fills and where its code goes;
// when the user leaves a box.
class TestControls : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void lookupFieldFollowsTheKindOfControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("gridField");
        QTest::addColumn<QString>("field");
        QTest::newRow("data grid: current column") << "datagrid" << "" << "descripcion";
        QTest::newRow("bound edit: its field") << "boundedit" << "" << "codigo_fase";
        QTest::newRow("plain edit: name without prefix") << "editclt_codigo" << "" << "clt_codigo";
        QTest::newRow("plain edit of another prefix") << "asesven_codigo" << "" << "ven_codigo";
        QTest::newRow("masked edit: none") << "masked" << "" << "";
        QTest::newRow("string grid: the handed-over field") << "stringgrid" << "codigo_recurso" << "codigo_recurso";
        QTest::newRow("string grid without one") << "stringgrid" << "" << "";
        QTest::newRow("combo box: none") << "combo" << "codigo_recurso" << "";
    }

    void lookupFieldFollowsTheKindOfControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, gridField);
        QFETCH(QString, field);

        auto ds = statuses();
        QWidget window;
        auto *grid = new DataGrid(&window);
        grid->setDataset(ds.get());
        grid->setCurrentIndex(grid->model()->index(0, 2));
        auto *bound = new QLineEdit(&window);
        Controls::setDataField(bound, QStringLiteral("codigo_fase"));
        auto *plain = new QLineEdit(&window);
        plain->setObjectName(control);
        auto *masked = new QLineEdit(&window);
        masked->setObjectName(QStringLiteral("editfecha"));
        masked->setInputMask(QStringLiteral("99/99/9999"));
        auto *strings = new StringGrid(&window);
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);

        const QHash<QString, QObject *> controls = {{"datagrid", grid},       {"boundedit", bound},
                                                    {"masked", masked},       {"stringgrid", strings},
                                                    {"combo", combo}};
        QObject *target = controls.value(control, plain);
        QCOMPARE(Controls::lookupField(target, gridField), field);
        QVERIFY(!Controls::takesEnterAsTab(combo->lineEdit()));
    }

    void lookupCodeGoesWhereTheKindTakesIt()
    {
        auto ds = statuses();
        DataGrid grid;
        grid.setDataset(ds.get());
        grid.setCurrentIndex(grid.model()->index(1, 2));
        Controls::writeLookupCode(&grid, QStringLiteral("X1"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("X1"));
        ds->cancel();
        grid.setCurrentIndex(grid.model()->index(1, 1)); // the key of a saved row stays
        Controls::writeLookupCode(&grid, QStringLiteral("7"));
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 1);
        ds->insert(); // a new row takes it
        grid.setCurrentIndex(grid.model()->index(ds->recordCount(), 1));
        Controls::writeLookupCode(&grid, QStringLiteral("7"));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 7);
        ds->cancel();

        QLineEdit bound;
        Binder binder(ds.get());
        binder.bind(&bound, QStringLiteral("descripcion"));
        Controls::writeLookupCode(&bound, QStringLiteral("X2"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("X2"));
        ds->cancel();

        StringGrid strings;
        strings.setTitles({QStringLiteral("a"), QStringLiteral("b")});
        strings.setRowCount(2);
        strings.setCurrentCell(1, 1);
        Controls::writeLookupCode(&strings, QStringLiteral("X3"));
        QCOMPARE(strings.cell(1, 1), QStringLiteral("X3"));

        QLineEdit tagged;
        QVERIFY(!Controls::isLookupCapable(&tagged));
        Controls::setLookupCapable(&tagged);
        QCOMPARE(Controls::tag(&tagged), 99);
    }

    // A leave rule acts when the box is left holding another value than the
    // one it last settled; passing through acts on nothing. The platform's
    // own notice is told on every leave. A message box, the window closing
    // or its frame taking the focus is no leave.
    void leaveRulesActOnWhatChanged_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("told");
        QTest::newRow("Tab, nothing typed") << QStringList{"tab"} << false << 0 << 1;
        QTest::newRow("typed, then Tab") << QStringList{"type", "tab"} << false << 1 << 1;
        QTest::newRow("Tab twice over the same text") << QStringList{"type", "tab", "back", "tab"} << false << 1 << 2;
        QTest::newRow("typed back to what was settled") << QStringList{"type", "erase", "tab"} << false << 0 << 1;
        QTest::newRow("a click on another box") << QStringList{"click"} << false << 0 << 1;
        QTest::newRow("typed, then a click") << QStringList{"type", "click"} << false << 1 << 1;
        QTest::newRow("Enter, nothing typed") << QStringList{"enter"} << false << 0 << 1;
        QTest::newRow("typed, Enter, then Tab") << QStringList{"type", "enter", "tab"} << false << 1 << 2;
        QTest::newRow("a message box") << QStringList{"type", "message"} << false << 0 << 0;
        QTest::newRow("set by code, then Tab") << QStringList{"code", "tab"} << false << 1 << 1;
        QTest::newRow("set by code and settled") << QStringList{"code", "settle", "tab"} << false << 0 << 1;
        QTest::newRow("refused: checked on every leave") << QStringList{"type", "tab", "back", "tab"} << true << 2 << 2;
        QTest::newRow("the window closing") << QStringList{"type", "close"} << false << 0 << 0;
        QTest::newRow("the frame, then another box") << QStringList{"type", "frame", "click"} << false << 1 << 1;
        QTest::newRow("the frame, then back") << QStringList{"type", "frame", "refocus", "tab"} << false << 1 << 1;
    }

    void leaveRulesActOnWhatChanged()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, refuses);
        QMdiArea area;
        auto *form = new QWidget;
        auto *box = new QLineEdit(form);
        box->setText(QStringLiteral("1"));
        auto *other = new QLineEdit(form);
        other->move(0, 40);
        QMdiSubWindow *frame = area.addSubWindow(form);
        int runs = 0;
        int told = 0;
        connect(&LeaveNotice::of(box), &LeaveNotice::left, this, [&told] { ++told; });
        onLeave(box, this, [&runs, refuses] {
            ++runs;
            return !refuses;
        });
        QCOMPARE(&LeaveNotice::of(box), &LeaveNotice::of(box)); // one notice per box
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        box->setFocus(Qt::TabFocusReason);
        for (const QString &step : steps) {
            if (step == u"type") {
                QTest::keyClicks(box, QStringLiteral("41"));
            } else if (step == u"erase") {
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClick(box, Qt::Key_Backspace);
            } else if (step == u"code") {
                box->setText(QStringLiteral("77"));
            } else if (step == u"settle") {
                LeaveNotice::settle(box);
            } else if (step == u"tab") {
                QTest::keyClick(box, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), other);
            } else if (step == u"back") {
                QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(QApplication::focusWidget(), box);
            } else if (step == u"click") {
                QTest::mouseClick(other, Qt::LeftButton);
            } else if (step == u"enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (step == u"message") {
                Messages::install(std::make_unique<BoxMessages>());
                ModalAnswer<QMessageBox> ok([](QMessageBox &b) { b.button(QMessageBox::Ok)->click(); });
                showError(QStringLiteral("Un aviso."));
                QVERIFY(ok.shown);
            } else if (step == u"close") {
                frame->close();
            } else if (step == u"frame") {
                frame->setFocus(Qt::MouseFocusReason);
                QCOMPARE(runs, 0);
            } else if (step == u"refocus") {
                box->setFocus(Qt::MouseFocusReason);
            }
        }
        QCoreApplication::processEvents();
        QTEST(runs, "runs");
        QTEST(told, "told");
    }

    // A rule that throws shows its error once and keeps the focus in the box;
    // two refusing boxes that send the focus to each other, with message
    // boxes that do not wait, do not call each other without end.
    void refusedBoxesDoNotRecurse()
    {
        QWidget window;
        auto *first = new QLineEdit(&window);
        auto *second = new QLineEdit(&window);
        second->move(0, 40);
        int runs = 0;
        onLeave(first, this, [&runs, second]() -> bool {
            ++runs;
            second->setFocus();
            throw UserError(QStringLiteral("Primero no."));
        });
        onLeave(second, this, [&runs, first] {
            ++runs;
            first->setFocus();
            showError(QStringLiteral("Segundo no."));
            return false;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        second->setText(QStringLiteral("2"));
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(first, QStringLiteral("1"));
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(runs, 1);
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("Primero no.")});
        QCOMPARE(QApplication::focusWidget(), first);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
