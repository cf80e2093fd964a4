/*
 * Keeps one company's recurring-service templates in a dataset written to servicio_recurrente and
 * filtered by location and, optionally, client. New rows take defaults from the current filter.
 * Each post is checked by compruebaPlantilla, and an insert is numbered within its group again at
 * write time.
 */
#include "recurring_templates.h"

#include "data/hours_text.h"
#include "data/next_key.h"
#include "platform/db/errors.h"
#include "platform/clock.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString NumberColumn = s("numero_solicitud_servicio");
// The templates numbered together.
const QStringList Grupo{s("codigo_compania"), s("codigo_localidad"), s("codigo_tipo_documento"), s("codigo_cliente")};

const QStringList &columns()
{
    // The writable columns; the key is Grupo plus the number.
    static const QStringList c{s("codigo_compania"), s("codigo_localidad"), s("codigo_tipo_documento"),
                               s("codigo_cliente"), NumberColumn, s("codigo_proyecto"), s("codigo_fase"),
                               s("descripcion"), s("codigo_status_servicio"), s("codigo_recurso_supervisor"),
                               s("codigo_recurso_tecnico"), s("fecha_inicio"), s("fecha_fin"),
                               s("fecha_ultimo_servicio"), s("fecha_siguiente_servicio"), s("dia_generacion"),
                               s("frecuencia"), s("usr_codigo_add"), s("fecha_add")};
    return c;
}

} // namespace

void compruebaPlantilla(const Dataset &plantilla)
{
    const QVariant dia = plantilla.value(s("dia_generacion"));
    // Comparing the double with its int conversion refuses a fractional day; a null day passes
    // untouched.
    if (!dia.isNull() && (dia.toInt() < 1 || dia.toInt() > 31 || dia.toDouble() != dia.toInt()))
        throw UserError(QStringLiteral("El día de facturación debe ser un día del mes, de 1 a 31."));
    const QDate inicio = plantilla.date(s("fecha_inicio"));
    const QDate fin = plantilla.date(s("fecha_fin"));
    if (inicio.isValid() && fin.isValid() && fin < inicio)
        throw UserError(QStringLiteral("La fecha fin no puede ser anterior a la fecha inicio."));
}

const QStringList &frecuenciasServicio()
{
    static const QStringList f{s("1- Diario"),     s("2- Semanal"),   s("3- Quincenal"), s("4- Mensual"),
                               s("5- Trimestral"), s("6- Semestral"), s("7- Anual")};
    return f;
}

PlantillasRecurrentes::PlantillasRecurrentes(const QSqlDatabase &db, const QString &ciaCodigo,
                                             const QString &usrCodigo, QObject *parent)
    : QObject(parent), db_(db), company_(ciaCodigo)
{
    table_.setDatabase(db);
    table_.setUpdateTable(s("servicio_recurrente"), Grupo + QStringList{NumberColumn}, columns());
    table_.onNewRecord([this, usrCodigo](Dataset &ds) {
        ds.setValue(s("codigo_compania"), company_);
        // location_ is the location of the last filtra call, so a new row belongs to the filter
        // being shown.
        ds.setValue(s("codigo_localidad"), location_);
        ds.setValue(s("codigo_status_servicio"), 0);
        ds.setValue(s("usr_codigo_add"), usrCodigo);
        // Stored as text from Clock::today, so tests that fix the clock get a fixed stamp.
        ds.setValue(s("fecha_add"), dateText(Clock::today()));
    });
    // A new template shows the number it would take now while its values
    // are checked, and takes its number inside the save's transaction; an
    // edited one keeps its number.
    const auto numera = [this](Dataset &ds) {
        // An edit never renumbers, since its number is part of the key.
        if (ds.state() != Dataset::State::Insert)
            return;
        QVariantList grupo;
        for (const QString &columna : Grupo)
            grupo << ds.value(columna);
        // The number comes from the group values the row holds now, so a row whose document type
        // or client changes before saving gets that group's next number.
        ds.setValue(NumberColumn, nextKeyNumber(db_, NextKey{s("servicio_recurrente"), Grupo, grupo, NumberColumn}));
    };
    table_.onBeforePost([numera](Dataset &ds) {
        compruebaPlantilla(ds);
        numera(ds);
    });
    table_.onBeforeWrite(numera);
    // An insert that hits a duplicate key, as when another user took the same number, is retried
    // up to five times.
    table_.retryDuplicateInserts(5);
}

void PlantillasRecurrentes::filtra(const QString &localidad, const QString &cliente)
{
    // Pending edits are posted under the old criteria before the location changes.
    table_.checkBrowseMode();
    location_ = localidad;
    client_ = cliente;
    QString sql = s("select * from servicio_recurrente where codigo_compania = :cia and codigo_localidad = :loc");
    // A client of blanks only means all clients of the location.
    if (!cliente.trimmed().isEmpty())
        sql += s(" and codigo_cliente = :clt");
    sql += s(" order by codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio");
    // Closed before the SQL changes, so the new text and parameters take effect on open.
    table_.close();
    table_.setSql(sql);
    table_.setParam(s("cia"), company_);
    table_.setParam(s("loc"), localidad);
    table_.setParam(s("clt"), cliente);
    table_.open();
}

void PlantillasRecurrentes::cierra()
{
    table_.checkBrowseMode();
    table_.close();
}
