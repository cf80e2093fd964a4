/*
 * Creates projects and keeps their phase data consistent. A new project takes the next free number
 * of its company and location, receives the phases, activities and other costs of its project
 * type's template, and stores its estimated cost as the sum of its phases, all in one transaction.
 * The cost helpers let a caller lock a project's row and then rewrite its cost after phase
 * changes. deletePhaseDetails clears a phase's four detail tables.
 */
#include "project_documents.h"

#include "data/next_key.h"

#include "platform/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>

namespace {

// A collision with a save that took no turn (another program writing the
// table) is retried with the number then free; more collisions than this in
// a row mean something else is wrong.
constexpr int MaxNumberAttempts = 10;

// The insert of a project under the next number of its company and location;
// answers the number.
int insertNumberedProject(const QSqlDatabase &db, const QVariantMap &row)
{
    // Any number already in the row is dropped, matched without regard to case, so only the
    // numbered insert sets it.
    QVariantMap project;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(u"codigo_proyecto", Qt::CaseInsensitive) != 0)
            project.insert(it.key(), it.value());
    const NextKey key{QStringLiteral("projecto"),
                      {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad")},
                      {row.value(QStringLiteral("codigo_compania")), row.value(QStringLiteral("codigo_localidad"))},
                      QStringLiteral("codigo_proyecto")};
    // insertWithNextKey hands each attempt a number to insert under; the count caps how many
    // attempts are made.
    return insertWithNextKey(
        db, key,
        [&](int number) {
            project.insert(QStringLiteral("codigo_proyecto"), number);
            insertRow(db, QStringLiteral("projecto"), project);
        },
        MaxNumberAttempts);
}

} // namespace

int nextProjectNumber(const QSqlDatabase &db, const QString &cia, const QString &loc)
{
    // Uses the same table, scope columns and number column as the key in insertNumberedProject.
    return nextKeyNumber(db, {QStringLiteral("projecto"),
                              {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad")},
                              {cia, loc},
                              QStringLiteral("codigo_proyecto")});
}

int saveNewProject(const QSqlDatabase &db, const QVariantMap &row)
{
    // The insert, the template copy and the cost form one unit: commit is reached only when all
    // three succeed.
    Transaction tx(db);
    const int number = insertNumberedProject(db, row);
    const ProjectScope scope{row.value(QStringLiteral("codigo_compania")).toString(),
                             row.value(QStringLiteral("codigo_localidad")).toString(), {}};
    // Its cost is its phases' from the start: 0 without phases.
    copyTypeTemplate(db, scope, number, row.value(QStringLiteral("codigo_tipo_proyecto")));
    storeProjectCost(db, scope, number);
    tx.commit();
    return number;
}

int copyTypeTemplate(const QSqlDatabase &db, const ProjectScope &scope, int project,
                     const QVariant &projectType)
{
    // A null or blank type copies nothing and answers 0 phases.
    if (projectType.isNull() || projectType.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const qlonglong type = projectType.toLongLong(&ok);
    if (!ok)
        return 0; // no type of that code can exist

    // The new rows' keys are cast so that every engine types the selected values.
    const QString newKeys =
        QStringLiteral("cast(? as varchar(4)), cast(? as varchar(4)), cast(? as integer)");
    const QString today = Dialect(db).dateLiteral(Clock::today());
    // The first three values fill the casts of newKeys and the last two the template's company and
    // type in the where clause; copyDetails binds the same list.
    const QVariantList keys{scope.cia, scope.loc, project, scope.cia, type};

    Transaction tx(db);
    // Every copied phase gets today for its estimated and actual start and end dates and status 1.
    // Its resource comes from the phase master, left-joined so that a phase missing there is still
    // copied, with a null resource.
    const int phases = execBound(db,
              QStringLiteral("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto,"
                             " codigo_fase, codigo_recurso, cantidad_estimada, codigo_unidad_medida,"
                             " costo_estimado, fecha_inicio_estimada, fecha_fin_estimada, fecha_inicio,"
                             " fecha_fin, codigo_status_fase)"
                             " select %1, t.codigo_fase, f.codigo_recurso, t.cantidad_estimada,"
                             " t.codigo_unidad_medida, t.costo_unitario_estimado, %2, %2, %2, %2, 1"
                             " from tipo_projecto_fase t"
                             " left join fase f on f.codigo_compania = t.codigo_compania"
                             " and f.codigo_fase = t.codigo_fase"
                             " where t.codigo_compania = ? and t.codigo_tipo_projecto = ?")
                  .arg(newKeys, today),
              keys).numRowsAffected();

    // Details of the template's phases only, as the phases were copied.
    const auto copyDetails = [&](const QString &from, const QString &to, const QString &code) {
        // %1 is the template table, %2 the project table, %3 the code column both share and %4 the
        // new keys.
        execBound(db,
                  QStringLiteral("insert into %2 (codigo_compania, codigo_localidad, codigo_projecto,"
                                 " codigo_fase, %3, cantidad_estimada, codigo_unidad_medida,"
                                 " costo_unitario, costo_estimado)"
                                 " select %4, d.codigo_fase, d.%3, d.cantidad_estimada,"
                                 " d.codigo_unidad_medida, d.costo_unitario_estimado, d.costo_total_estimado"
                                 " from %1 d"
                                 " where d.codigo_compania = ? and d.codigo_tipo_projecto = ?"
                                 " and exists (select 1 from tipo_projecto_fase t"
                                 " where t.codigo_compania = d.codigo_compania"
                                 " and t.codigo_tipo_projecto = d.codigo_tipo_projecto"
                                 " and t.codigo_fase = d.codigo_fase)")
                      .arg(from, to, code, newKeys),
                  keys);
    };
    // Only activities and other costs come from the template; the phases' materials and services
    // start empty.
    copyDetails(QStringLiteral("tipo_projecto_fase_actividad"), QStringLiteral("projecto_fase_actividad"),
                QStringLiteral("codigo_actividad"));
    copyDetails(QStringLiteral("tipo_projecto_fase_otro_costo_gasto"),
                QStringLiteral("projecto_fase_otro_costo_gasto"), QStringLiteral("codigo_otro_costo_gasto"));
    tx.commit();
    // The answer counts the phases inserted, as the engine reports them.
    return phases;
}

void deletePhaseDetails(const QSqlDatabase &db, const ProjectScope &scope, int project, int phase)
{
    QStringList tables;
    for (const PhaseDetail detail : {PhaseDetail::Actividad, PhaseDetail::Material, PhaseDetail::Servicio,
                                     PhaseDetail::OtroCostoGasto})
        tables << phaseDetailTable(detail);
    // All four detail tables are cleared by the same company, location, project and phase.
    deleteRowsOf(db, tables,
                 {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                  QStringLiteral("codigo_projecto"), QStringLiteral("codigo_fase")},
                 {scope.cia, scope.loc, project, phase});
}

namespace {

// The phases of a project, and the project itself (the two tables spell the number apart).
const QString PhaseKey = QStringLiteral(" codigo_compania = ? and codigo_localidad = ? and codigo_projecto = ?");
// Unlike PhaseKey, which follows the where already written in the subquery, this carries its own
// where.
const QString ProjectKey = QStringLiteral(" where codigo_compania = ? and codigo_localidad = ? and codigo_proyecto = ?");

} // namespace

void lockProjectCost(const QSqlDatabase &db, const ProjectScope &scope, int project)
{
    // Reads the project's row with the dialect's row-lock clause appended, for a caller that then
    // changes phases and stores the cost.
    execBound(db, QStringLiteral("select 1 from projecto") + ProjectKey + Dialect(db).lockRows(),
              {scope.cia, scope.loc, project});
}

// The key is bound twice: the first three values for the phases subquery and the last three for
// the project row. coalesce makes a project without phases cost 0.
void storeProjectCost(const QSqlDatabase &db, const ProjectScope &scope, int project)
{
    // Phase costs are kept at cents: their sum is too, on every engine.
    execBound(db,
              QStringLiteral("update projecto set costo_estimado = (select %1 from projecto_fase where")
                      .arg(Dialect(db).atScale(QStringLiteral("coalesce(sum(costo_estimado), 0)"), 2))
                  + PhaseKey + QStringLiteral(")") + ProjectKey,
              {scope.cia, scope.loc, project, scope.cia, scope.loc, project});
}
