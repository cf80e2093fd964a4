#include "repsolicitudservicios.h"

#include "ui_repsolicitudservicios.h"

TFrepSolicitudServicios::TFrepSolicitudServicios(QWidget *parent)
    : ServicesReportWindow(ServicesReport::Lista, QStringLiteral("Reporte de Servicios"), parent), ui(std::make_unique<Ui::TFrepSolicitudServicios>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepSolicitudServicios"));
    setUpBoxes();
}

TFrepSolicitudServicios::~TFrepSolicitudServicios() = default;
