#pragma once

#include <QString>
#include <QVariantMap>

// The seven tables of a project and the values each new row starts with,
// before the user types anything. Maps are keyed by lower-case column names.
//
// The project number column is codigo_proyecto in projecto and
// proyecto_articulo, codigo_projecto in projecto_fase and its four detail
// tables.

// Company, location and inventory type every row of a project belongs to:
// the session values.
struct ProjectScope
{
    QString cia;
    QString loc;
    QString tpi;
};

// The scope of the session.
ProjectScope sessionProjectScope();

// The detail tables of a phase.
enum class PhaseDetail { Actividad, Material, Servicio, OtroCostoGasto };

QString phaseDetailTable(PhaseDetail detail);

// A new project: status new, sale price 0, record state "A", planned start
// today at the current time. `number` is the number shown; the save takes
// the number again (see saveNewProject).
QVariantMap projectDefaults(const ProjectScope &scope, int number);

// A new phase of `project`: planned and actual dates today, status planned.
QVariantMap phaseDefaults(const ProjectScope &scope, int project);

// A new detail row of a phase: the keys of the phase; materials and services
// also take the inventory type, materials start with nothing wasted or
// damaged.
QVariantMap phaseDetailDefaults(PhaseDetail detail, const ProjectScope &scope, int project, int phase);

// A new article of `project`, not tied to a phase.
QVariantMap projectArticleDefaults(const ProjectScope &scope, int project);
