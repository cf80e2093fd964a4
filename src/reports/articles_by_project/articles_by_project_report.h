#pragma once

#include "reports/projects/projects_report.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The articles-by-project report: article by article, the materials planned
// for the phases of the chosen projects, with their dimensions and totals, or
// as a list of the projects that use each article with their technician.

struct ArticlesByProjectCriteria : ProjectBoxes
{
    QString articulo;
    ProjectsCriteria::Formato formato = ProjectsCriteria::Formato::Detallado;
    bool dimensiones = true; // "Incluir Dimensiones"
};

ProjectsStatement composeArticlesByProject(const ArticlesByProjectCriteria &criteria, const Dialect &dialect,
                                           const QString &company);

// With dimensions: per article the material lines and their sums.
report::Report articlesWithDimensionsLayout(ProjectsCriteria::Formato formato);
// Without: per article the projects, their technician and a count.
report::Report articlesByProjectListLayout(ProjectsCriteria::Formato formato);

report::Document printArticlesByProject(const ArticlesByProjectCriteria &criteria, const QSqlDatabase &db,
                                        const QString &company);
