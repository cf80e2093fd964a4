#pragma once

#include "services_report_window.h"

#include <memory>

namespace Ui {
class TFrepSolicitudServicios;
}

// "Reporte de Servicios": the plain list of service requests, one request after another.
class TFrepSolicitudServicios : public ServicesReportWindow
{
    Q_OBJECT
public:
    explicit TFrepSolicitudServicios(QWidget *parent = nullptr);
    ~TFrepSolicitudServicios() override;

private:
    std::unique_ptr<Ui::TFrepSolicitudServicios> ui;
};
