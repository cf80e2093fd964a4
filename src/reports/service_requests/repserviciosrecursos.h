#pragma once

#include "services_report_window.h"

namespace Ui {
class TFrepServiciosRecursos;
}

// "Reporte de Servicios por Recursos": the service requests grouped by technician.
class TFrepServiciosRecursos : public ServicesReportForm<Ui::TFrepServiciosRecursos>
{
    Q_OBJECT
public:
    explicit TFrepServiciosRecursos(QWidget *parent = nullptr);
    ~TFrepServiciosRecursos() override;
};
