#include "project_type_templates.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QSqlQuery>

namespace {

const QString Compania = QStringLiteral("codigo_compania");
const QString Tipo = QStringLiteral("codigo_tipo_projecto");
const QString Fase = QStringLiteral("codigo_fase");

// A table of the templates read by the key of its master row, in key order.
void prepara(Dataset &ds, const QSqlDatabase &db, const QString &tabla, const QStringList &claves,
             const QStringList &llave)
{
    QStringList condiciones;
    for (const QString &clave : claves)
        condiciones << clave + QStringLiteral(" = :") + clave;
    ds.setDatabase(db);
    ds.setSql(QStringLiteral("select * from %1 where %2 order by %3")
                  .arg(tabla, condiciones.join(QStringLiteral(" and ")), llave.join(QStringLiteral(", "))));
    ds.setUpdateTable(tabla, llave);
}

// A template row's quantity and unit cost are never negative.
void sinNegativos(const Dataset &ds)
{
    const std::pair<const char *, const char *> campos[] = {{"cantidad_estimada", "Cantidad"},
                                                             {"costo_unitario_estimado", "Costo Unitario"}};
    for (const auto &[campo, titulo] : campos)
        if (ds.value(QLatin1String(campo)).toDouble() < 0)
            throw UserError(negativoNoPermitido(QLatin1String(titulo)));
}

} // namespace

PlantillasTipoProjecto::PlantillasTipoProjecto(const QSqlDatabase &db, const QString &ciaCodigo, QObject *parent)
    : QObject(parent), db_(db), listas_(this), fasesDelTipo_(tipos_, fases_, {Compania, Tipo}),
      actividadesDeLaFase_(fases_, actividades_, {Compania, Tipo, Fase}),
      otrosCostosDeLaFase_(fases_, otrosCostos_, {Compania, Tipo, Fase})
{
    prepara(tipos_, db, QStringLiteral("tipo_projecto"), {Compania}, {Compania, Tipo});
    tipos_.setParam(Compania, ciaCodigo);
    prepara(fases_, db, QStringLiteral("tipo_projecto_fase"), {Compania, Tipo}, {Compania, Tipo, Fase});
    prepara(actividades_, db, QStringLiteral("tipo_projecto_fase_actividad"), {Compania, Tipo, Fase},
            {Compania, Tipo, Fase, QStringLiteral("codigo_actividad")});
    prepara(otrosCostos_, db, QStringLiteral("tipo_projecto_fase_otro_costo_gasto"), {Compania, Tipo, Fase},
            {Compania, Tipo, Fase, QStringLiteral("codigo_otro_costo_gasto")});

    tipos_.onNewRecord([ciaCodigo](Dataset &ds) {
        ds.setValue(Compania, ciaCodigo);
        ds.setValue(QStringLiteral("estado"), QStringLiteral("A"));
    });

    tipos_.onBeforePost([](Dataset &ds) {
        if (ds.value(Tipo).toDouble() < 0)
            throw UserError(negativoNoPermitido(QStringLiteral("Código")));
    });
    // A phase of the template is a phase of the company, planned in a unit.
    fases_.onBeforePost([this](Dataset &ds) {
        const QVariant fase = ds.value(Fase);
        if (fase.isNull() || !execBound(db_, QStringLiteral("select 1 from fase where codigo_compania = ? and codigo_fase = ?"),
                                        {ds.value(Compania), fase})
                                  .next())
            throw UserError(QStringLiteral("La fase %1 no existe.").arg(fase.toString()));
        sinNegativos(ds);
        if (ds.text(QStringLiteral("codigo_unidad_medida")).trimmed().isEmpty())
            throw UserError(QStringLiteral("Debe especificar la unidad de medida de la fase."));
    });
    actividades_.onBeforePost([](Dataset &ds) { sinNegativos(ds); });
    otrosCostos_.onBeforePost([](Dataset &ds) { sinNegativos(ds); });

    protegeCodigoEnUso(tipos_, QStringLiteral("tipo_projecto"), Tipo);
    // The template rows go with their type or phase, in the transaction of
    // the dataset's own delete of the row.
    tipos_.onBeforeDelete([this](Dataset &t) { deleteTypeTemplate(db_, t.value(Compania), t.value(Tipo)); });
    fases_.onBeforeDelete([this](Dataset &f) {
        deletePhaseTemplateDetails(db_, f.value(Compania), f.value(Tipo), f.value(Fase));
    });
}

void PlantillasTipoProjecto::abre()
{
    for (LookupList lista : {LookupList::Almacenes, LookupList::UnidadesMedida, LookupList::Fases,
                             LookupList::Actividades, LookupList::OtrosCostosGastos})
        listas_.list(lista);
    tipos_.open();
}

void PlantillasTipoProjecto::cierra()
{
    for (Dataset *ds : {&otrosCostos_, &actividades_, &fases_, &tipos_})
        ds->checkBrowseMode();
    for (Dataset *ds : {&otrosCostos_, &actividades_, &fases_, &tipos_})
        ds->close();
    listas_.closeAll();
}

void deleteTypeTemplate(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo)
{
    deleteRowsOf(db,
                 {QStringLiteral("tipo_projecto_fase_actividad"), QStringLiteral("tipo_projecto_fase_otro_costo_gasto"),
                  QStringLiteral("tipo_projecto_fase")},
                 {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_projecto")}, {ciaCodigo, tipo});
}

void deletePhaseTemplateDetails(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo,
                                const QVariant &fase)
{
    deleteRowsOf(db,
                 {QStringLiteral("tipo_projecto_fase_actividad"), QStringLiteral("tipo_projecto_fase_otro_costo_gasto")},
                 {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_projecto"),
                  QStringLiteral("codigo_fase")},
                 {ciaCodigo, tipo, fase});
}
