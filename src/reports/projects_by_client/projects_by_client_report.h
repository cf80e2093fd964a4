#pragma once

#include "reports/projects/projects_report.h"

// The projects-by-client report: one entry per project in order of its
// estimated start, with the client's code, name and address, the project,
// its supervisor and technician and its estimated start and end.

struct ProjectsByClientCriteria : ProjectBoxes
{
    QString recurso;
    QString fase; // looked up on the window, limits nothing
};

// The statement for the criteria; letters in a numeric code box or a date
// that does not read throw UserError before anything runs.
ProjectsStatement composeProjectsByClient(const ProjectsByClientCriteria &criteria, const Dialect &dialect,
                                          const QString &company);

report::Report projectsByClientLayout();

// Runs the statement and lays the report out, the client's address under
// each name (street, sector, province; each sector and province looked up
// once). No row throws UserError "No se encontraron registros segun el
// criterio especificado.".
report::Document printProjectsByClient(const ProjectsByClientCriteria &criteria, const QSqlDatabase &db,
                                       const QString &company);
