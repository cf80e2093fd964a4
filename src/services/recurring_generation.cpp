/*
 * Selects the recurring-service templates due in a date range, then for each one moves its due
 * dates on and inserts a service request numbered from the document type's sequence.
 * dueTemplatesQuery turns the typed criteria into a filter, and selectDueTemplates maps its
 * columns by position into DueTemplate values. generateRecurringServices takes that list with a
 * GenerationContext and counts each outcome into a GenerationSummary, which generationSummaryText
 * turns into the closing message. nextServiceDate and serviceStartDate are pure date arithmetic
 * that the generator uses for every template.
 */
#include "recurring_generation.h"

#include "data/hours_text.h"
#include "data/numbering.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

// Parses a box's trimmed text. Any text that toInt rejects raises a UserError naming the box by
// `what`, so callers never get a silent zero.
int wholeNumber(const QString &typed, const QString &what)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("%1: \"%2\" no es un número válido.").arg(what, typed.trimmed()));
    return n;
}

// Claims one template. The trailing fecha_siguiente_servicio = ? must still equal the due date the
// template was selected with, so the update matches zero rows once another run has moved it on.
// Values are bound in order: the new last date, the new next date, then the five key values and
// the old due date.
const QString TakeTemplate = QStringLiteral(
    "update servicio_recurrente set fecha_ultimo_servicio = ?, fecha_siguiente_servicio = ?"
    " where codigo_compania = ? and codigo_localidad = ? and codigo_tipo_documento = ? and codigo_cliente = ?"
    " and numero_solicitud_servicio = ? and fecha_siguiente_servicio = ?");

// Binds `values` by position through boundValue for this database, then executes the statement. It
// returns numRowsAffected, and any exec failure becomes a DatabaseError carrying the SQL text.
int run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    PreparedQuery q = preparedQuery(db, sql);
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, boundValue(db, values[i]));
    if (!q->exec())
        throw DatabaseError(q->lastError(), sql);
    return q->numRowsAffected();
}

} // namespace

std::optional<QDate> nextServiceDate(const QDate &due, const QString &frecuencia, int dia)
{
    // Codes are compared as exact text after trimming, so a blank or unknown code falls through to
    // nullopt.
    const QString f = frecuencia.trimmed();
    if (f == u"1")
        return due.addDays(1);
    if (f == u"2")
        return due.addDays(7);
    if (f == u"3")
        return due.addDays(15);
    int months = 0;
    if (f == u"4")
        months = 1;
    else if (f == u"5")
        months = 3;
    else if (f == u"6")
        months = 6;
    else if (f == u"7")
        months = 12;
    else
        return std::nullopt;
    // A due date on its month's last day short of the template's day was
    // shortened by a shorter month: the next one goes back to that day.
    const int day = due.day() == due.daysInMonth() && dia > due.day() ? dia : due.day();
    // Months are added from the first of the month, so addMonths never clamps the day on its own;
    // the one clamp comes next. Example: due 31/01, monthly, dia 31 keeps day 31, the first
    // becomes 01/02, and min(31, 28) gives 28/02 in a non-leap year. From 28/02, the day is its
    // month's last and 31 > 28, so the day goes back to 31 and the result is 31/03.
    const QDate first = QDate(due.year(), due.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

QDate serviceStartDate(const QDate &due, int dia)
{
    // Only the number of days in the due month matters here: dia is clamped to 1..that count. A
    // zero or negative day gives the 1st, and 31 in April gives 30/04.
    const QDate first(due.year(), due.month(), 1);
    return QDate(due.year(), due.month(), std::clamp(dia, 1, first.daysInMonth()));
}

const QStringList &frecuenciasGeneracion()
{
    // Order matters: index 0 is the "all" entry, for which dueTemplatesQuery adds no frequency
    // filter.
    static const QStringList items = {QStringLiteral("T-Todos"),   QStringLiteral("1-Diario"),
                                      QStringLiteral("2-Semanal"), QStringLiteral("3-Quincenal"),
                                      QStringLiteral("4-Mensual"), QStringLiteral("5-Trimestral"),
                                      QStringLiteral("6-Semestral"), QStringLiteral("7-Anual")};
    return items;
}

QueryBuilder dueTemplatesQuery(const Dialect &dialect, const QString &cia, const QString &loc,
                               const RecurringCriteria &c)
{
    // Both dates and the day are parsed before any SQL is built, so a refused box never leaves a
    // half-built query.
    const QDate desde = dateFromText(c.desde.trimmed());
    const QDate hasta = dateFromText(c.hasta.trimmed());
    const int dia = wholeNumber(c.dia, QStringLiteral("Día"));
    QueryBuilder q(dialect);
    q.line(QStringLiteral("select ser.codigo_tipo_documento, ser.codigo_cliente, ser.numero_solicitud_servicio,"))
        .line(QStringLiteral("       ser.codigo_proyecto, ser.codigo_fase, ser.descripcion, ser.codigo_status_servicio,"))
        .line(QStringLiteral("       ser.codigo_recurso_supervisor, ser.codigo_recurso_tecnico,"))
        .line(QStringLiteral("       ser.fecha_siguiente_servicio, ser.frecuencia, ser.dia_generacion"))
        .line(QStringLiteral("  from servicio_recurrente ser"))
        .line(QStringLiteral("  join clientes clt on clt.cia_codigo = ser.codigo_compania"
                             " and clt.clt_codigo = ser.codigo_cliente"))
        .bound(QStringLiteral(" where ser.codigo_compania = ? and ser.codigo_localidad = ?"), {cia, loc});
    q.equalsText(QStringLiteral("ser.codigo_tipo_documento"), c.tipoDocumento);
    q.bound(QStringLiteral(" and ser.dia_generacion = ?"), {dia});
    q.equalsText(QStringLiteral("ser.codigo_cliente"), c.cliente);
    const QStringList &items = frecuenciasGeneracion();
    if (items.indexOf(c.frecuencia) != 0)
        q.bound(QStringLiteral(" and ser.frecuencia = ?"), {c.frecuencia.trimmed().left(1)});
    q.from(QStringLiteral("ser.fecha_siguiente_servicio"), desde);
    q.to(QStringLiteral("ser.fecha_siguiente_servicio"), hasta);
    q.equalsText(QStringLiteral("clt.tcl_codigo"), c.tipoCliente);
    q.equalsText(QStringLiteral("clt.cgr_codigo"), c.grupoCliente);
    q.line(QStringLiteral(" order by ser.codigo_cliente, ser.numero_solicitud_servicio"));
    return q;
}

QList<DueTemplate> selectDueTemplates(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                      const RecurringCriteria &criteria)
{
    // Columns are read by position and must stay in the order of the select list in
    // dueTemplatesQuery.
    QSqlQuery q = dueTemplatesQuery(Dialect(db), cia, loc, criteria).exec(db);
    QList<DueTemplate> out;
    while (q.next()) {
        DueTemplate t;
        t.tipoDocumento = q.value(0).toString();
        t.cliente = q.value(1).toString();
        t.numero = q.value(2).toInt();
        t.proyecto = q.value(3);
        t.fase = q.value(4);
        t.descripcion = q.value(5).toString();
        t.status = q.value(6);
        t.supervisor = q.value(7);
        t.tecnico = q.value(8);
        t.vence = q.value(9).toDate();
        t.frecuencia = q.value(10).toString();
        t.dia = q.value(11).toInt();
        out << t;
    }
    return out;
}

bool commitsEachTemplate(const QString &tipoBaseDatos)
{
    // Upper-casing makes the match case-insensitive. Any other engine name commits the whole run
    // once, at the end.
    const QString t = tipoBaseDatos.toUpper();
    return t == u"MSSQL" || t == u"SQL SERVER" || t == u"SQL NATIVE CLIENT";
}

GenerationSummary generateRecurringServices(const QSqlDatabase &db, const GenerationContext &ctx,
                                            const QList<DueTemplate> &templates,
                                            const std::function<void(int)> &progress)
{
    GenerationSummary summary;
    const bool eachByItself = commitsEachTemplate(ctx.tipoBaseDatos);
    const QDate today = ctx.now.date();
    const QString hora = ctx.now.time().toString(QStringLiteral("hh:mm"));
    // Held by pointer so that, on the per-template engines, a fresh Transaction can replace the
    // committed one.
    auto tx = std::make_unique<Transaction>(db);
    int n = 0;
    for (const DueTemplate &t : templates) {
        // The counter moves before any skip, so skipped templates are reported too, and the first
        // call receives 1.
        if (progress)
            progress(++n);
        const std::optional<QDate> siguiente = nextServiceDate(t.vence, t.frecuencia, t.dia);
        if (!siguiente) {
            ++summary.frecuenciaNoValida;
            continue;
        }
        // The start date uses the run's generation day ctx.dia, not the template's own t.dia.
        const QDate inicio = serviceStartDate(t.vence, ctx.dia);
        // Taken first: a template another run moved on meanwhile is left to it.
        if (run(db, TakeTemplate,
                {inicio, *siguiente, ctx.cia, ctx.loc, t.tipoDocumento, t.cliente, t.numero, t.vence})
            != 1) {
            ++summary.yaGeneradas;
            continue;
        }
        // The number is taken only after the claim succeeds, so skipped templates use up no
        // sequence number.
        const int numero = TomaSecuencia(db, ctx.cia, ctx.loc, t.tipoDocumento);
        // The estimated start and end both take the start date, and the request is always inserted
        // with ind_autorizado "S".
        insertRow(db, QStringLiteral("solicitud_servicio"),
                  {{QStringLiteral("codigo_compania"), ctx.cia},
                   {QStringLiteral("codigo_localidad"), ctx.loc},
                   {QStringLiteral("codigo_tipo_documento"), t.tipoDocumento},
                   {QStringLiteral("numero_solicitud_servicio"), numero},
                   {QStringLiteral("codigo_cliente"), t.cliente},
                   {QStringLiteral("codigo_projecto"), t.proyecto},
                   {QStringLiteral("codigo_fase"), t.fase},
                   {QStringLiteral("codigo_status_servicio"), t.status},
                   {QStringLiteral("codigo_recurso_supervisor"), t.supervisor},
                   {QStringLiteral("codigo_recurso_tecnico"), t.tecnico},
                   {QStringLiteral("observacion"), t.descripcion},
                   {QStringLiteral("fecha_inicio_estimada"), inicio},
                   {QStringLiteral("fecha_fin_estimada"), inicio},
                   {QStringLiteral("usr_codigo_crea"), ctx.usr},
                   {QStringLiteral("fecha_crea"), today},
                   {QStringLiteral("hora_crea"), hora},
                   {QStringLiteral("ind_autorizado"), QStringLiteral("S")}});
        ++summary.generadas;
        // Only generated templates commit here. A skipped template wrote nothing, because its
        // claim matched no row.
        if (eachByItself) {
            tx->commit();
            tx = std::make_unique<Transaction>(db);
        }
    }
    // On the other engines this commits every template in the run. On the per-template engines the
    // open transaction holds only the skipped templates' claims, which changed no row.
    tx->commit();
    return summary;
}

QString generationSummaryText(const GenerationSummary &s)
{
    // The success sentence always comes first. Each skip count adds a line only when it is
    // positive, and the number generated is never shown.
    QString text = QStringLiteral("Proceso terminado satisfactoriamente.");
    if (s.frecuenciaNoValida > 0)
        text += QStringLiteral("\nPlantillas omitidas por tener una frecuencia no válida: %1.").arg(s.frecuenciaNoValida);
    if (s.yaGeneradas > 0)
        text += QStringLiteral("\nPlantillas omitidas por haber sido generadas en otra estación: %1.").arg(s.yaGeneradas);
    return text;
}
