#include "repserviciosfases.h"

#include "ui_repserviciosfases.h"

TFrepServiciosFases::TFrepServiciosFases(QWidget *parent)
    : ServicesReportWindow(ServicesReport::PorFase, QStringLiteral("Reporte de Servicios por Fases"), parent), ui(std::make_unique<Ui::TFrepServiciosFases>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepServiciosFases"));
    setUpBoxes();
}

TFrepServiciosFases::~TFrepServiciosFases() = default;
