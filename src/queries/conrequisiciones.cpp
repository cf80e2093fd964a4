#include "conrequisiciones.h"
#include "ui_conrequisiciones.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/numbertext.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QSqlRecord>

namespace {

// The width the window opens with and keeps, unless its list needs more.
constexpr int AnchoVentana = 760;
constexpr int ColTipo = 1;
constexpr int ColNumero = 2;

} // namespace

TfConRequisiciones::TfConRequisiciones(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TfConRequisiciones>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("fConRequisiciones"));
    Ui::TfConRequisiciones &u = *ui_;
    for (QLineEdit *box : {u.edittdo_codigo, u.editcodigo_cliente}) {
        Controls::setTag(box, Controls::LookupTag);
        Controls::setLookupCapable(box);
    }
    Controls::setLookupCapable(u.editart_codigo);

    StringGrid *lista = u.sgTransacciones;
    lista->setTitles({QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                      QStringLiteral("Referencia"), QStringLiteral("Concepto"), QStringLiteral("Monto")});
    const int widths[] = {17, 49, 55, 80, 99, 270, 118};
    for (int c = 0; c < 7; ++c)
        lista->setColumnWidth(c, widths[c]);
    widenColumnsToFit(*lista);
    lista->setColumnAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->verticalHeader()->hide(); // its first column marks the row
    lista->setRowCount(1);
    // Leaving the list for another control shows the lines of the requisition chosen in it.
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, [this, lista](QWidget *from, QWidget *to) {
        if (FocusTracker::inside(from, lista) && !FocusTracker::inside(to, lista) && to && isAncestorOf(to))
            guarded([this] { sgTransaccionesExit(); });
    });
    connect(lista, &StringGrid::cellDoubleClicked, this, [this] { guarded([this] { sgTransaccionesDblClick(); }); });

    StringGrid *detalle = u.dbgDetalle;
    detalle->setTitles({QStringLiteral("Tipo Doc"), QStringLiteral("Número"), QStringLiteral("Artículo"),
                        QStringLiteral("Descripción del Artículo"), QStringLiteral("Cantidad")});
    const int detailWidths[] = {59, 56, 91, 293, 58};
    for (int c = 0; c < 5; ++c)
        detalle->setColumnWidth(c, detailWidths[c]);
    widenColumnsToFit(*detalle);
    detalle->setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);

    const auto onExit = [this](QLineEdit *box, void (TfConRequisiciones::*handler)()) {
        onLeave(box, this, [this, handler] { (this->*handler)(); });
    };
    onExit(u.edittdo_codigo, &TfConRequisiciones::edittdo_codigoExit);
    onExit(u.editcodigo_cliente, &TfConRequisiciones::editcodigo_clienteExit);
    onExit(u.editart_codigo, &TfConRequisiciones::editart_codigoExit);
    connect(u.btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    connect(u.btnLimpiar, &QPushButton::clicked, this, [this] { btnLimpiarClick(); });
    connect(u.PageControl1, &QTabWidget::currentChanged, this, [this] { ajustaTamano(); });

    const QString hoy = dateText(Clock::today());
    u.editrem_fechad->setText(hoy);
    u.editrem_fechah->setText(hoy);
    u.PageControl1->setCurrentWidget(u.tsCriterio);
}

TfConRequisiciones::~TfConRequisiciones() = default;

void TfConRequisiciones::FormClose(QCloseEvent *)
{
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
    const int alrededor = width() - u.PageControl1->currentWidget()->width();
    const int ancho =
        std::max(AnchoVentana, naturalWidth(*u.sgTransacciones) + margenes.left() + margenes.right() + alrededor);
    // Never lower than the page's own boxes need.
    const QSize cliente = QSize(ancho, criterio ? 230 : 549).expandedTo(sizeHint());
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
    u.editDocumento->setText(BuscaDescripcion(QStringLiteral("tipos_documentos"), QStringLiteral("cia_codigo"),
                                              QStringLiteral("tdo_codigo"), QStringLiteral("tdo_descripcion"),
                                              session().CiaCodigo, tipo, &fila));
    if (fila.value(QStringLiteral("tdo_tipo")).toString().trimmed() != u"RM") {
        u.edittdo_codigo->setFocus();
        throw UserError(QStringLiteral("Este documento no es válido.!"));
    }
}

void TfConRequisiciones::editcodigo_clienteExit()
{
    Ui::TfConRequisiciones &u = *ui_;
    u.editcliente->clear();
    if (!u.editcodigo_cliente->text().trimmed().isEmpty())
        u.editcliente->setText(BuscaCliente(u.editcodigo_cliente->text().trimmed()));
}

void TfConRequisiciones::editart_codigoExit()
{
    Ui::TfConRequisiciones &u = *ui_;
    u.editArticulo->clear();
    if (!u.editart_codigo->text().trimmed().isEmpty())
        u.editArticulo->setText(BuscaDescripcion(QStringLiteral("articulos"), QStringLiteral("cia_codigo"),
                                                 QStringLiteral("art_codigo"), QStringLiteral("art_descripcion"),
                                                 session().CiaCodigo, u.editart_codigo->text().trimmed()));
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
    c.estado = u.rbTodas->isChecked()          ? RequisitionState::Todas
               : u.rbActualizadas->isChecked() ? RequisitionState::Actualizadas
               : u.rbNulas->isChecked()        ? RequisitionState::Nulas
                                               : RequisitionState::Pendientes;
    const Session &s = session();
    resultado_ = findRequisitions(FDataModulo().puntoventa(), s.CiaCodigo, s.LocCodigo, c);

    StringGrid *lista = u.sgTransacciones;
    lista->clearRows();
    lista->setRowCount(1);
    muestraDetalle(resultado_.lines);
    detalleDe_.reset();
    if (resultado_.requisitions.isEmpty()) {
        u.PageControl1->setCurrentWidget(u.tsCriterio);
        showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }
    lista->setRowCount(int(resultado_.requisitions.size()));
    for (int r = 0; r < resultado_.requisitions.size(); ++r) {
        const RequisitionQueryRow &row = resultado_.requisitions[r];
        lista->setCell(ColTipo, r, row.tipo);
        lista->setCell(ColNumero, r, QString::number(row.numero));
        lista->setCell(3, r, row.fecha);
        lista->setCell(5, r, row.concepto);
        lista->setCell(6, r, NumberText::format(row.costoNeto, QStringLiteral("###,###,##0.00")));
        tdocodigo = row.tipo;
        tricodigo = row.numero;
    }
    widenColumnsToFit(*lista);
    lista->setCurrentCell(0, ColTipo);
    u.PageControl1->setCurrentWidget(u.tsTransacciones);
}

void TfConRequisiciones::muestraDetalle(const QList<RequisitionQueryLine> &lines)
{
    StringGrid *detalle = ui_->dbgDetalle;
    detalle->clearRows();
    detalle->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const RequisitionQueryLine &l = lines[r];
        detalle->setCell(0, r, l.tipo);
        detalle->setCell(1, r, QString::number(l.numero));
        detalle->setCell(2, r, l.articulo);
        detalle->setCell(3, r, l.descripcion);
        detalle->setCell(4, r, NumberText::format(l.cantidad, QStringLiteral("#,##0.00")));
    }
    widenColumnsToFit(*detalle);
}

void TfConRequisiciones::btnLimpiarClick()
{
    Ui::TfConRequisiciones &u = *ui_;
    for (QLineEdit *box : {u.edittdo_codigo, u.editDocumento, u.editrem_codigod, u.editrem_codigoh,
                           u.editcodigo_cliente, u.editcliente, u.editconcepto, u.editart_codigo, u.editArticulo})
        box->clear();
    u.sgTransacciones->clearRows();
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
    const std::pair<QString, int> elegida{lista->cell(ColTipo, row), lista->cell(ColNumero, row).toInt()};
    if (detalleDe_ == elegida)
        return;
    detalleDe_ = elegida;
    tdocodigo = elegida.first;
    tricodigo = elegida.second;
    muestraDetalle(linesOf(resultado_, tdocodigo, tricodigo));
}

void TfConRequisiciones::sgTransaccionesDblClick()
{
    StringGrid *lista = ui_->sgTransacciones;
    const int row = lista->currentRow();
    if (row < 0 || lista->cell(ColTipo, row).isEmpty())
        return;
    Session &s = session();
    s.ConsultaRequisicion = true;
    s.TipoDocumentoTraspaso = lista->cell(ColTipo, row);
    s.NumeroDocumentoTraspaso = lista->cell(ColNumero, row).toInt();
    AbreForma(QStringLiteral("TFProRequisicionMercancia"));
}
