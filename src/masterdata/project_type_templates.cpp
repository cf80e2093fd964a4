/*
 * Sets up four datasets as project-type templates: the company's types, the phases of a type, and
 * the activities and other costs of a phase. Each detail reads by its master's key through a
 * master-detail link. Validation runs in before-post hooks, and deletes reach the template rows
 * through before-delete hooks. abre opens the lookup lists before the types; cierra posts from the
 * details up, then closes.
 */
#include "project_type_templates.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QSqlQuery>

namespace {

const QString CompanyKey = QStringLiteral("codigo_compania");
const QString TypeKey = QStringLiteral("codigo_tipo_projecto");
const QString PhaseKey = QStringLiteral("codigo_fase");

// A table of the templates read by the key of its master row, in key order.
void setUpTable(Dataset &ds, const QSqlDatabase &db, const QString &tabla, const QStringList &claves,
                const QStringList &llave)
{
    // Each key becomes a named parameter with the column's own name, so claves {a, b} gives "a =
    // :a and b = :b", and setParam takes the column name.
    QStringList condiciones;
    for (const QString &clave : claves)
        condiciones << clave + QStringLiteral(" = :") + clave;
    ds.setDatabase(db);
    ds.setSql(QStringLiteral("select * from %1 where %2 order by %3")
                  .arg(tabla, condiciones.join(QStringLiteral(" and ")), llave.join(QStringLiteral(", "))));
    ds.setUpdateTable(tabla, llave);
}

// A template row's quantity and unit cost are never negative.
void refuseNegatives(const Dataset &ds)
{
    // Pairs of column name and grid heading; the heading names the field in the refusal.
    const std::pair<const char *, const char *> campos[] = {{"cantidad_estimada", "Cantidad"},
                                                             {"costo_unitario_estimado", "Costo Unitario"}};
    for (const auto &[campo, titulo] : campos)
        if (ds.value(QLatin1String(campo)).toDouble() < 0)
            throw UserError(negativoNoPermitido(QLatin1String(titulo)));
}

} // namespace

PlantillasTipoProjecto::PlantillasTipoProjecto(const QSqlDatabase &db, const QString &ciaCodigo, QObject *parent)
    : QObject(parent), db_(db), lists_(this), typePhases_(types_, phases_, {CompanyKey, TypeKey}),
      phaseActivities_(phases_, activities_, {CompanyKey, TypeKey, PhaseKey}),
      phaseOtherCosts_(phases_, otherCosts_, {CompanyKey, TypeKey, PhaseKey})
{
    setUpTable(types_, db, QStringLiteral("tipo_projecto"), {CompanyKey}, {CompanyKey, TypeKey});
    // Only the top level takes the company directly; the details follow their master's current row
    // through the links.
    types_.setParam(CompanyKey, ciaCodigo);
    setUpTable(phases_, db, QStringLiteral("tipo_projecto_fase"), {CompanyKey, TypeKey},
               {CompanyKey, TypeKey, PhaseKey});
    setUpTable(activities_, db, QStringLiteral("tipo_projecto_fase_actividad"), {CompanyKey, TypeKey, PhaseKey},
               {CompanyKey, TypeKey, PhaseKey, QStringLiteral("codigo_actividad")});
    setUpTable(otherCosts_, db, QStringLiteral("tipo_projecto_fase_otro_costo_gasto"), {CompanyKey, TypeKey, PhaseKey},
               {CompanyKey, TypeKey, PhaseKey, QStringLiteral("codigo_otro_costo_gasto")});

    types_.onNewRecord([ciaCodigo](Dataset &ds) {
        ds.setValue(CompanyKey, ciaCodigo);
        ds.setValue(QStringLiteral("estado"), QStringLiteral("A"));
    });

    types_.onBeforePost([](Dataset &ds) {
        // A blank code converts to 0 and passes; only a negative number is refused.
        if (ds.value(TypeKey).toDouble() < 0)
            throw UserError(negativoNoPermitido(QStringLiteral("Código")));
    });
    // A phase of the template is a phase of the company, planned in a unit.
    phases_.onBeforePost([this](Dataset &ds) {
        const QVariant fase = ds.value(PhaseKey);
        // A null phase is refused without querying; otherwise the phase must exist for the same
        // company as the template row.
        if (fase.isNull() || !execBound(db_, QStringLiteral("select 1 from fase where codigo_compania = ? and codigo_fase = ?"),
                                        {ds.value(CompanyKey), fase})
                                  .next())
            throw UserError(QStringLiteral("La fase %1 no existe.").arg(fase.toString()));
        refuseNegatives(ds);
        // A unit made only of blanks counts as missing.
        if (ds.text(QStringLiteral("codigo_unidad_medida")).trimmed().isEmpty())
            throw UserError(QStringLiteral("Debe especificar la unidad de medida de la fase."));
    });
    activities_.onBeforePost([](Dataset &ds) { refuseNegatives(ds); });
    otherCosts_.onBeforePost([](Dataset &ds) { refuseNegatives(ds); });

    // Must stay ahead of the onBeforeDelete below: when the type's code is still in use, the
    // refusal comes before any template row is removed.
    protegeCodigoEnUso(types_, QStringLiteral("tipo_projecto"), TypeKey);
    // The template rows go with their type or phase, in the transaction of
    // the dataset's own delete of the row.
    types_.onBeforeDelete([this](Dataset &t) { deleteTypeTemplate(db_, t.value(CompanyKey), t.value(TypeKey)); });
    phases_.onBeforeDelete([this](Dataset &f) {
        deletePhaseTemplateDetails(db_, f.value(CompanyKey), f.value(TypeKey), f.value(PhaseKey));
    });
}

void PlantillasTipoProjecto::abre()
{
    for (LookupList lista : {LookupList::Almacenes, LookupList::UnidadesMedida, LookupList::Fases,
                             LookupList::Actividades, LookupList::OtrosCostosGastos})
        lists_.list(lista);
    types_.open();
}

void PlantillasTipoProjecto::cierra()
{
    // Pending edits are posted from the deepest detail up to the types, and only then is anything
    // closed.
    for (Dataset *ds : {&otherCosts_, &activities_, &phases_, &types_})
        ds->checkBrowseMode();
    // Closed in the same order, details before their masters.
    for (Dataset *ds : {&otherCosts_, &activities_, &phases_, &types_})
        ds->close();
    lists_.closeAll();
}

void deleteTypeTemplate(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo)
{
    // Activities and other costs go before the phases they sit under; the type row itself is left
    // to the dataset's own delete.
    deleteRowsOf(db,
                 {QStringLiteral("tipo_projecto_fase_actividad"), QStringLiteral("tipo_projecto_fase_otro_costo_gasto"),
                  QStringLiteral("tipo_projecto_fase")},
                 {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_projecto")}, {ciaCodigo, tipo});
}

void deletePhaseTemplateDetails(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo,
                                const QVariant &fase)
{
    // Only the phase's children; the phase row is deleted by the dataset.
    deleteRowsOf(db,
                 {QStringLiteral("tipo_projecto_fase_actividad"), QStringLiteral("tipo_projecto_fase_otro_costo_gasto")},
                 {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_projecto"),
                  QStringLiteral("codigo_fase")},
                 {ciaCodigo, tipo, fase});
}
