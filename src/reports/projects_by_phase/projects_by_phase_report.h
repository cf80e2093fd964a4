#pragma once

#include "reports/projects/projects_report.h"

// The projects-by-phase report: the phases of the chosen projects with their
// state and responsible resource under a line per project ("Estandar"), or
// the delivery schedule with each phase's estimated dates and hours and the
// project's delivery date and hour ("Formulario Entrega").

struct ProjectsByPhaseCriteria : ProjectBoxes
{
    QString statusFase, recurso, fase;
    enum class Formato { Estandar, FormularioEntrega } formato = Formato::Estandar;
};

// The statement for the criteria; letters in a numeric code box or a date
// that does not read throw UserError before anything runs. The client code
// compares as text here.
ProjectsStatement composeProjectsByPhase(const ProjectsByPhaseCriteria &criteria, const Dialect &dialect,
                                         const QString &company);

// "Estandar": a line per project, then its phases.
report::Report projectsByPhaseLayout();
// "Formulario Entrega": a line per phase, no groups and no totals.
report::Report deliveryFormLayout();

// Runs the statement and lays the chosen layout out; both show the same
// date-range text. No rows print an empty report.
report::Document printProjectsByPhase(const ProjectsByPhaseCriteria &criteria, const QSqlDatabase &db,
                                      const QString &company);
