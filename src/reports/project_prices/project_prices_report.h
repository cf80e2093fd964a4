#pragma once

#include "reports/projects/projects_report.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The project prices report: the projects by project type with their client,
// dates, sale price and status, and under each project the service requests
// made for it and the materials of those requests.

struct ProjectPricesCriteria : ProjectBoxes
{
    QString recurso;
    bool servicios = true;  // "Incluir Servicios"
    bool materiales = true; // "Incluir Materiales"
};

// The projects report's statement without the phase filter, ordered by
// project type and project.
ProjectsStatement composeProjectPrices(const ProjectPricesCriteria &criteria, const Dialect &dialect,
                                       const QString &company);

// The layout, with or without the services and materials of each project.
// The sub-reports read their rows through the functions set in subRows.
report::Report projectPricesLayout(bool servicios, bool materiales);

// Runs the statement and lays the report out. The service requests and their
// materials are read once for all the listed projects, not per line; client
// names as the projects report reads and tells them.
report::Document printProjectPrices(const ProjectPricesCriteria &criteria, const QSqlDatabase &db,
                                    const QString &company);
