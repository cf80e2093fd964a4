/*
 * Carries out the phase board's actions on one project phase: start, stop and finish, plus the
 * pre-invoice that a billable start writes and the mail a client may receive on a status change.
 * Each action opens a Transaction and reads the phase through lockedPhase, which locks the row and
 * checks that it still has the status the board row shows. It then writes through updatePhase,
 * which repeats that check in its where clause, and commits. If either check fails, PhaseChanged
 * is thrown before the commit. The caller's PhaseBoardRow changes only after the commit, with the
 * status text read from status_fase.
 */
#include "board/phase_actions.h"

#include "projects/project_status.h"

#include "data/hours_text.h"
#include "data/module_parameters.h"
#include "platform/db/amounts.h"
#include "data/numbering.h"
#include "data/stock.h"
#include "platform/db/dialect.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The key clause shared by projecto_fase and projecto_fase_material; its four placeholders take
// phaseKey's values in this order.
const QString PhaseKey = QStringLiteral(
    " where codigo_compania = ? and codigo_localidad = ? and codigo_projecto = ? and codigo_fase = ?");

QVariantList phaseKey(const PhaseBoardRow &row)
{
    return {row.cia, row.loc, row.proyecto, row.fase};
}

// The phase as stored, locked for the action; PhaseChanged when it is gone
// or no longer in the status the board shows.
QSqlQuery lockedPhase(const QSqlDatabase &db, const PhaseBoardRow &row, const QString &columns)
{
    // Column 0 is always the status, so callers read their own columns from index 1 on, in the
    // order they listed them.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select codigo_status_fase, ") + columns
                                + QStringLiteral(" from projecto_fase") + PhaseKey + Dialect(db).lockRows(),
                            phaseKey(row));
    // A missing row and a different status both throw, so no action runs on a phase that another
    // workstation moved meanwhile.
    if (!q.next() || q.value(0).toInt() != row.status)
        throw PhaseChanged();
    return q;
}

// Writes the phase only while it still has the status the board shows.
void updatePhase(const QSqlDatabase &db, const PhaseBoardRow &row, const QString &sets, const QVariantList &values)
{
    // The set values come first and the key and status last, matching the order of the
    // placeholders in the statement.
    QSqlQuery q = execBound(db,
                            QStringLiteral("update projecto_fase set ") + sets + PhaseKey
                                + QStringLiteral(" and codigo_status_fase = ?"),
                            values + phaseKey(row) + QVariantList{row.status});
    // Any count other than one throws PhaseChanged, including zero when the status changed between
    // the read and the write.
    if (q.numRowsAffected() != 1)
        throw PhaseChanged();
}

bool hasStart(const QVariant &fecha, const QVariant &hora)
{
    // A start needs a non-null, valid date and a non-blank time; if either is missing, the phase
    // counts as never started.
    return !fecha.isNull() && fecha.toDate().isValid() && !hora.toString().trimmed().isEmpty();
}

QString timeText(const QDateTime &now)
{
    return now.time().toString(QStringLiteral("hh:mm:ss"));
}

// The status as the company's status table names it, as a search shows it;
// `fallback` when the table has no such status.
QString statusText(const QSqlDatabase &db, const QString &cia, int status, const QString &fallback)
{
    QSqlQuery q = execBound(
        db, QStringLiteral("select descripcion from status_fase where codigo_compania = ? and codigo_status_fase = ?"),
        {cia, status});
    return q.next() ? q.value(0).toString() : fallback;
}

QString numberText(double value)
{
    // Up to 15 significant digits in the shortest form, so 2.0 prints as 2 and 1.5 as 1.5.
    return QString::number(value, 'g', 15);
}

} // namespace

bool lacksRequiredMaterials(const QSqlDatabase &db, const PhaseBoardRow &row)
{
    QSqlQuery fase = execBound(
        db, QStringLiteral("select ind_requiere_material from fase where codigo_compania = ? and codigo_fase = ?"),
        {row.cia, row.fase});
    // Only a phase flagged S in fase requires material; a phase with no fase row requires none.
    if (!fase.next() || fase.value(0).toString().trimmed() != u"S")
        return false;
    QSqlQuery first = execBound(db,
                                QStringLiteral("select codigo_articulo from projecto_fase_material") + PhaseKey
                                    + QStringLiteral(" order by codigo_articulo, item"),
                                phaseKey(row));
    // The phase lacks materials when it has no material row, or when the first row in article
    // order has a blank article code.
    return !first.next() || first.value(0).toString().trimmed().isEmpty();
}

void startPhase(const PhaseActionContext &ctx, PhaseBoardRow &row)
{
    // The date and time are taken once, so every stored and shown value of this start agrees.
    const QDate today = ctx.now.date();
    const QString time = timeText(ctx.now);
    Transaction transaction(ctx.db);
    QSqlQuery stored = lockedPhase(ctx.db, row,
                                   QStringLiteral("fecha_inicio, hora_inicio, fecha_detenido, hora_detenido,"
                                                  " cantidad_hora_detenido, fecha_inicio_estimada,"
                                                  " hora_inicio_estimada"));
    // The status is always set; the other columns are appended to sets and their values to values
    // in the same order.
    QString sets = QStringLiteral("codigo_status_fase = 2");
    QVariantList values;
    // A stopped phase that never started starts now, like any first start.
    const bool restart = row.status == PhaseStatus::Detenida && hasStart(stored.value(1), stored.value(2));
    // The start the row shows once started: a restart keeps the phase's
    // first start, as stored.
    PhaseBoardRow started = row;
    // The real and estimated starts both show today and now, unless the restart branch puts the
    // stored ones back.
    started.fechaInicioEstimada = started.fechaInicio = today;
    started.horaInicioEstimada = started.horaInicio = time;
    if (restart) {
        started.fechaInicio = stored.value(1).toDate();
        started.horaInicio = stored.value(2).toString();
        started.fechaInicioEstimada = stored.value(6).toDate();
        started.horaInicioEstimada = stored.value(7).toString();
        // The phase stood still from its last stop until now; the hours
        // worked before the stop are no stopped time.
        // Counted in whole minutes, so that any sequence of stops adds up
        // to its exact total (three of 20 minutes: 1 hour, not 0.9999).
        const qint64 before = qMax<qint64>(0, wholeMinutes(stored.value(5).toDouble()));
        // The stopped time runs from the stored stop to now; without a stored stop date and time
        // it adds nothing.
        const qint64 stopped = hasStart(stored.value(3), stored.value(4))
                                   ? wholeMinutes(CalculaHoras(NormalizaHora(stored.value(4).toString()),
                                                               ctx.now.time().toString(QStringLiteral("hh:mm")),
                                                               stored.value(3).toDate(), today, 0))
                                   : 0;
        sets += QStringLiteral(", cantidad_hora_detenido = ?");
        // On a restart only the stopped total grows; the stored start dates and times are left as
        // they are.
        values << atScale(double(before + stopped) / 60.0, QuantityScale);
    } else {
        sets += QStringLiteral(", fecha_inicio = ?, fecha_inicio_estimada = ?, hora_inicio = ?,"
                               " hora_inicio_estimada = ?");
        values << today << today << time << time;
    }
    // A resource of 0 or less leaves the phase's stored resource untouched.
    if (ctx.recursoUsuario > 0) {
        sets += QStringLiteral(", codigo_recurso = ?");
        values << ctx.recursoUsuario;
    }
    updatePhase(ctx.db, row, sets, values);
    // A billable phase writes its pre-invoice inside the same transaction, before the commit, on a
    // restart as well as on a first start.
    if (row.facturable)
        writePreInvoice(ctx.db, row, today, ctx.tpiCodigo);
    transaction.commit();

    started.status = PhaseStatus::Iniciada;
    started.descripcionStatus = statusText(ctx.db, row.cia, started.status, QStringLiteral("Iniciado"));
    // The caller's row is replaced only after the commit, so a throw above leaves the board row as
    // it was.
    row = started;
}

void stopPhase(const PhaseActionContext &ctx, PhaseBoardRow &row)
{
    Transaction transaction(ctx.db);
    // Column 1 is cantidad_hora_detenido; the stop keeps this total, and writes zero when it is
    // null or not positive.
    QSqlQuery stored = lockedPhase(ctx.db, row, QStringLiteral("cantidad_hora_detenido"));
    const double stopped = stored.value(1).toDouble();
    // The stop time is stored as hh:mm without seconds, which is the form startPhase reads back
    // through NormalizaHora.
    updatePhase(ctx.db, row,
                QStringLiteral("codigo_status_fase = 3, fecha_detenido = ?, hora_detenido = ?,"
                               " cantidad_hora_detenido = ?"),
                {ctx.now.date(), ctx.now.time().toString(QStringLiteral("hh:mm")), stopped > 0 ? stopped : 0.0});
    transaction.commit();
    row.status = PhaseStatus::Detenida;
    row.descripcionStatus = statusText(ctx.db, row.cia, row.status, QStringLiteral("Detenido"));
}

FinishResult finishPhase(const PhaseActionContext &ctx, PhaseBoardRow &row)
{
    const QDate today = ctx.now.date();
    const QString time = timeText(ctx.now);
    const QVariantList projectKey = {row.cia, row.loc, row.proyecto};
    const QString projectWhere =
        QStringLiteral(" where codigo_compania = ? and codigo_localidad = ? and codigo_proyecto = ?");
    // The phase update, the project close and the stock issue all share this transaction and
    // commit together.
    Transaction transaction(ctx.db);
    // The project row first: two workstations finishing the last two phases
    // of one project decide one after the other which of them closes it.
    QSqlQuery project = execBound(
        ctx.db, QStringLiteral("select codigo_status_projecto from projecto") + projectWhere + Dialect(ctx.db).lockRows(),
        projectKey);
    // Only an open project closes: one closed meanwhile (by the closing
    // window, say) issues nothing again, and a cancelled or annulled one
    // stays so.
    const bool projectOpen = project.next() && projectIsOpen(project.value(0).toInt());

    // Column 1 is the stored start date, column 2 the start time and column 3 the stopped hours.
    QSqlQuery stored =
        lockedPhase(ctx.db, row, QStringLiteral("fecha_inicio, hora_inicio, cantidad_hora_detenido"));
    // Worked hours count from the phase's own start, whatever a restart
    // showed on the board since.
    const bool started = hasStart(stored.value(1), stored.value(2));
    // The worked hours count from the stored start when there is one, otherwise from the board's
    // estimated start. The stopped hours, in whole minutes, are then subtracted before the result
    // is rounded to two decimals.
    double hours = CalculaHoras(started ? stored.value(2).toString() : NormalizaHora(row.horaInicioEstimada), time,
                                started ? stored.value(1).toDate() : row.fechaInicioEstimada, today, 0);
    const double stopped = stored.value(3).toDouble();
    if (stopped > 0)
        hours -= double(wholeMinutes(stopped)) / 60.0;
    // The actual and estimated ends both take today and now; cantidad_ejecutada gets the worked
    // hours.
    updatePhase(ctx.db, row,
                QStringLiteral("codigo_status_fase = 4, fecha_fin = ?, fecha_fin_estimada = ?, hora_fin = ?,"
                               " hora_fin_estimada = ?, cantidad_ejecutada = ?"),
                {today, today, time, time, atScale(hours, 2)});

    FinishResult result;
    // Counts the project's phases still below Terminada; this phase no longer counts because the
    // update above already wrote it.
    QSqlQuery open = execBound(ctx.db,
                               QStringLiteral("select count(*) from projecto_fase where codigo_compania = ?"
                                              " and codigo_localidad = ? and codigo_projecto = ?"
                                              " and codigo_status_fase < ?"),
                               projectKey + QVariantList{PhaseStatus::Terminada});
    // count(*) always yields one row, so the result of next() needs no check.
    open.next();
    // The project closes only when it was open under the lock and no phase remains unfinished.
    if (projectOpen && open.value(0).toInt() == 0) {
        // The where clause repeats the status read under the lock; any row count other than one
        // throws PhaseChanged.
        const QSqlQuery closed = execBound(ctx.db,
                                           QStringLiteral("update projecto set codigo_status_projecto = ?")
                                               + projectWhere + QStringLiteral(" and codigo_status_projecto = ?"),
                                           QVariantList{ProjectStatus::Cerrado} + projectKey
                                               + QVariantList{project.value(0)});
        if (closed.numRowsAffected() != 1)
            throw PhaseChanged();
        // Stock is issued for the project only on the close that this call makes, inside the same
        // transaction.
        issueProjectStock(ctx.db, row.cia, row.loc, row.proyecto, today);
        result.projectClosed = true;
    }
    transaction.commit();

    row.status = PhaseStatus::Terminada;
    row.descripcionStatus = statusText(ctx.db, row.cia, row.status, QStringLiteral("Terminada"));
    // The end date and time go into the row's estimated start fields.
    row.fechaInicioEstimada = today;
    row.horaInicioEstimada = time;
    return result;
}

int writePreInvoice(const QSqlDatabase &db, const PhaseBoardRow &row, const QDate &today, const QString &tpiCodigo)
{
    struct Line
    {
        QString articulo;
        double cantidad;
        double precio;
        double bruto;
    };
    QVector<Line> lines;
    // Each line is rounded to two decimals, and the running total is rounded again after each
    // addition, so the header total matches the sum of the line amounts it lists.
    double total = 0;
    QSqlQuery materials = execBound(db,
                                    QStringLiteral("select codigo_articulo, cantidad_estimada, precio_venta"
                                                   " from projecto_fase_material")
                                        + PhaseKey + QStringLiteral(" order by codigo_articulo, item"),
                                    phaseKey(row));
    while (materials.next()) {
        const double cantidad = materials.value(1).toDouble();
        const double precio = materials.value(2).toDouble();
        const double bruto = atScale(cantidad * precio, 2);
        lines.append({materials.value(0).toString(), cantidad, precio, bruto});
        total = atScale(total + bruto, 2);
    }

    // The document type comes from the FAC module parameter tdo_prefactura, and the number from
    // TomaSecuencia for the company and location.
    const QString tipo = moduleParameter(db, row.cia, QStringLiteral("FAC"), QStringLiteral("tdo_prefactura"));
    const int number = TomaSecuencia(db, row.cia, row.loc, tipo);
    // These four key fields are shared by the header and every detail line.
    const QVariantMap key{{QStringLiteral("cia_codigo"), row.cia},
                          {QStringLiteral("loc_codigo"), row.loc},
                          {QStringLiteral("tdo_codigo"), tipo},
                          {QStringLiteral("prf_codigo"), number}};
    QVariantMap header = key;
    // With no discount and no tax, bruto, subtotal and neto all carry the material total; a phase
    // with no materials writes a header with total 0 and no detail.
    header.insert({{QStringLiteral("prf_fecha"), today},
                   {QStringLiteral("prf_concepto"), QStringLiteral("Orden: %1").arg(row.proyecto)},
                   {QStringLiteral("prf_orden"), QString::number(row.proyecto)},
                   {QStringLiteral("clt_codigo"), row.codigoCliente},
                   {QStringLiteral("nombre_cliente"), row.nombreCliente.trimmed()},
                   {QStringLiteral("cpa_codigo"), QStringLiteral("99")},
                   {QStringLiteral("ven_codigo"), QStringLiteral("01")},
                   {QStringLiteral("alm_codigo"), QStringLiteral("01")},
                   {QStringLiteral("prf_bruto"), total},
                   {QStringLiteral("prf_descuento"), 0},
                   {QStringLiteral("prf_subtotal"), total},
                   {QStringLiteral("prf_impuesto"), 0},
                   {QStringLiteral("prf_neto"), total},
                   {QStringLiteral("prf_costo"), 0},
                   {QStringLiteral("mon_codigo"), QStringLiteral("RD")},
                   {QStringLiteral("mon_tasa"), 1},
                   {QStringLiteral("prf_estado"), QStringLiteral("P")}});
    insertRow(db, QStringLiteral("prefacturas"), header);
    // Detail items are numbered 1, 2, 3… in material order.
    int item = 0;
    for (const Line &line : lines) {
        QVariantMap detail = key;
        detail.insert({{QStringLiteral("dpf_item"), ++item},
                       {QStringLiteral("dpf_fecha"), today},
                       {QStringLiteral("alm_codigo"), QStringLiteral("01")},
                       {QStringLiteral("tpi_codigo"), tpiCodigo},
                       {QStringLiteral("art_codigo"), line.articulo},
                       {QStringLiteral("unm_codigo"), QStringLiteral("")},
                       {QStringLiteral("dpf_cantidad"), line.cantidad},
                       {QStringLiteral("dpf_precio"), line.precio},
                       {QStringLiteral("dpf_precio_itbis"), line.precio},
                       {QStringLiteral("dpf_bruto"), line.bruto},
                       {QStringLiteral("dpf_descuento"), 0},
                       {QStringLiteral("dpf_subtotal"), line.bruto},
                       {QStringLiteral("dpf_impuesto"), 0},
                       {QStringLiteral("dpf_neto"), line.bruto},
                       {QStringLiteral("dpf_costo_unitario"), 0},
                       {QStringLiteral("dpf_costo_total"), 0},
                       {QStringLiteral("dpf_estado"), QStringLiteral("P")}});
        insertRow(db, QStringLiteral("prefacturas_detalle"), detail);
    }
    return number;
}

ClientMail clientMailFor(const QSqlDatabase &db, const PhaseBoardRow &row)
{
    // Returned as default-constructed when either flag is not S or no flag row exists; both the
    // phase's and the status's enviar_email must be S.
    ClientMail mail;
    QSqlQuery flags = execBound(db,
                                QStringLiteral("select fas.enviar_email, sfa.enviar_email from fase fas"
                                               " join status_fase sfa on sfa.codigo_compania = fas.codigo_compania"
                                               " where fas.codigo_compania = ? and fas.codigo_fase = ?"
                                               " and sfa.codigo_status_fase = ?"),
                                {row.cia, row.fase, row.status});
    if (!flags.next() || flags.value(0).toString().trimmed() != u"S" || flags.value(1).toString().trimmed() != u"S")
        return mail;
    // An enabled mail with a blank address reports NoRecipient instead of Ready.
    if (row.email.trimmed().isEmpty()) {
        mail.outcome = ClientMail::Outcome::NoRecipient;
        return mail;
    }
    mail.outcome = ClientMail::Outcome::Ready;
    mail.recipients = row.email;
    mail.subject = QStringLiteral("Orden No. %1").arg(row.proyecto);
    // The body is a list of lines; the empty strings are blank lines between the greeting, the
    // status sentence and the article list.
    mail.body << QStringLiteral("Estimado Cliente: ") << QString()
              << QStringLiteral("Su orden: ") + row.proyectoTexto() + QStringLiteral(" se encuenta en ")
                     + row.descripcionFase + u'.'
              << QString();
    QSqlQuery articles = execBound(db,
                                   QStringLiteral("select pa.cantidad_dimension, art.art_descripcion"
                                                  " from proyecto_articulo pa join articulos art"
                                                  " on pa.codigo_compania = art.cia_codigo"
                                                  " and pa.codigo_articulo = art.art_codigo"
                                                  " and art.tpi_codigo = pa.codigo_tipo_inventario"
                                                  " where pa.codigo_compania = ? and pa.codigo_localidad = ?"
                                                  " and pa.codigo_proyecto = ? order by pa.item"),
                                   {row.cia, row.loc, row.proyecto});
    // The heading is written before the first article only, so a project without articles has no
    // heading.
    bool heading = false;
    while (articles.next()) {
        if (!heading)
            mail.body << QStringLiteral("El detalle de su orden es el siguiente:");
        heading = true;
        // Each line is the quantity, two spaces and the article description, e.g. 2.5 followed by
        // the description.
        mail.body << numberText(articles.value(0).toDouble()) + QStringLiteral("  ") + articles.value(1).toString();
    }
    mail.body << QString() << QString() << QStringLiteral("Por favor, tan pronto le sea posible pase por nuestra empresa.")
              << QString() << QStringLiteral("Gracias por preferirnos!!!");
    return mail;
}
