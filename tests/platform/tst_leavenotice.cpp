#include "modalanswer.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/leavenotice.h"
#include "widgetsuite.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// A window with a key (type, then number) and one more box after it.
struct KeyForm
{
    QWidget form;
    QLineEdit *type = new QLineEdit(QStringLiteral("RM"), &form);
    QLineEdit *number = new QLineEdit(QStringLiteral("1"), &form);
    QLineEdit *other = new QLineEdit(&form);

    KeyForm()
    {
        number->move(0, 40);
        other->move(0, 80);
    }
};

// When the clerk leaves a box, and which rules that acts on.
class TestLeaveNotice : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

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

    // A text a rule refuses stays in its box, wholly selected, as a refused
    // cell's does: the next text the clerk types replaces it, and is checked
    // on its own when the box is left.
    void aRefusedTextStaysSelected()
    {
        KeyForm k;
        QStringList checked;
        onLeave(k.number, this, [&checked, &k] {
            checked << k.number->text();
            if (k.number->text().toInt() > 24)
                throw UserError(QStringLiteral("La hora %1 no es válida.").arg(k.number->text()));
        });
        k.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&k.form));
        k.number->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(k.number, QStringLiteral("25"));
        QTest::keyClick(k.number, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), k.number);
        QCOMPARE(k.number->selectedText(), QStringLiteral("25"));
        QTest::keyClicks(k.number, QStringLiteral("12"));
        QTest::keyClick(k.number, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), k.other);
        QCOMPARE(checked, (QStringList{QStringLiteral("25"), QStringLiteral("12")}));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("La hora 25 no es válida.")});
    }

    // A rule that reads several boxes (a key's type and number) acts when
    // any of them changed since it last settled, on leaving a box it acts
    // on; passing through all of them unchanged acts on nothing, and so does
    // leaving a box it only reads. Boxes: type, number, then another box.
    void aRuleActsWhenAnyBoxItReadsChanged_data()
    {
        QTest::addColumn<bool>("actsOnBoth");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("runs");
        QTest::newRow("the type typed, the number passed through")
            << false << QStringList{"type", "tab", "tab"} << 1;
        QTest::newRow("both passed through") << false << QStringList{"tab", "tab"} << 0;
        QTest::newRow("the type typed back as it was")
            << false << QStringList{"type", "erase", "tab", "tab"} << 0;
        QTest::newRow("leaving a box it only reads") << false << QStringList{"type", "tab"} << 0;
        QTest::newRow("the type set by code") << false << QStringList{"code", "tab", "tab"} << 1;
        QTest::newRow("loaded after typing") << false << QStringList{"type", "load", "tab", "tab"} << 0;
        QTest::newRow("acted on: passing again acts on nothing")
            << false << QStringList{"type", "tab", "tab", "back", "back", "tab", "tab"} << 1;
        QTest::newRow("the number typed too") << false << QStringList{"type", "tab", "number", "tab"} << 1;
        QTest::newRow("refused: checked on every leave")
            << false << QStringList{"type", "tab", "refuse", "tab", "back", "tab"} << 2;
        QTest::newRow("acts on both: the type left") << true << QStringList{"type", "tab"} << 1;
        QTest::newRow("acts on both: once for both") << true << QStringList{"type", "tab", "tab"} << 1;
        QTest::newRow("acts on both: passed through") << true << QStringList{"tab", "tab"} << 0;
    }

    void aRuleActsWhenAnyBoxItReadsChanged()
    {
        QFETCH(bool, actsOnBoth);
        QFETCH(QStringList, steps);
        KeyForm k;
        QWidget &form = k.form;
        QLineEdit *type = k.type;
        QLineEdit *number = k.number;
        int runs = 0;
        bool refuses = false;
        const auto rule = [&] {
            ++runs;
            return !refuses;
        };
        if (actsOnBoth)
            onLeave({type, number}, {}, this, rule);
        else
            onLeave({number}, {type}, this, rule);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        type->setFocus(Qt::TabFocusReason);
        for (const QString &step : steps) {
            QWidget *focus = QApplication::focusWidget();
            if (step == u"type") {
                QTest::keyClicks(type, QStringLiteral("X"));
            } else if (step == u"erase") {
                QTest::keyClick(type, Qt::Key_Backspace);
            } else if (step == u"number") {
                QTest::keyClicks(number, QStringLiteral("2"));
            } else if (step == u"code") {
                type->setText(QStringLiteral("OT"));
            } else if (step == u"load") {
                LeaveNotice::settleAll(&form);
            } else if (step == u"refuse") {
                refuses = true;
            } else if (step == u"tab") {
                QTest::keyClick(focus, Qt::Key_Tab);
            } else if (step == u"back") {
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            }
        }
        QTEST(runs, "runs");
    }

    // What one rule settled is its own: another rule reading the same box
    // still acts on a value set by code that it has not seen.
    void eachRuleSettlesWhatItRead()
    {
        KeyForm k;
        QWidget &form = k.form;
        QLineEdit *type = k.type;
        QLineEdit *number = k.number;
        int keyRuns = 0;
        int typeRuns = 0;
        onLeave({number}, {type}, this, [&keyRuns] { ++keyRuns; });
        onLeave(type, this, [&typeRuns] { ++typeRuns; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        number->setFocus(Qt::TabFocusReason);
        type->setText(QStringLiteral("OT")); // a hand-over
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(keyRuns, 1);
        QCOMPARE(typeRuns, 0);
        type->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(type, Qt::Key_Tab);
        QCOMPARE(typeRuns, 1);
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(keyRuns, 1);
    }

    // What a rule fills in the box the clerk moved to is selected, as the
    // box's own text would have been: typing replaces it.
    void whatARuleFillsInTheNextBoxIsSelected()
    {
        KeyForm k;
        onLeave(k.number, this, [&k] { k.other->setText(QStringLiteral("Almacén principal")); });
        k.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&k.form));
        k.number->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(k.number, QStringLiteral("2"));
        QTest::keyClick(k.number, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), k.other);
        QCOMPARE(k.other->selectedText(), QStringLiteral("Almacén principal"));
    }

    // A box a button shows for a new entry (a search box) acts whatever it
    // holds, on leaving it and on Enter: also the last search's text again,
    // and a blank, which hides it. Its rule refusing keeps the box, and the
    // focus, for another try.
    void aSearchBoxActsWhateverItHolds_data()
    {
        QTest::addColumn<bool>("searchedBefore"); // for 3
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("shown");
        QTest::newRow("blank the first time, Tab: hidden") << false << "" << "tab" << "" << false;
        QTest::newRow("blank the first time, Enter: hidden") << false << "" << "enter" << "" << false;
        QTest::newRow("blank, Tab: hidden") << true << "" << "tab" << "" << false;
        QTest::newRow("the last search again, Tab") << true << "3" << "tab" << "3" << false;
        QTest::newRow("the last search again, Enter") << true << "3" << "enter" << "3" << false;
        QTest::newRow("another") << true << "5" << "tab" << "5" << false;
        QTest::newRow("not found: stays, with the focus") << true << "9" << "tab" << "" << true;
    }

    void aSearchBoxActsWhateverItHolds()
    {
        QFETCH(bool, searchedBefore);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QMdiArea area;
        auto *form = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Buscar"), form);
        auto *search = new QLineEdit(form);
        search->move(0, 40);
        auto *other = new QLineEdit(form);
        other->move(0, 80);
        area.addSubWindow(form);
        QString found;
        onLeave(search, this, [&]() -> bool {
            const QString text = search->text().trimmed();
            if (text == u"9")
                throw UserError(QStringLiteral("Cliente no encontrado."));
            if (!text.isEmpty())
                found = text;
            search->hide();
            return true;
        });
        connect(button, &QPushButton::clicked, this, [search] {
            search->clear();
            showForEntry({search});
        });
        search->hide();
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        if (searchedBefore) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), search);
            QTest::keyClicks(search, QStringLiteral("3"));
            QTest::keyClick(search, Qt::Key_Return);
            QCOMPARE(found, QStringLiteral("3"));
            QVERIFY(search->isHidden());
            found.clear();
        }

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(search->isVisible());
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, typed);
        QTest::keyClick(search, key == u"tab" ? Qt::Key_Tab : Qt::Key_Return);
        QTEST(found, "found");
        QTEST(search->isVisible(), "shown");
        if (search->isVisible()) {
            QCOMPARE(QApplication::focusWidget(), search);
            QCOMPARE(messages->texts(), QStringList{QStringLiteral("Cliente no encontrado.")});
        }
    }

    // A value set by code in a bound box (a hand-over writing the row, or the
    // box) acts once when the clerk leaves the box, not again when the clerk
    // passes through it later.
    void aValueSetByCodeInABoundBoxActsOnce_data()
    {
        QTest::addColumn<bool>("throughRow");
        QTest::newRow("the row's field") << true;
        QTest::newRow("the box") << false;
    }

    void aValueSetByCodeInABoundBoxActsOnce()
    {
        QFETCH(bool, throughRow);
        const std::unique_ptr<Dataset> ds = statuses();
        QWidget form;
        auto *box = new QLineEdit(&form);
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        Binder binder(ds.get());
        binder.bind(box, QStringLiteral("descripcion"));
        QStringList seen;
        onLeave(box, this, [&seen, box] { seen << box->text(); });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setFocus(Qt::TabFocusReason);
        if (throughRow) {
            ds->edit();
            ds->setValue(QStringLiteral("descripcion"), QStringLiteral("Traspasado"));
        } else {
            box->setText(QStringLiteral("Traspasado"));
        }
        QCOMPARE(box->text(), QStringLiteral("Traspasado"));
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(seen, QStringList{QStringLiteral("Traspasado")});
        ds->cancel();
    }

    // The program putting the focus into a control of a window already
    // closed (a rule's or a timer's late setFocus: the window is hidden, not
    // yet gone, inside the frame that still has the focus) runs none of the
    // rules of the box the clerk left there, whatever it holds: into the box
    // itself, or into another control of that window, and then into another
    // window's box.
    void aCodeSetFocusIntoAClosedWindowRunsNoRule_data()
    {
        QTest::addColumn<bool>("intoTheBox"); // else into the window's next control
        QTest::newRow("into the box") << true;
        QTest::newRow("into another control of the window") << false;
    }

    void aCodeSetFocusIntoAClosedWindowRunsNoRule()
    {
        QFETCH(bool, intoTheBox);
        QMdiArea area;
        auto *form = new QWidget;
        auto *box = new QLineEdit(form);
        auto *next = new QLineEdit(form);
        next->move(0, 40);
        QMdiSubWindow *frame = area.addSubWindow(form);
        auto *otherForm = new QWidget;
        auto *otherBox = new QLineEdit(otherForm);
        area.addSubWindow(otherForm);
        int runs = 0;
        onLeave(box, this, [&runs] { ++runs; });
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(frame);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("41"));
        frame->close();
        QVERIFY(!form->isVisible());
        (intoTheBox ? box : next)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        otherBox->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(otherBox, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestLeaveNotice)
#include "tst_leavenotice.moc"
