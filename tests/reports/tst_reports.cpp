/*
 * Checks the report code on a demo database trimmed to the projects its cases count. It covers how
 * criteria become a filtered statement, what each report prints, and how the criteria windows read
 * and refuse their boxes. It also covers how the preview, printer page ranges, PDF names and the
 * mail hand-off behave. ReportFixture is built once in initTestCase, and the presenter set there
 * collects every job a window shows into shown instead of displaying it. init empties shown and
 * the recorded messages before each test function, so each one sees only its own. All slots share
 * the database, so a slot that changes rows restores them itself, either right after printing or
 * through a scope guard.
 */
#include "datafixture.h"
#include "date_entry.h"
#include "report_texts.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/report/engine.h"
#include "platform/report/paint.h"
#include "platform/report/preview/reportpreview.h"
#include "reports/client_list/client_list_report.h"
#include "reports/client_list/cxcrepclientes.h"
#include "reports/master_lists/master_lists_report.h"
#include "reports/projects/projects_report.h"
#include "reports/master_lists/repmaestros.h"
#include "reports/projects/repprojectos.h"
#include "reports/project_prices/project_prices_report.h"
#include "reports/common/reportwindow.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/leavenotice.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace report;

namespace {

// The demo company on the fixture's database, the session on company "01"
// and location "01", message boxes recorded.
struct ReportFixture : DataFixture
{
    // Loads the demo onto the base fixture's database before the deletions below trim it.
    ReportFixture()
    {
        Schema::loadDemo(connection());
        // The cases below count the projects of the main office as the demo's
        // first two (project 1 with four phases, project 2 with two).
        for (const char *table : {"projecto", "projecto_fase", "projecto_fase_material", "proyecto_articulo"}) {
            // projecto and proyecto_articulo number their project in codigo_proyecto, while the
            // two phase tables use codigo_projecto.
            const QString column = QLatin1String(table) == u"projecto" || QLatin1String(table) == u"proyecto_articulo"
                                       ? QStringLiteral("codigo_proyecto")
                                       : QStringLiteral("codigo_projecto");
            // Trims only location 01 of company 01. Location 02 keeps its projects, and the cases
            // that check it stays out of a location-01 report rely on that.
            db.exec(QStringLiteral("delete from %1 where codigo_compania = '01' and codigo_localidad = '01'"
                                   " and %2 > 2")
                        .arg(QLatin1String(table), column));
        }
        // Removing phase 8 of project 2 leaves the main office with six phase rows: four for
        // project 1 and two for project 2.
        db.exec(QStringLiteral("delete from projecto_fase where codigo_compania = '01' and codigo_localidad = '01'"
                               " and codigo_projecto = 2 and codigo_fase = 8"));
        session().UsrCodigo = QStringLiteral("ADMIN");
    }
};

// Criteria set to location 01 and nothing else; most project cases start here and narrow further.
ProjectsCriteria porDefecto()
{
    ProjectsCriteria c;
    c.localidad = QStringLiteral("01");
    return c;
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportFixture> fx;
    // Jobs passed to the presenter. They are held by shared pointer, so their documents and
    // options can still be read after the window that made them is gone.
    std::vector<std::shared_ptr<ReportJob>> shown;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<ReportFixture>();
        // imprimir() in any window lands here instead of opening a preview.
        setPresenter([this](std::shared_ptr<ReportJob> job) { shown.push_back(std::move(job)); });
    }

    // Runs before every test function, so the counts of shown jobs and messages start at zero.
    void init()
    {
        fx->messages->shown.clear();
        shown.clear();
    }

    // A criteria date box is one piece of text however it is entered, reads
    // the forms every date box reads, and refuses a date that does not exist
    // when it is left, keeping the text and the focus.
    void criteriaDatesAreOneText_data()
    {
        DateEntry::addColumns();
        DateEntry::addRows();
    }

    void criteriaDatesAreOneText()
    {
        QFETCH(QString, entry);
        QFETCH(QDate, shown);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        TFrepProjectos w;
        const auto box = [&w](const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); };
        QLineEdit *hasta = box("editfecha_procesoh");
        // The end box gets a date before the window is shown, so the entry below starts from
        // existing text.
        hasta->setText(dateText(shown));
        LeaveNotice::settleAll(&w);
        w.show();
        // The focus checks below need the window to be active; a window that never activates fails
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        DateEntry::enter(entry, box("editfecha_procesod"), hasta, box("editfecha_iniciod"));
        // The entry leaves focus in the end box with all its text selected, so typing replaces it.
        QCOMPARE(QApplication::focusWidget(), hasta);
        QCOMPARE(hasta->selectedText(), hasta->text());
        DateEntry::typeAndLeave(typed);
        // Expects one message when the date is refused and none when it is taken.
        QCOMPARE(fx->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // If taken, focus has moved on and the box shows the date in the standard form. If
        // refused, focus stays and the text is kept exactly as typed.
        if (message.isEmpty()) {
            QVERIFY(QApplication::focusWidget() != hasta); // one Tab left it
            QCOMPARE(hasta->text(), dateText(date));
        } else {
            QCOMPARE(QApplication::focusWidget(), hasta);
            QCOMPARE(hasta->text(), typed);
        }
    }

    // ------------------------------------------------------------ statement

    void projectsStatement_data()
    {
        // Maps short keys to the texts of the criteria boxes; a missing key leaves that box empty.
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("filters"); // the lines with bound values after the company's
        QTest::addColumn<QVariantList>("values"); // their values, in order
        // rango is the date-range label the statement carries.
        QTest::addColumn<QString>("rango");
        // The location label: the description when one is given, empty for a code without a
        // description, and Todas las localidades when no location is chosen.
        QTest::addColumn<QString>("localidad");
        // The UserError message expected instead of a statement; empty when the criteria compose.
        QTest::addColumn<QString>("error");
        const QString todas = QStringLiteral("Todas las localidades");
        QTest::newRow("no box filled") << QVariantMap{} << QStringList() << QVariantList() << "" << todas << "";
        // A location code alone filters the statement but gives an empty label.
        QTest::newRow("location at its default, never left")
            << QVariantMap{{"loc", "01"}} << QStringList{" and prj.codigo_localidad = ?"} << QVariantList{"01"} << ""
            << "" << "";
        QTest::newRow("location described")
            << QVariantMap{{"loc", "01"}, {"locdesc", "Principal"}} << QStringList{" and prj.codigo_localidad = ?"}
            << QVariantList{"01"} << "" << "Principal" << "";
        // Whitespace-only boxes count as empty: they add no filter and choose no location.
        QTest::newRow("blanks only add nothing")
            << QVariantMap{{"loc", "  "}, {"cliente", "   "}, {"fase", " "}} << QStringList() << QVariantList() << ""
            << todas << "";
        // Filters follow the criteria's order (type, project, client, status, resource, phase),
        // not the map's. The client code is bound as its trimmed text "1", while the other codes
        // are bound as numbers.
        QTest::newRow("codes in the order of the criteria")
            << QVariantMap{{"fase", "3"}, {"recurso", "2"}, {"cliente", " 1"}, {"projecto", "1"}, {"tipo", "1"},
                           {"status", "2"}}
            << QStringList{" and prj.codigo_tipo_proyecto = ?", " and prj.codigo_proyecto = ?", " and prj.codigo_cliente = ?",
                           " and prj.codigo_status_projecto = ?", " and prj.codigo_recurso = ?", " and fas.codigo_fase = ?"}
            << QVariantList{1, 1, "1", 2, 2, 3} << "" << todas << "";
        // Dates are bound as QDate. The label lists the process range and then the start bound, in
        // that order.
        QTest::newRow("process range and start up to")
            << QVariantMap{{"fpd", "01/01/2023"}, {"fph", "31/01/2023"}, {"fih", "15/01/2023"}}
            << QStringList{" and prj.fecha_inicio_estimada >= ?", " and prj.fecha_inicio_estimada <= ?",
                           " and prj.fecha_inicio <= ?"}
            << QVariantList{QDate(2023, 1, 1), QDate(2023, 1, 31), QDate(2023, 1, 15)}
            << "Desde el : 01/01/2023  Hasta el : 31/01/2023  Hasta el : 15/01/2023" << todas << "";
        // A one-digit day and month is read as well. The finish range adds filters but no text to
        // rango.
        QTest::newRow("only the end range")
            << QVariantMap{{"ffd", "1/3/2025"}, {"ffh", "31/03/2025"}}
            << QStringList{" and prj.fecha_fin >= ?", " and prj.fecha_fin <= ?"}
            << QVariantList{QDate(2025, 3, 1), QDate(2025, 3, 31)} << "" << todas << "";
        // A start bound alone still adds its own part of the label.
        QTest::newRow("only a to date") << QVariantMap{{"fih", "15/01/2023"}} << QStringList{" and prj.fecha_inicio <= ?"}
                                        << QVariantList{QDate(2023, 1, 15)} << "  Hasta el : 15/01/2023" << todas << "";
        // A code box holding anything but a number is refused with the box's label, and no
        // statement is produced.
        QTest::newRow("letters in a numeric box")
            << QVariantMap{{"projecto", "1 or 1=1"}} << QStringList() << QVariantList() << "" << todas
            << "Projecto: \"1 or 1=1\" no es un código numérico válido.";
        QTest::newRow("letters in the client box")
            << QVariantMap{{"cliente", "C-1"}} << QStringList() << QVariantList() << "" << todas
            << "Cliente: \"C-1\" no es un código numérico válido.";
        // An impossible date is refused, quoting the text as it was typed.
        QTest::newRow("a date that is none") << QVariantMap{{"fpd", "31/02/2023"}} << QStringList() << QVariantList()
                                             << "" << todas << "'31/02/2023' no es una fecha válida.";
        // A from date later than its to date is refused; the same date on both sides is accepted,
        // as the last row shows.
        QTest::newRow("a start after its end")
            << QVariantMap{{"fid", "16/01/2023"}, {"fih", "15/01/2023"}} << QStringList() << QVariantList() << "" << todas
            << "Fecha Inicio: la fecha desde (16/01/2023) es posterior a la fecha hasta (15/01/2023).";
        QTest::newRow("one day is a range")
            << QVariantMap{{"ffd", "15/01/2023"}, {"ffh", "15/01/2023"}}
            << QStringList{" and prj.fecha_fin >= ?", " and prj.fecha_fin <= ?"}
            << QVariantList{QDate(2023, 1, 15), QDate(2023, 1, 15)} << "" << todas << "";
    }

    void projectsStatement()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QVariantList, values);
        QFETCH(QString, rango);
        QFETCH(QString, localidad);
        QFETCH(QString, error);
        ProjectsCriteria c;
        const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
        c.localidad = box("loc");
        c.descripcionLocalidad = box("locdesc");
        c.tipoProjecto = box("tipo");
        c.projecto = box("projecto");
        c.cliente = box("cliente");
        c.statusProjecto = box("status");
        c.recurso = box("recurso");
        c.fase = box("fase");
        // Three from/to pairs, in the order process, start, finish.
        c.fechas = {{box("fpd"), box("fph")}, {box("fid"), box("fih")}, {box("ffd"), box("ffh")}};
        try {
            // Throws UserError when a box is refused, and returns no statement in that case.
            const ProjectsStatement st = composeProjects(c, Dialect(fx->connection()), QStringLiteral("01"));
            // A row that expected an error but composed a statement fails here.
            QVERIFY(error.isEmpty());
            QStringList bound;
            // Keeps the lines that bind a value, leaving out the company line; that one is checked
            // through the first bound value instead.
            for (const QString &l : st.query.lines())
                if (l.contains(u'?') && !l.contains(QStringLiteral("cia.cia_codigo")))
                    bound << l;
            QCOMPARE(bound, filters);
            // The company code is always the first bound value, followed by the filters' values in
            // the order of their lines.
            QCOMPARE(st.query.values(), QVariantList{"01"} + values);
            QCOMPARE(st.rangoFecha, rango);
            QCOMPARE(st.localidad, localidad);
            QVERIFY(st.query.lines().last().startsWith(QStringLiteral(" order by")));
            // Runs the statement on the database, so SQL that composes but does not run there
            // fails the row.
            st.query.exec(fx->connection()); // every composition runs on the engine
        } catch (const UserError &e) {
            // An error thrown when none was expected fails here, against the empty expected
            // message.
            QCOMPARE(e.message(), error);
        }
    }

    // ------------------------------------------------------------- projects

    void projectsDefaultLinesPerPhase()
    {
        const Document d = printProjects(porDefecto(), fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        // Project 1 has four phases, project 2 two; the client name comes from
        // the client, the dates from the project.
        QVERIFY(inOrder(text, {"Reporte de Projectos", "Projecto", "Descripcion del Projecto", "Fase", "Cliente",
                               "1\nVentanas corredizas residencia Rodríguez\nMedición y Levantamiento\nMaría Rodríguez Peña\n10/03/2025",
                               "2\nMantenimiento de ventanas", "José Miguel Fernández Soto",
                               "6\nProjecto(s)"}));
        // One line per phase, so project 1's description prints four times.
        QCOMPARE(text.count(QStringLiteral("Ventanas corredizas residencia Rodríguez")), 4);
        QVERIFY(!text.contains(QStringLiteral("Colegio"))); // location 02 stays out
        QVERIFY(fx->messages->shown.isEmpty());
        const QString pdf = pdfOf(d);
        QVERIFY(pdf.contains(QStringLiteral("Reporte de Projectos")));
        QVERIFY(pdf.contains(QStringLiteral("María Rodríguez Peña")));
        // The count and its label are matched as separate words in the PDF text. The 6 is the four
        // phase rows of project 1 plus the two of project 2.
        QVERIFY(pdf.contains(QRegularExpression(QStringLiteral("\\b6\\s+Projecto\\(s\\)"))));
    }

    void projectsByTypeSummarised()
    {
        ProjectsCriteria c = porDefecto();
        c.grupo = ProjectsCriteria::Grupo::TipoProjecto;
        c.formato = ProjectsCriteria::Formato::Resumido;
        const Document d = printProjects(c, fx->connection(), QStringLiteral("01"));
        const QString text = textOf(d);
        // The type descriptions are read from the database, so the check does not depend on how
        // the demo spells them.
        const QString tipo1 = fx->db.scalar(QStringLiteral("select descripcion from tipo_projecto where codigo_compania = '01' and codigo_tipo_projecto = 1")).toString();
        const QString tipo2 = fx->db.scalar(QStringLiteral("select descripcion from tipo_projecto where codigo_compania = '01' and codigo_tipo_projecto = 2")).toString();
        // One line per project, the counts counting phase rows.
        QVERIFY(inOrder(text, {tipo1, "1\nVentanas corredizas residencia Rodríguez\nMaría Rodríguez Peña",
                               "4\nProjecto(s)\n" + tipo1, tipo2, "2\nMantenimiento", "2\nProjecto(s)\n" + tipo2,
                               "6\nProjecto(s)"}));
        // Summarised, project 1 prints on one line however many phases it has, while the group
        // counts still count phase rows (4 and 2).
        QCOMPARE(text.count(QStringLiteral("Ventanas corredizas residencia Rodríguez")), 1);
        QVERIFY(!text.contains(QStringLiteral("Medición"))); // no phase column
        // One outline entry per type group, the first one with a single child.
        QCOMPARE(d.outline.size(), 2);
        QCOMPARE(d.outline[0].title, tipo1);
        QCOMPARE(d.outline[0].children.size(), 1);
    }

    void oneNumberInTwoLocationsIsTwoProjects()
    {
        ProjectsCriteria c = porDefecto();
        // With no location, both offices print.
        c.localidad.clear();
        c.formato = ProjectsCriteria::Formato::Resumido;
        const QString text = textOf(printProjects(c, fx->connection(), QStringLiteral("01")));
        // Each office's project appears once, so the same number at two locations is not merged
        // into one project.
        QCOMPARE(text.count(QStringLiteral("Ventanas corredizas residencia Rodríguez")), 1);
        QCOMPARE(text.count(QStringLiteral("Ventanas del Colegio San Rafael")), 1);
    }

    void projectsByPhase()
    {
        ProjectsCriteria c = porDefecto();
        c.grupo = ProjectsCriteria::Grupo::Fase;
        const Document d = printProjects(c, fx->connection(), QStringLiteral("01"));
        const QStringList lines = textOf(d).split(u'\n');
        // Phase 1 of projects 1 and 2, phase 2 of project 1, phase 3 of 1 and 2, phase 8 of 1.
        QStringList projects;
        // The line before a project description holds its project number; the condition i + 1 <
        // size keeps the lookahead in range.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i + 1].startsWith(QStringLiteral("Ventanas corredizas")) ||
                lines[i + 1].startsWith(QStringLiteral("Mantenimiento")))
                projects << lines[i];
        // Grouped by phase, the project numbers come out in phase order, so projects 1 and 2
        // repeat.
        QCOMPARE(projects, (QStringList{"1", "2", "1", "1", "2", "1"}));
    }

    void projectsClientMissingIsToldOnce()
    {
        // Both projects of location 01 belong to an inactive client now.
        fx->db.exec(QStringLiteral("update projecto set codigo_cliente = '7' where codigo_compania = '01' and codigo_localidad = '01'"));
        const Document d = printProjects(porDefecto(), fx->connection(), QStringLiteral("01"));
        // The demo clients are written back right after printing, before any check can return
        // early, because later slots read the same rows.
        fx->db.exec(QStringLiteral("update projecto set codigo_cliente = '1' where codigo_compania = '01' and codigo_localidad = '01' and codigo_proyecto = 1"));
        fx->db.exec(QStringLiteral("update projecto set codigo_cliente = '3' where codigo_compania = '01' and codigo_localidad = '01' and codigo_proyecto = 2"));
        // Six phase rows miss their client, yet the message is shown only once.
        QCOMPARE(fx->messages->texts(), QStringList{"Cliente no encontrado."});
        // The name of client 7, whose list line starts with Rafael, does not print.
        QVERIFY(!textOf(d).contains(QStringLiteral("Rafael")));
        QVERIFY(textOf(d).contains(QStringLiteral("6\nProjecto(s)")));
    }

    // --------------------------------------------------------- master lists

    void masterLists_data()
    {
        // Holds a MasterList value as an int; the slot casts it back.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("resources by type") << int(MasterList::Recursos) << ""
                                           << QStringList{"Reporte de Recursos", "Técnico Instalador", "Juan Pérez",
                                                          "Pedro Martínez", "2\nRecurso(s)\nTécnico Instalador",
                                                          "Supervisor", "Ramón Santana", "Recurso(s)"};
        // Only phase 3, with a count of one.
        QTest::newRow("one phase") << int(MasterList::Fases) << "3"
                                   << QStringList{"Reporte de Fases", "Facturable", "3\n", "1\nFase(s)"};
        QTest::newRow("activities") << int(MasterList::Actividades) << ""
                                    << QStringList{"Reporte de Actividad", "Descripcion de la Actividad", "Actividad(s)"};
        QTest::newRow("other costs") << int(MasterList::OtrosCostosGastos) << ""
                                     << QStringList{"Reporte de Otros Costos y Gastos", "Codigo", "Comentario"};
    }

    void masterLists()
    {
        QFETCH(int, list);
        QFETCH(QString, codigo);
        QFETCH(QStringList, expected);
        // The first criteria field stays empty, and codigo is the second.
        const Document d = printMasterList(MasterList(list), {QString(), codigo}, fx->connection(), QStringLiteral("01"));
        QVERIFY(inOrder(textOf(d), expected));
        // The title must reach the PDF, not only the document text.
        QVERIFY(pdfOf(d).contains(expected.first()));
    }

    void masterListWithoutRows_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("error");
        // A numeric code with no rows is refused after the query finds nothing.
        QTest::newRow("no such code") << "999" << "No se encontraron registros.";
        // Letters are refused before any query, with the phase box's label.
        QTest::newRow("letters") << "A1" << "Fase: \"A1\" no es un código numérico válido.";
    }

    void masterListWithoutRows()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, error);
        try {
            printMasterList(MasterList::Fases, {QString(), codigo}, fx->connection(), QStringLiteral("01"));
            // Returning a document for either code fails the row.
            QFAIL("printed");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void inactiveRowsAreListed()
    {
        // The count has no status filter, so inactive resources are included; the report's total
        // must equal it.
        const int all = fx->db.scalar(QStringLiteral("select count(*) from recurso where codigo_compania = '01'")).toInt();
        const Document d = printMasterList(MasterList::Recursos, {}, fx->connection(), QStringLiteral("01"));
        QVERIFY(textOf(d).contains(QStringLiteral("%1\nRecurso(s)\n").arg(all)) ||
                textOf(d).endsWith(QStringLiteral("%1\nRecurso(s)\n").arg(all)));
    }

    // ---------------------------------------------------------- client list

    void clientList_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        const int nombre = int(ClientListCriteria::Orden::Nombre);
        // Sorted by first name, including inactive client 7: all seven clients.
        QTest::newRow("by first name, inactive too")
            << "" << "" << nombre
            << QStringList{"Ana Luisa Guzmán Taveras", "Colegio San Rafael", "Constructora Del Este", "Hotel Playa Dorada",
                           "José Miguel Fernández Soto", "María Rodríguez Peña", "Rafael Castillo Ureña"}
            << "7";
        // Sorted by code, with each code printed on the line before its name.
        QTest::newRow("by code") << "" << "" << int(ClientListCriteria::Orden::Codigo)
                                 << QStringList{"1\nMaría", "2\nConstructora", "7\nRafael"} << "7";
        // Sorted by last name: Fernández, Guzmán, Rodríguez.
        QTest::newRow("by last name") << "" << "" << int(ClientListCriteria::Orden::Apellido)
                                      << QStringList{"José Miguel Fernández Soto", "Ana Luisa Guzmán Taveras",
                                                     "María Rodríguez Peña"}
                                      << "7";
        // Group 02 holds two clients.
        QTest::newRow("one group") << "" << "02" << nombre
                                   << QStringList{"Constructora Del Este", "Hotel Playa Dorada"} << "2";
        // The client code is given as text and still selects client 4.
        QTest::newRow("one client, code as text") << "4" << "" << nombre << QStringList{"Hotel Playa Dorada"} << "1";
    }

    void clientList()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, grupo);
        QFETCH(int, orden);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        // The third field stays empty.
        ClientListCriteria c{cliente, grupo, QString(), ClientListCriteria::Orden(orden)};
        const Document d = printClientList(c, fx->connection(), QStringLiteral("01"), QStringLiteral("01"));
        const QString text = textOf(d);
        // The headings, then the rows in the expected order, then the count under its label.
        QVERIFY(inOrder(text, QStringList{"Reporte de Clientes", "CODIGO", "NOMBRE", "DIRECCION", "TELEFONO", "CONTACTO"} +
                                  expected + QStringList{"Cantidad Clientes:\n" + count}));
        // In the PDF the count may follow its label after any whitespace.
        QVERIFY(pdfOf(d).contains(QRegularExpression(QStringLiteral("Cantidad Clientes:\\s+") + count)));
    }

    void clientListEmptyIsAnError()
    {
        ClientListCriteria c;
        // The quotes must be matched as part of a client code. No client has that code, so the
        // empty list throws UserError; if the text widened the filter instead, clients would print
        // and nothing would throw.
        c.cliente = QStringLiteral("X' or '1'='1");
        QVERIFY_THROWS_EXCEPTION(UserError, printClientList(c, fx->connection(), QStringLiteral("01"), QStringLiteral("01")));
    }

    // -------------------------------------------------------------- windows

    void projectsWindowPrintsIntoThePreview()
    {
        TFrepProjectos w;
        auto *loc = w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"));
        // On construction the window fills in location 01 and looks up its description.
        QCOMPARE(loc->text(), QStringLiteral("01"));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editlocalidad"))->text(),
                 QStringLiteral("Oficina Principal Santo Domingo"));
        // Summarised, so phase texts such as Medición do not print.
        w.findChild<QRadioButton *>(QStringLiteral("rbResumido"))->setChecked(true);
        w.imprimir();
        QCOMPARE(shown.size(), std::size_t(1));
        const ReportJob &job = *shown.front();
        // The projects window asks for a maximised preview with mail, outline and search.
        QVERIFY(job.options().maximised && job.options().email && job.options().outline && job.options().search);
        QVERIFY(textOf(job.document()).contains(QStringLiteral("6\nProjecto(s)")));
        QVERIFY(!textOf(job.document()).contains(QStringLiteral("Medición")));
    }

    void anEmptyResultStillNamesTheCompany()
    {
        ProjectsCriteria c = porDefecto();
        // Project 999 does not exist, yet the first page still carries the company from companias,
        // the title and a zero count.
        c.projecto = QStringLiteral("999");
        const Document d = printProjects(c, fx->connection(), QStringLiteral("01"));
        const QString company = fx->scalar(QStringLiteral("select cia_descripcion from companias where cia_codigo = '01'")).toString();
        QVERIFY(!company.isEmpty());
        QVERIFY(linesInOrder(d.pageText(0), {company, QStringLiteral("Reporte de Projectos"), QStringLiteral("0")}));
    }

    void aStartAfterItsEndPrintsNothing()
    {
        TFrepProjectos w;
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_procesod"))->setText(QStringLiteral("31/01/2023"));
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_procesoh"))->setText(QStringLiteral("01/01/2023"));
        // The window checks the process range before printing, so no job reaches the presenter and
        // one message names the box.
        w.imprimir();
        QVERIFY(shown.empty());
        QCOMPARE(fx->messages->texts(),
                 QStringList{"Fecha Proceso: la fecha desde (31/01/2023) es posterior a la fecha hasta (01/01/2023)."});
    }

    // The "Hasta" typed in the window bounds the list: the day itself is in
    // the range, the day after is not.
    void theTypedEndDateBoundsTheList_data()
    {
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<bool>("listado");
        // Project 2 is planned for 01/04/2025. An end date on that day lists it; an end date one
        // day earlier does not.
        QTest::newRow("planned on the end date") << "01/04/2025" << true;
        QTest::newRow("planned the day after") << "31/03/2025" << false;
    }
    void theTypedEndDateBoundsTheList()
    {
        QFETCH(QString, hasta);
        QFETCH(bool, listado);
        TFrepProjectos w;
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_procesod"))->setText(QStringLiteral("01/03/2025"));
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_procesoh"))->setText(hasta);
        w.imprimir();
        QCOMPARE(shown.size(), std::size_t(1));
        const QString text = textOf(shown.front()->document());
        QVERIFY(text.contains(QStringLiteral("Ventanas corredizas residencia Rodríguez"))); // 10/03/2025
        QCOMPARE(text.contains(QStringLiteral("Mantenimiento de ventanas apartamento Fernández")), listado); // 01/04/2025
        // Planned for 05/05/2025, so it falls past both ranges.
        QVERIFY(!text.contains(QStringLiteral("Fachada de cristal"))); // 05/05/2025
    }

    // The "Fecha Fin" range reads its own two boxes: a project finished on
    // 15/03 is in March's range and not in April's.
    void theFinishRangeBoundsTheList_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<bool>("listado");
        QTest::newRow("March") << "01/03/2025" << "31/03/2025" << true;
        QTest::newRow("April") << "01/04/2025" << "30/04/2025" << false;
        // A range open at one end: starting on the finish day itself lists the project, while
        // ending on the day before does not.
        QTest::newRow("from the finish day") << "15/03/2025" << "" << true;
        QTest::newRow("up to the day before") << "" << "14/03/2025" << false;
    }
    void theFinishRangeBoundsTheList()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(bool, listado);
        // Project 1 gets a finish date for this slot only.
        fx->db.exec(QStringLiteral("update projecto set fecha_fin = '2025-03-15' where codigo_compania = '01'"
                                   " and codigo_localidad = '01' and codigo_proyecto = 1"));
        // Runs on every exit from the slot, including the early return of a failed check, and
        // writes NULL back.
        const auto restore = qScopeGuard([this] {
            fx->db.exec(QStringLiteral("update projecto set fecha_fin = NULL where codigo_compania = '01'"
                                       " and codigo_localidad = '01' and codigo_proyecto = 1"));
        });
        TFrepProjectos w;
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_find"))->setText(desde);
        w.findChild<QLineEdit *>(QStringLiteral("editfecha_finh"))->setText(hasta);
        w.imprimir();
        QCOMPARE(shown.size(), std::size_t(1));
        const QString text = textOf(shown.front()->document());
        QCOMPARE(text.contains(QStringLiteral("Ventanas corredizas residencia Rodríguez")), listado);
        // Never finished: outside every finish range.
        QVERIFY(!text.contains(QStringLiteral("Mantenimiento de ventanas apartamento Fernández")));
    }

    void leavingACodeBoxLooksItUp_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("descriptionBox");
        // Code 3 shows its resource name in the description box.
        QTest::newRow("resource") << "editcodigo_recurso" << "3" << "Ramón Santana" << "editrecurso";
        // An unknown code, or letters, leaves the description empty and shows no message.
        QTest::newRow("unknown resource, silently empty") << "editcodigo_recurso" << "99" << "" << "editrecurso";
        QTest::newRow("letters, silently empty") << "editcodigo_recurso" << "AB" << "" << "editrecurso";
        // A blank client code leaves the description empty.
        QTest::newRow("blanks") << "editclt_codigo" << "  " << "" << "editcliente";
        // The client box shows only the client's first names.
        QTest::newRow("client first names") << "editclt_codigo" << "1" << "María" << "editcliente";
    }

    void leavingACodeBoxLooksItUp()
    {
        QFETCH(QString, box);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, descriptionBox);
        TFrepProjectos w;
        QCOMPARE(shownAfterLeaving(w, box, code, descriptionBox), description);
        // No lookup, whether found or not, raises a message.
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void lettersInACodeBoxPrintNothing()
    {
        TFrepProjectos w;
        // A status code with anything besides digits stops printing, with one message naming the
        // box.
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_status_projecto"))->setText(QStringLiteral("2;drop"));
        w.imprimir();
        QVERIFY(shown.empty());
        QCOMPARE(fx->messages->texts(), QStringList{"Status Projecto: \"2;drop\" no es un código numérico válido."});
    }

    void clientWindowResetsOnActivation()
    {
        TFCxcRepClientes w;
        auto *cliente = w.findChild<QLineEdit *>(QStringLiteral("editclt_codigo"));
        auto *apellido = w.findChild<QRadioButton *>(QStringLiteral("rbApellido"));
        cliente->setText(QStringLiteral("4"));
        apellido->setChecked(true);
        w.imprimir();
        QCOMPARE(shown.size(), std::size_t(1));
        // The client window's preview offers file export but no mail, outline or search.
        QVERIFY(!shown.front()->options().email && shown.front()->options().fileExport);
        QVERIFY(!shown.front()->options().outline && !shown.front()->options().search);
        QVERIFY(textOf(shown.front()->document()).contains(QStringLiteral("Cantidad Clientes:\n1")));
        // Activation empties the code boxes.
        w.FormActivate();
        QVERIFY(cliente->text().isEmpty());
        // The sort order is a radio choice, so it keeps its state across activation.
        QVERIFY(apellido->isChecked()); // the order is no box: it stays
        cliente->setText(QStringLiteral("ZZZ"));
        w.imprimir();
        // Still only the earlier job: the refused print adds none, and init clears shown only
        // between test functions.
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"No se encontraron registros."});
    }

    void masterListWindowsOpenAtDefaultSize()
    {
        TFrepMaestros w(MasterList::Fases);
        QCOMPARE(w.windowTitle(), QStringLiteral("Reporte de Fases"));
        QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("editcodigo_fase")));
        w.imprimir();
        QCOMPARE(shown.size(), std::size_t(1));
        // Master lists open their preview at its normal size, not maximised.
        QVERIFY(!shown.front()->options().maximised);
    }

    void previewShowsPagesOnDemandAndMailsAPdf()
    {
        // Enough rows for several pages.
        TableRows rows({QStringLiteral("cia_descripcion"), QStringLiteral("CODIGO_FASE"), QStringLiteral("DESCRIPCION")});
        // 300 rows, which must span at least five pages for the on-demand painting to show.
        for (int i = 0; i < 300; ++i)
            rows.append({QStringLiteral("Empresa"), i, QStringLiteral("Fase número %1").arg(i)});
        Report layout = masterListLayout(MasterList::Fases);
        OutputOptions options;
        options.maximised = false;
        auto job = std::make_shared<ReportJob>(layoutReport(layout, rows, QDateTime::currentDateTime()), options);
        QVERIFY(job->document().pageCount() >= 5);
        ReportPreview preview(job);
        preview.open();
        QApplication::processEvents();
        preview.repaint();
        // Opening the preview paints only the page on screen, not every page.
        QCOMPARE(preview.paintedPages(), 1);
        // Finding the last row moves the preview to the last page.
        QVERIFY(preview.findNext(QStringLiteral("Fase número 299")));
        QCOMPARE(preview.currentPage(), job->document().pageCount() - 1);
        preview.showPage(0);
        QCOMPARE(preview.currentPage(), 0);

        QTemporaryDir dir;
        // Set as the mail command below; the script records the arguments it receives.
        const QString script = dir.filePath(QStringLiteral("correo.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written whole, then named: the test waits for the name, and a file the
        // shell has only created would read empty.
        f.write("#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/args.part\" && mv \"$d/args.part\" \"$d/args\"\n");
        f.close();
        // Made executable by its owner, so it can run as a command.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        setMailCommand(script);
        // Returns the PDF's path. The arguments are polled for below, since they may only appear
        // after email returns.
        const QString pdf = job->email();
        // Cleared at once, so later slots run without the script.
        setMailCommand({});
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("args"))));
        QFile args(dir.filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The mail command receives --attach followed by the PDF path.
        QCOMPARE(QString::fromUtf8(args.readAll()).trimmed(), QStringLiteral("--attach ") + pdf);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Fase número 299")));
        // The PDF is left in place after mailing, so the slot deletes it.
        QFile::remove(pdf);
    }

    void pdfNameAndPrintedPages_data()
    {
        QTest::addColumn<int>("range"); // QPrinter::PrintRange
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // All five pages come back as 0 to 4, counted from zero.
        QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << 2 << 0 << 4;
        // The current page is returned as it was passed in.
        QTest::newRow("the page shown") << int(QPrinter::CurrentPage) << 0 << 0 << 2 << 2 << 2;
        QTest::newRow("the last page shown") << int(QPrinter::CurrentPage) << 0 << 0 << 4 << 4 << 4;
        // The printer's from and to count from 1, so pages 2 to 3 become 1 to 2.
        QTest::newRow("a range") << int(QPrinter::PageRange) << 2 << 3 << 0 << 1 << 2;
        // A range past the last page is cut off at page 4.
        QTest::newRow("a range past the end") << int(QPrinter::PageRange) << 4 << 9 << 0 << 3 << 4;
    }

    void pdfNameAndPrintedPages()
    {
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(int, last);
        Document d;
        d.pages.resize(5);
        d.printedAt = QDateTime(QDate(2026, 12, 3), QTime(9, 0));
        ReportJob job(std::move(d), fullPreview(QStringLiteral("Reporte de Projectos")));
        // The proposed name joins the title with the print date written as day-month-year.
        QCOMPARE(job.proposedPdfName(), QStringLiteral("Reporte de Projectos 03-12-2026.pdf"));
        QPrinter printer;
        printer.setPrintRange(QPrinter::PrintRange(range));
        if (range == QPrinter::PageRange)
            printer.setFromTo(from, to);
        // first and last are zero-based and inclusive.
        QCOMPARE(job.pagesToPrint(printer, current), std::make_pair(first, last));
    }

    void enterInTheFileDialogSaves()
    {
        QFileDialog dialog;
        // Only the non-native dialog has Qt's own fileNameEdit line edit to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Enter in the file name box must not act as Tab, so it reaches the dialog and saves.
        QVERIFY(!Controls::takesEnterAsTab(name));
        QLineEdit plain; // a plain box of a window still moves on
        QVERIFY(Controls::takesEnterAsTab(&plain));
    }

    void pageWidthFitsBesideTheOutline()
    {
        TableRows rows({QStringLiteral("cia_descripcion"), QStringLiteral("CODIGO_FASE"), QStringLiteral("DESCRIPCION")});
        for (int i = 0; i < 60; ++i)
            rows.append({QStringLiteral("Empresa"), i, QStringLiteral("Fase número %1").arg(i)});
        Report layout = masterListLayout(MasterList::Fases);
        OutputOptions options;
        options.maximised = false;
        auto job = std::make_shared<ReportJob>(layoutReport(layout, rows, QDateTime::currentDateTime()), options);
        ReportPreview preview(job);
        preview.resize(900, 700);
        preview.open();
        // At the zoom set here, the page must fit the width left beside the outline.
        preview.setZoom(0);
        QApplication::processEvents();
        auto *scroll = preview.findChild<QScrollArea *>();
        QVERIFY(preview.findChild<QTreeWidget *>(QStringLiteral("outline"))->isVisible());
        // Fitted means no horizontal bar, a page no wider than the viewport, and at most 40 pixels
        // narrower than it.
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        QVERIFY(scroll->widget()->width() >= scroll->viewport()->width() - 40); // and fills it
    }

    void clickingAProjectNumberFoldsItsServices()
    {
        ProjectPricesCriteria c;
        c.localidad = QStringLiteral("01");
        auto job = std::make_shared<ReportJob>(printProjectPrices(c, fx->connection(), QStringLiteral("01")),
                                               fullPreview(QStringLiteral("Reporte de Precios por Projectos")));
        const QString services = QStringLiteral("Servicios:");
        // Counts the printed Servicios headings before anything is folded.
        const int before = int(job->document().find(services).size());
        QVERIFY(before > 0);
        ReportPreview preview(job);
        // The first project line whose services print.
        const QRectF heading = job->document().find(services).first().rect;
        const DrawOp *number = nullptr;
        // Kept in a named vector because number points into it for the rest of the slot.
        const std::vector<DrawOp> ops = job->document().pages[0].ops();
        // Among the fold-keyed texts that end above the first Servicios heading (with 0.1 of
        // slack), picks the lowest on the page: the project line just above that heading.
        for (const DrawOp &op : ops)
            if (!op.foldKey.isEmpty() && op.rect.bottom() <= heading.top() + 0.1 &&
                (!number || op.rect.top() > number->rect.top()))
                number = &op;
        QVERIFY(number);
        const QPointF at = number->rect.center();
        // Clicking a fold key folds that project's services, which removes one heading from the
        // document.
        QVERIFY(preview.clickAt(at));
        QCOMPARE(int(job->document().find(services).size()), before - 1);
        // A point with no fold key returns false.
        QVERIFY(!preview.clickAt({1, 1})); // nothing there folds
        // A second click on the same point unfolds the services again.
        QVERIFY(preview.clickAt(at));
        QCOMPARE(int(job->document().find(services).size()), before);
    }

    // The PDF for the mail program lies in a folder only its user reads; a
    // machine without a mail program, or one that cannot send, is told so and
    // the PDF goes.
    void emailWithoutAMailProgram_data()
    {
        // When the script is empty no file is written, so the mail command names a program that
        // does not exist.
        QTest::addColumn<QByteArray>("script"); // empty: no such program
        QTest::addColumn<bool>("told");
        // Exit code 0 counts as sent; every other case here must show a message.
        QTest::newRow("sent") << QByteArray("exit 0") << false;
        QTest::newRow("no program") << QByteArray() << true;
        QTest::newRow("no mail client configured") << QByteArray("exit 3") << true;
        QTest::newRow("failed") << QByteArray("exit 1") << true;
    }

    void emailWithoutAMailProgram()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, told);
        fx->messages->shown.clear();
        TableRows rows({QStringLiteral("cia_descripcion"), QStringLiteral("CODIGO_FASE"), QStringLiteral("DESCRIPCION")});
        rows.append({QStringLiteral("Empresa"), 1, QStringLiteral("Medición")});
        Report layout = masterListLayout(MasterList::Fases);
        ReportJob job(layoutReport(layout, rows, QDateTime::currentDateTime()), OutputOptions());
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("correo.sh"));
        if (!script.isEmpty()) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + script + "\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        // Set even when no file was written, so the command points at a missing program.
        setMailCommand(program);
        QString pdf;
        try {
            // email may refuse straight away with UserError or report a failure later as a
            // message; both outcomes end up in the recorded messages.
            pdf = job.email();
        } catch (const UserError &refusal) {
            fx->messages->shown.append({QStringLiteral("error"), refusal.message()});
        }
        setMailCommand({});
        if (!pdf.isEmpty()) {
            // The mask keeps QFileDevice's owner, group and other bits and drops the current-user
            // bits. The folder must be readable, writable and searchable by its owner, with no
            // rights for group or others.
            const QFileDevice::Permissions folder = QFile::permissions(QFileInfo(pdf).absolutePath());
            QCOMPARE(folder & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        if (told) {
            // A failure may be reported after email returns, so the check waits for the message.
            QTRY_COMPARE(fx->messages->shown.size(), 1);
            QVERIFY2(fx->messages->texts().first().contains(QStringLiteral("correo")),
                     qPrintable(fx->messages->texts().first()));
            // When refused, the PDF was either never made or has already been removed.
            QVERIFY(pdf.isEmpty() || !QFile::exists(pdf));
        } else {
            // Gives a late message time to arrive before checking that none came.
            QTest::qWait(200);
            QVERIFY(fx->messages->shown.isEmpty());
            // When sent, the PDF stays for the mail program, and the slot removes it.
            QVERIFY(QFile::exists(pdf));
            QFile::remove(pdf);
        }
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
