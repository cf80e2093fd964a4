/*
 * A Qt Test suite for three project reports (project prices, projects by resource and articles by
 * project), run against the demo database with a few rows changed once for the whole run. Each
 * group of tests composes the report's statement from criteria and checks its bound filter lines
 * and its order clause. It then prints the document and checks the laid-out text with inOrder.
 * Last it drives the report's window, whose imprimir hands its job to the ShownReports member
 * instead of a preview. init empties the captured messages and jobs before each test. Database
 * changes made by one test stay for the tests declared after it.
 */
#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/articles_by_project/articles_by_project_report.h"
#include "reports/project_prices/project_prices_report.h"
#include "reports/projects_by_resource/projects_by_resource_report.h"
#include "reports/articles_by_project/reparticulosprojectos.h"
#include "reports/project_prices/reppreciosprojectos.h"
#include "reports/projects_by_resource/repprojectosrecursos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;
using Orden = ProjectsByResourceCriteria::Orden;

namespace {

// The demo company; project 1 of the main office is sold at 12,500.50.
struct ProjectReportsFixture : DataFixture
{
    // Built on the demo content. Each statement below changes rows that later assertions depend
    // on, so editing a value here changes the expected report texts.
    ProjectReportsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        // Formatted in the prices report as "12,500.50", which pricesWithServicesAndMaterials
        // looks for after the client and date.
        exec(QStringLiteral("update projecto set precio_venta = 12500.5 where codigo_compania = '01'"
                            " and codigo_localidad = '01' and codigo_proyecto = 1"));
        // Project 1 uses AC-001 in a second phase; its glass has damaged and
        // wasted pieces.
        exec(QStringLiteral(
            "insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item,"
            " codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto,"
            " factor_dimension, cantidad_estimada, cantidad_desperdiciada, cantidad_danada, estado)"
            " values ('01', '01', 1, 3, 2, '01', 'AC-001', 'UND', 2, 0, 0, 1, 0, 2, 0, 0, 'A')"));
        // These amounts print as "1.50" and "2.25" in CR-001's line and sums in the articles
        // reports.
        exec(QStringLiteral("update projecto_fase_material set cantidad_danada = 1.5, cantidad_desperdiciada = 2.25"
                                " where codigo_compania = '01' and codigo_localidad = '01' and codigo_projecto = 1"
                                " and codigo_articulo = 'CR-001'"));
        // Set after the data changes and never reset, so every test runs as this user.
        session().UsrCodigo = QStringLiteral("ADMIN");
    }
};

// The window's boxes at their start: the session location, one project.
template <typename Criteria> Criteria oneProject(const char *projecto)
{
    // Only location and project are filled in; every other field keeps the criteria type's
    // default.
    Criteria c;
    // Matches codigo_localidad '01' used by the fixture's rows, so the location filter always
    // keeps the demo's main office.
    c.localidad = QStringLiteral("01");
    // An empty code, as in oneProject<...>(""), leaves no project filter: the statement tests then
    // show only the location line among the bound lines.
    c.projecto = QLatin1String(projecto);
    return c;
}

// Project 1's description, compared exactly in the printed lines, accents included.
const QString Project1 = QStringLiteral("Ventanas corredizas residencia Rodríguez");

} // namespace

// Tests are run by Qt Test in declaration order against one shared fixture, so the invoice-linking
// test leaves its links in place for the article tests after it.
class TestProjectReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProjectReportsFixture> fx;
    // Constructed with the test object, so its presenter stays installed for every test, and each
    // window's imprimir adds a job here instead of opening a preview.
    ShownReports preview;

private Q_SLOTS:
    // Created once, not per test, so the fixture's updates run a single time and the connection is
    // shared by all slots.
    void initTestCase() { fx = std::make_unique<ProjectReportsFixture>(); }

    void init()
    {
        // Tests assert that no message was shown, or which exact texts were, so messages from an
        // earlier test must not carry over.
        fx->messages->shown.clear();
        // Lets each window test expect exactly one job from its own imprimir call.
        preview.jobs.clear();
    }

    // ------------------------------------------------------- project prices

    void pricesStatementHasNoPhaseAndGoesByType()
    {
        // Resource "3" adds a third bound filter beside location and project.
        ProjectPricesCriteria c = oneProject<ProjectPricesCriteria>("1");
        c.recurso = QStringLiteral("3");
        // Only composes; nothing is run here, so the checks are on the statement's lines alone.
        const ProjectsStatement st = composeProjectPrices(c, Dialect(fx->connection()), QStringLiteral("01"));
        // boundLines drops the company line, leaving exactly these three filters; there is no line
        // for a phase.
        QCOMPARE(boundLines(st.query),
                 (QStringList{" and prj.codigo_localidad = ?", " and prj.codigo_proyecto = ?", " and prj.codigo_recurso = ?"}));
        // Rows go by project type first, then project and location.
        QCOMPARE(st.query.lines().last(), QStringLiteral(" order by prj.codigo_tipo_proyecto,prj.codigo_proyecto,prj.codigo_localidad"));
    }

    void pricesWithServicesAndMaterials()
    {
        // oneProject leaves servicios and materiales at their defaults, which this test shows
        // print both sections.
        const Document d = printProjectPrices(oneProject<ProjectPricesCriteria>("1"), fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        // One line per phase, each with the project's one request; the
        // request's materials once, after the project's last line.
        QVERIFY(inOrder(text, {"Reporte de Projectos", "Precio", "Status",
                               "1\n" + Project1 + "\nMaría Rodríguez Peña\n10/03/2025\n12,500.50",
                               "Servicios:\nNumero\nFecha Inicio\nFecha Fin\nDescripcion\nSS\n41\n"
                               "Revisar filtración de agua en la ventana de la sala.",
                               "Numero\nMaterial\nDescripción del Material\nCantidad\nSS\n41\nAC-001",
                               "SS\n41\nCR-001", "36.00", "4\nProjecto(s)"}));
        // The services block repeats for each of the four lines, while the materials heading
        // appears only once.
        QCOMPARE(text.count(QStringLiteral("Servicios:")), 4);
        QCOMPARE(text.count(QStringLiteral("Descripción del Material")), 1);
        // A successful print shows no message to the clerk.
        QVERIFY(fx->messages->shown.isEmpty());
        // Writes the PDF to a temporary folder and reads its text back, so this checks the written
        // file, not only the layout.
        const QString pdf = pdfOf(d);
        QVERIFY(pdf.contains(QStringLiteral("Servicios:")) && pdf.contains(QStringLiteral("12,500.50")));
    }

    void pricesWithoutServicesOrMaterials_data()
    {
        // Each row gives the project code, both box states and the count printed before
        // "Projecto(s)".
        QTest::addColumn<QString>("projecto");
        QTest::addColumn<bool>("servicios");
        QTest::addColumn<bool>("materiales");
        QTest::addColumn<QString>("count");
        // Project 1 has requests and materials, but unchecking both boxes must hide them.
        QTest::newRow("both boxes unchecked") << "1" << false << false << "4";
        // Project 2 has no requests, so even with both boxes checked nothing of them prints.
        QTest::newRow("a project without requests") << "2" << true << true << "3";
    }

    void pricesWithoutServicesOrMaterials()
    {
        QFETCH(QString, projecto);
        QFETCH(bool, servicios);
        QFETCH(bool, materiales);
        QFETCH(QString, count);
        // Starts with no project and then takes the row's code.
        ProjectPricesCriteria c = oneProject<ProjectPricesCriteria>("");
        c.projecto = projecto;
        c.servicios = servicios;
        c.materiales = materiales;
        const QString text = textOf(printProjectPrices(c, fx->connection(), QStringLiteral("01")));
        // The code is wrapped in newlines so it matches a whole line, not a digit inside another
        // value such as "12,500.50".
        QVERIFY(inOrder(text, {"Reporte de Projectos", "\n" + projecto + "\n", count + "\nProjecto(s)"}));
        // "SS\n41" is how a request's lines begin, so it must be absent along with both headings.
        for (const char *absent : {"Servicios:", "Descripción del Material", "SS\n41"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
    }

    void pricesWindowPrintsWhatItsBoxesSay()
    {
        // A fresh window, so its boxes are at their start values.
        TFrepPreciosProjectos w;
        // The location box starts at the session's "01".
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"))->text(), QStringLiteral("01"));
        // This window has no phase box, matching the statement without a phase filter.
        QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("editcodigo_fase")));
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("1"));
        w.findChild<QCheckBox *>(QStringLiteral("cbMateriales"))->setChecked(false);
        w.findChild<QRadioButton *>(QStringLiteral("rbFase"))->setChecked(true); // changes nothing
        // The job goes to preview.jobs rather than to a preview window.
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const ReportJob &job = *preview.jobs.front();
        QCOMPARE(job.options().caption, QStringLiteral("Reporte de Precios por Projectos"));
        // This window asks for a maximised preview with email and outline.
        QVERIFY(job.options().maximised && job.options().email && job.options().outline);
        const QString text = textOf(job.document());
        QVERIFY(text.contains(QStringLiteral("Servicios:")));
        // Unchecking cbMateriales drops the materials heading, while services stay.
        QVERIFY(!text.contains(QStringLiteral("Descripción del Material")));
        QVERIFY(inOrder(text, {"Reporte de Projectos", "4\nProjecto(s)"}));

        // A non-numeric resource code must be refused.
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_recurso"))->setText(QStringLiteral("3x"));
        w.imprimir();
        // Still one job: the second imprimir printed nothing.
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        // The message names the box and quotes what was typed.
        QCOMPARE(fx->messages->texts(), QStringList{"Recurso: \"3x\" no es un código numérico válido."});
    }

    // -------------------------------------------------- projects by resource

    void byResourceStatement_data()
    {
        // Orden is kept as an int in the data table and cast back to the enum in the test.
        QTest::addColumn<int>("orden");
        QTest::addColumn<QVariantMap>("boxes");
        // The box names in the map are fpd, fph, fid, fih, ffd, ffh, recurso and fase; absent
        // names mean empty boxes.
        QTest::addColumn<QStringList>("filters"); // the lines with bound values after the company's
        QTest::addColumn<QString>("rango");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("error");
        const int projecto = int(Orden::Projecto);
        const int fase = int(Orden::Fase);
        // Project order sorts by resource, then project, location and phase.
        const QString porProjecto = QStringLiteral(" order by prf.codigo_recurso,prj.codigo_proyecto,prj.codigo_localidad,prf.codigo_fase");
        // Phase order puts the phase and the project type before the project.
        const QString porFase =
            QStringLiteral(" order by prf.codigo_recurso,prf.codigo_fase,prj.codigo_tipo_proyecto,prj.codigo_proyecto,prj.codigo_localidad");
        // With no boxes filled, only the location is bound and no date range is printed.
        QTest::newRow("phase, at the start") << fase << QVariantMap{} << QStringList{" and prj.codigo_localidad = ?"}
                                             << "" << porFase << "";
        // In project order the resource filters prj.codigo_recurso; fpd and fph bound the
        // project's estimated start and ffh caps its end, but only the start range appears in
        // rango.
        QTest::newRow("project: resource and dates of the project")
            << projecto << QVariantMap{{"recurso", "3"}, {"fpd", "01/03/2025"}, {"fph", "31/03/2025"}, {"ffh", "01/04/2025"}}
            << QStringList{" and prj.codigo_localidad = ?", " and prj.codigo_recurso = ?",
                           " and prj.fecha_inicio_estimada >= ?", " and prj.fecha_inicio_estimada <= ?",
                           " and prj.fecha_fin <= ?"}
            << "Desde el : 01/03/2025  Hasta el : 31/03/2025" << porProjecto << "";
        // In phase order the resource filters prf.codigo_recurso instead, fid bounds the phase
        // start, and with one end given rango shows only "Desde el".
        QTest::newRow("phase: resource and dates of the phase, then the phase")
            << fase << QVariantMap{{"recurso", "2"}, {"fid", "11/03/2025"}, {"fase", "2"}}
            << QStringList{" and prj.codigo_localidad = ?", " and prf.codigo_recurso = ?", " and prf.fecha_inicio >= ?",
                           " and fas.codigo_fase = ?"}
            << "Desde el : 11/03/2025" << porFase << "";
        // The text is refused with a UserError before any statement exists, so filters, range and
        // order stay empty.
        QTest::newRow("letters in the phase box")
            << fase << QVariantMap{{"fase", "2 or 1=1"}} << QStringList() << "" << "" << "Fase: \"2 or 1=1\" no es un código numérico válido.";
    }

    void byResourceStatement()
    {
        QFETCH(int, orden);
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QString, rango);
        QFETCH(QString, order);
        QFETCH(QString, error);
        // Looks up a box by name; a name missing from the map gives an empty string.
        const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("");
        c.orden = Orden(orden);
        c.recurso = box("recurso");
        c.fase = box("fase");
        // Three date pairs, in the order project start, phase start and end, as the rows' filter
        // lines show.
        c.fechas = {{box("fpd"), box("fph")}, {box("fid"), box("fih")}, {box("ffd"), box("ffh")}};
        // If composing throws, only the message is compared; if it doesn't, the row must expect no
        // error, or the QVERIFY fails.
        try {
            const ProjectsStatement st = composeProjectsByResource(c, Dialect(fx->connection()), QStringLiteral("01"));
            QVERIFY(error.isEmpty());
            QCOMPARE(boundLines(st.query), filters);
            QCOMPARE(st.rangoFecha, rango);
            QCOMPARE(st.query.lines().last(), order);
            // Also runs the composed statement on the fixture's connection, not only compares its
            // lines.
            st.query.exec(fx->connection());
        } catch (const UserError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void byResourcePhasesUnderEachResource()
    {
        // Defaults: phase order, detailed format.
        const QString text = textOf(printByResource(oneProject<ProjectsByResourceCriteria>("1")));
        // Column headers first, then each resource with its phases and a footer of phase count and
        // hours. Ramón Santana's 08:00 to 10:15 gives 2.25 hours, and with Entrega adding none his
        // footer reads "2\nFase(s)\n2.25".
        QVERIFY(inOrder(text, {"Reporte de Projectos por Recursos", "Fecha", "Hora", "Monto", "Projecto",
                               "Descripcion del Projecto", "Cliente", "Fase", "[", "Inicio", "Fin", "]", "Horas",
                               "Status", "Facturado",
                               "Juan Pérez", "María Rodríguez Peña\nInstalación\n17/03/2025\n20/03/2025",
                               "1\nFase(s)\n0.00", "Pedro Martínez", "Fabricación\n11/03/2025\n20/03/2025\n08:05",
                               "Ramón Santana", "Medición y Levantamiento\n10/03/2025\n20/03/2025\n08:00\n10:15\n2.25",
                               "Entrega\n20/03/2025", "2\nFase(s)\n2.25", "4\nProjecto(s)"}));
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void byResourceOfTheProjectWithTheProjectsDate()
    {
        // In project order each phase shows the project's date, 10/03/2025, where phase order
        // showed dates such as Instalación's 17/03/2025.
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("1");
        c.orden = Orden::Projecto;
        c.recurso = QStringLiteral("3"); // the project's resource; its phases have others too
        // Resources of other phases still appear, because the filter is on the project's resource.
        const QString text = textOf(printByResource(c));
        QVERIFY(inOrder(text, {"Juan Pérez", "Instalación\n10/03/2025", "Pedro Martínez", "Fabricación\n10/03/2025",
                               "Ramón Santana", "Medición y Levantamiento\n10/03/2025", "Entrega\n10/03/2025",
                               "4\nProjecto(s)"}));
    }

    void byResourcePhaseDatesFilterThePhases()
    {
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("1");
        // Only phases starting between 11 and 17 March remain: Instalación on 17/03 and
        // Fabricación on 11/03. Ramón Santana's phases, dated 10/03 and 20/03, drop out, and the
        // count falls from 4 to 2.
        c.fechas.proceso = {QStringLiteral("11/03/2025"), QStringLiteral("17/03/2025")};
        const QString text = textOf(printByResource(c));
        QVERIFY(inOrder(text, {"Desde el : 11/03/2025  Hasta el : 17/03/2025", "Juan Pérez", "Instalación\n17/03/2025",
                               "Pedro Martínez", "Fabricación\n11/03/2025", "2\nProjecto(s)"}));
        QVERIFY(!text.contains(QStringLiteral("Ramón Santana")));
    }

    void byResourceSummarisedShowsOnlyTheResources()
    {
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("1");
        // Summarised keeps each resource's footer but drops the phase lines.
        c.formato = ProjectsCriteria::Formato::Resumido;
        const QString text = textOf(printByResource(c));
        QVERIFY(inOrder(text, {"Juan Pérez", "1\nFase(s)", "Pedro Martínez", "Ramón Santana", "2\nFase(s)\n2.25",
                               "4\nProjecto(s)"}));
        // The phase name and the client only appear on detail lines.
        QVERIFY(!text.contains(QStringLiteral("Medición")));
        QVERIFY(!text.contains(QStringLiteral("María")));
    }

    void byResourceNothingFoundPrintsTheHeaderAndNoCount()
    {
        // Resource "2" in project order matches no project.
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("1");
        c.orden = Orden::Projecto;
        c.recurso = QStringLiteral("2");
        const QString text = textOf(printByResource(c));
        // The header still prints and the count reads 0.
        QVERIFY(inOrder(text, {"Reporte de Projectos por Recursos", "Facturado", "0\nProjecto(s)"}));
        // With no resource there is no phase footer.
        QVERIFY(!text.contains(QStringLiteral("Fase(s)")));
    }

    void byResourceWindowPrintsWhatItsOptionsSay()
    {
        TFrepProjectosRecursos w;
        // The window starts in phase order and detailed format.
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rbFase"))->isChecked());
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rbDetallado"))->isChecked());
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("1"));
        // Both radio choices are switched, so the job must follow them, not the defaults.
        w.findChild<QRadioButton *>(QStringLiteral("rbResumido"))->setChecked(true);
        w.findChild<QRadioButton *>(QStringLiteral("rbProjecto"))->setChecked(true);
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const ReportJob &job = *preview.jobs.front();
        QCOMPARE(job.options().caption, QStringLiteral("Reporte de Projectos por Recursos"));
        // This window also turns on search in the preview.
        QVERIFY(job.options().maximised && job.options().email && job.options().outline && job.options().search);
        const QString text = textOf(job.document());
        QVERIFY(inOrder(text, {"Ramón Santana", "2\nFase(s)\n2.25", "4\nProjecto(s)"}));
        QVERIFY(!text.contains(QStringLiteral("Medición")));
    }

    void byResourceLinksTheInvoicesOfFullRangesFirst()
    {
        // The demo's invoice of 15/03/2025, for project 1, not linked yet.
        fx->exec(QStringLiteral("delete from proyecto_facturado"));
        fx->exec(QStringLiteral("update facturas set tri_referencia = null"));
        // Counts the company's linked invoices after each print.
        const auto linked = [this] {
            return fx->scalar(QStringLiteral("select count(*) from proyecto_facturado where cia_codigo = '01'")).toInt();
        };
        ProjectsByResourceCriteria c = oneProject<ProjectsByResourceCriteria>("1");
        c.orden = Orden::Projecto;
        c.fechas.proceso = {QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")};
        // A non-numeric phase must fail before any invoice is linked.
        c.fase = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(UserError, printByResource(c)); // refused before anything is linked
        QCOMPARE(linked(), 0);

        c.fase.clear();
        // A range with one end still filters but links no invoice, and the invoice amount doesn't
        // print.
        c.fechas.proceso.hasta.clear(); // one end: it filters, links nothing
        QString text = textOf(printByResource(c));
        QCOMPARE(linked(), 0);
        QVERIFY(text.contains(QStringLiteral("4\nProjecto(s)")));
        QVERIFY(!text.contains(QStringLiteral("10,030.00")));

        // With both ends set, printing links the one invoice and marks it with tri_referencia "S".
        c.fechas.proceso.hasta = QStringLiteral("31/03/2025");
        text = textOf(printByResource(c));
        QCOMPARE(linked(), 1);
        QCOMPARE(fx->scalar(QStringLiteral("select tri_referencia from facturas where cia_codigo = '01' and fac_codigo = 1"))
                     .toString(),
                 QStringLiteral("S"));
        // The amount beside the status, the last invoice's number below it,
        // on every phase.
        QCOMPARE(text.count(QStringLiteral("Autorizado\n10,030.00\nresidencia Rodríguez\n1\n")), 4);
        // Linking shows no message.
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // -------------------------------------------------- articles by project

    void articlesStatementListsTheTechnicianOnlyWithoutDimensions()
    {
        // No project, so the bound filters are location, start date and article only.
        ArticlesByProjectCriteria c = oneProject<ArticlesByProjectCriteria>("");
        c.articulo = QStringLiteral("AC-001");
        c.fechas.proceso.desde = QStringLiteral("01/03/2025");
        ProjectsStatement st = composeArticlesByProject(c, Dialect(fx->connection()), QStringLiteral("01"));
        const QStringList filters{" and prj.codigo_localidad = ?", " and prj.fecha_inicio_estimada >= ?",
                                  " and pra.codigo_articulo = ?"};
        QCOMPARE(boundLines(st.query), filters);
        // The layout with dimensions doesn't join the technical resource at all.
        QVERIFY(!st.query.sql().contains(QStringLiteral("rte.")));
        QCOMPARE(st.query.lines().last(), QStringLiteral(" order by pra.codigo_articulo,pra.codigo_projecto,pra.codigo_fase"));
        // Without dimensions the same filters apply, but the technician's description is selected
        // and joined on the project's technical resource.
        c.dimensiones = false;
        st = composeArticlesByProject(c, Dialect(fx->connection()), QStringLiteral("01"));
        QCOMPARE(boundLines(st.query), filters);
        QVERIFY(st.query.lines().contains(QStringLiteral(" rte.descripcion descripcion_recurso_tecnico,")));
        QVERIFY(st.query.lines().contains(QStringLiteral(" and rte.codigo_recurso  = prj.codigo_recurso_tecnico")));
        // Runs the statement that has the join on the connection.
        st.query.exec(fx->connection());
    }

    void articlesWithDimensions()
    {
        // Project 1 with dimensions, the default.
        const Document d = printArticles(oneProject<ArticlesByProjectCriteria>("1"));
        const QString text = textOf(d);
        // Per article its lines and sums; the header names the first project.
        QVERIFY(inOrder(text, {"Reporte de Articulos por Proyectos", "Producto", "Descripcion del Producto", "Fecha",
                               "Cantidad", "Largo", "Ancho", "Tamaño", "Cantidad Total", "Danadas", "Desperdicio",
                               "AC-001\nRodamiento para ventana corrediza\n1\n" + Project1,
                               "Fabricación\n10/03/2025\n8.00\n0.00\n0.00\n0.0000\n8.00\n0.00\n0.00",
                               "Instalación\n10/03/2025\n2.00", "10.00\n0.00\n0.00", "AC-002", "AC-003", "AL-001",
                               "CR-001", "Fabricación\n10/03/2025\n3.00\n36.00\n48.00\n12.0000\n36.00\n1.50\n2.25",
                               "36.00\n1.50\n2.25"}));
        // This layout prints no project count.
        QVERIFY(!text.contains(QStringLiteral("Projecto(s)"))); // no summary totals
        // The article's description must also reach the written PDF.
        QVERIFY(pdfOf(d).contains(QStringLiteral("Rodamiento para ventana corrediza")));
    }

    void articlesSummarisedKeepsTheSumsOnly()
    {
        ArticlesByProjectCriteria c = oneProject<ArticlesByProjectCriteria>("1");
        // Summarised keeps each article's header and sums.
        c.formato = ProjectsCriteria::Formato::Resumido;
        const Document d = printArticles(c);
        const QString text = textOf(d);
        QVERIFY(inOrder(text, {"AC-001\nRodamiento para ventana corrediza\n1\n" + Project1 + "\n10.00\n0.00\n0.00",
                               "CR-001", "36.00\n1.50\n2.25"}));
        // Phase names only appear on detail lines.
        QVERIFY(!text.contains(QStringLiteral("Fabricación")));
        // Only the header's lines: none above the sums.
        for (const Page &page : d.pages)
            for (const DrawOp &op : page.ops())
                QVERIFY(op.type != DrawOp::Type::Line);
    }

    void articlesWithoutDimensionsListTheProjectsAndTheirTechnician()
    {
        // All projects of the location that use AC-001, in the layout without dimensions.
        ArticlesByProjectCriteria c = oneProject<ArticlesByProjectCriteria>("");
        c.articulo = QStringLiteral("AC-001");
        c.dimensiones = false;
        const QString text = textOf(printArticles(c));
        // Project 3 has no technician: left out. Project 1 counts once per phase.
        QVERIFY(inOrder(text, {"Producto", "Descripcion del Producto", "Fecha", "Tecnico",
                               "AC-001\nRodamiento para ventana corrediza",
                               "1\n" + Project1 + "\n10/03/2025\nJuan Pérez", "1\n" + Project1 + "\n10/03/2025\nJuan Pérez",
                               "2\nMantenimiento de ventanas apartamento Fernández\n01/04/2025\nPedro Martínez",
                               "Cantidad:\n3"}));
        // Project 3's description is absent because it has no technician.
        QVERIFY(!text.contains(QStringLiteral("Puertas y ventanas oficina Díaz")));
    }

    void articlesLayoutsBothShowTheRangeAndLocation_data()
    {
        // Both layouts must print the date range and the location's description.
        QTest::addColumn<bool>("dimensiones");
        QTest::newRow("with dimensions") << true;
        QTest::newRow("without") << false;
    }

    void articlesLayoutsBothShowTheRangeAndLocation()
    {
        QFETCH(bool, dimensiones);
        ArticlesByProjectCriteria c = oneProject<ArticlesByProjectCriteria>("1");
        // The location's description is taken from the criteria and printed in the header.
        c.descripcionLocalidad = QStringLiteral("Oficina Principal");
        c.fechas.proceso = {QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")};
        c.dimensiones = dimensiones;
        QVERIFY(inOrder(textOf(printArticles(c)), {"Reporte de Articulos por Proyectos",
                                           "Desde el : 01/03/2025  Hasta el : 31/03/2025", "Oficina Principal",
                                           "AC-001"}));
    }

    void articlesNothingFoundPrintsTheHeaderOnly()
    {
        ArticlesByProjectCriteria c = oneProject<ArticlesByProjectCriteria>("");
        // The article code is a bound value, so the quotes are part of the code looked for and
        // nothing matches.
        c.articulo = QStringLiteral("X' or '1'='1");
        const QString text = textOf(printArticles(c));
        // The column headers still print.
        QVERIFY(text.contains(QStringLiteral("Desperdicio")));
        QVERIFY(!text.contains(QStringLiteral("AC-001")));
    }

    void articlesWindowPrintsTheListWithoutDimensions()
    {
        TFrepArticulosProjectos w;
        // Typing AC-001 into the code box and leaving it with Tab fills editarticulo with the
        // article's description in place of "anterior".
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("editart_codigo"), QStringLiteral("AC-001"),
                                   QStringLiteral("editarticulo")),
                 QStringLiteral("Rodamiento para ventana corrediza"));
        auto *dimensiones = w.findChild<QCheckBox *>(QStringLiteral("cbDimensiones"));
        // The window starts with dimensions on; turning them off selects the list with the
        // technician.
        QVERIFY(dimensiones->isChecked());
        dimensiones->setChecked(false);
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const ReportJob &job = *preview.jobs.front();
        // The preview caption spells "Artículos" with an accent, unlike the report's header.
        QCOMPARE(job.options().caption, QStringLiteral("Reporte de Artículos por Proyectos"));
        QVERIFY(job.options().maximised && job.options().email && job.options().outline);
        // Three AC-001 lines print as "Cantidad:\n3", as in the criteria test above.
        QVERIFY(inOrder(textOf(job.document()), {"Tecnico", "AC-001", "Cantidad:\n3"}));
        QVERIFY(fx->messages->shown.isEmpty());
    }

private:
    // Prints for company "01", the demo company the fixture's rows belong to.
    Document printByResource(const ProjectsByResourceCriteria &c)
    {
        return printProjectsByResource(c, fx->connection(), QStringLiteral("01"));
    }

    // Same company as printByResource, so both helpers read the fixture's rows.
    Document printArticles(const ArticlesByProjectCriteria &c)
    {
        return printArticlesByProject(c, fx->connection(), QStringLiteral("01"));
    }
};

// Builds a QApplication-backed main that runs every private slot of TestProjectReports.
QTEST_MAIN(TestProjectReports)
#include "tst_project_reports.moc"
