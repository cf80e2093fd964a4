/*
 * The projects report's window reads the typed project boxes, resource and phase codes and the
 * grouping and format radio buttons into the criteria. On print, it runs printProjects on the
 * point-of-sale database for the session's company and previews it.
 */
#include "reports/projects/repprojectos.h"

#include "ui_repprojectos.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProjectos::TFrepProjectos(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos"), QStringLiteral("FrepProjectos"), parent)
{
}

TFrepProjectos::~TFrepProjectos() = default;

ProjectsCriteria TFrepProjectos::criteria() const
{
    ProjectsCriteria c;
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.recurso = ui->editcodigo_recurso->text();
    c.fase = ui->editcodigo_fase->text();
    // Type is checked before Fase; with neither checked the grouping is by project.
    c.grupo = ui->rbTipoProjecto->isChecked() ? ProjectsCriteria::Grupo::TipoProjecto
              : ui->rbFase->isChecked()       ? ProjectsCriteria::Grupo::Fase
                                              : ProjectsCriteria::Grupo::Proyecto;
    // Any state other than Resumido checked means Detallado.
    c.formato = ui->rbResumido->isChecked() ? ProjectsCriteria::Formato::Resumido : ProjectsCriteria::Formato::Detallado;
    return c;
}

void TFrepProjectos::btnImprimirClick()
{
    preview(printProjects(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
