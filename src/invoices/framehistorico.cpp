/*
 * Panel of invoice history for a project or a client. Three read-only grids show the invoices, the
 * chosen invoice's lines and its receipts, all drawn from one HistoricoFacturas built for the
 * session company and location. A search passes the project and client texts and the two date
 * boxes to HistoricoFacturas::busca, and shows a message when it answers false. muestra fills the
 * two codes, searches, then shows the panel and brings it to the front.
 */
#include "invoices/framehistorico.h"

#include "ui_framehistorico.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/session.h"
#include "platform/messages.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/guard.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The date typed in a date box; null when it is blank.
QDate fechaDe(const QLineEdit *edit)
{
    const QString texto = edit->text().trimmed();
    // A blank box gives a null QDate and never goes through dateFromText.
    return texto.isEmpty() ? QDate() : dateFromText(texto);
}

} // namespace

TFrameHistorico::TFrameHistorico(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::FrameHistorico>())
{
    ui_->setupUi(this);
    // The panel is passed as the last argument; the header keeps only a raw pointer to this
    // object.
    historico_ = new HistoricoFacturas(FDataModulo().puntoventa(), session().CiaCodigo, session().LocCodigo, this);
    ui_->dbgrd1->setDataset(&historico_->qryfactura(),
                            {GridColumn(s("fac_orden_delimitada"), s("PROYECTO"), 90),
                             GridColumn(s("fac_fecha"), s("FECHA"), 80), GridColumn(s("tdo_codigo"), s("TIPO"), 45),
                             GridColumn(s("fac_codigo"), s("NUMERO FT"), 80),
                             GridColumn(s("clt_codigo"), s("CLIENTE"), 70),
                             GridColumn(s("nombre_completo"), s("NOMBRE DEL CLIENTE"), 220),
                             GridColumn(s("fac_neto"), s("TOTAL"), 90), GridColumn(s("fac_balance"), s("BALANCE"), 90),
                             GridColumn(s("fac_estado"), s("EST."), 40)});
    ui_->dbgrd2->setDataset(&historico_->qryfactura_detalle(),
                            {GridColumn(s("art_codigo"), s("PRODUCTO"), 80),
                             GridColumn(s("art_descripcion"), s("DESCRIPCION PRODUCTO"), 180),
                             GridColumn(s("dfa_cantidad"), s("CANTIDAD"), 70), GridColumn(s("unm_codigo"), s("UNM"), 45),
                             GridColumn(s("dfa_precio"), s("PRECIO"), 80),
                             GridColumn(s("dfa_subtotal"), s("SUBTOTAL"), 90)});
    ui_->dbgrd3->setDataset(&historico_->qryRecibos(),
                            {GridColumn(s("cxc_fecha"), s("FECHA RECIBO"), 85),
                             GridColumn(s("tdo_codigo"), s("TIPO DE RECIBO"), 60),
                             GridColumn(s("tdo_descripcion"), s("DESCRIPCION"), 140),
                             GridColumn(s("cxc_codigo"), s("NUMERO RECIBO"), 80),
                             GridColumn(s("cxc_monto_original"), s("MONTO RECIBO"), 90),
                             GridColumn(s("cxc_estado"), s("ESTADO"), 50)});
    for (QLineEdit *box : {ui_->editFechaInicio, ui_->editFechaFin})
        acceptWholeDates(box);
    for (DataGrid *grid : {ui_->dbgrd1, ui_->dbgrd2, ui_->dbgrd3})
        grid->datasetModel()->setReadOnly(true);
    connect(ui_->btnbuscar, &QPushButton::clicked, this, &TFrameHistorico::btnbuscarClick);
    connect(ui_->btn2, &QPushButton::clicked, this, &QWidget::hide);
    setVisible(false);
}

TFrameHistorico::~TFrameHistorico() = default;

void TFrameHistorico::btnbuscarClick()
{
    // Any exception from reading the dates or running the search goes to guarded rather than out
    // of the click handler.
    guarded([this] {
        const HistoricoFacturas::Criterio criterio{ui_->editcodigo_proyecto->text(), ui_->editclt_codigo->text(),
                                                   fechaDe(ui_->editFechaInicio), fechaDe(ui_->editFechaFin)};
        // A false answer from busca brings up the not-invoiced message; a true one adds nothing
        // further.
        if (!historico_->busca(criterio))
            showInformation(QStringLiteral("ESTE PROYECTO NO HA SIDO FACTURADO!!!"));
    });
}

void TFrameHistorico::muestra(const QString &proyecto, const QString &cliente)
{
    ui_->editcodigo_proyecto->setText(proyecto);
    ui_->editclt_codigo->setText(cliente);
    // The search runs before show, so the panel appears already filled; raise then puts it above
    // its sibling widgets.
    btnbuscarClick();
    show();
    raise();
}
