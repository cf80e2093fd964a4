#include "datafixture.h"
#include "mdiframe.h"
#include "pass_through.h"

#include "board/promultifuncion.h"
#include "masterdata/defclientes.h"
#include "masterdata/defserviciosrecurrentes.h"
#include "masterdata/deftiposprojectos.h"
#include "masterdata/recurring_templates.h"
#include "projects/defprojectos.h"
#include "queries/consultacrm.h"
#include "quotations/procotizacionesdimensiones.h"
#include "security/seguridad.h"
#include "ui_consultacrm.h"
#include "ui_defclientes.h"
#include "ui_defprojectos.h"
#include "ui_defserviciosrecurrentes.h"
#include "ui_promultifuncion.h"
#include "ui_procotizacionesdimensiones.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

// The document windows of the clients, recurring templates, projects (made
// and administered), project types, profiles, an open quotation, the CRM and
// the board's materials, as a clerk who only looks: a stored record opened,
// every control passed through with Tab (or a click into each box), the
// window closed by its close box. Nothing is asked or told, no table of the
// database is written, nothing is warned.
class TestDocumentPassThrough : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    struct Document
    {
        std::function<QWidget *()> open;   // opens the window on a stored record
        std::function<QWidget *(QWidget *)> start; // where the clerk starts tabbing
    };

    static const std::map<QString, Document> &documents()
    {
        static const std::map<QString, Document> all{
            {"Clientes",
             {[] {
                  auto *w = AbreForma<TFdefClientes>();
                  w->maestro().posicionaEn(QStringLiteral("1"));
                  return w;
              },
              [](QWidget *w) { return static_cast<TFdefClientes *>(w)->ui().dbclt_nombres; }}},
            {"Plantilla Servicios Recurrentes",
             {[] { return AbreForma<TFdefserviciosrecurrentes>(); },
              [](QWidget *w) { return static_cast<TFdefserviciosrecurrentes *>(w)->ui().editloc_codigo; }}},
            {"Creación de Projectos",
             {[] {
                  auto *w = AbreForma<TFdefprojectos>();
                  w->editor().findProject(2);
                  return w;
              },
              [](QWidget *w) { return static_cast<TFdefprojectos *>(w)->ui().DBEdit2; }}},
            {"Cotizaciones",
             {[] {
                  // Quotation 5 is still open: its boxes and lines take typing.
                  auto *w = AbreForma<TFProCotizacionesDimensiones>();
                  w->ui().editTdo_codigo->setText(QStringLiteral("COT"));
                  w->ui().editcot_codigo->setText(QStringLiteral("5"));
                  w->editcot_codigoExit();
                  return w;
              },
              [](QWidget *w) { return static_cast<TFProCotizacionesDimensiones *>(w)->ui().editTdo_codigo; }}},
            {"CRM",
             {[] {
                  auto *w = AbreForma<TFConsultaCRM>();
                  for (QComboBox *list : {w->ui().cbCliente, w->ui().cbProyecto})
                      list->setCurrentIndex(-1); // every note of the company
                  w->btnBuscarClick();
                  return w;
              },
              [](QWidget *w) { return static_cast<TFConsultaCRM *>(w)->ui().DBEditContacto; }}},
            {"Administración de Projectos",
             {[] {
                  Forms::registerForm(QStringLiteral("TFAdministracionProjectos"),
                                      [] { return new TFdefprojectos(TFdefprojectos::Modo::Administracion); });
                  auto *w = static_cast<TFdefprojectos *>(AbreForma(QStringLiteral("TFAdministracionProjectos")));
                  w->editor().findProject(1);
                  return w;
              },
              [](QWidget *w) { return static_cast<TFdefprojectos *>(w)->ui().DBEdit2; }}},
            {"Tipos de Projectos",
             {[] { return AbreForma<TFdefTiposProjectos>(); },
              [](QWidget *w) { return static_cast<TFdefTiposProjectos *>(w)->DBAdvGrid1(); }}},
            {"Perfiles",
             {[] { return AbreForma<TFSeguridad>(); },
              [](QWidget *w) { return static_cast<TFSeguridad *>(w)->DBEdit11; }}},
            {"Materiales del tablero",
             {[] {
                  // Project 3's installation, with its stored material lines.
                  auto *w = AbreForma<TFpromultifuncion>();
                  Ui::TFpromultifuncion &u = w->ui();
                  u.Grid->setCurrentCell(4, 0);
                  u.PageControl1->setCurrentWidget(u.tsMateriales);
                  return w;
              },
              [](QWidget *w) { return static_cast<TFpromultifuncion *>(w)->ui().DBAdvGrid10; }}},
        };
        return all;
    }

private Q_SLOTS:
    void init() { fx = demoWorkday(); }
    void cleanup() { fx.reset(); }

    void passingThroughChangesNothing_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("clicks");
        for (const auto &[name, document] : documents()) {
            QTest::addRow("%s, Tab", qPrintable(name)) << name << false;
            QTest::addRow("%s, clicks", qPrintable(name)) << name << true;
        }
    }

    void passingThroughChangesNothing()
    {
        QFETCH(QString, document);
        QFETCH(bool, clicks);
        const Document &d = documents().at(document);
        MdiFrame marco({}, QSize(1400, 900));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        const QStringList before = databaseDigest(fx->connection());
        QWidget *w = d.open();
        QVERIFY(w);
        fx->messages->shown.clear(); // what the record says as it opens (a closed quotation) is the opening's
        QWidget *start = d.start(w);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        if (clicks) {
            clickThrough(w);
        } else {
            tabThrough(w);
            QCOMPARE(QApplication::focusWidget(), start); // once round the window
        }
        MdiFrame::cierra();
        QCoreApplication::processEvents();
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(databaseDigest(fx->connection()), before);
    }
};

QTEST_MAIN(TestDocumentPassThrough)
#include "tst_document_pass_through.moc"
