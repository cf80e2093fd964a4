/*
 * Exercises the widget layer against one test database opened in initTestCase: DatasetModel and
 * DataGrid over Dataset queries, Binder tying plain Qt controls to fields, and Navigator buttons.
 * Other cases cover FieldRules and NumberText conversions, AbreForma opening registered MDI
 * windows, Controls' lookup helpers and MenuPath. Before each case, init installs
 * ScriptedMessages, so message boxes are recorded in order and answered from a script. The grid
 * keyboard cases drive a shown, active grid with key clicks and read results both from the dataset
 * and straight from the database through the fixture.
 */
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/db/columns.h"
#include "platform/numbertext.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/fieldrules.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/menupath.h"
#include "platform/widgets/navigator.h"
#include "platform/widgets/stringgrid.h"
#include "platform/translation.h"
#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A working window with one dataset, as the later windows are.
class VentanaPrueba : public MdiForm
{
    Q_OBJECT
public:
    // The navigator dataset is the header. When a detail is given, the grid shows it and
    // bindNavigatorToGrid lets the shared navigator switch to the detail while the grid has focus.
    // The grid sits below the line edit so the two do not overlap.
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

// An MDI frame with the shared navigator and one test window registered.
struct Frame
{
    // The frame is declared before the area, so the area's parent already exists when the member
    // initialiser runs.
    QMainWindow frame;
    QMdiArea *area = new QMdiArea(&frame);
    Navigator nav;

    // makeShared is called before any form opens, so forms opened through AbreForma bind to this
    // navigator.
    explicit Frame(Forms::Factory factory)
    {
        frame.setCentralWidget(area);
        nav.makeShared();
        Forms::setFrame(&frame, area);
        Forms::registerForm(QStringLiteral("TFPrueba"), std::move(factory));
        frame.show();
    }
    // Clears the frame and every registration, so the next case starts with no registered forms.
    ~Frame()
    {
        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }
    // The cast holds because the only factory registered under this name builds a VentanaPrueba.
    VentanaPrueba *open() { return static_cast<VentanaPrueba *>(AbreForma(QStringLiteral("TFPrueba"))); }
};

} // namespace

// The widget layer: the table model, data grids, the binder, the navigator,
// string grids, control kinds, windows opened by class, menu paths.
class TestWidgets : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    // Connection named "widgets"; cleanupTestCase drops this handle before removing the
    // connection.
    QSqlDatabase db;
    // Replaced for each case by init.
    ScriptedMessages *messages = nullptr;

    // The statuses of company 01 (codes 0 to 4), written back by key.
    std::unique_ptr<Dataset> statuses()
    {
        // The :cia parameter is bound before open. Both code columns form the update key, so post
        // writes the row back by key.
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio, descripcion, estado"
                               " from status_servicio where codigo_compania = :cia order by codigo_status_servicio"));
        ds->setParam(QStringLiteral("cia"), QStringLiteral("01"));
        ds->setUpdateTable(QStringLiteral("status_servicio"),
                           {QStringLiteral("codigo_compania"), QStringLiteral("codigo_status_servicio")});
        ds->open();
        return ds;
    }

    // The resources of company 01, written back by key, shown in a grid as
    // code, description, flag and cost.
    std::unique_ptr<Dataset> resources()
    {
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_recurso, descripcion, disponible, costo_labor_directa"
                               " from recurso where codigo_compania = '01' order by codigo_recurso"));
        ds->setUpdateTable(QStringLiteral("recurso"), {QStringLiteral("codigo_compania"), QStringLiteral("codigo_recurso")});
        // Every inserted row gets company 01 at once, so grid inserts only need the code.
        ds->onNewRecord([](Dataset &d) { d.setValue(QStringLiteral("codigo_compania"), QStringLiteral("01")); });
        ds->open();
        return ds;
    }
    // The order fixes the grid column indexes used by the tests: 0 code, 1 description, 2 flag, 3
    // cost.
    static QList<GridColumn> resourceColumns()
    {
        return {{QStringLiteral("codigo_recurso"), QStringLiteral("Código")},
                {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                {QStringLiteral("disponible"), QStringLiteral("Disponible")},
                {QStringLiteral("costo_labor_directa"), QStringLiteral("Labor Directa")}};
    }
    // A grid over the resources, shown, active and with the focus.
    static std::unique_ptr<DataGrid> resourceGrid(Dataset *ds)
    {
        // A failed activation only warns, because QVERIFY returns without a value and cannot be
        // used in a function returning a pointer.
        auto grid = std::make_unique<DataGrid>();
        grid->setDataset(ds, resourceColumns());
        grid->resize(600, 300);
        grid->show();
        if (!QTest::qWaitForWindowActive(grid.get()))
            qWarning("the grid's window did not become active");
        grid->setFocus();
        return grid;
    }
    // Reads straight from the database, bypassing the dataset. The field name is spliced into the
    // SQL and the code is bound. A missing row gives a null value, which the delete test relies
    // on.
    QVariant storedResource(int code, const QString &field) const
    {
        return fixture->scalar(
            QStringLiteral("select %1 from recurso where codigo_compania = '01' and codigo_recurso = ?").arg(field),
            {code});
    }
    // The cell editor open now (a closed one lingers hidden until deleted).
    static QLineEdit *openEditor(const DataGrid &grid)
    {
        // Only the visible editor counts, so a hidden one from an earlier edit is skipped.
        for (QLineEdit *edit : grid.viewport()->findChildren<QLineEdit *>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    // Types into the cell as a user does: the editor opens on the first key,
    // Enter closes it.
    static void typeInto(DataGrid &grid, int row, int column, const QString &text)
    {
        // If no editor opened, QVERIFY records the failure and returns from this void helper.
        // selectAll makes the typed text replace the old one. processEvents lets the queued commit
        // and cursor move finish before the caller checks.
        const QModelIndex index = grid.model()->index(row, column);
        grid.setCurrentIndex(index);
        grid.edit(index);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A missing row gives an empty string, which the navigator delete test checks.
    QString storedDescription(int code) const
    {
        return fixture
            ->scalar(QStringLiteral("select descripcion from status_servicio where codigo_compania = '01'"
                                    " and codigo_status_servicio = ?"),
                     {code})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<TestDatabase>();
        db = fixture->connect(QStringLiteral("widgets"));
    }
    void cleanupTestCase()
    {
        // The handle is dropped before removeDatabase, since Qt warns when a connection still in
        // use is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("widgets"));
        fixture.reset();
    }
    // Each case gets a fresh recorder, so texts() and shown list only that case's messages;
    // unanswered questions count as No.
    void init() { messages = &ScriptedMessages::install(); }

    // --- the table model

    void modelFollowsEveryChangeOfTheDataset()
    {
        // The tester checks every model signal against the model's state through all the changes
        // below and reports inconsistencies as test failures.
        auto ds = statuses();
        DatasetModel model(ds.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("descripcion"));

        // insert appends the new row at index 5, and setData fills that pending row.
        ds->insert();
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(model.setData(model.index(5, 1), 9));
        QVERIFY(model.setData(model.index(5, 0), QStringLiteral("01")));
        QVERIFY(model.setData(model.index(5, 2), QStringLiteral("Nueva")));
        QCOMPARE(model.index(5, 2).data().toString(), QStringLiteral("Nueva"));
        ds->post();
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(storedDescription(9), QStringLiteral("Nueva"));

        // A cancelled insert removes its temporary row again: still 6.
        ds->insert();
        ds->cancel();
        QCOMPARE(model.rowCount(), 6);

        // The filter hides the "Nueva" row (6 to 5). After unfiltering, last and remove delete it
        // for good, leaving 5.
        ds->setFilter([](const RowView &row) { return row.text(QStringLiteral("descripcion")) != u"Nueva"; });
        ds->setFiltered(true);
        QCOMPARE(model.rowCount(), 5);
        ds->setFiltered(false);
        ds->last();
        ds->remove();
        QCOMPARE(model.rowCount(), 5);
        // Closing empties the model and reopening refills it. Destroying the dataset while the
        // model lives must leave the model empty rather than dangling.
        ds->close();
        QCOMPARE(model.rowCount(), 0);
        ds->open();
        QCOMPARE(model.rowCount(), 5);
        ds.reset();
        QCOMPARE(model.rowCount(), 0);
    }

    // Model columns follow the GridColumn list: 0 is descripcion, and 1 is the code, marked
    // read-only by the fourth argument. Writing a cell moves the dataset to that row and starts an
    // edit, but nothing is stored until another row's cell is written. That posts row 2, and
    // storedDescription(2) changes only then.
    void editingACellWritesTheFieldAndLeavingTheRowPostsIt()
    {
        auto ds = statuses();
        DatasetModel model(ds.get());
        model.setColumns({GridColumn{QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                          GridColumn{QStringLiteral("codigo_status_servicio"), QStringLiteral("Código"), 0, true}});
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(model.setData(model.index(2, 0), QStringLiteral("Cerrada")));
        QCOMPARE(ds->currentIndex(), 2);
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(storedDescription(2), QStringLiteral("Cerrado"));
        QVERIFY(model.setData(model.index(3, 0), QStringLiteral("Cancelada")));
        QCOMPARE(storedDescription(2), QStringLiteral("Cerrada"));
        // Drops the pending edit that the write to row 3 started.
        ds->cancel();
    }

    // The list comes from company 01 and the rows from company 02. The column shows the list's
    // description for the key, while EditRole returns the key itself: row 1 holds key 1, shown as
    // "Autorizado". The combo editor lists the five list rows, and choosing "Anulado" stores key
    // 4.
    void lookupColumnShowsTheListTextAndStoresTheKey()
    {
        auto list = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_status_servicio, descripcion from status_servicio"
                               " where codigo_compania = '01'"));
        list->open();
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio from status_servicio"
                               " where codigo_compania = '02' order by codigo_status_servicio"));
        ds->open();
        DataGrid grid;
        grid.setDataset(ds.get(), {GridColumn::lookup(QStringLiteral("codigo_status_servicio"), QStringLiteral("Status"),
                                                      list.get(), QStringLiteral("codigo_status_servicio"),
                                                      QStringLiteral("descripcion"))});
        QAbstractItemModel *model = grid.model();
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Autorizado"));
        QCOMPARE(model->index(1, 0).data(Qt::EditRole).toInt(), 1);

        grid.show();
        grid.setCurrentIndex(model->index(1, 0));
        grid.edit(model->index(1, 0));
        auto *combo = grid.findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->currentText(), QStringLiteral("Autorizado"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Anulado")));
        // setModelData commits the combo's choice directly, without closing the editor through the
        // view.
        grid.itemDelegate()->setModelData(combo, model, model->index(1, 0));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 4);
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Anulado"));
        ds->cancel();
    }

    void gridAndDatasetShareTheCurrentRow()
    {
        auto ds = statuses();
        DataGrid grid;
        grid.setDataset(ds.get());
        grid.show();
        // Moving the dataset moves the grid's current row, and setting the grid's current index
        // moves the dataset: the link goes both ways.
        ds->moveTo(3);
        QCOMPARE(grid.currentIndex().row(), 3);
        grid.setCurrentIndex(grid.model()->index(1, 2));
        QCOMPARE(ds->currentIndex(), 1);
        QCOMPARE(grid.selectedField(), QStringLiteral("descripcion"));
        grid.edit(grid.currentIndex());
        auto *cellEditor = grid.findChild<QLineEdit *>();
        QVERIFY(cellEditor);
        // The cell editor is classed as Other, so Enter pressed in it stays with the grid.
        QCOMPARE(Controls::kindOf(cellEditor), Controls::Kind::Other); // Enter stays with the grid
        grid.closePersistentEditor(grid.currentIndex());

        ds->insert();
        // The inserted row appears after the 5 existing ones, at index 5; cancelling brings the
        // count back to 5.
        QCOMPARE(grid.currentIndex().row(), 5);
        grid.setCurrentIndex(grid.model()->index(5, 2));
        // setSelectedFieldText writes to the field under the current column of the current row.
        grid.setSelectedFieldText(QStringLiteral("Otra"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Otra"));
        ds->cancel();
        QCOMPARE(grid.model()->rowCount(), 5);
    }

    void gridTakesAnotherDatasetWhileShowingOne()
    {
        auto first = statuses();
        auto third = statuses();
        DataGrid grid;
        grid.setDataset(first.get());
        grid.show();
        grid.setCurrentIndex(grid.model()->index(2, 1));

        auto second = statuses();
        second->moveTo(4);
        grid.setDataset(second.get());
        // The grid must have dropped every link to the first dataset when it took the second, so
        // destroying the first is harmless.
        first.reset(); // the list the grid showed before goes away
        QCOMPARE(grid.dataset(), second.get());
        QCOMPARE(grid.model()->rowCount(), 5);
        // The grid takes the new dataset's current row (4) instead of keeping row 2 from before.
        QCOMPARE(grid.currentIndex().row(), 4);
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QCOMPARE(second->currentIndex(), 1);

        // Detaching with nullptr allows the second dataset to be destroyed before the grid takes a
        // third.
        grid.setDataset(nullptr);
        QCOMPARE(grid.dataset(), nullptr);
        second.reset();
        grid.setDataset(third.get());
        QCOMPARE(grid.model()->rowCount(), 5);
    }

    // --- the binder

    void boundControlsShowTheCurrentRow()
    {
        auto ds = statuses();
        QLineEdit edit;
        QPlainTextEdit memo;
        QCheckBox check;
        QComboBox values;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        binder.bind(&memo, QStringLiteral("descripcion"));
        // The check box stores "A" when checked and "I" when not; the combo shows "Activo" and
        // "Inactivo" while storing "A" and "I".
        binder.bind(&check, QStringLiteral("estado"), QStringLiteral("A"), QStringLiteral("I"));
        binder.bind(&values, QStringLiteral("estado"), {QStringLiteral("Activo"), QStringLiteral("Inactivo")},
                    {QStringLiteral("A"), QStringLiteral("I")});
        // Row 0 holds "Nuevo" with estado "A", so the check box starts checked and the combo on
        // "Activo".
        QCOMPARE(edit.text(), QStringLiteral("Nuevo"));
        QCOMPARE(Controls::dataField(&edit), QStringLiteral("descripcion"));
        QVERIFY(check.isChecked());
        QCOMPARE(values.currentText(), QStringLiteral("Activo"));

        ds->next();
        QCOMPARE(edit.text(), QStringLiteral("Autorizado"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Autorizado"));

        // One key puts the dataset in Edit and updates every control bound to the same field, the
        // memo included.
        QTest::keyClicks(&edit, QStringLiteral("s"));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Autorizados"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Autorizados"));
        check.setChecked(false);
        QCOMPARE(ds->text(QStringLiteral("estado")), QStringLiteral("I"));
        QCOMPARE(values.currentText(), QStringLiteral("Inactivo"));
        // Cancel restores both the field values and the controls that show them.
        ds->cancel();
        QCOMPARE(edit.text(), QStringLiteral("Autorizado"));
        QVERIFY(check.isChecked());
    }

    void typingIntoAnEmptyDatasetStartsAnInsertAndKeepsTheText()
    {
        // Company XX has no rows, so the dataset opens empty.
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio, descripcion, estado"
                               " from status_servicio where codigo_compania = 'XX'"));
        ds->onNewRecord([](Dataset &d) { d.setValue(QStringLiteral("estado"), QStringLiteral("A")); });
        ds->open();
        QLineEdit edit;
        QComboBox estado;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        // Without display texts the combo shows the stored values themselves.
        binder.bind(&estado, QStringLiteral("estado"), {QStringLiteral("A"), QStringLiteral("I")});
        // Typing into an empty dataset starts an insert. The typed text must survive the new row's
        // initial values, and onNewRecord's estado "A" must reach the combo.
        QTest::keyClicks(&edit, QStringLiteral("Ab"));
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(edit.text(), QStringLiteral("Ab"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Ab"));
        QCOMPARE(estado.currentText(), QStringLiteral("A"));
    }

    void emptyTextsAndBlankDatesStoreNull()
    {
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_proyecto, descripcion, fecha_inicio from projecto"
                               " order by codigo_compania, codigo_proyecto"));
        ds->open();
        QLineEdit masked;
        // The mask shows literal slashes, and they are stored with the digits.
        masked.setInputMask(QStringLiteral("99/99/9999"));
        QDateEdit date;
        Binder binder(ds.get());
        binder.bind(&masked, QStringLiteral("descripcion"));
        binder.bind(&date, QStringLiteral("fecha_inicio"));

        masked.setText(QStringLiteral("05032024"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("05/03/2024"));
        // An empty masked text stores null instead of the mask's bare separators.
        masked.setText(QString());
        QVERIFY(ds->value(QStringLiteral("descripcion")).isNull());
        date.setDate(QDate(2024, 3, 5));
        QCOMPARE(ds->date(QStringLiteral("fecha_inicio")), QDate(2024, 3, 5));
        // The date edit's minimum date stands for a blank date: the field becomes null and the
        // edit shows no text.
        date.setDate(date.minimumDate());
        QVERIFY(ds->value(QStringLiteral("fecha_inicio")).isNull());
        QCOMPARE(date.text().trimmed(), QString());
        ds->cancel();
    }

    // A whole date typed over the selected date replaces it at once: no
    // part of the old date stays, no half-typed date reaches the row.
    void aWholeDateTypedOverTheSelectedOneReplacesIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored");
        QTest::addColumn<QString>("message");
        // An empty message means no refusal is expected. The refused row expects the starting
        // date, 15/06/2025, to remain.
        QTest::newRow("with slashes") << "20/06/2025" << QDate(2025, 6, 20) << "";
        QTest::newRow("first of January") << "01/01/2020" << QDate(2020, 1, 1) << "";
        QTest::newRow("digits only") << "20062025" << QDate(2025, 6, 20) << "";
        QTest::newRow("short day and month, then Tab") << "1/6/2025\t" << QDate(2025, 6, 1) << "";
        QTest::newRow("a day that does not exist") << "31/02/2020\t" << QDate(2025, 6, 15)
                                                   << "La fecha 31/02/2020 no es válida.";
    }
    void aWholeDateTypedOverTheSelectedOneReplacesIt()
    {
        QFETCH(QString, typed);
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_proyecto, fecha_inicio from projecto"
                               " order by codigo_compania, codigo_proyecto"));
        ds->open();
        QWidget window;
        auto *date = new QDateEdit(&window);
        // The line edit gives Tab somewhere to move the focus to.
        new QLineEdit(&window); // somewhere for Tab to go
        Binder binder(ds.get());
        binder.bind(date, QStringLiteral("fecha_inicio"));
        date->setDate(QDate(2025, 6, 15));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QList<QDate> written;
        // Records every value written to the dataset, so half-typed dates would show up in the
        // list.
        connect(ds.get(), &Dataset::valueChanged, this, [&] { written << ds->date(QStringLiteral("fecha_inicio")); });
        // Ctrl+A selects the whole date, so the typed text replaces all of it.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        const bool tab = typed.endsWith(u'\t');
        // A trailing \t in the data means Tab is pressed after typing. This lets short forms such
        // as 1/6/2025 be completed when the focus leaves.
        QTest::keyClicks(date, tab ? typed.chopped(1) : typed);
        if (tab)
            QTest::keyClick(date, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QTEST(ds->date(QStringLiteral("fecha_inicio")), "stored");
        QTEST(date->date(), "stored");
        QFETCH(QDate, stored);
        // A stored date other than the starting one must have been written exactly once. When the
        // starting date remains (a refusal), nothing may have been written.
        QCOMPARE(written, stored == QDate(2025, 6, 15) ? QList<QDate>() : QList<QDate>{stored});
        // value(0) is an empty string when no message was shown, which matches the rows that
        // expect none.
        QTEST(messages->texts().value(0), "message");
        ds->cancel();
    }

    void dateColumnsShowAndEditAsDayMonthYear()
    {
        // Dates are written through the fixture as QDate; the grid and the bound edit both show
        // them as dd/MM/yyyy.
        fixture->exec(QStringLiteral("update projecto set fecha_inicio = ? where codigo_compania = '01'"),
                      {QDate(2025, 1, 15)});
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_localidad, codigo_proyecto, fecha_inicio from projecto"
                               " where codigo_compania = '01' order by codigo_localidad, codigo_proyecto"));
        ds->setUpdateTable(QStringLiteral("projecto"), {QStringLiteral("codigo_compania"),
                                                        QStringLiteral("codigo_localidad"),
                                                        QStringLiteral("codigo_proyecto")});
        ds->open();
        QVERIFY(!ds->isEmpty());
        // The keys are saved before editing so the stored row can be read back after the post.
        const QVariant project = ds->value(QStringLiteral("codigo_proyecto"));
        const QVariant location = ds->value(QStringLiteral("codigo_localidad"));

        DataGrid grid;
        grid.setDataset(ds.get(), {{QStringLiteral("fecha_inicio"), QStringLiteral("Inicio")}});
        QCOMPARE(grid.cellText(grid.model()->index(0, 0)), QStringLiteral("15/01/2025"));
        QLineEdit edit;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("fecha_inicio"));
        QCOMPARE(edit.text(), QStringLiteral("15/01/2025"));

        edit.setText(QStringLiteral("03/02/2026"));
        ds->post();
        const QVariant stored = fixture->scalar(
            QStringLiteral("select fecha_inicio from projecto where codigo_compania = '01' and codigo_localidad = ?"
                           " and codigo_proyecto = ?"),
            {location, project});
        // dateOf turns the stored value into a QDate, whatever form the database returned it in.
        QCOMPARE(DatasetModel::dateOf(stored), QDate(2026, 2, 3));
        QCOMPARE(edit.text(), QStringLiteral("03/02/2026"));
        QCOMPARE(grid.cellText(grid.model()->index(0, 0)), QStringLiteral("03/02/2026"));
        // SQLite keeps the ISO text: comparing it with a date parameter still finds the row.
        QCOMPARE(fixture->scalar(QStringLiteral("select count(*) from projecto where codigo_compania = '01'"
                                                " and fecha_inicio = ?"),
                                 {QDate(2026, 2, 3)})
                     .toInt(),
                 1);

        ds->edit();
        edit.setText(QStringLiteral("31/02/2026"));
        // An impossible date is refused at post as a UserError rather than stored.
        QVERIFY_THROWS_EXCEPTION(UserError, ds->post());
        ds->cancel();
    }

    void lookupComboStoresTheKeyAndFollowsItsList()
    {
        auto list = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_status_servicio, descripcion from status_servicio"
                               " where codigo_compania = :cia order by codigo_status_servicio"));
        list->setParam(QStringLiteral("cia"), QStringLiteral("01"));
        list->open();
        auto ds = statuses();
        ds->moveTo(2);
        QComboBox combo;
        Binder binder(ds.get());
        // The combo is filled from the list, shows the description for the current row's key and
        // stores the key when a line is chosen.
        binder.bindLookup(&combo, QStringLiteral("codigo_status_servicio"), list.get(),
                          QStringLiteral("codigo_status_servicio"), QStringLiteral("descripcion"));
        QCOMPARE(combo.count(), 5);
        QCOMPARE(combo.currentText(), storedDescription(2));

        // activated is emitted by hand because setCurrentIndex alone does not emit it, and only
        // activated writes the key.
        Q_EMIT combo.activated(combo.findText(QStringLiteral("Anulado")));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 4);
        ds->cancel();

        // When the list reopens with no rows, the combo empties and selects nothing.
        list->close();
        list->setParam(QStringLiteral("cia"), QStringLiteral("XX"));
        list->open();
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentIndex(), -1);
    }

    void refusedEditShowsTheErrorAndTheFieldAgain()
    {
        auto ds = statuses();
        // Any attempt to edit throws.
        ds->onBeforeEdit([](Dataset &) { throw UserError(QStringLiteral("No se puede modificar.")); });
        QLineEdit edit;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        // The keystroke starts an edit that is refused. The error shows once, the edit returns to
        // the field's text and the dataset stays in Browse.
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("No se puede modificar.")});
        QCOMPARE(edit.text(), QStringLiteral("Nuevo"));
        QCOMPARE(ds->state(), Dataset::State::Browse);
    }

    // --- the navigator

    void navigatorActsOnTheBoundDataset()
    {
        auto ds = statuses();
        Navigator nav;
        // With no dataset every button is disabled.
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QVERIFY(!nav.button(Navigator::Button(b))->isEnabled());
        nav.setDataset(ds.get());
        // On row 0 Prior is off and Next is on; in Browse, Post is off.
        QVERIFY(!nav.button(Navigator::Prior)->isEnabled());
        QVERIFY(nav.button(Navigator::Next)->isEnabled());
        QVERIFY(!nav.button(Navigator::Post)->isEnabled());

        nav.button(Navigator::Next)->click();
        QCOMPARE(ds->currentIndex(), 1);
        QVERIFY(nav.button(Navigator::Prior)->isEnabled());
        nav.button(Navigator::Last)->click();
        QCOMPARE(ds->currentIndex(), 4);
        QVERIFY(!nav.button(Navigator::Next)->isEnabled());

        nav.button(Navigator::Edit)->click();
        QVERIFY(nav.button(Navigator::Post)->isEnabled());
        QVERIFY(!nav.button(Navigator::Edit)->isEnabled());
        ds->setValue(QStringLiteral("descripcion"), QStringLiteral("Anulada"));
        nav.button(Navigator::Post)->click();
        QCOMPARE(storedDescription(4), QStringLiteral("Anulada"));

        // The scripted answer defaults to No, so the first delete leaves 5 rows and only the
        // second, answered Yes, removes row 4.
        nav.button(Navigator::Delete)->click(); // answered No
        QCOMPARE(ds->recordCount(), 5);
        messages->answer(true);
        nav.button(Navigator::Delete)->click();
        QCOMPARE(ds->recordCount(), 4);
        QVERIFY(storedDescription(4).isEmpty());
        QCOMPARE(messages->texts(), QStringList(2, QStringLiteral("¿Borrar el registro?")));

        // Destroying the dataset detaches the navigator, which disables its buttons.
        ds.reset();
        QVERIFY(!nav.dataset());
        QVERIFY(!nav.button(Navigator::First)->isEnabled());
    }

    void navigatorHints()
    {
        // One hint per button, in the order of the Button values 0 to ButtonCount - 1.
        const QStringList hints = {"Primer Registro",    "Registro Anterior", "Siguiente Registro", "Ultimo Registro",
                                   "Insertar Registro",  "Borrar Registro",   "Modificar Registro", "Grabar Registro",
                                   "Cancelar Edición",   "Refrescar Datos"};
        Navigator nav;
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QCOMPARE(nav.button(Navigator::Button(b))->toolTip(), hints.at(b));
    }

    void failedPostIsShownAndKeepsTheEdit()
    {
        auto ds = statuses();
        Navigator nav;
        nav.setDataset(ds.get());
        ds->insert();
        ds->setValue(QStringLiteral("codigo_compania"), QStringLiteral("01"));
        // Code 1 already exists in company 01, so the post fails on the duplicate key.
        ds->setValue(QStringLiteral("codigo_status_servicio"), 1); // already there
        nav.button(Navigator::Post)->click();
        // The failure is shown once as an error, and the row stays in Insert for the user to
        // correct.
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().kind, QStringLiteral("error"));
        QCOMPARE(ds->state(), Dataset::State::Insert);
        ds->cancel();
    }

    // --- string grids

    void stringGridRowsCarryColoursCommentsAndHiddenColumns()
    {
        StringGrid grid;
        grid.setTitles({QStringLiteral("Fase"), QStringLiteral("Clave")});
        // The cell calls take the column first: setCell(0, 2, ...) creates row 2, read back as
        // model index (2, 0).
        grid.setRowColors(2, Qt::yellow, Qt::blue);
        grid.setCell(0, 2, QStringLiteral("Corte"));
        grid.setCell(1, 2, QStringLiteral("7"));
        QCOMPARE(grid.rowCount(), 3);
        const auto at = [&grid](int row, int col, int role) { return grid.model()->index(row, col).data(role); };
        QCOMPARE(at(2, 1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(at(2, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        grid.setRowColors(2, QColor(), QColor());
        QVERIFY(!at(2, 0, Qt::BackgroundRole).isValid());

        grid.setCellComment(0, 2, QStringLiteral("Detenida por lluvia"));
        QCOMPARE(at(2, 0, Qt::ToolTipRole).toString(), QStringLiteral("Detenida por lluvia"));
        grid.setColumnHidden(1, true);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("7"));
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

        grid.clearRows();
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.columnCount(), 2);
    }

    // --- control kinds and the lookup field

    void lookupFieldFollowsTheKindOfControl_data()
    {
        // A plain edit gets the data's control string as its object name, and its lookup field
        // comes from that name: "editclt_codigo" gives "clt_codigo", "asesven_codigo" gives
        // "ven_codigo". A data grid gives its current column's field, and a bound edit its data
        // field. A string grid returns only the field handed in, while a masked edit or a combo
        // gives none.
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
        // Column 2 is descripcion, so the data-grid row expects that field.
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
        // Names not in the hash fall back to the plain edit, so each plain-edit row tests the name
        // rule.
        QObject *target = controls.value(control, plain);
        QCOMPARE(Controls::lookupField(target, gridField), field);
        // An editable combo's own line edit does not turn Enter into Tab.
        QVERIFY(!Controls::takesEnterAsTab(combo->lineEdit()));
    }

    void lookupCodeGoesWhereTheKindTakesIt()
    {
        auto ds = statuses();
        DataGrid grid;
        grid.setDataset(ds.get());
        grid.setCurrentIndex(grid.model()->index(1, 2));
        // In a data grid the code goes into the current cell's field and starts an edit.
        Controls::writeLookupCode(&grid, QStringLiteral("X1"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("X1"));
        ds->cancel();
        // On a row that is already saved the key column is left alone: the state stays Browse and
        // the key stays 1.
        grid.setCurrentIndex(grid.model()->index(1, 1)); // the key of a saved row stays
        Controls::writeLookupCode(&grid, QStringLiteral("7"));
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 1);
        ds->insert(); // a new row takes it
        // recordCount leaves out the pending inserted row, so index(recordCount, 1) is the new row
        // (5 here).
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
        // Marking an edit as lookup-capable sets its tag to 99.
        Controls::setLookupCapable(&tagged);
        QCOMPARE(Controls::tag(&tagged), 99);
    }

    // --- windows opened by class

    void abreFormaReusesRestoresAndForgetsClosedWindows()
    {
        auto ds = statuses();
        QMainWindow frame;
        auto *area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(900, 600);
        Navigator nav;
        nav.makeShared();
        Forms::setFrame(&frame, area);
        int created = 0;
        Forms::registerForm(QStringLiteral("TFPrueba"), [&] {
            ++created;
            return new VentanaPrueba(ds.get());
        });
        Forms::registerForm(QStringLiteral("TFOtra"), [] { return new QWidget; });
        frame.show();

        QWidget *first = AbreForma(QStringLiteral("TFPrueba"));
        QVERIFY(first);
        // The first window opens at the area's top-left corner, and its dataset becomes the shared
        // navigator's.
        QCOMPARE(first->parentWidget()->pos(), QPoint(0, 0));
        QCOMPARE(nav.dataset(), ds.get());
        QCOMPARE(Forms::instance(QStringLiteral("TFPrueba")), first);
        QVERIFY(AbreForma(QStringLiteral("TFOtra")));
        QCOMPARE(Forms::openWindows().size(), 2);

        auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        sub->showMaximized();
        // Reopening an open class returns the same window without calling the factory. It restores
        // a maximized or minimized window and makes it the area's current one.
        QCOMPARE(AbreForma(QStringLiteral("TFPrueba")), first);
        QCOMPARE(created, 1);
        QVERIFY(!sub->isMaximized());
        QCOMPARE(area->currentSubWindow(), sub);
        sub->showMinimized();
        AbreForma(QStringLiteral("TFPrueba"));
        QVERIFY(!sub->isMinimized());
        // The frame must be left with updates enabled after reopening.
        QVERIFY(frame.updatesEnabled());

        // Closing the window forgets the instance and detaches the navigator, so the next call
        // builds a new window.
        sub->close();
        QVERIFY(!Forms::instance(QStringLiteral("TFPrueba")));
        QVERIFY(!nav.dataset());
        QWidget *second = AbreForma(QStringLiteral("TFPrueba"));
        QCOMPARE(created, 2);
        QVERIFY(second != first);
        // An unregistered class name gives null.
        QVERIFY(!AbreForma(QStringLiteral("TFDesconocida")));

        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }

    void creationFailureReachesTheCallerAndFreesTheFrame()
    {
        QMainWindow frame;
        auto *area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        Forms::setFrame(&frame, area);
        // The factory throws, so no window is ever built.
        Forms::registerForm(QStringLiteral("TFRota"), []() -> QWidget * {
            throw UserError(QStringLiteral("No se pudo abrir."));
        });
        // The exception reaches the caller. The frame must still have updates enabled afterwards,
        // and no window may remain registered.
        QVERIFY_THROWS_EXCEPTION(UserError, AbreForma(QStringLiteral("TFRota")));
        QVERIFY(frame.updatesEnabled());
        QVERIFY(Forms::openWindows().isEmpty());
        Forms::setFrame(nullptr, nullptr);
        Forms::unregisterAll();
    }

    void gridFocusRebindsTheNavigator()
    {
        auto header = statuses();
        auto detail = statuses();
        Frame f([&] { return new VentanaPrueba(header.get(), detail.get()); });
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));

        auto *form = f.open();
        QCOMPARE(f.nav.dataset(), header.get());
        // Focus on the grid binds the shared navigator to the detail; Tab to the line edit binds
        // it back to the header.
        form->grid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.nav.dataset(), detail.get());
        form->edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.nav.dataset(), header.get());
    }

    // --- numbers, columns and the values they hold

    void numbersFormatWithTheirPattern_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Half-way cases round away from zero even where the double lies just below the half, as
        // -2.675 does: it gives -2.68. -0.001 rounds to "0.00" with no minus sign. An empty
        // pattern gives the shortest text, so 0.1 + 0.2 reads "0.3".
        QTest::newRow("thousands and two decimals") << 1234.5 << "#,##0.00" << "1,234.50";
        QTest::newRow("trailing zero kept") << 375.5 << "#,##0.00" << "375.50";
        QTest::newRow("below one") << 0.5 << "#,##0.00" << "0.50";
        QTest::newRow("no negative zero") << -0.001 << "#,##0.00" << "0.00";
        QTest::newRow("negative, rounded") << -1234567.125 << "###,##0.00" << "-1,234,567.13";
        QTest::newRow("whole code ungrouped") << 1234567.0 << "0" << "1234567";
        QTest::newRow("optional decimals") << 2.5 << "0.##" << "2.5";
        QTest::newRow("half a cent away from zero") << 375.505 << "###,###,##0.00" << "375.51";
        QTest::newRow("negative half a cent") << -2.675 << "#,##0.00" << "-2.68";
        QTest::newRow("no pattern, plain number") << 0.1 + 0.2 << "" << "0.3";
    }

    void numbersFormatWithTheirPattern()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QTEST(NumberText::format(value, pattern), "text");
    }

    void typedNumbersReadWithPointDecimals_data()
    {
        QTest::addColumn<QString>("text");
        // Commas are accepted only as groups of three before a point: "1,25" and "350,75" are
        // refused. Blanks around the number and a leading sign are allowed, and a null value in
        // the data means no number is expected.
        QTest::addColumn<QVariant>("value"); // null: no number
        QTest::newRow("decimals") << "350.75" << QVariant(350.75);
        QTest::newRow("thousands") << "1,250.50" << QVariant(1250.5);
        QTest::newRow("millions") << "12,345,678.9" << QVariant(12345678.9);
        QTest::newRow("blanks and sign") << " -5 " << QVariant(-5.0);
        QTest::newRow("no whole part") << ".5" << QVariant(0.5);
        QTest::newRow("comma as decimals") << "350,75" << QVariant();
        QTest::newRow("group of two") << "1,25" << QVariant();
        QTest::newRow("letters") << "XY" << QVariant();
        QTest::newRow("two points") << "1.2.3" << QVariant();
        QTest::newRow("lone sign") << "-" << QVariant();
    }

    void typedNumbersReadWithPointDecimals()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const std::optional<double> read = NumberText::parse(text);
        QCOMPARE(read.has_value(), !value.isNull());
        if (read)
            QCOMPARE(*read, value.toDouble());
    }

    void columnsComeFromTheDatabase()
    {
        // Column names match regardless of case: upper-case COSTO_LABOR_DIRECTA is found.
        const ColumnInfo *cost = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("COSTO_LABOR_DIRECTA"));
        QVERIFY(cost);
        QCOMPARE(cost->kind, ColumnInfo::Kind::Decimal);
        QCOMPARE(cost->precision, 15);
        QCOMPARE(cost->scale, 2);
        const ColumnInfo *company = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("codigo_compania"));
        QVERIFY(company);
        QCOMPARE(company->kind, ColumnInfo::Kind::Text);
        QCOMPARE(company->length, 4);
        QVERIFY(company->required);
        const ColumnInfo *code = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("codigo_recurso"));
        QVERIFY(code);
        QCOMPARE(code->kind, ColumnInfo::Kind::Integer);
        // An unknown column gives null and an unknown table an empty list.
        QVERIFY(!tableColumn(db, QStringLiteral("recurso"), QStringLiteral("no_such_column")));
        QVERIFY(tableColumns(db, QStringLiteral("no_such_table")).isEmpty());
    }

    void valuesAreCheckedAgainstTheirColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("decimal") << "costo_labor_directa" << "350.75" << QVariant(350.75) << "";
        // Values are rounded to the column's scale of 2, so 10.005 becomes 10.01.
        QTest::newRow("rounded to the column's decimals") << "costo_labor_directa" << "10.005" << QVariant(10.01) << "";
        QTest::newRow("comma decimals refused")
            << "costo_labor_directa" << "350,75" << QVariant()
            << "El campo \"Labor Directa\" debe ser un número, con punto para los decimales (por ejemplo 350.75);"
               " \"350,75\" no lo es.";
        QTest::newRow("letters in a code")
            << "codigo_recurso" << "XY" << QVariant() << "El campo \"Código\" debe ser un número entero; \"XY\" no lo es.";
        QTest::newRow("decimals in a code")
            << "codigo_recurso" << "1.5" << QVariant() << "El campo \"Código\" debe ser un número entero; \"1.5\" no lo es.";
        QTest::newRow("code beyond the column")
            << "codigo_recurso" << "99999999999" << QVariant() << "El valor \"99999999999\" no cabe en el campo \"Código\".";
        // Precision 15 with scale 2 leaves 13 digits before the point, and 10,000,000,000,000 has
        // 14.
        QTest::newRow("amount beyond the column")
            << "costo_labor_directa" << "10,000,000,000,000" << QVariant()
            << "El valor \"10,000,000,000,000\" no cabe en el campo \"Labor Directa\".";
        // A flag letter is stored in upper case: "n" becomes "N".
        QTest::newRow("flag") << "disponible" << "n" << QVariant("N") << "";
        QTest::newRow("flag of another letter")
            << "disponible" << "q" << QVariant() << "El campo \"Disponible\" solo admite S o N.";
        QTest::newRow("text too long")
            << "codigo_compania" << "ABCDEFGHIJ" << QVariant()
            << "El campo \"Compañía\" admite hasta 4 caracteres; \"ABCDEFGHIJ\" tiene 10.";
        QTest::newRow("blank number is null") << "costo_labor_directa" << " " << QVariant() << "";
    }

    void valuesAreCheckedAgainstTheirColumn()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        auto ds = resources();
        // of returns the same rules object every time for the same dataset.
        FieldRules &rules = FieldRules::of(*ds);
        QCOMPARE(&FieldRules::of(*ds), &rules);
        // Captions come from the grid titles and appear in refusal messages.
        for (const GridColumn &c : resourceColumns())
            rules.setCaption(c.field, c.title);
        rules.setCaption(QStringLiteral("codigo_compania"), QStringLiteral("Compañía"));
        rules.setChoices(QStringLiteral("disponible"), {QStringLiteral("S"), QStringLiteral("N")});
        QString refused;
        QVariant stored;
        try {
            stored = rules.fromText(field, text);
        } catch (const UserError &e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        // Refused rows expect a null stored value, so sameValue compares two nulls.
        QVERIFY2(sameValue(stored, value), qPrintable(stored.toString()));
    }

    void gridTypesNumbersAndShowsThemWithTheirPattern()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // The numeric cost column is right-aligned and the text column left-aligned.
        QVERIFY(grid.columnAlignment(3) & Qt::AlignRight);
        QVERIFY(grid.columnAlignment(1) & Qt::AlignLeft);

        // Row 1 holds resource code 2. The typed grouping is accepted and the value shows back
        // with the column's two decimals.
        typeInto(grid, 1, 3, QStringLiteral("1,350.5"));
        QCOMPARE(grid.cellText(grid.model()->index(1, 3)), QStringLiteral("1,350.50"));
        // Enter in the last column wraps to the next row's first cell. Leaving row 1 posts it, so
        // the stored value can be checked at once.
        QCOMPARE(grid.currentIndex(), grid.model()->index(2, 0)); // Enter went on to the next row
        QVERIFY(sameValue(storedResource(2, QStringLiteral("costo_labor_directa")), 1350.5));
        QCOMPARE(grid.cellText(grid.model()->index(1, 3)), QStringLiteral("1,350.50"));

        // The comma-decimal text is refused with a message naming the column. The editor stays
        // open on the same cell with the typed text.
        typeInto(grid, 0, 3, QStringLiteral("350,75"));
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().first().contains(QStringLiteral("\"Labor Directa\"")));
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("350,75")); // typed text kept for correction
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("350.75"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Storage of row 0 is checked after the cursor has left it and come back up.
        QTest::keyClick(&grid, Qt::Key_Up);
        QVERIFY(sameValue(storedResource(1, QStringLiteral("costo_labor_directa")), 350.75));
        QCOMPARE(grid.cellText(grid.model()->index(0, 3)), QStringLiteral("350.75"));
    }

    void openCellIsSavedByTheNavigatorAndARefusalStopsThePost()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        Navigator nav;
        nav.setDataset(ds.get());
        // Row 2 holds resource code 3.
        const QModelIndex cost = grid.model()->index(2, 3);
        grid.setCurrentIndex(cost);
        grid.edit(cost);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        ds->edit();
        editor->setText(QStringLiteral("abc"));
        // Post must first commit the open editor's text. Refused text keeps the dataset in Edit
        // with one message, and a valid text is then posted.
        nav.button(Navigator::Post)->click();
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(messages->texts().size(), 1);
        editor->setText(QStringLiteral("700.25"));
        nav.button(Navigator::Post)->click();
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QVERIFY(sameValue(storedResource(3, QStringLiteral("costo_labor_directa")), 700.25));
    }

    void boundEditChecksWhatIsTyped()
    {
        auto ds = resources();
        QWidget window;
        // The refusal message takes the buddy label's caption without its &, giving "Labor
        // Directa".
        auto *label = new QLabel(QStringLiteral("&Labor Directa:"), &window);
        auto *cost = new QLineEdit(&window);
        label->setBuddy(cost);
        auto *other = new QLineEdit(&window);
        Binder binder(ds.get());
        binder.bind(cost, QStringLiteral("costo_labor_directa"));
        binder.bind(other, QStringLiteral("descripcion"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Row 3 holds resource code 4, whose cost shows as "300.00" through the column's pattern.
        ds->moveTo(3);
        QCOMPARE(cost->text(), QStringLiteral("300.00"));
        QVERIFY(cost->alignment() & Qt::AlignRight);

        cost->setFocus();
        cost->selectAll();
        // The typed value reaches the dataset with each key; the pattern is applied only when the
        // focus leaves.
        QTest::keyClicks(cost, QStringLiteral("375.5"));
        QVERIFY(sameValue(ds->value(QStringLiteral("costo_labor_directa")), 375.5));
        other->setFocus();
        QCOMPARE(cost->text(), QStringLiteral("375.50"));
        ds->post();
        QVERIFY(sameValue(storedResource(4, QStringLiteral("costo_labor_directa")), 375.5));
        QCOMPARE(cost->text(), QStringLiteral("375.50"));

        cost->setFocus();
        cost->selectAll();
        QTest::keyClicks(cost, QStringLiteral("350,75"));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        // Post refuses the comma text. Leaving the edit then shows the message once and restores
        // the last accepted value, 375.50.
        QVERIFY_THROWS_EXCEPTION(UserError, ds->post());
        other->setFocus();
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().first().startsWith(QStringLiteral("El campo \"Labor Directa\"")));
        QCOMPARE(cost->text(), QStringLiteral("375.50")); // back to what it held before
        QVERIFY(sameValue(ds->value(QStringLiteral("costo_labor_directa")), 375.5));
        ds->post();
        QVERIFY(sameValue(storedResource(4, QStringLiteral("costo_labor_directa")), 375.5));
    }

    // --- the grid's keyboard

    void insertAndDownStartANewRowThatGoesWhenLeftBlank()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        const int rows = ds->recordCount();
        grid.setCurrentIndex(grid.model()->index(rows - 1, 2));
        // Down on the last row starts an insert on a new row at index rows, column 0. A second
        // Down stays on that one new row.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(grid.currentIndex(), grid.model()->index(rows, 0));
        QTest::keyClick(&grid, Qt::Key_Down); // still the one new row
        QCOMPARE(grid.model()->rowCount(), rows + 1);
        // Up from a new row with nothing typed drops it without a message.
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(grid.model()->rowCount(), rows);
        QCOMPARE(grid.currentIndex().row(), rows - 1);

        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        typeInto(grid, rows, 1, QStringLiteral("Sin codigo"));
        // The description alone is not enough: leaving with Up is refused because the code is
        // required, and the row stays in Insert.
        QTest::keyClick(&grid, Qt::Key_Up); // refused: the code is missing
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("El campo \"Código\" debe tener un valor.")});
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCoreApplication::processEvents();
        QCOMPARE(grid.currentIndex().row(), rows);
        // Accepts either the whole row selected or just the current cell.
        QVERIFY(grid.selectionModel()->isRowSelected(rows, {}) || grid.selectionModel()->isSelected(grid.currentIndex()));
        QTest::keyClick(&grid, Qt::Key_Escape);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(grid.model()->rowCount(), rows);
    }

    void escapeInARefusedCellDropsTheRowAndKeepsTheGrid()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        const int rows = ds->recordCount();
        QTest::keyClick(&grid, Qt::Key_Insert);
        typeInto(grid, rows, 0, QStringLiteral("XY"));
        QCOMPARE(messages->texts().size(), 1);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        // Escape in the refused editor drops the new row. The focus must come back to the grid
        // rather than being lost with the editor, as the next Insert shows.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(grid.model()->rowCount(), rows);
        QVERIFY2(grid.hasFocus(), QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QTest::keyClick(&grid, Qt::Key_Escape);
    }

    void refusedPostKeepsTheEditedRowHighlighted()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // Row 1 holds code 2; typing 1 repeats row 0's key.
        typeInto(grid, 1, 0, QStringLiteral("1")); // the code of the row above
        grid.setCurrentIndex(grid.model()->index(1, 1));
        // Down posts row 1 and fails on the duplicate key. One message is shown, the cursor stays
        // on row 1, and only that row's cell remains selected.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(ds->currentIndex(), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
        const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
        // Escape drops the edit, so code 2's stored description is unchanged.
        QTest::keyClick(&grid, Qt::Key_Escape);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(storedResource(2, QStringLiteral("descripcion")).toString(), QStringLiteral("Pedro Martínez"));
    }

    void enterMovesAlongTheRowThenToTheNext()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        grid.setCurrentIndex(grid.model()->index(0, 2));
        // Enter moves along the row, from the last column to the next row's first cell;
        // Shift+Enter goes back.
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 0));
        QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));

        // With enterAsTab off, Enter leaves the current cell where it is.
        grid.setEnterAsTab(false);
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
    }

    void ctrlDeleteAsksTheNavigatorsQuestion()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        const int rows = ds->recordCount();
        grid.setCurrentIndex(grid.model()->index(rows - 1, 1));
        // Ctrl+Delete asks the navigator's question, and the default No keeps the row.
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier); // answered No
        QCOMPARE(ds->recordCount(), rows);
        messages->answer(true);
        // The code is read before deleting so the stored row can be checked to be gone.
        const int code = ds->integer(QStringLiteral("codigo_recurso"));
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ds->recordCount(), rows - 1);
        QVERIFY(storedResource(code, QStringLiteral("descripcion")).isNull());
        QCOMPARE(messages->texts(), QStringList(2, QStringLiteral("¿Borrar el registro?")));
    }

    void navigatorInsertPutsTheCursorInTheFirstEditableCell()
    {
        auto ds = resources();
        DataGrid grid;
        QList<GridColumn> columns = resourceColumns();
        // The prepended company column is read-only, so the first editable column is 1.
        columns.prepend(GridColumn(QStringLiteral("codigo_compania"), QStringLiteral("Cía"), 0, true));
        grid.setDataset(ds.get(), columns);
        Navigator nav;
        nav.setDataset(ds.get());
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 3));
        // Insert from the navigator moves the grid to the new row (index recordCount), column 1,
        // and keeps the focus in the grid.
        nav.button(Navigator::Insert)->click();
        QCOMPARE(grid.currentIndex(), grid.model()->index(ds->recordCount(), 1));
        QVERIFY(grid.hasFocus());
        nav.button(Navigator::Cancel)->click();
        QCOMPARE(grid.model()->rowCount(), ds->recordCount());
    }

    void leavingTheGridPostsItsRow()
    {
        auto ds = resources();
        auto detail = resources();
        Frame f([&] {
            auto *w = new VentanaPrueba(ds.get(), detail.get());
            // postWhenLeaving makes the focus leaving the grid post the detail's row.
            w->postWhenLeaving(w->grid, detail.get());
            return w;
        });
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto *form = f.open();
        form->grid->setFocus(Qt::MouseFocusReason);
        // The grid got no column list, so it shows every field in select order and column 2 is
        // descripcion. Row 0 is resource code 1.
        QVERIFY(form->grid->model()->setData(form->grid->model()->index(0, 2), QStringLiteral("Juan P.")));
        form->edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(detail->state(), Dataset::State::Browse);
        QCOMPARE(storedResource(1, QStringLiteral("descripcion")).toString(), QStringLiteral("Juan P."));

        form->grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->grid, Qt::Key_Insert);
        QCOMPARE(detail->state(), Dataset::State::Insert);
        // A new row left blank is dropped on leaving, with no message.
        form->edit->setFocus(Qt::TabFocusReason); // nothing typed: the row goes
        QCOMPARE(detail->state(), Dataset::State::Browse);
        QVERIFY(messages->texts().isEmpty());
    }

    void fixedColumnsFollowTheGridsModel()
    {
        StringGrid grid;
        grid.setEditable(true);
        grid.setTitles({QStringLiteral("#"), QStringLiteral("Fase")});
        grid.setCell(0, 0, QStringLiteral("1"));
        grid.setCell(1, 0, QStringLiteral("Corte"));
        // The fixed-column count is taken from the model's "ColumnasFijas" property and also
        // covers row 1, which is created afterwards.
        grid.model()->setProperty("ColumnasFijas", 1);
        QCOMPARE(grid.fixedColumns(), 1);
        const auto editable = [&grid](int row, int col) {
            return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
        };
        QVERIFY(!editable(0, 0));
        QVERIFY(editable(0, 1));
        grid.setCell(0, 1, QStringLiteral("2"));
        QVERIFY(!editable(1, 0));
    }

    // --- errors, translation, menu paths

    void guardedShowsTheErrorOnce_data()
    {
        // An empty error text shows nothing.
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("refusal") << "Cliente no encontrado." << QStringList{"Cliente no encontrado."};
        QTest::newRow("refusal without text") << "" << QStringList{};
    }

    void guardedShowsTheErrorOnce()
    {
        QFETCH(QString, thrown);
        QFETCH(QStringList, shown);
        // guarded returns false when the callable throws and shows the error once; it returns true
        // when the callable completes.
        QVERIFY(!guarded([&] { throw UserError(thrown); }));
        QCOMPARE(messages->texts(), shown);
        QVERIFY(guarded([] {}));
    }

    void standardButtonsReadSpanish()
    {
        // installQtSpanish must succeed before the buttons are built, so their labels come out in
        // Spanish.
        QVERIFY(installQtSpanish());
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("No"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    }

    void menuPathsCountSeparators()
    {
        QMenuBar bar;
        QMenu *a = bar.addMenu(QStringLiteral("&Uno"));
        a->addAction(QStringLiteral("A0"));
        a->addSeparator();
        a->addAction(QStringLiteral("A&2"));
        bar.addAction(QStringLiteral("Dos"));
        // Paths are dot-separated, zero-based indexes in which separators count: "0.1" is the
        // separator, so the second action is "0.2".
        QCOMPARE(MenuPath::item(&bar, QStringLiteral("0.2"))->text(), QStringLiteral("A&2"));
        QVERIFY(MenuPath::item(&bar, QStringLiteral("0.1"))->isSeparator());
        QCOMPARE(MenuPath::item(&bar, QStringLiteral("1"))->text(), QStringLiteral("Dos"));
        // An index out of range, a non-numeric part, or going below "Dos", an action without a
        // menu, all give null.
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("7.1")));
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("0.x")));
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("1.0")));

        QStringList paths;
        // Entries run depth-first through every menu. plainCaption strips the &, and the
        // separator's caption is empty.
        for (const MenuPath::Entry &e : MenuPath::entries(&bar))
            paths << e.path + u'[' + MenuPath::plainCaption(e.action->text()) + u']';
        QCOMPARE(paths, (QStringList{"0[Uno]", "0.0[A0]", "0.1[]", "0.2[A2]", "1[Dos]"}));
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
