/*
 * Window for the projects-by-client report, built on ProjectReportWindow. It sets up the shared
 * boxes and reads them into a ProjectsByClientCriteria with no options of its own. Printing
 * previews the document from printProjectsByClient for the session's company.
 */
#include "repproyectosclientes.h"

#include "ui_repproyectosclientes.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProyectosClientes::TFrepProyectosClientes(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos por Clientes"), parent)
    , ui(std::make_unique<Ui::TFrepProyectosClientes>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepProyectosClientes"));
    setUpBoxes(*ui);
}

TFrepProyectosClientes::~TFrepProyectosClientes() = default;

ProjectsByClientCriteria TFrepProyectosClientes::criteria() const
{
    ProjectsByClientCriteria c;
    readBoxes(*ui, c);
    return c;
}

void TFrepProyectosClientes::btnImprimirClick()
{
    preview(printProjectsByClient(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
