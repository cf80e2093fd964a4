#pragma once

#include "services_report_window.h"

namespace Ui {
class TFrepSolicitudServicios;
}

// "Reporte de Servicios": the plain list of service requests, one request after another.
class TFrepSolicitudServicios : public ServicesReportForm<Ui::TFrepSolicitudServicios>
{
    Q_OBJECT
public:
    explicit TFrepSolicitudServicios(QWidget *parent = nullptr);
    ~TFrepSolicitudServicios() override;
};
