/*
 * Tests the three service request reports (the plain list, the list grouped by technician and the
 * list grouped by phase) against demo data with extra requests added. Each test checks the
 * extracted text for expected pieces in order. initTestCase builds the data once for every test.
 * init empties the fixture's shown messages and the captured print jobs, so each test sees only
 * its own. Some tests call composeServicesReport to inspect the statement or its refusals, others
 * call printServicesReport to inspect the document, and the last drives the three windows and
 * reads their printouts from preview.
 */
#include "datafixture.h"
#include "report_texts.h"
#include "service_rows.h"

#include "platform/db/errors.h"
#include "platform/widgets/leavenotice.h"
#include "reports/service_requests/repserviciosfases.h"
#include "reports/service_requests/repserviciosrecursos.h"
#include "reports/service_requests/repsolicitudservicios.h"
#include "reports/service_requests/service_requests_report.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;
using Garantia = ServicesReportCriteria::Garantia;
// Registers the warranty choice with Qt's meta-type system so QTest::addColumn and QFETCH can
// carry it as a data column.
Q_DECLARE_METATYPE(Garantia)

// The service request reports over the demo company's request 41 and four
// more of the main office: 51 and 52 of Pedro Martínez, 51 without phase;
// 53 under warranty without technician; 54 of a client whose code has letters.
class TestServiceReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // Receives the jobs the report windows print: after a window's imprimir the test reads the
    // document from its jobs. init empties it before each test.
    ShownReports preview;

    // Criteria every test starts from: location 01 and the description the report header prints,
    // which plainListWithWarrantyChoice expects in the text. Every other field keeps its default.
    ServicesReportCriteria mainOffice() const
    {
        ServicesReportCriteria c;
        c.localidad = QStringLiteral("01");
        c.descripcionLocalidad = QStringLiteral("Oficina Principal");
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        // The reports and windows run as this session user. It is set once for every test.
        session().UsrCodigo = QStringLiteral("ADMIN");
        // After this trim the main office is expected to hold request 41 plus the four added
        // below, five in all.
        keepOnlyRequests41And1(*fx);
        // The client code has letters in it. Request 54 is given to this client so
        // plainListLinesAndClientCodesWithLetters can filter on a code that is not a number.
        fx->exec(QStringLiteral("insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos,"
                                " tcl_codigo, stc_codigo, cgr_codigo, clt_estado)"
                                " values ('01', 'C-10', 'Ferretería', 'Ochoa', '02', '01', '02', 'A')"));
        // One row is reused for all four inserts, so fields a block doesn't set carry over from
        // the previous request. Request 51 leaves the phase at its default, which makes it the
        // request without phase.
        ServiceRow r;
        r.numero = 51;
        r.projecto = 2;
        r.cliente = QStringLiteral("3");
        r.tecnico = 2;
        r.inicio = QDate(2025, 6, 2);
        r.fin = QDate(2025, 6, 3);
        r.observacion = QStringLiteral("Revisar el cierre de la puerta corrediza.");
        r.comentario = QStringLiteral("Se ajustó el cierre.");
        addService(*fx, r);
        // Request 52 keeps 51's project, client and technician. The comment is cleared so 51's
        // text doesn't carry over.
        r.numero = 52;
        r.fase = 3;
        r.inicio = QDate(2025, 6, 9);
        r.fin = QDate(2025, 6, 9);
        r.observacion = QStringLiteral("Cambiar gomas de la ventana.");
        r.comentario.clear();
        addService(*fx, r);
        // Request 53 clears the technician, so the by-technician report puts it in the first
        // group. Warranty S puts it in the under-warranty list, and the end date is cleared.
        r.numero = 53;
        r.fase = 1;
        r.tecnico = QVariant();
        r.garantia = QStringLiteral("S");
        r.inicio = QDate(2025, 6, 20);
        r.fin = QDate();
        r.observacion = QStringLiteral("Filtración bajo garantía.");
        addService(*fx, r);
        // Request 54 keeps 53's phase 1 and start date, so both fall in the same phase group.
        // Warranty N moves it back to the without-warranty list, and technician 1 groups it with
        // 41.
        r.numero = 54;
        r.cliente = QStringLiteral("C-10");
        r.garantia = QStringLiteral("N");
        r.tecnico = 1;
        r.observacion = QStringLiteral("Cotizar cerraduras.");
        addService(*fx, r);
    }

    void cleanupTestCase() { fx.reset(); }

    void init()
    {
        // Every test ends by asserting no message was shown, so the list must start empty.
        fx->messages->shown.clear();
        preview.jobs.clear();
    }

    void plainListWithWarrantyChoice_data()
    {
        QTest::addColumn<Garantia>("garantia");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("count");
        // The count column is the footer's text. 41 and 53 are the only requests under warranty,
        // and the other three make up the without-warranty row.
        QTest::newRow("all") << Garantia::Todos << QStringList{"41", "51", "52", "53", "54"} << "5";
        QTest::newRow("under warranty") << Garantia::EnGarantia << QStringList{"41", "53"} << "2";
        QTest::newRow("without warranty") << Garantia::SinGarantia << QStringList{"51", "52", "54"} << "3";
    }

    void plainListWithWarrantyChoice()
    {
        QFETCH(Garantia, garantia);
        QFETCH(QStringList, numbers);
        QFETCH(QString, count);
        ServicesReportCriteria c = mainOffice();
        c.garantia = garantia;
        // Prints the plain list for company 01 straight from the connection, without a window.
        const Document d = printServicesReport(ServicesReport::Lista, c, fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        QStringList parts{"Reporte de Servicios", "Oficina Principal", "Número", "Garantía", "Status"};
        // Wrapping each number in newlines matches it only as a whole cell, so 5 can't match
        // inside 53 or a date.
        for (const QString &n : numbers)
            parts << "\n" + n + "\n";
        // Footer: the count cell directly followed by the label.
        parts << count + "\nServicio(s)";
        QVERIFY2(inOrder(text, parts), qPrintable(text));
        // The document's outline has one entry per listed request.
        QCOMPARE(d.outline.size(), numbers.size());
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void plainListLinesAndClientCodesWithLetters()
    {
        ServicesReportCriteria c = mainOffice();
        c.cliente = QStringLiteral("C-10");
        const Document d = printServicesReport(ServicesReport::Lista, c, fx->connection(), QStringLiteral("01"));
        // The observation is checked in the rendered PDF as well as in the extracted text below.
        QVERIFY(pdfOf(d).contains(QStringLiteral("Cotizar cerraduras.")));
        const QString text = textOf(d);
        // The line shows the client's code with letters and its full name.
        QVERIFY2(inOrder(text, {"54", "C-10", "Ferretería Ochoa", "20/06/2025", "Autorizado", "Cotizar cerraduras.",
                                "1", "Servicio(s)"}),
                 qPrintable(text));
    }

    void byTechnicianGroupsWithNamesAndCounts()
    {
        const Document d = printServicesReport(ServicesReport::PorRecurso, mainOffice(), fx->connection(),
                                               QStringLiteral("01"));
        const QString text = textOf(d);
        // Without technician first, then Juan Pérez (41, 54), Pedro Martínez (51, 52).
        QVERIFY2(inOrder(text, {"Reporte de Servicios por Recursos/Tecnicos", "Fase", "Descripcion del Servicio",
                                "Comentario del Técnico", "53", "1\nServicio(s)", "Juan Pérez", "41", "54",
                                "2\nServicio(s)", "Pedro Martínez", "51", "Se ajustó el cierre.", "52",
                                "2\nServicio(s)", "5\nServicio(s)"}),
                 qPrintable(text));
    }

    void byPhaseWithTheRequestsWithoutPhaseApart()
    {
        const Document d = printServicesReport(ServicesReport::PorFase, mainOffice(), fx->connection(),
                                               QStringLiteral("01"));
        // The no-phase label and the column headings are only checked for presence in the PDF
        // text, not for their order.
        const QString pdf = pdfOf(d);
        QVERIFY2(pdf.contains(QStringLiteral("Sin fase")) && pdf.contains(QStringLiteral("Hora Inicio"))
                     && pdf.contains(QStringLiteral("Garantía")),
                 qPrintable(pdf));
        const QString text = textOf(d);
        // Request 51 is alone in the no-phase group with its own count of 1. After it come the
        // phase groups: 53 and 54 share phase 1, and 41 and 52 share phase 3.
        QVERIFY2(inOrder(text, {"Reporte de Servicios por Fases", "Sin fase especificada", "51", "1", "Servicio(s)",
                                "Medición y Levantamiento", "53", "54", "Instalación", "41", "52"}),
                 qPrintable(text));
        // The no-phase heading appears exactly once, so every request without phase falls in a
        // single group.
        QCOMPARE(text.count(QStringLiteral("Sin fase especificada")), 1);
    }

    void statementBindsEveryBoxAndChecksNumbers_data()
    {
        QTest::addColumn<QString>("projecto");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("refusedBox");
        // Each row fills one box with non-numeric text. The refusal message must name that box.
        QTest::newRow("project with letters") << "2 or 1=1" << "" << "Projecto";
        QTest::newRow("number with letters") << "" << "5x" << "Número Desde";
    }

    void statementBindsEveryBoxAndChecksNumbers()
    {
        QFETCH(QString, projecto);
        QFETCH(QString, numero);
        QFETCH(QString, refusedBox);
        ServicesReportCriteria c = mainOffice();
        c.projecto = projecto;
        c.numeroDesde = numero;
        try {
            // Composing only builds the statement, so the refusal shows up before any query runs.
            composeServicesReport(ServicesReport::Lista, c, Dialect(fx->connection()), QStringLiteral("01"));
            // Reached only when composing accepted the text instead of throwing UserError.
            QFAIL("accepted");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(refusedBox), qPrintable(e.message()));
        }
    }

    void dateRangesFillTheHeaderFinEndLast()
    {
        ServicesReportCriteria c = mainOffice();
        c.fechas.inicio = {QStringLiteral("01/06/2025"), QStringLiteral("30/06/2025")};
        // The end-date range is set after the start range. The header must show only its lower
        // bound, so the end range decides the header text.
        c.fechas.fin = {QStringLiteral("03/06/2025"), QString()};
        c.tipoDocumento = QStringLiteral("SS");
        c.descripcionDocumento = QStringLiteral("Solicitud de Servicio");
        const ServicesReportStatement st =
            composeServicesReport(ServicesReport::Lista, c, Dialect(fx->connection()), QStringLiteral("01"));
        // The header text comes from the end range's lower bound alone, since its upper bound is
        // empty.
        QCOMPARE(st.rangoFecha, QStringLiteral("Desde el : 03/06/2025"));
        QCOMPARE(st.documento, QStringLiteral("Solicitud de Servicio"));
        // With the date ranges and the document type applied, only 51 and 52 are listed, with a
        // count of 2.
        const QString text = textOf(printServicesReport(ServicesReport::Lista, c, fx->connection(), QStringLiteral("01")));
        QVERIFY2(inOrder(text, {"Desde el : 03/06/2025", "Solicitud de Servicio", "51", "52", "2\nServicio(s)"}),
                 qPrintable(text));
    }

    void windowsPrintWhatTheirBoxesSay()
    {
        // A freshly built window already has 01 in its location box.
        TFrepServiciosRecursos w;
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"))->text(), QStringLiteral("01"));
        w.show();
        // The window has to be active for the focus and the key events below to reach the phase
        // box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *fase = w.findChild<QLineEdit *>(QStringLiteral("editcodigo_fase"));
        fase->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(fase, QStringLiteral("3"));
        QTest::keyClick(fase, Qt::Key_Tab); // the header takes the phase's description
        // With phase 3 only 41 and 52 come out, each under its own technician group with a count
        // of 1, followed by a total of 2.
        w.imprimir();
        QCOMPARE(preview.jobs.size(), 1);
        const QString text = textOf(preview.jobs.front()->document());
        QVERIFY2(inOrder(text, {"Instalación", "Juan Pérez", "41", "1\nServicio(s)", "Pedro Martínez", "52",
                                "1\nServicio(s)", "2\nServicio(s)"}),
                 qPrintable(text));
        // Request 51 has no phase, so it must not appear as a whole cell.
        QVERIFY(!text.contains(QStringLiteral("\n51\n")));

        TFrepSolicitudServicios lista;
        // Only the warranty radio is changed. The printout gives the same 41 and 53 as the
        // under-warranty row of plainListWithWarrantyChoice.
        lista.findChild<QRadioButton *>(QStringLiteral("rbEnGarantia"))->setChecked(true);
        lista.imprimir();
        QVERIFY(inOrder(textOf(preview.jobs.back()->document()), {"41", "53", "2\nServicio(s)"}));

        TFrepServiciosFases fases;
        // The client box is set without a focus change, and the filter still applies: 54 is the
        // only request listed.
        fases.findChild<QLineEdit *>(QStringLiteral("editclt_codigo"))->setText(QStringLiteral("C-10"));
        fases.imprimir();
        QVERIFY(inOrder(textOf(preview.jobs.back()->document()), {"Medición y Levantamiento", "54", "1\nServicio(s)"}));
        // None of the three printouts may show a message.
        QVERIFY(fx->messages->shown.isEmpty());
    }
};

QTEST_MAIN(TestServiceReports)
#include "tst_service_reports.moc"
