#include "datafixture.h"
#include "mdiframe.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/clock.h"
#include "platform/report/preview/reportjob.h"
#include "board/promultifuncion.h"
#include "services/proimprimirservicios.h"
#include "services/prosolicitudservicio.h"
#include "ui_proimprimirservicios.h"
#include "ui_promultifuncion.h"
#include "ui_prosolicitudservicio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTest>

#include <memory>

using namespace report;

namespace {

const QDateTime Ahora(QDate(2025, 3, 20), QTime(9, 0));

struct WindowsFixture : DataFixture
{
    WindowsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        Clock::setFixed(Ahora);
        Session &s = session();
        s.UsrCodigo = QStringLiteral("ADMIN");
        s.RecursoUsuario = 0;
    }
    ~WindowsFixture() { Clock::setFixed({}); }
};

bool moveTo(Dataset &ds, int numero)
{
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("codigo_tipo_documento")).toString() == u"SS"
            && ds.valueAt(i, QStringLiteral("numero_solicitud_servicio")).toInt() == numero) {
            ds.moveTo(i);
            return true;
        }
    return false;
}

bool editable(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly() && edit->focusPolicy() != Qt::NoFocus;
    return w->isEnabled();
}

} // namespace

class TestServiceWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowsFixture> fx;
    std::unique_ptr<ShownReports> preview;

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<WindowsFixture>();
        preview = std::make_unique<ShownReports>();
    }
    void cleanup()
    {
        preview.reset();
        fx.reset();
    }

    // The entry window and the administration window: one class, two
    // configurations.
    void twoConfigurations_data()
    {
        QTest::addColumn<bool>("administracion");
        QTest::addColumn<QString>("caption");
        QTest::newRow("entry") << false << "Solicitud de Servicio";
        QTest::newRow("administration") << true << "Administracion de Servicios";
    }
    void twoConfigurations()
    {
        QFETCH(bool, administracion);
        QFETCH(QString, caption);
        TFProSolicitudServicio w(administracion ? TFProSolicitudServicio::Modo::Administracion
                                                : TFProSolicitudServicio::Modo::Entrada);
        Ui::TFProSolicitudServicio &u = w.ui();
        QCOMPARE(w.windowTitle(), caption);
        QVERIFY(!editable(u.DBLookupComboBox1));
        QVERIFY(!editable(u.DBEdit1));
        QCOMPARE(editable(u.DBLookupComboBox7), administracion);
        QCOMPARE(editable(u.DBEdit11), administracion);
        QCOMPARE(editable(u.DBEdit9), administracion); // the demo's first type allows no date changes
        QCOMPARE(editable(u.DBEdit6), administracion);
        QVERIFY(editable(u.DBEdit2));
        QCOMPARE(u.editprojecto->text(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
        QCOMPARE(u.editcliente->text(), QStringLiteral("María Rodríguez Peña"));
        QCOMPARE(u.DBMemo3->toPlainText(), QStringLiteral("Revisar filtración de agua en la ventana de la sala."));

        session().AbiertoDesdeForma = true;
        w.FormActivate();
        if (administracion) {
            QCOMPARE(fx->messages->texts(), QStringList{"No se puede insertar ningun registro en esta pantalla."});
            QCOMPARE(w.editor().solicitud().state(), Dataset::State::Browse);
        } else {
            QVERIFY(fx->messages->shown.isEmpty());
            QCOMPARE(w.editor().solicitud().state(), Dataset::State::Insert);
            QVERIFY(editable(u.DBLookupComboBox1));
            QVERIFY(!editable(u.DBEdit1)); // numbered by the type's counter
            QVERIFY(u.editprojecto->text().isEmpty());
        }
    }

    // "Agregar Comenario" on the phase board: a new request for the project
    // and phase, the description and client shown.
    void handOverFromThePhaseBoard()
    {
        Session &s = session();
        s.AbiertoDesdeForma = true;
        s.ProyectoTraspaso = 1;
        s.FaseTraspaso = 3;
        s.RecursoUsuario = 2;
        const int numero = fx->scalar("select tdo_secuencia + 1 from secuencia_documentos_loc where cia_codigo = '01'"
                                      " and loc_codigo = '01' and tdo_codigo = 'SS'").toInt();
        {
            TFProSolicitudServicio w;
            w.FormActivate();
            Ui::TFProSolicitudServicio &u = w.ui();
            QCOMPARE(u.DBEdit4->text(), QStringLiteral("1"));
            QCOMPARE(u.editprojecto->text(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
            QCOMPARE(u.editcliente->text(), QStringLiteral("María Rodríguez Peña"));
            QCOMPARE(u.DBLookupComboBox3->currentText(), QStringLiteral("Instalación"));
            QCOMPARE(u.DBLookupComboBox6->currentText(), QStringLiteral("Pedro Martínez"));
            QVERIFY(!editable(u.DBLookupComboBox5));
            QVERIFY(!editable(u.DBLookupComboBox6));
            w.FormActivate(); // coming back starts nothing more
            QCOMPARE(u.DBEdit4->text(), QStringLiteral("1"));
            u.DBEdit10->setText(QStringLiteral("REF-9"));
            QVERIFY(QMetaObject::invokeMethod(u.DBEdit10, "editingFinished"));
            fx->messages->answer(true); // "¿Desea guardar los cambios?"
            QVERIFY(w.close());
        }
        QCOMPARE(fx->rows("select numero_solicitud_servicio, codigo_projecto, codigo_fase, codigo_recurso_tecnico,"
                          " numero_referencia from solicitud_servicio where numero_referencia = 'REF-9'"),
                 QStringList{QStringLiteral("%1|1|3|2|REF-9").arg(numero)});
        QCOMPARE(s.ProyectoTraspaso, 0);
        QCOMPARE(s.FaseTraspaso, 0);
        QVERIFY(!s.AbiertoDesdeForma);
    }

    // The button on the board itself: the selected row's project and phase
    // reach a new request in the window it opens.
    void agregarComenarioOnThePhaseBoard()
    {
        // The board lists the demo's working day, the day it was loaded.
        Clock::setFixed({});
        fx->config.write(TestConfig::Folder::Second, QStringLiteral("configuracion.ini"),
                         {"[parameter]", "email=", "hostemail=", "passwordemail=", "puertoemail=587"});
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        {
            TFpromultifuncion board;
            board.FormActivate();
            board.ui().Grid->setCurrentCell(4, 0);
            board.ui().btnServicio->click();
            auto *w = qobject_cast<TFProSolicitudServicio *>(Forms::instance(QStringLiteral("TFProSolicitudServicio")));
            QVERIFY(w);
            Dataset &ds = w->editor().solicitud();
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(w->ui().DBEdit4->text(), QStringLiteral("3"));
            QCOMPARE(w->ui().editprojecto->text(), QStringLiteral("Puertas y ventanas oficina Díaz"));
            QVERIFY(session().FaseTraspaso > 0);
            QCOMPARE(ds.integer("codigo_fase"), session().FaseTraspaso);
            QVERIFY(!session().AbiertoDesdeForma);
            marco.area->closeAllSubWindows();
        }
    }

    void closingDropsAnUntouchedNewRequest()
    {
        const QVariant before = fx->scalar("select count(*) from solicitud_servicio");
        session().AbiertoDesdeForma = true;
        session().ProyectoTraspaso = 1;
        TFProSolicitudServicio w;
        w.FormActivate();
        QVERIFY(w.close());
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio"), before);
    }

    // Two workstations on request 41, the other one saved first: the same box
    // is refused and keeps what was typed; another box is saved beside the
    // other's change, which the window then shows.
    void aSaveNeverGoesOverAnotherWorkstationsChange_data()
    {
        QTest::addColumn<QString>("otherColumn");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same box") << "contacto" << true;
        QTest::newRow("another box") << "numero_referencia" << false;
    }
    void aSaveNeverGoesOverAnotherWorkstationsChange()
    {
        QFETCH(QString, otherColumn);
        QFETCH(bool, refused);
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        const auto stored = [&](const QString &column) {
            return fx->scalar(QStringLiteral("select %1 from solicitud_servicio").arg(column) + where).toString();
        };
        MdiFrame marco;
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        Dataset &ds = w->editor().solicitud();
        QVERIFY(moveTo(ds, 41));
        u.DBEdit8->setFocus();
        u.DBEdit8->selectAll();
        QTest::keyClicks(u.DBEdit8, QStringLiteral("Contacto A"));
        QVERIFY(ds.isModified());

        fx->exec(QStringLiteral("update solicitud_servicio set %1 = 'B'").arg(otherColumn) + where);
        marco.nav.click(Navigator::Post);

        QCOMPARE(stored(otherColumn), QStringLiteral("B"));
        if (refused) {
            QCOMPARE(fx->messages->texts(),
                     QStringList{"El registro fue modificado o borrado por otro usuario. Por favor verifique."});
            QCOMPARE(u.DBEdit8->text(), QStringLiteral("Contacto A"));
            QVERIFY(ds.isModified());
        } else {
            QCOMPARE(fx->messages->texts(), QStringList{});
            QCOMPARE(stored(QStringLiteral("contacto")), QStringLiteral("Contacto A"));
            QCOMPARE(ds.state(), Dataset::State::Browse);
            QCOMPARE(u.DBEdit10->text(), QStringLiteral("B")); // what is stored, not what was read
        }
    }

    // The sheet to the preview; the printed flag only once a printer took it.
    void printMarksTheRequestOnceItIsPrinted()
    {
        TFProSolicitudServicio w;
        QVERIFY(moveTo(w.editor().solicitud(), 41));
        w.ui().cbPiezas->setChecked(false);
        w.btnImprimirClick();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        ReportJob &job = *preview->jobs.front();
        QCOMPARE(job.document().setup.size(), QSizeF(215.9, 139.7));
        QVERIFY(job.options().email && job.options().fileExport && job.options().maximised);
        const QString text = textOf(job.document());
        QVERIFY(inOrder(text, {"Orden No.:", "41", "Comentario del Técnico:"}));
        QVERIFY(!text.contains(QStringLiteral("Piezas:")));
        const QString flag = QStringLiteral("select ind_impreso from solicitud_servicio where codigo_localidad = '01'"
                                            " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        QCOMPARE(fx->scalar(flag).toString(), QStringLiteral("N")); // shown, not printed
        Q_EMIT job.printed();
        QCOMPARE(fx->scalar(flag).toString(), QStringLiteral("S"));
        QCOMPARE(w.editor().solicitud().text("ind_impreso"), QStringLiteral("S"));
    }

    // A new request without project, saved by printing it: no project to
    // look up, so nothing is said about one.
    void printingSavesTheNewRequestFirst()
    {
        TFProSolicitudServicio w;
        Dataset &ds = w.editor().solicitud();
        w.editor().newRequest();
        w.ui().DBMemo3->setPlainText(QStringLiteral("Cambiar felpa"));
        ds.setValue("observacion", QStringLiteral("Cambiar felpa"));
        w.btnImprimirClick();
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QVERIFY(textOf(preview->jobs.front()->document()).contains(QStringLiteral("Cambiar felpa")));
    }

    void printAndClearStartsANewRequest()
    {
        TFProSolicitudServicio w;
        w.BitBtn2Click();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QCOMPARE(w.editor().solicitud().state(), Dataset::State::Insert);
        // Nothing saved yet: nothing to print.
        w.btnImprimirClick();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"Registro no encontrado."});
    }

    void requisitionHandOver()
    {
        TFProSolicitudServicio w;
        QVERIFY(moveTo(w.editor().solicitud(), 41));
        w.BitBtn1Click();
        QCOMPARE(fx->messages->texts(),
                 QStringList{"La Requisición de Mercancía no está disponible en esta instalación."});

        QString opened;
        {
            MdiFrame marco([&opened] {
                Forms::registerForm(QStringLiteral("TFProRequisicionMercancia"), [&opened] {
                    opened = session().TipoDocumentoTraspaso + QString::number(session().NumeroDocumentoTraspaso);
                    return new QWidget;
                });
            });
            w.BitBtn1Click();
        }
        QCOMPARE(opened, QStringLiteral("SS41"));
    }

    void searchBoxes()
    {
        TFProSolicitudServicio w;
        Ui::TFProSolicitudServicio &u = w.ui();
        w.show();
        w.btnBuscarClick();
        QVERIFY(w.searching());
        QVERIFY(!u.DBLookupComboBox1->isVisible());
        QCOMPARE(u.edittdo_codigo->text(), QStringLiteral("SS"));
        u.editcodigo->setText(QStringLiteral("40"));
        QVERIFY(QMetaObject::invokeMethod(u.editcodigo, "editingFinished"));
        QCOMPARE(fx->messages->texts(), QStringList{"Servicio no encontrado."});
        QVERIFY(w.searching());
        u.editcodigo->setText(QStringLiteral("41"));
        QVERIFY(QMetaObject::invokeMethod(u.editcodigo, "editingFinished"));
        QVERIFY(!w.searching());
        QVERIFY(u.DBLookupComboBox1->isVisible());
        QCOMPARE(u.DBEdit1->text(), QStringLiteral("41"));
    }

    // "Imprimir Servicios": the sheets of the listed requests one after
    // another in one preview; nothing printed from an empty list.
    void batchWindow()
    {
        TFproimprimirservicios w;
        Ui::TFproimprimirservicios &u = w.ui();
        QCOMPARE(u.editloc_codigo->text(), QStringLiteral("01"));
        QVERIFY(u.cbVistaPrevia->isChecked());
        u.editloc_codigo->clear();
        u.editfecha_procesod->setText(QStringLiteral("01/03/2025"));
        u.editfecha_procesoh->setText(QStringLiteral("30/04/2025"));
        u.edithnumero->setText(QStringLiteral("41"));
        w.imprimir();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        const Document &d = preview->jobs.front()->document();
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(d.pageText(0).contains(QStringLiteral("Oficina Principal Santo Domingo")));
        QVERIFY(d.pageText(1).contains(QStringLiteral("Sucursal Santiago")));
        QVERIFY(d.pageText(0).contains(QStringLiteral("Piezas:")));

        u.editfecha_procesod->setText(QStringLiteral("32/03/2025"));
        w.imprimir();
        u.editfecha_procesod->setText(QStringLiteral("01/01/2020"));
        u.editfecha_procesoh->setText(QStringLiteral("02/01/2020"));
        w.imprimir();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(),
                 (QStringList{"'32/03/2025' no es una fecha válida.", "No se encontraron registros."}));
    }
};

QTEST_MAIN(TestServiceWindows)
#include "tst_service_windows.moc"
