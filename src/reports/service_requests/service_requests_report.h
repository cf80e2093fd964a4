#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The service request reports: the plain list, the list grouped by
// technician and the list grouped by phase.

enum class ServicesReport { Lista, PorRecurso, PorFase };

struct ServicesReportCriteria
{
    QString localidad, descripcionLocalidad;
    QString projecto, cliente, status;
    QString recurso, fase; // by technician and by phase only
    QString tipoDocumento, descripcionDocumento;
    DateRanges fechas; // "Fecha Proceso", "Fecha Inicio", "Fecha Fin"
    QString numeroDesde, numeroHasta;
    enum class Garantia { Todos, EnGarantia, SinGarantia } garantia = Garantia::Todos; // plain list only
    // The technician report's header text for the phase: "Fase" until the
    // phase box has been left, then that box's description.
    QString encabezadoFase = QStringLiteral("Fase");
};

struct ServicesReportStatement
{
    QueryBuilder query;
    QString rangoFecha; // lblrangofecha
    QString localidad;  // lbllocalidad
    QString documento;  // lbldocumento
};

// The statement for the criteria. Numbers typed where a number goes are
// checked before anything runs (UserError naming the box); a date that does
// not read throws ConversionError; client codes are compared as text.
ServicesReportStatement composeServicesReport(ServicesReport kind, const ServicesReportCriteria &criteria,
                                              const Dialect &dialect, const QString &company);

report::Report servicesReportLayout(ServicesReport kind);

// Runs the statement and lays the report out, with the client's, the
// technician's and the phase's names read once per code. An empty selection
// prints an empty report.
report::Document printServicesReport(ServicesReport kind, const ServicesReportCriteria &criteria,
                                     const QSqlDatabase &db, const QString &company);
