#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/project_prices_report.h"
#include "reports/reppreciosprojectos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;

namespace {

// The demo company; project 1 of the main office is sold at 12,500.50.
struct ProjectReportsFixture : DataFixture
{
    ProjectReportsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        exec(QStringLiteral("update projecto set precio_venta = 12500.5 where codigo_compania = '01'"
                            " and codigo_localidad = '01' and codigo_proyecto = 1"));
        session().UsrCodigo = QStringLiteral("ADMIN");
    }
};

// The window's boxes at their start: the session location, one project.
template <typename Criteria> Criteria oneProject(const char *projecto)
{
    Criteria c;
    c.localidad = QStringLiteral("01");
    c.projecto = QLatin1String(projecto);
    return c;
}

// The lines of the statement that carry bound values, after the company's.
QStringList boundLines(const QueryBuilder &q)
{
    QStringList bound;
    for (const QString &l : q.lines())
        if (l.contains(u'?') && !l.contains(QStringLiteral("cia.cia_codigo")))
            bound << l;
    return bound;
}

const QString Project1 = QStringLiteral("Ventanas corredizas residencia Rodríguez");

} // namespace

class TestProjectReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProjectReportsFixture> fx;
    ShownReports preview;

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<ProjectReportsFixture>(); }

    void init()
    {
        fx->messages->shown.clear();
        preview.jobs.clear();
    }

    // ------------------------------------------------------- project prices

    void pricesStatementHasNoPhaseAndGoesByType()
    {
        ProjectPricesCriteria c = oneProject<ProjectPricesCriteria>("1");
        c.recurso = QStringLiteral("3");
        const ProjectsStatement st = composeProjectPrices(c, Dialect(fx->connection()), QStringLiteral("01"));
        QCOMPARE(boundLines(st.query),
                 (QStringList{" and prj.codigo_localidad = ?", " and prj.codigo_proyecto = ?", " and prj.codigo_recurso = ?"}));
        QCOMPARE(st.query.lines().last(), QStringLiteral(" order by prj.codigo_tipo_proyecto,prj.codigo_proyecto"));
    }

    void pricesWithServicesAndMaterials()
    {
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
        QCOMPARE(text.count(QStringLiteral("Servicios:")), 4);
        QCOMPARE(text.count(QStringLiteral("Descripción del Material")), 1);
        QVERIFY(fx->messages->shown.isEmpty());
        const QString pdf = pdfOf(d);
        QVERIFY(pdf.contains(QStringLiteral("Servicios:")) && pdf.contains(QStringLiteral("12,500.50")));
    }

    void pricesWithoutServicesOrMaterials_data()
    {
        QTest::addColumn<QString>("projecto");
        QTest::addColumn<bool>("servicios");
        QTest::addColumn<bool>("materiales");
        QTest::addColumn<QString>("count");
        QTest::newRow("both boxes unchecked") << "1" << false << false << "4";
        QTest::newRow("a project without requests") << "2" << true << true << "3";
    }

    void pricesWithoutServicesOrMaterials()
    {
        QFETCH(QString, projecto);
        QFETCH(bool, servicios);
        QFETCH(bool, materiales);
        QFETCH(QString, count);
        ProjectPricesCriteria c = oneProject<ProjectPricesCriteria>("");
        c.projecto = projecto;
        c.servicios = servicios;
        c.materiales = materiales;
        const QString text = textOf(printProjectPrices(c, fx->connection(), QStringLiteral("01")));
        QVERIFY(inOrder(text, {"Reporte de Projectos", "\n" + projecto + "\n", count + "\nProjecto(s)"}));
        for (const char *absent : {"Servicios:", "Descripción del Material", "SS\n41"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
    }

    void pricesWindowPrintsWhatItsBoxesSay()
    {
        TFrepPreciosProjectos w;
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"))->text(), QStringLiteral("01"));
        QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("editcodigo_fase")));
        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_projecto"))->setText(QStringLiteral("1"));
        w.findChild<QCheckBox *>(QStringLiteral("cbMateriales"))->setChecked(false);
        w.findChild<QRadioButton *>(QStringLiteral("rbFase"))->setChecked(true); // changes nothing
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const ReportJob &job = *preview.jobs.front();
        QCOMPARE(job.options().caption, QStringLiteral("Reporte de Precios por Projectos"));
        QVERIFY(job.options().maximised && job.options().email && job.options().outline);
        const QString text = textOf(job.document());
        QVERIFY(text.contains(QStringLiteral("Servicios:")));
        QVERIFY(!text.contains(QStringLiteral("Descripción del Material")));
        QVERIFY(inOrder(text, {"Reporte de Projectos", "4\nProjecto(s)"}));

        w.findChild<QLineEdit *>(QStringLiteral("editcodigo_recurso"))->setText(QStringLiteral("3x"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"Recurso: \"3x\" no es un código numérico válido."});
    }
};

QTEST_MAIN(TestProjectReports)
#include "tst_project_reports.moc"
