/*
 * Runs four batch actions on service requests (authorization, cancellation, annulment and
 * closing), each described by one entry of a fixed table. searchServiceRequests lists the requests
 * a member may act on as grid rows of text cells plus, per row, a `read` list of stored values.
 * checkServiceBatch and processServiceBatch plan one update per marked row from its typed cells,
 * the member's kind and the clock; processServiceBatch then writes them all in one transaction,
 * refusing the batch when any row changed since the search, and answers which grid rows it wrote.
 */
#include "service_process.h"

#include "data/hours_text.h"
#include "platform/datetext.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace {

using Kind = ServiceProcessKind;

// Exactly one entry per kind, so serviceProcessMember finds each kind here. Each heading list has
// one number per heading (8, 6, 6 and 9), the same counts as the cells searchServiceRequests
// builds for that kind, and the final number of each entry equals the status changeFor writes for
// it.
const std::array<ServiceProcessMember, 4> &members()
{
    static const std::array<ServiceProcessMember, 4> all = {{
        {Kind::Autorizacion, "TFproAutorizacionSolicitudesServicios", "Autorización de Solicitudes de Servicios",
         "Solicitudes de Pendientes de Autorizar", "Autorizar", "AUTORIZAR",
         {QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
          QStringLiteral("Projecto"), QStringLiteral("Cliente"), QStringLiteral("Técnico"),
          QStringLiteral("Nombre del Técnico")},
         {17, 34, 49, 84, 159, 159, 50, 145},
         1},
        {Kind::Cancelacion, "TFproCancelacionSolicitudesServicios", "Cancelación de Solicitudes de Servicios",
         "Solicitudes", "Cancelar", "CANCELAR",
         {QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
          QStringLiteral("Projecto"), QStringLiteral("Cliente")},
         {17, 34, 49, 84, 159, 158},
         3},
        {Kind::Anulacion, "TFproanulacionSolicitudesServicios", "Anulación de Solicitudes de Servicios",
         "Solicitudes", "Anular", "ANULAR",
         {QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
          QStringLiteral("Projecto"), QStringLiteral("Cliente")},
         {17, 34, 49, 84, 159, 158},
         4},
        {Kind::Cierre, "TFproCierreSolicitudesServicios", "Cierre de Solicitudes de Servicios",
         "Solicitudes Pendientes de Cierre", "Cerrar", "Cerrar",
         {QStringLiteral("S"), QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Fecha Inicio"),
          QStringLiteral("Fecha Fin"), QStringLiteral("Hora Inicio"), QStringLiteral("Hora Fin"),
          QStringLiteral("Projecto"), QStringLiteral("Cliente")},
         {17, 34, 49, 69, 69, 64, 54, 229, 244},
         2},
    }};
    return all;
}

QString dateCell(const QVariant &value)
{
    return dateText(value.toDate());
}

// A check on a selected row: its message when the cell is blank.
void requireCell(const QStringList &row, int col, const char *message)
{
    // QStringList::value gives an empty string past the end, so a row too short to hold the column
    // counts as blank.
    if (row.value(col).trimmed().isEmpty())
        throw UserError(QString::fromUtf8(message));
}

QString requestName(const QStringList &row)
{
    // Tipo " OS " and Número "7" give "OS-7", the name the batch refusals put in their messages.
    return row.value(ServiceGrid::Tipo).trimmed() + u'-' + row.value(ServiceGrid::Numero).trimmed();
}

// The technician typed in an authorization row: the code of a resource of
// the company.
qlonglong technician(const QSqlDatabase &db, const QString &cia, const QString &typed)
{
    bool ok = false;
    // " 42 " reads as 42; a blank or "4a" fails and is refused with the trimmed text.
    const qlonglong code = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw UserError(QStringLiteral("\"%1\" no es un código de técnico válido.").arg(typed.trimmed()));
    // The code must exist among the company's resources; the refusal shows the parsed number, so
    // "007" is reported as 7.
    QSqlQuery q = execBound(db, QStringLiteral("select 1 from recurso where codigo_compania = ? and codigo_recurso = ?"),
                            {cia, code});
    if (!q.next())
        throw UserError(QStringLiteral("El técnico %1 no existe.").arg(code));
    return code;
}

QDate typedDate(const QString &typed)
{
    return dateFromText(typed.trimmed());
}

// An hour typed in a closing row: a time of the day as every hour box reads
// it, written "hh:mm".
QString typedHour(const QString &typed)
{
    const QTime time = DateText::readTime(typed);
    if (!time.isValid())
        throw UserError(DateText::timeRefusal(typed));
    return hourText(time);
}

// The row of a request as the search reads it: its key, the status it was
// listed with and the columns the actions write.
const QStringList &readFields()
{
    // searchServiceRequests fills the first two values from its arguments and the rest by column
    // name, so each `read` list holds these eleven values in this order, and plannedUpdates
    // refuses one of another size.
    static const QStringList fields = {
        QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
        QStringLiteral("codigo_tipo_documento"), QStringLiteral("numero_solicitud_servicio"),
        QStringLiteral("codigo_status_servicio"), QStringLiteral("ind_autorizado"), QStringLiteral("fecha_inicio"),
        QStringLiteral("codigo_recurso_tecnico"), QStringLiteral("fecha_fin"), QStringLiteral("hora_inicio"),
        QStringLiteral("hora_fin")};
    return fields;
}

// Who took each step and when: written, never compared.
const QStringList &stampFields()
{
    static const QStringList fields = {
        QStringLiteral("usr_codigo_autoriza"), QStringLiteral("fecha_autoriza"), QStringLiteral("hora_autoriza"),
        QStringLiteral("usr_codigo_cancela"), QStringLiteral("fecha_cancela"), QStringLiteral("hora_cancela"),
        QStringLiteral("usr_codigo_anula"), QStringLiteral("fecha_anula"), QStringLiteral("hora_anula"),
        QStringLiteral("usr_codigo_cierre"), QStringLiteral("fecha_cierre"), QStringLiteral("hora_cierre")};
    return fields;
}

// A request found by its key and the status it was listed with; every
// column the action writes is compared with the value the search read.
RowWriter requestWriter(const QSqlDatabase &db)
{
    // The fields are readFields then stampFields, the same order plannedUpdates uses for its read,
    // written and set lists, which reach the writer as plain positional lists.
    RowWriter writer(db, QStringLiteral("solicitud_servicio"),
                     {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                      QStringLiteral("codigo_tipo_documento"), QStringLiteral("numero_solicitud_servicio")},
                     readFields() + stampFields());
    writer.setReadChecks({QStringLiteral("codigo_status_servicio")});
    writer.setStamps(stampFields());
    return writer;
}

// The columns the member's action writes, and their values.
using Change = QList<std::pair<QString, QVariant>>;

Change changeFor(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                 const QString &usr, const QDateTime &now, const QStringList &row)
{
    const QDate today = now.date();
    // hora is the clock time to the second, e.g. 14:05:09, taken from the same `now` as today's
    // date for every stamp.
    const QString hora = now.time().toString(QStringLiteral("hh:mm:ss"));
    switch (member.kind) {
    case Kind::Autorizacion:
        // Both cells are checked for blanks before either is parsed, so a row missing both is
        // refused for its date first.
        requireCell(row, ServiceGrid::FechaInicio, "Debe especificar una fecha");
        requireCell(row, ServiceGrid::Tecnico, "Debe especificar un tecnico");
        return {{QStringLiteral("ind_autorizado"), QStringLiteral("S")},
                {QStringLiteral("fecha_inicio"), typedDate(row.value(ServiceGrid::FechaInicio))},
                {QStringLiteral("codigo_status_servicio"), 1},
                {QStringLiteral("codigo_recurso_tecnico"), technician(db, cia, row.value(ServiceGrid::Tecnico))},
                {QStringLiteral("usr_codigo_autoriza"), usr},
                {QStringLiteral("fecha_autoriza"), today},
                {QStringLiteral("hora_autoriza"), hora}};
    case Kind::Cancelacion:
        // Cancellation and annulment take nothing from the row: only the status and who did it and
        // when.
        return {{QStringLiteral("codigo_status_servicio"), 3},
                {QStringLiteral("usr_codigo_cancela"), usr},
                {QStringLiteral("fecha_cancela"), today},
                {QStringLiteral("hora_cancela"), hora}};
    case Kind::Anulacion:
        return {{QStringLiteral("codigo_status_servicio"), 4},
                {QStringLiteral("usr_codigo_anula"), usr},
                {QStringLiteral("fecha_anula"), today},
                {QStringLiteral("hora_anula"), hora}};
    case Kind::Cierre:
        // Closing writes the end date and both hours but not fecha_inicio, which keeps the value
        // the search read; the search prefills the end date cell with today.
        requireCell(row, ServiceGrid::FechaFin, "La fecha fin no puede estar en blanco.");
        requireCell(row, ServiceGrid::HoraInicio, "La Hora de inicio no puede estar en blanco.");
        requireCell(row, ServiceGrid::HoraFin, "La Hora de Fin no puede estar en blanco.");
        return {{QStringLiteral("codigo_status_servicio"), 2},
                {QStringLiteral("usr_codigo_cierre"), usr},
                {QStringLiteral("fecha_fin"), typedDate(row.value(ServiceGrid::FechaFin))},
                {QStringLiteral("hora_inicio"), typedHour(row.value(ServiceGrid::HoraInicio))},
                {QStringLiteral("hora_fin"), typedHour(row.value(ServiceGrid::HoraFin))},
                {QStringLiteral("fecha_cierre"), today},
                {QStringLiteral("hora_cierre"), hora}};
    }
    // Reached by none of the four kinds; an empty change would leave every set flag false.
    return {};
}

// One planned write: row is the grid index, and read, written and set run parallel to readFields
// plus stampFields.
struct Update
{
    int row;
    QList<QVariant> read;    // as the writer's fields, the stamps null
    QList<QVariant> written; // the read row with the change
    QList<bool> set;
};

// The update of every selected row, from the last to the first, each row's
// cells checked first; a refusal names the request.
QList<Update> plannedUpdates(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                             const QString &usr, const QDateTime &now, const QList<QStringList> &rows,
                             const QList<QList<QVariant>> &read)
{
    const QStringList fields = readFields() + stampFields();
    QList<Update> updates;
    // Walking backwards makes the indexes come out highest first, the order processServiceBatch
    // answers them in; deleting grid rows in that order never shifts one still to delete.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const QStringList &row = rows[i];
        if (!isSelected(row))
            continue;
        Change change;
        // A refusal of the cells is raised again with the request's name in front, e.g. "Solicitud
        // OS-7: Debe especificar un tecnico".
        try {
            change = changeFor(db, member, cia, usr, now, row);
        } catch (const UserError &refusal) {
            throw UserError(QStringLiteral("Solicitud %1: %2").arg(requestName(row), refusal.message()));
        }
        // The cells are checked before the read list, so a badly typed row reports its cells
        // first; a row beyond the read lists, or with a read list of the wrong size, is refused.
        if (i >= read.size() || read[i].size() != readFields().size())
            throw UserError(QStringLiteral("La solicitud %1 no salió de una búsqueda: búsquela de nuevo.")
                                .arg(requestName(row)));
        Update u{i, read[i], {}, QList<bool>(fields.size(), false)};
        // Padding to 23 fields (11 read plus 12 stamps) leaves the stamps null; written starts
        // equal to read, so unchanged columns carry the searched value.
        u.read.resize(fields.size());
        u.written = u.read;
        for (const auto &[field, value] : std::as_const(change)) {
            // Every column changeFor names is in readFields or stampFields; a name in neither
            // would give indexOf -1.
            const int at = int(fields.indexOf(field));
            u.written[at] = value;
            u.set[at] = true;
        }
        updates.append(std::move(u));
    }
    // Rows that are unmarked or emptied are skipped; if none remain the batch is refused before
    // any write.
    if (updates.isEmpty())
        throw UserError(ServiceProcessText::NadaSeleccionado);
    return updates;
}

} // namespace

std::span<const ServiceProcessMember> serviceProcessMembers()
{
    return members();
}

const ServiceProcessMember &serviceProcessMember(ServiceProcessKind kind)
{
    // All four kinds are in the table, so the fallback to the first entry is reached by none of
    // them.
    for (const ServiceProcessMember &m : members())
        if (m.kind == kind)
            return m;
    return members().front();
}

QString ServiceProcessText::primeraPregunta(const ServiceProcessMember &member)
{
    // The member's verb fills both confirmation questions, the second asking whether the user is
    // sure.
    return QStringLiteral("Desea %1 esta solicitud de servicio ?").arg(QString::fromUtf8(member.verb));
}

QString ServiceProcessText::segundaPregunta(const ServiceProcessMember &member)
{
    return QStringLiteral("Está seguro(a) de %1 esta solicitud de servicio ?").arg(QString::fromUtf8(member.verb));
}

QueryBuilder serviceSearchQuery(const Dialect &dialect, const ServiceProcessMember &member, const QString &cia,
                                const QString &loc, const ServiceSearchCriteria &c)
{
    // Cancellation and annulment join projects with an inner join, so a request whose project row
    // is missing is not listed; authorization and closing use a left join and let
    // searchServiceRequests decide. Every kind needs the client row.
    const bool conProyecto = member.kind == Kind::Cancelacion || member.kind == Kind::Anulacion;
    QueryBuilder q(dialect);
    // The project's description comes with the row; a request whose project
    // is gone shows up as a number without one.
    q.line(QStringLiteral("select ss.codigo_tipo_documento, ss.numero_solicitud_servicio, ss.codigo_status_servicio,"))
        .line(QStringLiteral("       ss.fecha_inicio_estimada, ss.fecha_inicio, ss.codigo_projecto,"))
        .line(QStringLiteral("       ss.ind_autorizado, ss.codigo_recurso_tecnico, ss.fecha_fin, ss.hora_inicio, ss.hora_fin,"))
        .line(QStringLiteral("       clt.clt_nombres, clt.clt_apellidos, prj.descripcion as descripcion_projecto"))
        .line(QStringLiteral("  from solicitud_servicio ss"))
        .line(QStringLiteral("  join clientes clt on clt.cia_codigo = ss.codigo_compania"
                             " and clt.clt_codigo = ss.codigo_cliente"))
        .line((conProyecto ? QStringLiteral("  join") : QStringLiteral("  left join"))
              + QStringLiteral(" projecto prj on prj.codigo_compania = ss.codigo_compania"
                               " and prj.codigo_localidad = ss.codigo_localidad"
                               " and prj.codigo_proyecto = ss.codigo_projecto"))
        .bound(QStringLiteral(" where ss.codigo_compania = ? and ss.codigo_localidad = ?"), {cia, loc});
    q.equalsText(QStringLiteral("ss.codigo_tipo_documento"), c.tipoDocumento);
    q.numberFrom(QStringLiteral("ss.numero_solicitud_servicio"), c.numeroDesde, QStringLiteral("Desde Número"));
    q.numberTo(QStringLiteral("ss.numero_solicitud_servicio"), c.numeroHasta, QStringLiteral("Hasta Número"));
    if (hasMoreThanBlanks(c.fechaDesde))
        q.from(QStringLiteral("ss.fecha_inicio_estimada"), typedDate(c.fechaDesde));
    if (hasMoreThanBlanks(c.fechaHasta))
        q.to(QStringLiteral("ss.fecha_inicio_estimada"), typedDate(c.fechaHasta));
    q.equalsNumber(QStringLiteral("ss.codigo_projecto"), c.proyecto, QStringLiteral("Projecto"));
    q.equalsText(QStringLiteral("ss.codigo_cliente"), c.cliente);
    // Each kind lists only the statuses it acts on: authorization status 0 with the flag 'N', or
    // statuses 0 and 1 when reassigning; cancellation and closing status 1; annulment status 0.
    switch (member.kind) {
    case Kind::Autorizacion:
        q.line(c.reasignar ? QStringLiteral(" and ss.codigo_status_servicio in (0, 1)")
                           : QStringLiteral(" and ss.codigo_status_servicio = 0 and ss.ind_autorizado = 'N'"));
        break;
    case Kind::Cancelacion:
    case Kind::Cierre:
        q.line(QStringLiteral(" and ss.codigo_status_servicio = 1"));
        break;
    case Kind::Anulacion:
        q.line(QStringLiteral(" and ss.codigo_status_servicio = 0"));
        break;
    }
    q.line(QStringLiteral(" order by ss.codigo_tipo_documento, ss.numero_solicitud_servicio"));
    return q;
}

ServiceSearchResult searchServiceRequests(const QSqlDatabase &db, const ServiceProcessMember &member,
                                          const QString &cia, const QString &loc,
                                          const ServiceSearchCriteria &criteria, const QDate &today)
{
    QSqlQuery q = serviceSearchQuery(Dialect(db), member, cia, loc, criteria).exec(db);
    ServiceSearchResult result;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const auto v = [&r](const char *field) { return r.value(QLatin1String(field)); };
        const QString cliente = v("clt_nombres").toString() + u' ' + v("clt_apellidos").toString();
        const QVariant proyecto = v("codigo_projecto");
        // For authorization a project of 0 counts as none, so its description cell stays blank;
        // e.g. project 0 with no project row is listed, while project 5 with no project row stops
        // the search.
        const bool hayProyecto = !proyecto.isNull() && (member.kind != Kind::Autorizacion || proyecto.toLongLong() > 0);
        if (hayProyecto && v("descripcion_projecto").isNull()) {
            // The search stops at the first such row with a message; rows read before it are kept
            // in the result.
            result.stop = QStringLiteral("Projecto no encontrado.");
            break;
        }
        const QString descripcion = hayProyecto ? v("descripcion_projecto").toString() : QString();
        // The first cell is the selection mark, left empty; then type and number, the cells
        // isSelected and requestName read.
        QStringList cells{QString(), v("codigo_tipo_documento").toString(),
                          v("numero_solicitud_servicio").toString()};
        switch (member.kind) {
        case Kind::Autorizacion:
            // Authorization leaves the date and both technician cells blank for the user to type.
            cells << QString() << descripcion << cliente << QString() << QString();
            break;
        case Kind::Cancelacion:
        case Kind::Anulacion:
            cells << dateCell(v("fecha_inicio_estimada")) << descripcion << cliente;
            break;
        case Kind::Cierre:
            // Closing shows the start date and prefills the end date with today, leaving both
            // hours to type.
            cells << dateCell(v("fecha_inicio")) << dateText(today) << QString() << QString() << descripcion
                  << cliente;
            break;
        }
        result.rows << cells;
        // The select has no company or location column, so the read list takes them from the
        // arguments; every other field is read by name.
        QList<QVariant> read{cia, loc};
        for (const QString &field : readFields().mid(2))
            read << r.value(field);
        result.read << read;
    }
    return result;
}

bool isSelected(const QStringList &row)
{
    // An emptied row (the last one left when the others were processed) names no request.
    return row.value(ServiceGrid::Seleccion) == ServiceGrid::Marca
           && !(row.value(ServiceGrid::Tipo).trimmed().isEmpty() && row.value(ServiceGrid::Numero).trimmed().isEmpty());
}

void checkServiceBatch(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                       const QString &usr, const QDateTime &now, const QList<QStringList> &rows,
                       const QList<QList<QVariant>> &read)
{
    // Plans the whole batch, technician lookups included, and discards the result: the same
    // refusals processServiceBatch would raise from the cells and read lists, with nothing
    // written.
    plannedUpdates(db, member, cia, usr, now, rows, read);
}

QList<int> processServiceBatch(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                               const QString &usr, const QDateTime &now, const QList<QStringList> &rows,
                               const QList<QList<QVariant>> &read)
{
    // Planning runs before the transaction opens, so a refusal of any row writes nothing.
    const QList<Update> updates = plannedUpdates(db, member, cia, usr, now, rows, read);
    const RowWriter writer = requestWriter(db);
    Transaction tx(db);
    QList<int> done;
    for (const Update &u : updates) {
        try {
            writer.update(u.written, u.set, u.read);
        } catch (const RowChanged &) {
            throw UserError(QStringLiteral("La solicitud %1 fue modificada por otro usuario después de la búsqueda."
                                           " Búsquela de nuevo.")
                                .arg(requestName(rows[u.row])));
        }
        done << u.row;
    }
    tx.commit();
    // The grid indexes written, highest first.
    return done;
}
