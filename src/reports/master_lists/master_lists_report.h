#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The four master lists: resources by type, phases, activities, and other
// costs and expenses, each optionally limited to one code.
enum class MasterList { Recursos, Fases, Actividades, OtrosCostosGastos };

struct MasterListCriteria
{
    QString tipoRecurso; // resources only
    QString codigo;
};

// The statement; letters in a code box throw UserError before anything runs.
QueryBuilder composeMasterList(MasterList list, const MasterListCriteria &criteria, const Dialect &dialect,
                               const QString &company);
report::Report masterListLayout(MasterList list);

// Runs the statement and lays the list out; no rows throws UserError
// "No se encontraron registros.".
report::Document printMasterList(MasterList list, const MasterListCriteria &criteria, const QSqlDatabase &db,
                                 const QString &company);
