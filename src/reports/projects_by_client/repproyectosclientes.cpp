/*
 * Window for the projects-by-client report: criteria() gathers the boxes, and printing previews
 * the document printProjectsByClient builds for the session's company.
 */
#include "reports/projects_by_client/repproyectosclientes.h"

#include "ui_repproyectosclientes.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProyectosClientes::TFrepProyectosClientes(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos por Clientes"), QStringLiteral("FrepProyectosClientes"), parent)
{
}

TFrepProyectosClientes::~TFrepProyectosClientes() = default;

ProjectsByClientCriteria TFrepProyectosClientes::criteria() const
{
    ProjectsByClientCriteria c;
    // Copies only the ProjectBoxes part; recurso and fase are set on the next lines.
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.recurso = ui->editcodigo_recurso->text();
    c.fase = ui->editcodigo_fase->text();
    return c;
}

void TFrepProyectosClientes::btnImprimirClick()
{
    preview(printProjectsByClient(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
