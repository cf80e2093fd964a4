/*
 * Builds the service-request and project statements, the five memo texts beside a request, and the
 * printed technician comment. addProjectSelect and addProjectJoinsAndOrder form a pair. Callers
 * such as composeProjectHeader and composeMonitorProjects put their conditions between the two.
 * serviceRequestAt reads a request from a dataset's cursor into the form serviceMemos takes. A
 * lookup failure in one memo is shown to the user and does not stop the others.
 */
#include "service_queries.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/service_request_statements.h"
#include "platform/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/report/engine.h"
#include "platform/report/rows.h"
#include "platform/messages.h"

#include <QSqlRecord>

using namespace report;

// Each end is independent: a filled desde with a blank hasta adds only the lower bound, and both
// blank add nothing.
void addDateRange(QueryBuilder &q, const QString &column, const QString &desde, const QString &hasta)
{
    if (hasMoreThanBlanks(desde))
        q.from(column, dateFromText(desde.trimmed()));
    if (hasMoreThanBlanks(hasta))
        q.to(column, dateFromText(hasta.trimmed()));
}

QueryBuilder composeServiceRequests(const ServiceCriteria &c, ServiceOrder order, const Dialect &dialect,
                                    const QString &company, ServiceScope scope)
{
    QueryBuilder q(dialect);
    openServiceRequestsStatement(q, company);
    // The project key goes in as named parameters right after the opening, so the caller binds
    // them anew for each project.
    if (scope == ServiceScope::UnProyecto)
        q.line(QStringLiteral("   and ser.codigo_compania = :codigo_compania"))
            .line(QStringLiteral("   and ser.codigo_localidad = :codigo_localidad"))
            .line(QStringLiteral("   and ser.codigo_projecto = :codigo_projecto"));
    // The criteria conditions are appended in this fixed order. A number box that does not read
    // throws from its own call, so the conditions after it are never added.
    q.equalsText(QStringLiteral("ser.codigo_localidad"), c.localidad);
    q.equalsNumber(QStringLiteral("ser.codigo_projecto"), c.projecto, QStringLiteral("Projecto"));
    q.equalsText(QStringLiteral("ser.codigo_cliente"), c.cliente);
    q.equalsNumber(QStringLiteral("ser.codigo_status_servicio"), c.status, QStringLiteral("Status"));
    q.equalsNumber(QStringLiteral("ser.codigo_recurso_tecnico"), c.recurso, QStringLiteral("Recurso"));
    addDateRange(q, QStringLiteral("ser.fecha_inicio"), c.fechaInicioDesde, c.fechaInicioHasta);
    addDateRange(q, QStringLiteral("ser.fecha_fin"), c.fechaFinDesde, c.fechaFinHasta);
    q.numberFrom(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroDesde, QStringLiteral("Número Desde"));
    q.numberTo(QStringLiteral("ser.numero_solicitud_servicio"), c.numeroHasta, QStringLiteral("Número Hasta"));
    // The joins come after the criteria, so they close the where clause before the order by.
    addServiceRequestJoins(q);
    // PorFecha orders by start date, document type and number; any other order sorts by technician
    // first.
    if (order == ServiceOrder::PorFecha)
        q.line(QStringLiteral(" order by ser.fecha_inicio,ser.codigo_tipo_documento,ser.numero_solicitud_servicio"));
    else
        q.line(QStringLiteral(" order by ser.codigo_recurso_tecnico,ser.codigo_localidad,ser.codigo_tipo_documento,"))
            .line(QStringLiteral("ser.numero_solicitud_servicio"));
    return q;
}

ServiceMemos serviceMemos(const ServiceRequestRef &r, const QString &company)
{
    ServiceMemos m;
    // A lookup that refuses tells the user; the other memos still fill.
    const auto fill = [](QString &memo, const std::function<QString()> &text) {
        try {
            memo = text();
        } catch (const UserError &e) {
            if (!e.message().isEmpty())
                Messages::current().error(e.message());
        }
    };
    // The client memo is the code, two spaces, then the client's name from BuscaCliente.
    if (hasMoreThanBlanks(r.cliente))
        fill(m.cliente, [&]() -> QString { return r.cliente + QStringLiteral("  ") + BuscaCliente(r.cliente); });
    if (hasMoreThanBlanks(r.projecto))
        fill(m.projecto, [&]() -> QString {
            QSqlRecord project;
            const QString description = BuscaProjectoLocalidad(r.localidad, r.projecto, &project);
            // When the lookup fills no project record, the date is invalid and prints as an empty
            // text, so the memo ends in "Fecha: ".
            const QDate start = project.isEmpty() ? QDate()
                                                  : project.value(QStringLiteral("fecha_inicio_estimada")).toDate();
            return r.projecto + QStringLiteral("  ") + description + QStringLiteral("  Fecha: ")
                   + start.toString(QStringLiteral("dd/MM/yyyy"));
        });
    if (hasMoreThanBlanks(r.fase))
        fill(m.fase, [&]() -> QString { return BuscaFase(r.fase); });
    // A technician code of 0 or below is taken as none, and its memo stays empty.
    if (r.recursoTecnico > 0)
        fill(m.recurso, [&]() -> QString { return BuscaRecurso(QString::number(r.recursoTecnico)); });
    // The status memo is always looked up, even for a blank status code.
    fill(m.status, [&]() -> QString {
        return descriptionOf(FDataModulo().puntoventa(), company, CodeKind::StatusServicio, {r.status});
    });
    return m;
}

Document printServiceComment(const QSqlDatabase &db, const QString &company, const QString &localidad,
                             const QString &tipoDocumento, int numero)
{
    // Every key value is bound rather than spliced into the text. The document type join supplies
    // the description printed as the header.
    QueryBuilder q{Dialect(db)};
    q.line(QStringLiteral("select ser.*,"))
        .line(QStringLiteral("       tdo.tdo_descripcion"))
        .line(QStringLiteral("  from solicitud_servicio ser,"))
        .line(QStringLiteral("       tipos_documentos tdo"))
        .bound(QStringLiteral(" where ser.codigo_compania = ?"), {company})
        .bound(QStringLiteral("   and ser.codigo_localidad = ?"), {localidad})
        .bound(QStringLiteral("   and ser.codigo_tipo_documento = ?"), {tipoDocumento})
        .bound(QStringLiteral("   and ser.numero_solicitud_servicio = ?"), {numero})
        .line(QStringLiteral("   and tdo.cia_codigo = ser.codigo_compania"))
        .line(QStringLiteral("   and tdo.tdo_codigo = ser.codigo_tipo_documento"));
    QSqlQuery query = q.exec(db);
    TableRows rows(query);
    // A missing request throws before any report is laid out.
    if (rows.rowCount() == 0)
        throw UserError(QStringLiteral("Servicio no encontrado."));

    Report r;
    r.page = PageSetup::halfLetter();
    // The header text and the comment memo both span the full printable width of the half-letter
    // page.
    const double width = r.page.printableWidth();
    r.pageHeader.add(dataText(QStringLiteral("ppDBText1"), {0, 0, width, 7}, QStringLiteral("tdo_descripcion"),
                              font(12, true), Qt::AlignCenter));
    r.pageHeader.height = 10;
    r.detail.add(memo(QStringLiteral("ppDBMemo1"), {0, 0, width, 4.5}, QStringLiteral("COMENTARIO_TECNICO"), font(8)));
    r.detail.height = 4.5;
    // The rows read above are laid out with the current time from Clock.
    return layoutReport(r, rows, Clock::now());
}

QueryBuilder composeProjectServices(const QString &projecto, const Dialect &dialect, const QString &company)
{
    QueryBuilder q(dialect);
    // This statement has no location condition, so it matches the project number in every
    // location. Its inner joins drop requests that lack a status or technician row.
    q.line(QStringLiteral("select cia.cia_descripcion,"))
        .line(QStringLiteral("       ser.*,"))
        .line(QStringLiteral("       sse.descripcion descripcion_status_servicio,"))
        .line(QStringLiteral("       rec.descripcion recurso_tecnico"))
        .line(QStringLiteral("  from companias cia,"))
        .line(QStringLiteral("       solicitud_servicio ser,"))
        .line(QStringLiteral("       status_servicio sse,"))
        .line(QStringLiteral("       recurso rec"))
        .bound(QStringLiteral(" where cia.cia_codigo = ?"), {company})
        .line(QStringLiteral("   and ser.codigo_compania = cia.cia_codigo"));
    // The project box is checked as a number, and an error names the box "Numero".
    q.equalsNumber(QStringLiteral("ser.codigo_projecto"), projecto, QStringLiteral("Numero"));
    q.line(QStringLiteral("   and sse.codigo_compania        = ser.codigo_compania"))
        .line(QStringLiteral("   and sse.codigo_status_servicio = ser.codigo_status_servicio"))
        .line(QStringLiteral("   and rec.codigo_compania        = ser.codigo_compania"))
        .line(QStringLiteral("   and rec.codigo_recurso         = ser.codigo_recurso_tecnico"))
        .line(QStringLiteral(" order by ser.codigo_localidad,ser.codigo_tipo_documento,"))
        .line(QStringLiteral("ser.numero_solicitud_servicio"));
    return q;
}

void addProjectSelect(QueryBuilder &q, const QString &company)
{
    // The select ends at the company condition. The caller's criteria follow, and then
    // addProjectJoinsAndOrder.
    q.line(QStringLiteral("select cia.cia_descripcion,"))
        .line(QStringLiteral("       prj.*,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"))
        .line(QStringLiteral("       spr.descripcion descripcion_status_projecto"))
        .line(QStringLiteral("  from companias cia,"))
        .line(QStringLiteral("       projecto prj,"))
        .line(QStringLiteral("       clientes clt,"))
        .line(QStringLiteral("       status_projecto spr"))
        .bound(QStringLiteral(" where cia.cia_codigo = ?"), {company})
        .line(QStringLiteral("   and prj.codigo_compania = cia.cia_codigo"));
}

void addProjectJoinsAndOrder(QueryBuilder &q)
{
    // These are comma-style inner joins, so a project whose client or status row is missing drops
    // out of the result.
    q.line(QStringLiteral("   and clt.cia_codigo             = prj.codigo_compania"))
        .line(QStringLiteral("   and clt.clt_codigo             = prj.codigo_cliente"))
        .line(QStringLiteral("   and spr.codigo_compania        = prj.codigo_compania"))
        .line(QStringLiteral("   and spr.codigo_status_projecto = prj.codigo_status_projecto"))
        .line(QStringLiteral(" order by prj.codigo_localidad,prj.codigo_tipo_documento,"))
        .line(QStringLiteral("prj.codigo_proyecto"));
}

QueryBuilder composeProjectHeader(const QString &projecto, const Dialect &dialect, const QString &company)
{
    QueryBuilder q(dialect);
    addProjectSelect(q, company);
    // Only the project number filters, so the statement can return one row for each location
    // holding that number.
    q.equalsNumber(QStringLiteral("prj.codigo_proyecto"), projecto, QStringLiteral("Numero"));
    addProjectJoinsAndOrder(q);
    return q;
}

ServiceRequestRef serviceRequestAt(const Dataset &d)
{
    ServiceRequestRef r;
    r.cliente = d.text(QStringLiteral("codigo_cliente"));
    r.localidad = d.text(QStringLiteral("codigo_localidad"));
    // A null project or phase becomes an empty text, so serviceMemos skips that memo instead of
    // looking up a blank code.
    r.projecto = d.isNull(QStringLiteral("codigo_projecto")) ? QString() : d.text(QStringLiteral("codigo_projecto"));
    r.fase = d.isNull(QStringLiteral("codigo_fase")) ? QString() : d.text(QStringLiteral("codigo_fase"));
    r.recursoTecnico = d.integer(QStringLiteral("codigo_recurso_tecnico"));
    r.status = d.text(QStringLiteral("codigo_status_servicio"));
    return r;
}
