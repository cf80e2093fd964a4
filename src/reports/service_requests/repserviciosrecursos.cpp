/*
 * Constructs the by-technician services window; ServicesReportForm sets up its form, object name
 * and boxes.
 */
#include "repserviciosrecursos.h"

#include "ui_repserviciosrecursos.h"

TFrepServiciosRecursos::TFrepServiciosRecursos(QWidget *parent)
    : ServicesReportForm(ServicesReport::PorRecurso, QStringLiteral("Reporte de Servicios por Recursos"),
                         QStringLiteral("FrepServiciosRecursos"), parent)
{
}

TFrepServiciosRecursos::~TFrepServiciosRecursos() = default;
