/*
 * Keeps proyecto_facturado in step with the billing invoices and lists a client's pending
 * invoices. ActualizaProyectosFacturados first reads the unprocessed active invoices of a date
 * range. For each one it splits fac_orden into project numbers, writes one link per number and
 * flags the invoice. All of this runs inside one Transaction that commits only after the last
 * invoice. Every query is scoped to the session company and location. qryFacturasPendientesCliente
 * builds the opened receivables dataset that TieneFacturasPendientes hands to the data module.
 */
#include "invoices.h"

#include "datamodulo.h"
#include "hours_text.h"
#include "session.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"

#include "platform/db/transaction.h"
#include "platform/messages.h"

#include <QRegularExpression>

namespace {

// The project numbers written one per line; a line that is not a whole
// number stops the run.
QList<int> projectNumbers(const QString &facOrden)
{
    // Any of the three line-end conventions splits the text. The pattern is static, so it is built
    // once and shared by all calls.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<int> numbers;
    for (const QString &line : facOrden.split(lineEnd)) {
        const QString text = line.trimmed();
        // Blank lines are skipped and every other line must parse whole. "12", a blank line and "
        // 7 " give [12, 7], while "12a" throws ConversionError quoting that text.
        if (text.isEmpty())
            continue;
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' no es un número de projecto válido.").arg(text));
        numbers << number;
    }
    return numbers;
}

// The columns of one pending invoice that the run needs: its key, the three values copied into
// each link, and the project list text.
struct Invoice
{
    QString tdoCodigo;
    int facCodigo = 0;
    QVariant facFecha;
    QVariant facNeto;
    QVariant facEstado;
    QString facOrden;
};

// An invoice qualifies when it is active ('A'), dated within both bounds inclusive, and not
// flagged, with a null tri_referencia counting as 'N'. The 'S' written by flagProcessed is what
// keeps a second run from taking it again.
QList<Invoice> pendingInvoices(const QSqlDatabase &db, const QDate &desde, const QDate &hasta)
{
    const Session &s = session();
    QSqlQuery q = execBound(db,
                            QStringLiteral("select tdo_codigo, fac_codigo, fac_fecha, fac_neto, fac_estado, fac_orden"
                                           " from facturas where cia_codigo = ? and loc_codigo = ?"
                                           " and fac_fecha between ? and ?"
                                           " and coalesce(tri_referencia, 'N') = 'N' and fac_estado = 'A'"),
                            {s.CiaCodigo, s.LocCodigo, desde, hasta});
    // The rows are copied out, and the query object ends with this function, so the later updates
    // to facturas run after this select is done.
    QList<Invoice> invoices;
    while (q.next())
        invoices << Invoice{q.value(0).toString(), q.value(1).toInt(), q.value(2), q.value(3), q.value(4),
                            q.value(5).toString()};
    return invoices;
}

// Refreshes the link if it exists and inserts it otherwise. The update's placeholders are the
// three values followed by the five key parts, matching values + key. A project listed twice on
// one invoice, such as 12 and 12, inserts on the first pass and only updates on the second, so no
// duplicate row is written.
void link(const QSqlDatabase &db, const Invoice &invoice, int project)
{
    const Session &s = session();
    const QVariantList key{s.CiaCodigo, s.LocCodigo, project, invoice.tdoCodigo, invoice.facCodigo};
    const QString keyCondition = QStringLiteral(" where cia_codigo = ? and loc_codigo = ? and codigo_proyecto = ?"
                                                " and tdo_codigo = ? and fac_codigo = ?");
    const QVariantList values{invoice.facFecha, invoice.facNeto, invoice.facEstado};
    const QSqlQuery updated = execBound(
        db, QStringLiteral("update proyecto_facturado set fac_fecha = ?, fac_neto = ?, fac_estado = ?") + keyCondition,
        values + key);
    if (updated.numRowsAffected() == 0)
        insertRow(db, QStringLiteral("proyecto_facturado"),
                  {{QStringLiteral("cia_codigo"), s.CiaCodigo},
                   {QStringLiteral("loc_codigo"), s.LocCodigo},
                   {QStringLiteral("codigo_proyecto"), project},
                   {QStringLiteral("tdo_codigo"), invoice.tdoCodigo},
                   {QStringLiteral("fac_codigo"), invoice.facCodigo},
                   {QStringLiteral("fac_fecha"), invoice.facFecha},
                   {QStringLiteral("fac_neto"), invoice.facNeto},
                   {QStringLiteral("fac_estado"), invoice.facEstado}});
}

// Runs even when the project list held no numbers, so an invoice without projects is not read
// again either.
void flagProcessed(const QSqlDatabase &db, const Invoice &invoice)
{
    const Session &s = session();
    execBound(db,
              QStringLiteral("update facturas set tri_referencia = 'S' where cia_codigo = ? and loc_codigo = ?"
                             " and tdo_codigo = ? and fac_codigo = ?"),
              {s.CiaCodigo, s.LocCodigo, invoice.tdoCodigo, invoice.facCodigo});
}

} // namespace

bool ActualizaProyectosFacturados(const QString &Desde, const QString &Hasta)
{
    const QSqlDatabase db = FDataModulo().puntoventa();
    // Set before each invoice's work, so the message names the invoice in progress. It stays empty
    // if the failure happens while reading the list.
    QString invoiceNamed; // the invoice being processed, as the message names it
    QString failure;
    try {
        // Everything from the read to the last flag runs under tx. Leaving through an exception
        // skips the commit.
        Transaction tx(db);
        const QList<Invoice> invoices = pendingInvoices(db, dateFromText(Desde), dateFromText(Hasta));
        for (const Invoice &invoice : invoices) {
            invoiceNamed = QStringLiteral(" Factura: '%1'-%2").arg(invoice.tdoCodigo).arg(invoice.facCodigo);
            for (const int project : projectNumbers(invoice.facOrden))
                link(db, invoice, project);
            flagProcessed(db, invoice);
        }
        // The commit comes only after every invoice is linked and flagged.
        tx.commit();
        return true;
    } catch (const UserError &error) {
        failure = QStringLiteral("Proceso cancelado debido al siguiente mensaje: ") + error.message() + invoiceNamed;
    }
    // The transaction is rolled back by now: no lock waits on the user.
    showError(failure);
    return false;
}

std::unique_ptr<Dataset> qryFacturasPendientesCliente(const QString &CodigoCliente, QObject *parent)
{
    // Open receivables of the client on invoice-type debit documents. A balance of 0.10 or less
    // does not count as pending. The join on company and document type supplies tdo_descripcion
    // alongside each row.
    auto facturas = std::make_unique<Dataset>(
        FDataModulo().puntoventa(),
        QStringLiteral("select cxc.*, tdo.tdo_descripcion from transacciones_cxc cxc"
                       " inner join tipos_documentos tdo on tdo.cia_codigo = cxc.cia_codigo"
                       " and tdo.tdo_codigo = cxc.tdo_codigo"
                       " where cxc.cia_codigo = :cia_codigo and cxc.loc_codigo = :loc_codigo"
                       " and cxc.clt_codigo = :clt_codigo and cxc.cxc_balance > 0.10"
                       " and tdo.tdo_tipo = 'FT' and tdo.tdo_debito_credito = 'D'"
                       " order by cxc.cia_codigo, cxc.loc_codigo, cxc.clt_codigo, cxc.tdo_codigo, cxc.cxc_codigo"),
        parent);
    // Company and location are read from the session when the list is built. The caller owns the
    // returned dataset, which is already open.
    facturas->setParam(QStringLiteral("cia_codigo"), session().CiaCodigo);
    facturas->setParam(QStringLiteral("loc_codigo"), session().LocCodigo);
    facturas->setParam(QStringLiteral("clt_codigo"), CodigoCliente);
    facturas->open();
    return facturas;
}

bool TieneFacturasPendientes(const QString &CodigoCliente)
{
    // The opened list is handed to the data module, and the answer is whether what comes back is
    // non-empty.
    return !FDataModulo().guardaFacturasPendientes(qryFacturasPendientesCliente(CodigoCliente)).isEmpty();
}
