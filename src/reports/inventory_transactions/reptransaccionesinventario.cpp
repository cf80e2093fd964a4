/*
 * Window for the inventory transactions report. The constructor ties each code box to its
 * description box and makes the two date boxes date boxes. criteria() copies every box's text as
 * typed into InventoryTransactionsCriteria. The print button passes those criteria, the puntoventa
 * database and the session company to printInventoryTransactions, then previews the document it
 * returns. Letters or unreadable dates are caught in composeInventoryTransactions, not here.
 */
#include "reports/inventory_transactions/reptransaccionesinventario.h"

#include "ui_reptransaccionesinventario.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"

TFRepTransaccionesInventario::TFRepTransaccionesInventario(QWidget *parent)
    : ReportWindow(Family::Second, printOnly(QStringLiteral("Reporte de Transacciones")), parent),
      ui(std::make_unique<Ui::TFRepTransaccionesInventario>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FRepTransaccionesInventario"));
    codeBox(ui->editloc_codigo, ui->editlocalidad, describer(CodeKind::Localidad));
    codeBox(ui->edittdo_codigo, ui->editDocumento,
            describer(CodeKind::DocumentoSinAviso));
    codeBox(ui->editart_codigo, ui->editarticulo,
            describer(CodeKind::Articulo));
    codeBox(ui->editalm_codigo, ui->editalmacen,
            describer(CodeKind::AlmacenSinAviso));
    for (QLineEdit *box : {ui->edittri_fechad, ui->edittri_fechah})
        dateBox(box);
    setButtons(ui->btnImprimir, ui->btnLimpiar);
    fitToContents();
}

TFRepTransaccionesInventario::~TFRepTransaccionesInventario() = default;

InventoryTransactionsCriteria TFRepTransaccionesInventario::criteria() const
{
    InventoryTransactionsCriteria c;
    c.localidad = ui->editloc_codigo->text();
    c.tipoDocumento = ui->edittdo_codigo->text();
    c.desdeNumero = ui->edittri_codigod->text();
    c.hastaNumero = ui->edittri_codigoh->text();
    c.desdeFecha = ui->edittri_fechad->text();
    c.hastaFecha = ui->edittri_fechah->text();
    c.articulo = ui->editart_codigo->text();
    c.almacen = ui->editalm_codigo->text();
    // Any state other than rbDetallado being checked gives Resumido, including when neither radio
    // button is checked.
    c.formato = ui->rbDetallado->isChecked() ? InventoryTransactionsCriteria::Formato::Detallado
                                             : InventoryTransactionsCriteria::Formato::Resumido;
    return c;
}

void TFRepTransaccionesInventario::defaults()
{
    ui->editloc_codigo->setText(session().LocCodigo);
    describeBox(ui->editloc_codigo);
    ui->edittdo_codigo->setFocus();
}

void TFRepTransaccionesInventario::btnImprimirClick()
{
    // The criteria are built fresh on each click. A bad number or date throws UserError, and so
    // does a query with no rows, so preview is reached only when a document was produced.
    preview(printInventoryTransactions(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
