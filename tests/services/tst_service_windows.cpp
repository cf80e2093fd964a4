/*
 * Drives the service request window, in its entry and administration modes, through a clerk's
 * keys, clicks and navigator buttons against the demo database. It also covers the phase board,
 * the services query, the requisition window and the batch print window. Qt Test runs `init`
 * before each slot and `cleanup` after it, so each slot gets a freshly loaded demo, a fixed clock
 * and an empty report capture. Each slot checks its outcome in three places: the texts the
 * scripted messages recorded, the dataset's state, and rows read back with `fx->rows` and
 * `fx->scalar`. The session fields that windows read on activation are the state shared between
 * the fixture, the test and the windows.
 */
#include "datafixture.h"
#include "imageplugins.h"
#include "mdiframe.h"
#include "modalanswer.h"
#include "report_texts.h"
#include "typing.h"

#include <QSqlError> // read by pass_through.h

#include "pass_through.h"

#include "data/session.h"
#include "platform/clock.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/programstyle.h"
#include "platform/widgets/stringgrid.h"
#include "board/promultifuncion.h"
#include "queries/conservicios.h"
#include "services/proimprimirservicios.h"
#include "services/prorequisicionmercancia.h"
#include "services/prosolicitudservicio.h"
#include "ui_proimprimirservicios.h"
#include "ui_conservicios.h"
#include "ui_promultifuncion.h"
#include "ui_prorequisicionmercancia.h"
#include "ui_prosolicitudservicio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace report;

namespace {

// The fixed "now" every slot runs at, unless it resets the clock. The closing stamp 2025-03-20
// 09:00 expected in `directServiceClosesWithWhatWasTyped` is this value.
const QDateTime Ahora(QDate(2025, 3, 20), QTime(9, 0));

// Demo content logged in as ADMIN. Being a base, `DataFixture` loads the demo before the `clock`
// member below is constructed.
struct WindowsFixture : DataFixture
{
    // Slots that need the demo's own working day instead call `Clock::setFixed({})`.
    const FixedClock clock{Ahora}; // fixed once the demo is loaded

    WindowsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        // Set before any window is built, because windows read the session when they open or
        // activate.
        Session &s = session();
        s.UsrCodigo = QStringLiteral("ADMIN");
        // Zero here, so supervisor and technician stay open to choice. The hand-over slots set 2
        // to have the user's own resource filled in and locked.
        s.RecursoUsuario = 0;
    }
};

// Scans the dataset row by row for type SS with the given number, moves the cursor there and
// returns true. It returns false when no row matches, and at once on an empty dataset. An SSD
// request with the same number is never matched. Callers wrap it in `QVERIFY`, so a missing demo
// request fails the slot.
bool moveTo(Dataset &ds, int numero)
{
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("codigo_tipo_documento")).toString() == u"SS"
            && ds.valueAt(i, QStringLiteral("numero_solicitud_servicio")).toInt() == numero) {
            // Moving the cursor shows that request in the window bound to the dataset.
            ds.moveTo(i);
            return true;
        }
    return false;
}

// What the window puts in "Descripción" (DBMemo3) for project 1. `aHandOverIsAppliedOnce` and
// `theClerksDescriptionStays` compare against it.
const QString ObservacionProjecto1 =
    QStringLiteral("Coordinar la instalación con la señora Rodríguez antes de las 9:00 de la mañana.");
// Project 20's description, expected when project 20 replaces project 1 and nothing was typed over
// the first one.
const QString ObservacionProjecto20 =
    QStringLiteral("Acceso por el parqueo trasero; el montacargas se reserva con un día de antelación.");

// Requisition RM `numero` loaded in "Requisición de Materiales" as the clerk
// loads it: its type and number typed and left.
void typeRequisition(Ui::TFProRequisicionMercancia &u, const QString &numero)
{
    // Each box is left with Tab so the window's leave handling runs as it does for a clerk's keys,
    // and the record loads.
    typeInto(u.editTdo_codigo, QStringLiteral("RM"));
    QTest::keyClick(u.editTdo_codigo, Qt::Key_Tab);
    typeInto(u.editrem_codigo, numero);
    QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
}

// A line edit counts as editable only when it is not read-only and can take focus. A box locked by
// `Qt::NoFocus` therefore reads as locked even while it is enabled. Any other widget goes by
// `isEnabled()`.
bool editable(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly() && edit->focusPolicy() != Qt::NoFocus;
    return w->isEnabled();
}

} // namespace

// Each slot builds its own windows, either on the stack or inside an `MdiFrame`, so no window
// outlives the slot that made it.
class TestServiceWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowsFixture> fx;
    // Captures the report jobs sent to preview. Slots count `preview->jobs` and emit `printed()`
    // on a job as a printer taking it would.
    std::unique_ptr<ShownReports> preview;

private Q_SLOTS:
    // A fresh demo and capture for every slot, so database writes, session fields and recorded
    // messages never carry over.
    void init()
    {
        fx = std::make_unique<WindowsFixture>();
        preview = std::make_unique<ShownReports>();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation.
        preview.reset();
        fx.reset();
    }

    // The first slot, before anything in this process has read a picture:
    // under the program's style, the request window and the phase board read
    // their buttons' pictures without loading the image plugins.
    void picturesReadWithoutImagePlugins()
    {
        // `QApplication` takes ownership of the style. It must be set before the windows below are
        // built for their buttons to read pictures through it.
        QApplication::setStyle(new ProgramStyle);
        // Holds only if no earlier slot in this process read a picture, which is why this slot
        // comes first.
        QVERIFY(!imagePluginLoaded());
        // Written before the board is built. `agregarComenarioOnThePhaseBoard` writes the same
        // file before its board opens.
        fx->config.write(TestConfig::Folder::Second, QStringLiteral("configuracion.ini"),
                         {"[parameter]", "email=", "hostemail=", "passwordemail=", "puertoemail=587"});
        {
            // Each window lives only inside its braces, so its pictures are read and released
            // before the next check.
            TFProSolicitudServicio w;
            QVERIFY(!w.ui().btnBuscar->icon().isNull());
        }
        {
            TFpromultifuncion board;
            QVERIFY(!board.ui().BitBtn3->icon().isNull());
        }
        // Opening either window must neither fail nor speak.
        QVERIFY(fx->messages->shown.isEmpty());
        QVERIFY(!imagePluginLoaded());
    }

    // The entry window and the administration window: one class, two
    // configurations.
    void twoConfigurations_data()
    {
        // One slot body, run once per mode by the rows below.
        QTest::addColumn<bool>("administracion");
        QTest::addColumn<QString>("caption");
        QTest::newRow("entry") << false << "Solicitud de Servicio";
        QTest::newRow("administration") << true << "Administracion de Servicios";
    }
    void twoConfigurations()
    {
        QFETCH(bool, administracion);
        QFETCH(QString, caption);
        // The mode alone picks the caption and which boxes are locked.
        TFProSolicitudServicio w(administracion ? TFProSolicitudServicio::Modo::Administracion
                                                : TFProSolicitudServicio::Modo::Entrada);
        // Before activation the window shows a stored request, which is browsed, not edited.
        Ui::TFProSolicitudServicio &u = w.ui();
        QCOMPARE(w.windowTitle(), caption);
        // Type and number of a stored request stay locked in both modes.
        QVERIFY(!editable(u.DBLookupComboBox1));
        QVERIFY(!editable(u.DBEdit1));
        // Status, hours, start date and end hour open only in administration mode.
        QCOMPARE(editable(u.DBLookupComboBox7), administracion);
        QCOMPARE(editable(u.DBEdit11), administracion);
        QCOMPARE(editable(u.DBEdit9), administracion); // the demo's first type allows no date changes
        QCOMPARE(editable(u.DBEdit6), administracion);
        // "Fecha Proceso" is open in both modes.
        QVERIFY(editable(u.DBEdit2));
        QCOMPARE(u.editprojecto->text(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
        QCOMPARE(u.editcliente->text(), QStringLiteral("María Rodríguez Peña"));
        QCOMPARE(u.DBMemo3->toPlainText(), QStringLiteral("Revisar filtración de agua en la ventana de la sala."));

        // A hand-over flag with no project or phase (both zero from the fixture). Entry mode
        // starts a blank request, while administration mode refuses the insert with a message and
        // keeps browsing.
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
        // A hand-over from the phase board: project 1, phase 3, for a user whose own resource is
        // 2.
        Session &s = session();
        s.AbiertoDesdeForma = true;
        s.ProyectoTraspaso = 1;
        s.FaseTraspaso = 3;
        s.RecursoUsuario = 2;
        // The number the new request should take: the SS counter of company 01, location 01 plus
        // one. It is read before the window opens, because the save advances the counter.
        const int numero = fx->scalar("select tdo_secuencia + 1 from secuencia_documentos_loc where cia_codigo = '01'"
                                      " and loc_codigo = '01' and tdo_codigo = 'SS'").toInt();
        {
            TFProSolicitudServicio w;
            w.FormActivate();
            Ui::TFProSolicitudServicio &u = w.ui();
            // The hand-over's project lands in "Projecto", and its description, client, phase and
            // resource follow.
            QCOMPARE(u.DBEdit4->text(), QStringLiteral("1"));
            QCOMPARE(u.editprojecto->text(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
            QCOMPARE(u.editcliente->text(), QStringLiteral("María Rodríguez Peña"));
            QCOMPARE(u.DBLookupComboBox3->currentText(), QStringLiteral("Instalación"));
            QCOMPARE(u.DBLookupComboBox6->currentText(), QStringLiteral("Pedro Martínez"));
            // With a resource of his own, the user's supervisor and technician are locked.
            QVERIFY(!editable(u.DBLookupComboBox5));
            QVERIFY(!editable(u.DBLookupComboBox6));
            w.FormActivate(); // coming back starts nothing more
            QCOMPARE(u.DBEdit4->text(), QStringLiteral("1"));
            // Typing alone edits the box. Leaving it through `LeaveNotice` posts the value into
            // the request, as Tab would.
            u.DBEdit10->setText(QStringLiteral("REF-9"));
            LeaveNotice::of(u.DBEdit10).leave();
            // Queued before closing, since closing a modified new request asks this question and
            // takes the queued answer.
            fx->messages->answer(true); // "¿Desea guardar los cambios?"
            // `close()` returns true only when the window agreed to go, here after saving.
            QVERIFY(w.close());
        }
        // One row with this reference holds the predicted number, project 1, phase 3, technician 2
        // and the reference.
        QCOMPARE(fx->rows("select numero_solicitud_servicio, codigo_projecto, codigo_fase, codigo_recurso_tecnico,"
                          " numero_referencia from solicitud_servicio where numero_referencia = 'REF-9'"),
                 QStringList{QStringLiteral("%1|1|3|2|REF-9").arg(numero)});
        // The hand-over fields are cleared once used, so the next window opened is not taken for
        // another hand-over.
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
        // The forms registered in the lambda are the ones `AbreForma` and the board can open in
        // this frame.
        MdiFrame marco([] {
            Forms::registerForm<TFProSolicitudServicio>();
            Forms::registerForm<TFConServicios>();
        });
        // A services query the clerk searched with a client of its own.
        auto *consulta = AbreForma<TFConServicios>();
        // Client 3 typed as a filter, then the print button fills `qryImprimir` with the matching
        // requests.
        typeInto(consulta->ui().editclt_codigo, QStringLiteral("3"));
        consulta->ui().btnImprimir->click();
        // The request numbers the query listed. It returns an empty list while the dataset is
        // inactive rather than reading it.
        const auto listados = [consulta] {
            QStringList numbers;
            const Dataset &d = consulta->qryImprimir();
            for (int i = 0; d.isActive() && i < d.recordCount(); ++i)
                numbers << d.valueAt(i, QStringLiteral("numero_solicitud_servicio")).toString();
            return numbers;
        };
        const QStringList consultados = listados();
        QVERIFY(!consultados.isEmpty());
        {
            TFpromultifuncion board;
            board.FormActivate();
            // Selects row 4 of the board, whose project the checks below expect to be 3.
            board.ui().Grid->setCurrentCell(4, 0);
            // The board opens the request window through the form registry, so the window is found
            // by its class name afterwards.
            board.ui().btnServicio->click();
            auto *w = qobject_cast<TFProSolicitudServicio *>(Forms::instance(QStringLiteral("TFProSolicitudServicio")));
            QVERIFY(w);
            Dataset &ds = w->editor().solicitud();
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(w->ui().DBEdit4->text(), QStringLiteral("3"));
            QCOMPARE(w->ui().editprojecto->text(), QStringLiteral("Puertas y ventanas oficina Díaz"));
            // Some phase arrived with the project. Its code is not pinned here.
            QVERIFY(ds.integer("codigo_fase") > 0);
            // The hand-over flag is already consumed by the time the window is on screen.
            QVERIFY(!session().AbiertoDesdeForma);
            // The project and phase went to the request: the clerk going
            // back to the query finds it as it was left.
            QCOMPARE(session().ProyectoTraspaso, 0);
            QCOMPARE(session().FaseTraspaso, 0);
            // `AbreForma` returns the query already open rather than a second one.
            QCOMPARE(AbreForma<TFConServicios>(), consulta);
            // The query's project filter stays blank, and its list is the same as before the
            // hand-over.
            QCOMPARE(consulta->ui().editcodigo_projecto->text(), QString());
            QCOMPARE(listados(), consultados);
            QCOMPARE(w->ui().DBEdit4->text(), QStringLiteral("3"));
            // Subwindows are closed while the board is still alive, inside its scope, before the
            // frame goes.
            marco.area->closeAllSubWindows();
        }
    }

    // A hand-over is the clerk's start: "Grabar" saves it as it came, and
    // so does "Sí" when the window is closed; a new request nobody and no
    // hand-over filled asks nothing and is not saved.
    void aHandedOverRequestIsSaved_data()
    {
        // `saved` is 0 or 1 and is added to both the row count and the counter. A request that is
        // not stored must not consume a number.
        QTest::addColumn<bool>("handOver");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("saved");
        const QString pregunta = QStringLiteral("¿Desea guardar los cambios?");
        QTest::newRow("Grabar") << true << "grabar" << QStringList{} << 1;
        QTest::newRow("cerrar, Sí") << true << "si" << QStringList{pregunta} << 1;
        QTest::newRow("cerrar, No") << true << "no" << QStringList{pregunta} << 0;
        // A new request untouched by clerk or hand-over: closing asks nothing, so the queued No is
        // never used.
        QTest::newRow("nuevo sin tocar, cerrar") << false << "no" << QStringList{} << 0;
        // Posting the untouched request leaves Insert for Browse yet stores no row.
        QTest::newRow("nuevo sin tocar, Grabar") << false << "grabar" << QStringList{} << 0;
    }
    void aHandedOverRequestIsSaved()
    {
        QFETCH(bool, handOver);
        QFETCH(QString, how);
        QFETCH(QStringList, texts);
        QFETCH(int, saved);
        // Both counts are taken before the window opens, so only this slot's save is measured.
        const QString contar = QStringLiteral("select count(*) from solicitud_servicio");
        const QString secuencia = QStringLiteral("select tdo_secuencia from secuencia_documentos_loc"
                                                 " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'SS'");
        const int stored = fx->scalar(contar).toInt();
        const int counter = fx->scalar(secuencia).toInt();
        Session &s = session();
        // With the hand-over the window opens already in Insert. Without it, the slot clicks
        // Insert itself.
        s.AbiertoDesdeForma = handOver;
        s.ProyectoTraspaso = handOver ? 1 : 0;
        s.FaseTraspaso = handOver ? 3 : 0;
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        auto *w = AbreForma<TFProSolicitudServicio>();
        QVERIFY(w);
        Dataset &ds = w->editor().solicitud();
        // Both branches must reach Insert before the save path is chosen, which the next check
        // enforces.
        if (!handOver)
            marco.nav.click(Navigator::Insert);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        if (how == u"grabar") {
            marco.nav.click(Navigator::Post);
            QCOMPARE(ds.state(), Dataset::State::Browse);
        } else {
            // The answer is queued before `cierra()`, because the close question is asked during
            // the close.
            fx->messages->answer(how == u"si");
            MdiFrame::cierra();
        }
        QCOMPARE(fx->messages->texts(), texts);
        // The count and the counter must move together, by exactly `saved`.
        QCOMPARE(fx->scalar(contar).toInt(), stored + saved);
        QCOMPARE(fx->scalar(secuencia).toInt(), counter + saved);
        // The stored request carries the next counter value, the hand-over's project 1 and phase
        // 3, client 1 and supervisor 3. Supervisor 3 is the same value `theClerksDescriptionStays`
        // finds for project 1.
        if (saved)
            QCOMPARE(fx->rows(QStringLiteral("select codigo_projecto, codigo_fase, codigo_cliente,"
                                             " codigo_recurso_supervisor from solicitud_servicio"
                                             " where codigo_localidad = '01' and codigo_tipo_documento = 'SS'"
                                             " and numero_solicitud_servicio = %1")
                                  .arg(counter + 1)),
                     QStringList{"1|3|1|3"});
        if (how == u"grabar" && saved)
            QCOMPARE(ds.integer("numero_solicitud_servicio"), counter + 1); // the saved request stays on screen
    }

    // A value the box refuses stops "Grabar" with its refusal, though the
    // save's own rules stamp, number and close the request: nothing is
    // stored and the box keeps what was typed.
    void aRefusedValueStopsTheSave_data()
    {
        // `nueva` picks a new request in Insert or the stored SS 41 in Edit. Each value is refused
        // in both cases.
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString fecha = QStringLiteral("La fecha 31/2/25 no es válida.");
        // The refused reference has 21 characters, one over the 20 allowed.
        const QString referencia = QStringLiteral("El campo \"Referencia\" admite hasta 20 caracteres;"
                                                  " \"REFERENCIA-123456789X\" tiene 21.");
        QTest::newRow("fecha, guardada") << false << "DBEdit2" << "31/2/25" << fecha;
        QTest::newRow("referencia, guardada") << false << "DBEdit10" << "REFERENCIA-123456789X" << referencia;
        QTest::newRow("fecha, nueva") << true << "DBEdit2" << "31/2/25" << fecha;
        QTest::newRow("referencia, nueva") << true << "DBEdit10" << "REFERENCIA-123456789X" << referencia;
    }
    void aRefusedValueStopsTheSave()
    {
        QFETCH(bool, nueva);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // `fecha_modifica` is included so that a modification stamp written alone would also show
        // as a change.
        const QString filas = QStringLiteral("select numero_solicitud_servicio, fecha_inicio_estimada, numero_referencia,"
                                             " fecha_modifica from solicitud_servicio order by 1, 2, 3, 4");
        const QStringList before = fx->rows(filas);
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        auto *w = AbreForma<TFProSolicitudServicio>();
        Dataset &ds = w->editor().solicitud();
        if (nueva) {
            marco.nav.click(Navigator::Insert);
            // A new request gets a description, so the refusal under test is the box's and not a
            // blank request's.
            w->ui().DBMemo3->setPlainText(QStringLiteral("Revisar la puerta"));
        } else {
            QVERIFY(moveTo(ds, 41));
        }
        // The box is found by the object name given in the data row.
        auto *edit = w->findChild<QLineEdit *>(box);
        // The text is set with focus in the box and never left, so the value reaches the save only
        // through the box.
        edit->setFocus();
        edit->setText(typed);
        marco.nav.click(Navigator::Post);
        // Exactly one message, the box's refusal, and nothing from the save's own checks.
        QCOMPARE(fx->messages->texts(), QStringList{refusal});
        QCOMPARE(fx->rows(filas), before);
        // The refused save keeps the request in editing, so the clerk can correct it.
        QVERIFY(ds.isEditing());
        QCOMPARE(edit->text(), typed);
    }

    // Two workstations on request 41, the other one saved first: the same box
    // is refused and keeps what was typed; another box is saved beside the
    // other's change, which the window then shows.
    void aSaveNeverGoesOverAnotherWorkstationsChange_data()
    {
        // The column the other workstation writes. Only `contacto` is also typed in this window,
        // through DBEdit8.
        QTest::addColumn<QString>("otherColumn");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same box") << "contacto" << true;
        QTest::newRow("another box") << "numero_referencia" << false;
    }
    void aSaveNeverGoesOverAnotherWorkstationsChange()
    {
        QFETCH(QString, otherColumn);
        QFETCH(bool, refused);
        // The key of SS 41, reused by the lambda and by the other workstation's update.
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        // Reads one column of SS 41 straight from the database, bypassing the window.
        const auto stored = [&](const QString &column) {
            return fx->scalar(QStringLiteral("select %1 from solicitud_servicio").arg(column) + where).toString();
        };
        MdiFrame marco;
        // Key clicks need an active window to reach their widget.
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        Dataset &ds = w->editor().solicitud();
        QVERIFY(moveTo(ds, 41));
        // The contact is typed by keys over a selection, so the dataset is modified as a clerk
        // would modify it.
        u.DBEdit8->setFocus();
        u.DBEdit8->selectAll();
        QTest::keyClicks(u.DBEdit8, QStringLiteral("Contacto A"));
        QVERIFY(ds.isModified());

        // Written after the window read the row and before its Post: the other workstation saving
        // first.
        fx->exec(QStringLiteral("update solicitud_servicio set %1 = 'B'").arg(otherColumn) + where);
        marco.nav.click(Navigator::Post);

        // The other workstation's value survives in every case.
        QCOMPARE(stored(otherColumn), QStringLiteral("B"));
        // Same column: the save is refused with the conflict message, while the typed text stays
        // and the record stays modified.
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

    // A hand-over for a user with a resource of his own: that resource is
    // supervisor and technician, locked. Tab, Tab through "Projecto" applies
    // nothing again; another project typed there brings its description
    // but never its resources. The save stores the user's resource.
    void aHandOverIsAppliedOnce_data()
    {
        // An empty `projecto` means Tab, Tab through "Projecto". A value means another project
        // typed there.
        QTest::addColumn<QString>("projecto");
        QTest::addColumn<QString>("observacion");
        QTest::newRow("Tab, Tab") << QString() << ObservacionProjecto1;
        QTest::newRow("otro proyecto") << "20" << ObservacionProjecto20;
    }
    void aHandOverIsAppliedOnce()
    {
        QFETCH(QString, projecto);
        QFETCH(QString, observacion);
        // Hand-over of project 1, phase 3 by a user whose own resource is 2.
        Session &s = session();
        s.AbiertoDesdeForma = true;
        s.ProyectoTraspaso = 1;
        s.FaseTraspaso = 3;
        s.RecursoUsuario = 2;
        // The number this hand-over's request will be saved under, read before anything advances
        // the counter.
        const int numero = fx->scalar("select tdo_secuencia + 1 from secuencia_documentos_loc where cia_codigo = '01'"
                                      " and loc_codigo = '01' and tdo_codigo = 'SS'").toInt();
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        // The window opens with the focus on "Tipo", and the hand-over already filled the
        // description.
        QCOMPARE(QApplication::focusWidget(), u.DBLookupComboBox1);
        QCOMPARE(u.DBMemo3->toPlainText(), ObservacionProjecto1);
        QTest::keyClick(u.DBLookupComboBox1, Qt::Key_Tab);
        // One Tab from "Tipo" reaches "Projecto".
        QCOMPARE(QApplication::focusWidget(), u.DBEdit4);
        if (!projecto.isEmpty())
            typeInto(u.DBEdit4, projecto);
        QTest::keyClick(u.DBEdit4, Qt::Key_Tab);
        // The Tab must leave "Projecto". A box that holds the focus would mean its value was
        // refused.
        QVERIFY(QApplication::focusWidget() != u.DBEdit4);
        // Both resources stay the user's own, 2, whichever project is in the box, and supervisor
        // stays locked.
        QCOMPARE(u.DBLookupComboBox5->currentText(), QStringLiteral("Pedro Martínez"));
        QCOMPARE(u.DBLookupComboBox6->currentText(), QStringLiteral("Pedro Martínez"));
        QVERIFY(!editable(u.DBLookupComboBox5));
        QCOMPARE(u.DBMemo3->toPlainText(), observacion);
        marco.nav.click(Navigator::Post);
        QCOMPARE(fx->messages->texts(), QStringList{});
        // The saved row keeps resource 2 as supervisor and technician, beside the description
        // expected for the row.
        QCOMPARE(fx->rows(QStringLiteral("select codigo_recurso_supervisor, codigo_recurso_tecnico, observacion"
                                         " from solicitud_servicio where codigo_localidad = '01'"
                                         " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = %1")
                              .arg(numero)),
                 QStringList{QStringLiteral("2|2|") + observacion});
        // The lock stays with the request saved, and goes when another is shown.
        QCOMPARE(w->editor().solicitud().state(), Dataset::State::Browse);
        // After the save the request still shows the locked resources.
        QVERIFY(!editable(u.DBLookupComboBox5));
        QVERIFY(!editable(u.DBLookupComboBox6));
        // Moving to the first request shows another request, as the next check makes sure, and
        // that request's boxes are open again.
        marco.nav.click(Navigator::First);
        QVERIFY(w->editor().solicitud().integer("numero_solicitud_servicio") != numero);
        QVERIFY(editable(u.DBLookupComboBox5));
        QVERIFY(editable(u.DBLookupComboBox6));
    }

    // A new request: "Projecto" fills "Descripción" and the resources; what
    // the clerk typed in "Descripción" afterwards stays, whether "Projecto"
    // is only passed through or another project is typed there. Nothing
    // typed: the other project's description takes the place of the first's.
    void theClerksDescriptionStays_data()
    {
        // `descripcion` is typed over project 1's description, or left when empty. `otro` is a
        // second project typed into "Projecto", or when empty the box is only passed through.
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("otro");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("recursos");
        const QString typed = QStringLiteral("Cambiar la felpa de la puerta");
        QTest::newRow("escrita, pasa por Projecto") << typed << QString() << typed << "3|1";
        QTest::newRow("escrita, otro proyecto") << typed << "2" << typed << "3|2";
        QTest::newRow("sin escribir, otro proyecto") << QString() << "20" << ObservacionProjecto20 << "3|1";
    }
    void theClerksDescriptionStays()
    {
        QFETCH(QString, descripcion);
        QFETCH(QString, otro);
        QFETCH(QString, expected);
        QFETCH(QString, recursos);
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        Dataset &ds = w->editor().solicitud();
        // A blank new request, so project 1's description and resources come only from typing
        // "Projecto".
        marco.nav.click(Navigator::Insert);
        typeInto(u.DBEdit4, QStringLiteral("1"));
        QTest::keyClick(u.DBEdit4, Qt::Key_Tab);
        QCOMPARE(u.DBMemo3->toPlainText(), ObservacionProjecto1);
        if (!descripcion.isEmpty())
            typeInto(u.DBMemo3, descripcion);
        // A mouse focus enters the box without typing, so the Tab after it only passes through.
        if (otro.isEmpty())
            u.DBEdit4->setFocus(Qt::MouseFocusReason);
        else
            typeInto(u.DBEdit4, otro);
        QTest::keyClick(u.DBEdit4, Qt::Key_Tab);
        // Box and dataset must agree. A description shown but not posted would fail the dataset
        // check.
        QCOMPARE(u.DBMemo3->toPlainText(), expected);
        QCOMPARE(ds.text("observacion"), expected);
        // Supervisor and technician joined as "supervisor|technician", compared with the row's
        // `recursos`.
        QCOMPARE(ds.text("codigo_recurso_supervisor") + u'|' + ds.text("codigo_recurso_tecnico"), recursos);
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    // "Administracion de Servicios", an open request being edited: passing
    // through "Hora Fin" and "Cantidad Horas" says nothing and keeps the
    // stored hours; a "Hora Fin" cleared is quiet too; one typed counts them.
    void passingTheHoursKeepsThem_data()
    {
        // `horaFin` is bound as the stored end hour: a null `QVariant` stores null.
        QTest::addColumn<QVariant>("horaFin");
        // Null and empty differ: `QString()` means the box is only passed through, while `""` is
        // typed, clearing the box.
        QTest::addColumn<QString>("typed"); // null: only passed through
        QTest::addColumn<QString>("expected");
        QTest::newRow("sin hora fin") << QVariant() << QString() << "null|7|7";
        QTest::newRow("con hora fin") << QVariant(QStringLiteral("09:00")) << QString() << "09:00|7|7";
        QTest::newRow("hora fin borrada") << QVariant(QStringLiteral("09:00")) << "" << "null|7|7";
        // 08:00 to 10:30 counts 2.5 hours into both quantities.
        QTest::newRow("hora fin tecleada") << QVariant() << "10:30" << "10:30|2.5|2.5";
    }
    void passingTheHoursKeepsThem()
    {
        QFETCH(QVariant, horaFin);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        // SS 41 made open (status 1) with a start at 08:00 on 14/03/2025 and 7 hours stored. Seven
        // does not match 08:00 to 09:00, which is 1 hour, so any recount on passing would show in
        // the row.
        fx->exec(QStringLiteral("update solicitud_servicio set codigo_status_servicio = 1, fecha_inicio = '2025-03-14',"
                                " fecha_fin = '2025-03-14', hora_inicio = '08:00', hora_fin = ?,"
                                " cantidad_estimada = 7, cantidad_ejecutada = 7")
                     + where,
                 {horaFin});
        // Shown on its own, without a frame, and made active so key clicks reach it.
        TFProSolicitudServicio w(TFProSolicitudServicio::Modo::Administracion);
        Ui::TFProSolicitudServicio &u = w.ui();
        Dataset &ds = w.editor().solicitud();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(moveTo(ds, 41));
        // A contact change puts the request into Edit, so the hour boxes are passed while editing.
        typeInto(u.DBEdit8, QStringLiteral("Sra. Rodriguez"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        if (typed.isNull())
            u.DBEdit6->setFocus(Qt::MouseFocusReason);
        else
            typeInto(u.DBEdit6, typed);
        // Tab from "Hora Fin" must land on "Cantidad Horas", the next box passed.
        QTest::keyClick(u.DBEdit6, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), u.DBEdit11);
        QTest::keyClick(u.DBEdit11, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts(), QStringList{});
        // Posted on the dataset directly, so no navigator or window check adds messages.
        ds.post();
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(fx->rows(QStringLiteral("select hora_fin, cantidad_estimada, cantidad_ejecutada from solicitud_servicio")
                          + where),
                 QStringList{expected});
    }

    // "Administracion de Servicios", SS 43 (20/03/2025 09:00 to 11:30, 2.50
    // hours): a start or end typed over counts the hours again when the clerk
    // then only passes through the boxes after it; passing through all of
    // them keeps the stored hours, and nothing is saved.
    void theHoursCountFromEveryBoxTheyRead_data()
    {
        // `box` is the one box typed over. An empty `box` means every box is only passed.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // 10:00 to 11:30 on the same day is 1.5 hours.
        QTest::newRow("hora inicio") << "DBEdit5" << "10:00" << "2025-03-20|10:00|2025-03-20|11:30|1.5|1.5";
        // 09:00 on the 19th to 11:30 on the 20th is 24 + 2.5 = 26.5 hours. Moving the end date to
        // the 21st gives the same span.
        QTest::newRow("fecha inicio") << "DBEdit9" << "19/03/2025" << "2025-03-19|09:00|2025-03-20|11:30|26.5|26.5";
        QTest::newRow("fecha fin") << "DBEdit3" << "21/03/2025" << "2025-03-20|09:00|2025-03-21|11:30|26.5|26.5";
        // 09:00 to 12:00 is 3 hours.
        QTest::newRow("hora fin") << "DBEdit6" << "12:00" << "2025-03-20|09:00|2025-03-20|12:00|3|3";
        QTest::newRow("solo pasando") << "" << "" << "2025-03-20|09:00|2025-03-20|11:30|2.5|2.5";
    }
    void theHoursCountFromEveryBoxTheyRead()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 43");
        TFProSolicitudServicio w(TFProSolicitudServicio::Modo::Administracion);
        Ui::TFProSolicitudServicio &u = w.ui();
        Dataset &ds = w.editor().solicitud();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(moveTo(ds, 43));
        // Entered by mouse, so the walk starts at the start date without any Tab.
        u.DBEdit9->setFocus(Qt::MouseFocusReason);
        // The loop asserts the tab order start date, end date, start hour, end hour, hours, and
        // types only into the row's box.
        for (QLineEdit *passed : {u.DBEdit9, u.DBEdit3, u.DBEdit5, u.DBEdit6, u.DBEdit11}) {
            QCOMPARE(QApplication::focusWidget(), passed);
            if (passed->objectName() == box)
                typeInto(passed, typed);
            QTest::keyClick(passed, Qt::Key_Tab);
        }
        QCOMPARE(fx->messages->texts(), QStringList{});
        // Passing alone never starts an edit, and any typing does.
        QCOMPARE(ds.isEditing(), !box.isEmpty());
        if (ds.isEditing())
            ds.post();
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(fx->rows(QStringLiteral("select fecha_inicio, hora_inicio, fecha_fin, hora_fin, cantidad_estimada,"
                                         " cantidad_ejecutada from solicitud_servicio")
                          + where),
                 QStringList{expected});
    }

    // "Administracion de Servicios", SS 43 (20/03/2025 09:00 to 11:30, 2.50
    // hours): an end typed before the start is refused on leaving it, once,
    // naming both hours, with what was typed and the focus kept; a save
    // then refuses it too and stores nothing. A start typed past the end
    // waits quietly for the end typed next; saved without a new end, however
    // the start box was left, it is refused.
    void anEndBeforeItsStartIsRefused_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("focus"); // where the focus is at the end
        QTest::addColumn<QString>("stored");
        // SS 43 as stored: start and end hour, end date, and both quantities.
        const QString unchanged = QStringLiteral("09:00|11:30|2025-03-20|2.5|2.5");
        const QString finAntes =
            QStringLiteral("La hora fin 07:05 del 20/03/2025 es anterior a la hora inicio 09:00 del 20/03/2025.");
        // The refusal shows once on leaving. The focus stays in the end hour, whose typed 07:05
        // the checks read back.
        QTest::newRow("hora fin antes del inicio")
            << QStringList{"DBEdit6=07:05", "tab"} << QStringList{finAntes} << "DBEdit6" << unchanged;
        // The save refuses the same end again, so the same text appears twice.
        QTest::newRow("hora fin antes del inicio, grabada")
            << QStringList{"DBEdit6=07:05", "tab", "post"} << QStringList{finAntes, finAntes} << "DBEdit6" << unchanged;
        QTest::newRow("fecha fin antes del inicio")
            << QStringList{"DBEdit3=19/03/2025", "tab"}
            << QStringList{"La hora fin 11:30 del 19/03/2025 es anterior a la hora inicio 09:00 del 20/03/2025."}
            << "DBEdit3" << unchanged;
        // A start past the end says nothing until the end is typed. 12:00 to 13:30 is 1.5 hours,
        // and the focus ends in "Cantidad Horas".
        QTest::newRow("inicio pasado el fin, luego el fin")
            << QStringList{"DBEdit5=12:00", "tab", "DBEdit6=13:30", "tab", "post"} << QStringList{} << "DBEdit11"
            << "12:00|13:30|2025-03-20|1.5|1.5";
        const QString inicioDespues =
            QStringLiteral("La hora fin 11:30 del 20/03/2025 es anterior a la hora inicio 12:00 del 20/03/2025.");
        // Posting with the old end 11:30 still in place refuses it, naming the new start.
        QTest::newRow("inicio pasado el fin, grabado desde el fin")
            << QStringList{"DBEdit5=12:00", "tab", "post"} << QStringList{inicioDespues} << "DBEdit6" << unchanged;
        QTest::newRow("inicio pasado el fin, dejado con el ratón y grabado")
            << QStringList{"DBEdit5=12:00", "click DBEdit8", "post"} << QStringList{inicioDespues} << "DBEdit8"
            << unchanged;
    }
    void anEndBeforeItsStartIsRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        const QString row = QStringLiteral(
            "select hora_inicio, hora_fin, fecha_fin, cantidad_estimada, cantidad_ejecutada from solicitud_servicio"
            " where codigo_compania = '01' and codigo_localidad = '01' and codigo_tipo_documento = 'SS'"
            " and numero_solicitud_servicio = 43");
        // The administration mode is registered under its own form name through a factory, as the
        // program opens it.
        MdiFrame marco([] {
            Forms::registerForm(QStringLiteral("TFProAdministracionServicios"), [] {
                return new TFProSolicitudServicio(TFProSolicitudServicio::Modo::Administracion);
            });
        });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = qobject_cast<TFProSolicitudServicio *>(AbreForma(QStringLiteral("TFProAdministracionServicios")));
        QVERIFY(w);
        QVERIFY(moveTo(w->editor().solicitud(), 43));
        // Finds a line edit of this window by object name.
        const auto box = [w](const QString &name) { return w->findChild<QLineEdit *>(name); };
        // Each step is "tab" to the focused widget, "post", "click <box>" or "<box>=<text>". Any
        // other text is treated as a box assignment.
        for (const QString &step : steps) {
            if (step == u"tab") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            } else if (step == u"post") {
                marco.nav.click(Navigator::Post);
            } else if (step.startsWith(u"click ")) {
                QTest::mouseClick(box(step.mid(6)), Qt::LeftButton);
            } else {
                // Splits at '=', so typed texts must not themselves hold '='.
                const QStringList typed = step.split(u'=');
                typeInto(box(typed[0]), typed[1]);
            }
        }
        QCOMPARE(fx->messages->texts(), shown);
        // Where the focus rests after the last step, such as the refused box or the mouse-clicked
        // contact box.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // With any refusal, the box of the first step keeps its text and the request is still
        // being edited.
        if (!shown.isEmpty()) {
            const QStringList typed = steps.first().split(u'=');
            QCOMPARE(box(typed[0])->text(), typed[1]); // kept for correction
            QVERIFY(w->editor().solicitud().isEditing());
        }
        // The row equals the row's `stored`, which is untouched on a refusal and recounted on the
        // accepted case.
        QCOMPARE(fx->rows(row), QStringList{stored});
    }

    // "Solicitud de Servicio", a new request: "Servicio Directo", a type
    // numbered by hand, chosen in "Tipo" with the keyboard; Tab goes on to
    // "No. Servicio", where the number is typed, and the request is stored
    // under it.
    void tabFromTheTypeReachesANumberTypedByHand()
    {
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        marco.nav.click(Navigator::Insert);
        QComboBox *tipo = u.DBLookupComboBox1;
        // SSD must be among the type list's items, as its own data value.
        const int directo = tipo->findData(QStringLiteral("SSD"));
        QVERIFY(directo >= 0);
        tipo->setFocus(Qt::MouseFocusReason);
        // Walks the list one key at a time toward SSD. The check that the index moved stops a key
        // that does nothing from looping forever.
        while (tipo->currentIndex() != directo) {
            const int before = tipo->currentIndex();
            QTest::keyClick(tipo, before < directo ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(tipo->currentIndex() != before);
        }
        QTest::keyClick(tipo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), u.DBEdit1);
        // Choosing a hand-numbered type clears the number the window previewed for SS.
        QCOMPARE(u.DBEdit1->text(), QString()); // the previewed SS number is gone
        QTest::keyClicks(u.DBEdit1, QStringLiteral("8"));
        QTest::keyClick(u.DBEdit1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != u.DBEdit1);
        typeInto(u.DBMemo3, QStringLiteral("Cambio de felpa"));
        marco.nav.click(Navigator::Post);
        QCOMPARE(fx->messages->texts(), QStringList{});
        // Stored under SSD and the typed 8, not under the SS counter.
        QCOMPARE(fx->rows("select observacion from solicitud_servicio where codigo_localidad = '01'"
                          " and codigo_tipo_documento = 'SSD' and numero_solicitud_servicio = 8"),
                 QStringList{"Cambio de felpa"});

        // Back to a type numbered from its counter: the number takes no typing.
        marco.nav.click(Navigator::Insert);
        // A new request starts on a counter-numbered type, with the number box unfocusable.
        QVERIFY(u.DBEdit1->focusPolicy() == Qt::NoFocus);
        tipo->setFocus(Qt::MouseFocusReason);
        const int solicitud = tipo->findData(QStringLiteral("SS"));
        while (tipo->currentIndex() != directo)
            QTest::keyClick(tipo, tipo->currentIndex() < directo ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(editable(u.DBEdit1));
        // One step back must reach SS, which the next check confirms. This assumes SS sits next to
        // SSD in the list.
        QTest::keyClick(tipo, solicitud < directo ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(tipo->currentIndex(), solicitud);
        QVERIFY(!editable(u.DBEdit1));
        QTest::keyClick(tipo, Qt::Key_Tab);
        // Tab from SS skips the locked number box.
        QVERIFY(QApplication::focusWidget() != u.DBEdit1);
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    // A clerk who opens a stored record of these windows and only passes
    // through it: nothing is asked, said or written, and the window closes.
    void passingThroughAStoredRecord_data()
    {
        // Each row names the window to open. The requisition variants alter the database first.
        QTest::addColumn<QString>("window");
        QTest::newRow("Solicitud de Servicio") << "entrada";
        QTest::newRow("Administracion de Servicios") << "administracion";
        QTest::newRow("Requisición de Materiales") << "requisicion";
        // Its line keeps the description and reference it was saved with,
        // though the article's own have changed since.
        QTest::newRow("Requisición de Materiales, article renamed since") << "requisicion renombrado";
        // Its line keeps a code no longer in the articles: nothing is asked.
        QTest::newRow("Requisición de Materiales, article gone since") << "requisicion sin articulo";
    }
    void passingThroughAStoredRecord()
    {
        QFETCH(QString, window);
        // The article's description and reference change after the line was saved. The line must
        // keep what it was saved with.
        if (window == u"requisicion renombrado")
            fx->exec(QStringLiteral("update articulos set art_descripcion = 'Perfil renombrado', art_referencia = 'P20-NUEVA'"
                                    " where art_codigo = 'AL-001'"));
        // The line's article code is changed to one no article has.
        if (window == u"requisicion sin articulo")
            fx->exec(QStringLiteral("update requisicion_mercancia_detalle set art_codigo = 'AL-OLD' where rmd_item = 1"));
        // Owns whichever window the branch creates. Its destruction at the end of the slot follows
        // the close checks.
        std::unique_ptr<MdiForm> w;
        if (window.startsWith(u"requisicion")) {
            auto *r = new TFProRequisicionMercancia;
            w.reset(r);
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            typeRequisition(r->ui(), QStringLiteral("1"));
            // RM 1 carries the service and technician it was raised from.
            QCOMPARE(r->ui().editrem_concepto->text(), QStringLiteral("SS-41  Tecnico: Juan Pérez"));
            // The tab walk starts at the type box, entered by mouse.
            r->ui().editTdo_codigo->setFocus(Qt::MouseFocusReason);
        } else {
            auto *s = new TFProSolicitudServicio(window == u"administracion" ? TFProSolicitudServicio::Modo::Administracion
                                                                           : TFProSolicitudServicio::Modo::Entrada);
            w.reset(s);
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            // Both request modes are walked over SS 41, starting at "Projecto".
            QVERIFY(moveTo(s->editor().solicitud(), 41));
            s->ui().DBEdit4->setFocus(Qt::MouseFocusReason);
        }
        QCOMPARE(fx->messages->texts(), QStringList{});
        // A digest of the whole database, compared at the end so any write at all fails the slot.
        const QStringList before = databaseDigest(fx->connection());
        // The grid's cells row by row, or an empty list for the request windows, which have no
        // grid.
        const auto lines = [&w] {
            QStringList cells;
            if (auto *r = qobject_cast<TFProRequisicionMercancia *>(w.get()))
                for (int row = 0; row < r->ui().sgDetalle->rowCount(); ++row)
                    for (int col = 0; col < r->ui().sgDetalle->columnCount(); ++col)
                        cells << r->ui().sgDetalle->cell(col, row);
            return cells;
        };
        const QStringList shown = lines();
        // Tabs through every box of the window.
        tabThrough(w.get());
        // A failure inside `tabThrough` returns only from the helper, so the slot stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(lines(), shown);
        // Closing must ask nothing and succeed.
        QVERIFY(w->close());
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(databaseDigest(fx->connection()), before);
    }

    // The sheet to the preview; the printed flag only once a printer took it.
    void printMarksTheRequestOnceItIsPrinted()
    {
        TFProSolicitudServicio w;
        QVERIFY(moveTo(w.editor().solicitud(), 41));
        // Unchecked, the sheet leaves out its pieces section, as the check below requires.
        w.ui().cbPiezas->setChecked(false);
        w.btnImprimirClick();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        ReportJob &job = *preview->jobs.front();
        QCOMPARE(job.document().setup.size(), QSizeF(215.9, 139.7));
        // The preview is opened maximised, with mail and file export offered.
        QVERIFY(job.options().email && job.options().fileExport && job.options().maximised);
        const QString text = textOf(job.document());
        // The label, the request number and the technician's comment heading appear in this order.
        QVERIFY(inOrder(text, {"Orden No.:", "41", "Comentario del Técnico:"}));
        QVERIFY(!text.contains(QStringLiteral("Piezas:")));
        const QString flag = QStringLiteral("select ind_impreso from solicitud_servicio where codigo_localidad = '01'"
                                            " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        QCOMPARE(fx->scalar(flag).toString(), QStringLiteral("N")); // shown, not printed
        // A printer taking the job. Only then is the printed flag written, both in the row and in
        // the window's dataset.
        Q_EMIT job.printed();
        QCOMPARE(fx->scalar(flag).toString(), QStringLiteral("S"));
        QCOMPARE(w.editor().solicitud().text("ind_impreso"), QStringLiteral("S"));
    }

    // Sí to "printed before" is refused when another workstation closed the
    // request while the question was open: nothing is written.
    void aRequestClosedWhileAskedIsNotMarkedPrinted()
    {
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41");
        // SS 41 already printed and still open (status 1), so a reprint asks "printed before".
        fx->exec(QStringLiteral("update solicitud_servicio set ind_impreso = 'S', codigo_status_servicio = 1") + where);
        // The flag together with the modifier stamp, so a refused write that only stamped the row
        // would also show.
        const QString printed = QStringLiteral("select ind_impreso, usr_codigo_modifica, fecha_modifica, hora_modifica"
                                               " from solicitud_servicio")
                                + where;
        const QStringList before = fx->rows(printed);
        TFProSolicitudServicio w;
        QVERIFY(moveTo(w.editor().solicitud(), 41));
        w.btnImprimirClick();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        // Answers Sí. The callback closes the request from another workstation while the question
        // is open.
        fx->messages->answer(true, [&] {
            fx->exec(QStringLiteral("update solicitud_servicio set codigo_status_servicio = 2") + where);
        });
        // The print reaches the printer, and the flag write runs against the changed row.
        Q_EMIT preview->jobs.front()->printed();
        // The question, then the refusal for a row changed by another user.
        QCOMPARE(fx->messages->texts(), (QStringList{ServiceText::ImpresoAntes, ServiceText::ModificadoPorOtro}));
        QCOMPARE(fx->rows(printed), before);
        QCOMPARE(fx->scalar(QStringLiteral("select codigo_status_servicio from solicitud_servicio") + where).toInt(),
                 ServiceStatus::Cerrado);
    }

    // Printing from the preview touches the printed request only: the
    // request being typed in the window is neither saved nor left, also
    // after "Imprimir/Limpiar"; with the window closed the flag is set too.
    void printingFromThePreviewTouchesOnlyThePrintedRequest_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("otra solicitud a medio escribir") << "otra";
        QTest::newRow("Imprimir/Limpiar") << "limpiar";
        QTest::newRow("ventana cerrada") << "cerrada";
    }
    void printingFromThePreviewTouchesOnlyThePrintedRequest()
    {
        QFETCH(QString, then);
        // Every request of location 01 starts unprinted, so only request 41 may turn to S.
        fx->exec("update solicitud_servicio set ind_impreso = 'N' where codigo_localidad = '01'");
        const QString filas = QStringLiteral("select numero_solicitud_servicio, contacto, observacion, ind_impreso"
                                             " from solicitud_servicio where codigo_localidad = '01' order by 1, 2, 3");
        QStringList expected = fx->rows(filas);
        // Only request 41's row has its last field turned from N to S. The anchored pattern cannot
        // match numbers such as 141.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^(41\\|.*\\|)N$")), QStringLiteral("\\1S"));
        // Held by pointer so the "cerrada" row can destroy the window before the print reaches the
        // printer.
        auto w = std::make_unique<TFProSolicitudServicio>();
        Dataset &ds = w->editor().solicitud();
        QVERIFY(moveTo(ds, 41));
        // Print/clear prints 41 and leaves the window in a new blank request. The plain print
        // leaves it on 41.
        if (then == u"limpiar")
            w->BitBtn2Click();
        else
            w->btnImprimirClick();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        // Before the printer takes the job, the window moves to 42 with an unsaved contact, starts
        // typing a new request, or closes.
        if (then == u"otra") {
            QVERIFY(moveTo(ds, 42));
            w->ui().DBEdit8->setText(QStringLiteral("Sin guardar"));
        } else if (then == u"limpiar") {
            QCOMPARE(ds.state(), Dataset::State::Insert);
            w->ui().DBMemo3->setPlainText(QStringLiteral("Nueva sin guardar"));
        } else {
            QVERIFY(w->close());
            w.reset();
        }
        // The flag must reach request 41 even though the window has moved on or is gone.
        Q_EMIT preview->jobs.front()->printed();
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(fx->rows(filas), expected);
        // Nothing more to check when the window was closed.
        if (!w)
            return;
        QVERIFY(ds.isEditing());
        if (then == u"otra") {
            QCOMPARE(ds.integer("numero_solicitud_servicio"), 42);
            QCOMPARE(ds.text("contacto"), QStringLiteral("Sin guardar"));
            // Cancelling and then handling events lets the window reread its list, after which 41
            // shows S.
            ds.cancel();
            QCoreApplication::processEvents();
            // The list is read again once the typing is posted or cancelled.
            QVERIFY(moveTo(ds, 41));
            QCOMPARE(ds.text("ind_impreso"), QStringLiteral("S"));
        } else {
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(ds.text("observacion"), QStringLiteral("Nueva sin guardar"));
        }
    }

    // A new request without project, saved by printing it: no project to
    // look up, so nothing is said about one.
    void printingSavesTheNewRequestFirst()
    {
        TFProSolicitudServicio w;
        Dataset &ds = w.editor().solicitud();
        // A blank new request with a description and no project.
        w.editor().newRequest();
        w.ui().DBMemo3->setPlainText(QStringLiteral("Cambiar felpa"));
        // The dataset is given the same text as the box, so the save sees it without the box being
        // left.
        ds.setValue("observacion", QStringLiteral("Cambiar felpa"));
        w.btnImprimirClick();
        // Printing saves the request first, and says nothing about a missing project.
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QVERIFY(textOf(preview->jobs.front()->document()).contains(QStringLiteral("Cambiar felpa")));
    }

    void printAndClearStartsANewRequest()
    {
        TFProSolicitudServicio w;
        // Print/clear on a fresh window prints the request shown and starts a new one.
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
        // Without the requisition form registered, the button only reports it unavailable.
        w.BitBtn1Click();
        QCOMPARE(fx->messages->texts(),
                 QStringList{"La Requisición de Mercancía no está disponible en esta instalación."});

        QString opened;
        {
            // The factory records the session's hand-over type and number at the moment the window
            // is asked for, then returns a plain widget.
            MdiFrame marco([&opened] {
                Forms::registerForm(QStringLiteral("TFProRequisicionMercancia"), [&opened] {
                    opened = session().TipoDocumentoTraspaso + QString::number(session().NumeroDocumentoTraspaso);
                    return new QWidget;
                });
            });
            // The frame lives only for this call, so the registration ends with the braces.
            w.BitBtn1Click();
        }
        // The hand-over named the request shown: type SS, number 41.
        QCOMPARE(opened, QStringLiteral("SS41"));
    }

    // A request handed over to the requisition window while it holds a
    // requisition changed and not saved: the clerk is asked first; Cancelar
    // keeps the requisition on screen, No drops it, Sí saves it.
    void aHandOverAsksForTheUnsavedRequisition_data()
    {
        // The answer to the unsaved-requisition question and what the box and the row must then
        // hold.
        QTest::addColumn<Messages::Choice>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        const QString desdeSolicitud = QStringLiteral("SS-41  Tecnico: Juan Pérez");
        QTest::newRow("Cancelar") << Messages::Choice::Cancel << "Cambiado" << desdeSolicitud;
        QTest::newRow("No") << Messages::Choice::No << desdeSolicitud << desdeSolicitud;
        QTest::newRow("Sí") << Messages::Choice::Yes << desdeSolicitud << "Cambiado";
    }
    void aHandOverAsksForTheUnsavedRequisition()
    {
        QFETCH(Messages::Choice, answer);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        MdiFrame marco([] {
            Forms::registerForm<TFProRequisicionMercancia>();
            Forms::registerForm<TFProSolicitudServicio>();
        });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *r = AbreForma<TFProRequisicionMercancia>();
        Ui::TFProRequisicionMercancia &u = r->ui();
        // RM 1 loaded and its concept changed but not saved.
        typeRequisition(u, QStringLiteral("1"));
        QCOMPARE(u.editalm_codigo->text(), QStringLiteral("01"));
        typeInto(u.editrem_concepto, QStringLiteral("Cambiado"));
        QCOMPARE(fx->messages->texts(), QStringList{});
        // The number of requisitions, so a hand-over that created one would show.
        const QStringList requisiciones = fx->rows(QStringLiteral("select count(*) from requisicion_mercancia"));

        auto *w = AbreForma<TFProSolicitudServicio>();
        QVERIFY(moveTo(w->editor().solicitud(), 41));
        // Queued before the hand-over, which asks about the unsaved requisition.
        fx->messages->answer(answer);
        w->BitBtn1Click();
        // The hand-over brings back the same requisition window rather than a new one.
        QCOMPARE(AbreForma<TFProRequisicionMercancia>(), r);
        QVERIFY(!fx->messages->texts().isEmpty());
        QCOMPARE(fx->messages->texts().first(), QStringLiteral("¿Desea guardar los cambios?"));
        // On failure the recorded messages are printed, to tell which question ran.
        QVERIFY2(u.editrem_concepto->text() == shown, qPrintable(fx->messages->texts().join(u'\n')));
        QCOMPARE(fx->rows(QStringLiteral("select rem_concepto from requisicion_mercancia where rem_codigo = 1")),
                 QStringList{stored});
        QCOMPARE(fx->rows(QStringLiteral("select count(*) from requisicion_mercancia")), requisiciones);
    }

    // A code typed over a line's and "Grabar" pressed with the cell still
    // open: the save first looks the code up, as leaving the cell would, and
    // stores the article's own description; a code no article has, not kept,
    // stops the save with the cell as typed.
    void aCodeStillTypedIsLookedUpBeforeTheSave_data()
    {
        // `stored` holds the line expected after the save. An empty value means the line must stay
        // as it was read.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("stored"); // empty: the line as it was
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("another article") << "AC-002" << "AC-002|Cerradura para ventana corrediza"
                                         << QStringList{"Proceso terminado satisfactoriamente."};
        // No to the question, then the refusal, as leaving the cell would show them.
        QTest::newRow("no such article")
            << "ZZ-999" << "" << QStringList{"Código no encontrado. Desea Continuar ?", "Código no encontrado."};
    }
    void aCodeStillTypedIsLookedUpBeforeTheSave()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, stored);
        MdiFrame marco([] { Forms::registerForm<TFProRequisicionMercancia>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *r = AbreForma<TFProRequisicionMercancia>();
        Ui::TFProRequisicionMercancia &u = r->ui();
        typeRequisition(u, QStringLiteral("1"));
        const QString linea = QStringLiteral("select art_codigo, art_descripcion from requisicion_mercancia_detalle"
                                             " where rem_codigo = 1 and rmd_item = 1");
        const QStringList antes = fx->rows(linea);
        // `cell` takes column then row, so column 0 is the code and column 1 the description of
        // the first line.
        QCOMPARE(u.sgDetalle->cell(0, 0) + u'|' + u.sgDetalle->cell(1, 0), antes.value(0));

        StringGrid *grid = u.sgDetalle;
        // F2 needs the grid focused on the right cell to open its editor.
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        // The open cell editor is the focused widget, so typing goes into the cell and it is never
        // left.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, codigo);
        QTest::mouseClick(u.btnGrabar, Qt::LeftButton);
        // Lets the deferred handling of the click run before the checks.
        QCoreApplication::processEvents();
        // Compared against the row's `shown` column.
        QTEST(fx->messages->texts(), "shown");
        QCOMPARE(fx->rows(linea), stored.isEmpty() ? antes : QStringList{stored});
        // The typed code stays in the cell either way.
        QCOMPARE(grid->cell(0, 0), codigo); // what was typed stays on screen
        // On refusal the current row is still the edited line.
        if (stored.isEmpty())
            QCOMPARE(grid->currentRow(), 0);
    }

    // "Requisición de Materiales": the service type's description follows
    // the box: RM 1 (service SS 41) and then RM 9 (no service) loaded, or the
    // type erased by the clerk, leave no description beside a blank type.
    void theServiceTypesDescriptionFollowsItsBox()
    {
        // RM 9 is made as a copy of RM 1 with no service type or number and its own concept, and
        // its lines are copied too.
        fx->exec(QStringLiteral(
            "insert into requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, tdo_codigo_servicio,"
            " numero_solicitud_servicio, rem_fecha, rem_concepto, alm_codigo, rem_costo_bruto, rem_itbis,"
            " rem_costo_neto, rem_estado, rem_ind_autorizada, codigo_proyecto, codigo_cliente)"
            " select cia_codigo, loc_codigo, tdo_codigo, 9, null, null, rem_fecha, 'Sin servicio', alm_codigo, 0, 0,"
            " 0, 'P', 'S', codigo_proyecto, codigo_cliente from requisicion_mercancia where rem_codigo = 1"));
        fx->exec(QStringLiteral(
            "insert into requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, rmd_item,"
            " rmd_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion, art_referencia, rmd_cantidad,"
            " rmd_costo_unitario, rmd_costo_bruto, rmd_itbis, rmd_costo_neto, rmd_estado)"
            " select cia_codigo, loc_codigo, tdo_codigo, 9, rmd_item, rmd_fecha, alm_codigo, tpi_codigo, art_codigo,"
            " art_descripcion, art_referencia, rmd_cantidad, 0, 0, 0, 0, 'P' from requisicion_mercancia_detalle"
            " where rem_codigo = 1"));
        MdiFrame marco([] { Forms::registerForm<TFProRequisicionMercancia>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        Ui::TFProRequisicionMercancia &u = AbreForma<TFProRequisicionMercancia>()->ui();
        typeRequisition(u, QStringLiteral("1"));
        // RM 1 shows its service type's description.
        QCOMPARE(u.edittdoservicio->text(), QStringLiteral("Solicitud de Servicio"));
        // Loading RM 9 over RM 1 must blank the type and its description, not leave RM 1's.
        typeInto(u.editrem_codigo, QStringLiteral("9"));
        QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
        QCOMPARE(u.editrem_concepto->text(), QStringLiteral("Sin servicio"));
        QCOMPARE(u.edittdo_codigo_servicio->text(), QString());
        QCOMPARE(u.edittdoservicio->text(), QString());

        // Typed and left, the type brings its description. Erased and left, it clears it.
        typeInto(u.edittdo_codigo_servicio, QStringLiteral("SS"));
        QTest::keyClick(u.edittdo_codigo_servicio, Qt::Key_Tab);
        QCOMPARE(u.edittdoservicio->text(), QStringLiteral("Solicitud de Servicio"));
        typeInto(u.edittdo_codigo_servicio, QString());
        QTest::keyClick(u.edittdo_codigo_servicio, Qt::Key_Tab);
        QCOMPARE(u.edittdoservicio->text(), QString());
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    // A code no article has typed over a line's and "Grabar" clicked: the
    // save asks as leaving the cell would (a real message box, answered with
    // the keyboard); No refuses the code once, stores nothing, and puts the
    // focus back in the cell, which keeps the code as typed.
    void aCodeRefusedAtTheSaveGetsTheFocusBack()
    {
        MdiFrame marco([] { Forms::registerForm<TFProRequisicionMercancia>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        Ui::TFProRequisicionMercancia &u = AbreForma<TFProRequisicionMercancia>()->ui();
        typeRequisition(u, QStringLiteral("1"));
        const QStringList before = databaseDigest(fx->connection());
        StringGrid *grid = u.sgDetalle;
        grid->setFocus(Qt::TabFocusReason);
        // `setCurrentCell` takes row then column, so this is the second line's code, while
        // `cell(0, 1)` below reads that same cell.
        grid->setCurrentCell(1, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("ZZ-999"));

        // Real message boxes for this step only, answered by `KeyAnswers` with the keyboard.
        Messages::install(std::make_unique<BoxMessages>());
        {
            KeyAnswers boxes; // No to the question, then OK
            QTest::mouseClick(u.btnGrabar, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(boxes.texts, (QStringList{"Código no encontrado. Desea Continuar ?", "Código no encontrado."}));
        }
        // The scripted messages return, and `fx->messages` must point at the new instance.
        fx->messages = &ScriptedMessages::install();
        // Where the window's keys go once the boxes are gone.
        QVERIFY(FocusTracker::inside(marco.frame.focusWidget(), grid));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(grid->cell(0, 1), QStringLiteral("ZZ-999"));
        // Nothing in the database changed.
        QCOMPARE(databaseDigest(fx->connection()), before);
    }

    // "Servicio Directo", a type that needs no authorization and is
    // numbered by hand: the number shown is the type's, a refused save
    // changes nothing on screen, and a save keeps the start and end typed,
    // stamps the closing now and stores the hours between them.
    void directServiceClosesWithWhatWasTyped()
    {
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        auto *w = AbreForma<TFProSolicitudServicio>();
        Dataset &ds = w->editor().solicitud();
        Ui::TFProSolicitudServicio &u = w->ui();
        marco.nav.click(Navigator::Insert);
        QVERIFY(!u.DBEdit1->text().isEmpty()); // the next SS number, previewed
        // Kept to show a refused save leaves the status as it was.
        const QString estado = u.DBLookupComboBox7->currentText();
        const int directo = u.DBLookupComboBox1->findData(QStringLiteral("SSD"));
        QVERIFY(directo >= 0);
        // `setCurrentIndex` alone never emits `activated`, which Qt sends only for user choices,
        // so it is emitted by hand before leaving the type.
        u.DBLookupComboBox1->setCurrentIndex(directo);
        Q_EMIT u.DBLookupComboBox1->activated(directo);
        w->editor().leaveType();
        QCOMPARE(u.DBEdit1->text(), QString()); // typed by hand for this type
        u.DBMemo3->setPlainText(QStringLiteral("Cambio de felpa"));

        marco.nav.click(Navigator::Post);
        // SSD is numbered by hand, so a blank number refuses the save.
        QCOMPARE(fx->messages->texts(), QStringList{"Debe especificar el número del servicio."});
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(u.DBLookupComboBox7->currentText(), estado);
        // A refused save stamps no dates, hours or quantities on screen.
        for (QLineEdit *box : {u.DBEdit9, u.DBEdit3, u.DBEdit5, u.DBEdit6, u.DBEdit11})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));

        // Start on 19/03/2025 at 08:00, end hour 08:40, end date left blank.
        u.DBEdit1->setText(QStringLiteral("8"));
        u.DBEdit9->setText(QStringLiteral("19/03/2025"));
        u.DBEdit5->setText(QStringLiteral("08:00"));
        u.DBEdit6->setText(QStringLiteral("08:40"));
        LeaveNotice::of(u.DBEdit6).leave();
        marco.nav.click(Navigator::Post);
        // One message, which this slot does not pin.
        QCOMPARE(fx->messages->texts().size(), 1);
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // The end date was blank: today. 08:00 on the 19th to 08:40 on the 20th.
        QCOMPARE(fx->rows("select codigo_status_servicio, fecha_inicio, hora_inicio, fecha_fin, hora_fin,"
                          " fecha_cierre, hora_cierre, cantidad_estimada, cantidad_ejecutada from solicitud_servicio"
                          " where codigo_localidad = '01' and codigo_tipo_documento = 'SSD'"
                          " and numero_solicitud_servicio = 8"),
                 QStringList{"2|2025-03-19|08:00|2025-03-20|08:40|2025-03-20|09:00|24.67|24.67"});
    }

    // Hours worked are rounded to hundredths, not cut: 08:00 to 08:40 is 0.67.
    void hoursWorkedAreRounded()
    {
        // 40 minutes is 0.666… hours: rounding gives 0.67, where cutting would give 0.66.
        MdiFrame marco([] { Forms::registerForm<TFProSolicitudServicio>(); });
        auto *w = AbreForma<TFProSolicitudServicio>();
        Ui::TFProSolicitudServicio &u = w->ui();
        marco.nav.click(Navigator::Insert);
        const int directo = u.DBLookupComboBox1->findData(QStringLiteral("SSD"));
        u.DBLookupComboBox1->setCurrentIndex(directo);
        Q_EMIT u.DBLookupComboBox1->activated(directo);
        w->editor().leaveType();
        u.DBEdit1->setText(QStringLiteral("9"));
        u.DBEdit9->setText(QStringLiteral("20/03/2025"));
        u.DBEdit3->setText(QStringLiteral("20/03/2025"));
        u.DBEdit5->setText(QStringLiteral("08:00"));
        u.DBEdit6->setText(QStringLiteral("08:40"));
        // Leaving the end hour counts the hours into "Cantidad Horas" before any save.
        LeaveNotice::of(u.DBEdit6).leave();
        QCOMPARE(u.DBEdit11->text(), QStringLiteral("0.67"));
        marco.nav.click(Navigator::Post);
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(fx->rows("select hora_inicio, hora_fin, cantidad_estimada, cantidad_ejecutada from solicitud_servicio"
                          " where codigo_tipo_documento = 'SSD' and numero_solicitud_servicio = 9"),
                 QStringList{"08:00|08:40|0.67|0.67"});
    }

    void searchBoxes()
    {
        TFProSolicitudServicio w;
        Ui::TFProSolicitudServicio &u = w.ui();
        w.show();
        // The search swaps the type list for the search boxes, with the type prefilled as SS.
        w.btnBuscarClick();
        QVERIFY(w.searching());
        QVERIFY(!u.DBLookupComboBox1->isVisible());
        QCOMPARE(u.edittdo_codigo->text(), QStringLiteral("SS"));
        u.editcodigo->setText(QStringLiteral("40"));
        LeaveNotice::of(u.editcodigo).leave();
        // An unknown number keeps the search open with its message.
        QCOMPARE(fx->messages->texts(), QStringList{"Servicio no encontrado."});
        QVERIFY(w.searching());
        u.editcodigo->setText(QStringLiteral("41"));
        LeaveNotice::of(u.editcodigo).leave();
        // A found number ends the search and shows that request.
        QVERIFY(!w.searching());
        QVERIFY(u.DBLookupComboBox1->isVisible());
        QCOMPARE(u.DBEdit1->text(), QStringLiteral("41"));
    }

    // "Fecha Proceso" of a stored request typed over: the box shows what is
    // typed and the row takes it, also after the question on a printed one.
    void typingADateIntoAStoredRequest_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::newRow("not printed") << false;
        QTest::newRow("printed, answered Sí") << true;
    }

    void typingADateIntoAStoredRequest()
    {
        QFETCH(bool, printed);
        // The flag is bound as a parameter, S or N per row.
        fx->exec(QStringLiteral("update solicitud_servicio set ind_impreso = ? where numero_solicitud_servicio = 41"),
                 {printed ? "S" : "N"});
        TFProSolicitudServicio w;
        Ui::TFProSolicitudServicio &u = w.ui();
        Dataset &ds = w.editor().solicitud();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(moveTo(ds, 41));
        QCOMPARE(u.DBEdit2->text(), QStringLiteral("14/03/2025"));
        // Queued for the "printed before" question, which only the printed row asks.
        fx->messages->answer(true);
        u.DBEdit2->setFocus(Qt::MouseFocusReason);
        u.DBEdit2->selectAll();
        // Typed by keys over a selection, never left.
        QTest::keyClicks(u.DBEdit2, QStringLiteral("15/12/2026"));
        QCOMPARE(u.DBEdit2->text(), QStringLiteral("15/12/2026"));
        QCOMPARE(fx->messages->texts(), printed ? QStringList{ServiceText::ImpresoAntes} : QStringList{});
        // The dataset already holds the typed date while the box still has the focus.
        QCOMPARE(ds.date(QStringLiteral("fecha_inicio_estimada")), QDate(2026, 12, 15));
        ds.post();
        // `dateOf` reads the stored value as a date whatever form the driver returns it in.
        QCOMPARE(DatasetModel::dateOf(fx->scalar(QStringLiteral(
                     "select fecha_inicio_estimada from solicitud_servicio where codigo_localidad = '01'"
                     " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41"))),
                 QDate(2026, 12, 15));
    }

    // The search boxes with the keyboard: leaving the number runs the
    // search every time, a blank number ends the search without one.
    void searchingWithTheKeyboard()
    {
        TFProSolicitudServicio w;
        Ui::TFProSolicitudServicio &u = w.ui();
        Dataset &ds = w.editor().solicitud();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Opens the search, keeps the type with Tab, and types the number unless given a null
        // string, then leaves the box.
        const auto search = [&](const QString &number) {
            w.btnBuscarClick();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the type as it is
            QCOMPARE(QApplication::focusWidget(), u.editcodigo);
            if (!number.isNull()) {
                u.editcodigo->selectAll();
                QTest::keyClicks(u.editcodigo, number);
            }
            QTest::keyClick(u.editcodigo, Qt::Key_Tab);
        };
        // A blank number at the first search ends it and stays on the request shown.
        search(QString()); // blank: the search ends, the request stays
        QVERIFY(!w.searching());
        search(QStringLiteral("41"));
        QVERIFY(!w.searching());
        QCOMPARE(ds.integer(QStringLiteral("numero_solicitud_servicio")), 41);
        QVERIFY(moveTo(ds, 43));
        // The box keeps 41 from before, so leaving it searches 41 again and moves back from 43.
        search(QString()); // the box still says 41: the same search again
        QVERIFY(!w.searching());
        QCOMPARE(ds.integer(QStringLiteral("numero_solicitud_servicio")), 41);
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    // "Imprimir Servicios": the sheets of the listed requests one after
    // another in one preview; nothing printed from an empty list.
    void batchWindow()
    {
        TFproimprimirservicios w;
        Ui::TFproimprimirservicios &u = w.ui();
        // The window opens on location 01 with preview checked.
        QCOMPARE(u.editloc_codigo->text(), QStringLiteral("01"));
        QVERIFY(u.cbVistaPrevia->isChecked());
        // A blank location lists every location, which yields sheets from two branches.
        u.editloc_codigo->clear();
        u.editfecha_procesod->setText(QStringLiteral("01/03/2025"));
        u.editfecha_procesoh->setText(QStringLiteral("30/04/2025"));
        u.edithnumero->setText(QStringLiteral("41"));
        w.imprimir();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        const Document &d = preview->jobs.front()->document();
        // One sheet per listed request: two pages in a single preview job.
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(d.pageText(0).contains(QStringLiteral("Oficina Principal Santo Domingo")));
        QVERIFY(d.pageText(1).contains(QStringLiteral("Sucursal Santiago")));
        QVERIFY(d.pageText(0).contains(QStringLiteral("Piezas:")));

        // An invalid date gives its message and no job.
        u.editfecha_procesod->setText(QStringLiteral("32/03/2025"));
        w.imprimir();
        // A range with no requests gives "no records" and no job, so the job count stays one.
        u.editfecha_procesod->setText(QStringLiteral("01/01/2020"));
        u.editfecha_procesoh->setText(QStringLiteral("02/01/2020"));
        w.imprimir();
        QCOMPARE(preview->jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(),
                 (QStringList{"'32/03/2025' no es una fecha válida.", "No se encontraron registros."}));
    }
};

// Defines `main`, which creates the application object and runs every slot of `TestServiceWindows`
// in declaration order.
QTEST_MAIN(TestServiceWindows)
#include "tst_service_windows.moc"
