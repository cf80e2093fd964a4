/*
 * The prices report's window reads the typed project boxes, the resource code and the two include
 * boxes into the criteria. On print, it runs printProjectPrices on the point-of-sale database for
 * the session's company and previews the result.
 */
#include "reports/project_prices/reppreciosprojectos.h"

#include "ui_reppreciosprojectos.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepPreciosProjectos::TFrepPreciosProjectos(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Precios por Projectos"), QStringLiteral("FrepPreciosProjectos"), parent)
{
}

TFrepPreciosProjectos::~TFrepPreciosProjectos() = default;

// "Agrupado por" changes nothing: the report always goes by project type.
ProjectPricesCriteria TFrepPreciosProjectos::criteria() const
{
    ProjectPricesCriteria c;
    // Assigning through the base reference fills only the ProjectBoxes part, so the remaining
    // fields are set one by one below.
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.recurso = ui->editcodigo_recurso->text();
    c.servicios = ui->cbServicios->isChecked();
    c.materiales = ui->cbMateriales->isChecked();
    return c;
}

void TFrepPreciosProjectos::btnImprimirClick()
{
    preview(printProjectPrices(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
