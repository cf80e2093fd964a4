#pragma once

#include "project_rows.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVariantMap>

// Writes that keep a project whole: its first save with the phases of its
// type, the deletion of a phase with its details, the project's estimated
// cost. Each runs in one Transaction (inside the caller's, when one is open),
// so a refusal leaves the database as it was.

// The number a new project is shown with while it is typed: the highest
// number of the company and location plus one, 1 for the first. The save
// takes the number again, since another workstation may have saved one since.
int nextProjectNumber(const QSqlDatabase &db, const QString &cia, const QString &loc);

// Saves a new project row (lower-case column names to values; any
// codigo_proyecto in it is replaced) under the next free number of its
// company and location, then copies the template of its project type; its
// cost is the sum of the phases copied (0 without). The number is taken by
// the insert itself, so two workstations never save the same one. Returns
// the number. A refusal anywhere leaves no project and no phase behind.
int saveNewProject(const QSqlDatabase &db, const QVariantMap &row);

// Creates the phases of the project type's template in the project, with
// their activities and their other costs: phases with their master phase's
// resource, the template's quantity and unit, the template's unit cost as
// the phase's cost, today's planned and actual dates and status planned;
// details with the template's quantity, unit, unit cost and total. A blank
// type copies nothing.
// Answers the number of phases created.
int copyTypeTemplate(const QSqlDatabase &db, const ProjectScope &scope, int project,
                     const QVariant &projectType);

// Deletes the activities, materials, services and other costs of one phase
// of a project, in the transaction that deletes the phase row (compared as
// read, so that a phase changed elsewhere meanwhile keeps its details).
void deletePhaseDetails(const QSqlDatabase &db, const ProjectScope &scope, int project, int phase);

// The project's estimated cost is the sum of its phases' costs as stored.
// A save of phases takes its turn on the project's row before it writes them
// (lockProjectCost), then writes the cost summed from the phases as they are
// stored after its own write (storeProjectCost), both in the save's
// transaction: two workstations saving different phases of one project
// leave the sum of both changes, whatever each of them showed.
void lockProjectCost(const QSqlDatabase &db, const ProjectScope &scope, int project);
void storeProjectCost(const QSqlDatabase &db, const ProjectScope &scope, int project);
