/*
 * Window for the projects-by-phase report, built on ProjectReportWindow. setUpBoxes prepares the
 * form's boxes, and criteria() reads them through readBoxes and adds the format. Printing previews
 * the document from printProjectsByPhase for the session's company.
 */
#include "repprojectosfases.h"

#include "ui_repprojectosfases.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepProjectosFases::TFrepProjectosFases(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Projectos por Fases"), parent)
    , ui(std::make_unique<Ui::TFrepProjectosFases>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepProjectosFases"));
    setUpBoxes(*ui);
}

TFrepProjectosFases::~TFrepProjectosFases() = default;

ProjectsByPhaseCriteria TFrepProjectosFases::criteria() const
{
    ProjectsByPhaseCriteria c;
    readBoxes(*ui, c);
    // Estandar unless rbFormularioEntrega is checked.
    c.formato = ui->rbFormularioEntrega->isChecked() ? ProjectsByPhaseCriteria::Formato::FormularioEntrega
                                                     : ProjectsByPhaseCriteria::Formato::Estandar;
    return c;
}

void TFrepProjectosFases::btnImprimirClick()
{
    preview(printProjectsByPhase(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
