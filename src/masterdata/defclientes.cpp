/*
 * The client window: boxes bound by name to MaestroClientes' dataset, description boxes refreshed
 * as the clerk leaves a code or moves between clients, a search box, a tab of documents kept with
 * the client, and a button that opens the TFdefprojectos form for the current client. Leave
 * handlers answer whether focus may go, and returnTo puts it back after the current event. The
 * session carries the hand-over flag AbiertoDesdeForma: Button1Click sets it with ClienteTraspaso,
 * FormActivate consumes it by starting a new client, and a save, a close or a failed opening clear
 * it. The documents list is created the first time its tab is shown and then follows the current
 * client.
 */
#include "defclientes.h"

#include "client_documents.h"
#include "ui_defclientes.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <utility>

namespace {

// Latin-1 QString for the plain ASCII names used here.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Fields whose leaving refreshes the collector's description.
const QStringList RefrescanCobrador{s("clt_descuento"), s("clt_dias_descuento"), s("clt_limite_credito")};

} // namespace

// The master is a child of the window, so it and its dataset go with the window.
TFdefClientes::TFdefClientes(QWidget *parent) : MdiForm(parent), ui_(std::make_unique<Ui::FDefClientes>())
{
    ui_->setupUi(this);
    const Session &sesion = session();
    maestro_ = new MaestroClientes(FDataModulo().puntoventa(), sesion.CiaCodigo, sesion.CiaSecuenciaClt,
                                   sesion.UsrCodigo, this);
    // A refused save moves the cursor to the box of the field it names, found through campo.
    maestro_->enfoca = [this](const QString &field) { returnTo(campo(field)); };
    Dataset &tabla = maestro_->tblclientes();

    binder_ = new Binder(&tabla, this);
    const QRegularExpression importe(s("^\\d{0,15}(\\.\\d{0,2})?$"));
    // Boxes are bound by objectName: DBEdit1 to clt_codigo and "db" plus a column, such as
    // dbclt_rnc to clt_rnc; any other line edit gets no binding, leave check or validator.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        const QString name = edit->objectName();
        if (name == u"DBEdit1")
            binder_->bind(edit, s("clt_codigo"));
        else if (name.startsWith(u"db"))
            binder_->bind(edit, name.mid(2));
        else
            continue;
        const QString field = Controls::dataField(edit);
        onLeave(edit, this, [this, edit] { return saleDeCampo(edit); });
        // Days take up to five digits; amounts up to fifteen digits and two decimals, so 1500.75
        // passes and 1500.755 does not.
        if (field == u"clt_dias_descuento")
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(s("^\\d{0,5}$")), edit));
        else if (field == u"clt_limite_credito" || field == u"ref_monto_pagar" || field == u"clt_descuento")
            edit->setValidator(new QRegularExpressionValidator(importe, edit));
    }
    for (const auto &[field, box] : MaestroClientes::camposConDescripcion())
        Controls::setLookupCapable(campo(field));
    Controls::setLookupCapable(ui_->dbncf_codigo);
    binder_->bind(ui_->dbclt_estado_civil, s("clt_estado_civil"),
                  {s("Soltero"), s("Casado"), s("Divorciado(a)"), s("Viudo(a)")});
    binder_->bind(ui_->dbclt_sexo, s("clt_sexo"), {s("Masculino"), s("Femenino")});
    binder_->bind(ui_->dbclt_paga_itbis, s("clt_paga_itbis"));
    binder_->bind(ui_->dbclt_fecha_ingreso, s("clt_fecha_ingreso"));
    binder_->bind(ui_->dbclt_fecha_nacimiento, s("clt_fecha_nacimiento"));
    // The search box has its own leave check, which moves to a client instead of checking a field.
    onLeave(ui_->editclt_codigo, this, [this] { return editclt_codigoExit(); });
    // The code stays read-only except while a new client is entered with a code that is not
    // automatic.
    setCodeEditable(false);

    tabla.onAfterScroll([this](Dataset &) { showDescriptions(); });
    // An automatic code is not typed, so focus goes to the names; otherwise to the code box.
    tabla.onNewRecord([this](Dataset &) {
        const bool automatico = maestro_->modo() == ModoCodigoCliente::Automatico;
        setCodeEditable(!automatico);
        // A phone accepted for an earlier new client is asked about again for this one.
        acceptedPhone_.clear();
        showDescriptions();
        returnTo(automatico ? ui_->dbclt_nombres : ui_->DBEdit1);
    });
    // Once saved, a hand-over that started this client is done.
    tabla.onAfterPost([this](Dataset &) {
        setCodeEditable(false);
        session().AbiertoDesdeForma = false;
    });
    tabla.onAfterCancel([this](Dataset &) {
        setCodeEditable(false);
        showDescriptions();
    });

    // Tab changes and the project button run inside guarded, which catches what they throw.
    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });
    connect(ui_->btnBuscar, &QPushButton::clicked, this, &TFdefClientes::btnBuscarClick);
    connect(ui_->btnsubir, &QPushButton::clicked, this, &TFdefClientes::btnsubirClick);
    connect(ui_->btndescargar, &QPushButton::clicked, this, &TFdefClientes::btndescargarClick);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &TFdefClientes::BitBtn1Click);
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    // The grid only shows and selects whole rows; documents change only through the buttons.
    ui_->DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The upload and download buttons pick and open files only through these two members.
    eligeArchivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir")); };
    abreArchivo = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    setNavigatorDataset(&tabla);
}

TFdefClientes::~TFdefClientes() = default;

// Inverse of the constructor's naming; a column without a box answers null, which returnTo
// ignores.
QLineEdit *TFdefClientes::campo(const QString &field) const
{
    if (field == u"clt_codigo")
        return ui_->DBEdit1;
    return findChild<QLineEdit *>(s("db") + field);
}

// The table is opened before the base activation and before the tab's refresh, which reads the
// current client.
void TFdefClientes::FormActivate()
{
    session().FormaActiva = s("FDefClientes");
    maestro_->abre();
    MdiForm::FormActivate();
    // On the documents tab this refreshes the list; on any other it runs MdiForm::FormActivate
    // once more.
    PageControl1Change();
    // A hand-over starts one new client. Coming back to the window later
    // leaves the clerk's work alone: a client being changed is neither saved
    // nor put aside for another new one.
    if (std::exchange(session().AbiertoDesdeForma, false))
        guarded([this] { maestro_->tblclientes().insert(); });
}

void TFdefClientes::PageControl1Change()
{
    if (ui_->PageControl1->currentWidget() == ui_->TabTemplate)
        refreshDocuments();
    else
        MdiForm::FormActivate();
}

// Only a stored current client has its documents listed; while a new one is entered the query gets
// an empty code instead of the one shown for the unsaved client.
void TFdefClientes::refreshDocuments()
{
    const Dataset &tabla = maestro_->tblclientes();
    const QString cliente = tabla.isActive() && tabla.currentIndex() >= 0 && tabla.state() != Dataset::State::Insert
                                ? tabla.text(s("clt_codigo"))
                                : QString();
    // The first call creates the query and its one-column grid; later ones reuse it, closing it
    // before the new code is set and reopening it.
    if (!documentos_) {
        documentos_ = qrytemplate_cliente(FDataModulo().puntoventa(), session().CiaCodigo, cliente, this);
        ui_->DBGrid1->setDataset(documentos_.get(), {GridColumn(s("nombre_documento"), s("DOCUMENTO"), 520, true)});
        ui_->DBGrid1->datasetModel()->setReadOnly(true);
        return;
    }
    documentos_->close();
    documentos_->setParam(s("clt_codigo"), cliente);
    documentos_->open();
}

// What the window shows beside the record's fields is the record's own: the
// descriptions of its codes and, once the documents were shown, its documents.
void TFdefClientes::showDescriptions()
{
    // Every box named in the answer is set, so a field without a code shows its box empty.
    const QHash<QString, QString> cajas = maestro_->descripciones();
    for (auto it = cajas.cbegin(); it != cajas.cend(); ++it)
        if (auto *box = findChild<QLineEdit *>(it.key()))
            box->setText(it.value());
    // The chosen file's name belongs to the previous row and is cleared.
    ui_->editdocumento->clear();
    // The documents follow the row only once their tab has created the list.
    if (documentos_)
        refreshDocuments();
}

// A read-only code box takes the window's button colour as background, so it looks different from
// a box that can be typed in.
void TFdefClientes::setCodeEditable(bool editable)
{
    ui_->DBEdit1->setReadOnly(!editable);
    QPalette colores = ui_->DBEdit1->palette();
    colores.setColor(QPalette::Base, palette().color(editable ? QPalette::Base : QPalette::Button));
    ui_->DBEdit1->setPalette(colores);
}

// Deferred to the event loop so focus is set after the leave or click now running has finished;
// with control as context the call is dropped if the control is destroyed first, and a null
// control is ignored.
void TFdefClientes::returnTo(QWidget *control)
{
    if (control)
        QTimer::singleShot(0, control, [control] {
            control->setFocus(Qt::OtherFocusReason);
            selectWholeText(control);
        });
}

// A code that names nothing throws: the platform says so and keeps the
// focus in the box.
bool TFdefClientes::saleDeCampo(QLineEdit *edit)
{
    Dataset &tabla = maestro_->tblclientes();
    if (!tabla.isActive())
        return true;
    const QString field = Controls::dataField(edit);
    const QString texto = edit->text().trimmed();
    QString caja;
    // A code field finds its own box; the discount, discount days and credit limit fields find the
    // collector's box, whose description is redrawn when they are left.
    for (const auto &[c, box] : MaestroClientes::camposConDescripcion())
        if (c == field || (c == u"cob_codigo" && RefrescanCobrador.contains(field)))
            caja = box;
    if (!caja.isEmpty()) {
        auto *box = findChild<QLineEdit *>(caja);
        box->clear();
        // For those three fields describe is asked about cob_codigo, not the field left, and a
        // blank answer does not hold focus.
        const bool codigo = !RefrescanCobrador.contains(field);
        box->setText(maestro_->describe(codigo ? field : s("cob_codigo")));
        // A code its lookup did not find (and said so) keeps the clerk in
        // its box, to correct it; leaving it again as it is goes on.
        if (codigo && !texto.isEmpty() && box->text().isEmpty())
            returnTo(edit);
        return true;
    }
    // Blank fields pass every check below.
    if (texto.isEmpty())
        return true;
    const QString propio = tabla.text(s("clt_codigo"));
    const QSqlDatabase db = FDataModulo().puntoventa();
    // Only a new client is warned about a phone another client has; a phone changed on an existing
    // client passes.
    if (field == u"clt_telefono") {
        // A number the user accepted is not asked about again for this client.
        if (tabla.state() != Dataset::State::Insert || texto == acceptedPhone_
            || otroClienteCon(db, session().CiaCodigo, field, texto, propio).isEmpty())
            return true;
        if (askYesNo(QStringLiteral("Este telefono ya existe. Desea continuar?"))) {
            acceptedPhone_ = texto;
            return true;
        }
        returnTo(edit);
        return false;
    }
    // An RNC or cédula another client already has is refused outright: that client's code is
    // shown, the box emptied and focus kept.
    if (field == u"clt_rnc" || field == u"clt_cedula") {
        const QString otro = otroClienteCon(db, session().CiaCodigo, field, texto, propio);
        if (otro.isEmpty())
            return true;
        showInformation((field == u"clt_rnc" ? QStringLiteral("Este RNC esta asignado al cliente No.: ")
                                             : QStringLiteral("Esta CEDULA esta asignado al cliente No.: "))
                        + otro);
        edit->clear();
        returnTo(edit);
        return false;
    }
    return true;
}

// The search box opens empty for a code prefix.
void TFdefClientes::btnBuscarClick()
{
    ui_->editclt_codigo->clear();
    showForEntry({ui_->editclt_codigo});
}

// A blank search just closes the box; a prefix moves to the first client whose code begins with
// it, and one that matches nothing keeps the box open with a message.
bool TFdefClientes::editclt_codigoExit()
{
    const QString texto = ui_->editclt_codigo->text();
    if (texto.trimmed().isEmpty()) {
        ui_->editclt_codigo->hide();
        return true;
    }
    bool encontrado = false;
    // If positioning throws, this answers false and the search box keeps focus.
    if (!guarded([&] { encontrado = maestro_->posicionaEn(texto); }))
        return false;
    if (encontrado) {
        ui_->editclt_codigo->hide();
        return true;
    }
    showInformation(QStringLiteral("Cliente no encontrado."));
    returnTo(ui_->editclt_codigo);
    return false;
}

// Only a stored client not being edited takes documents; a cancelled dialog answers an empty name
// and stores nothing.
void TFdefClientes::btnsubirClick()
{
    const Dataset &tabla = maestro_->tblclientes();
    if (tabla.isEditing()) {
        showInformation(QStringLiteral("STOP!!! Antes de subir un documento, debe grabar el cliente."));
        return;
    }
    if (!tabla.isActive() || tabla.currentIndex() < 0)
        return;
    const QString archivo = eligeArchivo();
    if (archivo.isEmpty())
        return;
    ui_->editdocumento->setText(archivo);
    // A name of only spaces is shown but not stored.
    if (archivo.trimmed().isEmpty())
        return;
    // The list is refreshed only after the file was stored; a refusal thrown by
    // GuardaDocumentoCliente skips it.
    guarded([&] {
        GuardaDocumentoCliente(FDataModulo().puntoventa(), session().CiaCodigo, tabla.text(s("clt_codigo")), archivo);
        refreshDocuments();
    });
}

// The selected row of the list gives the company, client, number and name, so the file written is
// the one the clerk sees chosen.
void TFdefClientes::btndescargarClick()
{
    if (!documentos_ || documentos_->isEmpty())
        return;
    ui_->editdocumento->setText(documentos_->text(s("nombre_documento")));
    if (ui_->editdocumento->text().isEmpty())
        return;
    guarded([this] {
        QString ruta;
        try {
            ruta = DescargaDocumentoCliente(FDataModulo().puntoventa(), documentos_->text(s("cia_codigo")),
                                            documentos_->text(s("clt_codigo")), documentos_->integer(s("id")),
                                            documentos_->text(s("nombre_documento")),
                                            carpetaDocumentosDescargados());
        } catch (const RowChanged &refusal) {
            // Deleted by another workstation: it leaves the list.
            if (refusal.gone())
                refreshDocuments();
            // Rethrown so guarded handles the refusal like any other; a changed document that is
            // not gone stays listed.
            throw;
        }
        // The path is shown when the system cannot open the written file.
        if (!abreArchivo(QUrl::fromLocalFile(ruta)))
            showError(QStringLiteral("No se pudo abrir el documento %1.").arg(ruta));
    });
}

// Sends the current client's code to the TFdefprojectos form through the session.
void TFdefClientes::Button1Click()
{
    const Dataset &tabla = maestro_->tblclientes();
    // A client not saved yet has no code of its own: the one shown may go to
    // another workstation's client.
    if (tabla.state() == Dataset::State::Insert) {
        showInformation(QStringLiteral("Antes de crear un proyecto, debe grabar el cliente."));
        return;
    }
    session().AbiertoDesdeForma = true;
    session().ClienteTraspaso = tabla.isActive() && tabla.currentIndex() >= 0 ? tabla.text(s("clt_codigo")) : QString();
    // If the form cannot be opened the flag is cleared, or this window's next activation would
    // start a new client.
    if (!AbreForma(s("TFdefprojectos")))
        session().AbiertoDesdeForma = false;
}

// After a confirmed delete the list is reread, also when the delete was refused because the
// document changed meanwhile.
void TFdefClientes::BitBtn1Click()
{
    if (!documentos_ || documentos_->isEmpty())
        return;
    if (!askYesNo(QStringLiteral("Desea borrar este documento?")))
        return;
    guarded([this] {
        try {
            BorraDocumentoCliente(FDataModulo().puntoventa(), documentos_->text(s("cia_codigo")),
                                  documentos_->text(s("clt_codigo")), documentos_->integer(s("id")),
                                  documentos_->text(s("nombre_documento")));
        } catch (const RowChanged &) {
            refreshDocuments(); // the documents as they stand now
            throw;
        }
        refreshDocuments();
    });
}

// checkBrowseMode comes first so that a refusal throws before the flag is cleared and the table
// closed.
void TFdefClientes::FormClose(QCloseEvent *)
{
    maestro_->tblclientes().checkBrowseMode(); // a refusal keeps the window open
    Session &sesion = session();
    // A hand-over not used by now is dropped with the window.
    sesion.AbiertoDesdeForma = false;
    maestro_->cierra();
    sesion.FormaActiva.clear();
}
