/*
 * Reads the report's criteria from the window and previews the document that printQuotations
 * builds from them. The constructor ties each code box to a lookup that fills its description box,
 * makes the seller and advisor "to" boxes read-only copies of their "from" boxes, and starts the
 * currency at the session's currency. Each activation resets the location to the session's
 * location, and "Limpiar" resets only the state buttons. criteria() reads every box and radio
 * group at the moment printing starts, so nothing from the form is cached between runs.
 */
#include "reports/quotations/repcotizaciones.h"

#include "ui_repcotizaciones.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QEvent>

namespace {

ReportWindow::Lookup localidades()
{
    return describer(CodeKind::LocalidadSinAviso);
}

} // namespace

// Neither the first family's start nor the second's reset: this window has
// its own (the location on activation, the state on "Limpiar").
TFRepCotizaciones::TFRepCotizaciones(QWidget *parent)
    : ReportWindow(Family::MasterList, fileAndArchiveOnly(QStringLiteral("Reporte de Cotizaciones")), parent)
    , ui(std::make_unique<Ui::TFRepCotizaciones>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FRepCotizaciones"));
    codeBox(ui->editloc_codigo, ui->editlocalidad, localidades());
    codeBox(ui->edittdo_codigo, ui->editdocumento,
            describer(CodeKind::DocumentoSinAviso));
    // The currency lookup returns the code as typed, so the description box only repeats the code
    // and no table is consulted.
    codeBox(ui->editmon_codigo, ui->editmoneda, [](const QString &code) { return code; });
    // The client's name box stays open for typing: it is also a criterion.
    // The seller boxes copy themselves into their read-only "to" boxes.
    for (QLineEdit *box :
         {ui->editclt_codigo, ui->vendven_codigo, ui->venhven_codigo, ui->asedven_codigo, ui->asehven_codigo})
        codeBox(box);
    describeOnLeave(ui->editclt_codigo, ui->editcliente, this, describer(CodeKind::NombresCliente));
    // Leaving a "from" box overwrites its "to" box. Because the "to" boxes take no focus, a seller
    // or advisor range is always a single code, or empty when the "from" box is empty.
    onLeave(ui->vendven_codigo, this, [this] { ui->venhven_codigo->setText(ui->vendven_codigo->text()); });
    onLeave(ui->asedven_codigo, this, [this] { ui->asehven_codigo->setText(ui->asedven_codigo->text()); });
    for (QLineEdit *box : {ui->venhven_codigo, ui->asehven_codigo})
        box->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *box : {ui->editfac_fechad, ui->editfac_fechah})
        dateBox(box);
    setButtons(ui->btnImprimir, ui->btnLimpiar);
    // The session's currency is the starting value. Clearing the box asks for every currency at
    // each quotation's own rate.
    ui->editmon_codigo->setText(session().MonCodigo);
    describeBox(ui->editmon_codigo); // the currency shown with its code, not first when the box is left
    fitToContents();
}

TFRepCotizaciones::~TFRepCotizaciones() = default;

void TFRepCotizaciones::FormActivate()
{
    ReportWindow::FormActivate();
    guarded([this] {
        // Runs on every activation, so any location the user typed is replaced by the session's
        // location.
        ui->editloc_codigo->setText(session().LocCodigo);
        describeBox(ui->editloc_codigo);
    });
}

void TFRepCotizaciones::btnLimpiarClick()
{
    ui->rbEstadoTodas->setChecked(true);
}

QuotationCriteria TFRepCotizaciones::criteria() const
{
    QuotationCriteria c;
    c.localidad = ui->editloc_codigo->text();
    c.tipoDocumento = ui->edittdo_codigo->text();
    c.numeroDesde = ui->editfac_codigod->text();
    c.numeroHasta = ui->editfac_codigoh->text();
    c.fechaDesde = ui->editfac_fechad->text();
    c.fechaHasta = ui->editfac_fechah->text();
    c.vendedorDesde = ui->vendven_codigo->text();
    c.vendedorHasta = ui->venhven_codigo->text();
    c.asesorDesde = ui->asedven_codigo->text();
    c.asesorHasta = ui->asehven_codigo->text();
    c.cliente = ui->editclt_codigo->text();
    c.nombreCliente = ui->editcliente->text();
    c.moneda = ui->editmon_codigo->text();
    using C = QuotationCriteria;
    // When no button in a group is checked, the last branch applies, e.g. neither Concepto nor
    // Detallado gives Resumido.
    c.tipo = ui->rbConcepto->isChecked()    ? C::Tipo::Concepto
             : ui->rbDetallado->isChecked() ? C::Tipo::Detallado
                                            : C::Tipo::Resumido;
    c.estado = ui->rbPendientes->isChecked()     ? C::Estado::Pendientes
               : ui->rbActualizadas->isChecked() ? C::Estado::Actualizadas
               : ui->rbNulas->isChecked()        ? C::Estado::Nulas
                                                 : C::Estado::Todas;
    c.cerrada = ui->rbAbiertas->isChecked()   ? C::Cerrada::Abiertas
                : ui->rbCerradas->isChecked() ? C::Cerrada::Cerradas
                                              : C::Cerrada::Todas;
    return c;
}

void TFRepCotizaciones::btnImprimirClick()
{
    // The statement runs on the puntoventa connection and is scoped to the session's company code.
    preview(printQuotations(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
