/*
 * Runs a project window in one of two modes, creation or administration, over a ProjectEditor that
 * holds the project and its six line lists. The constructor binds the project's fields to boxes
 * through a Binder, opens lookup lists through lista(), builds the six grids' columns and pairs
 * each grid with its dataset in rejillas_. Leaving the search, client and quotation boxes runs
 * checks through onLeave; focoCambia, fed by every application-wide focus change, saves pending
 * rows as the focus moves between grids. Printing gives either a previewed document or a ticket.
 */
#include "defprojectos.h"

#include "ui_defprojectos.h"
#include "workorders/work_order_report.h"
#include "workorders/work_order_ticket.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "invoices/framefacturaspendientes.h"

#include <QApplication>

namespace {

// True when widget is contenedor itself or one of its descendants; a null widget is never inside.
bool dentro(const QWidget *widget, const QWidget *contenedor)
{
    return widget && (widget == contenedor || contenedor->isAncestorOf(widget));
}

} // namespace

TFdefprojectos::TFdefprojectos(Modo modo, QWidget *parent)
    : MdiForm(parent), modo_(modo), ui_(std::make_unique<Ui::TFdefprojectos>())
{
    ui_->setupUi(this);
    // The mode changes the object name, the title, the editor's flags, the column sets and which
    // tabs and frames exist.
    const bool admin = modo_ == Modo::Administracion;
    setObjectName(admin ? QStringLiteral("FAdministracionProjectos") : QStringLiteral("Fdefprojectos"));
    if (admin)
        setWindowTitle(QStringLiteral("Administración de Orden/Projectos"));

    // The editor is built before any binding, since every box binds to its project dataset.
    editor_ = new ProjectEditor(FDataModulo().puntoventa(), sessionProjectScope(),
                                {admin, session().UsrAdministrador}, this);
    Dataset &p = editor_->projecto();
    binder_ = new Binder(&p, this);
    binder_->bind(ui_->DBEdit1, QStringLiteral("codigo_proyecto"));
    binder_->bind(ui_->DBEdit2, QStringLiteral("descripcion"));
    binder_->setCaption(QStringLiteral("descripcion"), QStringLiteral("Projecto")); // beside the number, on its label's row
    // Each lookup takes the box, the project field, the list, and the list's key and shown fields.
    binder_->bindLookup(ui_->DBLookupComboBox5, QStringLiteral("codigo_tipo_proyecto"), lista(LookupList::TiposProyectos),
                        QStringLiteral("codigo_tipo_projecto"), QStringLiteral("descripcion"));
    binder_->bind(ui_->DBEdit3, QStringLiteral("fecha_inicio_estimada"));
    binder_->bind(ui_->DBEdit5, QStringLiteral("fecha_fin_estimada"));
    binder_->bind(ui_->DBEdit6, QStringLiteral("hora_inicio_estimada"));
    binder_->bind(ui_->DBEdit8, QStringLiteral("hora_fin_estimada"));
    binder_->bind(ui_->DBEdit7, QStringLiteral("cantidad_estimada"));
    binder_->bindLookup(ui_->DBLookupComboBox1, QStringLiteral("codigo_unidad_medida"), lista(LookupList::UnidadesMedida),
                        QStringLiteral("unm_codigo"), QStringLiteral("unm_descripcion"));
    // A document-type list of its own, filtered to rows whose tdo_tipo is CF, so the filter
    // reaches no other lookup.
    Dataset *documentos = lista(LookupList::TiposDocumentos);
    documentos->filterBy([](const RowView &row) { return row.text(QStringLiteral("tdo_tipo")) == u"CF"; });
    binder_->bindLookup(ui_->DBLookupComboBox3, QStringLiteral("codigo_tipo_documento"), documentos,
                        QStringLiteral("tdo_codigo"), QStringLiteral("tdo_descripcion"));
    binder_->bind(ui_->DBEdit10, QStringLiteral("numero_documento"));
    binder_->bind(ui_->editclt_codigo, QStringLiteral("codigo_cliente"));
    binder_->bind(ui_->DBEdit4, QStringLiteral("fecha_fin_garantia"));
    binder_->bind(ui_->DBEdit18, QStringLiteral("costo_estimado"));
    binder_->bindLookup(ui_->DBLookupComboBox2, QStringLiteral("codigo_moneda"), lista(LookupList::Monedas),
                        QStringLiteral("mon_codigo"), QStringLiteral("mon_descripcion"));
    // One resources list serves both the responsible and the technician combos.
    Dataset *recursos = lista(LookupList::Recursos);
    binder_->bindLookup(ui_->DBLookupComboBox4, QStringLiteral("codigo_recurso"), recursos,
                        QStringLiteral("codigo_recurso"), QStringLiteral("descripcion"));
    binder_->bindLookup(ui_->DBLookupComboBox7, QStringLiteral("codigo_recurso_tecnico"), recursos,
                        QStringLiteral("codigo_recurso"), QStringLiteral("descripcion"));
    binder_->bind(ui_->DBAdvMemo1, QStringLiteral("comentario_ventas"));
    binder_->bindLookup(ui_->DBLookupComboBox6, QStringLiteral("codigo_status_projecto"),
                        lista(LookupList::StatusProjectos), QStringLiteral("codigo_status_projecto"),
                        QStringLiteral("descripcion"));
    binder_->bind(ui_->DBAdvMemo3, QStringLiteral("email"));
    binder_->bind(ui_->DBAdvMemo2, QStringLiteral("observacion"));

    // The number, the client's name, the cost (the sum of the phases' costs
    // as stored) and the quotation's comment are shown only; the status is
    // set by the process windows and the phase board.
    for (QLineEdit *shown : {ui_->DBEdit1, ui_->editcliente, ui_->DBEdit18}) {
        // Shown boxes take no typing and no Tab stop, and are painted grey.
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
        shown->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    }
    // A click on the cost takes the focus, so that keys typed then go into
    // no other box.
    ui_->DBEdit18->setFocusPolicy(Qt::ClickFocus);
    ui_->DBAdvMemo1->setReadOnly(true);
    ui_->DBLookupComboBox6->setEnabled(false);
    Controls::setLookupCapable(ui_->DBEdit1);
    Controls::setLookupCapable(ui_->editclt_codigo);
    // editcodigo_projecto is the project-number search box; it stays hidden until btnBuscar puts
    // it in the place of DBEdit1.
    Controls::setLookupCapable(ui_->editcodigo_projecto);
    ui_->editcodigo_projecto->hide();

    // The grids are set up before the articles tab is removed, so its grid is prepared and kept in
    // rejillas_ in both modes, though creation mode never shows it.
    preparaRejillas();
    if (!admin)
        ui_->PageControl4->removeTab(ui_->PageControl4->indexOf(ui_->tabArticulos));
    // Administration opens on the activities tab, creation on the materials tab.
    ui_->PageControl2->setCurrentWidget(admin ? ui_->tabActividades : ui_->tabMateriales);

    connect(ui_->btnBuscar, &QToolButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    // onLeave runs each check when the focus leaves its box; the lambdas pass on the check's
    // result.
    onLeave(ui_->editcodigo_projecto, this, [this] { return buscaProjecto(); });
    onLeave(ui_->editclt_codigo, this, [this] { return clienteSale(); });
    onLeave(ui_->DBEdit10, this, [this] { return cotizacionSale(); });
    connect(ui_->btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    // The pending-invoices frame exists only in creation mode, which is why the clientChecked
    // handler tests it for null.
    if (!admin) {
        FrameFacturasPendientes1 = new TFrameFacturasPendientes(this);
        FrameFacturasPendientes1->move(217, 60);
    }
    connect(editor_, &ProjectEditor::clientNamed, ui_->editcliente, &QLineEdit::setText);
    // A "No" to the client's open projects goes back to the client code,
    // whether the client was typed or came with a quotation.
    connect(editor_, &ProjectEditor::clientChecked, this, [this](ProjectEditor::ClientCheck result) {
        if (result == ProjectEditor::ClientCheck::OpenProjects)
            ui_->editclt_codigo->setFocus();
        // Pending invoices open the frame for the client the editor reports, raised to the front;
        // in administration mode nothing is shown.
        if (result == ProjectEditor::ClientCheck::PendingInvoices && FrameFacturasPendientes1) {
            FrameFacturasPendientes1->abre(editor_->clientWithInvoices());
            FrameFacturasPendientes1->show();
            FrameFacturasPendientes1->raise();
        }
    });
    // The phase tabs are enabled or disabled again whenever the project changes state or moves to
    // another row.
    connect(&p, &Dataset::stateChanged, this, [this] { habilitaFases(); });
    connect(&p, &Dataset::currentChanged, this, [this] { habilitaFases(); });
    // The binder settles the quotation number with every row it shows; a
    // quotation the project names but that was not imported into it (one
    // refused while it was open) stays to be imported: leaving the box, also
    // without retyping it, tries again.
    const auto cotizacionPendiente = [this] {
        guarded([this] {
            // cotizacionLeida_ marks a number that came with the project rather than typed, set
            // when the editor still has a quotation to import for it. Unsettling the box's
            // LeaveNotice makes the next leave run cotizacionSale even though the text was not
            // edited.
            cotizacionLeida_ = editor_->quotationPending();
            if (cotizacionLeida_)
                LeaveNotice::of(ui_->DBEdit10).unsettle();
        });
    };
    // Typing in the box makes the number the user's own, so a failing import is then thrown out of
    // cotizacionSale instead of being caught.
    connect(ui_->DBEdit10, &QLineEdit::textEdited, this, [this] { cotizacionLeida_ = false; });
    connect(&p, &Dataset::reset, this, cotizacionPendiente);
    connect(&p, &Dataset::currentChanged, this, cotizacionPendiente);
    // Every state but Edit, a save, a cancel or an insert, rechecks the pending quotation;
    // entering Edit does not.
    connect(&p, &Dataset::stateChanged, this, [cotizacionPendiente](Dataset::State state) {
        if (state != Dataset::State::Edit)
            cotizacionPendiente();
    });
    // Every focus change in the application arrives here; focoCambia ignores those outside this
    // window.
    connect(qApp, &QApplication::focusChanged, this, &TFdefprojectos::focoCambia);

    setNavigatorDataset(&p);
    // Entering the general tab gives the navigator back to the project, as
    // entering a grid gives it the grid's rows.
    bindNavigatorToGrid(ui_->tabGenerales, &p, false);
    // The project opens once every signal is connected, so its first rows already drive
    // habilitaFases and the quotation check; habilitaFases is also called directly so the tabs are
    // set even if opening emits neither signal.
    guarded([this] { editor_->open(); });
    habilitaFases();
}

// The focus moves as the children go, after this: the window no longer follows it.
TFdefprojectos::~TFdefprojectos()
{
    disconnect(qApp, &QApplication::focusChanged, this, &TFdefprojectos::focoCambia);
}

Dataset *TFdefprojectos::lista(LookupList which)
{
    // Each call opens a fresh lookup dataset, passing this window, and keeps it in listas_ for the
    // window's life; callers get a raw pointer to it. Two calls for the same list open two
    // datasets, as happens here for UnidadesMedida.
    listas_.push_back(FDataModulo().openLookup(which, this));
    return listas_.back().get();
}

void TFdefprojectos::preparaRejillas()
{
    const bool admin = modo_ == Modo::Administracion;
    // These two lists are shared by the columns the lambdas below build for several grids.
    Dataset *unidades = lista(LookupList::UnidadesMedida);
    Dataset *articulos = lista(LookupList::Articulos);
    const auto unidad = [&](const QString &title) {
        return GridColumn::lookup(QStringLiteral("codigo_unidad_medida"), title, unidades, QStringLiteral("unm_codigo"),
                                  QStringLiteral("unm_descripcion"));
    };
    const auto descripcionArticulo = [&](const QString &title) {
        GridColumn c = GridColumn::lookup(QStringLiteral("codigo_articulo"), title, articulos,
                                          QStringLiteral("art_codigo"), QStringLiteral("art_descripcion"));
        c.readOnly = true;
        c.width = 220;
        return c;
    };
    // derecha makes a plain column, without lookup, from a Latin-1 field name and a title.
    const auto derecha = [](const char *field, const QString &title) { return GridColumn(QString::fromLatin1(field), title); };

    const QList<GridColumn> fases{
        GridColumn::lookup(QStringLiteral("codigo_fase"), QStringLiteral("Fase"), lista(LookupList::Fases),
                           QStringLiteral("codigo_fase"), QStringLiteral("descripcion")),
        derecha("fecha_inicio_estimada", QStringLiteral("Fecha Inicio")),
        derecha("fecha_fin_estimada", QStringLiteral("Fecha Fin")),
        derecha("hora_inicio_estimada", QStringLiteral("Hora Inicio")),
        derecha("hora_fin_estimada", QStringLiteral("Hora Fin")),
        derecha("cantidad_estimada", QStringLiteral("Cantidad")),
        unidad(QStringLiteral("Unidad")),
        GridColumn::lookup(QStringLiteral("codigo_recurso"), QStringLiteral("Responsable"), lista(LookupList::Recursos),
                           QStringLiteral("codigo_recurso"), QStringLiteral("descripcion")),
        [&] {
            GridColumn c = GridColumn::lookup(QStringLiteral("codigo_status_fase"), QStringLiteral("Status"),
                                              lista(LookupList::StatusFases), QStringLiteral("codigo_status_fase"),
                                              QStringLiteral("descripcion"));
            c.readOnly = true; // set by the process windows and the phase board
            return c;
        }(),
        derecha("costo_estimado", QStringLiteral("Costo")),
        derecha("facturable", QStringLiteral("Facturable")),
    };
    const QList<GridColumn> actividades{
        GridColumn::lookup(QStringLiteral("codigo_actividad"), QStringLiteral("Descripción de la Actividad"),
                           lista(LookupList::Actividades), QStringLiteral("codigo_actividad"),
                           QStringLiteral("descripcion")),
        derecha("cantidad_estimada", QStringLiteral("Cantidad")),
        unidad(QStringLiteral("Unidad de Medida")),
        derecha("costo_unitario", QStringLiteral("Costo Unitario")),
        derecha("costo_estimado", QStringLiteral("Costo Total")),
    };
    // Lines priced by dimensions: code, description, pieces and their
    // dimensions, quantity, unit cost, total and price.
    const auto porDimensiones = [&](const QString &codigo, const QString &descripcion, const char *total,
                                    const QString &tituloTotal) {
        // Used twice, differing only in titles and the total field: creation-mode materials total
        // into costo_estimado, project articles into costo_total_estimado.
        return QList<GridColumn>{{QStringLiteral("codigo_articulo"), codigo},
                                 descripcionArticulo(descripcion),
                                 derecha("cantidad_dimension", QStringLiteral("Unidades")),
                                 derecha("largo", QStringLiteral("Largo")),
                                 derecha("ancho", QStringLiteral("Ancho")),
                                 derecha("alto", QStringLiteral("Alto")),
                                 derecha("cantidad_estimada", QStringLiteral("Cantidad")),
                                 derecha("costo_unitario", QStringLiteral("Costo Unitario")),
                                 derecha(total, tituloTotal),
                                 derecha("precio_venta", QStringLiteral("Precio"))};
    };
    // Administration gets a plain material list; creation prices materials by dimensions.
    const QList<GridColumn> materiales =
        admin ? QList<GridColumn>{{QStringLiteral("codigo_articulo"), QStringLiteral("Código")},
                                  descripcionArticulo(QStringLiteral("Descripción del Material")),
                                  unidad(QStringLiteral("Unidad de Medida")),
                                  derecha("cantidad_estimada", QStringLiteral("Cantidad")),
                                  derecha("costo_unitario", QStringLiteral("Costo Unitario")),
                                  derecha("costo_estimado", QStringLiteral("Costo Estimado"))}
              : porDimensiones(QStringLiteral("Código"), QStringLiteral("Descripción del Material"), "costo_estimado",
                               QStringLiteral("Costo Estimado"));
    const QList<GridColumn> servicios{
        {QStringLiteral("codigo_articulo"), QStringLiteral("Código")},
        descripcionArticulo(QStringLiteral("Descripción del Servicio")),
        unidad(QStringLiteral("Unidad de Medida")),
        derecha("cantidad_estimada", QStringLiteral("Cantidad ")),
        derecha("costo_unitario_estimado", QStringLiteral("Costo Unitario")),
        derecha("costo_total_estimado", QStringLiteral("Costo Total Estimado")),
    };
    const QList<GridColumn> otros{
        GridColumn::lookup(QStringLiteral("codigo_otro_costo_gasto"), QStringLiteral("Descripción"),
                           lista(LookupList::OtrosCostosGastos), QStringLiteral("codigo_otro_costo_gasto"),
                           QStringLiteral("descripcion")),
        unidad(QStringLiteral("Unidad de Medida")),
        derecha("cantidad_estimada", QStringLiteral("Cantidad Estimada")),
        derecha("costo_unitario", QStringLiteral("Costo Unitario")),
        derecha("costo_estimado", QStringLiteral("Costo Total Estimado")),
    };
    const QList<GridColumn> articulosProyecto =
        porDimensiones(QStringLiteral("Producto"), QStringLiteral("Descripcion del Producto"), "costo_total_estimado",
                       QStringLiteral("Costo Total Estimado"));

    // Each grid is paired with the editor dataset it shows; columnas below is indexed alongside
    // this list, so the two orders must match.
    rejillas_ = {{ui_->dbgFases, &editor_->fases()},
                 {ui_->DBGrid1, &editor_->actividades()},
                 {ui_->dbgMateriales, &editor_->materiales()},
                 {ui_->dbgsercicio, &editor_->servicios()},
                 {ui_->dbgOtrosCostosGastos, &editor_->otrosCostos()},
                 {ui_->dbgarticulo_projecto, &editor_->articulos()}};
    const QList<GridColumn> *columnas[] = {&fases, &actividades, &materiales, &servicios, &otros, &articulosProyecto};
    for (size_t i = 0; i < rejillas_.size(); ++i) {
        auto [grid, ds] = rejillas_[i];
        grid->setDataset(ds, *columnas[i]);
        grid->setEnterAsTab(false);
        grid->setTabStartsRows(!editor_->refusesNewRows(*ds));
        Controls::setLookupCapable(grid);
        // Entering a grid hands the window's navigator to its dataset, as tabGenerales does for
        // the project.
        bindNavigatorToGrid(grid, ds, grid == ui_->dbgOtrosCostosGastos);
    }
    // A value typed or chosen in a line works out the line, whatever key or
    // click ended the typing; a line only passed through is left as it is.
    connect(ui_->dbgMateriales, &DataGrid::committed, this, [this](const QString &field) {
        // Material lines are worked out only in creation mode; a committed article code first
        // fills in what follows from the article, and every committed field then recalculates the
        // line.
        if (modo_ != Modo::Creacion)
            return;
        guarded([this, &field] {
            if (field.compare(QStringLiteral("codigo_articulo"), Qt::CaseInsensitive) == 0)
                editor_->materialArticleChosen();
            editor_->recalculateMaterial();
        });
    });
    // Any committed field of a project article recalculates the line and then its price, in either
    // mode.
    connect(ui_->dbgarticulo_projecto, &DataGrid::committed, this, [this] {
        guarded([this] {
            editor_->recalculateArticle();
            editor_->projectArticlePrice();
        });
    });
}

void TFdefprojectos::FormActivate()
{
    // The base activation runs first; then the editor takes what was handed over to this window.
    MdiForm::FormActivate();
    guarded([this] { editor_->takeHandOver(); });
}

void TFdefprojectos::habilitaFases()
{
    // Both page controls follow the one flag from the editor.
    const bool on = editor_->phasesEnabled();
    ui_->PageControl4->setEnabled(on);
    ui_->PageControl2->setEnabled(on);
}

// Entering a grid saves what is pending elsewhere; leaving it saves its own
// row. A dialog or another window taking the focus leaves rows as they are,
// and the focus coming back to where it was moves nothing: a save refused
// with a message is not tried again as the message closes.
void TFdefprojectos::focoCambia(QWidget *antes, QWidget *ahora)
{
    // Changes that end outside the window, in a dialog or another window, are ignored, and
    // ultimoFoco_ keeps the last widget inside.
    if (!dentro(ahora, this))
        return;
    // Focus coming back from outside counts as coming from ultimoFoco_, so returning to the same
    // widget after a message box stops at the next test with nothing saved.
    if (!dentro(antes, this))
        antes = ultimoFoco_;
    ultimoFoco_ = ahora;
    if (antes == ahora)
        return;
    // Leaving a grid puts its dataset back in browse mode, saving its row. From a cell of dbgFases
    // to DBGrid1, the phases are saved here, then the loop below saves the project and every
    // dataset but the activities.
    for (auto [grid, ds] : rejillas_) {
        if (dentro(antes, grid) && !dentro(ahora, grid))
            guarded([ds = ds] { ds->checkBrowseMode(); });
    }
    // Leaves are handled before entries, so the left grid's row is settled before the others are.
    for (auto [grid, ds] : rejillas_) {
        if (dentro(ahora, grid) && !dentro(antes, grid)) {
            guarded([this, ds = ds] {
                editor_->projecto().checkBrowseMode();
                for (auto [otherGrid, other] : rejillas_)
                    if (other != ds)
                        other->checkBrowseMode();
            });
        }
    }
}

// An edit in progress is dropped before the search box replaces DBEdit1.
void TFdefprojectos::btnBuscarClick()
{
    if (editor_->projecto().isEditing())
        editor_->projecto().cancel();
    ui_->DBEdit1->hide();
    showForEntry({ui_->editcodigo_projecto});
}

// A number not found keeps the search box, with the focus, for another.
bool TFdefprojectos::buscaProjecto()
{
    // A hidden search box has nothing to search.
    if (!ui_->editcodigo_projecto->isVisible())
        return true;
    const QString texto = ui_->editcodigo_projecto->text().trimmed();
    // An empty box just swaps back to the project number. A text such as 12a is not an integer and
    // throws; a number the editor cannot find throws too, and both leave the box shown.
    if (!texto.isEmpty()) {
        bool ok = false;
        const int numero = texto.toInt(&ok);
        if (!ok)
            throw UserError(QStringLiteral("'%1' no es un número de projecto válido.").arg(texto));
        if (!editor_->findProject(numero))
            throw UserError(ProjectEditorText::NoEncontrado);
    }
    ui_->editcodigo_projecto->hide();
    ui_->editcodigo_projecto->clear();
    ui_->DBEdit1->show();
    return true;
}

// A "No" to the client's open projects keeps the client unaccepted, with
// the focus in its box.
bool TFdefprojectos::clienteSale()
{
    // Any other result, pending invoices included, lets the leave go on.
    return editor_->checkClient() != ProjectEditor::ClientCheck::OpenProjects;
}

// Leaving the quotation number imports a quotation not yet imported into the
// project; a refusal keeps the focus in the box and the quotation pending.
// The number the project was read with is only passed through: while its
// quotation cannot be imported yet (still open), nothing is said, the focus
// goes on and the quotation stays pending.
bool TFdefprojectos::cotizacionSale()
{
    // A number the user typed runs the import with nothing caught here, so its UserError leaves
    // this method; a number that came with the project catches the UserError and returns false.
    if (!cotizacionLeida_) {
        editor_->importQuotation();
        return true;
    }
    try {
        editor_->importQuotation();
    } catch (const UserError &) {
        return false; // still pending: tried again on the next leave
    }
    return true;
}

void TFdefprojectos::btnImprimirClick()
{
    Dataset &p = editor_->projecto();
    // No printable row for an empty project or one still being inserted; otherwise the row is
    // looked up by point of sale, company, location and project number, and may itself be absent.
    const std::optional<QSqlRecord> row =
        p.isEmpty() || p.state() == Dataset::State::Insert
            ? std::nullopt
            : workOrderPrintRow(FDataModulo().puntoventa(), p.text(QStringLiteral("codigo_compania")),
                                session().LocCodigo, p.integer(QStringLiteral("codigo_proyecto")));
    if (!row) {
        showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }
    // rbGrande shows the full document in a preview; otherwise a ticket is built from the row and
    // the shown client name, its closing lines follow the mode, and the lines are written to
    // files.
    if (ui_->rbGrande->isChecked()) {
        report::OutputOptions preview;
        preview.caption = windowTitle();
        report::present(std::make_shared<report::ReportJob>(workOrderDocument(*row, Clock::now()), preview));
        return;
    }
    const bool admin = modo_ == Modo::Administracion;
    const WorkOrderTicket ticket = ticketOf(*row, ui_->editcliente->text());
    const QStringList lines = ticketLines(ticket, admin ? TicketEnd::Administracion : TicketEnd::Creacion);
    const TicketFiles files = writeTicketFiles(ticket.codigoProyecto, lines);
    // Administration sends the written ticket file to the printer; creation prints a document of
    // the same lines straight to the default printer.
    if (admin)
        sendToPrinter(files.ticket);
    else
        report::ReportJob(ticketDocument(ticket.codigoProyecto, lines, Clock::now()), report::OutputOptions())
            .printToDefaultPrinter();
}

// However the window closes, the session is left with AbiertoDesdeForma false and no handed-over
// client.
void TFdefprojectos::FormClose(QCloseEvent *)
{
    session().AbiertoDesdeForma = false;
    session().ClienteTraspaso.clear();
}
