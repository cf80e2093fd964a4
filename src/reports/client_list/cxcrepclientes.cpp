/*
 * Client list window. It wires the client and group code boxes and collects the boxes and order
 * radio buttons into ClientListCriteria. On print it passes these, with the session's company and
 * location, to printClientList and previews the document.
 */
#include "reports/client_list/cxcrepclientes.h"

#include "ui_cxcrepclientes.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"

TFCxcRepClientes::TFCxcRepClientes(QWidget *parent)
    : ReportWindow(Family::Second, fileAndArchiveOnly(QStringLiteral("Reporte de Clientes")), parent),
      ui(std::make_unique<Ui::TFCxcRepClientes>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FCxcRepClientes"));
    codeBox(ui->editclt_codigo, ui->editCliente, [](const QString &code) { return BuscaCliente(code); });
    // The group has no lookup: its description box stays as it is.
    codeBox(ui->editcgr_codigo, ui->editGrupo);
    setButtons(ui->btnImprimir, ui->btnLimpiar);
    fitToContents();
}

TFCxcRepClientes::~TFCxcRepClientes() = default;

ClientListCriteria TFCxcRepClientes::criteria() const
{
    ClientListCriteria c;
    c.cliente = ui->editclt_codigo->text();
    c.grupo = ui->editcgr_codigo->text();
    c.descripcionGrupo = ui->editGrupo->text();
    // Codigo wins if it is checked; with neither Codigo nor Apellido checked, the order falls back
    // to Nombre.
    c.orden = ui->rbCodigo->isChecked()     ? ClientListCriteria::Orden::Codigo
              : ui->rbApellido->isChecked() ? ClientListCriteria::Orden::Apellido
                                            : ClientListCriteria::Orden::Nombre;
    return c;
}

void TFCxcRepClientes::btnImprimirClick()
{
    preview(printClientList(criteria(), FDataModulo().puntoventa(), session().CiaCodigo, session().LocCodigo));
}
