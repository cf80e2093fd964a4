#pragma once

#include "services_report_window.h"

#include <memory>

namespace Ui {
class TFrepServiciosRecursos;
}

// "Reporte de Servicios por Recursos": the service requests grouped by technician.
class TFrepServiciosRecursos : public ServicesReportWindow
{
    Q_OBJECT
public:
    explicit TFrepServiciosRecursos(QWidget *parent = nullptr);
    ~TFrepServiciosRecursos() override;

private:
    std::unique_ptr<Ui::TFrepServiciosRecursos> ui;
};
