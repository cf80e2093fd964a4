/*
 * Drives three query windows over one shared fixture: the services search, one project's services
 * and the project monitor. Each test builds a window, types criteria into its line edits (some
 * found by object name), runs the search through the window's slot or button, and checks the
 * request numbers, header fields, memos or messages that result. The fixture, with three requests
 * added in initTestCase, is shared by every test in declaration order, so a test that changes a
 * row or a session field either puts it back or leaves the change for the tests after it. Messages
 * are recorded in fx->messages, which is cleared before each test, and reports go to a presenter
 * that cleanup resets.
 */
#include "queries/conmonitoreoproyectos.h"
#include "queries/conproyectosservicios.h"
#include "queries/conservicios.h"
#include "ui_conmonitoreoproyectos.h"
#include "ui_conproyectosservicios.h"
#include "ui_conservicios.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "pdftext.h"
#include "service_rows.h"
#include "platform/report/preview/reportjob.h"

#include <QtTest>

#include <algorithm>
#include <memory>

// The services query, one project's services and the project monitor over
// the demo company and three more requests: 101 and 102 of project 2
// (client 3), 103 of project 1 of location 02 (client 6).
class TestServiceQueries : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Reads the request number of each record and sorts the numbers, so comparisons do not depend
    // on the order in which the query returns rows.
    static QList<int> numbers(Dataset &d)
    {
        QList<int> out;
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, QStringLiteral("numero_solicitud_servicio")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Keeps the query's row order, and reads nothing when the dataset is not active, so a phase
    // query that never ran compares equal to an empty list.
    static QList<int> phases(Dataset &d)
    {
        QList<int> out;
        for (int i = 0; d.isActive() && i < d.recordCount(); ++i)
            out << d.valueAt(i, QStringLiteral("codigo_fase")).toInt();
        return out;
    }

private Q_SLOTS:
    // The three requests come from one ServiceRow that is changed between calls, so each one
    // inherits what the previous one left. Request 102 keeps project 2, client "3" and the remark
    // of 101. Request 103 keeps that remark plus the empty phase, end date and comment of 102.
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
        keepOnlyRequests41And1(*fx);
        ServiceRow r;
        r.numero = 101;
        r.projecto = 2;
        r.fase = 3;
        r.cliente = QStringLiteral("3");
        r.tecnico = 2;
        r.inicio = QDate(2025, 6, 2);
        r.fin = QDate(2025, 6, 3);
        r.observacion = QStringLiteral("Ajustar los rieles de la ventana del dormitorio.");
        r.comentario = QStringLiteral("Se cambiaron los rodamientos y se lubricaron los rieles.");
        addService(*fx, r);
        r.numero = 102;
        // Request 102 drops its phase, technician, end date and comment, and moves to status 2
        // with a start of 10 June. Without a technician it is left out of the project services
        // window.
        r.fase = QVariant();
        r.status = 2;
        r.tecnico = QVariant();
        r.inicio = QDate(2025, 6, 10);
        r.fin = QDate();
        r.comentario.clear();
        addService(*fx, r);
        // Only 103 gets location 02. 101 and 102 stay in the ServiceRow's default location, which
        // the monitor lists as 01.
        r.loc = QStringLiteral("02");
        r.numero = 103;
        r.projecto = 1;
        r.cliente = QStringLiteral("6");
        r.status = 1;
        r.tecnico = 1;
        r.inicio = QDate(2025, 6, 5);
        addService(*fx, r);
    }

    void cleanupTestCase() { fx.reset(); }

    // Each test then checks only the messages it caused itself.
    void init() { fx->messages->shown.clear(); }

    // The report test installs a presenter whose lambda refers to one of its locals, so resetting
    // it stops a later report from calling into a finished test.
    void cleanup() { report::setPresenter({}); }

    // ------------------------------------------------------------ services

    void servicesCriteria_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        // Start dates are 2, 10 and 5 June for 101, 102 and 103. "start from" 05/06 therefore
        // keeps 102 and 103, and "start to" 5/6, written without leading zeros, keeps 101 and 103.
        // Only 101 has an end date (3 June), so "end from" 03/06 keeps it alone and "end to" 02/06
        // keeps nothing. Every bound is inclusive.
        QTest::newRow("no criterion") << "" << "" << QList<int>{1, 41, 101, 102, 103};
        QTest::newRow("location") << "editloc_codigo" << "02" << QList<int>{1, 103};
        // Requests 1 and 103 are in location 02 and 41 is in location 01, so project 1 returns all
        // three only because the test empties the location box.
        QTest::newRow("project, every location") << "editcodigo_projecto" << "1" << QList<int>{1, 41, 103};
        QTest::newRow("client, as text") << "editclt_codigo" << "3" << QList<int>{101, 102};
        QTest::newRow("status") << "editcodigo_status_servicio" << "2" << QList<int>{102};
        QTest::newRow("technician") << "editcodigo_recurso" << "2" << QList<int>{1, 101};
        QTest::newRow("start from") << "editfecha_iniciod" << "05/06/2025" << QList<int>{102, 103};
        QTest::newRow("start to") << "editfecha_inicioh" << "5/6/2025" << QList<int>{101, 103};
        QTest::newRow("end from") << "editfechacierred" << "03/06/2025" << QList<int>{101};
        QTest::newRow("end to") << "editfechacierreh" << "02/06/2025" << QList<int>{};
        QTest::newRow("number from, inclusive") << "editdnumero" << "102" << QList<int>{102, 103};
        QTest::newRow("number to, inclusive") << "edithnumero" << "41" << QList<int>{1, 41};
    }

    // The window opens with location 01 already typed in. The test empties it so every row starts
    // from all locations, and the row without a box name searches with no criterion at all.
    void servicesCriteria()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        TFConServicios w;
        QCOMPARE(w.ui().editloc_codigo->text(), QStringLiteral("01"));
        w.ui().editloc_codigo->clear();
        if (!box.isEmpty())
            w.findChild<QLineEdit *>(box)->setText(value);
        w.btnImprimirClick();
        QCOMPARE(numbers(w.qryImprimir()), expected);
        // On failure this prints the message texts joined by '|', showing what the search
        // complained about.
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'|')));
    }

    void servicesRefuseWhatIsNoNumberOrDate_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        // Each value is unusable input: text after a number, letters after digits, and a day that
        // February does not have.
        QTest::newRow("project") << "editcodigo_projecto" << "1 or 1=1";
        QTest::newRow("number") << "editdnumero" << "4x";
        QTest::newRow("date") << "editfecha_iniciod" << "31/02/2025";
    }

    // A first search with the default criteria sets the results. The bad value is then submitted
    // through a real button click. It must raise exactly one message and leave the earlier
    // results' record count as it was.
    void servicesRefuseWhatIsNoNumberOrDate()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        TFConServicios w;
        w.btnImprimirClick();
        const int before = w.qryImprimir().recordCount();
        w.findChild<QLineEdit *>(box)->setText(value);
        w.ui().btnImprimir->click();
        QCOMPARE(fx->messages->shown.size(), 1);
        QCOMPARE(w.qryImprimir().recordCount(), before);
    }

    // With client 6 handed over through the session, activation empties the location box and
    // searches at once. Both of that client's requests come back even though they are in location
    // 02, which the default location 01 would have hidden.
    void handedOverClientListsItsServicesOfEveryLocation()
    {
        session().ClienteTraspaso = QStringLiteral("6");
        TFConServicios w;
        w.FormActivate();
        QVERIFY(w.ui().editloc_codigo->text().isEmpty());
        QCOMPARE(w.ui().editcliente->text(), QStringLiteral("Colegio San Rafael"));
        QCOMPARE(numbers(w.qryImprimir()), (QList<int>{1, 103}));
    }

    // Setting both ends of the number range to 101 selects a single request. Its memos show the
    // client code, two spaces and the name; then the project with its date; then the phase,
    // technician, status and comment by their descriptions.
    void detailFollowsTheRequestAndPrintsItsComment()
    {
        TFConServicios w;
        w.ui().editdnumero->setText(QStringLiteral("101"));
        w.ui().edithnumero->setText(QStringLiteral("101"));
        w.btnImprimirClick();
        QCOMPARE(w.ui().memcliente->toPlainText(), QStringLiteral("3  José Miguel Fernández Soto"));
        QCOMPARE(w.ui().memprojecto->toPlainText(),
                 QStringLiteral("2  Mantenimiento de ventanas apartamento Fernández  Fecha: 01/04/2025"));
        QCOMPARE(w.ui().memfase->toPlainText(), QStringLiteral("Instalación"));
        QCOMPARE(w.ui().memRecurso->toPlainText(), QStringLiteral("Pedro Martínez"));
        QCOMPARE(w.ui().memstatus->toPlainText(), QStringLiteral("Autorizado"));
        QCOMPARE(w.ui().DBMemo2->toPlainText(), QStringLiteral("Se cambiaron los rodamientos y se lubricaron los rieles."));

        std::shared_ptr<report::ReportJob> shown;
        // The presenter captures the report job instead of showing it, so its page size and
        // exported text can be checked.
        report::setPresenter([&](std::shared_ptr<report::ReportJob> job) { shown = std::move(job); });
        w.BitBtn2Click();
        QVERIFY(shown);
        QCOMPARE(shown->document().setup.size(), QSizeF(215.9, 139.7));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("comentario.pdf"));
        shown->exportPdf(pdf);
        const QString text = pdfText(pdf, true);
        // The document type's description is read from the database rather than written into the
        // test, so the check holds for whatever text type SS has in the demo company.
        const QString tipo = fx->scalar(QStringLiteral("select tdo_descripcion from tipos_documentos"
                                                       " where cia_codigo = '01' and tdo_codigo = 'SS'")).toString();
        QVERIFY2(text.contains(tipo), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("lubricaron los rieles")), qPrintable(text));
    }

    // Expects two failures, in this order. Printing before any search finds no selected request.
    // Printing after the selected request 102 was renumbered to 902 cannot find it.
    void commentOfARequestGoneOrOfNone()
    {
        TFConServicios w;
        w.ui().BitBtn2->click(); // before any search
        w.ui().editdnumero->setText(QStringLiteral("102"));
        w.ui().edithnumero->setText(QStringLiteral("102"));
        w.btnImprimirClick();
        fx->exec(QStringLiteral("update solicitud_servicio set numero_solicitud_servicio = 902"
                                " where numero_solicitud_servicio = 102"));
        w.ui().BitBtn2->click();
        // Renumbering back restores 102 for the tests that follow, since they share the fixture.
        fx->exec(QStringLiteral("update solicitud_servicio set numero_solicitud_servicio = 102"
                                " where numero_solicitud_servicio = 902"));
        QCOMPARE(fx->messages->texts(), (QStringList{QStringLiteral("No hay ningún servicio seleccionado."),
                                                     QStringLiteral("Servicio no encontrado.")}));
    }

    // ------------------------------------------------- one project's services

    void projectServicesOfEveryLocationWithTheirTechnician()
    {
        TFConproyectosservicios w;
        // The project handed over through the session is consumed by activation, which resets it
        // to 0.
        session().ProyectoTraspaso = 2;
        w.FormActivate();
        QCOMPARE(session().ProyectoTraspaso, 0);
        QCOMPARE(numbers(w.qryServicios()), QList<int>{101}); // 102 has no technician
        QCOMPARE(w.ui().editcliente->text(), QStringLiteral("José Miguel Fernández Soto"));
        QCOMPARE(w.ui().editcodigo_status_projecto->text(), QStringLiteral("0"));
        QCOMPARE(w.ui().editfecha->text(), QStringLiteral("01/04/2025"));
        // Another project in another status still fills the header.
        w.ui().editcodigo_projecto->setText(QStringLiteral("1"));
        // carga reloads from the typed project without activation. Project 1 brings in requests
        // from both locations, and a header in status 2.
        w.carga();
        QCOMPARE(numbers(w.qryServicios()), (QList<int>{1, 41, 103}));
        QCOMPARE(w.ui().editcliente->text(), QStringLiteral("María Rodríguez Peña"));
        QCOMPARE(w.ui().editcodigo_status_projecto->text(), QStringLiteral("2"));
        QCOMPARE(w.ui().editprojecto->text(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
    }

    // ------------------------------------------------------- project monitor

    void movingThroughProjectsShowsEachOnesServicesAndPhases_data()
    {
        // Each row names a project by location and number, with its sorted request numbers and its
        // phase codes in query order.
        QTest::addColumn<QString>("loc");
        QTest::addColumn<int>("projecto");
        QTest::addColumn<QList<int>>("services");
        QTest::addColumn<QList<int>>("fases");
        QTest::newRow("01/1") << "01" << 1 << QList<int>{41} << QList<int>{1, 2, 3, 8};
        QTest::newRow("01/2") << "01" << 2 << QList<int>{101, 102} << QList<int>{1, 3, 8};
        // Another location: its services, no phases (the session's location only).
        QTest::newRow("02/1") << "02" << 1 << QList<int>{1, 103} << QList<int>{};
    }

    void movingThroughProjectsShowsEachOnesServicesAndPhases()
    {
        QFETCH(QString, loc);
        QFETCH(int, projecto);
        QFETCH(QList<int>, services);
        QFETCH(QList<int>, fases);
        TFConMonitoreoProyectos w;
        w.ui().editloc_codigo->clear();
        w.btnImprimirClick();
        // Emptying the location box lists six projects across both locations. The same count
        // bounds the walk below.
        QCOMPARE(w.qryProjectos().recordCount(), 6);
        // Through the others first, then to the one of this row.
        for (int i = 0; i < w.qryProjectos().recordCount(); ++i)
            w.qryProjectos().moveTo(i);
        // After locate moves the current row, the detail queries are read with no further call, so
        // they must already follow that move rather than any project visited earlier.
        QVERIFY(w.qryProjectos().locate({QStringLiteral("codigo_localidad"), QStringLiteral("codigo_proyecto")},
                                        {loc, projecto}));
        QCOMPARE(numbers(w.qryServicios()), services);
        QCOMPARE(phases(w.qryFases()), fases);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void projectWithoutServicesShowsItsClientAndRemarks()
    {
        TFConMonitoreoProyectos w;
        w.ui().editloc_codigo->clear();
        // The start range is the project's estimated start; the services'
        // own start date must fall in it too.
        w.ui().editfecha_iniciod->setText(QStringLiteral("01/04/2025"));
        w.ui().editfecha_inicioh->setText(QStringLiteral("30/04/2025"));
        w.btnImprimirClick();
        // Project 01/2 is listed, but its requests 101 and 102 start in June, outside April. Its
        // service list is therefore empty, while the client memo (code, one space, name) and the
        // remarks memo still come from the project.
        QCOMPARE(w.qryProjectos().recordCount(), 2);
        QVERIFY(w.qryProjectos().locate({QStringLiteral("codigo_localidad"), QStringLiteral("codigo_proyecto")},
                                        {QStringLiteral("01"), 2}));
        QVERIFY(w.qryServicios().isEmpty());
        QCOMPARE(w.ui().memcliente->toPlainText(), QStringLiteral("3 José Miguel Fernández Soto"));
        // The remarks are read from projecto.observacion rather than written into the test.
        QCOMPARE(w.ui().memprojecto->toPlainText(),
                 fx->scalar(QStringLiteral("select observacion from projecto where codigo_compania = '01'"
                                           " and codigo_localidad = '01' and codigo_proyecto = 2")).toString());
    }

    void statusCriterionIsTheProjectsAndTheServicesStatus()
    {
        TFConMonitoreoProyectos w;
        w.ui().editloc_codigo->clear();
        w.ui().editcodigo_status_projecto->setText(QStringLiteral("0"));
        w.btnImprimirClick();
        // Project 01/2 is in status 0, as the project services test shows, so it is listed. The
        // same criterion then filters its services.
        QVERIFY(w.qryProjectos().locate({QStringLiteral("codigo_localidad"), QStringLiteral("codigo_proyecto")},
                                        {QStringLiteral("01"), 2}));
        QVERIFY(w.qryServicios().isEmpty()); // 101 and 102 are in status 1 and 2
    }

    void handedOverClientFillsTheCriterionWithoutSearching()
    {
        // With client 3 handed over, activation empties the location box and fills the client code
        // and label. It runs no search, so the project query stays inactive.
        session().ClienteTraspaso = QStringLiteral("3");
        TFConMonitoreoProyectos w;
        w.FormActivate();
        QVERIFY(w.ui().editloc_codigo->text().isEmpty());
        QCOMPARE(w.ui().editclt_codigo->text(), QStringLiteral("3"));
        QCOMPARE(w.ui().editcliente->text(), QStringLiteral("José Miguel"));
        QVERIFY(!w.qryProjectos().isActive());
    }

    void searchPutsTheFocusOnTheProjects()
    {
        // The window is registered and opened through the MDI frame by class name. The test waits
        // for the frame to become the active window, because focus can only land in an active one.
        MdiFrame frame([] { Forms::registerForm<TFConMonitoreoProyectos>(); });
        auto *w = qobject_cast<TFConMonitoreoProyectos *>(AbreForma(QStringLiteral("TFConMonitoreoProyectos")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(&frame.frame));
        w->ui().editloc_codigo->setFocus();
        w->ui().editloc_codigo->clear();
        w->ui().btnImprimir->click();
        QVERIFY(w->qryProjectos().recordCount() > 0);
        // QTRY_COMPARE gives the event loop time to deliver the focus change before the projects
        // grid is expected to hold it.
        QTRY_COMPARE(QApplication::focusWidget(), w->ui().dbGridProyectos);
    }

    // The board stamps hours with their seconds; the phase panel shows every
    // hour as hh:mm, like the rest of the window.
    void phasesPanelShowsHoursAsHoursAndMinutes()
    {
        // The start hour is stored with seconds and the end hour without, and both must display as
        // hh:mm. The change stays in the shared fixture for the tests that follow.
        fx->exec(QStringLiteral("update projecto_fase set hora_inicio = '06:00:00', hora_fin = '10:15'"
                                   " where codigo_compania = '01' and codigo_localidad = '01'"
                                   " and codigo_projecto = 1 and codigo_fase = 2"));
        TFConMonitoreoProyectos w;
        w.ui().editcodigo_projecto->setText(QStringLiteral("1"));
        w.btnImprimirClick();
        QVERIFY(w.qryFases().locate({QStringLiteral("codigo_fase")}, {2}));
        // Every column of the grid's current row is read as displayed text, so the check does not
        // depend on which columns hold the hours.
        const QAbstractItemModel &m = *w.ui().dbGridFases->model();
        const int row = w.qryFases().currentIndex();
        QStringList shown;
        for (int c = 0; c < m.columnCount(); ++c)
            shown << m.index(row, c).data().toString();
        QVERIFY2(shown.contains(QStringLiteral("06:00")) && shown.contains(QStringLiteral("10:15")),
                 qPrintable(shown.join(u'|')));
        QVERIFY(!shown.contains(QStringLiteral("06:00:00")));
    }

    // The captions are compared exactly: the one the window opens with has one space before F5,
    // and the ones the toggle sets have two.
    void phasesPanelToggles()
    {
        TFConMonitoreoProyectos w;
        QCOMPARE(w.ui().btnFases->text(), QStringLiteral("Mostrar Fases F5"));
        w.btnFasesClick();
        QCOMPARE(w.ui().pilaProyectos->currentWidget(), w.ui().panelfases);
        QCOMPARE(w.ui().btnFases->text(), QStringLiteral("Mostrar Proyectos  F5"));
        w.btnFasesClick();
        QCOMPARE(w.ui().pilaProyectos->currentWidget(), w.ui().panelproyectos);
        QCOMPARE(w.ui().btnFases->text(), QStringLiteral("Mostrar Fases  F5"));
    }
};

QTEST_MAIN(TestServiceQueries)
#include "tst_service_queries.moc"
