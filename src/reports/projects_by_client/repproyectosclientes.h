#pragma once

#include "reports/projects_by_client/projects_by_client_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepProyectosClientes;
}

// "Reporte de Projectos por Clientes": the projects in order of their
// estimated start, with their client's name and address.
class TFrepProyectosClientes : public ProjectReportWindow<Ui::TFrepProyectosClientes>
{
    Q_OBJECT
public:
    explicit TFrepProyectosClientes(QWidget *parent = nullptr);
    ~TFrepProyectosClientes() override;

    ProjectsByClientCriteria criteria() const;

protected:
    void btnImprimirClick() override;
};
