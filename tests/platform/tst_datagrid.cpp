/*
 * Tests DataGrid against Dataset objects over the test database: the current row it shares with
 * its dataset, lookup and number columns, hours and dates edited as text, refusals that keep the
 * typed text, and the keyboard (Enter, Tab, Up, Down, Insert, Escape, Ctrl+Delete). The helpers
 * build a grid that is shown, active and focused, find the cell editor that is open now, and type
 * into a cell as a user does. Each test drives the grid with QTest key and mouse events, then
 * checks the grid's model, the dataset's state and the rows written to the table. initTestCase
 * opens the database once for the whole suite, and init installs the recorded messages before each
 * test, so messages->texts() holds only what that test raised.
 */
#include "modalanswer.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/navigator.h"
#include "widgetsuite.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

// The data grid: the row it shares with its dataset, lookup and number columns, its keyboard.
class TestDataGrid : public WidgetSuite
{
    Q_OBJECT

    // A grid over the resources, shown, active and with the focus.
    static std::unique_ptr<DataGrid> resourceGrid(Dataset *ds)
    {
        // The caller owns the grid through the unique_ptr, so the grid goes away at the end of the
        // test that holds it.
        auto grid = std::make_unique<DataGrid>();
        // The tests treat column 0 of resourceColumns() as the code, column 1 as the description
        // and column 3 as the direct labour cost.
        grid->setDataset(ds, resourceColumns());
        grid->resize(600, 300);
        grid->show();
        // Key clicks reach the grid only once its window is active. A failure here only warns, so
        // the test goes on and fails at its own checks.
        if (!QTest::qWaitForWindowActive(grid.get()))
            qWarning("the grid's window did not become active");
        // With the focus on the grid, QTest::keyClick(&grid, ...) acts as a user's key press on
        // it.
        grid->setFocus();
        return grid;
    }
    // The cell editor open now (a closed one lingers hidden until deleted).
    static QLineEdit *openEditor(const DataGrid &grid)
    {
        // Cell editors are children of the viewport. A closed editor stays there hidden until it
        // is deleted, so only a visible one counts as open.
        for (QLineEdit *edit : grid.viewport()->findChildren<QLineEdit *>())
            if (edit->isVisible())
                return edit;
        // A null result means no cell is open, and the tests check this with !openEditor(grid).
        return nullptr;
    }
    // Types into the cell as a user does: the editor opens on the first key,
    // Enter closes it.
    static void typeInto(DataGrid &grid, int row, int column, const QString &text)
    {
        // The cell is made current before edit(), so the editor opens on the cell the caller
        // named.
        const QModelIndex index = grid.model()->index(row, column);
        grid.setCurrentIndex(index);
        grid.edit(index);
        QLineEdit *editor = openEditor(grid);
        // QVERIFY returns only from this helper, so the calling test goes on after a failure here.
        QVERIFY(editor);
        // Selecting everything first makes the typed text replace the cell's old value instead of
        // adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Runs the queued events, so the commit and the move that Return causes have happened
        // before the caller checks.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // The database stays open for every test in the suite and is closed once they have all run.
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }

    // Hours and dates with hours show and edit as the program writes them,
    // hh:mm and dd/mm/yyyy hh:mm, in the grid's own line editor: opened with
    // its whole text selected, what is typed replaces it and is read as the
    // date boxes read; what is no hour or date is refused and kept.
    void hoursAndMomentsEditAsText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after"); // the cell's text once left
        QTest::addColumn<QString>("message");
        // An hour typed with one digit is written back with two, so 9:05 becomes 09:05.
        QTest::newRow("hour") << "hora" << "08:30" << "9:05" << "09:05" << "";
        // 25:00 is no hour. The message quotes what was typed, and the cell keeps 08:30.
        QTest::newRow("hour that is none") << "hora" << "08:30" << "25:00" << "08:30" << "La hora 25:00 no es válida.";
        // hora_fin is a VARCHAR column, yet it is read as an hour: 7:5 is stored and shown as
        // 07:05.
        QTest::newRow("hour kept as text") << "hora_fin" << "08:30" << "7:5" << "07:05" << "";
        // hora_ini holds 08:30:00 with its seconds, yet it is shown as 08:30, like a TIME column.
        QTest::newRow("hour kept as text with its seconds") << "hora_ini" << "08:30" << "9:05" << "09:05" << "";
        QTest::newRow("hour kept as text that is none")
            << "hora_fin" << "08:30" << "25:00" << "08:30" << "La hora 25:00 no es válida.";
        // A two-digit year is read as 20yy, so 1/4/25 7:45 becomes 01/04/2025 07:45.
        QTest::newRow("moment") << "momento" << "20/03/2025 10:30" << "1/4/25 7:45" << "01/04/2025 07:45" << "";
        // Eight digits with no hour are read as ddmmyyyy, and the cell then shows only the date.
        QTest::newRow("moment typed as a date") << "momento" << "20/03/2025 10:30" << "01042025" << "01/04/2025"
                                                << "";
        // February has no 31st, so the moment is refused and the cell keeps 20/03/2025 10:30.
        QTest::newRow("moment on a day that is none")
            << "momento" << "20/03/2025 10:30" << "31/02/2025 10:00" << "20/03/2025 10:30"
            << "La fecha 31/02/2025 10:00 no es válida.";
    }

    void hoursAndMomentsEditAsText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The table is created when it is missing. It is then emptied and filled again, so each
        // data row starts from the same single row with id 1.
        fixture->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS horas_prueba (id INTEGER NOT NULL PRIMARY KEY,"
                                     " hora TIME, momento TIMESTAMP, hora_fin VARCHAR(10), hora_ini VARCHAR(10))"));
        fixture->exec(QStringLiteral("DELETE FROM horas_prueba"));
        fixture->exec(QStringLiteral("INSERT INTO horas_prueba (id, hora, momento, hora_fin, hora_ini)"
                                     " VALUES (1, '08:30:00', '2025-03-20 10:30:00', '08:30', '08:30:00')"));
        Dataset ds(db, QStringLiteral("select id, hora, momento, hora_fin, hora_ini from horas_prueba"));
        // Naming the table and its key column id lets the dataset write the edited row back.
        ds.setUpdateTable(QStringLiteral("horas_prueba"), {QStringLiteral("id")});
        ds.open();
        DataGrid grid;
        grid.setDataset(&ds, {GridColumn(QStringLiteral("id"), QStringLiteral("Id"), 40),
                              GridColumn(QStringLiteral("hora"), QStringLiteral("Hora"), 80),
                              GridColumn(QStringLiteral("momento"), QStringLiteral("Momento"), 140),
                              GridColumn(QStringLiteral("hora_fin"), QStringLiteral("Hora Fin"), 80),
                              GridColumn(QStringLiteral("hora_ini"), QStringLiteral("Hora Ini"), 80)});
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // columnOf maps the data row's field name to the grid column that shows it.
        const QModelIndex cell = grid.model()->index(0, grid.datasetModel()->columnOf(field));
        QTEST(grid.cellText(cell), "shown");
        grid.setCurrentIndex(cell);
        // F2 opens the editor on the current cell without typing anything into it.
        QTest::keyClick(&grid, Qt::Key_F2);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        QTEST(editor->text(), "shown");
        // The whole text is selected on opening, so the typed value replaces it.
        QCOMPARE(editor->selectedText(), editor->text());
        QTest::keyClicks(editor, typed);
        // Tab leaves the cell, and leaving is what makes the grid read and check the typed text.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // A message is expected only in the refused rows, and then exactly one.
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.isEmpty()) {
            QTEST(grid.cellText(cell), "after");
        } else {
            editor = openEditor(grid);
            QVERIFY(editor);
            QCOMPARE(editor->text(), typed); // kept for correction
            QCOMPARE(grid.currentIndex(), cell);
            // Escape drops the refused text, so the cell shows its stored value again.
            QTest::keyClick(editor, Qt::Key_Escape);
            QTEST(grid.cellText(cell), "after");
        }
        // Ends the edit without posting it.
        ds.cancel();
    }
    // Runs before each test, so messages raised in one test never show in the next.
    void init() { installMessages(); }

    void lookupColumnShowsTheListTextAndStoresTheKey()
    {
        // The list gives the code to description pairs of company 01 that the lookup column shows.
        auto list = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_status_servicio, descripcion from status_servicio"
                               " where codigo_compania = '01'"));
        list->open();
        // The grid's own rows are company 02's statuses in code order; only their code is shown,
        // through the list.
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio from status_servicio"
                               " where codigo_compania = '02' order by codigo_status_servicio"));
        ds->open();
        DataGrid grid;
        // The lookup column shows the list's descripcion for each row's code and keeps the code as
        // the value.
        grid.setDataset(ds.get(), {GridColumn::lookup(QStringLiteral("codigo_status_servicio"), QStringLiteral("Status"),
                                                      list.get(), QStringLiteral("codigo_status_servicio"),
                                                      QStringLiteral("descripcion"))});
        QAbstractItemModel *model = grid.model();
        // The display role shows the list's text, while the edit role holds the stored key:
        // Autorizado is code 1.
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Autorizado"));
        QCOMPARE(model->index(1, 0).data(Qt::EditRole).toInt(), 1);

        grid.show();
        grid.setCurrentIndex(model->index(1, 0));
        grid.edit(model->index(1, 0));
        // A lookup column opens a combo box instead of a line editor.
        auto *combo = grid.findChild<QComboBox *>();
        QVERIFY(combo);
        // The combo has one entry for each of the list's five rows.
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->currentText(), QStringLiteral("Autorizado"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Anulado")));
        // setModelData is called directly, so the picked entry's key (4 for Anulado) is written
        // without closing the editor.
        grid.itemDelegate()->setModelData(combo, model, model->index(1, 0));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 4);
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Anulado"));
        // Discards the change, so the statuses keep their stored codes.
        ds->cancel();
    }

    void gridAndDatasetShareTheCurrentRow()
    {
        // statuses() gives a dataset of five rows, as the row counts below show.
        auto ds = statuses();
        DataGrid grid;
        grid.setDataset(ds.get());
        grid.show();
        // Moving the dataset moves the grid's cursor to the same row.
        ds->moveTo(3);
        QCOMPARE(grid.currentIndex().row(), 3);
        // The other way round: making a cell current moves the dataset, and column 2 is the
        // descripcion field.
        grid.setCurrentIndex(grid.model()->index(1, 2));
        QCOMPARE(ds->currentIndex(), 1);
        QCOMPARE(grid.selectedField(), QStringLiteral("descripcion"));
        grid.edit(grid.currentIndex());
        auto *cellEditor = grid.findChild<QLineEdit *>();
        QVERIFY(cellEditor);
        QCOMPARE(Controls::kindOf(cellEditor), Controls::Kind::Other); // Enter stays with the grid
        // Closes the editor before inserting, so no open cell is left on row 1.
        grid.closePersistentEditor(grid.currentIndex());

        // The new row comes after the five existing ones, and the grid's cursor follows it to row
        // 5.
        ds->insert();
        QCOMPARE(grid.currentIndex().row(), 5);
        grid.setCurrentIndex(grid.model()->index(5, 2));
        // setSelectedFieldText writes into the field of the current cell, on the dataset's current
        // row.
        grid.setSelectedFieldText(QStringLiteral("Otra"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Otra"));
        ds->cancel();
        // Cancelling the insert drops the new row, so the grid shows five rows again.
        QCOMPARE(grid.model()->rowCount(), 5);
    }

    void gridTakesAnotherDatasetWhileShowingOne()
    {
        auto first = statuses();
        auto third = statuses();
        DataGrid grid;
        grid.setDataset(first.get());
        grid.show();
        // Puts the cursor on the first dataset before the grid is switched away from it.
        grid.setCurrentIndex(grid.model()->index(2, 1));

        auto second = statuses();
        // The second dataset is already on row 4 before it is set, and the grid takes that row as
        // its current one.
        second->moveTo(4);
        grid.setDataset(second.get());
        first.reset(); // the list the grid showed before goes away
        QCOMPARE(grid.dataset(), second.get());
        QCOMPARE(grid.model()->rowCount(), 5);
        QCOMPARE(grid.currentIndex().row(), 4);
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QCOMPARE(second->currentIndex(), 1);

        // Detaching the grid leaves it with no dataset, so deleting second afterwards must leave
        // the grid untouched.
        grid.setDataset(nullptr);
        QCOMPARE(grid.dataset(), nullptr);
        second.reset();
        // A grid left without a dataset can take a new one and shows all its rows.
        grid.setDataset(third.get());
        QCOMPARE(grid.model()->rowCount(), 5);
    }

    void gridTypesNumbersAndShowsThemWithTheirPattern()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // The number column is right-aligned and the text column is left-aligned.
        QVERIFY(grid.columnAlignment(3) & Qt::AlignRight);
        QVERIFY(grid.columnAlignment(1) & Qt::AlignLeft);

        // The comma is read as a thousands separator, and the value is shown with two decimals:
        // 1,350.5 shows as 1,350.50.
        typeInto(grid, 1, 3, QStringLiteral("1,350.5"));
        QCOMPARE(grid.cellText(grid.model()->index(1, 3)), QStringLiteral("1,350.50"));
        QCOMPARE(grid.currentIndex(), grid.model()->index(2, 0)); // Enter went on to the next row
        // The table is checked by resource code; code 2 is the row the grid shows as row 1.
        QVERIFY(sameValue(storedResource(2, QStringLiteral("costo_labor_directa")), 1350.5));
        // The cell still shows the pattern after the saved value has been read back.
        QCOMPARE(grid.cellText(grid.model()->index(1, 3)), QStringLiteral("1,350.50"));

        // A comma as the decimal point is refused, and the message names the column's title, Labor
        // Directa.
        typeInto(grid, 0, 3, QStringLiteral("350,75"));
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().first().contains(QStringLiteral("\"Labor Directa\"")));
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("350,75")); // typed text kept for correction
        // After the refusal the cursor stays on the refused cell, so the user can correct it
        // there.
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("350.75"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Up takes the cursor back to row 0 before the stored value and the shown text are
        // checked.
        QTest::keyClick(&grid, Qt::Key_Up);
        QVERIFY(sameValue(storedResource(1, QStringLiteral("costo_labor_directa")), 350.75));
        QCOMPARE(grid.cellText(grid.model()->index(0, 3)), QStringLiteral("350.75"));
    }

    // With the refusal's box as the user sees it: the cell opens again with
    // what was typed selected, so the next key (typed at once) replaces it.
    void aRefusedCellHoldsItsTextSelected_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("left with Enter") << true;
        QTest::newRow("left with a click on another cell") << false;
    }

    // The test is run twice, once leaving the cell with Enter and once with a click on another
    // cell.
    void aRefusedCellHoldsItsTextSelected()
    {
        QFETCH(bool, enter);
        // Any Qt warning matching these texts fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view|editing failed")));
        // The real message boxes replace the recorded messages, so the refusal appears as a
        // QMessageBox.
        Messages::install(std::make_unique<BoxMessages>());
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        const QModelIndex cost = grid.model()->index(0, 3);
        grid.setCurrentIndex(cost);
        // The first key typed on the grid opens the cell with that key in it. The cell then holds
        // A1, which the cost column refuses.
        QTest::keyClicks(&grid, QStringLiteral("A")); // the first key opens the cell
        QLineEdit *typing = openEditor(grid);
        QVERIFY(typing);
        QTest::keyClicks(typing, QStringLiteral("1"));
        // ModalAnswer answers the box with its Ok button when it appears; ok.shown tells whether
        // it did.
        ModalAnswer<QMessageBox> ok([](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
        if (enter) {
            QTest::keyClick(typing, Qt::Key_Return);
        } else {
            const QModelIndex other = grid.model()->index(1, 1);
            // Clicking another cell is the second way of leaving the cell.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(other).center());
        }
        QVERIFY(ok.shown);
        // The key goes where the window's focus is once the box has gone.
        QTest::keyClicks(grid.window()->focusWidget(), QStringLiteral("4"));
        QCoreApplication::processEvents();
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        // The cursor is back on the refused cell. The editor shows only 4 because the selected A1
        // was replaced.
        QCOMPARE(grid.currentIndex(), cost);
        QCOMPARE(editor->text(), QStringLiteral("4"));
        QTest::keyClick(editor, Qt::Key_Return); // on to the next row: the row is saved
        // The row saved on moving down is resource code 1, the grid's row 0.
        QVERIFY(sameValue(storedResource(1, QStringLiteral("costo_labor_directa")), 4));
    }

    void openCellIsSavedByTheNavigatorAndARefusalStopsThePost()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        Navigator nav;
        nav.setDataset(ds.get());
        const QModelIndex cost = grid.model()->index(2, 3);
        grid.setCurrentIndex(cost);
        grid.edit(cost);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        // The dataset is put into Edit before the typing, so the navigator's Post has a row to
        // write.
        ds->edit();
        // setText changes the open editor without leaving the cell, so only Post can carry the
        // text to the dataset.
        editor->setText(QStringLiteral("abc"));
        // Post reads the open cell first. abc is refused, so the dataset stays in Edit with one
        // message.
        nav.button(Navigator::Post)->click();
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(messages->texts().size(), 1);
        editor->setText(QStringLiteral("700.25"));
        // With a valid number the same Post writes the row, and the dataset returns to Browse.
        nav.button(Navigator::Post)->click();
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QVERIFY(sameValue(storedResource(3, QStringLiteral("costo_labor_directa")), 700.25));
    }

    // Another window taking the front (a message box whose loss of the front
    // reaches the cell only once the box has gone, another program) is no
    // leaving the cell: nothing is stored or refused, and the cell holds what
    // was typed when its window is back in front.
    void theWindowLosingTheFrontLeavesTheCellOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a cost") << "12";
        QTest::newRow("a text the column refuses") << "1x";
    }
    void theWindowLosingTheFrontLeavesTheCellOpen()
    {
        QFETCH(QString, typed);
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // The stored cost is read before the typing, so it can be compared after the window is
        // back in front.
        const QVariant before = storedResource(3, QStringLiteral("costo_labor_directa"));
        const QModelIndex cost = grid.model()->index(2, 3);
        grid.setCurrentIndex(cost);
        // The first character opens the cell and the rest is typed into its editor.
        QTest::keyClicks(&grid, typed.left(1)); // the first key opens the cell
        // A QPointer becomes null if the editor is deleted, so the checks below can tell an ended
        // editor from an open one.
        const QPointer<QLineEdit> typing = openEditor(grid);
        QVERIFY(typing);
        QTest::keyClicks(typing, typed.mid(1));

        QWidget other;
        other.resize(100, 100);
        other.show();
        // Another window takes the front, and the grid's window loses activation while the cell is
        // open.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(typing && typing->isVisible()); // still open, not ended and deleted
        QCOMPARE(typing->text(), typed);
        QVERIFY(messages->texts().isEmpty());

        other.hide();
        // Bringing the grid's window back should give the focus to the same editor that is still
        // open.
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QVERIFY(typing && QApplication::focusWidget() == typing);
        QCOMPARE(typing->text(), typed);
        // sameValue compares with the cost stored before, so nothing was written while the window
        // was away.
        QVERIFY(sameValue(storedResource(3, QStringLiteral("costo_labor_directa")), before));
        QVERIFY(messages->texts().isEmpty());
    }

    // The lookup's code, picked while a cell is still being typed in (the
    // lookup is a modal window: the cell stays open behind it), replaces what
    // was typed there: leaving the cell afterwards stores the code.
    void aCodePickedInTheLookupReplacesWhatWasBeingTyped()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        grid.setCurrentIndex(grid.model()->index(2, 3));
        // As a user does: the first key opens the cell and the second goes into the editor, so it
        // holds 12.
        QTest::keyClicks(&grid, QStringLiteral("1"));
        QLineEdit *typing = openEditor(grid);
        QVERIFY(typing);
        QTest::keyClicks(typing, QStringLiteral("2"));
        ModalAnswer<QDialog> picked([](QDialog &lookup) { lookup.accept(); });
        QDialog lookup(grid.window());
        lookup.setModal(true);
        QCOMPARE(lookup.exec(), int(QDialog::Accepted));
        // The picked code replaces the typed 12 through the current cell's field.
        grid.setSelectedFieldText(QStringLiteral("450"));
        // Writing the code closes the open cell, so no editor is left holding the old text.
        QVERIFY(!openEditor(grid));
        // Up leaves the row, which saves it with the picked value, shown as 450.00.
        QTest::keyClick(grid.window()->focusWidget(), Qt::Key_Up);
        QVERIFY(sameValue(storedResource(3, QStringLiteral("costo_labor_directa")), 450));
        QCOMPARE(grid.cellText(grid.model()->index(2, 3)), QStringLiteral("450.00"));
    }

    // --- the keyboard

    void insertAndDownStartANewRowThatGoesWhenLeftBlank()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // The resources' row count before any row is added, used to find the last row and the new
        // one.
        const int rows = ds->recordCount();
        grid.setCurrentIndex(grid.model()->index(rows - 1, 2));
        // Down on the last row starts an insert and puts the cursor on column 0 of the new row.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(grid.currentIndex(), grid.model()->index(rows, 0));
        // Down on the new, blank row adds no second row.
        QTest::keyClick(&grid, Qt::Key_Down); // still the one new row
        QCOMPARE(grid.model()->rowCount(), rows + 1);
        // Up off the blank new row drops it, and the dataset is back in Browse with its old row
        // count.
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(grid.model()->rowCount(), rows);
        QCOMPARE(grid.currentIndex().row(), rows - 1);

        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        // Only the description is typed, so the code is still empty.
        typeInto(grid, rows, 1, QStringLiteral("Sin codigo"));
        QTest::keyClick(&grid, Qt::Key_Up); // refused: the code is missing
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("El campo \"Código\" debe tener un valor.")});
        // The refusal keeps the dataset in Insert and the cursor on the new row.
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCoreApplication::processEvents();
        QCOMPARE(grid.currentIndex().row(), rows);
        // Either the whole new row or at least its current cell is left selected.
        QVERIFY(grid.selectionModel()->isRowSelected(rows, {}) || grid.selectionModel()->isSelected(grid.currentIndex()));
        // Escape cancels the insert and removes the row.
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
        // XY is refused in the code column, so the editor stays open with it.
        typeInto(grid, rows, 0, QStringLiteral("XY"));
        QCOMPARE(messages->texts().size(), 1);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        // Escape in the refused editor drops the whole new row, not only the typed text.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(grid.model()->rowCount(), rows);
        // On failure, the message names the class of the widget that took the focus instead of the
        // grid.
        QVERIFY2(grid.hasFocus(), QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        // The grid still answers the keyboard: Insert starts another row.
        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QTest::keyClick(&grid, Qt::Key_Escape);
    }

    void refusedPostKeepsTheEditedRowHighlighted()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        typeInto(grid, 1, 0, QStringLiteral("1")); // the code of the row above
        grid.setCurrentIndex(grid.model()->index(1, 1));
        // Down tries to post the row with the other row's code. The post is refused, and the
        // dataset and the cursor stay on row 1.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(ds->currentIndex(), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
        const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        // Only one index is left selected, on the refused row.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
        QTest::keyClick(&grid, Qt::Key_Escape);
        QCOMPARE(ds->state(), Dataset::State::Browse);
        // Escape cancels the edit, so the row's stored description is as before.
        QCOMPARE(storedResource(2, QStringLiteral("descripcion")).toString(), QStringLiteral("Pedro Martínez"));
    }

    void enterMovesAlongTheRowThenToTheNext()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        grid.setCurrentIndex(grid.model()->index(0, 2));
        // With Enter acting as Tab, Return moves one column along the row.
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        // From the last column, Return goes on to column 0 of the next row.
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 0));
        // Shift+Return goes back, from column 0 to the last column of the row above.
        QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));

        // With Enter no longer acting as Tab, Return leaves the cursor where it is.
        grid.setEnterAsTab(false);
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
    }

    // Where the user types, Enter and Tab pass over the columns that take no
    // typing, so the next value typed lands in a cell that keeps it; a grid
    // that is only browsed visits every column.
    void movesPassOverColumnsThatTakeNoTyping()
    {
        auto ds = resources();
        QList<GridColumn> columns = resourceColumns();
        // Column 2 is made read-only, so it takes no typing.
        columns[2].readOnly = true;
        DataGrid grid;
        grid.setDataset(ds.get(), columns);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        typeInto(grid, 0, 1, QStringLiteral("Ana Perez"));
        // Return after typing in column 1 passes over read-only column 2 and lands on column 3.
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        QTest::keyClick(&grid, Qt::Key_Backtab);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 1));
        QTest::keyClick(&grid, Qt::Key_Tab);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 3));
        // With no edit triggers the grid is only browsed, so Backtab stops on column 2.
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        QTest::keyClick(&grid, Qt::Key_Backtab);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, 2));
    }

    void ctrlDeleteAsksTheNavigatorsQuestion()
    {
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        const int rows = ds->recordCount();
        grid.setCurrentIndex(grid.model()->index(rows - 1, 1));
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier); // answered No
        QCOMPARE(ds->recordCount(), rows);
        // The next question is answered yes, unlike the first one.
        messages->answer(true);
        // The code is read before the row is deleted, so the table can be checked for it
        // afterwards.
        const int code = ds->integer(QStringLiteral("codigo_recurso"));
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(ds->recordCount(), rows - 1);
        // A null description means the deleted row is no longer in the table.
        QVERIFY(storedResource(code, QStringLiteral("descripcion")).isNull());
        // Both presses ask the same question, the one the navigator asks.
        QCOMPARE(messages->texts(), QStringList(2, QStringLiteral("¿Borrar el registro?")));
    }

    // A value typed into a cell reaches the row's rules once, whatever ends
    // the typing; a cell opened and left as it was reaches them never. In a
    // grid whose window takes Enter (moving the cursor itself), Enter in an
    // open cell closes it once.
    void aTypedValueReachesTheRulesOnceWhateverEndsTheTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab") << "tab";
        QTest::newRow("enter") << "enter";
        QTest::newRow("enter taken by the window") << "window enter";
        QTest::newRow("click on another row") << "click";
        QTest::newRow("post") << "post";
    }
    void aTypedValueReachesTheRulesOnceWhateverEndsTheTyping()
    {
        QFETCH(QString, how);
        // Any warning that an index does not belong to this view fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        QStringList committed;
        // Records each field the grid reports as committed, so the test can count how often the
        // rules are reached.
        connect(&grid, &DataGrid::committed, this, [&committed](const QString &field) { committed << field; });
        // The window's own Enter: on to the next cell of the row, as the
        // phase board's materials do.
        struct NextCell : QObject
        {
            DataGrid *grid;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Only Return key presses are taken; every other event goes on to the grid.
                if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Return)
                    return false;
                const QModelIndex at = grid->currentIndex();
                // Moves one column to the right, and returning true keeps the grid from handling
                // the Return itself.
                grid->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
                return true;
            }
        } nextCell;
        nextCell.grid = &grid;
        // Only the window-enter case uses the filter, with the grid's own Enter move turned off.
        if (how == u"window enter") {
            grid.setEnterAsTab(false);
            grid.installEventFilter(&nextCell);
        }

        const QModelIndex cell = grid.model()->index(0, 1);
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        QLineEdit *editor = openEditor(grid);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Ana Perez"));
        if (how == u"tab")
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (how.endsWith(u"enter"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (how == u"click")
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(grid.model()->index(0, 3)).center());
        else { // the navigator's post: what is typed goes in first
            // flushEditor writes the open cell's text into the dataset before post() reads the
            // row.
            grid.flushEditor();
            ds->post();
        }
        QCoreApplication::processEvents();
        // Whichever way the typing ends, descripcion is committed exactly once.
        QCOMPARE(committed, QStringList{QStringLiteral("descripcion")});
        if (how != u"post") {
            QVERIFY(!openEditor(grid));
            // The click lands on column 3; Tab and both kinds of Enter move on to column 2.
            QCOMPARE(grid.currentIndex(), grid.model()->index(0, how == u"click" ? 3 : 2));
        }

        // Opened and left as it was: nothing for the rules.
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        QVERIFY(openEditor(grid));
        // Tab on an editor whose text was never changed commits nothing, so the count stays at
        // one.
        QTest::keyClick(openEditor(grid), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(committed.size(), 1);
    }

    // Tab on the last cell of the last row adds a row. Passed through with
    // Tab (a cell opened and left as it was too), it holds only its defaults
    // and is dropped when left; typed into, the rules work out the rest of
    // it and it is written with their values.
    void aNewRowPassedThroughIsDroppedATypedOneKeepsItsWorkedOutValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("passed through") << "";
        QTest::newRow("typed into") << "Ana Perez";
    }
    void aNewRowPassedThroughIsDroppedATypedOneKeepsItsWorkedOutValues()
    {
        QFETCH(QString, typed);
        auto ds = resources();
        auto shown = resourceGrid(ds.get());
        DataGrid &grid = *shown;
        // Plays the row's rules: every commit sets the cost to 12.5 and gives a missing code the
        // value 90.
        connect(&grid, &DataGrid::committed, this, [&grid] {
            Dataset &d = *grid.dataset();
            d.setValue(QStringLiteral("costo_labor_directa"), 12.5);
            if (d.isNull(QStringLiteral("codigo_recurso")))
                d.setValue(QStringLiteral("codigo_recurso"), 90);
        });
        const int rows = ds->recordCount();
        grid.setCurrentIndex(grid.model()->index(rows - 1, 3));
        // Tab on the last cell of the last row starts an insert, with the cursor on column 0 of
        // the new row.
        QTest::keyClick(&grid, Qt::Key_Tab);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(grid.currentIndex(), grid.model()->index(rows, 0));
        QTest::keyClick(&grid, Qt::Key_Tab);
        QTest::keyClick(&grid, Qt::Key_F2); // the description opened...
        QVERIFY(openEditor(grid));
        if (!typed.isEmpty())
            QTest::keyClicks(openEditor(grid), typed);
        // Tab closes the description cell, whether or not anything was typed in it.
        QTest::keyClick(openEditor(grid), Qt::Key_Tab); // ...and left
        // Moves to column 3, the new row's last cell.
        QTest::keyClick(&grid, Qt::Key_Tab);
        if (typed.isEmpty())
            QTest::keyClick(&grid, Qt::Key_Tab); // from its last cell the untouched row goes, and Tab moves on
        // A row that was only passed through is gone; a typed one is still there.
        QCOMPARE(grid.model()->rowCount(), typed.isEmpty() ? rows : rows + 1);
        QCOMPARE(ds->isModified(), !typed.isEmpty());
        // Up leaves the typed row, which posts it with no refusal, as the empty message list
        // shows.
        QTest::keyClick(&grid, Qt::Key_Up);
        QCoreApplication::processEvents();
        QVERIFY2(messages->texts().isEmpty(), qPrintable(messages->texts().join(u'|')));
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(ds->recordCount(), typed.isEmpty() ? rows : rows + 1);
        // Code 90 exists in the table only for the typed row, with the cost its rules set.
        QCOMPARE(storedResource(90, QStringLiteral("descripcion")), typed.isEmpty() ? QVariant() : QVariant(typed));
        if (!typed.isEmpty())
            QCOMPARE(storedResource(90, QStringLiteral("costo_labor_directa")).toDouble(), 12.5);
    }

    void navigatorInsertPutsTheCursorInTheFirstEditableCell()
    {
        auto ds = resources();
        DataGrid grid;
        QList<GridColumn> columns = resourceColumns();
        // The prepended column is built with width 0 and true as its fourth argument; the cursor
        // check below expects it to take no typing, so the first editable cell is column 1.
        columns.prepend(GridColumn(QStringLiteral("codigo_compania"), QStringLiteral("Cía"), 0, true));
        grid.setDataset(ds.get(), columns);
        Navigator nav;
        nav.setDataset(ds.get());
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 3));
        // The navigator's Insert puts the cursor on the new row's first editable cell and the
        // focus on the grid.
        nav.button(Navigator::Insert)->click();
        QCOMPARE(grid.currentIndex(), grid.model()->index(ds->recordCount(), 1));
        QVERIFY(grid.hasFocus());
        // Cancelling through the navigator drops the new row from the grid.
        nav.button(Navigator::Cancel)->click();
        QCOMPARE(grid.model()->rowCount(), ds->recordCount());
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestDataGrid as a test.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
