/*
 * Builds the recurring-service template window. The location and client criteria filter the
 * templates of PlantillasRecurrentes, a Binder ties the edits, date edits and combos to the
 * current template row, and the names beside the codes follow that row. The constructor starts the
 * filter at the session's location. Leaving either criteria box runs editloc_codigoExit, which
 * checks the location, shows its name and passes on to editclt_codigoExit. That method refuses a
 * new filter while a template is being edited and otherwise filters again. FormActivate inserts
 * one template after a hand-over flagged in the session, and FormClose closes the templates and
 * then the window's lookup lists.
 */
#include "defserviciosrecurrentes.h"

#include "ui_defserviciosrecurrentes.h"

#include "data/lookups.h"
#include "data/session.h"
#include "platform/messages.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QIntValidator>

#include <utility>

namespace {

// Wraps a plain ASCII field name as a QString; every name passed here is a Latin-1 literal.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

TFdefserviciosrecurrentes::TFdefserviciosrecurrentes(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::Fdefserviciosrecurrentes>()), listas_(this)
{
    ui_->setupUi(this);
    const Session &sesion = session();
    // The templates work on the database FDataModulo().puntoventa() gives, for the session's
    // company and user code.
    plantillas_ = new PlantillasRecurrentes(FDataModulo().puntoventa(), sesion.CiaCodigo, sesion.UsrCodigo, this);
    Dataset &tabla = plantillas_->tblSOLICITUD_SERVICIO();

    Dataset *tipos = listas_.list(LookupList::TiposDocumentos);
    // Only document types whose tdo_tipo reads SS after trimming are offered in cmbTipo, so a
    // padded value such as "SS " still matches.
    tipos->filterBy([](const RowView &row) { return row.text(s("tdo_tipo")).trimmed() == u"SS"; });
    // One recursos list serves both the supervisor combo and the technician combo.
    Dataset *recursos = listas_.list(LookupList::Recursos);

    binder_ = new Binder(&tabla, this);
    // Every line edit named db<field> is bound to the field after the prefix, e.g.
    // dbdia_generacion to dia_generacion; the criteria edits, named edit..., stay unbound.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit->objectName().startsWith(u"db"))
            binder_->bind(edit, edit->objectName().mid(2));
    binder_->bind(ui_->dbdescripcion, s("descripcion"));
    // Every date edit in the window is bound with its first two characters dropped, with no check
    // that they read db.
    for (QDateEdit *fecha : findChildren<QDateEdit *>())
        binder_->bind(fecha, fecha->objectName().mid(2));
    binder_->bindLookup(ui_->cmbTipo, s("codigo_tipo_documento"), tipos, s("tdo_codigo"), s("tdo_descripcion"));
    binder_->bindLookup(ui_->cmbFase, s("codigo_fase"), listas_.list(LookupList::Fases), s("codigo_fase"),
                        s("descripcion"));
    binder_->bindLookup(ui_->cmbStatus, s("codigo_status_servicio"), listas_.list(LookupList::StatusServicios),
                        s("codigo_status_servicio"), s("descripcion"));
    binder_->bindLookup(ui_->cmbSupervisor, s("codigo_recurso_supervisor"), recursos, s("codigo_recurso"),
                        s("descripcion"));
    binder_->bindLookup(ui_->cmbTecnico, s("codigo_recurso_tecnico"), recursos, s("codigo_recurso"),
                        s("descripcion"));
    // The frequency combo shows each full frequency text but stores only its first character, so
    // two frequencies starting with the same letter would store the same value.
    QStringList digitos;
    for (const QString &frecuencia : frecuenciasServicio())
        digitos << frecuencia.left(1);
    binder_->bind(ui_->DBComboBox1, s("frecuencia"), frecuenciasServicio(), digitos);
    // Project and resource codes accept only whole numbers from 0 to 999999999, which fit a signed
    // 32-bit int.
    for (QLineEdit *numero : {ui_->dbcodigo_proyecto, ui_->dbcodigo_recurso_supervisor, ui_->dbcodigo_recurso_tecnico})
        numero->setValidator(new QIntValidator(0, 999999999, numero));
    // The generation day accepts 1 to 31, a day of the month.
    ui_->dbdia_generacion->setValidator(new QIntValidator(1, 31, ui_->dbdia_generacion));
    // These code boxes take part in the lookup button.
    for (QWidget *codigo : {static_cast<QWidget *>(ui_->editloc_codigo), static_cast<QWidget *>(ui_->editclt_codigo),
                            static_cast<QWidget *>(ui_->dbcodigo_proyecto), static_cast<QWidget *>(ui_->dbcodigo_cliente),
                            static_cast<QWidget *>(ui_->dbcodigo_recurso_supervisor),
                            static_cast<QWidget *>(ui_->dbcodigo_recurso_tecnico)})
        Controls::setLookupCapable(codigo);
    // The location and the client are one filter: either changed shows its
    // templates when the clerk leaves either box.
    onLeave({ui_->editloc_codigo, ui_->editclt_codigo}, {}, this, [this] { return editloc_codigoExit(); });

    // The names beside the codes are the current template's: another
    // template, a new one or a change given up shows its own.
    tabla.onAfterScroll([this](Dataset &) { showNames(); });
    tabla.onNewRecord([this](Dataset &) { showNames(); });
    tabla.onAfterCancel([this](Dataset &) { showNames(); });
    // Typing a new client or project code into the current row refreshes the names at once; the
    // field name is compared ignoring case.
    connect(&tabla, &Dataset::valueChanged, this, [this](const QString &field) {
        if (field.compare(u"codigo_cliente", Qt::CaseInsensitive) == 0
            || field.compare(u"codigo_proyecto", Qt::CaseInsensitive) == 0)
            showNames();
    });

    // The criteria start at the session's location, which editloc_codigoExit then filters by, with
    // no client.
    ui_->editloc_codigo->setText(sesion.LocCodigo);
    guarded([this] { editloc_codigoExit(); });
    // If that first pass did not open the table, for instance because the location was empty and
    // refused, filtering by the location alone is tried once more.
    if (!tabla.isActive())
        guarded([this] { plantillas_->filtra(ui_->editloc_codigo->text().trimmed(), QString()); });
    // The criteria the window opened with are the filter in force.
    LeaveNotice::settleAll(ui_->grpCriterio);
    // From here on the navigator drives the template rows.
    setNavigatorDataset(&tabla);
}

TFdefserviciosrecurrentes::~TFdefserviciosrecurrentes() = default;

void TFdefserviciosrecurrentes::FormActivate()
{
    MdiForm::FormActivate();
    // A hand-over starts one new template; later activations leave the
    // clerk's work alone.
    if (plantillas_->tblSOLICITUD_SERVICIO().isActive() && std::exchange(session().AbiertoDesdeForma, false))
        guarded([this] { plantillas_->tblSOLICITUD_SERVICIO().insert(); });
}

bool TFdefserviciosrecurrentes::editloc_codigoExit()
{
    // The name box is cleared first, so a refused or unknown code leaves it empty.
    ui_->editlocalidad->clear();
    const QString localidad = ui_->editloc_codigo->text().trimmed();
    // An empty location is refused, the focus goes back to its box and no filter is applied.
    if (localidad.isEmpty()) {
        showInformation(QStringLiteral("Debe especificar una localidad."));
        ui_->editloc_codigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ui_->editlocalidad->setText(BuscaLocalidad(localidad));
    // The client part is checked after any valid location, so leaving the location box also
    // filters again.
    return editclt_codigoExit();
}

// Another filter reads the templates again: a template being added or
// changed would go with the rows it belongs to, so the clerk saves or
// cancels it first, and the criteria wait until then.
bool TFdefserviciosrecurrentes::editclt_codigoExit()
{
    ui_->editcliente->clear();
    const QString cliente = ui_->editclt_codigo->text().trimmed();
    const QString localidad = ui_->editloc_codigo->text().trimmed();
    // A client needs a location: a blank location with client 15, for example, is refused without
    // filtering.
    if (!cliente.isEmpty() && localidad.isEmpty()) {
        showInformation(QStringLiteral("Debe especificar una localidad."));
        ui_->editloc_codigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!cliente.isEmpty())
        ui_->editcliente->setText(BuscaCliente(cliente));
    // The client's name is already shown for what was typed, but while the current template is
    // being added or changed the boxes go back to the filter in force.
    if (plantillas_->tblSOLICITUD_SERVICIO().isEditing()) {
        showInformation(QStringLiteral("Grabe o cancele la plantilla en edición antes de cambiar el filtro."));
        showFilter();
        return false;
    }
    // An empty client filters by location alone.
    plantillas_->filtra(localidad, cliente);
    return true;
}

// The criteria boxes show the filter the list follows, with their names.
void TFdefserviciosrecurrentes::showFilter()
{
    // The boxes take the values the templates were last filtered by, discarding what was typed.
    ui_->editloc_codigo->setText(plantillas_->localidad());
    ui_->editclt_codigo->setText(plantillas_->cliente());
    guarded([this] {
        ui_->editlocalidad->setText(BuscaLocalidad(plantillas_->localidad()));
        ui_->editcliente->clear();
        // The client's name is looked up only when a client is part of the filter; otherwise its
        // box stays empty.
        if (!plantillas_->cliente().trimmed().isEmpty())
            ui_->editcliente->setText(BuscaCliente(plantillas_->cliente()));
    });
}

void TFdefserviciosrecurrentes::showNames()
{
    const Dataset &tabla = plantillas_->tblSOLICITUD_SERVICIO();
    // Captured by reference: tabla lives in plantillas_, which outlives this call.
    guarded([&] {
        ui_->editnombre_cliente->setText(descriptionOf(CodeKind::NombresCliente, {tabla.text(s("codigo_cliente"))}));
        ui_->editdescripcion_projecto->setText(
            descriptionOf(CodeKind::ProjectoCompania, {tabla.text(s("codigo_proyecto"))}));
    });
}

void TFdefserviciosrecurrentes::FormClose(QCloseEvent *)
{
    plantillas_->cierra(); // a refusal keeps the window open
    // The hand-over flag is cleared, so no later activation inserts a template on its account.
    session().AbiertoDesdeForma = false;
    // The window's lookup lists close after the templates.
    listas_.closeAll();
}
