/*
 * A window that runs one of six project processes (planning, authorization, stopping,
 * cancellation, closing, annulment), chosen by the kind given to the constructor. The constructor
 * shapes tabs, grid names and caption from projectProcessMember and aspectoDe, then creates a
 * ProjectProcess that owns the datasets and does the opening, applying, undoing and status
 * changes. preparaRejillas binds the grids to that process's datasets with columns and edit rules
 * per kind, and eventFilter keeps rows from being added or removed by key. Buttons follow the
 * process's pendingChanged signal. The last phase finished here is handed to the service request
 * window through the session.
 */
#include "proprocesoprojectos.h"
#include "ui_proprocesoprojectos.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/criteriabox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/flushtyping.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

using Kind = ProjectProcessKind;

// How each member shows itself: its caption, kept in the session from the
// status table (the menu's text when the table gives none), and the names
// its lists go by.
struct Aspecto
{
    // Pointer to the Session member that holds this process's caption; the constructor reads it
    // through s.*titulo.
    QString Session::*titulo;
    const char *tituloMenu;
    // Object names for the project and phase grids; the kinds without a phase list give the phase
    // grid an empty name.
    const char *rejillaProyectos;
    const char *rejillaFases;
};

// Anulacion breaks out of the switch into the final return, which also answers any value the
// switch has no case for.
Aspecto aspectoDe(Kind kind)
{
    switch (kind) {
    case Kind::Planificacion:
        return {&Session::TituloPlanificacionProjecto, "Planificación de Projectos", "DBGrid1", "DBAdvGrid2"};
    case Kind::Autorizacion:
        return {&Session::TituloAutorizacionProjecto, "Autorización de Projectos", "DBGrid1", "DBGrid2"};
    case Kind::Detencion:
        return {&Session::TituloDetencionProjecto, "Detención de Projectos", "dbgProjectos", ""};
    case Kind::Cancelacion:
        return {&Session::TituloCancelacionProjecto, "Cancelación de Projectos", "dbgProjectos", ""};
    case Kind::Cierre:
        return {&Session::TituloCierreProjecto, "Cierre de Projectos", "DBGrid1", "dbgFases"};
    case Kind::Anulacion:
        break;
    }
    return {&Session::TituloAnulacionProjecto, "Anulación de Projectos", "dbgProjectos", ""};
}

// Takes the column by value and returns a read-only copy, so shared columns such as responsable
// stay editable wherever they are used plain.
GridColumn soloLectura(GridColumn c)
{
    c.readOnly = true;
    return c;
}

} // namespace

TFproProcesoProjectos::TFproProcesoProjectos(ProjectProcessKind kind, QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFproProcesoProjectos>()), listas_(this)
{
    ui_->setupUi(this);
    const ProjectProcessMember &member = projectProcessMember(kind);
    // The window's object name is the member's class name without its first character; for
    // example, "TFx" gives "Fx".
    setObjectName(QString::fromLatin1(member.className).mid(1));
    const Aspecto aspecto = aspectoDe(kind);
    ui_->gridProjectos->setObjectName(QString::fromLatin1(aspecto.rejillaProyectos));
    ui_->gridFases->setObjectName(QString::fromLatin1(aspecto.rejillaFases));
    // Only members with conFases show the phase grid.
    ui_->gridFases->setVisible(member.conFases);
    // Closing moves the phase grid onto its own tab. The other processes lose the articles and
    // phases tabs and Button2, so only closing offers the new-service hand-over.
    if (member.esCierre) {
        // Phases and their materials have pages of their own.
        ui_->fasesLayout->addWidget(ui_->gridFases);
    } else {
        ui_->PageControl1->removeTab(ui_->PageControl1->indexOf(ui_->tabArticulos));
        ui_->PageControl1->removeTab(ui_->PageControl1->indexOf(ui_->tabFases));
        ui_->Button2->hide();
    }

    const Session &s = session();
    // The process gets the point-of-sale connection and the session's company, user resource,
    // location and inventory type. As a child of the window, it is deleted with it.
    proceso_ = new ProjectProcess(FDataModulo().puntoventa(), member, s.CiaCodigo, s.RecursoUsuario, s.LocCodigo,
                                  s.TpiCodigo, this);
    // The grids are built only after proceso_ exists, because their columns bind to its datasets.
    // muestraBotones(false) then sets the idle look before any change is pending.
    preparaRejillas();
    muestraBotones(false);

    connect(proceso_, &ProjectProcess::pendingChanged, this, &TFproProcesoProjectos::muestraBotones);
    // Each button runs its handler through guarded, as do the double clicks and cell moves wired
    // in preparaRejillas.
    connect(ui_->btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    connect(ui_->btnAplicar, &QPushButton::clicked, this, [this] { guarded([this] { btnAplicarClick(); }); });
    connect(ui_->btnDeshacer, &QPushButton::clicked, this, [this] { guarded([this] { btnDeshacerClick(); }); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    // Kept for "Nuevo Servicio", never left in the hand-over, where another
    // window would take it as its own.
    connect(proceso_, &ProjectProcess::phaseFinished, this,
            [this](int proyecto, int fase) { faseTerminada_ = {proyecto, fase}; });
    // The project code must read as a whole number before BuscaProjecto is asked. Text such as
    // "12a", or an empty text, makes toLongLong fail and raises ProyectoNoNumerico naming what was
    // typed.
    criteriaBox(this, ui_->editcodigo_projecto, ui_->editprojecto, [](const QString &codigo) {
        bool numero = false;
        codigo.toLongLong(&numero);
        if (!numero)
            throw UserError(ProjectProcessText::ProyectoNoNumerico.arg(codigo));
        return BuscaProjecto(codigo);
    });
    criteriaBox(this, ui_->editclt_codigo, ui_->editcliente,
                [](const QString &codigo) { return BuscaCliente(codigo); });

    // A blank or whitespace-only caption in the session falls back to the menu's caption for the
    // kind.
    const QString titulo = s.*aspecto.titulo;
    setWindowTitle(titulo.trimmed().isEmpty() ? QString::fromUtf8(aspecto.tituloMenu) : titulo);
    ui_->PageControl1->setCurrentWidget(ui_->tabProjectos);
    setNavigatorDataset(&proceso_->projecto());
    // Opening comes last, after the grids, criteria boxes and navigator are bound to the datasets
    // it fills.
    guarded([this] { proceso_->open(); });
}

TFproProcesoProjectos::~TFproProcesoProjectos() = default;

void TFproProcesoProjectos::preparaRejillas()
{
    // Columns differ by kind. What each process may edit is set per column here, and per grid
    // further down through edit triggers and read-only models.
    const Kind kind = proceso_->member().kind;
    // Builds a column that shows the `shown` field of the list row whose `key` matches the dataset
    // field; the lists come from listas_, shared by every grid.
    const auto lookup = [this](const char *field, const QString &title, LookupList list, const char *key,
                               const char *shown) {
        return GridColumn::lookup(QString::fromLatin1(field), title, listas_.list(list), QString::fromLatin1(key),
                                  QString::fromLatin1(shown));
    };
    const auto campo = [](const char *field, const QString &title, bool readOnly, int width = 0) {
        return GridColumn(QString::fromLatin1(field), title, width, readOnly);
    };
    const auto ancho = [](GridColumn c, int width) {
        c.width = width;
        return c;
    };
    // The client column is read-only and 150 wide everywhere. The responsible column is editable
    // unless a kind wraps it in soloLectura, as authorization and the stop, cancel and annul kinds
    // do.
    const GridColumn cliente = ancho(
        soloLectura(lookup("codigo_cliente", QStringLiteral("Cliente"), LookupList::Clientes, "clt_codigo", "clt_nombres")),
        150);
    const GridColumn responsable = ancho(
        lookup("codigo_recurso", QStringLiteral("Responsable"), LookupList::Recursos, "codigo_recurso", "descripcion"), 140);
    // The project status column is read-only in every kind; only its title changes.
    const auto status = [&](const QString &title) {
        return soloLectura(lookup("codigo_status_projecto", title, LookupList::StatusProjectos,
                                  "codigo_status_projecto", "descripcion"));
    };
    // The phase of a row is part of its key, under which its activities,
    // materials and services are kept: it is shown, never changed here.
    const auto fase = [&](const QString &title) {
        return ancho(soloLectura(lookup("codigo_fase", title, LookupList::Fases, "codigo_fase", "descripcion")), 180);
    };
    // Phase status can be typed only in authorization; planning and closing wrap it in
    // soloLectura.
    const GridColumn statusFase =
        lookup("codigo_status_fase", QStringLiteral("Status"), LookupList::StatusFases, "codigo_status_fase", "descripcion");
    QList<GridColumn> proyectos;
    QList<GridColumn> fases;
    switch (kind) {
    case Kind::Planificacion:
        // Planning edits estimated dates, for projects and for phases, along with phase hours and
        // quantities.
        proyectos = {campo("codigo_proyecto", QStringLiteral("Proyecto"), true),
                     campo("descripcion", QStringLiteral("Descripción del Proyecto"), true, 260),
                     cliente,
                     campo("fecha_inicio_estimada", QStringLiteral("Fecha Ini"), false),
                     campo("fecha_fin_estimada", QStringLiteral("Fecha Fin"), false),
                     responsable,
                     status(QStringLiteral("Status Proyecto"))};
        fases = {fase(QStringLiteral("Fases del Projecto")),
                 campo("fecha_inicio_estimada", QStringLiteral("Fecha Inicio"), false),
                 campo("hora_inicio_estimada", QStringLiteral("Hora Inicio"), false),
                 campo("fecha_fin_estimada", QStringLiteral("Fecha Fin"), false),
                 campo("hora_fin_estimada", QStringLiteral("Hora Fin"), false),
                 campo("cantidad_estimada", QStringLiteral("Cantidad"), false),
                 responsable,
                 soloLectura(statusFase)};
        break;
    case Kind::Autorizacion:
        // Authorization shows the project's actual dates read-only and leaves each phase's actual
        // dates, hours, responsible and status editable.
        proyectos = {campo("codigo_proyecto", QStringLiteral("Proyecto"), true),
                     campo("descripcion", QStringLiteral("Descripción del Proyecto"), true, 260),
                     cliente,
                     campo("fecha_inicio", QStringLiteral("Fecha Ini"), true),
                     campo("fecha_fin", QStringLiteral("Fecha Fin"), true),
                     soloLectura(responsable),
                     status(QStringLiteral("Status Proyecto"))};
        fases = {fase(QStringLiteral("Descripción de la Fase")),
                 campo("fecha_inicio", QStringLiteral("Fecha Inicio"), false),
                 campo("hora_inicio", QStringLiteral("Hora Inicio"), false),
                 campo("fecha_fin", QStringLiteral("Fecha Fin"), false),
                 campo("hora_fin", QStringLiteral("Hora Fin"), false),
                 responsable,
                 statusFase};
        break;
    case Kind::Cierre:
        // Closing puts status first and leaves description, dates, price and executed quantity
        // editable. Its phases add quantity, unit, estimated cost and the billing flag.
        proyectos = {status(QStringLiteral("Status")),
                     campo("codigo_proyecto", QStringLiteral("Projecto"), true),
                     campo("descripcion", QStringLiteral("Descripción del Projecto"), false, 260),
                     cliente,
                     campo("fecha_inicio", QStringLiteral("Fecha Inicio"), false),
                     campo("fecha_fin", QStringLiteral("Fecha Fin"), false),
                     campo("precio_venta", QStringLiteral("Precio"), false),
                     campo("cantidad_ejecutada", QStringLiteral("Cantidad"), false),
                     responsable};
        fases = {fase(QStringLiteral("Descripción")),
                 campo("fecha_inicio", QStringLiteral("Fecha Inicio"), false),
                 campo("fecha_fin", QStringLiteral("Fecha Fin"), false),
                 campo("hora_inicio", QStringLiteral("Hora Inicio"), false),
                 campo("hora_fin", QStringLiteral("Hora Fin"), false),
                 responsable,
                 soloLectura(statusFase),
                 campo("cantidad_estimada", QStringLiteral("Cantidad"), false),
                 lookup("codigo_unidad_medida", QStringLiteral("Unidad"), LookupList::UnidadesMedida, "unm_codigo",
                        "unm_descripcion"),
                 campo("costo_estimado", QStringLiteral("Costo Est"), false),
                 campo("facturable", QStringLiteral("Facturable"), false)};
        break;
    case Kind::Detencion:
    case Kind::Cancelacion:
    case Kind::Anulacion:
        // Stop, cancel and annul share one read-only project list and define no phase columns.
        proyectos = {campo("descripcion", QStringLiteral("Descripción del Projecto"), true, 260),
                     cliente,
                     campo("fecha_inicio_estimada", QStringLiteral("Fecha Inicio Est."), true),
                     campo("fecha_fin_estimada", QStringLiteral("Fecha Fin Est."), true),
                     campo("cantidad_estimada", QStringLiteral("Cantidad Est"), true),
                     soloLectura(responsable),
                     status(QStringLiteral("Status"))};
        break;
    }

    DataGrid *gridProyectos = ui_->gridProjectos;
    // The navigator follows this grid's dataset, and key presses reach eventFilter.
    gridProyectos->setDataset(&proceso_->projecto(), proyectos);
    gridProyectos->installEventFilter(this);
    gridProyectos->setTabStartsRows(false);
    bindNavigatorToGrid(gridProyectos, &proceso_->projecto());
    // The triggers leave out double click, so a double click never starts editing and is left to
    // cambiaProyecto.
    if (kind == Kind::Cierre) {
        // Typed changes end the project today; a double click closes it.
        gridProyectos->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        connect(gridProyectos, &QAbstractItemView::doubleClicked, this,
                [this] { guarded([this] { cambiaProyecto(); }); });
    } else if (kind != Kind::Planificacion) {
        // A double click changes the project; nothing is typed in this list.
        gridProyectos->datasetModel()->setReadOnly(true);
        gridProyectos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(gridProyectos, &QAbstractItemView::doubleClicked, this,
                [this] { guarded([this] { cambiaProyecto(); }); });
    }
    // The phase and material grids are wired only when the process provides those datasets.
    if (Dataset *ds = proceso_->fases()) {
        DataGrid *gridFases = ui_->gridFases;
        gridFases->setDataset(ds, fases);
        gridFases->installEventFilter(this);
        gridFases->setTabStartsRows(false);
        bindNavigatorToGrid(gridFases, ds);
        postWhenLeaving(gridFases, ds);
        if (kind == Kind::Autorizacion || kind == Kind::Cierre) {
            // Same key-only editing as closing's project list, leaving the double click to
            // changePhase.
            gridFases->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
            connect(gridFases, &QAbstractItemView::doubleClicked, this,
                    [this] { guarded([this] { proceso_->changePhase(); }); });
        }
    }
    if (Dataset *ds = proceso_->materiales()) {
        // Material quantity and size columns are editable and 85 wide.
        const auto numero = [&](const char *field, const QString &title) { return campo(field, title, false, 85); };
        GridColumn articulo = lookup("codigo_articulo", QStringLiteral("Descripción del Artículo"),
                                     LookupList::Articulos, "art_codigo", "art_descripcion");
        // The description is looked up from the code column beside it; that code column stays
        // editable.
        articulo.readOnly = true;
        articulo.width = 220;
        DataGrid *gridArticulos = ui_->DBGrid2;
        gridArticulos->setDataset(ds, {campo("codigo_articulo", QStringLiteral("Artículo"), false, 100),
                                       articulo,
                                       numero("cantidad_dimension", QStringLiteral("Unidades")),
                                       numero("largo", QStringLiteral("Largo")),
                                       numero("ancho", QStringLiteral("Ancho")),
                                       numero("alto", QStringLiteral("Alto")),
                                       numero("cantidad_estimada", QStringLiteral("Cantidad")),
                                       numero("cantidad_desperdiciada", QStringLiteral("Desperdicio")),
                                       numero("cantidad_danada", QStringLiteral("Dañadas"))});
        Controls::setLookupCapable(gridArticulos);
        gridArticulos->installEventFilter(this);
        bindNavigatorToGrid(gridArticulos, ds);
        postWhenLeaving(gridArticulos, ds);
        // Moving on from a cell (Enter, Tab) works the line out again.
        connect(gridArticulos->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                [this] { guarded([this] { proceso_->recalculateMaterial(); }); });
    }
}

// The lists take no new rows and lose none: Insert and Ctrl+Del are refused
// with a message; Down on the last row stays on it, and Enter and Tab at its
// last cell go on to the next control (the grids start no rows on Tab).
bool TFproProcesoProjectos::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<DataGrid *>(watched);
    if (grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad keys carry KeypadModifier; removing it makes keypad Insert, Delete and Down count
        // like the main keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const QModelIndex current = grid->currentIndex();
        const int rows = grid->model() ? grid->model()->rowCount() : 0;
        // With no current cell, or on the last row, Down is swallowed. For example, with 5 rows
        // and current row 4, 4 >= 4 holds. In an empty grid rows - 1 is -1, so any row counts as
        // last.
        const bool lastRow = !current.isValid() || current.row() >= rows - 1;
        const bool borra = key->key() == Qt::Key_Delete && mods == Qt::ControlModifier;
        // The materials grid is handled first: only Ctrl+Del is refused there, and Insert and Down
        // go on to the base filter.
        if (grid == ui_->DBGrid2) {
            // Materials take new rows and lose none: refused before asking.
            if (borra) {
                showError(ProjectProcessText::NoBorrarProducto);
                return true;
            }
            return MdiForm::eventFilter(watched, event);
        }
        // On closing's phase grid the messages name phases; the other lists use the general texts.
        const bool fasesDeCierre = grid == ui_->gridFases && proceso_->member().esCierre;
        if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            showError(fasesDeCierre ? ProjectProcessText::NoInsertarFase : ProjectProcessText::NoAdicionar);
            return true;
        }
        if (borra) {
            showError(fasesDeCierre ? ProjectProcessText::NoBorrarFase : ProjectProcessText::NoBorrar);
            return true;
        }
        if (key->key() == Qt::Key_Down && mods == Qt::NoModifier && lastRow)
            return true;
    }
    // Events that are not key presses, and keys not refused above, get the base handling.
    return MdiForm::eventFilter(watched, event);
}

void TFproProcesoProjectos::FormActivate()
{
    MdiForm::FormActivate();
    // The session's FormaActiva is cleared after the base activation; FormClose clears it again.
    session().FormaActiva.clear();
}

// Closing keeps its buttons in sight and enables them while a change is
// pending; the other windows show them only then.
void TFproProcesoProjectos::muestraBotones(bool visibles)
{
    // Called with false from the constructor and with pendingChanged's value afterwards.
    const bool cierre = proceso_->member().esCierre;
    for (QPushButton *b : {ui_->btnAplicar, ui_->btnDeshacer}) {
        b->setVisible(visibles || cierre);
        b->setEnabled(visibles || !cierre);
    }
}

void TFproProcesoProjectos::btnBuscarClick()
{
    // Both criteria are passed as typed, even when empty. The list is reopened with them and the
    // projects tab brought forward, because closing may be showing another tab.
    proceso_->setCriteria(ui_->editcodigo_projecto->text(), ui_->editclt_codigo->text());
    proceso_->open();
    ui_->PageControl1->setCurrentWidget(ui_->tabProjectos);
}

// A new service request for the phase last finished here; with none
// finished here, a request of no project: what another window left in the
// hand-over is not this window's.
void TFproProcesoProjectos::Button2Click()
{
    Session &s = session();
    // faseTerminada_ is set only by this window's phaseFinished.
    s.ProyectoTraspaso = faseTerminada_.first;
    s.FaseTraspaso = faseTerminada_.second;
    // AbiertoDesdeForma is set before AbreForma and cleared again when AbreForma returns false.
    s.AbiertoDesdeForma = true;
    if (!AbreForma(QStringLiteral("TFProSolicitudServicio")))
        s.AbiertoDesdeForma = false;
}

void TFproProcesoProjectos::btnAplicarClick()
{
    // Typing in progress is pushed into the dataset first; nothing is applied if flushTyping
    // returns false.
    if (flushTyping(*this))
        proceso_->apply();
}

void TFproProcesoProjectos::btnDeshacerClick()
{
    proceso_->undo();
}

// The double click on a project. Closing one whose phases are not all
// finished asks first: they stay as they are.
void TFproProcesoProjectos::cambiaProyecto()
{
    // An empty question means nothing to confirm; answering No leaves the project unchanged.
    if (const QString pregunta = proceso_->closingQuestion(); !pregunta.isEmpty() && !askYesNo(pregunta))
        return;
    proceso_->changeProject();
}

// The window's pending changes never outlive it, nor the company and
// location they were made in: before the window closes or the session
// changes, the user applies them or they are dropped. An apply refused stays.
bool TFproProcesoProjectos::saveOrDropHeldChanges()
{
    // With nothing pending, the caller may go on at once.
    if (!proceso_->hasPending())
        return true;
    if (!askYesNo(ProjectProcessText::AplicarAlCerrar)) {
        proceso_->discard();
        return true;
    }
    // Returns false when typing can't be flushed or guarded reports a failed apply; the changes
    // then stay pending.
    return flushTyping(*this) && guarded([this] { proceso_->apply(); });
}

void TFproProcesoProjectos::FormClose(QCloseEvent *)
{
    session().FormaActiva.clear();
    // Only closing fills the hand-over, so only closing resets it: both numbers go to 0 and
    // AbiertoDesdeForma to false.
    if (proceso_->member().esCierre) {
        session().AbiertoDesdeForma = false;
        session().ProyectoTraspaso = 0;
        session().FaseTraspaso = 0;
    }
}
