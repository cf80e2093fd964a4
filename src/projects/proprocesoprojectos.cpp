#include "proprocesoprojectos.h"
#include "ui_proprocesoprojectos.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

using Kind = ProjectProcessKind;

// How each member shows itself: its caption, kept in the session from the
// status table (the menu's text when the table gives none), and the names
// its lists go by.
struct Aspecto
{
    QString Session::*titulo;
    const char *tituloMenu;
    const char *rejillaProyectos;
    const char *rejillaFases;
};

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
    case Kind::Anulacion:
        break;
    }
    return {&Session::TituloAnulacionProjecto, "Anulación de Projectos", "dbgProjectos", ""};
}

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
    setObjectName(QString::fromLatin1(member.className).mid(1));
    const Aspecto aspecto = aspectoDe(kind);
    ui_->gridProjectos->setObjectName(QString::fromLatin1(aspecto.rejillaProyectos));
    ui_->gridFases->setObjectName(QString::fromLatin1(aspecto.rejillaFases));
    ui_->gridFases->setVisible(member.conFases);

    for (QLineEdit *box : {ui_->editcodigo_projecto, ui_->editclt_codigo}) {
        Controls::setTag(box, Controls::LookupTag);
        Controls::setLookupCapable(box);
    }

    const Session &s = session();
    proceso_ = new ProjectProcess(FDataModulo().puntoventa(), member, s.CiaCodigo, s.RecursoUsuario, this);
    preparaRejillas();
    muestraBotones(false);

    connect(proceso_, &ProjectProcess::transaccionCambia, this, &TFproProcesoProjectos::muestraBotones);
    connect(ui_->btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    connect(ui_->btnAplicar, &QPushButton::clicked, this, [this] { guarded([this] { btnAplicarClick(); }); });
    connect(ui_->btnDeshacer, &QPushButton::clicked, this, [this] { guarded([this] { btnDeshacerClick(); }); });
    connect(ui_->editcodigo_projecto, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { editcodigo_projectoExit(); }); });
    connect(ui_->editclt_codigo, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { editclt_codigoExit(); }); });

    const QString titulo = s.*aspecto.titulo;
    setWindowTitle(titulo.trimmed().isEmpty() ? QString::fromUtf8(aspecto.tituloMenu) : titulo);
    ui_->PageControl1->setCurrentWidget(ui_->tabProjectos);
    setNavigatorDataset(&proceso_->projecto());
    guarded([this] { proceso_->abre(); });
}

TFproProcesoProjectos::~TFproProcesoProjectos() = default;

void TFproProcesoProjectos::preparaRejillas()
{
    const Kind kind = proceso_->member().kind;
    const auto lookup = [this](const char *field, const QString &title, LookupList list, const char *key,
                               const char *shown) {
        return GridColumn::lookup(QString::fromLatin1(field), title, listas_.lista(list), QString::fromLatin1(key),
                                  QString::fromLatin1(shown));
    };
    const auto campo = [](const char *field, const QString &title, bool readOnly, int width = 0) {
        return GridColumn(QString::fromLatin1(field), title, width, readOnly);
    };
    const auto ancho = [](GridColumn c, int width) {
        c.width = width;
        return c;
    };
    const GridColumn cliente = ancho(
        soloLectura(lookup("codigo_cliente", QStringLiteral("Cliente"), LookupList::Clientes, "clt_codigo", "clt_nombres")),
        150);
    const GridColumn responsable = ancho(
        lookup("codigo_recurso", QStringLiteral("Responsable"), LookupList::Recursos, "codigo_recurso", "descripcion"), 140);
    const auto status = [&](const QString &title) {
        return soloLectura(lookup("codigo_status_projecto", title, LookupList::StatusProjectos,
                                  "codigo_status_projecto", "descripcion"));
    };
    // The phase of a row is part of its key, under which its activities,
    // materials and services are kept: it is shown, never changed here.
    const auto fase = [&](const QString &title) {
        return ancho(soloLectura(lookup("codigo_fase", title, LookupList::Fases, "codigo_fase", "descripcion")), 180);
    };
    const GridColumn statusFase =
        lookup("codigo_status_fase", QStringLiteral("Status"), LookupList::StatusFases, "codigo_status_fase", "descripcion");
    QList<GridColumn> proyectos;
    QList<GridColumn> fases;
    switch (kind) {
    case Kind::Planificacion:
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
    case Kind::Detencion:
    case Kind::Cancelacion:
    case Kind::Anulacion:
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
    gridProyectos->setDataset(&proceso_->projecto(), proyectos);
    gridProyectos->installEventFilter(this);
    bindNavigatorToGrid(gridProyectos, &proceso_->projecto());
    if (kind != Kind::Planificacion) {
        // A double click changes the project; nothing is typed in this list.
        gridProyectos->datasetModel()->setReadOnly(true);
        gridProyectos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(gridProyectos, &QAbstractItemView::doubleClicked, this,
                [this] { guarded([this] { proceso_->cambiaProyecto(); }); });
    }
    if (Dataset *ds = proceso_->fases()) {
        DataGrid *gridFases = ui_->gridFases;
        gridFases->setDataset(ds, fases);
        gridFases->installEventFilter(this);
        bindNavigatorToGrid(gridFases, ds);
        postWhenLeaving(gridFases, ds);
        if (kind == Kind::Autorizacion) {
            gridFases->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
            connect(gridFases, &QAbstractItemView::doubleClicked, this,
                    [this] { guarded([this] { proceso_->cambiaFase(); }); });
        }
    }
}

// The lists take no new rows and lose none: Insert and Ctrl+Del are refused
// with a message, and moving past the last row (Down, or Enter and Tab at its
// last cell) stays on it instead of starting a new one.
bool TFproProcesoProjectos::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<DataGrid *>(watched);
    if (grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const QModelIndex current = grid->currentIndex();
        const int rows = grid->model() ? grid->model()->rowCount() : 0;
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        const bool lastRow = !current.isValid() || current.row() >= rows - 1;
        const bool lastCell = lastRow && current.isValid() && current.column() >= columns - 1;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            showError(ProjectProcessText::NoAdicionar);
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            showError(ProjectProcessText::NoBorrar);
            return true;
        }
        if ((key->key() == Qt::Key_Down && mods == Qt::NoModifier && lastRow)
            || ((key->key() == Qt::Key_Tab || enter) && mods == Qt::NoModifier && lastCell))
            return true;
    }
    return MdiForm::eventFilter(watched, event);
}

void TFproProcesoProjectos::FormActivate()
{
    MdiForm::FormActivate();
    session().FormaActiva.clear();
}

void TFproProcesoProjectos::muestraBotones(bool visibles)
{
    ui_->btnAplicar->setVisible(visibles);
    ui_->btnDeshacer->setVisible(visibles);
}

void TFproProcesoProjectos::editcodigo_projectoExit()
{
    ui_->editprojecto->clear();
    const QString codigo = ui_->editcodigo_projecto->text().trimmed();
    if (codigo.isEmpty())
        return;
    bool numero = false;
    codigo.toLongLong(&numero);
    if (!numero) {
        showError(ProjectProcessText::ProyectoNoNumerico.arg(codigo));
        return;
    }
    ui_->editprojecto->setText(BuscaProjecto(codigo));
}

void TFproProcesoProjectos::editclt_codigoExit()
{
    ui_->editcliente->clear();
    const QString codigo = ui_->editclt_codigo->text().trimmed();
    if (!codigo.isEmpty())
        ui_->editcliente->setText(BuscaCliente(codigo));
}

void TFproProcesoProjectos::btnBuscarClick()
{
    proceso_->setCriterio(ui_->editcodigo_projecto->text(), ui_->editclt_codigo->text());
    proceso_->abre();
    ui_->PageControl1->setCurrentWidget(ui_->tabProjectos);
}

void TFproProcesoProjectos::btnAplicarClick()
{
    proceso_->aplica();
}

void TFproProcesoProjectos::btnDeshacerClick()
{
    proceso_->deshace();
}

// The window's own transaction never outlives it: the user applies it or it
// is rolled back. Changes that joined another window's transaction go into
// it, for that window to decide.
void TFproProcesoProjectos::FormClose(QCloseEvent *)
{
    session().FormaActiva.clear();
    if (!proceso_->tieneTransaccion()) {
        proceso_->guardaPendientes();
        return;
    }
    if (askYesNo(ProjectProcessText::AplicarAlCerrar))
        proceso_->aplica();
    else
        proceso_->descarta();
}
