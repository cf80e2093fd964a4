#pragma once

#include "reports/projects_by_phase/projects_by_phase_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepProjectosFases;
}

// "Reporte de Projectos por Fases": the phases of the projects under a line
// per project, or the delivery form.
class TFrepProjectosFases : public ProjectReportWindow<Ui::TFrepProjectosFases>
{
    Q_OBJECT
public:
    explicit TFrepProjectosFases(QWidget *parent = nullptr);
    ~TFrepProjectosFases() override;

    ProjectsByPhaseCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
