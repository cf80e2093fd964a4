#include "master_tables.h"

#include "platform/db/errors.h"

#include <stdexcept>

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QList<ConfigMaestro> construyeConfiguraciones()
{
    const ColumnaMaestro descripcion{s(u"descripcion"), s(u"Descripción"), 250};
    const ColumnaMaestro comentario{s(u"comentario"), s(u"Comentario"), 250};
    const ColumnaMaestro descripcionProceso{s(u"descripcion_proceso"), s(u"Descripción de Proceso"), 220};
    const ColumnaMaestro enviarEmail = ColumnaMaestro::bandera(s(u"enviar_email"), s(u"Enviar Email"));
    auto codigo = [](const char16_t *campo) { return ColumnaMaestro{s(campo), s(u"Código")}; };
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

} // namespace

const QList<ConfigMaestro> &configuracionesMaestros()
{
    static const QList<ConfigMaestro> configuraciones = construyeConfiguraciones();
    return configuraciones;
}

const ConfigMaestro &configuracionMaestro(const QString &clase)
{
    for (const ConfigMaestro &c : configuracionesMaestros())
        if (c.clase == clase)
            return c;
    throw std::out_of_range("no master-data editor " + clase.toStdString());
}

TablaMaestra::TablaMaestra(const ConfigMaestro &config, const QSqlDatabase &db, const QString &ciaCodigo,
                           QObject *parent)
    : QObject(parent), config_(config), ciaCodigo_(ciaCodigo), listas_(this)
{
    tabla_.setDatabase(db);
    // Only the company's rows are ever read, so only they can be written.
    tabla_.setSql(QStringLiteral("select * from %1 where codigo_compania = :codigo_compania order by %2")
                      .arg(config.tabla, config.campoCodigo));
    tabla_.setParam(QStringLiteral("codigo_compania"), ciaCodigo);
    tabla_.setUpdateTable(config.tabla, {QStringLiteral("codigo_compania"), config.campoCodigo});
    tabla_.onNewRecord([this](Dataset &ds) {
        ds.setValue(QStringLiteral("codigo_compania"), ciaCodigo_);
        ds.setValue(QStringLiteral("estado"), QStringLiteral("A"));
        for (const auto &[campo, valor] : config_.valoresIniciales)
            ds.setValue(campo, valor);
    });
    tabla_.onBeforeDelete([this](Dataset &) {
        if (!config_.negativaBorrado.isEmpty())
            throw UserError(config_.negativaBorrado);
    });
}

void TablaMaestra::abre()
{
    for (const ColumnaMaestro &columna : config_.columnas)
        if (columna.lista)
            listas_.lista(*columna.lista);
    tabla_.open();
}

void TablaMaestra::cierra()
{
    tabla_.checkBrowseMode();
    tabla_.close();
    listas_.cierra();
}
