#pragma once

#include "reports/project_prices/project_prices_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepPreciosProjectos;
}

// "Reporte de Precios por Projectos": the projects by type with their sale
// price, service requests and materials.
class TFrepPreciosProjectos : public ProjectReportWindow<Ui::TFrepPreciosProjectos>
{
    Q_OBJECT
public:
    explicit TFrepPreciosProjectos(QWidget *parent = nullptr);
    ~TFrepPreciosProjectos() override;

    ProjectPricesCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
