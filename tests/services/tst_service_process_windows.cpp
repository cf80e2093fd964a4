/*
 * Drives the service batch window, the recurring-service generation window and the goods
 * requisition window through their widgets, as a clerk would: text set and boxes left, keys typed,
 * grid cells set, buttons clicked. The fixture's messages object records each text shown and hands
 * out the answers queued with answer(), so a test queues its answers before the click that asks
 * and then compares the texts in order. Hand-overs between windows go through the session object,
 * which FormActivate reads. One test installs real message boxes and closes them on a timer.
 */
#include "services/progeneracionserviciosrecurrentes.h"
#include "services/proprocesosolicitudes.h"
#include "services/prorequisicionmercancia.h"
#include "ui_progeneracionserviciosrecurrentes.h"
#include "ui_proprocesosolicitudes.h"
#include "ui_prorequisicionmercancia.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/leavenotice.h"

#include "service_fixture.h"
#include "typing.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// The batch, generation and requisition windows driven as a clerk drives
// them: boxes typed and left, cells typed, buttons pressed, questions
// answered.
class TestServiceProcessWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> fx;

    // Sets the text and fires the box's leave notice directly, so the box's leave check runs
    // without the window shown or the focus moving.
    static void leave(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        LeaveNotice::of(box).leave();
    }

    // Requisition 1 loaded as the clerk loads it.
    static void requisition1Loaded(TFProRequisicionMercancia &w)
    {
        auto &u = w.ui();
        // Shown and active, because typeInto and the Tab keys act through real focus and the load
        // runs when the number box is left.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeInto(u.editTdo_codigo, QStringLiteral("RM"));
        QTest::keyClick(u.editTdo_codigo, Qt::Key_Tab);
        typeInto(u.editrem_codigo, QStringLiteral("1"));
        QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
        // The comment loaded from requisition 1 proves the load; a failing QCOMPARE returns from
        // this helper only, so callers check QTest::currentTestFailed afterwards.
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("SS-41  Tecnico: Juan Pérez"));
    }

    // Requisition 1 loaded, its comment then changed.
    static void requisition1Changed(TFProRequisicionMercancia &w)
    {
        requisition1Loaded(w);
        // Types only after a good load, so a failed load is not buried under a second failure.
        if (!QTest::currentTestFailed())
            typeInto(w.ui().editrem_concepto, QStringLiteral("Urgente"));
    }

    QString concepto(int rem) const
    {
        // Reads a requisition's stored comment by number through a bound value, to show what a
        // save wrote.
        return fx->scalar(QStringLiteral("select rem_concepto from requisicion_mercancia where rem_codigo = ?"), {rem})
            .toString();
    }

    static QStringList column(const StringGrid *g, int col)
    {
        QStringList out;
        // Walks every row, the grid's empty entry row included, which is why editable grids are
        // expected to end in "".
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->cell(col, r);
        return out;
    }

    QString statuses() const
    {
        // "number|status" pairs in number order, space-joined.
        return fx->rows(QStringLiteral("select numero_solicitud_servicio, codigo_status_servicio from solicitud_servicio"
                                       " order by numero_solicitud_servicio"))
            .join(u' ');
    }

    void serviceRequest15WithMaterials()
    {
        fx->request(15, 1, QStringLiteral("S"));
        // Request 15, authorized and flagged, gets technician 1, whose name the requisition
        // comment later shows.
        fx->exec(QStringLiteral("update solicitud_servicio set codigo_recurso_tecnico = 1"));
        const char *articulos[] = {"AL-001", "CR-001", "AC-001"};
        // Three material lines, items 1 to 3, with quantity i + 2: AL-001 gets 2, CR-001 3 and
        // AC-001 4.
        for (int i = 0; i < 3; ++i)
            fx->exec(QStringLiteral("insert into solicitud_servicio_material (codigo_compania, codigo_localidad,"
                                    " codigo_tipo_documento, numero_solicitud_servicio, item, codigo_tipo_inventario,"
                                    " codigo_articulo, cantidad) values ('01', '01', 'SS', 15, ?, '01', ?, ?)"),
                     {i + 1, QString::fromLatin1(articulos[i]), i + 2});
    }

    // The request's hand-over, as its "Generar Requisición" button makes it.
    static void fromRequest15(TFProRequisicionMercancia &w)
    {
        Session &s = session();
        // These session fields are what FormActivate reads; aRequisitionFromAServiceRequest shows
        // the window resetting the number to 0 once used.
        s.TipoDocumentoTraspaso = QStringLiteral("SS");
        s.NumeroDocumentoTraspaso = 15;
        w.FormActivate();
    }

private Q_SLOTS:
    void init() { fx = std::make_unique<ServiceFixture>(); }
    void cleanup() { fx.reset(); }

    void selectionSignFollowsTheClerk()
    {
        for (int n = 1; n <= 3; ++n)
            fx->request(n, 0);
        TFproProcesoSolicitudes w(ServiceProcessKind::Anulacion);
        w.FormActivate();
        // Annulment lists the three new requests, and the search turns to the results page.
        w.btnBuscarClick();
        auto &u = w.ui();
        QCOMPARE(u.PageControl1->currentWidget(), u.TabSheet2);
        StringGrid *g = u.sgTransacciones;
        // Column 2 holds the request numbers, and column 0 the selection sign, empty at first.
        QCOMPARE(column(g, 2), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(g, 0), (QStringList{"", "", ""}));

        // The select-all box marks every row with "#", and a second click clears them all.
        u.cbSeleccionar->click();
        QCOMPARE(column(g, 0), (QStringList{"#", "#", "#"}));
        u.cbSeleccionar->click();
        QCOMPARE(column(g, 0), (QStringList{"", "", ""}));
        // Row 1 is made current; each double-click toggles only that row, on and then off.
        g->setCurrentCell(1, 2);
        w.sgTransaccionesDblClick();
        QCOMPARE(column(g, 0), (QStringList{"", "#", ""}));
        w.sgTransaccionesDblClick();
        QCOMPARE(column(g, 0), (QStringList{"", "", ""}));

        // Entering the grid from the keyboard toggles its current row.
        w.show();
        u.cbSeleccionar->setFocus();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        // A FocusIn with a Tab reason is sent straight to the grid, as entering it from the
        // keyboard would be, without waiting for the window to show.
        QApplication::sendEvent(g, &in);
        QCOMPARE(column(g, 0), (QStringList{"", "#", ""}));
    }

    // "Buscar" turns to the results and puts the focus in the grid: no row
    // is marked by that, so "Autorizar" or "Cerrar" processes nothing nobody
    // chose. The clerk entering the grid with Tab still marks the row.
    void searchingMarksNoRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("autorización") << int(ServiceProcessKind::Autorizacion);
        QTest::newRow("cierre") << int(ServiceProcessKind::Cierre);
    }
    void searchingMarksNoRow()
    {
        QFETCH(int, kind);
        // Closing lists authorized, flagged requests; authorization lists new, unflagged ones.
        const bool cierre = ServiceProcessKind(kind) == ServiceProcessKind::Cierre;
        for (int n = 1; n <= 2; ++n)
            fx->request(n, cierre ? 1 : 0, cierre ? QStringLiteral("S") : QStringLiteral("N"));
        TFproProcesoSolicitudes w{ServiceProcessKind(kind)};
        w.FormActivate();
        auto &u = w.ui();
        // Back on the criteria page, so the search itself must turn the page.
        u.PageControl1->setCurrentWidget(u.TabSheet1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        u.btnBuscar->setFocus(Qt::TabFocusReason);
        // Buscar is pressed with Space on the focused button; processEvents lets the focus moves
        // it queues settle.
        QTest::keyClick(u.btnBuscar, Qt::Key_Space);
        QCoreApplication::processEvents();
        StringGrid *g = u.sgTransacciones;
        QCOMPARE(u.PageControl1->currentWidget(), u.TabSheet2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
        QCOMPARE(column(g, 2), (QStringList{"1", "2"}));
        // Focus in the grid, yet no row marked.
        QCOMPARE(column(g, 0), (QStringList{"", ""}));

        const QString before = statuses();
        // With nothing marked, Actualizar shows only NadaSeleccionado, asks nothing and writes
        // nothing.
        u.btnActualizar->click();
        QCOMPARE(fx->messages->texts(), QStringList{ServiceProcessText::NadaSeleccionado});
        QCOMPARE(statuses(), before);

        u.cbSeleccionar->setFocus(Qt::TabFocusReason);
        // Backtab from the select-all box lands in the grid, and that keyboard entry marks the
        // current row, row 0.
        QTest::keyClick(u.cbSeleccionar, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));
        QCOMPARE(column(g, 0), (QStringList{"#", ""}));
    }

    void authorizationByTheGrid()
    {
        fx->request(1, 0);
        fx->request(2, 0);
        // The window's title comes from this session field.
        session().TituloAutorizacionServicio = QStringLiteral("Autorización de Servicios");
        TFproProcesoSolicitudes w(ServiceProcessKind::Autorizacion);
        w.FormActivate();
        QCOMPARE(w.windowTitle(), QStringLiteral("Autorización de Servicios"));
        auto &u = w.ui();
        // Authorization opens on the criteria page.
        QCOMPARE(u.PageControl1->currentWidget(), u.TabSheet1);
        w.btnBuscarClick();
        StringGrid *g = u.sgTransacciones;
        // Only the date and the technician take typing.
        for (int c = 0; c < g->columnCount(); ++c)
            QCOMPARE(bool(g->model()->flags(g->model()->index(0, c)) & Qt::ItemIsEditable), c == 3 || c == 6);
        g->setCell(3, 1, QStringLiteral("12/03/2026"));
        // Technician 2 typed into column 6 fills its name into column 7.
        g->setCell(6, 1, QStringLiteral("2"));
        QCOMPARE(g->cell(7, 1), QStringLiteral("Pedro Martínez"));
        // Row 1 is marked.
        g->setCell(0, 1, ServiceGrid::Marca);

        // Two yes answers queued for the two questions, before the click that asks them.
        fx->messages->answer(true);
        fx->messages->answer(true);
        u.btnActualizar->click();
        QCOMPARE(fx->messages->texts(),
                 (QStringList{"Desea AUTORIZAR esta solicitud de servicio ?",
                              "Está seguro(a) de AUTORIZAR esta solicitud de servicio ?",
                              "Proceso Terminado Satisfactoriamente."}));
        // Request 2 is authorized; the grid is listed again, and only request 1 still qualifies.
        QCOMPARE(statuses(), QStringLiteral("1|0 2|1"));
        QCOMPARE(column(g, 2), QStringList{"1"});
    }

    // Typing a date and a technician into a row's cells comes back to the
    // grid from its cell editor each time: that is no entering of the grid,
    // and the row's mark stays as the clerk left it.
    void typingIntoTheCellsKeepsTheMarks()
    {
        // Two new requests, listed with no window shown yet.
        fx->request(1, 0);
        fx->request(2, 0);
        TFproProcesoSolicitudes w(ServiceProcessKind::Autorizacion);
        w.btnBuscarClick();
        auto &u = w.ui();
        StringGrid *g = u.sgTransacciones;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Row 0 is made current, and the focus first goes elsewhere by mouse, so the Tab-reason
        // focus that follows counts as entering the grid.
        g->setCurrentCell(0, 3);
        u.edittdo_codigo->setFocus(Qt::MouseFocusReason);
        g->setFocus(Qt::TabFocusReason); // entering marks the current row
        QCOMPARE(column(g, 0), (QStringList{"#", ""}));
        // Opens the cell's editor, which takes the focus, then types and commits with Return; the
        // focus coming back from the editor must leave the marks alone. A failing QVERIFY returns
        // from the lambda only.
        const auto type = [g](int row, int col, const QString &text) {
            g->setCurrentCell(row, col);
            g->edit(g->model()->index(row, col));
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != g);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        type(1, 3, QStringLiteral("12/03/2026"));
        // The date in row 1 left row 0's mark as it was.
        QCOMPARE(column(g, 0), (QStringList{"#", ""}));
        type(1, 6, QStringLiteral("2"));
        QCOMPARE(g->cell(3, 1), QStringLiteral("12/03/2026"));
        // The technician fills in the name, and the marks are still as left.
        QCOMPARE(g->cell(7, 1), QStringLiteral("Pedro Martínez"));
        QCOMPARE(column(g, 0), (QStringList{"#", ""}));
    }

    // What was typed is checked before the two questions, with a message
    // that names the request: nothing is asked or written and the grid stays.
    void aCheckThatFailsLeavesTheGridAsItWas_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const int autorizacion = int(ServiceProcessKind::Autorizacion);
        const int cierre = int(ServiceProcessKind::Cierre);
        // Authorization's date is column 3 and its technician column 6.
        QTest::newRow("sin fecha") << autorizacion << 3 << "" << "Solicitud SS-2: Debe especificar una fecha";
        // The short form "31/2/25" is refused too, quoted as typed.
        QTest::newRow("fecha") << autorizacion << 3 << "31/2/25" << "Solicitud SS-2: '31/2/25' no es una fecha válida.";
        QTest::newRow("tecnico") << autorizacion << 6 << "ZZ"
                                 << "Solicitud SS-2: \"ZZ\" no es un código de técnico válido.";
        // Closing's columns: 4 end date, 5 start hour, 6 end hour.
        QTest::newRow("fecha fin") << cierre << 4 << "31/02/2026"
                                   << "Solicitud SS-2: '31/02/2026' no es una fecha válida.";
        // Hours that are no time of day, "abc" and "25:00", are refused with the text as typed.
        QTest::newRow("hora inicio") << cierre << 5 << "abc" << "Solicitud SS-2: La hora abc no es válida.";
        QTest::newRow("hora fin") << cierre << 6 << "25:00" << "Solicitud SS-2: La hora 25:00 no es válida.";
        // A single space counts as blank.
        QTest::newRow("hora fin en blanco") << cierre << 6 << " "
                                            << "Solicitud SS-2: La Hora de Fin no puede estar en blanco.";
    }
    void aCheckThatFailsLeavesTheGridAsItWas()
    {
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const bool cierre = ServiceProcessKind(kind) == ServiceProcessKind::Cierre;
        for (int n = 1; n <= 3; ++n)
            fx->request(n, cierre ? 1 : 0, cierre ? QStringLiteral("S") : QStringLiteral("N"));
        const QString before = statuses();
        TFproProcesoSolicitudes w{ServiceProcessKind(kind)};
        w.btnBuscarClick();
        StringGrid *g = w.ui().sgTransacciones;
        // Every row is marked and given valid values: closing a start hour and the end hour
        // "9:30", authorization a date and technician 1.
        for (int r = 0; r < 3; ++r) {
            g->setCell(0, r, ServiceGrid::Marca);
            g->setCell(cierre ? 5 : 3, r, cierre ? QStringLiteral("08:00") : QStringLiteral("12/03/2026"));
            g->setCell(6, r, cierre ? QStringLiteral("9:30") : QStringLiteral("1"));
        }
        // Only row 1 gets the faulty text.
        g->setCell(column, 1, typed);
        fx->messages->shown.clear(); // what the technician's name lookup said
        w.ui().btnActualizar->click();
        // The failed check is reported before any question, followed by "Proceso Cancelado."; no
        // answers were queued, and none were needed.
        QCOMPARE(fx->messages->texts(), (QStringList{message, "Proceso Cancelado."}));
        QCOMPARE(statuses(), before);
        // The grid still lists all three requests.
        QCOMPARE(this->column(g, 2), (QStringList{"1", "2", "3"}));

        // Mended, the batch goes through: the hours as "hh:mm".
        g->setCell(column, 1, g->cell(column, 0));
        // Mended by copying row 0's valid cell; then both questions are answered yes.
        fx->messages->answer(true);
        fx->messages->answer(true);
        w.ui().btnActualizar->click();
        QCOMPARE(fx->messages->texts().last(), ServiceProcessText::Terminado);
        // distinct yields one row because all three stored the same hours, with "9:30" padded to
        // "09:30".
        if (cierre)
            QCOMPARE(fx->rows(QStringLiteral("select distinct hora_inicio, hora_fin from solicitud_servicio")),
                     QStringList{"08:00|09:30"});
    }

    void answeringCancelWritesNothing_data()
    {
        QTest::addColumn<bool>("first");
        // false stops at the first question; true passes it, and the second, answered false, stops
        // there.
        QTest::newRow("primera") << false;
        QTest::newRow("segunda") << true;
    }
    void answeringCancelWritesNothing()
    {
        QFETCH(bool, first);
        fx->request(1, 1, QStringLiteral("S"));
        TFproProcesoSolicitudes w(ServiceProcessKind::Cancelacion);
        w.btnBuscarClick();
        w.ui().sgTransacciones->setCell(0, 0, ServiceGrid::Marca);
        fx->messages->answer(first);
        fx->messages->answer(false);
        w.ui().btnActualizar->click();
        // Either way the batch ends with Cancelado and request 1 stays at status 1.
        QCOMPARE(fx->messages->texts().last(), ServiceProcessText::Cancelado);
        QCOMPARE(statuses(), QStringLiteral("1|1"));
    }

    void aBatchWithoutSelectionAsksNothing()
    {
        fx->request(1, 1, QStringLiteral("S"));
        TFproProcesoSolicitudes w(ServiceProcessKind::Cierre);
        auto &u = w.ui();
        // The closing window shows the results page from construction, before any search.
        QCOMPARE(u.PageControl1->currentWidget(), u.TabSheet2);
        w.btnBuscarClick();
        // The type and number choose the request: they cannot be typed over.
        StringGrid *g = u.sgTransacciones;
        // For closing, every column after the number, index 2, takes typing.
        for (int c = 0; c < g->columnCount(); ++c)
            QCOMPARE(bool(g->model()->flags(g->model()->index(0, c)) & Qt::ItemIsEditable), c > 2);
        u.btnActualizar->click();
        // Nothing marked: only NadaSeleccionado, and no question.
        QCOMPARE(fx->messages->texts(), QStringList{ServiceProcessText::NadaSeleccionado});
    }

    void anEmptySearchKeepsTheGrid()
    {
        fx->request(1, 0);
        TFproProcesoSolicitudes w(ServiceProcessKind::Anulacion);
        // Lists request 1 into the grid first.
        w.btnBuscarClick();
        // Client 2 has no request.
        w.ui().editclt_codigo->setText(QStringLiteral("2"));
        w.btnBuscarClick();
        // The empty search shows SinRegistros, goes back to the criteria page and leaves the
        // earlier result in the grid.
        QCOMPARE(fx->messages->texts(), QStringList{ServiceProcessText::SinRegistros});
        QCOMPARE(w.ui().PageControl1->currentWidget(), w.ui().TabSheet1);
        QCOMPARE(column(w.ui().sgTransacciones, 2), QStringList{"1"});
    }

    void generationAsksTwiceAndSums_data()
    {
        QTest::addColumn<QString>("frecuencia"); // typed in the box; empty keeps "T-Todos"
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("requests");
        const QString q1 = QStringLiteral("Desea Generar las Facturas Segun el Criterio Seleccionado ?");
        const QString q2 = QStringLiteral("Está seguro(a) de Generar Estas Facturas ?");
        const QString terminado = QStringLiteral("Proceso terminado satisfactoriamente.");
        // Declining the first question ends the process at once.
        QTest::newRow("cancela la primera") << "" << QList<bool>{false} << QStringList{q1, "Proceso Cancelado."} << 0;
        QTest::newRow("cancela la segunda")
            << "" << QList<bool>{true, false} << QStringList{q1, q2, "Proceso Cancelado."} << 0;
        QTest::newRow("genera") << "" << QList<bool>{true, true} << QStringList{q1, q2, terminado} << 2;
        // "2-Semanal" matches the templates' frequency '2'.
        QTest::newRow("semanal") << "2-Semanal" << QList<bool>{true, true} << QStringList{q1, q2, terminado} << 2;
        // A text that is no item narrows by its first character: no template of frequency "M".
        QTest::newRow("texto escrito") << "Mensual" << QList<bool>{true, true}
                                       << QStringList{q1, q2, "No se encontraron registros."} << 0;
    }
    void generationAsksTwiceAndSums()
    {
        QFETCH(QString, frecuencia);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, texts);
        QFETCH(int, requests);
        // Replaces the fixture's templates with two of its own, both of frequency '2' and
        // generation day 12, with a next service date inside the range typed below.
        fx->exec(QStringLiteral("delete from servicio_recurrente"));
        for (int n = 1; n <= 2; ++n)
            fx->exec(QStringLiteral("insert into servicio_recurrente (codigo_compania, codigo_localidad,"
                                    " codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio,"
                                    " codigo_status_servicio, fecha_siguiente_servicio, dia_generacion, frecuencia)"
                                    " values ('01', '01', 'SS', '3', ?, 0, '2026-03-12', 12, '2')"),
                     {n});
        TFproGeneracionServiciosRecurrentes w;
        auto &u = w.ui();
        QCOMPARE(u.cbFrecuencia->currentText(), QStringLiteral("T-Todos"));
        // Set as edit text, not chosen from the list.
        if (!frecuencia.isEmpty())
            u.cbFrecuencia->setEditText(frecuencia);
        u.editfecha_desde->setText(QStringLiteral("01/03/2026"));
        u.editfecha_hasta->setText(QStringLiteral("31/03/2026"));
        // Day 12 matches the templates' generation day.
        u.editdia->setText(QStringLiteral("12"));
        for (bool a : answers)
            fx->messages->answer(a);
        // The queued answers are taken in order by the two questions.
        u.btnGenerar->click();
        QCOMPARE(fx->messages->texts(), texts);
        // One request per template when generated, none otherwise.
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from solicitud_servicio")).toInt(), requests);
        // The progress gauge is back at 0 when the process ends, whatever the outcome.
        QCOMPARE(u.Gauge1->value(), 0);
    }

    void generationAsksForTheDay()
    {
        TFproGeneracionServiciosRecurrentes w;
        auto &u = w.ui();
        u.editfecha_desde->setText(QStringLiteral("01/03/2026"));
        u.editfecha_hasta->setText(QStringLiteral("31/03/2026"));
        // With the day box empty, the click stops before any question.
        u.btnGenerar->click();
        QCOMPARE(fx->messages->texts(), QStringList{"Debe especificar un dia de generacion."});
    }

    void aRequisitionFromAServiceRequest()
    {
        serviceRequest15WithMaterials();
        TFProRequisicionMercancia w;
        fromRequest15(w);
        const Session &s = session();
        auto &u = w.ui();
        // The hand-over fills the comment with the request and its technician, fills the request
        // boxes, and takes project 1 and client 1 from the request.
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("SS-15  Tecnico: Juan Pérez"));
        QCOMPARE(u.edittdo_codigo_servicio->text(), QStringLiteral("SS"));
        QCOMPARE(u.editnumero_solicitud_servicio->text(), QStringLiteral("15"));
        QCOMPARE(u.editcodigo_projecto->text(), QStringLiteral("1"));
        QCOMPARE(u.editcodigo_cliente->text(), QStringLiteral("1"));
        // The material lines appear in item order with quantities 2, 3 and 4, followed by the
        // empty entry row.
        QCOMPARE(column(u.sgDetalle, 0), (QStringList{"AL-001", "CR-001", "AC-001", ""}));
        QCOMPARE(column(u.sgDetalle, 3), (QStringList{"2", "3", "4", ""}));
        // The hand-over number is reset to 0 after use, so a later activation loads nothing again.
        QCOMPARE(s.NumeroDocumentoTraspaso, 0);

        // Coming back to the window keeps what the clerk typed.
        u.editrem_concepto->setText(QStringLiteral("Urgente"));
        u.sgDetalle->setCell(3, 0, QStringLiteral("7"));
        // Activated again, the window keeps the typed comment and quantity.
        w.FormActivate();
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("Urgente"));
        QCOMPARE(u.sgDetalle->cell(3, 0), QStringLiteral("7"));

        leave(u.editTdo_codigo, QStringLiteral("RM"));
        leave(u.editalm_codigo, QStringLiteral("01"));
        // The type and warehouse are left, and the requisition is saved without a number.
        u.btnGrabar->click();
        QCOMPARE(fx->messages->texts().last(), QStringLiteral("Proceso terminado satisfactoriamente."));
        // Without a number it takes 4 from the counter, which
        // aNumberFromTheCounterNeverReplacesARequisition reads as 3 beforehand.
        QCOMPARE(u.editrem_codigo->text(), QStringLiteral("4"));
        // The first line's quantity is the 7 typed; the other two are the request's.
        QCOMPARE(fx->rows(QStringLiteral("select rmd_item, art_codigo, rmd_cantidad from requisicion_mercancia_detalle"
                                         " where rem_codigo = 4 order by rmd_item")),
                 (QStringList{"1|AL-001|7", "2|CR-001|3", "3|AC-001|4"}));
    }

    void boxesRefuseWhatTheyCannotTake_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Only requisition types pass this box, so "SS" is refused.
        QTest::newRow("tipo no RM") << "editTdo_codigo" << "SS" << "Tipo de Documento no Valido.";
        QTest::newRow("fecha") << "editrem_fecha" << "31/02/2026" << "Fecha no válida.";
        QTest::newRow("numero inexistente") << "editrem_codigo" << "77" << "Transacción no encontrada.";
    }
    void boxesRefuseWhatTheyCannotTake()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TFProRequisicionMercancia w;
        // The type is set to "RM" first, so the date and number boxes check against a valid type.
        w.ui().editTdo_codigo->setText(QStringLiteral("RM"));
        // The box is found by object name, taken from the data column.
        leave(w.findChild<QLineEdit *>(box), text);
        QCOMPARE(fx->messages->texts(), QStringList{message});
    }

    // Typed and left with Tab, the refusal's box shown as the user sees it:
    // once, though the box takes the focus from the refused box.
    void aRefusalIsShownOnce_data() { boxesRefuseWhatTheyCannotTake_data(); }
    void aRefusalIsShownOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TFProRequisicionMercancia w;
        w.ui().editTdo_codigo->setText(QStringLiteral("RM"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Installs BoxMessages so that real modal boxes open, and the count covers what the user
        // sees.
        Messages::install(std::make_unique<BoxMessages>());
        QStringList shown;
        QTimer answer;
        // Every 10 ms the timer looks for an open modal box, records its text once, tagging it
        // through the "answered" property so the same box is not counted twice, and clicks Ok.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (open && !open->property("answered").toBool()) {
                open->setProperty("answered", true);
                shown << open->text();
                open->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(10);
        auto *edit = w.findChild<QLineEdit *>(box);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Focused, selected and typed over, then left with Tab, as a clerk does.
        QTest::keyClick(edit, Qt::Key_Tab);
        // Waits long enough for any further box to open and be recorded.
        QTest::qWait(100);
        QCOMPARE(shown, QStringList{message});
    }

    void anUpdatedRequisitionCannotBeSavedUntilCleared()
    {
        // Every stored requisition is marked 'A'.
        fx->exec(QStringLiteral("update requisicion_mercancia set rem_estado = 'A'"));
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        leave(u.editTdo_codigo, QStringLiteral("RM"));
        leave(u.editrem_codigo, QStringLiteral("1"));
        // Loading one says it is updated and disables Grabar, while its two lines still show.
        QCOMPARE(fx->messages->texts(), QStringList{"Esta transacción está actualizada."});
        QVERIFY(!u.btnGrabar->isEnabled());
        QCOMPARE(column(u.sgDetalle, 0), (QStringList{"AL-001", "AC-001", ""}));
        // Limpiar enables Grabar again, sets the date to the clock's day and leaves one empty row.
        u.btnLimpiar->click();
        QVERIFY(u.btnGrabar->isEnabled());
        QCOMPARE(u.editrem_fecha->text(), QStringLiteral("10/03/2026"));
        QCOMPARE(column(u.sgDetalle, 0), QStringList{""});
    }

    void aRequisitionOpenedFromTheQueryIsReadOnly()
    {
        Session &s = session();
        // The query's hand-over: the flag, plus the type and number to open.
        s.ConsultaRequisicion = true;
        s.TipoDocumentoTraspaso = QStringLiteral("RM");
        s.NumeroDocumentoTraspaso = 1;
        TFProRequisicionMercancia w;
        w.FormActivate();
        auto &u = w.ui();
        // Read-only means Grabar and Imprimir are hidden; the flag is consumed once it has been
        // used.
        QVERIFY(u.btnGrabar->isHidden());
        QVERIFY(u.btnImprimir->isHidden());
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("SS-41  Tecnico: Juan Pérez"));
        QCOMPARE(column(u.sgDetalle, 2), (QStringList{"P20-BL", "ROD-VC", ""}));
        QVERIFY(!s.ConsultaRequisicion);
        // Back to the window: still read-only, nothing read again.
        u.sgDetalle->setCell(3, 0, QStringLiteral("99"));
        // A cell is changed, then the window activated again: still hidden, and the 99 stays, so
        // nothing was read again.
        w.FormActivate();
        QVERIFY(u.btnGrabar->isHidden());
        QCOMPARE(u.sgDetalle->cell(3, 0), QStringLiteral("99"));
        // "Limpiar" empties it and it stays read-only.
        u.btnLimpiar->click();
        QCOMPARE(column(u.sgDetalle, 0), QStringList{""});
        QVERIFY(u.btnGrabar->isHidden());
        QVERIFY(u.btnImprimir->isHidden());
    }

    // The counter behind the one a clerk typed: a requisition saved without
    // a number never replaces the one stored under the counter's next number.
    void aNumberFromTheCounterNeverReplacesARequisition()
    {
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        // Starts from Limpiar, leaves the type, warehouse and project boxes, types the number
        // without leaving it, and saves a single line of quantity 2.
        const auto fill = [&](const QString &numero, const QString &concepto, const QString &articulo) {
            u.btnLimpiar->click();
            leave(u.editTdo_codigo, QStringLiteral("RM"));
            u.editrem_codigo->setText(numero); // typed, not left: nothing to load
            leave(u.editalm_codigo, QStringLiteral("01"));
            leave(u.editcodigo_projecto, QStringLiteral("1"));
            u.editrem_concepto->setText(concepto);
            u.sgDetalle->setCell(0, 0, articulo);
            u.sgDetalle->setCell(1, 0, QStringLiteral("Artículo ") + articulo);
            u.sgDetalle->setCell(3, 0, QStringLiteral("2"));
            u.btnGrabar->click();
        };
        // Saved under the typed number 4.
        fill(QStringLiteral("4"), QStringLiteral("Pendiente del 4"), QStringLiteral("AL-001"));
        QCOMPARE(fx->messages->texts().last(), RequisitionText::Terminado);
        fx->messages->shown.clear();
        const QString stored = QStringLiteral("select r.rem_concepto, d.art_codigo from requisicion_mercancia r"
                                              " join requisicion_mercancia_detalle d on d.cia_codigo = r.cia_codigo"
                                              " and d.loc_codigo = r.loc_codigo and d.tdo_codigo = r.tdo_codigo"
                                              " and d.rem_codigo = r.rem_codigo where r.rem_codigo = 4");
        const QString counter = QStringLiteral("select tdo_secuencia from secuencia_documentos_loc"
                                               " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'RM'");
        // The counter stays at 3: a typed number does not advance it.
        QCOMPARE(fx->scalar(counter).toInt(), 3);

        // Without a number, the counter would give 4, which now exists.
        fill(QString(), QStringLiteral("Nueva"), QStringLiteral("AC-001"));
        // The refusal names the number and the type, and the save is cancelled.
        QCOMPARE(fx->messages->texts(),
                 (QStringList{"La requisición número 4 ya existe: la secuencia del tipo de documento RM debe"
                              " corregirse antes de grabar una requisición sin número.",
                              RequisitionText::Cancelado}));
        // The number box stays empty, requisition 4 unchanged, and the counter unmoved.
        QCOMPARE(u.editrem_codigo->text(), QString());
        QCOMPARE(fx->rows(stored), QStringList{"Pendiente del 4|AL-001"});
        QCOMPARE(fx->scalar(counter).toInt(), 3);
    }

    // Saved again with the service boxes blank, a requisition keeps the
    // request it came from.
    void blankServiceBoxesKeepTheStoredRequest()
    {
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        leave(u.editTdo_codigo, QStringLiteral("RM"));
        leave(u.editrem_codigo, QStringLiteral("1"));
        // Requisition 1 came from service request SS 41.
        QCOMPARE(u.edittdo_codigo_servicio->text(), QStringLiteral("SS"));
        // Both service boxes are emptied before the save.
        u.edittdo_codigo_servicio->clear();
        u.editnumero_solicitud_servicio->clear();
        u.editrem_concepto->setText(QStringLiteral("Corregida"));
        u.btnGrabar->click();
        QCOMPARE(fx->messages->texts().last(), RequisitionText::Terminado);
        // The stored link stays SS 41, while the new comment is saved.
        QCOMPARE(fx->rows(QStringLiteral("select tdo_codigo_servicio, numero_solicitud_servicio, rem_concepto"
                                         " from requisicion_mercancia where rem_codigo = 1")),
                 QStringList{"SS|41|Corregida"});
    }

    // A request without a material line of a known article gives nothing:
    // the window stays cleared, with the request and the comment "-".
    void aRequestWithoutUsableMaterialsIsNotFound()
    {
        serviceRequest15WithMaterials();
        // Every material line now points to an article that does not exist.
        fx->exec(QStringLiteral("update solicitud_servicio_material set codigo_articulo = 'NO-EXISTE'"));
        TFProRequisicionMercancia w;
        fromRequest15(w);
        auto &u = w.ui();
        // The comment is "-", the request boxes keep the hand-over, and project, client and lines
        // stay empty.
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("-"));
        QCOMPARE(u.edittdo_codigo_servicio->text(), QStringLiteral("SS"));
        QCOMPARE(u.editnumero_solicitud_servicio->text(), QStringLiteral("15"));
        QCOMPARE(u.editcodigo_projecto->text(), QString());
        QCOMPARE(u.editcodigo_cliente->text(), QString());
        QCOMPARE(column(u.sgDetalle, 0), QStringList{""});
    }

    // Requisition 1 with its comment changed: the clerk passing through the
    // number reloads nothing; another number asks first what to do with the
    // change, and "Cancelar" keeps it with requisition 1 on screen.
    void anotherNumberAsksBeforeDroppingChanges_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("answer"); // Messages::Choice
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("shown");   // number on screen afterwards
        QTest::addColumn<QString>("stored1"); // requisition 1's comment afterwards
        const QString pregunta = QStringLiteral("¿Desea guardar los cambios?");
        const QString antes = QStringLiteral("SS-41  Tecnico: Juan Pérez");
        using C = Messages::Choice;
        // An empty number means the box is re-entered by mouse and left with Tab; the number did
        // not change, so nothing is asked and "Urgente" stays unsaved.
        QTest::newRow("mismo número") << "" << int(C::No) << QStringList{} << "1" << antes;
        // Yes saves the change into 1, then loads 2.
        QTest::newRow("otro, Sí") << "2" << int(C::Yes)
                                  << QStringList{pregunta, RequisitionText::Terminado} << "2" << "Urgente";
        // No drops the change and loads 2.
        QTest::newRow("otro, No") << "2" << int(C::No) << QStringList{pregunta} << "2" << antes;
        // Cancel stays on 1 with the change still typed.
        QTest::newRow("otro, Cancelar") << "2" << int(C::Cancel) << QStringList{pregunta} << "1" << antes;
        // An unknown number is refused without asking; the change stays, and the typed number
        // stays on screen.
        QTest::newRow("otro inexistente") << "77" << int(C::Yes) << QStringList{RequisitionText::NoEncontrada} << "77"
                                          << antes;
    }
    void anotherNumberAsksBeforeDroppingChanges()
    {
        QFETCH(QString, numero);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, shown);
        QFETCH(QString, stored1);
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        requisition1Changed(w);
        if (QTest::currentTestFailed())
            return;
        // The answer is queued before the Tab that may ask for it.
        fx->messages->answer(Messages::Choice(answer));
        if (numero.isEmpty())
            u.editrem_codigo->setFocus(Qt::MouseFocusReason);
        else
            typeInto(u.editrem_codigo, numero);
        // Leaving the number box with Tab is what triggers the load.
        QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts(), texts);
        QCOMPARE(u.editrem_codigo->text(), shown);
        QCOMPARE(concepto(1), stored1);
        // With 2 on screen its own comment shows; otherwise the unsaved "Urgente" is still there.
        const bool otra = shown == u"2";
        QCOMPARE(u.editrem_concepto->text(), otra ? QStringLiteral("SS-42  Tecnico: Juan Pérez") : QStringLiteral("Urgente"));
        // Another number that loads nothing keeps the focus in the box.
        if (!otra && !numero.isEmpty())
            QCOMPARE(QApplication::focusWidget(), u.editrem_codigo);
        // Requisition 2 is never written in any row.
        QCOMPARE(concepto(2), QStringLiteral("SS-42  Tecnico: Juan Pérez"));
    }

    // Requisition RM 1 on screen and another type of requisition typed over
    // "Tipo Documento": passing through "Número" (still 1) loads that type's
    // requisition 1; "Grabar" at once writes over neither and says why,
    // without blaming another user.
    void anotherTypeIsAnotherRequisition_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("grabar"); // pressed right after the type
        QTest::addColumn<QString>("concepto"); // shown afterwards
        QTest::addColumn<QStringList>("texts");
        const QString rm1 = QStringLiteral("SS-41  Tecnico: Juan Pérez");
        // RX is a second requisition type; passing through the number loads its requisition 1,
        // "Taller".
        QTest::newRow("otro tipo, pasando por el número") << "RX" << false << "Taller" << QStringList{};
        // The same type, passed through, reloads nothing and says nothing.
        QTest::newRow("el mismo tipo, pasando") << "RM" << false << rm1 << QStringList{};
        // Grabar straight after the type refuses to write either requisition and says why.
        QTest::newRow("otro tipo, Grabar")
            << "RX" << true << rm1
            << QStringList{QStringLiteral("La requisición RX número 1 no es la que se muestra: no fue leída en esta "
                                          "pantalla. Léala con su número, o deje el número vacío para grabar una nueva."),
                           RequisitionText::Cancelado};
    }
    void anotherTypeIsAnotherRequisition()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, grabar);
        // RX is registered as a document type of kind RM, and the next insert grants it to ADMIN,
        // so the window accepts it.
        fx->exec(QStringLiteral("insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo,"
                                " tdo_estado, tdo_debito_credito, tdo_secuencia_auto, tdo_modificar_fecha, tdo_autorizar,"
                                " tdo_afecta_existencia, tdo_afecta_cxc, tdo_afecta_costo, tdo_msg_pie_pagina)"
                                " values ('01', 'RX', 'Requisición de Taller', 'RM', 'A', 'D', 'S', 'N', 'S', 'N', 'N',"
                                " 'N', '')"));
        fx->exec(QStringLiteral("insert into usuarios_tipos_documentos (cia_codigo, usr_codigo, tdo_codigo)"
                                " values ('01', 'ADMIN', 'RX')"));
        // RX requisition 1 with one line, so both types hold a number 1.
        fx->exec(QStringLiteral("insert into requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo,"
                                " rem_fecha, rem_concepto, alm_codigo, rem_costo_bruto, rem_itbis, rem_costo_neto,"
                                " rem_estado, rem_ind_autorizada, codigo_proyecto, codigo_cliente)"
                                " values ('01', '01', 'RX', 1, '2025-03-13', 'Taller', '01', 0, 0, 0, 'P', 'S', 1, '1')"));
        fx->exec(QStringLiteral("insert into requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo,"
                                " rem_codigo, rmd_item, rmd_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion,"
                                " art_referencia, rmd_cantidad, rmd_costo_unitario, rmd_costo_bruto, rmd_itbis,"
                                " rmd_costo_neto, rmd_estado) values ('01', '01', 'RX', 1, 1, '2025-03-13', '01', '01',"
                                " 'AC-001', 'Rodamiento para ventana corrediza', 'ROD-VC', 2, 0, 0, 0, 0, 'P')"));
        const QString stored = QStringLiteral("select tdo_codigo, rem_concepto from requisicion_mercancia"
                                              " order by tdo_codigo, rem_codigo");
        // Every stored requisition's type and comment before the test, to show that neither is
        // written.
        const QStringList before = fx->rows(stored);
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        requisition1Loaded(w);
        if (QTest::currentTestFailed())
            return;
        typeInto(u.editTdo_codigo, tipo);
        if (grabar) {
            // Clicked straight after typing, without leaving the type box by Tab.
            QTest::mouseClick(u.btnGrabar, Qt::LeftButton);
        } else {
            // Tab from the type box goes to the number box, and Tab again loads.
            QTest::keyClick(u.editTdo_codigo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), u.editrem_codigo);
            QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
        }
        // QTEST compares against the row's named data column.
        QTEST(fx->messages->texts(), "texts");
        QTEST(u.editrem_concepto->text(), "concepto");
        QCOMPARE(u.editTdo_codigo->text(), tipo);
        // The number stays 1 in every case.
        QCOMPARE(u.editrem_codigo->text(), QStringLiteral("1"));
        QCOMPARE(fx->rows(stored), before);
    }

    // Closing the window with a change not saved asks, as every window does.
    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored1");
        // Yes saves "Urgente" into 1 and closes.
        QTest::newRow("Sí") << int(Messages::Choice::Yes) << true << "Urgente";
        // No closes and drops the change.
        QTest::newRow("No") << int(Messages::Choice::No) << true << "SS-41  Tecnico: Juan Pérez";
        // Cancel keeps the window open and the change unsaved.
        QTest::newRow("Cancelar") << int(Messages::Choice::Cancel) << false << "SS-41  Tecnico: Juan Pérez";
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored1);
        TFProRequisicionMercancia w;
        requisition1Changed(w);
        if (QTest::currentTestFailed())
            return;
        fx->messages->answer(Messages::Choice(answer));
        // close() returns whether the window actually closed.
        QCOMPARE(w.close(), closed);
        QCOMPARE(fx->messages->texts().value(0), QStringLiteral("¿Desea guardar los cambios?"));
        QCOMPARE(concepto(1), stored1);
    }

    // A closed project in "Projecto" is refused each time the box is left
    // with it, once; "Limpiar", clicked, clears the window without a word.
    void aClosedProjectDoesNotTrapTheFocus()
    {
        // Sets status 6 on project 1, which the window then reports as closed.
        fx->exec(QStringLiteral("update projecto set codigo_status_projecto = 6 where codigo_compania = '01'"
                                " and codigo_localidad = '01' and codigo_proyecto = 1"));
        const QString cerrado = QStringLiteral("Este proyecto está cerrado.");
        TFProRequisicionMercancia w;
        auto &u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeInto(u.editcodigo_projecto, QStringLiteral("1"));
        QTest::keyClick(u.editcodigo_projecto, Qt::Key_Tab);
        // Refused, with the focus kept in the box.
        QCOMPARE(fx->messages->texts(), QStringList{cerrado});
        QCOMPARE(QApplication::focusWidget(), u.editcodigo_projecto);
        // Left again with the same text, refused again, once.
        QTest::keyClick(u.editcodigo_projecto, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts(), (QStringList{cerrado, cerrado}));
        QCOMPARE(QApplication::focusWidget(), u.editcodigo_projecto);

        // Clicked with the mouse, Limpiar runs even though the refused box loses the focus to it,
        // and no third refusal appears.
        QTest::mouseClick(u.btnLimpiar, Qt::LeftButton);
        QCOMPARE(fx->messages->texts(), (QStringList{cerrado, cerrado}));
        // Both project boxes are cleared and the focus moves to the type box.
        QCOMPARE(u.editcodigo_projecto->text(), QString());
        QCOMPARE(u.editprojecto->text(), QString());
        QCOMPARE(QApplication::focusWidget(), u.editTdo_codigo);
        // Cleared and settled: passing through the boxes says nothing.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Six Tabs through the emptied boxes add no message.
        QCOMPARE(fx->messages->texts().size(), 2);
    }

    void theGridChecksALineOnEnter()
    {
        TFProRequisicionMercancia w;
        StringGrid *g = w.ui().sgDetalle;
        g->setCurrentCell(0, 0);
        g->setCell(0, 0, QStringLiteral("AC-002"));
        // Typing an article and moving to the quantity column fills the description (column 1) and
        // reference (column 2).
        g->setCurrentCell(0, 3); // leaves the article: its description and reference come
        QCOMPARE(g->cell(1, 0), QStringLiteral("Cerradura para ventana corrediza"));
        QCOMPARE(g->cell(2, 0), QStringLiteral("CER-VC"));
        // A quantity of 0 is refused on Return.
        g->setCell(3, 0, QStringLiteral("0"));
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(fx->messages->texts(), QStringList{"Debe especificar una cantidad."});
        // Accepted with 2, Return adds a row and puts the cursor at its first column.
        g->setCell(3, 0, QStringLiteral("2"));
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 0);
        // An unknown article, kept at the clerk's word.
        fx->messages->answer(true);
        // Leaving ZZ-9 asks about the unknown article; answered yes, it is kept with no
        // description.
        g->setCell(0, 1, QStringLiteral("ZZ-9"));
        g->setCurrentCell(1, 1);
        QCOMPARE(fx->messages->texts().last(), QStringLiteral("Código no encontrado. Desea Continuar ?"));
        QCOMPARE(g->cell(1, 1), QString());
    }
};

// Creates the application object and runs every private slot, each data row separately.
QTEST_MAIN(TestServiceProcessWindows)
#include "tst_service_process_windows.moc"
