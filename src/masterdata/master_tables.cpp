/*
 * Holds the configuration of the eight master-table editors and the list of tables that refer to
 * each master code, both built once on first use. TablaMaestra opens one master table for a
 * company and reads only that company's rows. It fills new rows with the company, estado A and the
 * configured initial values, and refuses deletion when the configuration gives a refusal. It also
 * refuses negative codes and configured costs, and through protegeCodigoEnUso refuses changing or
 * deleting a code still used in a referring table. abre opens the columns' lookup lists before the
 * table; cierra settles a pending row through checkBrowseMode, then closes the table and the
 * lists.
 */
#include "master_tables.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <memory>
#include <stdexcept>

namespace {

// Wraps a UTF-16 literal as a QString.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Each entry gives, in this order, the editor's class name, window title, table, code field,
// columns, a new row's initial values, the refusal shown on delete (empty allows deleting) and one
// flag.
QList<ConfigMaestro> buildConfigurations()
{
    const ColumnaMaestro descripcion{s(u"descripcion"), s(u"Descripción"), 250};
    const ColumnaMaestro comentario{s(u"comentario"), s(u"Comentario"), 250};
    const ColumnaMaestro descripcionProceso{s(u"descripcion_proceso"), s(u"Descripción de Proceso"), 220};
    const ColumnaMaestro enviarEmail = ColumnaMaestro::bandera(s(u"enviar_email"), s(u"Enviar Email"));
    auto codigo = [](const char16_t *campo) { return ColumnaMaestro{s(campo), s(u"Código")}; };
    // Flag columns store N or S; these are the values new rows start with.
    const QVariant no = s(u"N");
    const QVariant si = s(u"S");

    QList<ConfigMaestro> c;
    c << ConfigMaestro{s(u"TFdefTiposRecursos"), s(u"Tipos de Recursos"), s(u"tipo_recurso"),
                       s(u"codigo_tipo_recurso"), {codigo(u"codigo_tipo_recurso"), descripcion}, {}, {}, false};
    c << ConfigMaestro{s(u"TFdefRecursos"),
                       s(u"Recursos"),
                       s(u"recurso"),
                       s(u"codigo_recurso"),
                       {codigo(u"codigo_recurso"), descripcion,
                        ColumnaMaestro::busqueda(s(u"codigo_tipo_recurso"), s(u"Tipo"), LookupList::TiposRecursos,
                                                 s(u"codigo_tipo_recurso"), s(u"descripcion"), 160),
                        ColumnaMaestro::bandera(s(u"disponible"), s(u"Disponible")),
                        ColumnaMaestro{s(u"costo_labor_directa"), s(u"Labor Directa")}},
                       {{s(u"disponible"), si}, {s(u"costo_labor_directa"), 0}},
                       {},
                       false};
    // Recursos is the only editor here that refuses a negative value in a field besides the code.
    c.last().sinNegativos = {s(u"costo_labor_directa")};
    c << ConfigMaestro{s(u"TFdefFases"),
                       s(u"Fases"),
                       s(u"fase"),
                       s(u"codigo_fase"),
                       {codigo(u"codigo_fase"), descripcion,
                        ColumnaMaestro::bandera(s(u"facturable"), s(u"Facturable")),
                        ColumnaMaestro::bandera(s(u"ind_requiere_material"), s(u"Material(es)")), enviarEmail},
                       {{s(u"facturable"), no}, {s(u"enviar_email"), no}, {s(u"ind_requiere_material"), si}},
                       {},
                       true};
    c << ConfigMaestro{s(u"TFdefActividades"), s(u"Actividades"), s(u"actividad"), s(u"codigo_actividad"),
                       {codigo(u"codigo_actividad"), descripcion, comentario}, {}, {}, false};
    c << ConfigMaestro{s(u"TFdefOtrosCostosGastos"), s(u"Otros Costos y Gastos"), s(u"otro_costo_gasto"),
                       s(u"codigo_otro_costo_gasto"), {codigo(u"codigo_otro_costo_gasto"), descripcion, comentario},
                       {}, {}, false};
    c << ConfigMaestro{s(u"TFdefStatusFases"), s(u"Status de Fases"), s(u"status_fase"), s(u"codigo_status_fase"),
                       {codigo(u"codigo_status_fase"), descripcion, enviarEmail, comentario},
                       {{s(u"enviar_email"), no}}, {}, true};
    // The project and service status tables cannot lose rows: every delete raises the message
    // given in their entry.
    c << ConfigMaestro{s(u"TFdefStatusProjectos"), s(u"Status de Projectos"), s(u"status_projecto"),
                       s(u"codigo_status_projecto"),
                       {codigo(u"codigo_status_projecto"), descripcion, comentario, descripcionProceso}, {},
                       s(u"No se puede borrar ningún registro en esta pantalla."), false};
    c << ConfigMaestro{s(u"TFdefStatusServicios"), s(u"Status de Servicios"), s(u"status_servicio"),
                       s(u"codigo_status_servicio"),
                       {codigo(u"codigo_status_servicio"), descripcion, comentario, descripcionProceso}, {},
                       s(u"Error. No se puede borrar ningun registro."), false};
    return c;
}

// Each row pairs a master table with a table and column that store its codes, plus the name of
// that use shown to the clerk.
QList<ReferenciaMaestro> buildReferences()
{
    struct Fila
    {
        const char *maestra;
        const char *tabla;
        const char *columna;
        const char16_t *uso;
    };
    // Detail rows of a project (activities, materials, costs of its phases)
    // hang from its phase rows, so the phase rows answer for them.
    static const Fila filas[] = {
        {"tipo_recurso", "recurso", "codigo_tipo_recurso", u"Recursos"},
        {"recurso", "fase", "codigo_recurso", u"Fases"},
        {"recurso", "projecto", "codigo_recurso", u"Projectos"},
        {"recurso", "projecto", "codigo_recurso_tecnico", u"Projectos"},
        {"recurso", "projecto_fase", "codigo_recurso", u"Fases de Projectos"},
        {"recurso", "projecto_fase_actividad", "codigo_recurso", u"Actividades de Projectos"},
        {"recurso", "solicitud_servicio", "codigo_recurso_supervisor", u"Solicitudes de Servicio"},
        {"recurso", "solicitud_servicio", "codigo_recurso_tecnico", u"Solicitudes de Servicio"},
        {"recurso", "servicio_recurrente", "codigo_recurso_supervisor", u"Servicios Recurrentes"},
        {"recurso", "servicio_recurrente", "codigo_recurso_tecnico", u"Servicios Recurrentes"},
        {"fase", "tipo_projecto_fase", "codigo_fase", u"Tipos de Projectos"},
        {"fase", "projecto_fase", "codigo_fase", u"Fases de Projectos"},
        {"fase", "solicitud_servicio", "codigo_fase", u"Solicitudes de Servicio"},
        {"fase", "servicio_recurrente", "codigo_fase", u"Servicios Recurrentes"},
        {"actividad", "tipo_projecto_fase_actividad", "codigo_actividad", u"Tipos de Projectos"},
        {"actividad", "projecto_fase_actividad", "codigo_actividad", u"Actividades de Projectos"},
        {"otro_costo_gasto", "tipo_projecto_fase_otro_costo_gasto", "codigo_otro_costo_gasto",
         u"Tipos de Projectos"},
        {"otro_costo_gasto", "projecto_fase_otro_costo_gasto", "codigo_otro_costo_gasto",
         u"Otros Costos de Projectos"},
        {"status_fase", "projecto_fase", "codigo_status_fase", u"Fases de Projectos"},
        {"status_projecto", "projecto", "codigo_status_projecto", u"Projectos"},
        {"status_servicio", "solicitud_servicio", "codigo_status_servicio", u"Solicitudes de Servicio"},
        {"status_servicio", "servicio_recurrente", "codigo_status_servicio", u"Servicios Recurrentes"},
        {"tipo_projecto", "projecto", "codigo_tipo_proyecto", u"Projectos"},
    };
    QList<ReferenciaMaestro> referencias;
    for (const Fila &f : filas)
        referencias << ReferenciaMaestro{QString::fromLatin1(f.maestra), QString::fromLatin1(f.tabla),
                                         QString::fromLatin1(f.columna), QString::fromUtf16(f.uso)};
    return referencias;
}

} // namespace

const QList<ReferenciaMaestro> &referenciasMaestros()
{
    // Built on the first call and shared afterwards; the language runs that initialisation once
    // even when first calls are concurrent.
    static const QList<ReferenciaMaestro> referencias = buildReferences();
    return referencias;
}

QStringList usosDelCodigo(const QSqlDatabase &db, const QString &tablaMaestra, const QVariant &ciaCodigo,
                          const QVariant &codigo)
{
    QStringList usos;
    // A null or blank code yields an empty list without querying.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return usos;
    for (const ReferenciaMaestro &r : referenciasMaestros()) {
        // Rows of other masters are skipped, and so is a use already found: resource codes sit in
        // two columns of projects, service requests and recurring services, and one hit names each
        // use once.
        if (r.tablaMaestra.compare(tablaMaestra, Qt::CaseInsensitive) != 0 || usos.contains(r.uso))
            continue;
        // Identifiers from the table above only; the values are bound.
        const QString sql = QStringLiteral("select 1 from %1 where codigo_compania = ? and %2 = ?")
                                .arg(r.tabla, r.columna);
        // One matching row of the company is enough to count the use.
        if (execBound(db, sql, {ciaCodigo, codigo}).next())
            usos << r.uso;
    }
    // The uses come in table order: a resource used in a phase and a project gives Fases,
    // Projectos.
    return usos;
}

void protegeCodigoEnUso(Dataset &tabla, const QString &tablaMaestra, const QString &campoCodigo)
{
    const QString compania = QStringLiteral("codigo_compania");
    // The company and code of the row as stored, taken when its edit starts.
    auto guardado = std::make_shared<std::pair<QVariant, QVariant>>();
    tabla.onBeforeEdit([=](Dataset &ds) { *guardado = {ds.value(compania), ds.value(campoCodigo)}; });
    tabla.onBeforePost([=](Dataset &ds) {
        // Only an edited row whose code changed is checked, so an insert or an unchanged code
        // posts without a query. The old code's uses are looked up under the old company.
        if (ds.state() != Dataset::State::Edit || sameValue(ds.value(campoCodigo), guardado->second))
            return;
        const QStringList usos = usosDelCodigo(ds.database(), tablaMaestra, guardado->first, guardado->second);
        if (!usos.isEmpty())
            throw UserError(QStringLiteral("No se puede cambiar el código %1: está en uso en %2.")
                                .arg(guardado->second.toString(), usos.join(QStringLiteral(", "))));
    });
    // A delete checks the code as the row holds it.
    tabla.onDeleteCheck([=](Dataset &ds) {
        const QStringList usos = usosDelCodigo(ds.database(), tablaMaestra, ds.value(compania), ds.value(campoCodigo));
        if (!usos.isEmpty())
            throw UserError(QStringLiteral("No se puede borrar el código %1: está en uso en %2.")
                                .arg(ds.value(campoCodigo).toString(), usos.join(QStringLiteral(", "))));
    });
}

QString negativoNoPermitido(const QString &titulo)
{
    // The title is quoted: Labor Directa gives "Labor Directa" no puede ser negativo.
    return QStringLiteral("\"%1\" no puede ser negativo.").arg(titulo);
}

const QList<ConfigMaestro> &configuracionesMaestros()
{
    static const QList<ConfigMaestro> configuraciones = buildConfigurations();
    return configuraciones;
}

// Looks a configuration up by class name, e.g. TFdefFases; an unknown name throws
// std::out_of_range rather than returning a default.
const ConfigMaestro &configuracionMaestro(const QString &clase)
{
    for (const ConfigMaestro &c : configuracionesMaestros())
        if (c.clase == clase)
            return c;
    throw std::out_of_range("no master-data editor " + clase.toStdString());
}

TablaMaestra::TablaMaestra(const ConfigMaestro &config, const QSqlDatabase &db, const QString &ciaCodigo,
                           QObject *parent)
    : QObject(parent), config_(config), company_(ciaCodigo), lists_(this)
{
    table_.setDatabase(db);
    // Only the company's rows are ever read, so only they can be written.
    table_.setSql(QStringLiteral("select * from %1 where codigo_compania = :codigo_compania order by %2")
                      .arg(config.tabla, config.campoCodigo));
    // The company is bound as a parameter rather than spliced into the SQL; the table and the code
    // field come from the configuration.
    table_.setParam(QStringLiteral("codigo_compania"), ciaCodigo);
    // Writes go to the same table keyed by company and code, the same pair protegeCodigoEnUso
    // captures.
    table_.setUpdateTable(config.tabla, {QStringLiteral("codigo_compania"), config.campoCodigo});
    // Configured initial values are applied after estado, so a configuration could override it;
    // none here does.
    table_.onNewRecord([this](Dataset &ds) {
        ds.setValue(QStringLiteral("codigo_compania"), company_);
        ds.setValue(QStringLiteral("estado"), QStringLiteral("A"));
        for (const auto &[campo, valor] : config_.valoresIniciales)
            ds.setValue(campo, valor);
    });
    // A non-empty negativaBorrado refuses every delete of this table.
    table_.onDeleteCheck([this](Dataset &) {
        if (!config_.negativaBorrado.isEmpty())
            throw UserError(config_.negativaBorrado);
    });
    // Codes and costs are never negative.
    table_.onBeforePost([this](Dataset &ds) {
        // The code is checked alongside the sinNegativos fields. A non-numeric value converts to 0
        // and passes; a code of -5 raises the message with the title Código.
        for (const QString &campo : QStringList{config_.campoCodigo} + config_.sinNegativos) {
            if (ds.value(campo).toDouble() >= 0)
                continue;
            // The field name serves as the title when no column shows the field; if several
            // columns match, the last one wins.
            QString titulo = campo;
            for (const ColumnaMaestro &columna : config_.columnas)
                if (columna.campo == campo)
                    titulo = columna.titulo;
            throw UserError(negativoNoPermitido(titulo));
        }
    });
    // Code changes and deletes are checked against referenciasMaestros for this table.
    protegeCodigoEnUso(table_, config.tabla, config.campoCodigo);
}

void TablaMaestra::abre()
{
    // Asking for each column's list before opening the table has the lists ready when TFdefMaestro
    // builds its grid right after abre.
    for (const ColumnaMaestro &columna : config_.columnas)
        if (columna.lista)
            lists_.list(*columna.lista);
    table_.open();
}

void TablaMaestra::cierra()
{
    // checkBrowseMode settles a pending insert or edit before the close; if it throws, the table
    // and the lists stay open.
    table_.checkBrowseMode();
    table_.close();
    lists_.closeAll();
}
