/*
 * Builds the quotation listing. composeQuotations turns the criteria into one statement plus its
 * header captions. printQuotations picks a layout by tipo, fills the captions, attaches the
 * per-quotation closed mark and advisor name, and sizes the amount columns. Concepto reads one row
 * per quotation joined to its concept; the other tipos read one row per article line, so the
 * document layout's type and report totals always sum line amounts. Both layouts share addHeader
 * and addTypeGroup, and elements are found by name, so the names given here are the ones
 * printQuotations sets.
 */
#include "reports/quotations/quotation_report.h"

#include "data/hours_text.h"
#include "data/lookups.h"
#include "lookup/lookup_query.h"

#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/report/column_sizes.h"
#include "platform/report/engine.h"

#include <QHash>

using namespace report;

namespace {

using Tipo = QuotationCriteria::Tipo;

// " and <column> >= ?" or "<= ?" with the code as typed, when the box holds
// more than blanks.
void textBound(QueryBuilder &q, const QString &column, const char *op, const QString &typed)
{
    // A blank box adds nothing. The code is compared as text, so the range follows the server's
    // string ordering, not numeric value.
    if (hasMoreThanBlanks(typed))
        q.bound(QStringLiteral(" and %1 %2 ?").arg(column, QLatin1String(op)), {typed});
}

} // namespace

QuotationStatement composeQuotations(const QuotationCriteria &c, const Dialect &dialect, const QString &company)
{
    // The currency caption is built from the box as typed: a code C gives "Valores en C $", and a
    // blank box leaves "Valores en  $".
    QuotationStatement st{
        QueryBuilder(dialect), {}, QStringLiteral("Valores en ") + c.moneda + QStringLiteral(" $"), {}, {}, {}};
    QueryBuilder &q = st.query;
    // Concepto swaps the detail and article tables for the concept table, so each of its rows is a
    // whole quotation.
    const bool concepto = c.tipo == Tipo::Concepto;
    openStockStatement(q, LocationColumns::Signer);
    q.line(QStringLiteral("       cot.cia_codigo,cot.loc_codigo,cot.tdo_codigo,cot.cot_codigo,cot.cot_fecha,"))
        .line(QStringLiteral(
            "       cot.cot_concepto,cot.clt_codigo,cot.clt_nombres,cot.clt_direccion,cot.clt_telefono,"))
        .line(QStringLiteral(
            "       cot.clt_contacto,cot.alm_codigo,cot.ven_codigo,cot.ven_codigo_asesor,cot.ven_codigo_referido,"))
        .line(QStringLiteral("       cot.cot_porciento_Descuento,cot.mon_codigo,cot.mon_tasa,cot.cot_tipo_precio,"))
        .line(QStringLiteral("       cot.coc_codigo,cot.cot_ind_cerrada,cot.cpa_codigo,"));
    // The amounts come before cot.*, so the layouts read these: in the
    // company's currency when every currency is listed.
    if (hasMoreThanBlanks(c.moneda))
        q.line(QStringLiteral(
            "     cot.cot_bruto,cot.cot_monto_descuento,cot.cot_subtotal,cot.cot_impuesto,cot.cot_neto,"));
    else
        q.line(QStringLiteral("     (cot.cot_bruto*cot.mon_tasa) cot_bruto,"))
            .line(QStringLiteral("     (cot.cot_monto_descuento*cot.mon_tasa) cot_monto_descuento,"))
            .line(QStringLiteral(
                "     (cot.cot_subtotal*cot.mon_tasa) cot_subtotal,(cot.cot_impuesto*cot.mon_tasa) cot_impuesto,"))
            .line(QStringLiteral("     (cot.cot_neto*cot.mon_tasa) cot_neto,"));
    q.line(QStringLiteral("       cot.*,"))
        .line(QStringLiteral("       ven.ven_nombre,"))
        .line(QStringLiteral("       cpa.cpa_descripcion,"))
        .line(QStringLiteral("       tdo.tdo_descripcion,"));
    // In the other branch dco.* supplies the Dco_ fields that the detail lines and the sums read.
    if (concepto)
        q.line(QStringLiteral("     coc.coc_descripcion"));
    else
        q.line(QStringLiteral("     dco.*,")).line(QStringLiteral("     art.art_descripcion,art.art_referencia"));
    addStockTables(q);
    q.line(QStringLiteral("       cotizaciones cot,"))
        .line(QStringLiteral("       vendedores ven,"))
        .line(QStringLiteral("       condiciones_pago cpa,"))
        .line(QStringLiteral("       tipos_documentos tdo,"));
    if (concepto)
        q.line(QStringLiteral("     cotizacion_concepto coc"));
    else
        q.line(QStringLiteral("     cotizaciones_detalle dco,")).line(QStringLiteral("     articulos art"));
    addStockConditions(q, company, c.localidad, LocationCode::WhenTyped);
    // Ties each quotation to the location row the stock conditions selected.
    q.line(QStringLiteral("   and cot.cia_codigo = loc.cia_codigo"))
        .line(QStringLiteral("   and cot.loc_codigo = loc.loc_codigo"));

    q.equalsText(QStringLiteral("cot.tdo_codigo"), c.tipoDocumento);
    q.numberFrom(QStringLiteral("cot.cot_codigo"), c.numeroDesde, QStringLiteral("Número Desde"));
    q.numberTo(QStringLiteral("cot.cot_codigo"), c.numeroHasta, QStringLiteral("Número Hasta"));
    // equalsText reports whether it added a condition. A typed client code wins; only without one
    // does a typed name apply, as a case-blind LIKE on the pattern patronContiene builds.
    if (!q.equalsText(QStringLiteral("cot.clt_codigo"), c.cliente) && hasMoreThanBlanks(c.nombreCliente))
        q.bound(QStringLiteral(" and ") + dialect.likeCaseBlind(QStringLiteral("cot.clt_nombres"), QStringLiteral("?")),
                {patronContiene(c.nombreCliente)});
    // Only the lower seller and advisor codes become captions, looked up by name in
    // printQuotations; a range with only its upper end typed prints no name.
    textBound(q, QStringLiteral("cot.ven_codigo"), ">=", c.vendedorDesde);
    if (hasMoreThanBlanks(c.vendedorDesde))
        st.vendedor = c.vendedorDesde;
    textBound(q, QStringLiteral("cot.ven_codigo"), "<=", c.vendedorHasta);
    textBound(q, QStringLiteral("cot.ven_codigo_asesor"), ">=", c.asesorDesde);
    if (hasMoreThanBlanks(c.asesorDesde))
        st.asesor = c.asesorDesde;
    textBound(q, QStringLiteral("cot.ven_codigo_asesor"), "<=", c.asesorHasta);
    // With a currency typed, only quotations in that currency remain and their amounts stay
    // unconverted; a blank box keeps every currency, converted by mon_tasa above.
    q.equalsText(QStringLiteral("cot.mon_codigo"), c.moneda);

    // The order check runs before either date is parsed into the statement.
    checkDateOrder(QStringLiteral("Fecha"), c.fechaDesde, c.fechaHasta);
    if (hasMoreThanBlanks(c.fechaDesde)) {
        q.from(QStringLiteral("cot.cot_fecha"), dateFromText(c.fechaDesde));
        st.fecha = QStringLiteral("Desde el: ") + c.fechaDesde;
    }
    // Example: with both ends typed the caption reads "Desde el: D1  Hasta el: D2"; with only the
    // upper end, it starts with two spaces.
    if (hasMoreThanBlanks(c.fechaHasta)) {
        q.to(QStringLiteral("cot.cot_fecha"), dateFromText(c.fechaHasta));
        st.fecha += QStringLiteral("  Hasta el: ") + c.fechaHasta;
    }

    // Each Estado adds one cot_estado condition and its caption; Todas still leaves out rows whose
    // cot_estado is 'N'.
    switch (c.estado) {
    case QuotationCriteria::Estado::Todas:
        q.line(QStringLiteral("   and cot.cot_estado <> 'N'"));
        st.estado = QStringLiteral("Todas las cotizaciones");
        break;
    case QuotationCriteria::Estado::Pendientes:
        q.line(QStringLiteral(" and cot.cot_estado = 'P'"));
        st.estado = QStringLiteral("Cotizaciones Pendientes");
        break;
    case QuotationCriteria::Estado::Actualizadas:
        q.line(QStringLiteral(" and cot.cot_estado = 'A'"));
        st.estado = QStringLiteral("Cotizaciones Actualizadas");
        break;
    case QuotationCriteria::Estado::Nulas:
        q.line(QStringLiteral(" and cot.cot_estado = 'R'"));
        st.estado = QStringLiteral("Cotizaciones Nulas");
        break;
    }
    // Any other Cerrada value adds no condition.
    if (c.cerrada == QuotationCriteria::Cerrada::Abiertas)
        q.line(QStringLiteral(" and cot.cot_ind_cerrada = 'N'"));
    else if (c.cerrada == QuotationCriteria::Cerrada::Cerradas)
        q.line(QStringLiteral(" and cot.cot_ind_cerrada = 'S'"));

    q.line(QStringLiteral("   and ven.cia_codigo = cot.cia_codigo"))
        .line(QStringLiteral("   and ven.ven_codigo = cot.ven_codigo"))
        .line(QStringLiteral("   and cpa.cia_codigo = cot.cia_codigo"))
        .line(QStringLiteral("   and cpa.cpa_codigo = cot.cpa_codigo"))
        .line(QStringLiteral("   and tdo.cia_codigo = cot.cia_codigo"))
        .line(QStringLiteral("   and tdo.tdo_codigo = cot.tdo_codigo"));
    // Document rows are ordered by location, type, quotation and then dco_item, which feeds the
    // type group and then the quotation group of the document layout.
    if (concepto)
        q.line(QStringLiteral(" and coc.cia_codigo = cot.cia_codigo"))
            .line(QStringLiteral(" and coc.coc_codigo = cot.coc_codigo"))
            .line(
                QStringLiteral(" order by cot.cia_codigo,cot.coc_codigo,cot.loc_codigo,cot.tdo_codigo,cot.cot_codigo"));
    else
        q.line(QStringLiteral("   and dco.cia_codigo = cot.cia_codigo"))
            .line(QStringLiteral("   and dco.loc_codigo = cot.loc_codigo"))
            .line(QStringLiteral("   and dco.tdo_codigo = cot.tdo_codigo"))
            .line(QStringLiteral("   and dco.cot_codigo = cot.cot_codigo"))
            .line(QStringLiteral("   and art.cia_codigo = dco.cia_codigo"))
            .line(QStringLiteral("   and art.tpi_codigo = dco.tpi_codigo"))
            .line(QStringLiteral("   and art.art_codigo = dco.art_codigo"))
            // A quotation's lines in the order they were entered, whatever
            // order the server reads them in.
            .line(QStringLiteral(" order by cot.cia_codigo,cot.loc_codigo,cot.tdo_codigo,cot.cot_codigo,dco.dco_item"));
    return st;
}

namespace {

// Amount format shared by the document layout's amounts and sums.
const QString Money = QStringLiteral("#,###,##0.00");

// The page header both layouts share: company, location, page number and
// title, the criteria lines, then the headings between two lines. The
// criteria labels take the names each layout gives them.
struct HeaderLabels
{
    QString estado, moneda, fecha, vendedor, asesor; // vendedor and asesor may be empty: not printed
};

// Fixed positions in a header 34.5 high: company and location centered with 30 left clear on each
// side, page number at the right, title, criteria captions in rows at 18 and 22.5, and headings at
// 28.2 between rules at 27.5 and 33.
void addHeader(Report &r, const HeaderLabels &names, const QList<ReportColumn> &headings)
{
    const double width = r.page.printableWidth();
    const QFont bold = font(8, true);
    Band &h = r.pageHeader;
    h.add(dataText(QStringLiteral("txtCompania"), {30, 0, width - 60, 7}, QStringLiteral("cia_descripcion"), font(14),
                   Qt::AlignCenter));
    h.add(label(QStringLiteral("lblPagina"), {width - 28, 0, 14, 4.5}, QStringLiteral("Pagina:"), bold));
    h.add(systemVariable(QStringLiteral("varPagina"), {width - 14, 0, 14, 4.5}, SystemVariable::PageNumber, font(8),
                         Qt::AlignRight | Qt::AlignVCenter));
    h.add(dataText(QStringLiteral("txtLocalidad"), {30, 7, width - 60, 4.5}, QStringLiteral("loc_descripcion"), font(9),
                   Qt::AlignCenter));
    h.add(label(QStringLiteral("lblTitulo"), {0, 11.5, width, 6}, QStringLiteral("Relacion de Cotizaciones"),
                font(12, true), Qt::AlignCenter));
    // The criteria labels start empty; printQuotations sets their text through these names.
    h.add(label(names.estado, {0, 18, 70, 4.5}, QString(), font(8)));
    h.add(label(names.moneda, {0, 22.5, 70, 4.5}, QString(), font(8)));
    h.add(label(names.fecha, {60, 18, width - 120, 4.5}, QString(), font(8), Qt::AlignCenter));
    if (!names.vendedor.isEmpty()) {
        h.add(label(names.vendedor, {width - 70, 18, 70, 4.5}, QString(), bold, Qt::AlignRight | Qt::AlignVCenter));
        h.add(label(names.asesor, {width - 70, 22.5, 70, 4.5}, QString(), bold, Qt::AlignRight | Qt::AlignVCenter));
    }
    h.add(line(QStringLiteral("lnArriba"), {0, 27.5, width, 0.5}));
    // Each heading label takes its column's headingName, which is how the Detallado switch finds
    // lblCantidad and lblPrecio.
    for (const ReportColumn &c : headings)
        h.add(label(c.headingName, c.at(28.2, 4.5), c.heading, font(7, true), c.alignment | Qt::AlignVCenter));
    h.add(line(QStringLiteral("lnAbajo"), {0, 33, width, 0.5}));
    h.height = 34.5;
}

// Where a heading of reporteDocumento stands; the quotation and article
// lines print under them. The seller and advisor names reach over the
// quantity and price columns, which only article lines fill.
enum DocColumn { TipoDoc, Fecha, Cliente, Vendedor, Cantidad, Asesor, Precio, Bruto, Impuesto, Neto };

// Indexed by DocColumn; the list must keep the enum's order.
const QList<ReportColumn> &documentColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Tipo Doc"), 0, 16, Qt::AlignLeft, QStringLiteral("lblTipoDoc")},
        {QStringLiteral("Fecha"), 17, 16, Qt::AlignLeft, QStringLiteral("lblFecha")},
        {QStringLiteral("Cliente"), 34, 45, Qt::AlignLeft, QStringLiteral("lblCliente")},
        {QStringLiteral("Vendedor"), 80, 20, Qt::AlignLeft, QStringLiteral("lblVendedorTitulo")},
        {QStringLiteral("Cantidad"), 100, 16, Qt::AlignRight, QStringLiteral("lblCantidad")},
        {QStringLiteral("Asesor"), 118, 20, Qt::AlignLeft, QStringLiteral("lblAsesorTitulo")},
        {QStringLiteral("Precio"), 138, 14, Qt::AlignRight, QStringLiteral("lblPrecio")},
        {QStringLiteral("Valor Bruto"), 152.2, 17, Qt::AlignRight, QStringLiteral("lblBruto")},
        {QStringLiteral("Impuesto"), 169.2, 17, Qt::AlignRight, QStringLiteral("lblImpuesto")},
        {QStringLiteral("Valor Neto"), 186.2, 17, Qt::AlignRight, QStringLiteral("lblNeto")},
    };
    return all;
}

// Rows here are 4 high, not the 4.5 of the headings.
QRectF docAt(DocColumn column, double top = 0)
{
    return documentColumns()[column].at(top, 4);
}

// From the left edge of one column to the right edge of another.
QRectF docSpan(DocColumn first, DocColumn last, double top = 0)
{
    // Example: docSpan(Vendedor, Cantidad) runs from 80 to 100 + 16 = 116, width 36;
    // docSpan(Asesor, Precio) runs from 118 to 152, width 34.
    const ReportColumn &a = documentColumns()[first];
    const ReportColumn &b = documentColumns()[last];
    return {a.left, top, b.left + b.width - a.left, 4};
}

// A right-aligned amount in Money format, 7-point unless another font is given.
Element amount(const QString &name, const QRectF &rect, const QString &field, const QFont &f = font(7))
{
    return dataText(name, rect, field, f, Qt::AlignRight | Qt::AlignVCenter, Money);
}

// The three detail amounts summed over a group (or the report, without one).
void addSums(Band &band, const QString &prefix, const QString &group, const QString &format, const QFont &f, double top)
{
    // Each calc is named prefix plus field, such as calcTipoDco_bruto, so the three bands that
    // call this get distinct names.
    const std::pair<DocColumn, const char *> sums[] = {
        {Bruto, "Dco_bruto"}, {Impuesto, "Dco_impuesto"}, {Neto, "Dco_neto"}};
    for (const auto &[column, field] : sums)
        band.add(calc(prefix + QLatin1String(field), docAt(column, top), CalcKind::Sum, QLatin1String(field), group,
                      format, f));
}

// The type group both layouts open with: its code and description.
Group &addTypeGroup(Report &r)
{
    // Breaks on Tdo_codigo with no outline entry; each layout adds its own footer totals.
    Group &tipo = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("Tdo_codigo"));
    tipo.outline = false;
    tipo.header.name = QStringLiteral("ppGroupHeaderBand1");
    tipo.header.add(
        dataText(QStringLiteral("txtTdo_codigo"), {0, 1, 16, 4.5}, QStringLiteral("Tdo_codigo"), font(8, true)));
    tipo.header.add(dataText(QStringLiteral("txtTdo_descripcion"), {17, 1, 100, 4.5}, QStringLiteral("tdo_descripcion"),
                             font(8, true)));
    tipo.header.height = 6;
    tipo.footer.name = QStringLiteral("ppGroupFooterBand1");
    return tipo;
}

// A 3.2 square check box, 0.5 below the band's top, for the closed mark.
QRectF square(double left)
{
    return {left, 0.5, 3.2, 3.2};
}

} // namespace

// Detallado prints each article line under its quotation, with a dotted quotation total. Any other
// non-concept tipo hides the lines and shows the quotation's own amounts in its header.
Report quotationDocumentLayout(Tipo tipo)
{
    Report r;
    r.page = PageSetup::letter(false);
    const double width = r.page.printableWidth();
    addHeader(r,
              {QStringLiteral("lblestado"), QStringLiteral("lblmoneda"), QStringLiteral("lblfecha"),
               QStringLiteral("lblvendedor"), QStringLiteral("lblasesor")},
              documentColumns());
    const QFont f = font(7);
    const QFont bold = font(7, true);

    Group &tipoDoc = addTypeGroup(r);
    // The totals rule starts at the Valor Bruto column's left edge, 152.2, and runs to the
    // printable width.
    const double amounts = documentColumns()[Bruto].left;
    tipoDoc.footer.add(line(QStringLiteral("lnTipo"), {amounts, 0.8, width - amounts, 0.3}));
    tipoDoc.footer.add(label(QStringLiteral("lblTotalTipo"), {0, 1.6, 10, 4}, QStringLiteral("Total"), bold));
    tipoDoc.footer.add(
        dataText(QStringLiteral("txtTotalTipo"), {10, 1.6, 90, 4}, QStringLiteral("tdo_descripcion"), bold));
    // Type totals sum the line amounts whatever the tipo, because the rows are article lines
    // either way.
    addSums(tipoDoc.footer, QStringLiteral("calcTipo"), QStringLiteral("ppGroup1"), QStringLiteral("##,###,##0.00"),
            bold, 1.6);
    tipoDoc.footer.height = 7.5;

    // Breaks on Cot_codigo inside the type group; the statement orders lines by quotation and then
    // dco_item.
    Group &cot = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("Cot_codigo"));
    cot.outline = false;
    cot.header.name = QStringLiteral("ppGroupHeaderBand2");
    // markAndAdvisor sets this once per quotation.
    cot.header.add(checkBox(QStringLiteral("cbEstado"), square(0), CheckStyle::CheckMark));
    cot.header.add(dataText(QStringLiteral("txtCot_codigo"), {4, 0, 12, 4}, QStringLiteral("Cot_codigo"), f));
    cot.header.add(dateField(QStringLiteral("txtCot_fecha"), docAt(Fecha), QStringLiteral("Cot_fecha"), f));
    cot.header.add(dataText(QStringLiteral("txtClt_nombres"), docAt(Cliente), QStringLiteral("Clt_nombres"), f));
    cot.header.add(
        dataText(QStringLiteral("txtven_nombre"), docSpan(Vendedor, Cantidad), QStringLiteral("ven_nombre"), f));
    // An empty label named Asesor, filled with the advisor's name before each quotation header
    // prints.
    cot.header.add(label(QStringLiteral("Asesor"), docSpan(Asesor, Precio), QString(), f));
    cot.header.add(amount(QStringLiteral("txtCot_bruto"), docAt(Bruto), QStringLiteral("Cot_bruto")));
    cot.header.add(amount(QStringLiteral("txtCot_impuesto"), docAt(Impuesto), QStringLiteral("Cot_impuesto")));
    cot.header.add(amount(QStringLiteral("txtCot_neto"), docAt(Neto), QStringLiteral("Cot_neto")));
    cot.header.height = 4.5;
    cot.footer.name = QStringLiteral("ppGroupFooterBand2");
    cot.footer.add(line(QStringLiteral("lnCotizacion"), {amounts, 0.3, width - amounts, 0.3}, LineStyle::Dotted));
    addSums(cot.footer, QStringLiteral("calcCotizacion"), QStringLiteral("ppGroup2"), Money, f, 0.8);
    cot.footer.height = 6;

    r.detail.name = QStringLiteral("ppDetailBand1");
    r.detail.add(dataText(QStringLiteral("txtArt_codigo"), {6, 0, 16, 4}, QStringLiteral("Art_codigo"), f));
    r.detail.add(dataText(QStringLiteral("txtart_descripcion"), {23, 0, 76, 4}, QStringLiteral("art_descripcion"), f));
    r.detail.add(dataText(QStringLiteral("txtDco_cantidad"), docAt(Cantidad), QStringLiteral("Dco_cantidad"), f,
                          Qt::AlignRight | Qt::AlignVCenter, Money));
    r.detail.add(amount(QStringLiteral("txtDco_precio"), docAt(Precio), QStringLiteral("Dco_precio")));
    r.detail.add(amount(QStringLiteral("txtDco_bruto"), docAt(Bruto), QStringLiteral("Dco_bruto")));
    r.detail.add(amount(QStringLiteral("txtDco_impuesto"), docAt(Impuesto), QStringLiteral("Dco_impuesto")));
    r.detail.add(amount(QStringLiteral("txtDco_neto"), docAt(Neto), QStringLiteral("Dco_neto")));
    r.detail.height = 4;

    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, width, 0.5}));
    r.summary.add(label(QStringLiteral("lblTotalGeneral"), {0, 2, 40, 4.5}, QStringLiteral("Total General"), bold));
    // An empty group name makes the sums run over the whole report.
    addSums(r.summary, QStringLiteral("calcGeneral"), QString(), Money, bold, 2);
    r.summary.height = 8;

    const bool detallado = tipo == Tipo::Detallado;
    // setVisible takes heading, band and element names alike. Detallado shows the quantity and
    // price headings, the line band and the quotation footer; otherwise these hide and the header
    // amounts show.
    for (const char *name : {"lblCantidad", "lblPrecio", "ppDetailBand1", "ppGroupFooterBand2"})
        r.setVisible(QLatin1String(name), detallado);
    for (const char *name : {"txtCot_bruto", "txtCot_impuesto", "txtCot_neto"})
        r.setVisible(QLatin1String(name), !detallado);
    return r;
}

namespace {

// Indexes conceptColumns(); the enum must keep the list's order.
enum ConceptColumn { CTipoDoc, CFecha, CCliente, CVendedor, CReferidor, CTelefono, CNeto };

const QList<ReportColumn> &conceptColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Tipo Doc"), 0, 16, Qt::AlignLeft, QStringLiteral("lblTipoDocC")},
        {QStringLiteral("Fecha"), 17, 16, Qt::AlignLeft, QStringLiteral("lblFechaTituloC")},
        {QStringLiteral("Cliente"), 34, 55, Qt::AlignLeft, QStringLiteral("lblClienteC")},
        {QStringLiteral("Vendedor/Asesor"), 90, 34, Qt::AlignLeft, QStringLiteral("lblVendedorC")},
        {QStringLiteral("Referidor"), 125, 34, Qt::AlignLeft, QStringLiteral("lblReferidorC")},
        {QStringLiteral("Telefono"), 160, 22, Qt::AlignLeft, QStringLiteral("lblTelefonoC")},
        {QStringLiteral("Valor Neto"), 182, 21.2, Qt::AlignRight, QStringLiteral("lblNetoC")},
    };
    return all;
}

QRectF conceptAt(ConceptColumn column, double top = 0)
{
    return conceptColumns()[column].at(top, 4);
}

// After the caption: the document type (in the group footers), the count of
// quotations and their net amount.
void addConceptTotals(Band &band, const QString &suffix, const QString &countField, const QString &group,
                      const QFont &f)
{
    // Only group footers print the type code; the summary passes no group and skips it.
    if (!group.isEmpty())
        band.add(dataText(QStringLiteral("txtTdo_codigo") + suffix, {125, 1, 14, 4}, QStringLiteral("Tdo_codigo"), f));
    // countField picks what is counted: the type footer counts COC_CODIGO, while the concept
    // footer and the summary count COT_CODIGO. Concept rows are one per quotation, so that second
    // count is a count of quotations.
    band.add(calc(QStringLiteral("calcCantidad") + suffix, {139, 1, 20, 4}, CalcKind::Count, countField, group,
                  QStringLiteral("###,##0"), f));
    // The suffix keeps calc names distinct across bands, for example calcNetoTipo,
    // calcNetoConcepto and calcNetoGeneral.
    band.add(calc(QStringLiteral("calcNeto") + suffix, conceptAt(CNeto, 1), CalcKind::Sum, QStringLiteral("COT_NETO"),
                  group, QStringLiteral("###,###,##0.00"), f));
}

} // namespace

// Concepto layout: the type group, then a group per concept whose header names it, then a detail
// line per quotation with its net amount.
Report quotationConceptLayout()
{
    Report r;
    r.page = PageSetup::letter(false);
    const double width = r.page.printableWidth();
    addHeader(r, {QStringLiteral("lblEstadoC"), QStringLiteral("lblMonedaC"), QStringLiteral("lblFechaC"), {}, {}},
              conceptColumns());
    const QFont f = font(7);
    const QFont bold = font(7, true);

    Group &tipo = addTypeGroup(r);
    tipo.footer.add(line(QStringLiteral("lnTipoC"), {0, 0.3, width, 0.3}));
    tipo.footer.add(label(QStringLiteral("lblTotalTipoC"), {0, 1, 10, 4}, QStringLiteral("Total"), bold));
    tipo.footer.add(dataText(QStringLiteral("txtTotalTipoC"), {10, 1, 80, 4}, QStringLiteral("tdo_descripcion"), bold));
    tipo.footer.add(
        label(QStringLiteral("lblTotalGeneralTipoC"), {100, 1, 24, 4}, QStringLiteral("Total General:"), bold));
    addConceptTotals(tipo.footer, QStringLiteral("Tipo"), QStringLiteral("COC_CODIGO"), QStringLiteral("ppGroup1"),
                     bold);
    tipo.footer.height = 7;

    Group &concepto = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("COC_CODIGO"));
    concepto.outline = false;
    concepto.header.name = QStringLiteral("ppGroupHeaderBand2");
    concepto.header.add(label(QStringLiteral("lblConcepto"), {4, 0.5, 120, 4.5}, QString(), font(8, true)));
    concepto.header.height = 5.5;
    // Filled per concept from the current row: the code, two spaces, then the description.
    concepto.header.beforePrint = [](Report &layout, const RowSource &rows, int row) {
        layout.setText(QStringLiteral("lblConcepto"), rows.text(row, QStringLiteral("coc_codigo")) +
                                                          QStringLiteral("  ") +
                                                          rows.text(row, QStringLiteral("coc_descripcion")));
    };
    concepto.footer.name = QStringLiteral("ppGroupFooterBand2");
    concepto.footer.add(line(QStringLiteral("lnConceptoC"), {125, 0.3, width - 125, 0.3}, LineStyle::Dotted));
    concepto.footer.add(label(QStringLiteral("lblTotalConceptoC"), {100, 1, 24, 4}, QStringLiteral("Total:"), bold));
    addConceptTotals(concepto.footer, QStringLiteral("Concepto"), QStringLiteral("COT_CODIGO"),
                     QStringLiteral("ppGroup2"), bold);
    concepto.footer.height = 7;

    r.detail.name = QStringLiteral("ppDetailBand1");
    r.detail.add(checkBox(QStringLiteral("cbEstadoC"), square(0), CheckStyle::CheckMark));
    r.detail.add(dataText(QStringLiteral("txtCot_codigoC"), {4, 0, 12, 4}, QStringLiteral("Cot_codigo"), f));
    r.detail.add(dateField(QStringLiteral("txtCot_fechaC"), conceptAt(CFecha), QStringLiteral("Cot_fecha"), f));
    r.detail.add(dataText(QStringLiteral("txtClt_nombresC"), conceptAt(CCliente), QStringLiteral("Clt_nombres"), f));
    r.detail.add(dataText(QStringLiteral("txtven_nombreC"), conceptAt(CVendedor), QStringLiteral("ven_nombre"), f));
    // markAndAdvisor fills this with the name for ven_codigo_asesor.
    r.detail.add(label(QStringLiteral("lblAsesorC"), conceptAt(CReferidor), QString(), f));
    r.detail.add(dataText(QStringLiteral("txtClt_telefonoC"), conceptAt(CTelefono), QStringLiteral("CLT_TELEFONO"), f));
    r.detail.add(dataText(QStringLiteral("txtCot_netoC"), conceptAt(CNeto), QStringLiteral("COT_NETO"), f,
                          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("###,###,##0.00")));
    r.detail.height = 4.5;

    r.summary.add(line(QStringLiteral("lnResumenC"), {0, 0.3, width, 0.3}));
    r.summary.add(label(QStringLiteral("lblTotalGeneralC"), {0, 1, 40, 4}, QStringLiteral("Total General"), bold));
    addConceptTotals(r.summary, QStringLiteral("General"), QStringLiteral("COT_CODIGO"), QString(), bold);
    r.summary.height = 8;
    return r;
}

namespace {

// Every seller of the company by code, read once for the advisor names.
QHash<QString, QString> sellerNames(const QSqlDatabase &db, const QString &company)
{
    // One row per seller of the company; if a code repeats, the last name read wins, since
    // QHash::insert replaces.
    QHash<QString, QString> names;
    QSqlQuery q =
        execBound(db, QStringLiteral("select ven_codigo, ven_nombre from vendedores where cia_codigo = ?"), {company});
    while (q.next())
        names.insert(q.value(0).toString(), q.value(1).toString());
    return names;
}

// The closed mark and the advisor's name of the quotation a band prints.
std::function<void(Report &, const RowSource &, int)> markAndAdvisor(const QString &checkBox, const QString &advisor,
                                                                     QHash<QString, QString> names)
{
    // The lambda keeps its own copy of names, so it stays valid after printQuotations' hash goes
    // out of scope.
    return [=](Report &layout, const RowSource &rows, int row) {
        // Checked only when cot_ind_cerrada is exactly "S".
        layout.at(checkBox).checked = rows.text(row, QStringLiteral("cot_ind_cerrada")) == u"S";
        const QString code = rows.text(row, QStringLiteral("ven_codigo_asesor"));
        // A blank advisor code prints nothing, and so does a code missing from the hash, because
        // QHash::value returns an empty string for it.
        layout.setText(advisor, hasMoreThanBlanks(code) ? names.value(code) : QString());
    };
}

} // namespace

// Composes first, so box errors are raised before any query runs. Then it looks up the seller and
// advisor captions, refuses an empty result with its message, and fills whichever layout tipo
// picks.
Document printQuotations(const QuotationCriteria &criteria, const QSqlDatabase &db, const QString &company)
{
    const QuotationStatement st = composeQuotations(criteria, Dialect(db), company);
    // BuscaVendedor runs only when a lower code was typed; otherwise the caption stays empty.
    const QString vendedor =
        st.vendedor.isEmpty() ? QString() : QStringLiteral("Vendedor: ") + BuscaVendedor(st.vendedor);
    const QString asesor = st.asesor.isEmpty() ? QString() : QStringLiteral("Asesor: ") + BuscaVendedor(st.asesor);
    const TableRows rows = rowsOrRefuse(st.query, db, QStringLiteral("No se encontraron registros."));

    // Read once for the whole run and copied into the band's lambda.
    const QHash<QString, QString> names = sellerNames(db, company);
    Report layout;
    if (criteria.tipo == Tipo::Concepto) {
        layout = quotationConceptLayout();
        layout.setText(QStringLiteral("lblMonedaC"), st.moneda);
        layout.setText(QStringLiteral("lblFechaC"), st.fecha);
        layout.setText(QStringLiteral("lblEstadoC"), st.estado);
        // In the concept layout each detail row is a quotation, so the mark and the advisor go on
        // the detail band.
        layout.detail.beforePrint = markAndAdvisor(QStringLiteral("cbEstadoC"), QStringLiteral("lblAsesorC"), names);
    } else {
        layout = quotationDocumentLayout(criteria.tipo);
        layout.setText(QStringLiteral("lblestado"), st.estado);
        layout.setText(QStringLiteral("lblmoneda"), st.moneda);
        layout.setText(QStringLiteral("lblfecha"), st.fecha);
        layout.setText(QStringLiteral("lblvendedor"), vendedor);
        layout.setText(QStringLiteral("lblasesor"), asesor);
        // In the document layout a quotation spans several rows, so the mark and the advisor go on
        // its group header and are set once per quotation.
        layout.band(QStringLiteral("ppGroupHeaderBand2"))->beforePrint =
            markAndAdvisor(QStringLiteral("cbEstado"), QStringLiteral("Asesor"), names);
    }
    // An amount column prints in one size, the one its largest amount fits in.
    oneSizePerColumn(layout, rows);
    return layoutReport(layout, rows, Clock::now());
}
