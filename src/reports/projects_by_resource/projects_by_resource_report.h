#pragma once

#include "reports/projects/projects_report.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The projects-by-resource report: per resource of the project phases, the
// phases worked with their project, client, dates and hours, and the amount
// and last number of the invoices linked to the project.

struct ProjectsByResourceCriteria : ProjectBoxes
{
    QString recurso, fase;
    // "Agrupado por": whether the resource and the dates filter the project
    // or the phase, and which start date prints.
    enum class Orden { Projecto, Fase } orden = Orden::Fase;
    ProjectsCriteria::Formato formato = ProjectsCriteria::Formato::Detallado;
};

ProjectsStatement composeProjectsByResource(const ProjectsByResourceCriteria &criteria, const Dialect &dialect,
                                            const QString &company);

report::Report projectsByResourceLayout(ProjectsByResourceCriteria::Orden orden,
                                        ProjectsCriteria::Formato formato);

// Links the invoices of every range filled at both ends to their projects
// (once per range, each failure told by the linking itself), then runs the
// statement and lays the report out. The boxes are checked before anything
// is linked.
report::Document printProjectsByResource(const ProjectsByResourceCriteria &criteria, const QSqlDatabase &db,
                                         const QString &company);
