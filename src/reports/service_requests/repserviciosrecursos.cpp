#include "repserviciosrecursos.h"

#include "ui_repserviciosrecursos.h"

TFrepServiciosRecursos::TFrepServiciosRecursos(QWidget *parent)
    : ServicesReportWindow(ServicesReport::PorRecurso, QStringLiteral("Reporte de Servicios por Recursos"), parent), ui(std::make_unique<Ui::TFrepServiciosRecursos>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepServiciosRecursos"));
    setUpBoxes();
}

TFrepServiciosRecursos::~TFrepServiciosRecursos() = default;
