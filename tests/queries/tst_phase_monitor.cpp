/*
 * Tests the phase monitor window against a demo database whose clock is fixed at 10:00 today. Each
 * test gets a fresh DataFixture from init, which cleanup then discards. Each test drives the
 * window through its handlers (FormActivate, btnImprimirClick, refresh and the grid's clicks),
 * then reads rows(), the grids, the session fields and the messages the fixture recorded. A
 * recurring contrast is between btnImprimirClick, which reports problems as messages and empties
 * the list, and refresh, which stays silent and keeps the selected phase, the page and the focus.
 * Tests that change RecursoUsuario or ClienteTraspaso set them back before they end.
 */
#include "queries/conmonitoreofases.h"
#include "queries/phase_monitor.h"
#include "ui_conmonitoreofases.h"
#include "board/phase_criteria_boxes.h"
#include "board/promultifuncion.h"
#include "ui_promultifuncion.h"

#include "datafixture.h"
#include "invoices/framehistorico.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"

#include <QtTest>
#include <QHeaderView>

#include <memory>

// The phase monitor on the demo company's working day: project 2's stopped
// delivery 09:00-10:00, then project 3's morning phases (06:00-07:00 started,
// 06:30-07:30, 07:00-08:00) and its installation until tomorrow.
class TestPhaseMonitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Builds the given hour on today's date. It sets the fixture's clock at 10:00 and the refresh
    // clock at 10:03, so that MinutoRefresco reads minute 3 after a refresh.
    static QDateTime at(int hour, int minute) { return QDateTime(QDate::currentDate(), QTime(hour, minute)); }

    // Reads one background colour per listed phase, so a missing or extra row makes the whole list
    // comparison fail, not just one colour.
    static QList<QColor> backgrounds(const TFConMonitoreoFases &w)
    {
        QList<QColor> colours;
        for (int r = 0; r < w.rows().size(); ++r)
            colours << w.ui().Grid->rowBackground(r);
        return colours;
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from the demo company's data with the clock at 10:00 today, which
        // decides which of the day's phases are listed.
        fx = std::make_unique<DataFixture>(at(10, 0), TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
    }

    void cleanup() { fx.reset(); }

    void firstActivationListsTodayColouredByTheMonitorsRule_data()
    {
        const QColor lime(0, 255, 0), yellow(255, 255, 0), red(255, 0, 0), purple(128, 0, 128), blue(0, 0, 255);
        // setUp is SQL run before the window opens; an empty string leaves the data as loaded.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QList<QColor>>("colours");
        // The stopped phase is coloured by its hours (the board paints it
        // lime); the chain starts on the third row of one project.
        QTest::newRow("as loaded") << QString() << QList<QColor>{yellow, red, purple, purple, lime};
        // A finished phase is blue and breaks the chain for the row after it.
        QTest::newRow("first phase of project 3 finished")
            << "update projecto_fase set codigo_status_fase = 4 where codigo_compania = '01'"
               " and codigo_localidad = '01' and codigo_projecto = 3 and codigo_fase = 1"
            << QList<QColor>{yellow, blue, red, purple, lime};
    }

    void firstActivationListsTodayColouredByTheMonitorsRule()
    {
        QFETCH(QString, setUp);
        QFETCH(QList<QColor>, colours);
        // The update must happen before the window is built, because FormActivate searches at
        // once.
        if (!setUp.isEmpty())
            fx->exec(setUp);
        TFConMonitoreoFases w;
        w.FormActivate();
        // The start-date criterion defaults to today in dd/MM/yyyy form.
        QCOMPARE(w.ui().editfecha_iniciod->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(backgrounds(w), colours);
        const StringGrid *grid = w.ui().Grid;
        // The grid is indexed column first, as in the width loop below; row 1 is project 3's first
        // phase.
        QCOMPARE(grid->cell(4, 1), QStringLiteral("3:  Puertas y ventanas oficina Díaz"));
        QCOMPARE(grid->cellComment(5, 1), QStringLiteral("1"));
        // Column 0 of the first phase's row holds today's date.
        QCOMPARE(grid->cell(0, 1), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Columns from 9 on are hidden. Each visible column must be wider than the text of every
        // listed row, measured with the grid's own font.
        for (int c = 9; c < MonitorColumns; ++c)
            QVERIFY(grid->isColumnHidden(c));
        for (int c = 0; c < MonitorVisibleColumns; ++c)
            for (int r = 0; r < colours.size(); ++r)
                QVERIFY(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(grid->cell(c, r)));
        // Only a blue (finished) row gets white text; every other row gets black.
        for (int r = 0; r < colours.size(); ++r)
            QCOMPARE(grid->rowTextColor(r), colours[r] == QColor(0, 0, 255) ? QColor(Qt::white) : QColor(Qt::black));
        QCOMPARE(w.ui().PageControl1->currentWidget(), w.ui().tsDatos);
        QCOMPARE(session().FormaActiva, QStringLiteral("fconmonitoreofases"));
        QCOMPARE(session().MinutoRefresco, 0); // the search began at minute 0
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void closedPhasesListedUnlessLeftOut()
    {
        // Phase 1 of project 3 is set to status 4 and phase 2 to status 5. With closed phases
        // included, one of the two drops out and five rows become four.
        fx->exec(QStringLiteral("update projecto_fase set codigo_status_fase = 4 where codigo_compania = '01'"
                                " and codigo_projecto = 3 and codigo_fase = 1"));
        fx->exec(QStringLiteral("update projecto_fase set codigo_status_fase = 5 where codigo_compania = '01'"
                                " and codigo_projecto = 3 and codigo_fase = 2"));
        TFConMonitoreoFases w;
        w.FormActivate();
        QCOMPARE(w.rows().size(), 4); // annulled phases never show
        // Unticking cbCerradas and searching again leaves three rows, and neither status may
        // remain among them.
        w.ui().cbCerradas->setChecked(false);
        w.btnImprimirClick();
        QCOMPARE(w.rows().size(), 3);
        for (const PhaseBoardRow &row : w.rows().toVector())
            QVERIFY(row.status != 4 && row.status != 5);
    }

    void clickShowsTheActualHoursAndDoubleClickOpensTheProjectsServices()
    {
        TFConMonitoreoFases w;
        w.FormActivate();
        // Row 1 is project 3's 06:00 phase. It has started, so a start hour shows but the end hour
        // is still blank.
        w.ui().Grid->setCurrentCell(1, 0);
        w.GridClick();
        QCOMPARE(w.ui().lblejecucion->text(), QStringLiteral("Hora Inicio: 06:00   Hora Fin: "));
        w.GridDblClick(); // no such window registered in this test: it says so
        // The double click hands project 3 over through the session before it tries to open the
        // services window. The failed open is the one message shown.
        QCOMPARE(session().ProyectoTraspaso, 3);
        QCOMPARE(fx->messages->shown.size(), 1);
    }

    void blankGridOpensNothing()
    {
        // Without FormActivate the grid holds no phase, so searching, double-clicking and btn1
        // each leave no handover, no visible history frame and no message.
        TFConMonitoreoFases w;
        w.BitBtn1Click();
        w.GridDblClick();
        w.btn1Click();
        QCOMPARE(session().ProyectoTraspaso, 0);
        QVERIFY(w.FrameHistorico1().isHidden());
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void materialsOfTheSelectedPhaseReadOnly()
    {
        session().TpiCodigo = QStringLiteral("02"); // the lines are of type 01
        TFConMonitoreoFases w;
        w.FormActivate();
        w.ui().Grid->setCurrentCell(4, 0); // project 3's installation
        w.ui().PageControl1->setCurrentWidget(w.ui().tsMateriales);
        // Both material lines of the installation phase are listed even though the session's type
        // code differs from theirs.
        QCOMPARE(w.materiales().recordCount(), 2);
        QCOMPARE(w.ui().lblproyectofase->text(),
                 QStringLiteral("Proyecto: 3:  Puertas y ventanas oficina Díaz   Fase: Instalación"));
        // An insert is refused with a UserError, and no edit is left pending afterwards.
        QVERIFY_THROWS_EXCEPTION(UserError, w.materiales().insert());
        QVERIFY(!w.materiales().isEditing());
        // A list that is only read: a change is refused before it starts,
        // so nothing can be posted or deleted through it.
        const QString lines = QStringLiteral("select count(*) || ':' || sum(cantidad_estimada) from projecto_fase_material"
                                             " where codigo_compania = '01' and codigo_projecto = 3 and codigo_fase = %1")
                                  .arg(w.materiales().integer(QStringLiteral("codigo_fase")));
        const QString stored = fx->scalar(lines).toString();
        // The edit, the new value and the post run in one lambda. A std::logic_error thrown by any
        // of them satisfies the check.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, [&] {
            w.materiales().edit();
            w.materiales().setValue(QStringLiteral("cantidad_estimada"), 99.0);
            w.materiales().post();
        }());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, w.materiales().remove());
        QVERIFY(!w.materiales().isEditing());
        // After the refused change and the refused removal, the two rows and the stored snapshot
        // are unchanged.
        QCOMPARE(w.materiales().recordCount(), 2);
        QCOMPARE(fx->scalar(lines).toString(), stored);

        // Each article described in its line's own type; quantities and
        // amounts right-aligned at their columns' scale.
        const DataGrid *grid = w.ui().DBAdvGrid10;
        // Reads a cell as the grid displays it, formatted, not as the model's raw value.
        const auto text = [grid](int row, int column) { return grid->cellText(grid->model()->index(row, column)); };
        QCOMPARE(text(1, 1), QStringLiteral("Perfil de aluminio blanco 1x2 (20 pies)"));
        const QStringList amounts{text(1, 2), text(1, 6), text(1, 7), text(1, 8)};
        // The quantity in column 2 shows four decimals; the amounts show two, with a thousands
        // separator from 1,000 up.
        QCOMPARE(amounts, (QStringList{"2.0000", "2.00", "1,210.00", "2,420.00"}));
        for (int column = 2; column <= 8; ++column)
            QCOMPARE(grid->columnAlignment(column) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(grid->columnAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Each column must be at least as wide as its heading's size hint and wider than the text
        // of both rows.
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            QVERIFY(grid->columnWidth(column) >= grid->horizontalHeader()->sectionSizeHint(column));
            for (int row = 0; row < 2; ++row)
                QVERIFY(grid->columnWidth(column) > grid->fontMetrics().horizontalAdvance(text(row, column)));
        }
    }

    // Every criterion shows whole at the criteria page's own size, with room
    // for a date in each date box.
    void everyCriterionShowsAtTheCriteriaSize()
    {
        TFConMonitoreoFases w;
        // The window is sized to the criteria page's size; the next check confirms that no minimum
        // size forced it larger.
        w.resize(528, 369);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(528, 369));
        QWidget *page = w.ui().tsCriterio;
        const QRect inside = page->rect();
        const QList<QWidget *> controls = page->findChildren<QWidget *>();
        QVERIFY(controls.size() > 20);
        for (QWidget *control : controls) {
            const QByteArray name = control->objectName().toUtf8();
            // Unnamed widgets and Qt's internal qt_ children are not criteria, so they are
            // skipped.
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            QVERIFY2(control->isVisible(), name);
            // Maps the control's origin into page coordinates, so a control nested in a group box
            // is still checked against the page's bounds.
            QVERIFY2(inside.contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size())), name);
            QVERIFY2(control->height() >= control->minimumSizeHint().height(), name);
            // Line edits and buttons must reach their full size hint; the other controls need only
            // their minimum size hint.
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractButton *>(control))
                QVERIFY2(control->height() >= control->sizeHint().height(), name);
        }
        // A sample date of the dd/MM/yyyy shape sets the width each date box must exceed.
        const int dateWidth = w.fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000"));
        for (QLineEdit *box : {w.ui().editfecha_iniciod, w.ui().editfecha_inicioh, w.ui().editfechacierred,
                               w.ui().editfechacierreh})
            QVERIFY(box->width() > dateWidth);
    }

    // Buscar tells the user; the refresh by itself never does, and it keeps
    // the phase and the page the user was looking at.
    void refreshKeepsTheSelectedPhaseAndPageQuietly()
    {
        TFConMonitoreoFases w;
        w.FormActivate();
        w.ui().Grid->setCurrentCell(3, 0); // project 3's delivery
        w.ui().PageControl1->setCurrentWidget(w.ui().tsMateriales);
        // A phase planned earlier appears above it before the refresh.
        fx->exec(QStringLiteral("update projecto_fase set fecha_inicio_estimada = ? where codigo_compania = '01'"
                                " and codigo_localidad = '01' and codigo_projecto = 21 and codigo_fase = 3"),
                 {QDate::currentDate()});
        // At 10:03 the refresh records minute 3 as its minute.
        Clock::setFixed(at(10, 3));
        w.refresh();
        QCOMPARE(session().MinutoRefresco, 3);
        QCOMPARE(w.rows().size(), 6);
        const int r = w.ui().Grid->currentRow();
        QCOMPARE(w.rows().at(r).proyecto, 3);
        QCOMPARE(w.rows().at(r).fase, 8);
        QCOMPARE(w.ui().PageControl1->currentWidget(), w.ui().tsMateriales);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void refreshShowsNothingFoundQuietly_data()
    {
        QTest::addColumn<QString>("fase");
        QTest::addColumn<bool>("combinar");
        QTest::addColumn<QString>("message");
        // Phase 77 matches nothing. Combining phase with resource while the phase box is blank is
        // refused by Buscar with its own message.
        QTest::newRow("no phase planned") << "77" << false << "No se encontraron registros.";
        QTest::newRow("combined without a phase") << "" << true << "Debe especificar una Fase.";
    }

    void refreshShowsNothingFoundQuietly()
    {
        QFETCH(QString, fase);
        QFETCH(bool, combinar);
        QFETCH(QString, message);
        TFConMonitoreoFases w;
        w.FormActivate();
        w.ui().editcodigo_fase->setText(fase);
        w.ui().cbFaseRecurso->setChecked(combinar);
        // The refresh finds nothing and says nothing. The grid keeps a single blank row rather
        // than none.
        w.refresh();
        QVERIFY(fx->messages->shown.isEmpty());
        QVERIFY(w.rows().isEmpty());
        QCOMPARE(w.ui().Grid->rowCount(), 1);
        w.btnImprimirClick();
        QCOMPARE(fx->messages->texts(), QStringList{message});
    }

    // A criterion that does not read: "Buscar" says why and empties the
    // list; the refresh, which may come while the clerk is typing it, leaves
    // the list, the selected phase and the focus as they were.
    void unreadableCriterionStopsBuscarButNotTheRefresh_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("half-typed date") << "editfecha_iniciod" << "14/12/202" << "'14/12/202' no es una fecha válida.";
        QTest::newRow("date to") << "editfecha_inicioh" << "31/13/2026" << "'31/13/2026' no es una fecha válida.";
        QTest::newRow("project") << "editcodigo_projecto" << "3a"
                                 << "Projecto: \"3a\" no es un código numérico válido.";
        QTest::newRow("phase status") << "editcodigo_status_fase" << "x"
                                      << "Status Fase: \"x\" no es un código numérico válido.";
        QTest::newRow("phase") << "editcodigo_fase" << "1o" << "Fase: \"1o\" no es un código numérico válido.";
    }

    void unreadableCriterionStopsBuscarButNotTheRefresh()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFConMonitoreoFases w;
        // The window is shown and made active because the test checks where keyboard focus ends up
        // after the refresh.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FormActivate();
        w.ui().Grid->setCurrentCell(3, 0);
        auto *edit = w.findChild<QLineEdit *>(box);
        w.ui().PageControl1->setCurrentWidget(w.ui().tsCriterio);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        edit->setFocus();
        edit->setText(typed);
        Clock::setFixed(at(10, 3));
        // The refresh ignores the unreadable box: it keeps the five rows, row 3 and the typed
        // text, and the focus stays in the box.
        w.refresh();
        QCOMPARE(session().MinutoRefresco, 3);
        QCOMPARE(w.rows().size(), 5);
        QCOMPARE(w.ui().Grid->currentRow(), 3);
        QCOMPARE(w.ui().Grid->rowCount(), 5);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(fx->messages->shown.isEmpty());

        // Clicking the button itself runs the Buscar path, which reports the one message and
        // empties the list.
        w.ui().btnImprimir->click();
        QCOMPARE(fx->messages->texts(), QStringList{message});
        QVERIFY(w.rows().isEmpty());
        QCOMPARE(w.ui().Grid->rowCount(), 1);
    }

    void linkedResourceCannotBeChanged()
    {
        // With resource 3 linked to the user, its box is locked and shows the name, and only that
        // resource's three phases are listed.
        session().RecursoUsuario = 3;
        TFConMonitoreoFases w;
        w.FormActivate();
        QVERIFY(!w.ui().editcodigo_recurso->isEnabled());
        QCOMPARE(w.ui().editrecurso->text(), QStringLiteral("Ramón Santana"));
        for (const PhaseBoardRow &row : w.rows().toVector())
            QCOMPARE(row.descripcionRecurso, QStringLiteral("Ramón Santana"));
        QCOMPARE(w.rows().size(), 3);
    }

    // The search applies the linked resource itself: whatever its locked box
    // holds (nothing yet, another code), the user sees only that resource's phases.
    void aLinkedResourceIsSearchedWhateverItsBoxHolds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << "";
        QTest::newRow("another resource") << "1";
    }
    void aLinkedResourceIsSearchedWhateverItsBoxHolds()
    {
        QFETCH(QString, box);
        session().RecursoUsuario = 3;
        TFConMonitoreoFases w;
        w.FormActivate();
        w.ui().editcodigo_recurso->setText(box);
        // The same check runs through Buscar first, then through the refresh.
        for (const bool refresh : {false, true}) {
            refresh ? w.refresh() : w.btnImprimirClick();
            QCOMPARE(w.rows().size(), 3);
            for (const PhaseBoardRow &row : w.rows().toVector())
                QCOMPARE(row.descripcionRecurso, QStringLiteral("Ramón Santana"));
        }
        session().RecursoUsuario = 0;
    }

    // The phase board and the phase monitor take their criteria's defaults
    // as they open; coming back to them later (a client handed over to
    // another window meanwhile, a date the clerk emptied) leaves the
    // criteria as the clerk left them.
    void onlyTheOpeningSetsTheCriteria_data()
    {
        // board picks the window; the three flags say when a client is handed over or the start
        // date is emptied; localidad and desde are the boxes' expected texts.
        QTest::addColumn<bool>("board");
        QTest::addColumn<bool>("handOverAtOpening");
        QTest::addColumn<bool>("handOverLater");
        QTest::addColumn<bool>("desdeEmptied");
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("desde");
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        for (const bool board : {true, false}) {
            const char *window = board ? "board" : "monitor";
            // A client handed over at opening empties the location box that was set to 01
            // beforehand.
            QTest::addRow("%s, opened with a client handed over", window)
                << board << true << false << false << "" << today;
            // A handover after opening leaves 01 on the second activation.
            QTest::addRow("%s, a client handed over to another window later", window)
                << board << false << true << false << "01" << today;
            // A start date emptied by the clerk stays empty on the second activation instead of
            // returning to today.
            QTest::addRow("%s, start date emptied by the clerk", window)
                << board << false << false << true << "01" << "";
        }
    }
    void onlyTheOpeningSetsTheCriteria()
    {
        QFETCH(bool, board);
        QFETCH(bool, handOverAtOpening);
        QFETCH(bool, handOverLater);
        QFETCH(bool, desdeEmptied);
        QFETCH(QString, localidad);
        QFETCH(QString, desde);
        std::unique_ptr<MdiForm> w;
        // phaseCriteriaBoxes picks the same boxes out of either window's ui, so a single body
        // checks both windows.
        PhaseCriteriaBoxes boxes{};
        if (board) {
            auto *multi = new TFpromultifuncion;
            boxes = phaseCriteriaBoxes(multi->ui());
            w.reset(multi);
        } else {
            auto *monitor = new TFConMonitoreoFases;
            boxes = phaseCriteriaBoxes(monitor->ui());
            w.reset(monitor);
        }
        // The location box is filled before the first activation, so only that activation can
        // clear it.
        boxes.loc->setText(QStringLiteral("01"));
        if (handOverAtOpening)
            session().ClienteTraspaso = QStringLiteral("1");
        w->FormActivate();
        if (handOverLater)
            session().ClienteTraspaso = QStringLiteral("1");
        if (desdeEmptied)
            boxes.desde->clear();
        // The second FormActivate stands for coming back to an already open window.
        w->FormActivate();
        QCOMPARE(boxes.loc->text(), localidad);
        QCOMPARE(boxes.desde->text(), desde);
        // The handover is cleared so that it cannot leak into later tests.
        session().ClienteTraspaso.clear();
    }

    void closingEndsTheRefresh()
    {
        // Allocated on the heap so that close runs before delete. Closing must put MinutoRefresco
        // back from 12 to 0 and empty FormaActiva and ClienteTraspaso.
        auto *w = new TFConMonitoreoFases;
        w->FormActivate();
        session().ClienteTraspaso = QStringLiteral("1");
        session().MinutoRefresco = 12;
        w->close();
        delete w;
        QCOMPARE(session().MinutoRefresco, 0);
        QVERIFY(session().FormaActiva.isEmpty());
        QVERIFY(session().ClienteTraspaso.isEmpty());
    }
};

QTEST_MAIN(TestPhaseMonitor)
#include "tst_phase_monitor.moc"
