#pragma once

#include "services_report_window.h"

#include <memory>

namespace Ui {
class TFrepServiciosFases;
}

// "Reporte de Servicios por Fases": the service requests grouped by phase.
class TFrepServiciosFases : public ServicesReportWindow
{
    Q_OBJECT
public:
    explicit TFrepServiciosFases(QWidget *parent = nullptr);
    ~TFrepServiciosFases() override;

private:
    std::unique_ptr<Ui::TFrepServiciosFases> ui;
};
