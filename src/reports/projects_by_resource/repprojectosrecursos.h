#pragma once

#include "reports/projects_by_resource/projects_by_resource_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepProjectosRecursos;
}

// "Reporte de Projectos por Recursos": the phases each resource worked, with
// the invoices linked to their projects.
class TFrepProjectosRecursos : public ProjectReportWindow<Ui::TFrepProjectosRecursos>
{
    Q_OBJECT
public:
    explicit TFrepProjectosRecursos(QWidget *parent = nullptr);
    ~TFrepProjectosRecursos() override;

    ProjectsByResourceCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
