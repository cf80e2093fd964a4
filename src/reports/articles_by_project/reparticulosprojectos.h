#pragma once

#include "reports/articles_by_project/articles_by_project_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepArticulosProjectos;
}

// "Reporte de Artículos por Proyectos": the materials planned for the
// projects' phases, article by article.
class TFrepArticulosProjectos : public ProjectReportWindow<Ui::TFrepArticulosProjectos>
{
    Q_OBJECT
public:
    explicit TFrepArticulosProjectos(QWidget *parent = nullptr);
    ~TFrepArticulosProjectos() override;

    ArticlesByProjectCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
