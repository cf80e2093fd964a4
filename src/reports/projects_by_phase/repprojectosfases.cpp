/*
 * Window for the projects-by-phase report: criteria() copies the shared project boxes and reads
 * the phase status, resource, phase and format choice; printing previews printProjectsByPhase's
 * document for the session's company.
 */
#include "reports/projects_by_phase/repprojectosfases.h"

#include "ui_repprojectosfases.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProjectosFases::TFrepProjectosFases(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos por Fases"), QStringLiteral("FrepProjectosFases"), parent)
{
}

TFrepProjectosFases::~TFrepProjectosFases() = default;

ProjectsByPhaseCriteria TFrepProjectosFases::criteria() const
{
    ProjectsByPhaseCriteria c;
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.statusFase = ui->editcodigo_status_fase->text();
    c.recurso = ui->editcodigo_recurso->text();
    c.fase = ui->editcodigo_fase->text();
    // Only the delivery-form button selects FormularioEntrega; any other state prints Estandar.
    c.formato = ui->rbFormularioEntrega->isChecked() ? ProjectsByPhaseCriteria::Formato::FormularioEntrega
                                                     : ProjectsByPhaseCriteria::Formato::Estandar;
    return c;
}

void TFrepProjectosFases::btnImprimirClick()
{
    preview(printProjectsByPhase(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
