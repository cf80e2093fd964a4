#pragma once

#include "services_report_window.h"

namespace Ui {
class TFrepServiciosFases;
}

// "Reporte de Servicios por Fases": the service requests grouped by phase.
class TFrepServiciosFases : public ServicesReportForm<Ui::TFrepServiciosFases>
{
    Q_OBJECT
public:
    explicit TFrepServiciosFases(QWidget *parent = nullptr);
    ~TFrepServiciosFases() override;
};
