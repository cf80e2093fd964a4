#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"
#include "platform/report/rows.h"

#include <QSqlDatabase>
#include <QString>

// The projects report: projects with their phases, client, dates and status,
// one line per phase or per project, grouped by project, type or phase.

struct ProjectsCriteria : ProjectBoxes
{
    QString recurso, fase;
    enum class Grupo { Proyecto, TipoProjecto, Fase } grupo = Grupo::Proyecto;
    enum class Formato { Resumido, Detallado } formato = Formato::Detallado;
};

// The statement for the criteria; letters in a numeric code box or a date
// that does not read throw UserError before anything runs.
ProjectsStatement composeProjects(const ProjectsCriteria &criteria, const Dialect &dialect, const QString &company);

// Runs the statement and writes its date-range and location texts into the
// layout's header (`lblrangofecha`, `lbllocalidad`); without rows the header
// still names the company.
report::TableRows runProjectsStatement(const ProjectsStatement &statement, const QSqlDatabase &db,
                                       report::Report &layout, const QString &company, const QString &location);

// The project-type group of the project layouts (ppGroup<number>, its bands
// numbered alike): the type's description above its rows; below them the
// count of rows, "Projecto(s)" and the description again.
report::Group &addProjectTypeGroup(report::Report &layout, int number);
// Projects of one number in two locations are two projects: a hidden group
// on the location, added just outside the project group, breaks it there.
void addLocationBreak(report::Report &layout);
// The summary of the project layouts: the count of rows and "Projecto(s)".
void addProjectsSummary(report::Report &layout);

// The layout, switched for the grouping and format.
report::Report projectsLayout(ProjectsCriteria::Grupo grupo, ProjectsCriteria::Formato formato);

// Runs the statement and lays the report out. Client names are read once per
// distinct code; a code that names no active client prints an empty name and
// is told once ("Cliente no encontrado.") after the layout.
report::Document printProjects(const ProjectsCriteria &criteria, const QSqlDatabase &db, const QString &company);
