/*
 * Panel listing a client's unpaid invoices in a read-only grid. abre reads them by client, while
 * muestra takes a dataset already read and keeps ownership of it so the grid's source stays alive.
 */
#include "invoices/framefacturaspendientes.h"

#include "ui_framefacturaspendientes.h"

#include "data/invoices.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

TFrameFacturasPendientes::TFrameFacturasPendientes(QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FrameFacturasPendientes>())
{
    ui_->setupUi(this);
    connect(ui_->btn1, &QPushButton::clicked, this, &QWidget::hide);
    connect(ui_->btn2, &QPushButton::clicked, this, &QWidget::hide);
    // Starts hidden, and neither abre nor muestra shows it, so the host must.
    setVisible(false);
}

TFrameFacturasPendientes::~TFrameFacturasPendientes() = default;

void TFrameFacturasPendientes::abre(const QString &cliente)
{
    muestra(qryFacturasPendientesCliente(cliente));
}

void TFrameFacturasPendientes::muestra(std::unique_ptr<Dataset> facturas)
{
    ui_->dbgrd1->setDataset(facturas.get(),
                            {GridColumn(s("cxc_fecha"), s("FECHA"), 85), GridColumn(s("tdo_codigo"), s("TIPO"), 50),
                             GridColumn(s("cxc_codigo"), s("NUMERO FT"), 90),
                             GridColumn(s("cxc_fecha_vence"), s("FECHA VENCE"), 90),
                             GridColumn(s("cxc_balance"), s("BALANCE"), 100)});
    ui_->dbgrd1->datasetModel()->setReadOnly(true);
    // The grid is bound to the new dataset before this move releases the old one, so the grid
    // never points at a deleted dataset.
    facturas_ = std::move(facturas);
}
