/*
 * Standard lookup dialog. The user picks a search by code or by description, types a text, and the
 * grid lists the matches; OK, a double click or Enter in the grid accepts the current row. Rows
 * come either from a data-module lookup list filtered in memory or from a statement that
 * componeBusqueda builds over a TablaBusqueda and the search context. BuscaGeneral opens the
 * dialog for the control that had the focus, using a grid column's drop-down list when there is
 * one. It writes the chosen code back only when that control may take it.
 */
#include "lookup/consultaestandar.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {
const QString PorCodigo = QStringLiteral("Codigo");
const QString PorDescripcion = QStringLiteral("Descripcion");
} // namespace

// With a list, the table name stays empty; the code and description field names still come from
// the caller.
TFConsultaEstandar::TFConsultaEstandar(LookupList lista, const QString &campoCodigo,
                                       const QString &campoDescripcion, QWidget *parent)
    : TFConsultaEstandar(TablaBusqueda{QString(), campoCodigo, campoDescripcion}, lista, parent)
{
}

TFConsultaEstandar::TFConsultaEstandar(const TablaBusqueda &tabla, QWidget *parent)
    : TFConsultaEstandar(tabla, std::nullopt, parent)
{
}

// The search context starts from the session; setContexto may replace it before the dialog runs.
TFConsultaEstandar::TFConsultaEstandar(const TablaBusqueda &tabla, std::optional<LookupList> lista,
                                       QWidget *parent)
    : QDialog(parent), tabla_(tabla), lista_(lista), contextoSql_(ContextoBusquedaSql::deSesion())
{
    setObjectName(QStringLiteral("FConsultaEstandar"));
    setWindowTitle(QStringLiteral("Consulta"));
    setWindowFlag(Qt::Tool);
    resize(480, 360);

    cbBuscarPor_ = new QComboBox(this);
    cbBuscarPor_->setObjectName(QStringLiteral("cbBuscarPor"));
    cbBuscarPor_->addItems({PorCodigo, PorDescripcion});
    editreferencia_ = new QLineEdit(this);
    editreferencia_->setObjectName(QStringLiteral("editreferencia"));

    if (TFDataModulo *dm = TFDataModulo::instance())
        qryBuscar_.setDatabase(dm->puntoventa());
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The column names depend on lista_: a list uses the caller's field names, a table search the
    // fixed names codigo and descripcion.
    grid_->setDataset(&qryBuscar_, {GridColumn(campoCodigo(), QStringLiteral("Código"), 110),
                                    GridColumn(campoDescripcion(), QStringLiteral("Descripción"))});
    grid_->datasetModel()->setReadOnly(true);
    grid_->setEnterAsTab(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);

    btnAceptar_ = new QPushButton(QStringLiteral("OK"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    // Enter in the search text goes on to the next control, as in every edit.
    btnAceptar_->setAutoDefault(false);
    btnCancelar_->setAutoDefault(false);
    connect(btnAceptar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the OK button's click, so it accepts exactly as pressing OK
    // does.
    connect(grid_, &QAbstractItemView::doubleClicked, btnAceptar_, &QPushButton::click);

    auto *criterios = new QGridLayout;
    criterios->addWidget(new QLabel(QStringLiteral("Busqueda por"), this), 0, 0);
    criterios->addWidget(cbBuscarPor_, 0, 1);
    criterios->addWidget(new QLabel(QStringLiteral("Buscar"), this), 1, 0);
    criterios->addWidget(editreferencia_, 1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criterios);
    layout->addWidget(grid_);
    layout->addLayout(botones);

    setTabOrder(editreferencia_, cbBuscarPor_);
    setTabOrder(cbBuscarPor_, grid_);
    setTabOrder(grid_, btnAceptar_);
    setTabOrder(btnAceptar_, btnCancelar_);

    // The search runs again when the user leaves the text or the mode with
    // another value than the one last searched for.
    onLeave({editreferencia_, cbBuscarPor_}, {}, this, [this] { buscadatos(); });
    // The grid's key presses pass through eventFilter first.
    grid_->installEventFilter(this);
}

void TFConsultaEstandar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres the dialog, focuses the text and runs the first search; later
    // shows stop here.
    if (activada_)
        return;
    activada_ = true;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    editreferencia_->setFocus();
    guarded([this] { FormActivate(); });
}

// Runs once, when the dialog first shows: running the search again on every
// activation would repeat a failed search each time its error box closes.
void TFConsultaEstandar::FormActivate()
{
    // The first search is by description, whatever mode was selected before.
    cbBuscarPor_->setCurrentText(PorDescripcion);
    LeaveNotice::settleAll(this); // what this search looks for, found or not
    buscadatos();
}

bool TFConsultaEstandar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter or Return in the grid clicks OK and is consumed, so the grid itself never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnAceptar_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFConsultaEstandar::campoCodigo() const
{
    return lista_ ? tabla_.campoCodigo : QStringLiteral("codigo");
}

QString TFConsultaEstandar::campoDescripcion() const
{
    return lista_ ? tabla_.campoDescripcion : QStringLiteral("descripcion");
}

bool TFConsultaEstandar::listaVacia() const
{
    // Only a dialog with no table and no list is empty; such a dialog never searches, and
    // BuscaGeneral ignores its answer.
    return tabla_.vacia() && !lista_;
}

void TFConsultaEstandar::buscadatos()
{
    // cerrando_ keeps the leave notice fired while the dialog closes from starting another search.
    if (listaVacia() || cerrando_)
        return;
    // The query is closed before its source or SQL changes, on both paths.
    qryBuscar_.close();
    const BuscarPor por = cbBuscarPor_->currentText() == PorCodigo ? BuscarPor::Codigo : BuscarPor::Descripcion;
    if (lista_) {
        buscaEnLista(por);
        return;
    }
    // componeBusqueda turns the mode and typed text into SQL with named values, and each value is
    // bound by its name.
    const SentenciaBusqueda s = componeBusqueda(tabla_, contextoSql_, por,
                                                editreferencia_->text(), Dialect(qryBuscar_.database()));
    qryBuscar_.setSql(s.sql);
    for (auto it = s.valores.cbegin(); it != s.valores.cend(); ++it)
        qryBuscar_.setParam(it.key(), it.value());
    qryBuscar_.open();
}

// The list's own select, its rows narrowed to those whose code or
// description holds the text, in any case.
void TFConsultaEstandar::buscaEnLista(BuscarPor por)
{
    // The list's whole select is opened first; a blank text leaves every row showing.
    FDataModulo().prepareLookup(qryBuscar_, *lista_);
    qryBuscar_.open();
    const QString texto = editreferencia_->text().trimmed();
    if (texto.isEmpty())
        return;
    const QString campo = por == BuscarPor::Codigo ? tabla_.campoCodigo : tabla_.campoDescripcion;
    // Matching is a case-insensitive substring test: typing "ab" keeps both "CAB01" and "abono".
    qryBuscar_.filterBy(
        [campo, texto](const RowView &row) { return row.text(campo).contains(texto, Qt::CaseInsensitive); });
}

QString TFConsultaEstandar::codigo() const
{
    // No code is returned when the query is closed or has no current row, as after a search that
    // matched nothing.
    if (!qryBuscar_.isActive() || qryBuscar_.currentIndex() < 0)
        return {};
    return qryBuscar_.text(campoCodigo());
}

void TFConsultaEstandar::done(int result)
{
    // Hiding takes the focus from the search text, which must not search again.
    cerrando_ = true;
    // The search context serves one dialog only: it is cleared whichever way the dialog closes.
    session().ContextoBusqueda.clear();
    QDialog::done(result);
}

namespace {

// The dataset and field a control edits: a data grid's current column, or a
// bound edit's field in the dataset of the window's binder holding it.
std::pair<const Dataset *, QString> editaCampo(const QObject *control)
{
    // Only data grids and bound edits name a field; any other control gets no dataset and an empty
    // field.
    switch (Controls::kindOf(control)) {
    case Controls::Kind::DataGrid: {
        const auto *grid = static_cast<const DataGrid *>(control);
        return {grid->dataset(), grid->selectedField()};
    }
    case Controls::Kind::DataEdit: {
        const QString campo = Controls::dataField(control);
        // Walks up from the edit's parent, checking each ancestor's direct child binders; the
        // nearest binder whose dataset has the field wins.
        for (const QObject *o = control->parent(); o; o = o->parent())
            for (const Binder *binder : o->findChildren<Binder *>(Qt::FindDirectChildrenOnly))
                if (binder->dataset() && binder->dataset()->hasField(campo))
                    return {binder->dataset(), campo};
        return {nullptr, campo};
    }
    default:
        return {nullptr, QString()};
    }
}

// The list behind the current column of a data grid, when it is a drop-down one.
std::optional<GridColumn> columnaDesplegable(const QObject *control)
{
    if (Controls::kindOf(control) != Controls::Kind::DataGrid)
        return std::nullopt;
    const auto *grid = static_cast<const DataGrid *>(control);
    if (!grid->datasetModel() || !grid->currentIndex().isValid())
        return std::nullopt;
    const GridColumn columna = grid->datasetModel()->column(grid->currentIndex().column());
    // The column must be a lookup column whose list name maps to a known LookupList.
    if (!columna.isLookup() || !lookupListOf(columna.list))
        return std::nullopt;
    return columna;
}

} // namespace

bool admiteCodigoBuscado(const QObject *control)
{
    const auto [dataset, campo] = editaCampo(control);
    // A control with no dataset, or whose field is not a key, always takes the code. A key field
    // takes it only while its row is being inserted, so an existing record's key is never changed
    // by a search.
    if (!dataset || !dataset->keyFields().contains(campo, Qt::CaseInsensitive))
        return true;
    return dataset->state() == Dataset::State::Insert;
}

void TFConsultaEstandar::setContexto(const ContextoBusquedaSql &sql, const QString &contexto)
{
    contextoSql_ = sql;
    contextoActual_ = contexto;
}

void BuscaGeneral(const QString &campo)
{
    // The dialog takes the focus: the control is the one focused before it.
    Session &s = session();
    // The context is read and cleared before the dialog opens, so it serves this one search only.
    const QString contexto = s.ContextoBusqueda;
    s.ContextoBusqueda.clear();
    BuscaGeneral(s.ControlActivo, campo, ContextoBusquedaSql::deSesion(), contexto);
}

void BuscaGeneral(QObject *controlActivo, const QString &campo, const ContextoBusquedaSql &sql, const QString &contexto)
{
    // Held as a QPointer so that a control destroyed while the modal dialog runs reads as null
    // afterwards.
    const QPointer<QObject> control = controlActivo;
    const std::optional<GridColumn> desplegable = columnaDesplegable(control);
    std::unique_ptr<TFConsultaEstandar> dialogo;
    // A drop-down grid column searches its own list by its key and list fields; otherwise the
    // table is chosen from the field name.
    if (desplegable)
        dialogo = std::make_unique<TFConsultaEstandar>(*lookupListOf(desplegable->list), desplegable->keyField,
                                                       desplegable->listField, QApplication::activeWindow());
    else
        dialogo = std::make_unique<TFConsultaEstandar>(tablaBusquedaDe(campo), QApplication::activeWindow());
    dialogo->setContexto(sql, contexto);
    // The code is written only when the dialog was accepted, had something to search, and its
    // control still exists and may take the code.
    if (dialogo->exec() != QDialog::Accepted || dialogo->listaVacia() || !control || !admiteCodigoBuscado(control))
        return;
    Controls::writeLookupCode(control, dialogo->codigo());
}
