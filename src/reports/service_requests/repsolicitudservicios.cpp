/*
 * Constructs the plain-list services window; ServicesReportForm sets up its form, object name and
 * boxes.
 */
#include "repsolicitudservicios.h"

#include "ui_repsolicitudservicios.h"

TFrepSolicitudServicios::TFrepSolicitudServicios(QWidget *parent)
    : ServicesReportForm(ServicesReport::Lista, QStringLiteral("Reporte de Servicios"),
                         QStringLiteral("FrepSolicitudServicios"), parent)
{
}

TFrepSolicitudServicios::~TFrepSolicitudServicios() = default;
