/*
 * Drives an invoice-history view over three datasets that share one connection. busca builds the
 * invoice query from the criteria and opens it. A handler on the invoice dataset reopens the lines
 * and receipts for whichever invoice is current. The company and location given at construction
 * are bound into every query. The lines and receipts SQL is fixed at construction, while the
 * invoice SQL is rebuilt on each search. abreRecibos serves both the scroll handler and busca's
 * fallback for a project with no invoices.
 */
#include "invoice_history.h"

namespace {

// Turns the plain-ASCII SQL texts and column names used here into QString.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

HistoricoFacturas::HistoricoFacturas(const QSqlDatabase &db, const QString &ciaCodigo, const QString &locCodigo,
                                     QObject *parent)
    : QObject(parent), cia_(ciaCodigo), loc_(locCodigo)
{
    // Only the connection is set here; the invoice SQL depends on the criteria and is set by busca
    // each time.
    facturas_.setDatabase(db);
    detalle_.setDatabase(db);
    detalle_.setSql(s("select * from vwfacturas_detalle where cia_codigo = :cia_codigo and loc_codigo = :loc_codigo"
                      " and tdo_codigo = :tdo_codigo and fac_codigo = :fac_codigo order by dfa_item"));
    recibos_.setDatabase(db);
    // Receipts come from two sources, and the union also drops rows repeated by both. The first
    // source is documents whose cxc_referencia equals the given reference. The second is documents
    // with detail lines applied to the given type and number, taking the applied amount plus
    // discount, with a missing part counted as 0. Each half has its own company and location
    // placeholders, and abreRecibos binds both to the same values.
    recibos_.setSql(s(
        "select cxc_fecha, tdo_codigo, tdo_descripcion, cxc_codigo, cxc_monto_original, cxc_estado"
        " from vwtransacciones_cxc where cia_codigo = :cia_codigo and loc_codigo = :loc_codigo"
        " and cxc_referencia = :cxc_referencia"
        " union"
        " select c.cxc_fecha, c.tdo_codigo, c.tdo_descripcion, c.cxc_codigo,"
        " coalesce(d.dcc_monto, 0) + coalesce(d.dcc_descuento, 0) as cxc_monto_original, c.cxc_estado"
        " from transacciones_cxc_detalle d join vwtransacciones_cxc c on c.cia_codigo = d.cia_codigo"
        " and c.loc_codigo = d.loc_codigo and c.tdo_codigo = d.tdo_codigo and c.cxc_codigo = d.cxc_codigo"
        " where d.cia_codigo = :cia_codigo2 and d.loc_codigo = :loc_codigo2"
        " and d.tdo_codigo_referencia = :tdo_codigo_referencia and d.cxc_codigo_referencia = :cxc_codigo_referencia"
        " order by cxc_fecha, tdo_codigo, cxc_codigo"));

    // The lines and receipts follow the invoice the grid is on.
    facturas_.onAfterScroll([this](Dataset &f) {
        // Both are closed first, so that with no current invoice they show nothing rather than the
        // previous invoice's rows.
        detalle_.close();
        recibos_.close();
        if (f.currentIndex() < 0)
            return;
        // The four key columns of the current invoice bind the lines query under the same names.
        for (const char *key : {"cia_codigo", "loc_codigo", "tdo_codigo", "fac_codigo"})
            detalle_.setParam(s(key), f.value(s(key)));
        detalle_.open();
        // The receipts match the invoice's delimited project list as a reference, or its type and
        // number through applied detail lines.
        abreRecibos(f.text(s("fac_orden_delimitada")), f.text(s("tdo_codigo")), f.value(s("fac_codigo")));
    });
}

// Closing before rebinding lets the dataset reopen with new values. All seven placeholders are
// bound on each call, so nothing from the previous invoice carries over.
void HistoricoFacturas::abreRecibos(const QString &referencia, const QString &tipo, const QVariant &numero)
{
    recibos_.close();
    recibos_.setParam(s("cia_codigo"), cia_);
    recibos_.setParam(s("cia_codigo2"), cia_);
    recibos_.setParam(s("loc_codigo"), loc_);
    recibos_.setParam(s("loc_codigo2"), loc_);
    recibos_.setParam(s("cxc_referencia"), referencia);
    recibos_.setParam(s("tdo_codigo_referencia"), tipo);
    recibos_.setParam(s("cxc_codigo_referencia"), numero);
    recibos_.open();
}

bool HistoricoFacturas::busca(const Criterio &criterio)
{
    // fac_balance sums the balances of the receivable entries with the invoice's company,
    // location, type and number. An invoice with none of them gets 0 rather than null.
    QString sql = s("select f.*, coalesce((select sum(c.cxc_balance) from transacciones_cxc c"
                    " where c.cia_codigo = f.cia_codigo and c.loc_codigo = f.loc_codigo"
                    " and c.tdo_codigo = f.tdo_codigo and c.cxc_codigo = f.fac_codigo), 0) fac_balance"
                    " from viewfacturas f where f.cia_codigo = :cia_codigo and f.loc_codigo = :loc_codigo");
    // The criteria are trimmed, so text made only of blanks counts as absent and adds no
    // condition.
    const QString proyecto = criterio.proyecto.trimmed();
    const QString cliente = criterio.cliente.trimmed();
    // A substring of the project list: project 12 also finds the invoices of 112 and 120.
    if (!proyecto.isEmpty())
        sql += s(" and f.fac_orden like :proyecto");
    if (!cliente.isEmpty())
        sql += s(" and f.clt_codigo = :clt_codigo");
    // Each bound is inclusive and is added only for a valid date, so either end can stay open.
    if (criterio.desde.isValid())
        sql += s(" and f.fac_fecha >= :dfecha");
    if (criterio.hasta.isValid())
        sql += s(" and f.fac_fecha <= :hfecha");
    sql += s(" order by f.fac_fecha, f.tdo_codigo, f.fac_codigo");

    // The dataset is closed before its SQL and parameters change.
    facturas_.close();
    facturas_.setSql(sql);
    facturas_.setParam(s("cia_codigo"), cia_);
    facturas_.setParam(s("loc_codigo"), loc_);
    // The project is wrapped in % on both sides for the like match: 12 becomes %12%.
    facturas_.setParam(s("proyecto"), QString(u'%' + proyecto + u'%'));
    facturas_.setParam(s("clt_codigo"), cliente);
    facturas_.setParam(s("dfecha"), criterio.desde);
    facturas_.setParam(s("hfecha"), criterio.hasta);
    facturas_.open();

    // With a project and no invoice, the receipts are reopened for documents whose reference is
    // the project text itself. An empty type and number 0 are passed for the union's second half,
    // and the answer is false.
    if (facturas_.isEmpty() && !proyecto.isEmpty()) {
        abreRecibos(proyecto, QString(), 0);
        return false;
    }
    return true;
}
