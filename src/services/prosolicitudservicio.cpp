#include "prosolicitudservicio.h"

#include "service_sheet.h"
#include "ui_prosolicitudservicio.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/pictures.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

const QString RequisicionMercancia = QStringLiteral("TFProRequisicionMercancia");
const QString RegistroNoEncontrado = QStringLiteral("Registro no encontrado.");
const QString RequisicionNoDisponible =
    QStringLiteral("La Requisición de Mercancía no está disponible en esta instalación.");
const QString SinSolicitudGuardada =
    QStringLiteral("Guarde la solicitud de servicio antes de generar su requisición.");

// A description shown from its start, however narrow the box.
void muestra(QLineEdit *box, const QString &text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

TFProSolicitudServicio::TFProSolicitudServicio(Modo modo, QWidget *parent)
    : MdiForm(parent), modo_(modo), ui_(std::make_unique<Ui::TFProSolicitudServicio>()), listas_(this)
{
    ui_->setupUi(this);
    const bool admin = modo_ == Modo::Administracion;
    setObjectName(admin ? QStringLiteral("FProAdministracionServicios") : QStringLiteral("FProSolicitudServicio"));
    if (admin)
        setWindowTitle(QStringLiteral("Administracion de Servicios"));

    editor_ = new ServiceRequestEditor(FDataModulo().puntoventa(), {admin}, this);
    Dataset &ds = editor_->solicitud();
    Ui::TFProSolicitudServicio &u = *ui_;
    // The search boxes take the place of the type list and the number; the
    // places keep their width, so that nothing beside them moves.
    for (QWidget *place : std::initializer_list<QWidget *>{u.DBLookupComboBox1, u.DBEdit1}) {
        QSizePolicy policy = place->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        place->setSizePolicy(policy);
    }

    Dataset *tipos = listas_.list(LookupList::TiposDocumentos);
    tipos->filterBy([](const RowView &row) { return row.text(QStringLiteral("tdo_tipo")).trimmed() == u"SS"; });
    Dataset *recursos = listas_.list(LookupList::Recursos);
    binder_ = new Binder(&ds, this);
    binder_->bindLookup(u.DBLookupComboBox1, QStringLiteral("codigo_tipo_documento"), tipos,
                        QStringLiteral("tdo_codigo"), QStringLiteral("tdo_descripcion"));
    binder_->bind(u.DBEdit1, QStringLiteral("numero_solicitud_servicio"));
    binder_->bind(u.DBEdit4, QStringLiteral("codigo_projecto"));
    binder_->bindLookup(u.DBLookupComboBox3, QStringLiteral("codigo_fase"), listas_.list(LookupList::Fases),
                        QStringLiteral("codigo_fase"), QStringLiteral("descripcion"));
    binder_->bindLookup(u.DBLookupComboBox7, QStringLiteral("codigo_status_servicio"),
                        listas_.list(LookupList::StatusServicios), QStringLiteral("codigo_status_servicio"),
                        QStringLiteral("descripcion"));
    binder_->bind(u.DBCheckBox1, QStringLiteral("ind_garantia"));
    binder_->bind(u.DBEdit7, QStringLiteral("codigo_cliente"));
    binder_->bind(u.DBEdit10, QStringLiteral("numero_referencia"));
    binder_->bind(u.DBEdit8, QStringLiteral("contacto"));
    binder_->bind(u.DBMemo3, QStringLiteral("observacion"));
    binder_->bindLookup(u.DBLookupComboBox5, QStringLiteral("codigo_recurso_supervisor"), recursos,
                        QStringLiteral("codigo_recurso"), QStringLiteral("descripcion"));
    binder_->bindLookup(u.DBLookupComboBox6, QStringLiteral("codigo_recurso_tecnico"), recursos,
                        QStringLiteral("codigo_recurso"), QStringLiteral("descripcion"));
    binder_->bind(u.DBMemo2, QStringLiteral("comentario_tecnico"));
    binder_->bind(u.DBEdit2, QStringLiteral("fecha_inicio_estimada"));
    binder_->bind(u.DBEdit9, QStringLiteral("fecha_inicio"));
    binder_->bind(u.DBEdit3, QStringLiteral("fecha_fin"));
    binder_->bind(u.DBEdit5, QStringLiteral("hora_inicio"));
    binder_->bind(u.DBEdit6, QStringLiteral("hora_fin"));
    binder_->bind(u.DBEdit11, QStringLiteral("cantidad_ejecutada"));

    for (QObject *box : {static_cast<QObject *>(u.DBEdit4), static_cast<QObject *>(u.DBEdit7),
                         static_cast<QObject *>(u.edittdo_codigo)}) {
        Controls::setTag(box, Controls::LookupTag);
        Controls::setLookupCapable(box);
    }
    for (QLineEdit *shown : {u.editprojecto, u.editcliente})
        shown->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    u.edittdo_codigo->hide();
    u.editcodigo->hide();
    u.btnBuscar->setIcon(pictureIcon(QStringLiteral("buscar.png")));

    // A rule that refuses (an unknown project, an hour that is no time)
    // throws: the refusal is shown and the focus stays in the box.
    onLeave(u.DBLookupComboBox1, this, [this] { tipoSale(); });
    onLeave(u.DBEdit4, this, [this] { projectoSale(); });
    onLeave(u.DBEdit7, this, [this] { clienteSale(); });
    // The hours count from the start and end dates and hours: any of them
    // changed, or hours typed over the count, counts them again on leaving
    // any of these boxes; passing through them keeps the stored hours. An
    // end before the start is refused when an end box (or the hours) is
    // left; a start moved past the end waits for the end, typed next.
    const QList<QWidget *> inicio{u.DBEdit9, u.DBEdit5};
    const QList<QWidget *> fin{u.DBEdit3, u.DBEdit6, u.DBEdit11};
    onLeave(inicio, fin, this, [this] { editor_->leaveHours(true); });
    onLeave(fin, inicio, this, [this] { editor_->leaveHours(); });
    connect(u.btnBuscar, &QToolButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    onLeave(u.edittdo_codigo, this, [this] {
        if (searching())
            ui_->editcodigo->setFocus();
    });
    onLeave({u.editcodigo}, {u.edittdo_codigo}, this, [this] { return editcodigoExit(); });
    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });

    connect(editor_, &ServiceRequestEditor::typeRulesApplied, this, [this](ServiceRequestEditor::TypeRules rules) {
        aplicaTipo(rules);
    });
    connect(editor_, &ServiceRequestEditor::resourcesUnlocked, this, [this] { ajustaControles(); });
    connect(&ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state == Dataset::State::Insert) {
            ui_->editprojecto->clear();
            ui_->editcliente->clear();
        }
        ajustaControles();
    });
    connect(&ds, &Dataset::valueChanged, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("codigo_tipo_documento"), Qt::CaseInsensitive) == 0)
            ajustaControles();
    });
    ds.onAfterScroll([this](Dataset &) { alMover(); });

    setEditable(u.DBEdit11, admin);
    setEditable(u.DBLookupComboBox7, admin);
    aplicaTipo({false, admin});
    setNavigatorDataset(&ds);
    guarded([this] { editor_->open(); });
    ajustaControles();
}

TFProSolicitudServicio::~TFProSolicitudServicio() = default;

bool TFProSolicitudServicio::searching() const
{
    return ui_->editcodigo->isVisibleTo(this);
}

void TFProSolicitudServicio::setEditable(QWidget *control, bool editable)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setReadOnly(!editable);
        edit->setStyleSheet(editable ? QString() : QStringLiteral("background: #d4d0c8"));
    } else {
        control->setEnabled(editable);
    }
    control->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// Type and number can be chosen on a new request only; the number only for
// a type numbered by hand. The number box follows the type chosen as soon as
// it is chosen, so that Tab from the type reaches a number to type.
void TFProSolicitudServicio::ajustaControles()
{
    Dataset &ds = editor_->solicitud();
    const bool inserting = ds.state() == Dataset::State::Insert;
    const bool entrada = modo_ == Modo::Entrada;
    bool aMano = false;
    if (entrada && inserting) {
        const QString tipo = ds.text(QStringLiteral("codigo_tipo_documento")).trimmed();
        try {
            aMano = !tipo.isEmpty() && !editor_->type(tipo).secuenciaAuto;
        } catch (const UserError &) {
            // No such type: nothing to number until leaving the type says so.
        }
    }
    setEditable(ui_->DBLookupComboBox1, entrada && inserting);
    setEditable(ui_->DBEdit1, aMano);
    setEditable(ui_->DBLookupComboBox5, !editor_->resourcesLocked());
    setEditable(ui_->DBLookupComboBox6, !editor_->resourcesLocked());
}

void TFProSolicitudServicio::aplicaTipo(const ServiceRequestEditor::TypeRules &rules)
{
    const bool fechas = modo_ == Modo::Administracion || rules.datesEditable;
    for (QLineEdit *box : {ui_->DBEdit9, ui_->DBEdit3, ui_->DBEdit5, ui_->DBEdit6})
        setEditable(box, fechas);
    ajustaControles();
}

void TFProSolicitudServicio::tipoSale()
{
    if (editor_->solicitud().isEditing())
        editor_->leaveType();
}

void TFProSolicitudServicio::projectoSale()
{
    ui_->editprojecto->clear();
    muestra(ui_->editprojecto, editor_->leaveProject());
    // The project may have brought its client.
    clienteSale();
}

void TFProSolicitudServicio::clienteSale()
{
    ui_->editcliente->clear();
    guarded([this] { muestra(ui_->editcliente, editor_->clientName()); });
}

// Moving to another request shows its project and client, and the date
// boxes its type allows.
void TFProSolicitudServicio::alMover()
{
    Dataset &ds = editor_->solicitud();
    if (ds.state() == Dataset::State::Insert)
        return;
    ui_->editprojecto->clear();
    if (!guarded([this] { muestra(ui_->editprojecto, editor_->leaveProject()); }))
        ui_->DBEdit4->setFocus();
    clienteSale();
    if (modo_ == Modo::Entrada && !ds.isEmpty()) {
        const QString tipo = ds.text(QStringLiteral("codigo_tipo_documento"));
        try {
            aplicaTipo({false, editor_->type(tipo).modificarFecha});
        } catch (const UserError &) {
            aplicaTipo({false, false}); // a type since removed: the dates stay as stored
        }
    }
}

void TFProSolicitudServicio::FormActivate()
{
    MdiForm::FormActivate();
    guarded([this] {
        const ServiceRequestEditor::HandOver handOver = editor_->takeHandOver();
        if (!handOver.started)
            return;
        muestra(ui_->editprojecto, editor_->projectDescription());
        clienteSale();
        ajustaControles();
        // The hand-over was acted on: passing through its boxes does not
        // apply the project again.
        LeaveNotice::settleAll(this);
        ui_->DBLookupComboBox1->setFocus();
    });
}

void TFProSolicitudServicio::btnBuscarClick()
{
    Ui::TFProSolicitudServicio &u = *ui_;
    u.DBLookupComboBox1->hide();
    u.DBEdit1->hide();
    u.edittdo_codigo->setText(editor_->solicitud().text(QStringLiteral("codigo_tipo_documento")));
    // Leaving the boxes searches with what they hold, also the last
    // search's number, and a blank number ends the search.
    showForEntry({u.edittdo_codigo, u.editcodigo});
}

bool TFProSolicitudServicio::editcodigoExit()
{
    if (!searching())
        return true;
    Ui::TFProSolicitudServicio &u = *ui_;
    const QString tipo = u.edittdo_codigo->text();
    const QString numero = u.editcodigo->text();
    try {
        editor_->findRequest(tipo, numero);
    } catch (const UserError &refusal) {
        showError(refusal.message());
        (tipo.trimmed().isEmpty() ? u.edittdo_codigo : u.editcodigo)->setFocus();
        return false;
    }
    terminaBusqueda();
    return true;
}

void TFProSolicitudServicio::terminaBusqueda()
{
    Ui::TFProSolicitudServicio &u = *ui_;
    u.edittdo_codigo->hide();
    u.editcodigo->hide();
    u.DBLookupComboBox1->show();
    u.DBEdit1->show();
    u.DBEdit4->setFocus();
}

void TFProSolicitudServicio::btnImprimirClick()
{
    // What is being typed is saved first: the sheet prints the stored request.
    // A new request with nothing typed into it has no sheet.
    if (editor_->solicitud().state() == Dataset::State::Insert && !editor_->newRequestTouched()) {
        showInformation(RegistroNoEncontrado);
        return;
    }
    editor_->postPending();
    const std::optional<ServiceRequestKey> key = editor_->currentKey();
    const std::optional<QSqlRecord> row = key ? serviceSheetRow(FDataModulo().puntoventa(), *key) : std::nullopt;
    if (!row) {
        showInformation(RegistroNoEncontrado);
        return;
    }
    report::OutputOptions options;
    options.caption = windowTitle();
    auto job = std::make_shared<report::ReportJob>(
        serviceSheetDocument(*row, ui_->cbPiezas->isChecked(), Clock::now()), options);
    // Marked printed only once a printer took the sheet, also when this
    // window was closed meanwhile; the request being typed here is not touched.
    connect(job.get(), &report::ReportJob::printed, job.get(),
            [db = FDataModulo().puntoventa(), printed = *key, administracion = modo_ == Modo::Administracion,
             editor = QPointer<ServiceRequestEditor>(editor_)] {
                guarded([&] {
                    if (markRequestPrinted(db, printed, administracion, session().UsrCodigo, Clock::now()) && editor)
                        editor->storedRequestChanged();
                });
            });
    report::present(job);
}

void TFProSolicitudServicio::BitBtn2Click()
{
    btnImprimirClick();
    editor_->newRequest();
}

void TFProSolicitudServicio::BitBtn1Click()
{
    editor_->postPending();
    const std::optional<ServiceRequestKey> key = editor_->currentKey();
    if (!key) {
        showInformation(SinSolicitudGuardada);
        return;
    }
    if (!Forms::isRegistered(RequisicionMercancia)) {
        showInformation(RequisicionNoDisponible);
        return;
    }
    Session &s = session();
    s.TipoDocumentoTraspaso = key->tdo;
    s.NumeroDocumentoTraspaso = key->numero;
    AbreForma(RequisicionMercancia);
}

void TFProSolicitudServicio::FormClose(QCloseEvent *event)
{
    // A request that cannot be saved keeps the window open, with what was typed.
    if (!guarded([this] { editor_->postPending(); })) {
        event->ignore();
        return;
    }
    Session &s = session();
    s.AbiertoDesdeForma = false;
    s.ProyectoTraspaso = 0;
    s.FaseTraspaso = 0;
}
