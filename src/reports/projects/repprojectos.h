#pragma once

#include "reports/projects/projects_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepProjectos;
}

// "Reporte de Projectos": the projects with their phases, by project, type or phase.
class TFrepProjectos : public ProjectReportWindow<Ui::TFrepProjectos>
{
    Q_OBJECT
public:
    explicit TFrepProjectos(QWidget *parent = nullptr);
    ~TFrepProjectos() override;

    ProjectsCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
