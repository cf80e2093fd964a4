/*
 * Prints the service sheets of every request that the criteria pick. criteria() copies the text of
 * the location, project, client, document type, date and number boxes. serviceBatchKeys turns that
 * text into request keys for the session company, and the sheet row of each key is read. The rows
 * become one document, which goes to the preview or straight to the default printer.
 */
#include "proimprimirservicios.h"

#include "service_sheet.h"
#include "ui_proimprimirservicios.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/messages.h"

TFproimprimirservicios::TFproimprimirservicios(QWidget *parent)
    : ReportWindow(Family::First, fullPreview(QStringLiteral("Imprimir Servicios")), parent),
      ui_(std::make_unique<Ui::TFproimprimirservicios>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Fproimprimirservicios"));
    Ui::TFproimprimirservicios &u = *ui_;
    codeBox(u.editloc_codigo, u.editlocalidad, describer(CodeKind::Localidad));
    codeBox(u.editcodigo_projecto, u.editprojecto,
            describer(CodeKind::ProjectoCompania));
    codeBox(u.editclt_codigo, u.editcliente,
            describer(CodeKind::NombresCliente));
    codeBox(u.edittdo_codigo, u.editdocumento,
            describer(CodeKind::DocumentoSinAviso));
    for (QLineEdit *box : {u.editfecha_procesod, u.editfecha_procesoh})
        dateBox(box);
    for (QLineEdit *box : {u.editdnumero, u.edithnumero})
        codeBox(box);
    startLocation(u.editloc_codigo);
    setButtons(u.btnImprimir);
    fitToContents();
}

TFproimprimirservicios::~TFproimprimirservicios() = default;

ServiceBatchCriteria TFproimprimirservicios::criteria() const
{
    const Ui::TFproimprimirservicios &u = *ui_;
    ServiceBatchCriteria c;
    c.localidad = u.editloc_codigo->text();
    c.projecto = u.editcodigo_projecto->text();
    c.cliente = u.editclt_codigo->text();
    c.tipo = u.edittdo_codigo->text();
    c.fechaDesde = u.editfecha_procesod->text();
    c.fechaHasta = u.editfecha_procesoh->text();
    c.numeroDesde = u.editdnumero->text();
    c.numeroHasta = u.edithnumero->text();
    return c;
}

void TFproimprimirservicios::btnImprimirClick()
{
    // Both the keys and the sheet rows are read through the puntoventa connection.
    const QSqlDatabase db = FDataModulo().puntoventa();
    // The criteria are checked before anything prints.
    const QList<ServiceRequestKey> keys = serviceBatchKeys(db, session().CiaCodigo, criteria());
    QList<QSqlRecord> rows;
    // A key with no sheet row is skipped, so only requests whose sheet row can be read are
    // printed.
    for (const ServiceRequestKey &key : keys)
        if (const std::optional<QSqlRecord> row = serviceSheetRow(db, key))
            rows << *row;
    // When nothing is left to print, no document is built and the focus returns to Imprimir.
    if (rows.isEmpty()) {
        showInformation(QStringLiteral("No se encontraron registros."));
        ui_->btnImprimir->setFocus();
        return;
    }
    // The batch prints the pieces section always and never marks requests printed.
    report::Document sheets = serviceSheetsDocument(rows, true, Clock::now());
    // With Vista Previa checked the sheets open in this window's preview; otherwise they are sent
    // to the default printer with no preview.
    if (ui_->cbVistaPrevia->isChecked())
        preview(std::move(sheets));
    else
        report::ReportJob(std::move(sheets), fullPreview(windowTitle())).printToDefaultPrinter();
}
