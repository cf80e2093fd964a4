/*
 * Supplies the column values that new project, phase, phase-detail and project-article rows start
 * with. Each one is keyed by a scope of company, location and inventory type, which
 * sessionProjectScope reads from the session. phaseDetailTable names the table for each kind of
 * phase detail. Projects and their articles use the column codigo_proyecto, while phases and their
 * details use codigo_projecto.
 */
#include "project_rows.h"

#include "project_status.h"

#include "data/hours_text.h"
#include "data/session.h"
#include "platform/clock.h"

ProjectScope sessionProjectScope()
{
    const Session &s = session();
    return {s.CiaCodigo, s.LocCodigo, s.TpiCodigo};
}

QString phaseDetailTable(PhaseDetail detail)
{
    switch (detail) {
    case PhaseDetail::Actividad:
        return QStringLiteral("projecto_fase_actividad");
    case PhaseDetail::Material:
        return QStringLiteral("projecto_fase_material");
    case PhaseDetail::Servicio:
        return QStringLiteral("projecto_fase_servicio");
    case PhaseDetail::OtroCostoGasto:
        // Falls through to the final return, so any value outside the listed cases also gets the
        // other-costs table.
        break;
    }
    return QStringLiteral("projecto_fase_otro_costo_gasto");
}

// The caller supplies the project number. The project starts as Nuevo with a sale price of 0, and
// its estimated start is set to today and the current time.
QVariantMap projectDefaults(const ProjectScope &scope, int number)
{
    return {
        {QStringLiteral("codigo_compania"), scope.cia},
        {QStringLiteral("codigo_localidad"), scope.loc},
        {QStringLiteral("codigo_proyecto"), number},
        {QStringLiteral("codigo_status_projecto"), ProjectStatus::Nuevo},
        {QStringLiteral("precio_venta"), 0},
        {QStringLiteral("estado"), QStringLiteral("A")},
        {QStringLiteral("fecha_inicio_estimada"), Clock::today()},
        {QStringLiteral("hora_inicio_estimada"), hourText(Clock::time())},
    };
}

QVariantMap phaseDefaults(const ProjectScope &scope, int project)
{
    // All four dates start as today, so a new phase begins with estimated and actual start and end
    // all on the same day.
    const QDate today = Clock::today();
    return {
        {QStringLiteral("codigo_compania"), scope.cia},
        {QStringLiteral("codigo_localidad"), scope.loc},
        {QStringLiteral("codigo_projecto"), project},
        {QStringLiteral("fecha_inicio_estimada"), today},
        {QStringLiteral("fecha_fin_estimada"), today},
        {QStringLiteral("fecha_inicio"), today},
        {QStringLiteral("fecha_fin"), today},
        {QStringLiteral("codigo_status_fase"), PhaseStatus::Planificada},
    };
}

QVariantMap phaseDetailDefaults(PhaseDetail detail, const ProjectScope &scope, int project, int phase)
{
    QVariantMap row{
        {QStringLiteral("codigo_compania"), scope.cia},
        {QStringLiteral("codigo_localidad"), scope.loc},
        {QStringLiteral("codigo_projecto"), project},
        {QStringLiteral("codigo_fase"), phase},
    };
    // Only materials and services carry an inventory type, and only materials start their wasted
    // and damaged quantities at zero.
    if (detail == PhaseDetail::Material || detail == PhaseDetail::Servicio)
        row.insert(QStringLiteral("codigo_tipo_inventario"), scope.tpi);
    if (detail == PhaseDetail::Material) {
        row.insert(QStringLiteral("cantidad_desperdiciada"), 0);
        row.insert(QStringLiteral("cantidad_danada"), 0);
    }
    return row;
}

QVariantMap projectArticleDefaults(const ProjectScope &scope, int project)
{
    return {
        {QStringLiteral("codigo_compania"), scope.cia},
        {QStringLiteral("codigo_localidad"), scope.loc},
        {QStringLiteral("codigo_proyecto"), project},
        {QStringLiteral("codigo_tipo_inventario"), scope.tpi},
        {QStringLiteral("cantidad_desperdiciada"), 0},
        {QStringLiteral("cantidad_danada"), 0},
    };
}
