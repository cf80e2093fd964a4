/*
 * Enters, loads, saves and prints material requisitions against the point-of-sale database,
 * through header boxes and a four-column article grid. contenido() gathers what the clerk can
 * change; asentado() records it, with the type and number, after each load, save or clear, so
 * hayCambios() can tell whether unsaved work exists and saveOrDropHeldChanges() can ask before
 * that work is replaced. FormActivate takes the session's hand-over once: a query opens a
 * requisition read-only, and a service request number starts a new one filled by desdeSolicitud.
 * Box-leave handlers fill descriptions and refuse values by throwing UserError or returning false.
 * llenando_ is raised around every grid write the code makes and is handed to PendingCells;
 * graba() passes leida_ to saveRequisition so a save made elsewhere since the read is reported.
 */
#include "prorequisicionmercancia.h"
#include "ui_prorequisicionmercancia.h"

#include "data/datamodulo.h"
#include "data/grid_models.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/flushtyping.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/pendingcells.h"
#include "platform/widgets/required.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Column indexes of sgDetalle, in the order the constructor sets the titles; lineas(),
// llenaRejilla() and the Enter handling all address cells through these.
constexpr int ColArticulo = 0;
constexpr int ColDescripcion = 1;
constexpr int ColReferencia = 2;
constexpr int ColCantidad = 3;

// Today's date in the text form the date box shows and graba() parses back with dateFromText.
QString hoy()
{
    return dateText(Clock::today());
}


} // namespace

TFProRequisicionMercancia::TFProRequisicionMercancia(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFProRequisicionMercancia>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FProRequisicionMercancia"));
    Ui::TFProRequisicionMercancia &u = *ui_;
    // These five code boxes get the lookup tag and can open a lookup; the grid gets the same
    // below.
    for (QLineEdit *box : {u.editTdo_codigo, u.editalm_codigo, u.editcodigo_projecto, u.editcodigo_cliente,
                           u.edittdo_codigo_servicio}) {
        Controls::setTag(box, Controls::LookupTag);
        Controls::setLookupCapable(box);
    }
    StringGrid *grid = u.sgDetalle;
    grid->setTitles({QStringLiteral("Artículo"), QStringLiteral("Descripción del Artículo"),
                     QStringLiteral("Referencia"), QStringLiteral("Cantidad")});
    // One width for each of the four titled columns, matched by index.
    const int widths[] = {80, 317, 149, 70};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setColumnAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->setEditable(true);
    // A single blank row to start typing in; sgDetalleEnter adds the following rows.
    grid->setRowCount(1);
    Controls::setTag(grid, Controls::LookupTag);
    Controls::setLookupCapable(grid);
    // Enter pressed while a cell is being edited reaches the same sgDetalleEnter as the event
    // filter does, inside guarded, so a thrown UserError is shown and does not escape the
    // delegate.
    grid->setItemDelegate(new EnterMovesDelegate(grid, [this] { guarded([this] { sgDetalleEnter(); }); }));
    // Needed for the Ctrl+Delete, Enter and focus handling in eventFilter.
    grid->installEventFilter(this);
    // A line's article is looked up when the clerk typed its code and left
    // it; passing through a code keeps the description and reference shown
    // (a loaded line keeps those it was saved with).
    new PendingCells(*grid, [this] { return llenando_; }, [this](int row, int column) {
        if (column == ColArticulo)
            articuloExit(row);
    });

    // A rule that refuses throws (shown once, the focus back in the box) or
    // answers false (it said why and placed the focus itself).
    onLeave(u.editTdo_codigo, this, [this] { editTdo_codigoExit(); });
    // A requisition is its type and number: another type over the number
    // shown loads that type's requisition when the number is left.
    onLeave({u.editrem_codigo}, {u.editTdo_codigo}, this, [this] { return editrem_codigoExit(); });
    acceptWholeDates(u.editrem_fecha, QStringLiteral("Fecha no válida."));
    onLeave(u.editalm_codigo, this, [this] { editalm_codigoExit(); });
    onLeave(u.editcodigo_projecto, this, [this] { return editcodigo_projectoExit(); });
    onLeave(u.editcodigo_cliente, this, [this] { editcodigo_clienteExit(); });
    onLeave(u.edittdo_codigo_servicio, this, [this] { edittdo_codigo_servicioExit(); });
    connect(u.btnGrabar, &QPushButton::clicked, this, [this] { guarded([this] { btnGrabarClick(); }); });
    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.btnLimpiar, &QPushButton::clicked, this, [this] { guarded([this] { btnLimpiarClick(); }); });

    // The date is filled before asentado(), so a fresh window holding only today's date counts as
    // unchanged.
    u.editrem_fecha->setText(hoy());
    asentado();
}

TFProRequisicionMercancia::~TFProRequisicionMercancia() = default;

// Seven trimmed header values, followed by one tab-joined entry per grid line that has any
// non-blank cell.
QStringList TFProRequisicionMercancia::contenido() const
{
    const Ui::TFProRequisicionMercancia &u = *ui_;
    QStringList values;
    for (const QLineEdit *box : {u.editrem_fecha, u.editalm_codigo, u.editcodigo_projecto,
                                 u.editcodigo_cliente, u.editrem_concepto, u.edittdo_codigo_servicio,
                                 u.editnumero_solicitud_servicio})
        values << box->text().trimmed();
    for (const RequisitionLine &line : lineas()) {
        const QStringList cells{line.articulo, line.descripcion, line.referencia, line.cantidad};
        // Blank rows are left out, so the empty row added after Enter on the last line is not a
        // change; a row holding only "A1" in the article column still counts.
        if (std::any_of(cells.cbegin(), cells.cend(), [](const QString &c) { return !c.trimmed().isEmpty(); }))
            values << cells.join(u'\t');
    }
    return values;
}

void TFProRequisicionMercancia::asentado()
{
    asentado_ = contenido();
    // The key is kept apart so editrem_codigoExit can put it back into the boxes when the held
    // work is to be saved under it.
    tipoAsentado_ = ui_->editTdo_codigo->text().trimmed();
    numeroAsentado_ = ui_->editrem_codigo->text().trimmed();
    LeaveNotice::settleAll(this);
}

// A requisition opened for reading, or one no longer pending, cannot be
// saved: nothing of it is held.
bool TFProRequisicionMercancia::hayCambios() const
{
    // btnGrabar is disabled when muestra() found a lock, so a locked requisition never asks to be
    // saved.
    return !soloLectura_ && ui_->btnGrabar->isEnabled() && contenido() != asentado_;
}

bool TFProRequisicionMercancia::saveOrDropHeldChanges()
{
    if (!hayCambios())
        return true;
    switch (askYesNoCancel(QStringLiteral("¿Desea guardar los cambios?"))) {
    // guarded yields false when graba() throws, for example on an empty required box, and saved
    // stays false when graba() refused; either way false is returned and the held work stays.
    case Messages::Choice::Yes: {
        bool saved = false;
        return guarded([&] { saved = graba(); }) && saved;
    }
    case Messages::Choice::No:
        return true;
    case Messages::Choice::Cancel:
        break;
    }
    // Cancel reaches this point: false tells the caller to keep the current requisition.
    return false;
}

void TFProRequisicionMercancia::muestraBotones(bool visibles)
{
    ui_->btnGrabar->setVisible(visibles);
    ui_->btnImprimir->setVisible(visibles);
}

void TFProRequisicionMercancia::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    s.FormaActiva = QStringLiteral("fprorequisicionmercancia");
    // What the opener handed over is taken now and forgotten, so that
    // coming back to the window never reads it over the user's typing.
    const bool consulta = s.ConsultaRequisicion;
    const QString tipo = s.TipoDocumentoTraspaso;
    const int numero = s.NumeroDocumentoTraspaso;
    // The session fields are cleared before the question is asked, so an answer of Cancel also
    // drops the hand-over.
    if (consulta || numero > 0) {
        s.ConsultaRequisicion = false;
        s.TipoDocumentoTraspaso.clear();
        s.NumeroDocumentoTraspaso = 0;
        // The requisition the clerk left unsaved here is saved or dropped as
        // the clerk answers before another takes its place; Cancelar keeps
        // it, and the hand-over is not taken.
        if (!saveOrDropHeldChanges())
            return;
    }
    if (consulta) {
        Ui::TFProRequisicionMercancia &u = *ui_;
        LimpiaControles(*this);
        u.sgDetalle->setRowCount(1);
        // Grabar is enabled again so a lock from the previous requisition does not carry over;
        // muestra() disables it again if this one is locked.
        u.btnGrabar->setEnabled(true);
        u.editrem_fecha->setText(hoy());
        u.editTdo_codigo->setText(tipo);
        u.editrem_codigo->setText(QString::number(numero));
        // Set before muestra() calls asentado(), so hayCambios() stays false for as long as this
        // requisition is open for reading.
        soloLectura_ = true;
        muestraBotones(false);
        // Called directly to show the type's description; it throws when the type is not a
        // requisition type. busca() throws NoEncontrada when the requisition is missing.
        editTdo_codigoExit();
        RequisitionRead read;
        const Requisition r = busca(read);
        muestra(r, read);
    } else if (numero > 0) {
        soloLectura_ = false;
        muestraBotones(true);
        desdeSolicitud(tipo, numero);
    }
}

// Clears every hand-over field, so a later opening of the window does not take stale values.
void TFProRequisicionMercancia::FormClose(QCloseEvent *)
{
    Session &s = session();
    s.FormaActiva.clear();
    s.ConsultaRequisicion = false;
    s.TipoDocumentoTraspaso.clear();
    s.NumeroDocumentoTraspaso = 0;
    s.ProyectoTraspaso = 0;
}

// A new requisition for the materials of a service request.
void TFProRequisicionMercancia::desdeSolicitud(const QString &tipo, int numero)
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    // The clear resets the grid, leida_ and the snapshot before the request's data is filled in.
    btnLimpiarClick();
    u.edittdo_codigo_servicio->setText(tipo);
    u.editnumero_solicitud_servicio->setText(QString::number(numero));
    edittdo_codigo_servicioExit();
    const Session &s = session();
    const ServiceRequestMaterials m =
        serviceRequestMaterials(FDataModulo().puntoventa(), s.CiaCodigo, s.LocCodigo, tipo, numero);
    // A request without materials leaves the grid empty and the concept "-".
    if (!m.found) {
        u.editrem_concepto->setText(QStringLiteral("-"));
        return;
    }
    u.editrem_concepto->setText(requisitionComment(tipo, numero, m.tecnico));
    llenaRejilla(m.lines);
    u.editcodigo_projecto->setText(m.proyecto);
    // A closed project is reported here; its false result does not stop the remaining steps.
    editcodigo_projectoExit();
    // The hand-over was acted on; it stays unsaved until "Grabar".
    LeaveNotice::settleAll(this);
}

bool TFProRequisicionMercancia::eventFilter(QObject *watched, QEvent *event)
{
    StringGrid *grid = ui_->sgDetalle;
    if (watched == grid) {
        if (event->type() == QEvent::FocusIn)
            session().CampoBusquedaGrid = QStringLiteral("art_codigo");
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Ctrl+Delete removes the current row, with llenando_ raised so the removal is not
            // taken as typing; the key is consumed even when there is no current row.
            if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
                if (grid->currentRow() >= 0) {
                    llenando_ = true;
                    BorraFilaGrid(*grid->model(), grid->currentRow(), false);
                    llenando_ = false;
                }
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                guarded([this] { sgDetalleEnter(); });
                return true;
            }
        }
    }
    return MdiForm::eventFilter(watched, event);
}

void TFProRequisicionMercancia::editTdo_codigoExit()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    const QString codigo = u.editTdo_codigo->text().trimmed();
    // An empty type only clears its description; no type check is made.
    if (codigo.isEmpty()) {
        u.editdocumento->clear();
        return;
    }
    QSqlRecord fila;
    u.editdocumento->setText(BuscaDocumento(codigo, &fila));
    // The description stays shown when the type is refused.
    if (fila.value(QStringLiteral("tdo_tipo")).toString().trimmed() != u"RM")
        throw UserError(RequisitionText::TipoNoValido);
}

// Another number loads that requisition; what is unsaved of the one shown
// is first saved under its own key or dropped, as the clerk answers
// (Cancelar keeps it, with its type and number back in the boxes).
bool TFProRequisicionMercancia::editrem_codigoExit()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    const QString pedido = u.editrem_codigo->text().trimmed();
    if (pedido.isEmpty())
        return true;
    RequisitionRead read;
    // Looked up before anything is asked: an unknown number throws NoEncontrada and leaves the
    // held work untouched.
    const Requisition r = busca(read);
    if (hayCambios()) {
        // What is held is saved under its own key, if the clerk says so.
        const QString tipo = u.editTdo_codigo->text();
        u.editTdo_codigo->setText(tipoAsentado_);
        u.editrem_codigo->setText(numeroAsentado_);
        if (!saveOrDropHeldChanges()) {
            editTdo_codigoExit(); // the held type's description back too
            LeaveNotice::settle(u.editTdo_codigo);
            u.editrem_codigo->setFocus();
            return true;
        }
        u.editTdo_codigo->setText(tipo);
        u.editrem_codigo->setText(pedido);
    }
    muestra(r, read);
    return true;
}

void TFProRequisicionMercancia::editalm_codigoExit()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    if (u.editalm_codigo->text().trimmed().isEmpty()) {
        u.editAlmacen->clear();
        return;
    }
    // Cleared before the lookup, so a code that BuscaAlmacen refuses leaves no stale description.
    u.editAlmacen->clear();
    u.editAlmacen->setText(BuscaAlmacen(u.editalm_codigo->text().trimmed()));
}

// A closed project is refused: said once each time the box is left with it.
bool TFProRequisicionMercancia::editcodigo_projectoExit()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    // Cleared first for the same reason: a refused project code leaves the description empty.
    u.editprojecto->clear();
    const QString codigo = u.editcodigo_projecto->text().trimmed();
    if (codigo.isEmpty())
        return true;
    QSqlRecord fila;
    u.editprojecto->setText(BuscaProjecto(codigo, &fila));
    if (fila.value(QStringLiteral("codigo_status_projecto")).toInt() == 6) {
        showInformation(QStringLiteral("Este proyecto está cerrado."));
        u.editcodigo_projecto->setFocus();
        return false;
    }
    // The project's client replaces whatever client was typed.
    u.editcodigo_cliente->setText(fila.value(QStringLiteral("codigo_cliente")).toString());
    editcodigo_clienteExit();
    return true;
}

void TFProRequisicionMercancia::editcodigo_clienteExit()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    u.editcliente->clear();
    if (!u.editcodigo_cliente->text().trimmed().isEmpty())
        u.editcliente->setText(BuscaCliente(u.editcodigo_cliente->text().trimmed()));
}

void TFProRequisicionMercancia::edittdo_codigo_servicioExit()
{
    describeNow(ui_->edittdo_codigo_servicio, ui_->edittdoservicio, [](const QString &c) { return BuscaDocumento(c); });
}

void TFProRequisicionMercancia::articuloExit(int row)
{
    StringGrid *grid = ui_->sgDetalle;
    // cell() and setCell() take the column first; setCurrentCell takes the row first.
    const QString codigo = grid->cell(ColArticulo, row).trimmed();
    if (codigo.isEmpty())
        return;
    const Session &s = session();
    const std::optional<RequisitionLine> articulo =
        requisitionArticle(FDataModulo().puntoventa(), s.CiaCodigo, s.TpiCodigo, codigo);
    // Raised so these writes are not taken as typing.
    llenando_ = true;
    if (articulo) {
        grid->setCell(ColDescripcion, row, articulo->descripcion);
        grid->setCell(ColReferencia, row, articulo->referencia);
        llenando_ = false;
        return;
    }
    llenando_ = false;
    if (askYesNo(QStringLiteral("Código no encontrado. Desea Continuar ?")))
        return; // kept without description, as the clerk chose
    // Back in the cell, also when a save looked the code up: the clerk
    // corrects it there.
    llenando_ = true;
    grid->setCurrentCell(row, ColArticulo);
    llenando_ = false;
    grid->setFocus(Qt::OtherFocusReason);
    throw UserError(QStringLiteral("Código no encontrado."));
}

void TFProRequisicionMercancia::sgDetalleEnter()
{
    StringGrid *grid = ui_->sgDetalle;
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    if (row < 0)
        return;
    // Enter moves right until it reaches Cantidad; there the line is checked before the cursor
    // moves down.
    if (col < ColCantidad) {
        grid->setCurrentCell(row, col + 1);
        return;
    }
    if (grid->cell(ColDescripcion, row).trimmed().isEmpty())
        throw UserError(QStringLiteral("Debe especificar un articulo"));
    if (ValorNumerico(grid->cell(ColCantidad, row)) <= 0)
        throw UserError(QStringLiteral("Debe especificar una cantidad."));
    // Only the last row grows the grid: with rows 0 and 1, Enter on row 1's quantity makes three
    // rows and moves to row 2's article.
    if (row == grid->rowCount() - 1)
        grid->setRowCount(row + 2);
    grid->setCurrentCell(row + 1, ColArticulo);
}

void TFProRequisicionMercancia::llenaRejilla(const QList<RequisitionLine> &lines)
{
    StringGrid *grid = ui_->sgDetalle;
    llenando_ = true;
    grid->clearRows();
    // One extra blank row for typing: three lines give four rows.
    grid->setRowCount(int(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r) {
        grid->setCell(ColArticulo, r, lines[r].articulo);
        grid->setCell(ColDescripcion, r, lines[r].descripcion);
        grid->setCell(ColReferencia, r, lines[r].referencia);
        grid->setCell(ColCantidad, r, lines[r].cantidad);
    }
    llenando_ = false;
}

QList<RequisitionLine> TFProRequisicionMercancia::lineas() const
{
    const StringGrid *grid = ui_->sgDetalle;
    QList<RequisitionLine> lines;
    // Every row is returned, blank ones included; contenido() skips the blank ones.
    for (int r = 0; r < grid->rowCount(); ++r)
        lines << RequisitionLine{grid->cell(ColArticulo, r), grid->cell(ColDescripcion, r),
                                 grid->cell(ColReferencia, r), grid->cell(ColCantidad, r)};
    return lines;
}

Requisition TFProRequisicionMercancia::busca(RequisitionRead &read) const
{
    const Ui::TFProRequisicionMercancia &u = *ui_;
    const Session &s = session();
    bool ok = false;
    // A number that is not an integer skips the load and ends in NoEncontrada.
    const int numero = u.editrem_codigo->text().trimmed().toInt(&ok);
    const std::optional<Requisition> r =
        ok ? loadRequisition(FDataModulo().puntoventa(),
                             {s.CiaCodigo, s.LocCodigo, u.editTdo_codigo->text().trimmed(), numero}, &read)
           : std::nullopt;
    if (!r)
        throw UserError(RequisitionText::NoEncontrada);
    return *r;
}

void TFProRequisicionMercancia::muestra(const Requisition &r, const RequisitionRead &read)
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    // Kept so the next saveRequisition can compare against this read.
    leida_ = read;
    // A non-empty lock text is shown, and saving is disabled until the window is cleared or
    // another requisition is activated through a query.
    if (const QString lock = requisitionLock(r.estado); !lock.isEmpty()) {
        showInformation(lock);
        u.btnGrabar->setEnabled(false);
    }
    u.editrem_fecha->setText(dateText(r.fecha));
    u.editrem_concepto->setText(r.concepto);
    u.editalm_codigo->setText(r.almacen);
    editalm_codigoExit();
    u.editcodigo_projecto->setText(r.proyecto);
    editcodigo_projectoExit();
    // The stored client is set after the project, because editcodigo_projectoExit writes the
    // project's client into this box.
    u.editcodigo_cliente->setText(r.cliente);
    editcodigo_clienteExit();
    u.edittdo_codigo_servicio->setText(r.tipoServicio);
    edittdo_codigo_servicioExit();
    // A stored 0 is shown as a blank box.
    u.editnumero_solicitud_servicio->setText(r.numeroServicio > 0 ? QString::number(r.numeroServicio) : QString());
    llenaRejilla(r.lines);
    // The loaded requisition becomes the unchanged state.
    asentado();
}

void TFProRequisicionMercancia::btnGrabarClick()
{
    graba();
}

bool TFProRequisicionMercancia::graba()
{
    // When pending typing cannot be committed, nothing is saved.
    if (!flushTyping(*this))
        return false;
    Ui::TFProRequisicionMercancia &u = *ui_;
    requireFilled({{u.editTdo_codigo, "Debe especificar un tipo de documento"},
                      {u.editrem_fecha, "Debe especificar una fecha."},
                      {u.editalm_codigo, "Debe especificar un almacén."},
                      {u.editcodigo_projecto, "Debe especificar un Projecto"}});
    const Session &s = session();
    Requisition r;
    // Number 0 means a new requisition; the number saveRequisition returns is shown after the
    // save.
    r.key = {s.CiaCodigo, s.LocCodigo, u.editTdo_codigo->text().trimmed(), 0};
    if (!u.editrem_codigo->text().trimmed().isEmpty()) {
        bool ok = false;
        r.key.rem = u.editrem_codigo->text().trimmed().toInt(&ok);
        // Values such as "abc" or "-3" are refused, with the focus placed in the number box.
        if (!ok || r.key.rem <= 0) {
            u.editrem_codigo->setFocus();
            throw UserError(QStringLiteral("\"%1\" no es un número de transacción válido.")
                                .arg(u.editrem_codigo->text().trimmed()));
        }
    }
    try {
        r.fecha = dateFromText(u.editrem_fecha->text().trimmed());
    } catch (const UserError &) {
        u.editrem_fecha->setFocus();
        throw UserError(QStringLiteral("Fecha no válida."));
    }
    r.almacen = u.editalm_codigo->text().trimmed();
    r.proyecto = u.editcodigo_projecto->text().trimmed();
    r.cliente = u.editcodigo_cliente->text().trimmed();
    r.concepto = u.editrem_concepto->text();
    r.tipoServicio = u.edittdo_codigo_servicio->text().trimmed();
    // A blank request number becomes 0.
    r.numeroServicio = u.editnumero_solicitud_servicio->text().trimmed().toInt();
    r.lines = lineas();
    try {
        // leida_ changes only on success; after a refusal the previous read stays for the next
        // attempt.
        leida_ = saveRequisition(FDataModulo().puntoventa(), r, s.TpiCodigo, leida_);
    } catch (const RowChanged &e) {
        // Another workstation saved it since it was read: the clerk's edit stays on screen.
        showError(e.message());
        return false;
    } catch (const UserError &e) {
        showError(e.message());
        showInformation(RequisitionText::Cancelado);
        return false;
    }
    // Shows the number the save assigned to a new requisition.
    u.editrem_codigo->setText(QString::number(leida_.key.rem));
    asentado();
    showInformation(RequisitionText::Terminado);
    return true;
}

void TFProRequisicionMercancia::btnImprimirClick()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    requireFilled({{u.editTdo_codigo, "Debe especificar un tipo de documento."},
                      {u.editrem_codigo, "Debe especificar un número de transacción."},
                      {u.editcodigo_projecto, "Debe especificar un Projecto"}});
    const Session &s = session();
    // The stored requisition is printed, not the screen; a non-numeric number gives 0, finds no
    // rows and throws NoEncontrada.
    const int numero = u.editrem_codigo->text().trimmed().toInt();
    const report::TableRows rows = requisitionPrintRows(
        FDataModulo().puntoventa(), {s.CiaCodigo, s.LocCodigo, u.editTdo_codigo->text().trimmed(), numero});
    if (rows.rowCount() == 0)
        throw UserError(RequisitionText::NoEncontrada);
    report::OutputOptions options;
    options.caption = windowTitle();
    report::present(std::make_shared<report::ReportJob>(
        requisitionDocument(rows, u.editcodigo_projecto->text() + u' ' + u.editprojecto->text(),
                            u.editcodigo_cliente->text() + u' ' + u.editcliente->text(), Clock::now()),
        options));
}

void TFProRequisicionMercancia::btnLimpiarClick()
{
    Ui::TFProRequisicionMercancia &u = *ui_;
    LimpiaControles(*this);
    // Forgetting the last read lets the next save start a new requisition.
    leida_ = {};
    llenando_ = true;
    u.sgDetalle->clearRows();
    u.sgDetalle->setRowCount(1);
    llenando_ = false;
    // Undoes a lock left by a loaded requisition.
    u.btnGrabar->setEnabled(true);
    muestraBotones(!soloLectura_); // a requisition opened for reading stays so
    u.editrem_fecha->setText(hoy());
    // The cleared window, holding today's date, becomes the unchanged state.
    asentado();
    u.editTdo_codigo->setFocus();
}
