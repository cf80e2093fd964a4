/*
 * Tests the projects-by-phase and projects-by-client reports at three levels: the statement
 * composed from typed criteria, the printed document, and the two windows that print into a
 * preview. One fixture, built once for the whole run, adds a project with three phases and its
 * client to the demo data. init empties the shown messages and the preview jobs before each test,
 * so each test checks only the messages and jobs it caused. The statement tests compare the filter
 * lines and bound values and then run the query. The print tests look for texts in order in the
 * document.
 */
#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/projects_by_client/projects_by_client_report.h"
#include "reports/projects_by_phase/projects_by_phase_report.h"
#include "reports/projects_by_phase/repprojectosfases.h"
#include "reports/projects_by_client/repproyectosclientes.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;
using Formato = ProjectsByPhaseCriteria::Formato;

namespace {

// The demo company with project 30 of the main office: phases 1 and 3, and
// phase 2 whose resource has no row; its client 8 has a sector but no
// province.
struct ProjectReportsFixture : DataFixture
{
    // The rows added here exist for every test, because initTestCase builds the fixture only once.
    ProjectReportsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        // Client 8 has an empty province and sector '03'. byClient relies on this: the sector
        // lookup with that empty province fails, and shows its message once.
        exec(QStringLiteral("insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_direccion,"
                            " pro_codigo, sec_codigo, clt_estado)"
                            " values ('01', '8', 'Tienda', 'Guzmán', 'Calle El Conde No. 5', '', '03', 'A')"));
        // Project 30 of location 01 runs from 2 to 6 June 2025 for client '8' and resource 3. Its
        // two dates are bound through exec's value list.
        exec(QStringLiteral(
            "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
            " fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, codigo_cliente,"
            " codigo_recurso, codigo_tipo_proyecto, codigo_status_projecto, estado)"
            " values ('01', '01', 30, 'Vitrinas tienda Guzmán', ?, '08:00', ?, '16:00', '8', 3, 1, 1, 'A')"),
             {QDate(2025, 6, 2), QDate(2025, 6, 6)});
        // One statement serves all three phases. Its six placeholders are, in order: phase code,
        // resource, start date, start hour, end date and end hour.
        const QString phase = QStringLiteral(
            "insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada,"
            " codigo_status_fase, estado) values ('01', '01', 30, ?, ?, ?, ?, ?, ?, 1, 'A')");
        exec(phase, {1, 3, QDate(2025, 6, 2), QStringLiteral("08:00"), QDate(2025, 6, 2), QStringLiteral("10:00")});
        // Phase 2 takes resource 99, which has no row. The byPhaseRows case "a phase without its
        // resource is left out" expects this phase to be missing from the printout.
        exec(phase, {2, 99, QDate(2025, 6, 2), QStringLiteral("10:00"), QDate(2025, 6, 3), QStringLiteral("12:00")});
        exec(phase, {3, 1, QDate(2025, 6, 3), QStringLiteral("08:00"), QDate(2025, 6, 5), QStringLiteral("17:00")});
        // The session user is set once and kept for the whole run.
        session().UsrCodigo = QStringLiteral("ADMIN");
    }
};

// The typed boxes shared by both reports' criteria.
template <class Criteria>
Criteria criteriaFrom(const QVariantMap &boxes)
{
    // A box missing from the map yields an invalid QVariant, whose toString is empty, so any box a
    // row leaves out stays an empty criterion.
    const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
    Criteria c;
    c.localidad = box("loc");
    c.tipoProjecto = box("tipo");
    c.projecto = box("projecto");
    c.cliente = box("cliente");
    c.statusProjecto = box("status");
    // For a criteria type with no statusFase member this statement is discarded at compile time,
    // which lets one template fill both reports' criteria.
    if constexpr (requires { c.statusFase; })
        c.statusFase = box("statusfase");
    c.recurso = box("recurso");
    c.fase = box("fase");
    // These are three from/to pairs. The first (fpd, fph) is fechas.proceso, which filters the
    // estimated start. The pairs fid/fih and ffd/ffh filter the actual start and the actual end,
    // as the "date ranges" row expects.
    c.fechas = {{box("fpd"), box("fph")}, {box("fid"), box("fih")}, {box("ffd"), box("ffh")}};
    return c;
}

// The criteria are fixed to location 01 and one project number kept as text. Every other box is
// empty, and the layout is standard unless one is given.
ProjectsByPhaseCriteria phasesOf(const char *projecto, Formato formato = Formato::Estandar)
{
    ProjectsByPhaseCriteria c;
    c.localidad = QStringLiteral("01");
    c.projecto = QLatin1String(projecto);
    c.formato = formato;
    return c;
}

} // namespace

// Each test uses the shared fixture's connection and checks what the reports print and what
// messages they show.
class TestProjectsByPhaseAndClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProjectReportsFixture> fx;
    // This collects the print jobs that the windows send to the preview. The window tests read
    // each job's document and options from here.
    ShownReports preview;

private Q_SLOTS:
    // The fixture is built once, before the first test, not once per test.
    void initTestCase() { fx = std::make_unique<ProjectReportsFixture>(); }

    // init runs before every test function and every data row, so texts() comparisons see only
    // that row's messages.
    void init()
    {
        fx->messages->shown.clear();
        preview.jobs.clear();
    }

    // ------------------------------------------------------------ statements

    void statements_data()
    {
        QTest::addColumn<bool>("porCliente"); // the projects-by-client report, else by phase
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QVariantList>("values"); // after the company's
        QTest::addColumn<QString>("rango");
        QTest::addColumn<QString>("error");
        // rango and error default to empty. An empty error means the composition must succeed and
        // no UserError may be thrown.
        const auto row = [](const char *name, bool porCliente, const QVariantMap &boxes, const QStringList &filters,
                            const QVariantList &values, const QString &rango = {}, const QString &error = {}) {
            QTest::newRow(name) << porCliente << boxes << filters << values << rango << error;
        };
        row("phases: nothing filled", false, {}, {}, {});
        // With every box filled, the project-table filters come first. The phase-status and phase
        // filters follow, after the joins they need. Numeric codes are bound as numbers, while the
        // client code keeps its leading space (" 1").
        row("phases: every box, joined tables after their joins", false,
            {{"loc", "01"}, {"tipo", "1"}, {"projecto", "1"}, {"cliente", " 1"}, {"status", "2"},
             {"statusfase", "4"}, {"recurso", "3"}, {"fase", "1"}},
            {" and prj.codigo_localidad = ?", " and prj.codigo_tipo_proyecto = ?", " and prj.codigo_proyecto = ?",
             " and prj.codigo_cliente = ?", " and prj.codigo_status_projecto = ?", " and prj.codigo_recurso = ?",
             " and prf.codigo_status_fase = ?", " and fas.codigo_fase = ?"},
            {"01", 1, 1, " 1", 2, 3, 4, 1});
        // The phases report binds a non-numeric client code as text. The clients report rejects
        // the same value (see "clients: letters in the client").
        row("phases: the client code is text", false, {{"cliente", "C-1"}}, {" and prj.codigo_cliente = ?"},
            {"C-1"});
        // Each filled date box adds one filter and a missing box adds none. Single-digit days and
        // months ("1/1/2025") parse. The expected range text pairs the fpd date with the fih date.
        row("phases: date ranges", false, {{"fpd", "01/03/2025"}, {"fih", "31/03/2025"}, {"ffd", "1/1/2025"}},
            {" and prj.fecha_inicio_estimada >= ?", " and prj.fecha_inicio <= ?", " and prj.fecha_fin >= ?"},
            {QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 1, 1)},
            "Desde el : 01/03/2025  Hasta el : 31/03/2025");
        // A numeric box holding other characters throws UserError, naming the box's label and its
        // value. Nothing is composed, so the filters and values stay empty and only the message is
        // compared.
        row("phases: letters in the phase status", false, {{"statusfase", "1 or 1=1"}}, {}, {}, {},
            "Status Fase: \"1 or 1=1\" no es un código numérico válido.");
        row("phases: letters in the phase", false, {{"fase", "A"}}, {}, {}, {},
            "Fase: \"A\" no es un código numérico válido.");
        // 30 February does not exist, so date parsing fails and the message quotes the typed text.
        row("phases: a date that is none", false, {{"ffh", "30/02/2025"}}, {}, {}, {},
            "'30/02/2025' no es una fecha válida.");
        // In the clients report the location filters loc.loc_codigo, and the phase box adds no
        // filter at all. The client code is bound as the text "1".
        row("clients: every box; the phase limits nothing", true,
            {{"loc", "01"}, {"tipo", "1"}, {"projecto", "1"}, {"cliente", "1"}, {"status", "2"}, {"recurso", "3"},
             {"fase", "1"}},
            {" and loc.loc_codigo = ?", " and prj.codigo_tipo_proyecto = ?", " and prj.codigo_proyecto = ?",
             " and prj.codigo_cliente = ?", " and prj.codigo_status_projecto = ?", " and prj.codigo_recurso = ?"},
            {"01", 1, 1, "1", 2, 3});
        // A to date on the end range alone adds its filter, but the date-range header text stays
        // empty.
        row("clients: the end range alone leaves the header empty", true, {{"ffh", "31/12/2025"}},
            {" and prj.fecha_fin <= ?"}, {QDate(2025, 12, 31)});
        row("clients: letters in the client", true, {{"cliente", "C-1"}}, {}, {}, {},
            "Cliente: \"C-1\" no es un código numérico válido.");
        row("clients: letters in the supervisor", true, {{"recurso", "3'"}}, {}, {}, {},
            "Supervisor: \"3'\" no es un código numérico válido.");
    }

    // Each row composes one report's statement. The try block checks a successful composition; the
    // catch block checks a rejected one.
    void statements()
    {
        QFETCH(bool, porCliente);
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QVariantList, values);
        QFETCH(QString, rango);
        QFETCH(QString, error);
        const Dialect dialect(fx->connection());
        const QString company = QStringLiteral("01");
        try {
            const ProjectsStatement st =
                porCliente ? composeProjectsByClient(criteriaFrom<ProjectsByClientCriteria>(boxes), dialect, company)
                           : composeProjectsByPhase(criteriaFrom<ProjectsByPhaseCriteria>(boxes), dialect, company);
            // If the row expected an error but composition succeeded, this fails and shows the
            // expected message.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(boundLines(st.query), filters);
            // The company code is always the first bound value, ahead of every filter's value.
            QCOMPARE(st.query.values(), QVariantList{company} + values);
            QCOMPARE(st.rangoFecha, rango);
            // The location label depends only on whether the "loc" box is present. It is empty
            // when the box is present and "Todas las localidades" otherwise.
            QCOMPARE(st.localidad, boxes.contains(QStringLiteral("loc")) ? QString()
                                                                         : QStringLiteral("Todas las localidades"));
            // The order-by clause must stay last, so every filter line is placed before it.
            QVERIFY(st.query.lines().last().startsWith(QStringLiteral(" order by")));
            st.query.exec(fx->connection()); // every composition runs on the engine
        } catch (const UserError &e) {
            // If a UserError arrives where no error was expected, error is empty and this
            // comparison fails.
            QCOMPARE(e.message(), error);
        }
    }

    // ------------------------------------------------------ projects by phase

    void byPhaseStandard()
    {
        // Project 1 of location 01 has four phases in the demo data, and the printed range comes
        // from fechas.proceso.
        ProjectsByPhaseCriteria c = phasesOf("1");
        c.descripcionLocalidad = QStringLiteral("Oficina Principal Santo Domingo");
        c.fechas.proceso = {QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")};
        const Document d = printProjectsByPhase(c, fx->connection(), QStringLiteral("01"));
        // One line for the project, then its four phases in order of their
        // estimated start, each with the project's dates and hours.
        const QString fechas = QStringLiteral("\n10/03/2025\n08:00\n20/03/2025\n17:00\n");
        QVERIFY(linesInOrder(textOf(d), {"Reporte de Projectos por Fases", "Desde el : 01/03/2025  Hasta el : 31/03/2025",
                                         "Oficina Principal Santo Domingo", "Projecto", "Descripcion del Projecto",
                                         "Fecha Inicio", "Hora Inicio", "Fecha Fin", "Hora Fin", "Estado",
                                         "Responsable", "1", "Ventanas corredizas residencia Rodríguez",
                                         "Cliente: María Rodríguez Peña"}));
        // Each phase prints its name, the project's estimated dates and hours, its status and its
        // responsible person, in that order.
        QVERIFY(inOrder(textOf(d), {"Cliente: María Rodríguez Peña\nMedición y Levantamiento" + fechas +
                                        "Terminada\nRamón Santana\nFabricación" + fechas +
                                        "Iniciada\nPedro Martínez\nInstalación" + fechas +
                                        "Planificada\nJuan Pérez\nEntrega" + fechas + "Planificada\nRamón Santana"}));
        // The project line prints once even though four phase lines follow it.
        QCOMPARE(textOf(d).count(QStringLiteral("Ventanas corredizas residencia Rodríguez")), 1);
        // The single project printed makes a single outline entry.
        QCOMPARE(d.outline.size(), 1);
        // The title must also survive rendering to PDF, not just appear in the document text.
        QVERIFY(pdfOf(d).contains(QStringLiteral("Reporte de Projectos por Fases")));
    }

    void deliveryForm()
    {
        ProjectsByPhaseCriteria c = phasesOf("1", Formato::FormularioEntrega);
        c.descripcionLocalidad = QStringLiteral("Oficina Principal Santo Domingo");
        c.fechas.proceso = {QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")};
        const Document d = printProjectsByPhase(c, fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        // Each phase line repeats the project's delivery date and hour; the
        // range text is the standard layout's, the location is not shown.
        QVERIFY(linesInOrder(text, {"Reporte de Entrega", "Desde el : 01/03/2025  Hasta el : 31/03/2025",
                                    "Fechas Estimadas", "Horas Estimadas", "Entrega", "Inicio", "Fin", "Inicio", "Fin",
                                    "Fase", "Status Fase", "Proyecto", "Fecha", "Hora", "Cliente"}));
        // Each line holds: phase start date, phase end date, start hour, end hour, phase, phase
        // status, project number, project delivery date and hour, then the client's first name.
        QVERIFY(inOrder(text, {"10/03/2025\n10/03/2025\n08:00\n10:00\nMedición y Levantamiento\nTerminada\n1\n20/03/2025\n17:00\nMaría\n",
                               "11/03/2025\n14/03/2025\n08:00\n17:00\nFabricación\nIniciada\n1\n20/03/2025\n17:00\nMaría\n",
                               "17/03/2025\n19/03/2025\n08:00\n17:00\nInstalación\nPlanificada\n1\n20/03/2025\n17:00\nMaría\n",
                               "20/03/2025\n20/03/2025\n15:00\n17:00\nEntrega\nPlanificada\n1\n20/03/2025\n17:00\nMaría"}));
        QVERIFY(!text.contains(QStringLiteral("Oficina Principal")));
        QVERIFY(!text.contains(QStringLiteral("Ventanas corredizas")));
        // The delivery form has no project lines, so it has no outline entries.
        QVERIFY(d.outline.isEmpty());
    }

    void byPhaseRows_data()
    {
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("projecto");
        QTest::addColumn<QStringList>("expected"); // lines in this order
        QTest::addColumn<int>("projects");         // project lines
        QTest::addColumn<QString>("absent");
        // Project 30 comes from the fixture. Phases 1 and 3 print and phase 2 does not.
        QTest::newRow("a phase without its resource is left out")
            << "01" << "30"
            << QStringList{"30", "Vitrinas tienda Guzmán", "Cliente: Tienda Guzmán", "Medición y Levantamiento",
                           "Instalación"}
            << 1 << "Fabricación";
        // Which comes first is the engine's: the other has no start date.
        QTest::newRow("one number in two locations is two projects")
            << "" << "1" << QStringList{"Ventanas del Colegio San Rafael", "Cliente: Colegio San Rafael"} << 2 << "";
        // Project 999 matches nothing, yet the phases report still prints its column headings and
        // raises no error. It prints no "Cliente" line.
        QTest::newRow("nothing matches: an empty report") << "01" << "999" << QStringList{"Responsable"} << 0 << "Cliente";
    }

    void byPhaseRows()
    {
        QFETCH(QString, localidad);
        QFETCH(QString, projecto);
        QFETCH(QStringList, expected);
        QFETCH(int, projects);
        QFETCH(QString, absent);
        ProjectsByPhaseCriteria c;
        c.localidad = localidad;
        c.projecto = projecto;
        const QString text = textOf(printProjectsByPhase(c, fx->connection(), QStringLiteral("01")));
        QVERIFY(linesInOrder(text, expected));
        // Each project prints "Cliente: " once, so this count equals the number of project lines.
        QCOMPARE(text.count(QStringLiteral("Cliente: ")), projects);
        QVERIFY(absent.isEmpty() || !text.contains(absent));
        // The phases report shows no message even when it finds nothing; the clients report throws
        // instead.
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // ----------------------------------------------------- projects by client

    void byClient()
    {
        ProjectsByClientCriteria c;
        c.localidad = QStringLiteral("01");
        // The phase box is filled, but the clients report adds no phase filter, so all six
        // projects of location 01 still print.
        c.fase = QStringLiteral("2"); // limits nothing
        const Document d = printProjectsByClient(c, fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        // In order of the estimated start, two lines each: the client's
        // address under the name, then the count.
        QVERIFY(inOrder(text, {"Reporte de Proyectos por Clientes", "Cliente", "Nombre del Cliente", "Proyecto",
                               "Supervisor", "Tecnico", "Fecha Inicio", "Fecha Fin",
                               "1\nMaría\nCambio de cristales residencia Rodríguez\nRamón Santana\nPedro Martínez\n03/02/2025\n04/02/2025\n"
                               "Calle Las Flores No. 12, Los Prados, Distrito Nacional\n",
                               "1\nMaría\nVentanas corredizas residencia Rodríguez\nRamón Santana\nJuan Pérez\n10/03/2025\n20/03/2025\n",
                               "3\nJosé Miguel\nMantenimiento de ventanas apartamento Fernández\nRamón Santana\nPedro Martínez\n"
                               "01/04/2025\n01/04/2025\nCalle Gustavo Mejía Ricart No. 45, Naco, Distrito Nacional\n",
                               "2\nConstructora Del Este\nFachada de cristal",
                               "Av. San Vicente de Paul No. 200, Los Mina, Santo Domingo Este\n",
                               "8\nTienda\nVitrinas tienda Guzmán\nRamón Santana\n02/06/2025\n06/06/2025\nCalle El Conde No. 5, \n",
                               "Puertas y ventanas oficina Díaz", "6\nProjecto(s)"}));
        // The Colegio project belongs to another location, so the location 01 filter excludes it.
        QVERIFY(!text.contains(QStringLiteral("Colegio")));
        // The sector asked with an empty province is not found, once.
        QCOMPARE(fx->messages->texts(), QStringList{"Sector no encontrado."});
        // The address lines must also reach the PDF output.
        QVERIFY(pdfOf(d).contains(QStringLiteral("Calle Gustavo Mejía Ricart No. 45, Naco, Distrito Nacional")));
    }

    void byClientWithoutSupervisor()
    {
        ProjectsByClientCriteria c;
        // No location is given, so project number 1 matches in both locations. The from date
        // 01/04/2025 leaves only the Colegio project, which starts on 07/04/2025, and that project
        // has no supervisor or technician names.
        c.projecto = QStringLiteral("1");
        c.fechas.proceso.desde = QStringLiteral("01/04/2025");
        const QString text = textOf(printProjectsByClient(c, fx->connection(), QStringLiteral("01")));
        QVERIFY(inOrder(text, {"Desde el : 01/04/2025", "Todas las localidades",
                               "6\nColegio San Rafael\nVentanas del Colegio San Rafael\n07/04/2025\n25/04/2025\n"
                               "Calle del Sol No. 150, Cienfuegos, Santiago\n1\nProjecto(s)"}));
    }

    void byClientNothingFound()
    {
        ProjectsByClientCriteria c;
        c.projecto = QStringLiteral("999");
        // QVERIFY_THROWS_EXCEPTION checks only the exception type, so a second call catches the
        // error to compare its message.
        QVERIFY_THROWS_EXCEPTION(UserError, printProjectsByClient(c, fx->connection(), QStringLiteral("01")));
        try {
            printProjectsByClient(c, fx->connection(), QStringLiteral("01"));
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("No se encontraron registros segun el criterio especificado."));
        }
    }

    // ---------------------------------------------------------------- windows

    void phaseWindowPrintsTheChosenLayout()
    {
        TFrepProjectosFases w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Reporte de Projectos por Fases"));
        // The window starts with location 01 in its location box.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"))->text(), QStringLiteral("01"));
        // Typing status 2 and leaving the box fills the description box with that status's name.
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("editcodigo_status_fase"), QStringLiteral("2"),
                                   QStringLiteral("editstatusfase")),
                 QStringLiteral("Iniciada"));
        // The status is cleared so that the prints below are limited only by project 30.
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_status_fase"))->clear();
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("30"));
        // The first print uses the standard layout and the second uses the delivery form; each one
        // adds one preview job.
        w.imprimir();
        w.findChild<QRadioButton *>(QStringLiteral("rbFormularioEntrega"))->setChecked(true);
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(2));
        const OutputOptions &o = preview.jobs[0]->options();
        // The phases window's preview opens maximised, with email, outline and search enabled.
        QVERIFY(o.maximised && o.email && o.outline && o.search);
        QVERIFY(textOf(preview.jobs[0]->document()).contains(QStringLiteral("Reporte de Projectos por Fases")));
        QVERIFY(textOf(preview.jobs[1]->document()).contains(QStringLiteral("Reporte de Entrega")));

        // A non-numeric status adds no job; the window shows the composition's message instead.
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_status_fase"))->setText(QStringLiteral("uno"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(2));
        QCOMPARE(fx->messages->texts(), QStringList{"Status Fase: \"uno\" no es un código numérico válido."});
    }

    void clientWindowTellsWhenNothingMatches()
    {
        TFrepProyectosClientes w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Reporte de Projectos por Clientes"));
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("editcodigo_recurso"), QStringLiteral("3"),
                                   QStringLiteral("editrecurso")),
                 QStringLiteral("Ramón Santana"));
        // Project 2 prints one project, as the count "1" shows.
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("2"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QVERIFY(textOf(preview.jobs[0]->document()).contains(QStringLiteral("1\nProjecto(s)")));
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("999"));
        // Project 999 finds nothing: no second job is added and the "nothing found" message is
        // shown.
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"No se encontraron registros segun el criterio especificado."});
    }
};

QTEST_MAIN(TestProjectsByPhaseAndClient)
#include "tst_projects_by_phase_and_client.moc"
