/*
 * Qt Test suite that drives the phase board (TFpromultifuncion) and the dimensioned quotation
 * window (TFProCotizacionesDimensiones) through their slots, widgets and keyboard, on a demo
 * working day built again before every test. init builds the fixture and keeps its scripted
 * message box. Each test opens a window, types or clicks, and then checks grid cells, dataset
 * values, row counts in the database, the messages shown, mail caught by a local SMTP test server
 * and the text of previewed reports. cleanup drops the fixture, empties the report presenter and
 * puts back the submission port, so no test leaves these set for the next. Helpers hold the setups
 * that repeat: the board on row 4, its materials tab, and a quotation window whose previews are
 * caught.
 */
#include "quotations/procotizacionesdimensiones.h"
#include "board/promultifuncion.h"
#include "invoices/framehistorico.h"
#include "ui_framehistorico.h"
#include "ui_procotizacionesdimensiones.h"
#include "ui_promultifuncion.h"

#include "data/mail.h"
#include "datafixture.h"
#include "mdiframe.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/datagrid.h"
#include "smtptestserver.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The phase board and the quotation window on the demo company, driven as
// a user would drive them.
class TestProjectWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // Set again in init for every test. Tests script answers with answer() and read what was shown
    // through shown and texts().
    ScriptedMessages *messages = nullptr;

    // Runs a query that returns one value. Tests turn it into a count, a number or a text, or use
    // isValid to ask whether any row came back.
    QVariant scalar(const QString &sql) { return fx->scalar(sql); }

    // Types a quotation line as a clerk does: the article, the quantity and
    // the price, leaving each cell (the price for the total: leaving the
    // article again would price it from the article once more).
    static void typeLine(StringGrid *g, int row, const QString &articulo, const QString &cantidad,
                         const QString &precio)
    {
        // Each cell is made current before it is set, and the cell is then left by moving on. The
        // last move, to column 8, leaves the price so the line total is computed. setCurrentCell
        // takes the row first, while setCell takes the column first.
        g->setCurrentCell(row, 0);
        g->setCell(0, row, articulo);
        g->setCurrentCell(row, 6);
        g->setCell(6, row, cantidad);
        g->setCurrentCell(row, 7);
        g->setCell(7, row, precio);
        g->setCurrentCell(row, 8);
    }

    // The board as it opens on the demo's working day (the first activation
    // searches), on row 4: project 3's billable installation. What opening
    // said of the demo's empty mail settings is cleared.
    std::unique_ptr<TFpromultifuncion> boardOnTheInstallation()
    {
        // Made on the heap so that MaterialsTab can keep the board alive with the pointers it
        // takes into it.
        auto board = std::make_unique<TFpromultifuncion>();
        board->FormActivate();
        // Row 4 is selected after the search, so rows().at(4) and the grid's current row refer to
        // the same phase.
        board->ui().Grid->setCurrentCell(4, 0);
        // Cleared so that later checks on messages->texts() see only what the test itself caused.
        messages->shown.clear();
        return board;
    }

    // The installation's materials, kept with the keyboard: Insert, Enter
    // through the line, Escape, Ctrl+Del.
    struct MaterialsTab
    {
        // Owns the board that grid and d point into, so those pointers are usable only while this
        // struct lives.
        std::unique_ptr<TFpromultifuncion> board;
        DataGrid *grid = nullptr;
        Dataset *d = nullptr;
        QString lines; // counts the phase's rows in the database
        // The count taken when the tab opens, before the test writes anything. Tests compare
        // against it, or against it plus one.
        int before = 0;
    };

    MaterialsTab materialsTab()
    {
        MaterialsTab t;
        t.board = boardOnTheInstallation();
        Ui::TFpromultifuncion &u = t.board->ui();
        // Taken from the same row 4 that boardOnTheInstallation selected. Its fase fills the count
        // query below.
        const PhaseBoardRow phase = t.board->rows().at(4);
        u.PageControl1->setCurrentWidget(u.tsMateriales);
        t.grid = u.DBAdvGrid10;
        // Points at the board's materials dataset, the one the grid edits.
        t.d = &t.board->materiales();
        // If row 4's phase were 3, the query would count lines with codigo_fase = 3. Tests add
        // further "and ..." conditions to this string, such as the article.
        t.lines = QStringLiteral("select count(*) from projecto_fase_material where codigo_projecto = 3"
                                 " and codigo_fase = %1 and codigo_localidad = '01'")
                      .arg(phase.fase);
        t.before = scalar(t.lines).toInt();
        return t;
    }

    // Types into a cell of the current line and leaves it with Enter.
    static void typeCell(DataGrid *grid, int column, const QString &text)
    {
        // Keeps the current row and changes only the column, so every call stays on the line being
        // typed.
        const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
        grid->setCurrentIndex(cell);
        // Opens the cell's editor. QVERIFY fails the test if the widget there is not a QLineEdit,
        // or if there is none.
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(text);
        // Return in the editor commits the text, and the tests below show that it also moves one
        // column to the right.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // A new line of 12 x 12 aluminium, priced when its article is typed.
    static void typeMaterialLine(const MaterialsTab &t)
    {
        // Insert starts a new record in the materials dataset.
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeCell(t.grid, 3, QStringLiteral("12"));
        typeCell(t.grid, 4, QStringLiteral("12"));
        // The article is typed last, after columns 3 and 4, so its pricing sees 12 by 12: 12 x 12
        // x 1 / 144 = 1.
        typeCell(t.grid, 0, QStringLiteral("AL-001"));
    }

    // That line saved as three units with no quantity given.
    static void saveMaterialLine(const MaterialsTab &t)
    {
        typeMaterialLine(t);
        // These values are set straight on the dataset, not through the grid: three units and an
        // estimated quantity of zero, which aQuantityOfZeroIsSavedAsTheUnits expects to be saved
        // as 3.
        t.d->setValue(QStringLiteral("cantidad_dimension"), 3);
        t.d->setValue(QStringLiteral("cantidad_estimada"), 0);
        // post writes the record, so the database count rises by one.
        t.d->post();
    }

    // The quotation window with its previews caught: shown is the last one.
    struct QuotationPreview
    {
        // Replaced by every job the presenter receives. print() resets it first, so a null value
        // means the click previewed nothing.
        std::shared_ptr<report::ReportJob> shown;
        // Declared before u because members are initialised in declaration order, and u binds to
        // this window's ui().
        TFProCotizacionesDimensiones w;
        Ui::TFProCotizacionesDimensiones &u = w.ui();

        QuotationPreview()
        {
            // The lambda captures this, so the presenter works only while this struct lives.
            // cleanup installs an empty presenter after each test.
            report::setPresenter([this](std::shared_ptr<report::ReportJob> job) { shown = std::move(job); });
            w.FormActivate();
        }
        void load(const QString &number)
        {
            u.editTdo_codigo->setText(QStringLiteral("COT"));
            u.editcot_codigo->setText(number);
            // Leaving the number field loads the quotation with that type and number.
            w.editcot_codigoExit();
        }
        // Clicks "Imprimir"; the lines of every page previewed, none if nothing was.
        QStringList print()
        {
            // Reset so that a preview from an earlier print is not taken for this one.
            shown.reset();
            u.btnImprimir->click();
            QStringList all;
            // Each page's text is split on newlines with empty lines dropped, so tests can find a
            // line and the line after it with indexOf.
            if (shown)
                for (int page = 0; page < shown->document().pageCount(); ++page)
                    all += shown->document().pageText(page).split(u'\n', Qt::SkipEmptyParts);
            return all;
        }
    };

private Q_SLOTS:
    // Runs before each test: a fresh demo working day, so no test sees another test's writes.
    void init()
    {
        fx = demoWorkday();
        messages = fx->messages;
    }

    void cleanup()
    {
        // The fixture goes first. The presenter and the submission port are then put back, because
        // they are set through free functions that the fixture does not reset.
        fx.reset();
        report::setPresenter({});
        // 587 is the same port the mail test writes into its settings file.
        setSubmissionPort(587);
    }

    void theBoardListsTodaysPhasesColouredByStatus()
    {
        TFpromultifuncion board;
        board.FormActivate(); // the first activation searches
        StringGrid *grid = board.ui().Grid;
        // The demo day gives five phases. Row 4 is project 3's installation, which most tests use.
        QCOMPARE(board.rows().size(), 5);
        QCOMPARE(grid->cell(4, 1), QStringLiteral("3:  Puertas y ventanas oficina Díaz"));
        // One expected colour per row, in grid order, so a change in the order the search returns
        // also shows up here.
        const QList<QColor> expected = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(128, 0, 128),
                                        QColor(128, 0, 128), QColor(0, 255, 0)};
        for (int r = 0; r < 5; ++r)
            QCOMPARE(grid->rowBackground(r), expected[r]);
        // The grid has a column 9, but it is kept hidden.
        QVERIFY(grid->isColumnHidden(9));
    }

    // Double click on the billable installation, answering Yes: started,
    // and its pre-invoice written.
    void doubleClickStartsTheBillableInstallationOnceAsked()
    {
        const auto board = boardOnTheInstallation();
        // The answer is scripted before the double click asks the question.
        messages->answer(true);
        board->GridDblClick();
        // Exactly one message was shown, and it is the question.
        QCOMPARE(messages->texts(), QStringList{"Desea iniciar esta fase ?"});
        // Column 7 of row 4 holds the phase's status text.
        QCOMPARE(board->ui().Grid->cell(7, 4), QStringLiteral("Iniciada"));
        // One pre-invoice for order 3, written by the start.
        QCOMPARE(scalar(QStringLiteral("select count(*) from prefacturas where prf_orden = '3'")).toInt(), 1);
    }

    // Finishing a phase hands nothing over: an open services query or
    // project monitor, activated later, would take a project left in the
    // hand-over as its own criterion and search.
    void finishingAPhaseHandsNothingOver()
    {
        const auto board = boardOnTheInstallation();
        messages->answer(true);
        board->GridDblClick(); // started
        messages->shown.clear();
        // Zeroed first, so the last check shows that finishing did not set it, rather than that it
        // was already zero.
        session().ProyectoTraspaso = 0;
        messages->answer(true);
        board->GridDblClick(); // finished
        QCOMPARE(messages->texts().value(0), QStringLiteral("Desea Finalizar o Terminar esta fase ?"));
        // isValid is true only if a row came back, that is, if a phase of project 3 now has status
        // 4.
        QCOMPARE(scalar(QStringLiteral("select codigo_status_fase from projecto_fase where codigo_projecto = 3"
                                       " and codigo_localidad = '01' and codigo_status_fase = 4"))
                     .isValid(),
                 true);
        QCOMPARE(session().ProyectoTraspaso, 0);
    }

    // The scanner: the order read starts project 3's delivery phase without
    // the question.
    void aScannedOrderStartsItsPhaseWithoutAsking()
    {
        const auto board = boardOnTheInstallation();
        messages->answer(true);
        board->GridDblClick(); // the installation started first
        messages->shown.clear();
        // Typing the order and leaving the field is what a scan does. The field is emptied
        // afterwards, ready for the next read.
        board->ui().editorden->setText(QStringLiteral("3"));
        board->editordenExit();
        QVERIFY(board->ui().editorden->text().isEmpty());
        // Read from the database rather than the grid, so this checks that phase 8's start was
        // committed.
        QCOMPARE(scalar(QStringLiteral("select codigo_status_fase from projecto_fase where codigo_projecto = 3"
                                       " and codigo_fase = 8 and codigo_localidad = '01'"))
                     .toInt(),
                 2);
        // Only the question is ruled out; other messages may still have appeared.
        QVERIFY(!messages->texts().contains(QStringLiteral("Desea iniciar esta fase ?")));
    }

    void historyShowsTheInvoicesOfTheSelectedProject()
    {
        // An invoice of client 1 tied to order 3, added before the board opens so the history can
        // find it.
        fx->exec(QStringLiteral(
            "insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha, clt_codigo, fac_neto,"
            " fac_estado, fac_orden, fac_orden_delimitada) values ('01', '01', 'FT', 2, '2026-12-01', '1', 500, 'A', '3', '3')"));
        TFpromultifuncion board;
        board.FormActivate();
        TFrameHistorico &frame = board.FrameHistorico1();
        // The history frame sits at (64, 24) but stays hidden until asked for, while its three
        // buttons are already enabled.
        QVERIFY(frame.isHidden());
        QCOMPARE(frame.pos(), QPoint(64, 24));
        QVERIFY(board.ui().btn1->isEnabled());
        QVERIFY(board.ui().btnServicio->isEnabled());
        QVERIFY(board.ui().BitBtn2->isEnabled());

        board.ui().Grid->setCurrentCell(4, 0);
        // With row 4 selected, the button shows the frame filled with project 3 and its client,
        // and the frame's invoice query finds the one inserted above.
        board.ui().btn1->click();
        QVERIFY(!frame.isHidden());
        QCOMPARE(frame.ui().editcodigo_proyecto->text(), QStringLiteral("3"));
        QCOMPARE(frame.ui().editclt_codigo->text(), QStringLiteral("1"));
        QCOMPARE(frame.historico().qryfactura().recordCount(), 1);
        frame.ui().btn2->click(); // "Cerrar"
        QVERIFY(frame.isHidden());
    }

    // "Ver Comentario" hands the selected project to the project's services
    // (not registered in this suite: it says so).
    void verComentarioHandsTheSelectedProjectOver()
    {
        const auto board = boardOnTheInstallation();
        // The click stores project 3 in the session hand-over and then tries to open the services
        // window.
        board->ui().BitBtn2->click();
        QCOMPARE(session().ProyectoTraspaso, 3);
        QCOMPARE(messages->texts(),
                 QStringList{QStringLiteral("La ventana TFConproyectosservicios no está disponible en este sistema.")});
    }

    void verComentarioOnAClearedBoardOpensNothing()
    {
        const auto board = boardOnTheInstallation();
        // Zeroed first, so the check shows that the cleared board wrote nothing.
        session().ProyectoTraspaso = 0;
        board->BitBtn1Click(); // "Limpiar"
        board->ui().BitBtn2->click();
        QCOMPARE(session().ProyectoTraspaso, 0);
        // Not even the unavailable-window message appears: with nothing selected, no opening is
        // tried.
        QVERIFY(messages->shown.isEmpty());
    }

    void theMaterialsTabShowsTheSelectedPhasesLines()
    {
        const MaterialsTab t = materialsTab();
        // Only the start of the caption is compared, since the phase text after it depends on row
        // 4's phase.
        QVERIFY(t.board->ui().lblproyectofase->text().startsWith(
            QStringLiteral("Proyecto: 3:  Puertas y ventanas oficina Díaz   Fase: ")));
        // The dataset holds as many records as the database counts for that phase.
        QCOMPARE(t.d->recordCount(), t.before);
    }

    // Insert starts a line of one unit by one; the article typed and left
    // with Enter prices it, and Enter moves one column right.
    void insertStartsALineAndTheArticleTypedPricesIt()
    {
        const MaterialsTab t = materialsTab();
        DataGrid *grid = t.grid;
        Dataset &d = *t.d;
        QTest::keyClick(grid, Qt::Key_Insert);
        // Insert puts the dataset in insert state, with units and height both starting at one.
        QCOMPARE(d.state(), Dataset::State::Insert);
        QCOMPARE(d.number(QStringLiteral("cantidad_dimension")), 1.0);
        QCOMPARE(d.number(QStringLiteral("alto")), 1.0);
        typeCell(grid, 3, QStringLiteral("12"));
        typeCell(grid, 4, QStringLiteral("12"));
        // The dimensions alone do not price the line.
        QCOMPARE(d.number(QStringLiteral("precio_venta")), 0.0);
        typeCell(grid, 0, QStringLiteral("AL-001"));
        QCOMPARE(grid->currentIndex().column(), 2); // past the description, to "Unidades"
        // The price is read when the article cell is left with Enter.
        QCOMPARE(d.number(QStringLiteral("precio_venta")), 1850.0);
        QCOMPARE(d.number(QStringLiteral("factor_dimension")), 1.0); // 12 x 12 x 1 / 144
        // Units and factor are both 1 here, so this value alone does not tell which of them it
        // follows.
        QCOMPARE(d.number(QStringLiteral("cantidad_estimada")), 1.0);
        QVERIFY(d.number(QStringLiteral("costo_unitario")) > 0);
    }

    void aValueTypedInAnOpenCellCountsBeforeEnterComputesTheLine()
    {
        const MaterialsTab t = materialsTab();
        DataGrid *grid = t.grid;
        Dataset &d = *t.d;
        typeMaterialLine(t);
        // Column 3 is the field largo, and the selectedField check ties the column to that field.
        const QModelIndex largo = grid->model()->index(grid->currentIndex().row(), 3);
        grid->setCurrentIndex(largo);
        QCOMPARE(grid->selectedField(), QStringLiteral("largo"));
        grid->edit(largo);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(largo));
        QVERIFY(editor);
        // Only setText, with no key presses: the text still sitting in the open editor must be
        // taken when Return leaves it.
        editor->setText(QStringLiteral("24"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(d.number(QStringLiteral("largo")), 24.0);
        QCOMPARE(d.number(QStringLiteral("factor_dimension")), 2.0); // 24 x 12 x 1 / 144
        // Return moved the current cell from column 3 to column 4.
        QCOMPARE(grid->currentIndex().column(), 4);
    }

    void enterOnTheLastColumnKeepsTheFocusThere()
    {
        const MaterialsTab t = materialsTab();
        DataGrid *grid = t.grid;
        typeMaterialLine(t);
        // The last column, found from the model's column count rather than fixed.
        const int last = grid->model()->columnCount() - 1;
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), last));
        // Return goes to the grid itself, not to an editor.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex().column(), last); // "Danadas"
    }

    void aQuantityOfZeroIsSavedAsTheUnits()
    {
        const MaterialsTab t = materialsTab();
        saveMaterialLine(t);
        // The saved line has cantidad_estimada 3, the three units set before zero was posted.
        QCOMPARE(scalar(t.lines + QStringLiteral(" and codigo_articulo = 'AL-001' and cantidad_estimada = 3")).toInt(), 1);
    }

    void escapeDropsAHalfTypedLine()
    {
        const MaterialsTab t = materialsTab();
        saveMaterialLine(t);
        // A second line is started after the first one was posted.
        QTest::keyClick(t.grid, Qt::Key_Insert);
        t.d->setValue(QStringLiteral("codigo_articulo"), QStringLiteral("AC-001"));
        // Escape cancels the insert, so only the posted line remains, in the dataset and in the
        // database.
        QTest::keyClick(t.grid, Qt::Key_Escape);
        QCOMPARE(t.d->recordCount(), t.before + 1);
        QCOMPARE(scalar(t.lines).toInt(), t.before + 1);
    }

    void ctrlDelAsksThenDeletesTheLine()
    {
        const MaterialsTab t = materialsTab();
        saveMaterialLine(t);
        // locate makes the AL-001 line current, so Ctrl+Del acts on it.
        QVERIFY(t.d->locate({QStringLiteral("codigo_articulo")}, {QStringLiteral("AL-001")}));
        // The confirmation is answered Yes before it is asked.
        messages->answer(true);
        QTest::keyClick(t.grid, Qt::Key_Delete, Qt::ControlModifier);
        // The count is back where it was before the line was saved.
        QCOMPARE(scalar(t.lines).toInt(), t.before);
    }

    // The toolbar's "−" on the board acts only on the materials in sight: it
    // names the line it would delete, and once the user went back to
    // "Resultado" and picked a phase it deletes nothing.
    void navigatorDeletesOnlyTheMaterialsInSight()
    {
        // An MDI frame with only the board registered, sized so the tabs and grids are on screen
        // for real mouse clicks.
        MdiFrame frame([] { Forms::registerForm<TFpromultifuncion>(); }, QSize(1200, 800));
        QVERIFY(QTest::qWaitForWindowActive(&frame.frame));
        // Opens the registered board inside the frame, so the frame's navigator can follow the
        // board's datasets.
        auto *board = AbreForma<TFpromultifuncion>();
        Ui::TFpromultifuncion &u = board->ui();
        u.Grid->setCurrentCell(4, 0);
        const PhaseBoardRow phase = board->rows().at(4);
        QTabBar *tabs = u.PageControl1->tabBar();
        // Clicks the centre of the page's tab on the tab bar, as a user would, then checks that
        // the page switched.
        const auto clickTab = [&](QWidget *page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(u.PageControl1->indexOf(page)).center());
            QCOMPARE(u.PageControl1->currentWidget(), page);
        };
        clickTab(u.tsMateriales);
        // Clicking inside the materials grid is what brings the navigator to the materials
        // dataset, as the check below shows.
        QTest::mouseClick(u.DBAdvGrid10->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        Dataset &d = board->materiales();
        d.insert();
        d.setValue(QStringLiteral("codigo_articulo"), QStringLiteral("AL-001"));
        // A line saved directly through the dataset, so there is something to delete.
        d.post();
        const QString lines = QStringLiteral("select count(*) from projecto_fase_material where codigo_projecto = 3"
                                             " and codigo_fase = %1 and codigo_localidad = '01'")
                                  .arg(phase.fase);
        const int saved = scalar(lines).toInt();
        QCOMPARE(frame.nav.dataset(), &d);
        messages->shown.clear();
        frame.nav.button(Navigator::Delete)->click(); // answered No
        // The question names the article, the phase and project 3.
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("¿Borrar el material AL-001 de la fase %1 del proyecto 3?")
                                                    .arg(phase.fase)});

        clickTab(u.tsDatos);
        // A click on row 2 of the results grid moves the board away from the materials.
        QTest::mouseClick(u.Grid->viewport(), Qt::LeftButton, {}, u.Grid->visualRect(u.Grid->model()->index(2, 0)).center());
        QVERIFY(frame.nav.dataset() != &d);
        // With another dataset in charge, the navigator's Delete button is disabled.
        QVERIFY(!frame.nav.button(Navigator::Delete)->isEnabled());
        messages->shown.clear();
        messages->answer(true);
        // Yes is scripted and Delete is pressed through the navigator anyway. Nothing is asked and
        // no line goes.
        frame.nav.click(Navigator::Delete);
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(scalar(lines).toInt(), saved);
    }

    // The installation is billable; here it also tells the client. The mail
    // goes after the start is committed, so a server that cannot be reached
    // or refuses the mail leaves the phase started and the pre-invoice
    // written. While the server is talked to, a note says so and the program
    // goes on painting and running its timers.
    void startingABillablePhaseMailsTheClient_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("told"); // the start of the last message, empty for none
        // The row names say how the test server treats each address. Rows differ only in the
        // address and in whether the port is reachable.
        QTest::newRow("sent") << "maria.rodriguez@example.com" << true << QString();
        QTest::newRow("slow server") << "lento@example.com" << true << QString();
        QTest::newRow("recipient refused") << "rechazado@example.com" << true << "EMAIL NO ENVIADO: ";
        QTest::newRow("server unreachable")
            << "maria.rodriguez@example.com" << false
            << "La fase fue iniciada, pero no se pudo enviar el correo al cliente: ";
    }

    void startingABillablePhaseMailsTheClient()
    {
        QFETCH(QString, email);
        QFETCH(bool, reachable);
        QFETCH(QString, told);
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        fx->config.write(TestConfig::Folder::Second, QStringLiteral("configuracion.ini"),
                      {"[parameter]", "email=" + SmtpTestServer::User, "hostemail=127.0.0.1",
                       "passwordemail=" + SmtpTestServer::Password, "puertoemail=587",
                       "certificadoemail=" + server.certificate()});
        // The port actually used comes from setSubmissionPort, not from the file. cleanup puts 587
        // back.
        setSubmissionPort(reachable ? server.port() : 1); // nothing listens on port 1
        // Phase 3 of company 01 is set to send mail, and project 3 gets this row's address.
        fx->exec(QStringLiteral("update fase set enviar_email = 'S' where codigo_compania = '01' and codigo_fase = 3"));
        fx->exec(QStringLiteral("update projecto set email = ? where codigo_compania = '01' and codigo_proyecto = 3"),
                 {email});

        TFpromultifuncion board;
        board.FormActivate();
        QVERIFY(messages->shown.isEmpty()); // the settings file is read without complaint
        StringGrid *grid = board.ui().Grid;
        messages->answer(true);
        grid->setCurrentCell(4, 0);
        // A timer of the program, and what was over the board when it fired.
        QStringList notes;
        // Fires every 50 ms while GridDblClick runs. It fires only if the event loop keeps turning
        // during the send.
        QTimer timer;
        timer.setInterval(50);
        connect(&timer, &QTimer::timeout, &timer, [&notes] {
            // Records the text of the first label in whatever modal widget is up, or an empty
            // string if there is none.
            QWidget *modal = QApplication::activeModalWidget();
            const auto *label = modal ? modal->findChild<QLabel *>() : nullptr;
            notes << (label ? label->text() : QString());
        });
        timer.start();
        board.GridDblClick();
        timer.stop();
        // These hold on every row: the start and the pre-invoice do not depend on the mail.
        QCOMPARE(grid->cell(7, 4), QStringLiteral("Iniciada"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from prefacturas where prf_orden = '3'")).toInt(), 1);
        // No modal note is left open once the send is over.
        QVERIFY(!QApplication::activeModalWidget());
        if (email.startsWith(u"lento@")) {
            // At least five ticks of 50 ms, so the slow send kept the loop running for roughly 250
            // ms or more, with the note up at the first tick and the last.
            QVERIFY2(notes.size() >= 5, qPrintable(QString::number(notes.size())));
            QCOMPARE(notes.first(), QStringLiteral("Enviando correo…"));
            QCOMPARE(notes.last(), QStringLiteral("Enviando correo…"));
        }

        const QList<QJsonObject> received = server.messages();
        // Failure rows: nothing reached the server, and two messages were shown, the question and
        // then a last one starting with the expected text.
        if (!told.isEmpty()) {
            QVERIFY(received.isEmpty());
            QCOMPARE(messages->shown.size(), 2);
            const QString last = messages->shown.last().text;
            QVERIFY2(last.startsWith(told), qPrintable(last));
            return;
        }
        QCOMPARE(messages->texts(), QStringList{"Desea iniciar esta fase ?"});
        QCOMPARE(received.size(), 1);
        // Each mail the server received is a JSON object with headers and a body.
        const QJsonObject headers = received.first()[u"headers"].toObject();
        QCOMPARE(headers[u"Subject"].toString(), QStringLiteral("Orden No. 3"));
        QCOMPARE(headers[u"To"].toString(), email);
        // Split on LF or CRLF, so the check does not depend on line endings.
        const QStringList body = received.first()[u"body"].toString().split(QRegularExpression(QStringLiteral("\\r?\\n")));
        QCOMPARE(body.mid(0, 3), (QStringList{"Estimado Cliente: ", "",
                                              "Su orden: 3:  Puertas y ventanas oficina Díaz se encuenta en Instalación."}));
        QVERIFY(body.contains(QStringLiteral("Gracias por preferirnos!!!")));
    }

    void quotationPricedAndSaved()
    {
        TFProCotizacionesDimensiones w;
        w.FormActivate();
        Ui::TFProCotizacionesDimensiones &u = w.ui();
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editclt_codigo->setText(QStringLiteral("1"));
        // Leaving the client code fills in the client's name from the database.
        w.editclt_codigoExit();
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("María Rodríguez Peña"));
        u.editclt_nombres->setText(QStringLiteral("María R. Peña"));
        w.FormActivate(); // coming back keeps what the user typed
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("María R. Peña"));
        u.editmon_codigo->setText(QStringLiteral("RD"));
        u.editmon_tasa->setText(QStringLiteral("1.00"));

        StringGrid *g = u.sgDetalle;
        // 3 x 1,850.50 = 5,551.50, so the comma in the typed price is read as a thousands
        // separator.
        typeLine(g, 0, QStringLiteral("AL-001"), QStringLiteral("3"), QStringLiteral("1,850.50"));
        QCOMPARE(g->cell(1, 0), QStringLiteral("Perfil de aluminio blanco 1x2 (20 pies)"));
        QCOMPARE(g->cell(8, 0), QStringLiteral("5,551.50"));
        // 999.27 is 18% of 5,551.50, and 5,551.50 + 999.27 = 6,550.77.
        QCOMPARE(u.totalImpuesto->text(), QStringLiteral("999.27"));
        QCOMPARE(u.totalNeto->text(), QStringLiteral("6,550.77"));

        w.btnGrabarClick();
        QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        // Saving put the new quotation's number into editcot_codigo.
        const int number = u.editcot_codigo->text().toInt();
        QVERIFY(number > 0);
        // The net is stored just as it was computed on screen.
        QCOMPARE(scalar(QStringLiteral("select cot_neto from cotizaciones where tdo_codigo = 'COT' and cot_codigo = %1")
                            .arg(number))
                     .toDouble(),
                 6550.77);
        QCOMPARE(scalar(QStringLiteral("select clt_nombres from cotizaciones where cot_codigo = %1").arg(number))
                     .toString(),
                 QStringLiteral("María R. Peña"));

        // Loaded again it is closed: saving is off.
        w.btnLimpiarClick();
        // Loaded again by type and number, after the window was cleared.
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editcot_codigo->setText(QString::number(number));
        w.editcot_codigoExit();
        QVERIFY(!u.btnGrabar->isEnabled());
        QVERIFY(messages->texts().contains(QStringLiteral("Esta cotización está Cerrada.")));
        QCOMPARE(g->cell(0, 0), QStringLiteral("AL-001"));
        QCOMPARE(g->rowCount(), 2); // the lines and one empty row
    }

    // A quotation is its type and number: PF-7 saved, then COT-7, then the
    // type box changed to PF: "Grabar" must not write over PF-7.
    void quotationKeepsItsTypeAndNumber()
    {
        TFProCotizacionesDimensiones w;
        w.FormActivate();
        Ui::TFProCotizacionesDimensiones &u = w.ui();
        // Each call types number 7 under the given type, fills a client and one line, and saves.
        // Since 7 is not found, a new quotation is expected each time.
        const auto saveNew = [&](const QString &tipo, const QString &cliente, const QString &articulo) {
            u.editTdo_codigo->setText(tipo);
            u.editcot_codigo->setText(QStringLiteral("7"));
            w.editcot_codigoExit(); // not found: a new quotation under that number
            u.editclt_nombres->setText(cliente);
            u.editmon_codigo->setText(QStringLiteral("RD"));
            u.editmon_tasa->setText(QStringLiteral("1.00"));
            typeLine(u.sgDetalle, 0, articulo, QStringLiteral("1"), QStringLiteral("100"));
            w.btnGrabarClick();
            QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        };
        saveNew(QStringLiteral("PF"), QStringLiteral("Cliente de la prefactura"), QStringLiteral("AL-001"));
        // Same number, other type: a second quotation, and PF-7 is not overwritten.
        saveNew(QStringLiteral("COT"), QStringLiteral("Cliente de la cotización"), QStringLiteral("CR-001"));

        // The type is retyped with keys, as a user would, on a quotation that is already loaded.
        u.editTdo_codigo->setFocus();
        u.editTdo_codigo->selectAll();
        QTest::keyClicks(u.editTdo_codigo, QStringLiteral("PF"));
        // Saving is refused with the cancelled-process message, and PF-7's client and first line
        // stay as they were saved.
        w.btnGrabarClick();
        QVERIFY2(messages->shown.last().text.startsWith(QStringLiteral("Proceso Cancelado debido al siguiente mensaje: ")),
                 qPrintable(messages->shown.last().text));
        QCOMPARE(scalar(QStringLiteral("select clt_nombres from cotizaciones where tdo_codigo = 'PF' and cot_codigo = 7"))
                     .toString(),
                 QStringLiteral("Cliente de la prefactura"));
        QCOMPARE(scalar(QStringLiteral("select art_codigo from cotizaciones_detalle where tdo_codigo = 'PF'"
                                       " and cot_codigo = 7 and dco_item = 1"))
                     .toString(),
                 QStringLiteral("AL-001"));

        // In view mode the hand-over of the other type with the same number shows that one.
        Session &s = session();
        // In view mode, activation loads the quotation handed over by type and number. Changing
        // only the type loads the other quotation.
        s.ConsultaRequisicion = true;
        s.TipoDocumentoTraspaso = QStringLiteral("PF");
        s.NumeroDocumentoTraspaso = 7;
        w.FormActivate();
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("Cliente de la prefactura"));
        s.TipoDocumentoTraspaso = QStringLiteral("COT");
        w.FormActivate();
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("Cliente de la cotización"));
        // Put back so a later activation does not load quotation 7 again.
        s.ConsultaRequisicion = false;
        s.TipoDocumentoTraspaso.clear();
        s.NumeroDocumentoTraspaso = 0;
    }

    // Prices typed tax included: the line is priced without the tax, which
    // is added again only for a client that pays it.
    void quotationTaxInclusivePrices_data()
    {
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("paga");
        // The price per unit expected in column 11 once the tax is taken out of the typed price.
        QTest::addColumn<QString>("sinItbis");
        QTest::addColumn<QStringList>("totales"); // bruto, impuesto, neto
        // 118 / 1.18 = 100. Two of them give 200 bruto, 36 tax and 236 net.
        QTest::newRow("118 x 2") << "118" << "2" << "S" << "100" << QStringList{"200.00", "36.00", "236.00"};
        // 100 / 1.18 = 84.7457627118644. Three give 254.24, and the tax of 45.76 brings the net
        // back to the 300.00 typed.
        QTest::newRow("100 x 3") << "100" << "3" << "S" << "84.7457627118644"
                                 << QStringList{"254.24", "45.76", "300.00"};
        // The same price for a client who does not pay the tax: the tax is 0.00 and the net equals
        // the bruto.
        QTest::newRow("client without tax") << "118" << "2" << "N" << "100"
                                            << QStringList{"200.00", "0.00", "200.00"};
    }

    void quotationTaxInclusivePrices()
    {
        QFETCH(QString, precio);
        QFETCH(QString, cantidad);
        QFETCH(QString, paga);
        QFETCH(QString, sinItbis);
        QFETCH(QStringList, totales);
        // Turns on the company's tax-inclusive prices, and sets client 3's flag from the row.
        fx->exec(QStringLiteral("update parametros_fac set par_transparentar_itbis = 'S' where cia_codigo = '01'"));
        fx->exec(QStringLiteral("update clientes set clt_paga_itbis = ? where clt_codigo = '3'"), {paga});
        TFProCotizacionesDimensiones w;
        w.FormActivate();
        Ui::TFProCotizacionesDimensiones &u = w.ui();
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editclt_codigo->setText(QStringLiteral("3"));
        w.editclt_codigoExit();
        u.editmon_codigo->setText(QStringLiteral("RD"));
        u.editmon_tasa->setText(QStringLiteral("1.00"));

        StringGrid *g = u.sgDetalle;
        typeLine(g, 0, QStringLiteral("AL-001"), cantidad, precio);
        // The price column keeps the typed amount with two decimals, so ".00" is added to the
        // row's whole number.
        QCOMPARE(g->cell(7, 0), precio + QStringLiteral(".00"));
        QCOMPARE(g->cell(11, 0), sinItbis);
        QCOMPARE(g->cell(8, 0), totales[0]);
        QCOMPARE((QStringList{u.totalBruto->text(), u.totalImpuesto->text(), u.totalNeto->text()}), totales);

        w.btnGrabarClick();
        QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        const QString number = u.editcot_codigo->text();
        // Joins the detail line to its header. The expected row is price|bruto|net with commas
        // removed and every ".00" dropped: for the first row, 118|200|236.
        QCOMPARE(fx->rows(QStringLiteral("select dco_precio_itbis, dco_bruto, cot_neto from cotizaciones_detalle d"
                                         " join cotizaciones c on c.cia_codigo = d.cia_codigo"
                                         " and c.loc_codigo = d.loc_codigo and c.tdo_codigo = d.tdo_codigo"
                                         " and c.cot_codigo = d.cot_codigo where d.tdo_codigo = 'COT'"
                                         " and d.cot_codigo = ")
                             + number),
                 QStringList{QStringLiteral("%1|%2|%3")
                                 .arg(precio, QString(totales[0]).remove(u','), QString(totales[2]).remove(u','))
                                 .replace(QStringLiteral(".00"), QString())});
    }

    // Ctrl+Del takes the line out; the lines below move up and the totals
    // follow. The only line left is emptied instead.
    void quotationCtrlDeleteRemovesALine()
    {
        TFProCotizacionesDimensiones w;
        w.FormActivate();
        StringGrid *g = w.ui().sgDetalle;
        // Three rows, so each typed line has its own.
        g->setRowCount(3);
        typeLine(g, 0, QStringLiteral("AL-001"), QStringLiteral("1"), QStringLiteral("100"));
        typeLine(g, 1, QStringLiteral("CR-001"), QStringLiteral("2"), QStringLiteral("200"));
        typeLine(g, 2, QStringLiteral("SV-001"), QStringLiteral("3"), QStringLiteral("300"));
        // 100 + 2 x 200 + 3 x 300 = 1,400.00.
        QCOMPARE(w.ui().totalBruto->text(), QStringLiteral("1,400.00"));
        // Row 1, the CR-001 line, is current.
        g->setCurrentCell(1, 3);
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(g->rowCount(), 2);
        // SV-001 moved up to row 1 and keeps its 900.00. The bruto drops by CR-001's 400.
        QCOMPARE(g->cell(0, 1), QStringLiteral("SV-001"));
        QCOMPARE(g->cell(8, 1), QStringLiteral("900.00"));
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(w.ui().totalBruto->text(), QStringLiteral("1,000.00"));
        // Two more deletions: one removes a line, and the other empties the only line left.
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(g->rowCount(), 1);
        QVERIFY(g->cell(0, 0).isEmpty());
        QCOMPARE(w.ui().totalBruto->text(), QStringLiteral("0.00"));
    }

    // "Imprimir" previews the stored quotation: itemized or by product line
    // as the company says, with or without prices.
    void quotationPrintsTheStoredQuotation()
    {
        QuotationPreview p;
        // Printing is available before any quotation is loaded.
        QVERIFY(p.u.btnImprimir->isEnabled());
        p.load(QStringLiteral("1"));
        const QStringList all = p.print();
        QVERIFY(p.shown);
        // The preview is captioned Cotizaciones and opens maximised.
        QCOMPARE(p.shown->options().caption, QStringLiteral("Cotizaciones"));
        QVERIFY(p.shown->options().maximised);
        QVERIFY(all.contains(QStringLiteral("María Rodríguez Peña")));
        QVERIFY(all.contains(QStringLiteral("5,220.00")));
        // The line after the "Referido por:" label holds the referrer's code.
        QCOMPARE(all.at(all.indexOf(QStringLiteral("Referido por:")) + 1), QStringLiteral("02"));
        // Itemized by default: no product-line heading appears.
        QVERIFY(!all.contains(QStringLiteral("Cristales")));
    }

    void quotationPrintsWithoutPricesWhenUnticked()
    {
        QuotationPreview p;
        p.load(QStringLiteral("1"));
        // With prices unticked, the amounts disappear but the articles stay.
        p.u.cbPrecio->setChecked(false);
        const QStringList all = p.print();
        QVERIFY(p.shown);
        QVERIFY(!all.contains(QStringLiteral("5,220.00")));
        QVERIFY(all.contains(QStringLiteral("CR-001")));
    }

    // Grouped by product line, read when the window is cleared.
    void quotationPrintsByProductLineWhenTheCompanyGroups()
    {
        QuotationPreview p;
        p.u.cbPrecio->setChecked(false);
        // The grouping option is read only when the window is cleared, so the change is followed
        // by btnLimpiarClick.
        fx->exec(QStringLiteral("update parametros_fac set par_agrupar_ct_linea = 'S' where cia_codigo = '01'"));
        p.w.btnLimpiarClick();
        QVERIFY(!p.u.cbPrecio->isChecked()); // the option stays as the user left it
        p.u.cbPrecio->setChecked(true);
        p.load(QStringLiteral("2"));
        const QStringList all = p.print();
        QVERIFY(p.shown);
        // The product line is printed just above its article.
        QCOMPARE(all.at(all.indexOf(QStringLiteral("Cristales")) + 1), QStringLiteral("CR-001"));
        QVERIFY(all.contains(QStringLiteral("Constructora Del Este")));
    }

    // After quotation 2 is printed, the number typed next: one that reads
    // nothing prints nothing, an empty one prints the last quotation again.
    void quotationPrintReadsTheTypedNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("client"); // printed; empty: no preview
        QTest::addColumn<QStringList>("said");
        // A number that is not found, an empty field, and text that is not a whole number. Only
        // the empty field gives a preview.
        QTest::newRow("a number that reads nothing") << "77" << "" << QStringList{"Transacción no encontrada."};
        QTest::newRow("no number: the last one again") << "" << "Constructora Del Este" << QStringList{};
        QTest::newRow("not a whole number")
            << "1x" << "" << QStringList{"El número de la cotización debe ser un número entero."};
    }

    void quotationPrintReadsTheTypedNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, client);
        QuotationPreview p;
        // Quotation 2 is printed first, so there is a last quotation to fall back on.
        p.load(QStringLiteral("2"));
        p.print();
        QVERIFY(p.shown);
        messages->shown.clear();
        p.u.editcot_codigo->setText(typed);
        const QStringList all = p.print();
        // A preview appears only on the row that expects a client.
        QCOMPARE(bool(p.shown), !client.isEmpty());
        if (p.shown)
            QVERIFY(all.contains(client));
        // Compares the messages shown with the row's "said" column.
        QTEST(messages->texts(), "said");
    }
};

// Creates the application the widgets need and runs each private slot as a test, with init before
// it and cleanup after it.
QTEST_MAIN(TestProjectWindows)
#include "tst_project_windows.moc"
