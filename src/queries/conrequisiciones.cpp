/*
 * Requisition query. The criteria page takes a document type, number and date ranges, client,
 * concept, article and a state. The transactions page has two views over one dataset of
 * requisition lines. One is a list with one row per requisition, which Lista draws from the index
 * of each requisition's first line (inicios_). The other is a detail grid of lines. A search fills
 * the dataset and inicios_. Leaving the list for another control shows the lines of the chosen
 * requisition, which is remembered in detalleDe_ so the same choice is not read again. A
 * double-click hands the requisition over through the session and opens the requisition form.
 */
#include "conrequisiciones.h"
#include "ui_conrequisiciones.h"

#include "query_controls.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/fieldrules.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QHeaderView>

#include <optional>
#include <QMdiSubWindow>
#include <QSqlRecord>

namespace {

// The width the window opens with and keeps, unless its list needs more.
constexpr int AnchoVentana = 760;
// The list columns holding the document type and the number. They are read back to name the
// requisition chosen.
constexpr int ColTipo = 1;
constexpr int ColNumero = 2;

} // namespace

// The list of requisitions as its grid reads it: each row is read from the
// first line of its requisition when painted. Columns 0 and 4 stay empty.
class TfConRequisiciones::Lista final : public GridRows
{
public:
    // Reads the form's dataset and its vector of starts by reference, so the rows follow whatever
    // the last search left there.
    Lista(const Dataset &lines, QVector<int> &starts) : lines_(lines), starts_(starts) {}
    int rowCount() const override { return int(starts_.size()); }
    QString text(int column, int row) const override
    {
        // Maps a list column to the field it shows; columns 0 (S) and 4 (Referencia) have none.
        // For example, column 2 of row 3 reads Numero from the line at starts_[3].
        static const std::optional<RequisitionColumn> columns[] = {
            std::nullopt, RequisitionColumn::Tipo, RequisitionColumn::Numero, RequisitionColumn::Fecha,
            std::nullopt, RequisitionColumn::Concepto, RequisitionColumn::Monto};
        if (column < 0 || column >= int(std::size(columns)) || !columns[column])
            return {};
        return requisitionText(lines_, starts_[row], *columns[column]);
    }
    // Removing a row also drops its start, so the list and inicios_ stay aligned.
    void removeRow(int row) override { starts_.removeAt(row); }

private:
    const Dataset &lines_;
    QVector<int> &starts_;
};

TfConRequisiciones::TfConRequisiciones(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TfConRequisiciones>()),
      lista_(std::make_unique<Lista>(qryTransacciones_, inicios_))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("fConRequisiciones"));
    Ui::TfConRequisiciones &u = *ui_;
    for (QLineEdit *box : {u.edittdo_codigo, u.editcodigo_cliente, u.editart_codigo})
        criteriaBox(this, box);

    StringGrid *lista = u.sgTransacciones;
    lista->setTitles({QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                      QStringLiteral("Referencia"), QStringLiteral("Concepto"), QStringLiteral("Monto")});
    // The starting widths, which widenColumnsToFit then widens.
    const int widths[] = {17, 49, 55, 80, 99, 270, 118};
    for (int c = 0; c < 7; ++c)
        lista->setColumnWidth(c, widths[c]);
    widenColumnsToFit(*lista);
    lista->setColumnAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->verticalHeader()->hide(); // its first column marks the row
    // A single blank row when nothing is listed. Its empty type cell is what sgTransaccionesExit
    // and the double-click read as no requisition.
    lista->setRowCount(1);
    // Leaving the list for another control shows the lines of the requisition chosen in it.
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, [this, lista](QWidget *from, QWidget *to) {
        // Only focus moving from inside the list to a widget of this window counts. Moving to
        // another window, or to no widget, leaves the detail as it is.
        if (FocusTracker::inside(from, lista) && !FocusTracker::inside(to, lista) && to && isAncestorOf(to))
            guarded([this] { sgTransaccionesExit(); });
    });
    connect(lista, &StringGrid::cellDoubleClicked, this, [this] { guarded([this] { sgTransaccionesDblClick(); }); });

    qryTransacciones_.setDatabase(FDataModulo().puntoventa());
    // Quantities are shown with thousands separators and two decimals.
    FieldRules::of(qryTransacciones_).setPattern(QStringLiteral("rmd_cantidad"), QStringLiteral("#,##0.00"));
    DataGrid *detalle = u.dbgDetalle;
    detalle->setDataset(&qryTransacciones_, {GridColumn(QStringLiteral("tdo_codigo"), QStringLiteral("Tipo Doc"), 59, true),
                                             GridColumn(QStringLiteral("rem_codigo"), QStringLiteral("Número"), 56, true),
                                             GridColumn(QStringLiteral("art_codigo"), QStringLiteral("Artículo"), 91, true),
                                             GridColumn(QStringLiteral("art_descripcion"),
                                                        QStringLiteral("Descripción del Artículo"), 293, true),
                                             GridColumn(QStringLiteral("rmd_cantidad"), QStringLiteral("Cantidad"), 58, true)});
    detalle->datasetModel()->setReadOnly(true);
    detalle->setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);

    // Runs the given member handler when the clerk leaves the box.
    const auto onExit = [this](QLineEdit *box, void (TfConRequisiciones::*handler)()) {
        onLeave(box, this, [this, handler] { (this->*handler)(); });
    };
    for (QLineEdit *box : {u.editrem_fechad, u.editrem_fechah})
        criteriaDateBox(box);
    onExit(u.edittdo_codigo, &TfConRequisiciones::edittdo_codigoExit);
    onExit(u.editcodigo_cliente, &TfConRequisiciones::editcodigo_clienteExit);
    onExit(u.editart_codigo, &TfConRequisiciones::editart_codigoExit);
    connect(u.btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    connect(u.btnLimpiar, &QPushButton::clicked, this, [this] { btnLimpiarClick(); });
    connect(u.PageControl1, &QTabWidget::currentChanged, this, [this] { ajustaTamano(); });

    // Both dates start at today, so a first search with no other criteria covers today's
    // requisitions.
    const QString hoy = dateText(Clock::today());
    u.editrem_fechad->setText(hoy);
    u.editrem_fechah->setText(hoy);
    u.PageControl1->setCurrentWidget(u.tsCriterio);
}

TfConRequisiciones::~TfConRequisiciones()
{
    ui_->sgTransacciones->clearRows(); // its rows go before the grid does
}

void TfConRequisiciones::FormClose(QCloseEvent *)
{
    // Clears the requisition type and number handed over by the double-click.
    Session &s = session();
    s.TipoDocumentoTraspaso.clear();
    s.NumeroDocumentoTraspaso = 0;
}

// The criteria page is low; the lists take room. The window keeps one width
// on every page: as wide as the list of requisitions shows all its columns.
void TfConRequisiciones::ajustaTamano()
{
    Ui::TfConRequisiciones &u = *ui_;
    const bool criterio = u.PageControl1->currentWidget() == u.tsCriterio;
    // Around a page: the tab's frame and the window's margins; inside it, the page's.
    const QMargins margenes = u.transaccionesLayout->contentsMargins();
    // The width around the page. For example, a window 760 wide with a page 740 wide gives 20. A
    // list 720 wide with 9+9 margins then needs 758, so the window stays at 760.
    const int alrededor = width() - u.PageControl1->currentWidget()->width();
    const int ancho =
        std::max(AnchoVentana, naturalWidth(*u.sgTransacciones) + margenes.left() + margenes.right() + alrededor);
    // Never lower than the page's own boxes need.
    const QSize cliente = QSize(ancho, criterio ? 230 : 549).expandedTo(sizeHint());
    // Inside an MDI subwindow the frame is resized, by the form's target size plus the frame's
    // extra size, so the form itself ends up at cliente.
    QWidget *marco = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    marco->resize(cliente + (marco->size() - size()));
}

void TfConRequisiciones::edittdo_codigoExit()
{
    Ui::TfConRequisiciones &u = *ui_;
    u.editDocumento->clear();
    const QString tipo = u.edittdo_codigo->text().trimmed();
    if (tipo.isEmpty())
        return;
    QSqlRecord fila;
    u.editDocumento->setText(descriptionOf(CodeKind::DocumentoSinAviso, {tipo}, &fila));
    // Only document types whose tdo_tipo is RM are accepted. When no record is filled, the field
    // reads empty and the code is refused as well. Focus returns to the box, and the description
    // stays shown.
    if (fila.value(QStringLiteral("tdo_tipo")).toString().trimmed() != u"RM") {
        u.edittdo_codigo->setFocus();
        throw UserError(QStringLiteral("Este documento no es válido.!"));
    }
}

void TfConRequisiciones::editcodigo_clienteExit()
{
    Ui::TfConRequisiciones &u = *ui_;
    u.editcliente->clear();
    // The client's name comes from BuscaCliente; an empty code leaves the name box empty.
    if (!u.editcodigo_cliente->text().trimmed().isEmpty())
        u.editcliente->setText(BuscaCliente(u.editcodigo_cliente->text().trimmed()));
}

void TfConRequisiciones::editart_codigoExit()
{
    Ui::TfConRequisiciones &u = *ui_;
    u.editArticulo->clear();
    if (!u.editart_codigo->text().trimmed().isEmpty())
        u.editArticulo->setText(descriptionOf(CodeKind::Articulo, {u.editart_codigo->text().trimmed()}));
}

void TfConRequisiciones::btnBuscarClick()
{
    Ui::TfConRequisiciones &u = *ui_;
    RequisitionQueryCriteria c;
    c.tipoDocumento = u.edittdo_codigo->text();
    c.numeroDesde = u.editrem_codigod->text();
    c.numeroHasta = u.editrem_codigoh->text();
    c.fechaDesde = u.editrem_fechad->text();
    c.fechaHasta = u.editrem_fechah->text();
    c.cliente = u.editcodigo_cliente->text();
    c.concepto = u.editconcepto->text();
    c.articulo = u.editart_codigo->text();
    // The first checked button wins; with none of the three checked, the state is Pendientes.
    c.estado = u.rbTodas->isChecked()          ? RequisitionState::Todas
               : u.rbActualizadas->isChecked() ? RequisitionState::Actualizadas
               : u.rbNulas->isChecked()        ? RequisitionState::Nulas
                                               : RequisitionState::Pendientes;
    const Session &s = session();
    StringGrid *lista = u.sgTransacciones;
    lista->clearRows();
    // The detail grid widens its columns to the lines as they come.
    inicios_ = findRequisitions(qryTransacciones_, s.CiaCodigo, s.LocCodigo, c);
    detalleDe_.reset(); // the detail shows every line read
    // When nothing is found, the list goes back to one blank row, the criteria page returns and
    // the user is told.
    if (inicios_.isEmpty()) {
        lista->setRowCount(1);
        u.PageControl1->setCurrentWidget(u.tsCriterio);
        showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }
    // tdocodigo and tricodigo start at the last requisition found, until one is chosen in the
    // list.
    const RequisitionQueryRow ultima = requisitionAt(qryTransacciones_, inicios_.last());
    tdocodigo = ultima.tipo;
    tricodigo = ultima.numero;
    lista->setRows(lista_.get());
    widenColumnsToFit(*lista);
    // Selects the first requisition on its Tipo column.
    lista->setCurrentCell(0, ColTipo);
    u.PageControl1->setCurrentWidget(u.tsTransacciones);
}

void TfConRequisiciones::btnLimpiarClick()
{
    Ui::TfConRequisiciones &u = *ui_;
    // Clears the code boxes, their descriptions, the number range and the concept. The dates and
    // the state buttons keep their values.
    for (QLineEdit *box : {u.edittdo_codigo, u.editDocumento, u.editrem_codigod, u.editrem_codigoh,
                           u.editcodigo_cliente, u.editcliente, u.editconcepto, u.editart_codigo, u.editArticulo})
        box->clear();
    u.sgTransacciones->clearRows();
    inicios_.clear();
    u.sgTransacciones->setRowCount(1);
    detalleDe_.reset();
    LeaveNotice::settleAll(this);
}

// Only reads: the detail shows the lines of the requisition under the
// cursor, and is left as it is when it already does.
void TfConRequisiciones::sgTransaccionesExit()
{
    StringGrid *lista = ui_->sgTransacciones;
    const int row = lista->currentRow();
    // An empty list names no requisition: the detail stays as it is.
    if (row < 0 || lista->cell(ColTipo, row).isEmpty())
        return;
    // The type and number name a requisition. If it is the same one the detail already shows, the
    // lines are not read again.
    const std::pair<QString, int> elegida{lista->cell(ColTipo, row), lista->cell(ColNumero, row).toInt()};
    if (detalleDe_ == elegida)
        return;
    detalleDe_ = elegida;
    tdocodigo = elegida.first;
    tricodigo = elegida.second;
    // The chosen requisition becomes the current one, and its lines are shown in the detail grid.
    showLinesOf(qryTransacciones_, tdocodigo, tricodigo);
}

void TfConRequisiciones::sgTransaccionesDblClick()
{
    StringGrid *lista = ui_->sgTransacciones;
    const int row = lista->currentRow();
    // A blank row or no selection opens nothing. Otherwise the type and number go to the session
    // with ConsultaRequisicion set, then the requisition form opens. FormClose clears the type and
    // number.
    if (row < 0 || lista->cell(ColTipo, row).isEmpty())
        return;
    Session &s = session();
    s.ConsultaRequisicion = true;
    s.TipoDocumentoTraspaso = lista->cell(ColTipo, row);
    s.NumeroDocumentoTraspaso = lista->cell(ColNumero, row).toInt();
    AbreForma(QStringLiteral("TFProRequisicionMercancia"));
}
