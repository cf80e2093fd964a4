/*
 * Constructs the by-phase services window; ServicesReportForm sets up its form, object name and
 * boxes.
 */
#include "repserviciosfases.h"

#include "ui_repserviciosfases.h"

TFrepServiciosFases::TFrepServiciosFases(QWidget *parent)
    : ServicesReportForm(ServicesReport::PorFase, QStringLiteral("Reporte de Servicios por Fases"),
                         QStringLiteral("FrepServiciosFases"), parent)
{
}

TFrepServiciosFases::~TFrepServiciosFases() = default;
