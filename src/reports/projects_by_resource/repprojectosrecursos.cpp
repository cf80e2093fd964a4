/*
 * Window for the projects-by-resource report: criteria() copies the shared project boxes and reads
 * the resource and phase codes and the two radio choices; printing previews
 * printProjectsByResource's document for the session's company.
 */
#include "reports/projects_by_resource/repprojectosrecursos.h"

#include "ui_repprojectosrecursos.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProjectosRecursos::TFrepProjectosRecursos(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos por Recursos"), QStringLiteral("FrepProjectosRecursos"), parent)
{
}

TFrepProjectosRecursos::~TFrepProjectosRecursos() = default;

ProjectsByResourceCriteria TFrepProjectosRecursos::criteria() const
{
    ProjectsByResourceCriteria c;
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.recurso = ui->editcodigo_recurso->text();
    c.fase = ui->editcodigo_fase->text();
    // rbProjecto makes the project's resource and dates filter the rows; otherwise the phase's do.
    c.orden = ui->rbProjecto->isChecked() ? ProjectsByResourceCriteria::Orden::Projecto
                                          : ProjectsByResourceCriteria::Orden::Fase;
    // Unchecked rbResumido means Detallado.
    c.formato = ui->rbResumido->isChecked() ? ProjectsCriteria::Formato::Resumido : ProjectsCriteria::Formato::Detallado;
    return c;
}

void TFrepProjectosRecursos::btnImprimirClick()
{
    preview(printProjectsByResource(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
