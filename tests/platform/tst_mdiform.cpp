#include "mdiframe.h"
#include "modalanswer.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/navigator.h"
#include "widgetsuite.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// A working window with one dataset, as the later windows are.
class VentanaPrueba : public MdiForm
{
    Q_OBJECT
public:
    explicit VentanaPrueba(Dataset *ds, Dataset *detail = nullptr)
        : edit(new QLineEdit(this)), grid(new DataGrid(this))
    {
        grid->move(0, 40);
        setNavigatorDataset(ds);
        if (detail) {
            grid->setDataset(detail);
            bindNavigatorToGrid(grid, detail);
        }
        resize(300, 200);
    }
    QLineEdit *edit;
    DataGrid *grid;
};

// A window whose detail grid sits on a page of its own, behind a page with
// an edit, as the windows with tabs have it.
class VentanaPaginas : public MdiForm
{
    Q_OBJECT
public:
    VentanaPaginas(Dataset *ds, Dataset *detail, bool backOnLeave)
        : edit(new QLineEdit(this)), tabs(new QTabWidget(this)), grid(new DataGrid)
    {
        tabs->addTab(new QLineEdit, QStringLiteral("Datos"));
        tabs->addTab(grid, QStringLiteral("Detalle"));
        tabs->setGeometry(0, 30, 300, 170);
        setNavigatorDataset(ds);
        grid->setDataset(detail);
        bindNavigatorToGrid(grid, detail, backOnLeave);
        resize(300, 200);
    }
    QLineEdit *edit; // beside the pages
    QTabWidget *tabs;
    DataGrid *grid;
};

// A record in boxes, as the document windows have it: a resource's
// description, whose leave rule works out another field of the row (as the
// hours of a service request are worked out from its times) and refuses
// "99", and its cost, a number.
class VentanaFicha : public MdiForm
{
    Q_OBJECT
public:
    explicit VentanaFicha(Dataset *ds)
        : descripcion(new QLineEdit(this)), costo(new QLineEdit(this)), otro(new QLineEdit(this))
    {
        costo->move(0, 40);
        otro->move(0, 80);
        auto *binder = new Binder(ds, this);
        binder->bind(descripcion, QStringLiteral("descripcion"));
        binder->bind(costo, QStringLiteral("costo_labor_directa"));
        onLeave(descripcion, this, [ds, this] {
            if (descripcion->text() == u"99")
                throw UserError(QStringLiteral("Descripción no válida."));
            ds->setValue(QStringLiteral("disponible"),
                         descripcion->text().startsWith(u"Baja") ? QStringLiteral("N") : QStringLiteral("S"));
        });
        setNavigatorDataset(ds);
        resize(300, 200);
    }
    QLineEdit *descripcion;
    QLineEdit *costo;
    QLineEdit *otro;
};

// Registers the test window under its class name, for the frame to open.
std::function<void()> registerTestWindow(Forms::Factory factory)
{
    return [factory = std::move(factory)] { Forms::registerForm(QStringLiteral("TFPrueba"), factory); };
}
VentanaPrueba *openTestWindow() { return static_cast<VentanaPrueba *>(AbreForma(QStringLiteral("TFPrueba"))); }

// Types into the grid's current cell as a clerk does: the first key opens
// the cell, the others go to its editor.
void typeIntoCell(DataGrid *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// The cell editor open now (a closed one lingers hidden until deleted).
QLineEdit *openEditor(const DataGrid *grid)
{
    for (QLineEdit *edit : grid->viewport()->findChildren<QLineEdit *>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

} // namespace

// Working windows: opened by class in the frame, their grids and the shared navigator.
class TestMdiForm : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void abreFormaReusesRestoresAndForgetsClosedWindows()
    {
        auto ds = statuses();
        int created = 0;
        MdiFrame f(
            [&] {
                Forms::registerForm(QStringLiteral("TFPrueba"), [&] {
                    ++created;
                    return new VentanaPrueba(ds.get());
                });
                Forms::registerForm(QStringLiteral("TFOtra"), [] { return new QWidget; });
            },
            QSize(900, 600));

        QWidget *first = AbreForma(QStringLiteral("TFPrueba"));
        QVERIFY(first);
        QCOMPARE(first->parentWidget()->pos(), QPoint(0, 0));
        QCOMPARE(f.nav.dataset(), ds.get());
        QCOMPARE(Forms::instance(QStringLiteral("TFPrueba")), first);
        QVERIFY(AbreForma(QStringLiteral("TFOtra")));
        QCOMPARE(Forms::openWindows().size(), 2);

        auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        sub->showMaximized();
        QCOMPARE(AbreForma(QStringLiteral("TFPrueba")), first);
        QCOMPARE(created, 1);
        QVERIFY(!sub->isMaximized());
        QCOMPARE(f.area->currentSubWindow(), sub);
        sub->showMinimized();
        AbreForma(QStringLiteral("TFPrueba"));
        QVERIFY(!sub->isMinimized());
        QVERIFY(f.frame.updatesEnabled());

        sub->close();
        QVERIFY(!Forms::instance(QStringLiteral("TFPrueba")));
        QVERIFY(!f.nav.dataset());
        QWidget *second = AbreForma(QStringLiteral("TFPrueba"));
        QCOMPARE(created, 2);
        QVERIFY(second != first);
        QVERIFY(!AbreForma(QStringLiteral("TFDesconocida")));
    }

    void creationFailureReachesTheCallerAndFreesTheFrame()
    {
        MdiFrame f([] {
            Forms::registerForm(QStringLiteral("TFRota"), []() -> QWidget * {
                throw UserError(QStringLiteral("No se pudo abrir."));
            });
        });
        QVERIFY_THROWS_EXCEPTION(UserError, AbreForma(QStringLiteral("TFRota")));
        QVERIFY(f.frame.updatesEnabled());
        QVERIFY(Forms::openWindows().isEmpty());
    }

    void gridFocusRebindsTheNavigator()
    {
        auto header = statuses();
        auto detail = statuses();
        MdiFrame f(registerTestWindow([&] { return new VentanaPrueba(header.get(), detail.get()); }));
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));

        auto *form = openTestWindow();
        QCOMPARE(f.nav.dataset(), header.get());
        form->grid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.nav.dataset(), detail.get());
        form->edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.nav.dataset(), header.get());
    }

    // The navigator leaves a grid the user left, whatever the window says
    // about moves to its other controls: its page put away, the focus gone
    // to nothing. Coming back to the grid binds it again.
    void navigatorLeavesAGridPutAway_data()
    {
        QTest::addColumn<bool>("backOnLeave");
        QTest::addColumn<bool>("byPage"); // else the focus goes to nothing
        QTest::newRow("page, back on leave") << true << true;
        QTest::newRow("page, staying") << false << true;
        QTest::newRow("nothing, back on leave") << true << false;
        QTest::newRow("nothing, staying") << false << false;
    }

    void navigatorLeavesAGridPutAway()
    {
        QFETCH(bool, backOnLeave);
        QFETCH(bool, byPage);
        auto header = statuses();
        auto detail = statuses();
        MdiFrame f([&] {
            Forms::registerForm(QStringLiteral("TFPaginas"),
                                [&] { return new VentanaPaginas(header.get(), detail.get(), backOnLeave); });
        });
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = static_cast<VentanaPaginas *>(AbreForma(QStringLiteral("TFPaginas")));
        form->tabs->setCurrentIndex(1);
        form->grid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.nav.dataset(), detail.get());
        if (byPage) {
            form->edit->setFocus(Qt::MouseFocusReason);
            QCOMPARE(f.nav.dataset(), backOnLeave ? header.get() : detail.get());
            form->tabs->setCurrentIndex(0);
        } else {
            form->grid->clearFocus();
        }
        QCOMPARE(f.nav.dataset(), header.get());
        form->tabs->setCurrentIndex(1);
        form->grid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.nav.dataset(), detail.get());
    }

    // A window without data of its own leaves nothing for the navigator to
    // act on, a working window or not; the other window gets it back.
    void windowWithoutDataDisablesTheNavigator()
    {
        auto ds = statuses();
        MdiFrame f([&] {
            Forms::registerForm(QStringLiteral("TFPrueba"), [&] { return new VentanaPrueba(ds.get()); });
            Forms::registerForm(QStringLiteral("TFReporte"), [] { return new MdiForm; });
            Forms::registerForm(QStringLiteral("TFOtra"), [] { return new QWidget; });
        });
        for (const QString &other : {QStringLiteral("TFReporte"), QStringLiteral("TFOtra")}) {
            openTestWindow();
            QCOMPARE(f.nav.dataset(), ds.get());
            AbreForma(other);
            QVERIFY(!f.nav.dataset());
            QVERIFY(!f.nav.button(Navigator::Delete)->isEnabled());
        }
        openTestWindow();
        QCOMPARE(f.nav.dataset(), ds.get());
    }

    void leavingTheGridPostsItsRow()
    {
        auto ds = resources();
        auto detail = resources();
        MdiFrame f(registerTestWindow([&] {
            auto *w = new VentanaPrueba(ds.get(), detail.get());
            w->postWhenLeaving(w->grid, detail.get());
            return w;
        }));
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = openTestWindow();
        form->grid->setFocus(Qt::MouseFocusReason);
        QVERIFY(form->grid->model()->setData(form->grid->model()->index(0, 2), QStringLiteral("Juan P.")));
        form->edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(detail->state(), Dataset::State::Browse);
        QCOMPARE(storedResource(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Juan P."));

        form->grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->grid, Qt::Key_Insert);
        QCOMPARE(detail->state(), Dataset::State::Insert);
        form->edit->setFocus(Qt::TabFocusReason); // nothing typed: the row goes
        QCOMPARE(detail->state(), Dataset::State::Browse);
        QVERIFY(messages->texts().isEmpty());
    }

    // Going from the grid to the boxes of its current row is no leaving
    // the row: a new row stays, and what is typed there is that row's.
    void theRowsDetailBoxesKeepTheRow()
    {
        auto ds = resources();
        auto detail = resources();
        QLineEdit *codigo = nullptr;
        QLineEdit *descripcion = nullptr;
        MdiFrame f(registerTestWindow([&] {
            auto *w = new VentanaPrueba(ds.get(), detail.get());
            w->postWhenLeaving(w->grid, detail.get());
            auto *binder = new Binder(detail.get(), w);
            codigo = new QLineEdit(w);
            descripcion = new QLineEdit(w);
            binder->bind(codigo, QStringLiteral("codigo_recurso"));
            binder->bind(descripcion, QStringLiteral("descripcion"));
            return w;
        }));
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = openTestWindow();
        const QString first = storedResource(1, QStringLiteral("descripcion")).toString();
        form->grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->grid, Qt::Key_Insert);
        descripcion->setFocus(Qt::MouseFocusReason);
        QCOMPARE(detail->state(), Dataset::State::Insert);
        QCOMPARE(f.nav.dataset(), detail.get());
        QTest::keyClicks(descripcion, QStringLiteral("Nota nueva"));
        codigo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(codigo, QStringLiteral("77"));
        QCOMPARE(detail->state(), Dataset::State::Insert);
        form->grid->setFocus(Qt::MouseFocusReason);
        form->edit->setFocus(Qt::TabFocusReason); // leaving the grid posts the row typed into
        QCOMPARE(detail->state(), Dataset::State::Browse);
        QCOMPARE(storedResource(77, QStringLiteral("descripcion")).toString(), QStringLiteral("Nota nueva"));
        QCOMPARE(storedResource(1, QStringLiteral("descripcion")).toString(), first);
        QVERIFY(messages->texts().isEmpty());
        fixture->exec(QStringLiteral("delete from recurso where codigo_compania = '01' and codigo_recurso = 77"));
    }

    // --- what the clerk typed, whatever ends the typing

    // A cell still being typed over a stored row is a change of the row: the
    // navigator's ✓ stores it and ✗ drops it, clicked as the clerk clicks them
    // (the buttons take no focus: the cell is never left).
    void theNavigatorActsOnACellStillBeingTyped_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("stores");
        QTest::newRow("✓ stores it") << int(Navigator::Post) << true;
        QTest::newRow("✗ drops it") << int(Navigator::Cancel) << false;
    }

    void theNavigatorActsOnACellStillBeingTyped()
    {
        QFETCH(int, button);
        QFETCH(bool, stores);
        auto ds = resources();
        const int code = ds->valueAt(1, QStringLiteral("codigo_recurso")).toInt();
        const QString before = storedResource(code, QStringLiteral("descripcion")).toString();
        MdiFrame f(registerTestWindow([&] { return new VentanaPrueba(ds.get(), ds.get()); }));
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = openTestWindow();
        form->grid->setDataset(ds.get(), resourceColumns());
        form->grid->setFocus(Qt::TabFocusReason);
        const QModelIndex cell = form->grid->model()->index(1, 1);
        form->grid->setCurrentIndex(cell);
        typeIntoCell(form->grid, QStringLiteral("Tecnico Uno"));
        QToolButton *clicked = f.nav.button(Navigator::Button(button));
        QVERIFY(clicked->isEnabled());
        QTest::mouseClick(clicked, Qt::LeftButton);
        const QString shown = stores ? QStringLiteral("Tecnico Uno") : before;
        QCOMPARE(storedResource(code, QStringLiteral("descripcion")).toString(), shown);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QVERIFY(!openEditor(form->grid));
        QCOMPARE(form->grid->cellText(cell), shown);
        QVERIFY(!f.nav.button(Navigator::Post)->isEnabled());
        QVERIFY(messages->texts().isEmpty());
        fixture->exec(QStringLiteral("update recurso set descripcion = ? where codigo_compania = '01'"
                                     " and codigo_recurso = ?"),
                      {before, code});
    }

    // A text its column refuses, caught by ✓: told once, in a message box
    // answered with Enter, then never again on later moves of the focus; the
    // cell stays open with the text selected, so that what the clerk types
    // next replaces it. Nothing is stored until it is right.
    void aRefusalCaughtBySavingIsToldOnce()
    {
        Messages::install(std::make_unique<BoxMessages>());
        auto ds = resources();
        const int code = ds->valueAt(1, QStringLiteral("codigo_recurso")).toInt();
        const QString before = storedResource(code, QStringLiteral("descripcion")).toString();
        const QVariant cost = storedResource(code, QStringLiteral("costo_labor_directa"));
        MdiFrame f(registerTestWindow([&] { return new VentanaPrueba(ds.get(), ds.get()); }));
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = openTestWindow();
        DataGrid *grid = form->grid;
        grid->setDataset(ds.get(), resourceColumns());
        KeyAnswers answers;
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(1, 1));
        typeIntoCell(grid, QStringLiteral("Tecnico Dos"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        grid->setCurrentIndex(grid->model()->index(1, 3));
        typeIntoCell(grid, QStringLiteral("abc"));
        QCOMPARE(answers.texts, QStringList());
        QTest::mouseClick(f.nav.button(Navigator::Post), Qt::LeftButton);
        QCOMPARE(answers.texts.size(), 1);
        QTRY_VERIFY(openEditor(grid) && QApplication::focusWidget() == openEditor(grid));
        QLineEdit *editor = openEditor(grid);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QCOMPARE(editor->selectedText(), QStringLiteral("abc"));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(storedResource(code, QStringLiteral("descripcion")).toString(), before);

        QTest::keyClicks(editor, QStringLiteral("4"));
        QCOMPARE(editor->text(), QStringLiteral("4"));
        QTest::mouseClick(f.nav.button(Navigator::Post), Qt::LeftButton);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(storedResource(code, QStringLiteral("descripcion")).toString(), QStringLiteral("Tecnico Dos"));
        QVERIFY(sameValue(storedResource(code, QStringLiteral("costo_labor_directa")), 4));
        form->edit->setFocus(Qt::MouseFocusReason);
        grid->setFocus(Qt::MouseFocusReason);
        QTest::qWait(50);
        QCOMPARE(answers.texts.size(), 1);
        fixture->exec(QStringLiteral("update recurso set descripcion = ?, costo_labor_directa = ?"
                                     " where codigo_compania = '01' and codigo_recurso = ?"),
                      {before, cost, code});
    }

    // Closing a window that holds what the clerk typed asks, in a real
    // question answered with the keys; "Sí" saves what the clerk typed as a
    // save does: the rule of the box the clerk was in runs first, though the
    // question held the focus, and a refusal (the rule's, or the field's as
    // the clerk typed) is told once and keeps the window, the text and the
    // focus. "No" drops it, "Cancelar" stays.
    void closingAsksAndSavesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("refusal"); // told after the question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stores");
        QTest::addColumn<QString>("disponible"); // stored once the window is gone
        QTest::newRow("Sí: its rule runs, then the row is saved")
            << "descripcion" << "Baja temporal" << int(QMessageBox::Yes) << "" << true << true << "N";
        QTest::newRow("Sí on a text its rule refuses")
            << "descripcion" << "99" << int(QMessageBox::Yes) << "Descripción no válida." << false << false << "";
        QTest::newRow("Sí on a text its field refuses")
            << "costo" << "abc" << int(QMessageBox::Yes) << "*" << false << false << "";
        QTest::newRow("No drops it") << "descripcion" << "Baja temporal" << int(QMessageBox::No) << "" << true
                                     << false << "";
        QTest::newRow("No drops a refused text") << "costo" << "abc" << int(QMessageBox::No) << "" << true << false
                                                 << "";
        QTest::newRow("Cancelar stays") << "descripcion" << "Baja temporal" << int(QMessageBox::Cancel) << ""
                                        << false << false << "";
    }

    void closingAsksAndSavesWhatWasTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, refusal);
        QFETCH(bool, closes);
        QFETCH(bool, stores);
        QFETCH(QString, disponible);
        Messages::install(std::make_unique<BoxMessages>());
        auto ds = resources();
        const int code = ds->valueAt(0, QStringLiteral("codigo_recurso")).toInt();
        const auto stored = [&](const char *field) { return storedResource(code, QString::fromLatin1(field)); };
        const QStringList before{stored("descripcion").toString(), stored("disponible").toString(),
                                 stored("costo_labor_directa").toString()};
        VentanaFicha *form = nullptr;
        MdiFrame f([&] {
            Forms::registerForm(QStringLiteral("TFFicha"), [&] { return form = new VentanaFicha(ds.get()); });
        });
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        AbreForma(QStringLiteral("TFFicha"));
        QLineEdit *edit = box == u"costo" ? form->costo : form->descripcion;
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, typed);
        KeyAnswers answers({QMessageBox::StandardButton(answer)});
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        sub->close(); // as the close box does
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.value(0), QStringLiteral("¿Desea guardar los cambios?"));
        QCOMPARE(answers.texts.size(), refusal.isEmpty() ? 1 : 2);
        if (!refusal.isEmpty() && refusal != u"*")
            QCOMPARE(answers.texts.value(1), refusal);
        QCOMPARE(Forms::openWindows().isEmpty(), closes);
        if (!closes) {
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->text(), typed);
            if (!refusal.isEmpty())
                QCOMPARE(edit->selectedText(), typed);
            ds->cancel();
            sub->close();
        }
        if (stores) {
            QCOMPARE(stored("descripcion").toString(), typed);
            QCOMPARE(stored("disponible").toString(), disponible);
        } else {
            QCOMPARE((QStringList{stored("descripcion").toString(), stored("disponible").toString(),
                                  stored("costo_labor_directa").toString()}),
                     before);
        }
        fixture->exec(QStringLiteral("update recurso set descripcion = ?, disponible = ? where codigo_compania = '01'"
                                     " and codigo_recurso = ?"),
                      {before.value(0), before.value(1), code});
    }
};

QTEST_MAIN(TestMdiForm)
#include "tst_mdiform.moc"
