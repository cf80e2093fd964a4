/*
 * Builds the printed quotation as a report layout and feeds it the rows of one quotation.
 * quotationPrintRows reads the header, the lines and their lookups as one row per line, ordered by
 * item or by product line. quotationLayout assembles the page header, the groups, the detail and
 * the footer, then changes captions, fields and visibility by element name from the options and
 * the first row's company flags. Each of two beforePrint hooks reshapes its band per row before it
 * prints: the page header grows with the quotation comment, and the detail band grows with the
 * wrapped description and the line comment.
 */
#include "quotations/quotation_print.h"

#include "platform/db/sqlrun.h"
#include "platform/report/engine.h"
#include "platform/report/format.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

using namespace report;

namespace {

bool flagOn(const RowSource &rows, const char *field)
{
    // Reads only the first row, since the company flags repeat on every row; with no rows the flag
    // is off, and only a trimmed "S" counts as on.
    return rows.rowCount() > 0 && rows.text(0, QLatin1String(field)).trimmed() == u"S";
}

// Shared by the printed price, the line amount and every total.
const QString Amount = QStringLiteral("###,###,##0.00");

// Column places of the lines, shared by the headings and the detail band.
struct Column
{
    // Serves both as the heading text and as the name suffix after "lbl", so quotationLayout can
    // hide "lblPrecio" and "lblImporte" by name.
    const char *heading;
    // Page x of the column's left edge.
    double left;
    double width;
};
constexpr Column Producto{"Producto", 0, 24};
constexpr Column Descripcion{"Descripcion", 25, 62};
constexpr Column Unidades{"Unidades", 88, 16};
constexpr Column Largo{"Largo", 105, 15};
constexpr Column Ancho{"Ancho", 121, 15};
constexpr Column Cantidad{"Cantidad", 137, 18};
constexpr Column Precio{"Precio", 156, 22};
constexpr Column Importe{"Importe", 179, 24.2};

// Top of the grey heading bar and its labels when the comment fits on one line; the header hook
// moves everything at or below this top.
constexpr double HeadingsTop = 65;
// The number of comment labels created up front; a longer comment is cut to this many lines.
constexpr int CommentLinesAtMost = 12;

// Builds a cell of the given column at a band-relative top and height.
QRectF place(const Column &c, double top, double height)
{
    return {c.left, top, c.width, height};
}

// The letterhead's and the totals' texts, and their captions.
QFont textFont()
{
    return font(9);
}

QFont captionFont()
{
    return font(9, true);
}

// Lays out the letterhead, the document title, the client, number, date, seller and terms, the
// comment lines and the column headings; the names given here are the ones quotationLayout and the
// hook look up.
void addHeader(Report &r)
{
    Band &h = r.pageHeader;
    h.name = QStringLiteral("ppHeaderBand1");
    const QFont normal = textFont();
    const QFont bold = captionFont();
    const double width = r.page.printableWidth();
    const auto caption = [&](const char *name, const QRectF &rect, const char *text) {
        h.add(label(QLatin1String(name), rect, QString::fromUtf8(text), bold));
    };
    const auto value = [&](const char *name, const QRectF &rect, const char *field, const QString &format = {}) {
        h.add(dataText(QLatin1String(name), rect, QLatin1String(field), normal, Qt::AlignLeft | Qt::AlignVCenter,
                       format));
    };

    h.add(dataText(QStringLiteral("txtLocalidad"), {0, 0, width, 8}, QStringLiteral("loc_descripcion"), font(16, true),
                   Qt::AlignCenter));
    h.add(dataText(QStringLiteral("txtLocDireccion"), {0, 8, width, 4.5}, QStringLiteral("loc_direccion"), normal,
                   Qt::AlignCenter));
    // A caption and the value after it, on one line.
    const auto captioned = [&](const char *captionName, const char *text, const char *valueName, const char *field,
                               QPointF at, double captionWidth, double valueWidth, const QString &format = {}) {
        caption(captionName, {at.x(), at.y(), captionWidth, 4.5}, text);
        value(valueName, {at.x() + captionWidth, at.y(), valueWidth, 4.5}, field, format);
    };
    captioned("lblLocTelefono", "Teléfono:", "txtLocTelefono", "loc_telefono", {28, 12.5}, 18, 32);
    captioned("lblLocFax", "Fax:", "txtLocFax", "LOC_FAX", {80, 12.5}, 9, 32);
    captioned("lblLocRnc", "RNC:", "txtLocRnc", "loc_rnc", {123, 12.5}, 10, 40);
    h.add(dataText(QStringLiteral("txtDocumento"), {0, 19, width, 7}, QStringLiteral("tdo_descripcion"), font(13, true),
                   Qt::AlignCenter));

    captioned("lblCotizadoA", "Cotizado a:", "txtClt_nombres", "CLT_NOMBRES", {0, 28}, 26, 114);
    captioned("lblDireccion", "Direccion:", "txtClt_direccion", "CLT_DIRECCION", {0, 33}, 26, 114);
    captioned("lblTelefono", "Telefono:", "txtClt_telefono", "Clt_telefono", {0, 38}, 26, 114);
    caption("lblContacto", {0, 43, 26, 4.5}, "Contacto:");
    // The value width of width - 165 makes the number and the date run from 165 to the right
    // margin.
    captioned("lblNumero", "Numero:", "txtCot_codigo", "Cot_codigo", {145, 28}, 20, width - 165);
    captioned("lblFecha", "Fecha:", "txtCot_fecha", "Cot_fecha", {145, 33}, 20, width - 165,
              QStringLiteral("dd/mm/yyyy"));

    captioned("lblVendedor", "Vendedor:", "txtVen_codigo", "Ven_codigo", {0, 48}, 26, 14);
    value("txtVen_nombre", {40, 48, 62, 4.5}, "ven_nombre");
    captioned("lblCondicion", "Condicion:", "txtCpa_codigo", "CPA_CODIGO", {105, 48}, 20, 12);
    value("txtCpa_descripcion", {137, 48, width - 137, 4.5}, "CPA_DESCRIPCION");
    caption("lblReferido", {0, 53, 26, 4.5}, "Referido por:");
    h.add(label(QStringLiteral("lblven_asesor"), {26, 53, 14, 4.5}, QString(), normal));
    h.add(label(QStringLiteral("lblasesor"), {40, 53, 62, 4.5}, QString(), normal));
    // The comment, as many lines of it as it takes (up to a limit that
    // leaves the page room for the lines).
    const double commentLine = lineHeight(normal);
    // Labels lblCot_concepto1 to lblCot_concepto12 stack down from 59 with empty text; the hook
    // fills them for each print.
    for (int i = 0; i < CommentLinesAtMost; ++i)
        h.add(label(QStringLiteral("lblCot_concepto%1").arg(i + 1), {0, 59 + i * commentLine, width, commentLine},
                    QString(), normal));
    // The bar reaches 1.5 past each side of the printable width.
    h.add(rectangle(QStringLiteral("ppShape1"), {-1.5, HeadingsTop, width + 3, 6}, QColor(0xe0, 0xe0, 0xe0), 1.5));
    for (const Column &c : {Producto, Descripcion, Unidades, Largo, Ancho, Cantidad, Precio, Importe}) {
        // Columns from Unidades to the right hold numbers and are right aligned; Producto and
        // Descripcion stay left aligned.
        const bool number = c.left >= Unidades.left;
        h.add(label(QStringLiteral("lbl") + QLatin1String(c.heading), place(c, HeadingsTop + 0.75, 4.5),
                    QLatin1String(c.heading), font(8, true),
                    (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    // Height for a one-line comment (72); the hook adds the extra lines.
    h.height = HeadingsTop + 7;

    // The headings move down below the comment.
    auto shifted = std::make_shared<double>(0);
    // The hook changes the shared band in place, so shifted, which copies of the lambda share,
    // holds how far the headings already moved and each call moves them only by the difference.
    // With a line height of 4, a three-line comment gives extra 8 and moves by 8; a later one-line
    // comment gives extra 0 and moves back by 8.
    h.beforePrint = [shifted, commentLine, width, normal](Report &report, const RowSource &rows, int row) {
        Band &band = report.pageHeader;
        QStringList lines = wrapText(normal, rows.text(row, QStringLiteral("COT_CONCEPTO")), width);
        // Past twelve lines, the twelfth line is shortened to fit the width and ends in an
        // ellipsis.
        if (lines.size() > CommentLinesAtMost) {
            lines = lines.mid(0, CommentLinesAtMost);
            lines.last() = elided(normal, lines.last() + QStringLiteral("…"), width); // the comment goes on
        }
        // Labels past the comment's last line are hidden; an empty comment hides all twelve.
        for (int i = 0; i < CommentLinesAtMost; ++i) {
            Element &e = *band.element(QStringLiteral("lblCot_concepto%1").arg(i + 1));
            e.text = lines.value(i);
            e.visible = i < lines.size();
        }
        // An empty or one-line comment adds nothing; each further line adds one line height.
        const double extra = std::max<qsizetype>(lines.size() - 1, 0) * commentLine;
        const double move = extra - *shifted;
        for (Element &e : band.elements)
            if (e.rect.top() >= HeadingsTop + *shifted - 0.01 && !e.name.startsWith(QStringLiteral("lblCot_concepto")))
                e.rect.translate(0, move);
        // Keeps the band height at 72 plus the current extra.
        band.height += move;
        *shifted = extra;
    };
}

// Adds the quotation group on Cot_codigo, then the product line group on LIN_CODIGO, whose bands
// quotationLayout shows only in the grouped print.
void addLineGroups(Report &r)
{
    // The quotation's own group prints nothing; the product line's header
    // names the line in the grouped print.
    Group &cotizacion = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("Cot_codigo"));
    // No outline entry and no keeping together, so a long quotation can break across pages.
    cotizacion.outline = false;
    cotizacion.keepTogether = false;
    Group &linea = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("LIN_CODIGO"));
    // Grouped output outlines each product line by its description.
    linea.outlineField = QStringLiteral("lin_descripcion");
    linea.header.name = QStringLiteral("ppGroupHeaderBand2");
    linea.header.add(dataText(QStringLiteral("txtLin_descripcion"), {0, 1, r.page.printableWidth(), 5},
                              QStringLiteral("lin_descripcion"), font(9, true)));
    linea.header.height = 6.5;
    linea.footer.name = QStringLiteral("ppGroupFooterBand2");
    linea.footer.height = 1.5;
}

// Lays out one quotation line: code, wrapped description, units, dimensions, quantity, price and
// amount, with the line comment beneath in smaller grey type. imprimirPrecio and netPrices are
// captured for the per-row hook.
void addDetail(Report &r, bool imprimirPrecio, bool netPrices)
{
    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    const QFont normal = font(8);
    const QFont small = font(7.5);
    const double line = lineHeight(normal);
    const auto number = [&](const char *name, const Column &c, const char *field, const QString &format) {
        d.add(dataText(QLatin1String(name), place(c, 0, line), QLatin1String(field), normal,
                       Qt::AlignRight | Qt::AlignVCenter, format));
    };
    d.add(dataText(QStringLiteral("txtArt_codigo"), place(Producto, 0, line), QStringLiteral("Art_codigo"), normal));
    d.add(memo(QStringLiteral("txtArt_descripcion"), place(Descripcion, 0, line), QStringLiteral("art_descripcion"),
               normal));
    const QString dimension = QStringLiteral("#,##0.00");
    number("txtDco_cantidad_articulo", Unidades, "dco_cantidad_articulo", dimension);
    number("txtDco_largo", Largo, "dco_largo", dimension);
    number("txtDco_ancho", Ancho, "dco_ancho", dimension);
    number("txtDco_cantidad", Cantidad, "Dco_cantidad", QStringLiteral("###,##0.00"));
    // The price is a label rather than a field, because quotationPrintedPrice computes it per row.
    d.add(label(QStringLiteral("vdco_precio"), place(Precio, 0, line), QString(), normal,
                Qt::AlignRight | Qt::AlignVCenter));
    // quotationLayout may change this field to DCO_NETO in the grouped print.
    number("txtImporte", Importe, "DCO_BRUTO", Amount);
    Element &comment = d.add(memo(QStringLiteral("txtDco_comentario"), {Descripcion.left, line,
                                                                        r.page.printableWidth() - Descripcion.left,
                                                                        lineHeight(small)},
                                  QStringLiteral("DCO_COMENTARIO"), small));
    comment.color = QColor(0x40, 0x40, 0x40);
    constexpr double Gap = 0.8;
    // Starting height for one line; the hook recomputes it for every row.
    d.height = line + Gap;

    // A line priced at zero or less is a remark: its description and comment
    // only. The comment, when there is one, goes under the description.
    d.beforePrint = [imprimirPrecio, netPrices, line](Report &report, const RowSource &rows, int row) {
        Band &band = report.detail;
        const double price = quotationPrintedPrice(rows, row, netPrices);
        // A price of zero or below marks a remark row: code, units, dimensions and quantity are
        // hidden, and only the description and comment print.
        const bool priced = price > 0;
        for (const char *name : {"txtArt_codigo", "txtDco_cantidad_articulo", "txtDco_largo", "txtDco_ancho",
                                 "txtDco_cantidad"})
            band.element(QLatin1String(name))->visible = priced;
        Element &precio = *band.element(QStringLiteral("vdco_precio"));
        precio.text = displayText(price, Amount);
        // Price and amount also need imprimirPrecio, so a print without prices hides them on every
        // row.
        precio.visible = priced && imprimirPrecio;
        band.element(QStringLiteral("txtImporte"))->visible = priced && imprimirPrecio;

        Element &description = *band.element(QStringLiteral("txtArt_descripcion"));
        // Even an empty description keeps one line; a description that wraps to 3 lines gets 3
        // line heights.
        const qsizetype descriptionLines = std::max<qsizetype>(
            1, wrapText(description.font, rows.text(row, QStringLiteral("art_descripcion")), description.rect.width())
                   .size());
        description.rect.setHeight(descriptionLines * line);
        Element &comment = *band.element(QStringLiteral("txtDco_comentario"));
        const QString text = rows.text(row, QStringLiteral("DCO_COMENTARIO"));
        // A comment of only spaces counts as none.
        comment.visible = !text.trimmed().isEmpty();
        // The comment always starts at the description's bottom; when hidden it gets height 0, so
        // the band ends just below the description.
        comment.rect.moveTop(description.rect.bottom());
        comment.rect.setHeight(comment.visible ? wrapText(comment.font, text, comment.rect.width()).size()
                                                     * lineHeight(comment.font)
                                               : 0);
        // For example, a two-line description and a one-line comment give 2 normal lines, plus 1
        // small line, plus the 0.8 gap.
        band.height = comment.rect.bottom() + Gap;
    };
}

// Lays out the totals block from x 118 (subtotal, discount, tax, total at tops 3, 8, 13, 18) and
// the two signature lines; quotationLayout replaces several captions and decides which rows show.
void addFooter(Report &r)
{
    Band &f = r.pageFooter;
    f.name = QStringLiteral("ppFooterBand1");
    const double width = r.page.printableWidth();
    const auto total = [&](const char *labelName, const char *caption, const char *valueName, const char *field,
                           double top, const QFont &valueFont) {
        f.add(label(QLatin1String(labelName), {118, top, 52, 4.5}, QLatin1String(caption), captionFont(),
                    Qt::AlignRight | Qt::AlignVCenter));
        f.add(dataText(QLatin1String(valueName), {172, top, width - 172, 4.5}, QLatin1String(field), valueFont,
                       Qt::AlignRight | Qt::AlignVCenter, Amount));
    };
    // Named so a print without prices can hide it along with the totals.
    f.add(line(QStringLiteral("lnTotales"), {118, 1.5, width - 118, 0}));
    total("lblsubtotal", "SubTotal", "txtCot_bruto", "COT_BRUTO", 3, textFont());
    total("lbldescuento", "Descuento", "txtCot_monto_descuento", "COT_MONTO_DESCUENTO", 8, textFont());
    total("lblimpuesto", "Impuesto", "txtCot_impuesto", "COT_IMPUESTO", 13, textFont());
    total("lbltotal", "Total", "txtCot_neto", "Cot_neto", 18, captionFont());
    f.add(line(QStringLiteral("lnRealizado"), {2, 17, 50, 0}));
    f.add(label(QStringLiteral("lblRealizado"), {2, 18, 50, 4.5}, QStringLiteral("Realizado Por"), textFont(),
                Qt::AlignCenter));
    f.add(line(QStringLiteral("lnRevisado"), {60, 17, 50, 0}));
    f.add(label(QStringLiteral("lblRevisado"), {60, 18, 50, 4.5}, QStringLiteral("Revisado Por"), textFont(),
                Qt::AlignCenter));
    f.height = 24;
}

} // namespace

// Returns one row per quotation line with the quotation, company, location and lookup columns
// repeated on each. The inner join on the lines leaves no rows for a quotation without lines.
TableRows quotationPrintRows(const QSqlDatabase &db, const QuotationKey &key, bool agrupar)
{
    QString sql = QStringLiteral(
        "select cia.cia_descripcion, cia.cia_rnc, cia.cia_slogan,"
        " par.par_agrupar_ct_linea, par.par_descuento_cotizacion, par.par_itbis_cotizacion,"
        " par.par_transparentar_itbis,"
        " loc.loc_descripcion, loc.loc_direccion, loc.loc_telefono, loc.loc_fax, loc.loc_responsable,"
        " loc.responsable_puesto, loc.loc_rnc,"
        " cot.cia_codigo, cot.loc_codigo, cot.tdo_codigo, cot.cot_codigo, cot.cot_fecha, cot.clt_codigo,"
        " cot.clt_nombres, cot.clt_direccion, cot.clt_telefono, cot.clt_contacto, cot.ven_codigo,"
        " cot.ven_codigo_asesor, cot.cpa_codigo, cot.alm_codigo, cot.coc_codigo, cot.cot_concepto, cot.cot_bruto,"
        " cot.cot_porciento_descuento, cot.cot_monto_descuento, cot.cot_subtotal, cot.cot_impuesto, cot.cot_neto,"
        " cot.cot_costo_total, cot.mon_codigo, cot.mon_tasa, cot.cot_tipo_precio, cot.cot_ind_cerrada,"
        " cot.cot_estado,"
        " tdo.tdo_descripcion, tdo.tdo_msg_pie_pagina, ven.ven_nombre, cpa.cpa_descripcion,"
        " dco.dco_item, dco.art_codigo, dco.art_descripcion, dco.lin_codigo, dco.sbl_codigo, dco.unm_codigo,"
        " dco.dco_cantidad_articulo, dco.dco_largo, dco.dco_ancho, dco.dco_cantidad_pies, dco.dco_cantidad,"
        " dco.dco_precio_itbis, dco.dco_precio, dco.dco_bruto, dco.dco_porciento_descuento,"
        " dco.dco_monto_descuento, dco.dco_subtotal, dco.dco_impuesto, dco.dco_neto, dco.dco_costo_unitario,"
        " dco.dco_costo_total, dco.dco_comentario, dco.dco_estado,"
        " art.art_referencia, art.art_ind_impuesto, lin.lin_descripcion");
    // The sub-line column and its join only exist in the item-ordered print.
    if (!agrupar)
        sql += QStringLiteral(", sbl.sbl_descripcion");
    sql += QStringLiteral(
        " from cotizaciones cot"
        " join cotizaciones_detalle dco on dco.cia_codigo = cot.cia_codigo and dco.loc_codigo = cot.loc_codigo"
        " and dco.tdo_codigo = cot.tdo_codigo and dco.cot_codigo = cot.cot_codigo"
        " left join companias cia on cia.cia_codigo = cot.cia_codigo"
        " left join parametros_fac par on par.cia_codigo = cot.cia_codigo"
        " left join localidades loc on loc.cia_codigo = cot.cia_codigo and loc.loc_codigo = cot.loc_codigo"
        " left join tipos_documentos tdo on tdo.cia_codigo = cot.cia_codigo and tdo.tdo_codigo = cot.tdo_codigo"
        " left join vendedores ven on ven.cia_codigo = cot.cia_codigo and ven.ven_codigo = cot.ven_codigo"
        " left join condiciones_pago cpa on cpa.cia_codigo = cot.cia_codigo and cpa.cpa_codigo = cot.cpa_codigo"
        " left join articulos art on art.cia_codigo = dco.cia_codigo and art.tpi_codigo = dco.tpi_codigo"
        " and art.art_codigo = dco.art_codigo"
        " left join lineas lin on lin.cia_codigo = dco.cia_codigo and lin.lin_codigo = dco.lin_codigo");
    if (!agrupar)
        sql += QStringLiteral(" left join sublineas sbl on sbl.cia_codigo = dco.cia_codigo"
                              " and sbl.lin_codigo = dco.lin_codigo and sbl.sbl_codigo = dco.sbl_codigo");
    sql += QStringLiteral(" where cot.cia_codigo = ? and cot.loc_codigo = ? and cot.tdo_codigo = ?"
                          " and cot.cot_codigo = ?");
    // Grouped rows are ordered by product line first, so the LIN_CODIGO group breaks once per
    // line; the item order is kept inside each.
    sql += agrupar ? QStringLiteral(" order by dco.lin_codigo, dco.dco_item")
                   : QStringLiteral(" order by dco.dco_item");
    // The four values bind in the order of the four placeholders: company, location, document
    // type, quotation.
    QSqlQuery query = execBound(db, sql, {key.cia, key.loc, key.tdo, key.cot});
    return TableRows(query);
}

// Computes the per-unit price that the detail band prints for a row.
double quotationPrintedPrice(const RowSource &rows, int row, bool netPrices)
{
    if (!netPrices)
        return rows.value(row, QStringLiteral("dco_precio_itbis")).toDouble();
    const double neto = rows.value(row, QStringLiteral("dco_neto")).toDouble();
    const double cantidad = rows.value(row, QStringLiteral("dco_cantidad")).toDouble();
    // For example, a net amount of 236 on a quantity of 2 prints 118; with a quantity of 0 it
    // prints 236.
    return cantidad > 0 ? neto / cantidad : neto;
}

// Bands are added before any setText or setVisible call, since those find elements by name among
// them. The options and the first row's flags then adjust captions, visibility and the amount
// field.
Report quotationLayout(const RowSource &rows, const QuotationPrintOptions &options)
{
    Report r;
    r.page = PageSetup::letter(false);
    r.page.documentName = QStringLiteral("Cotización");
    addHeader(r);
    addLineGroups(r);
    const bool conItbis = flagOn(rows, "par_itbis_cotizacion");
    // Net per-unit prices only apply when grouping and the company does not show tax on
    // quotations.
    const bool netPrices = options.agrupar && !conItbis;
    addDetail(r, options.imprimirPrecio, netPrices);
    addFooter(r);

    r.setText(QStringLiteral("lblven_asesor"), options.asesorCodigo);
    r.setText(QStringLiteral("lblasesor"), options.asesorNombre);

    const QString &moneda = options.moneda;
    // For example, a 10% discount with moneda "RD" gives a caption like "10.00% Descuento RD$"; no
    // discount gives "Descuento RD$".
    const double descuento = rows.value(0, QStringLiteral("cot_porciento_descuento")).toDouble();
    r.setText(QStringLiteral("lbldescuento"),
              (descuento > 0 ? displayText(descuento, QStringLiteral("##0.00")) + QStringLiteral("% ") : QString())
                  + QStringLiteral("Descuento ") + moneda + u'$');

    Group &linea = *r.group(QStringLiteral("ppGroup2"));
    // The product line's header and footer print only when grouped.
    linea.header.visible = options.agrupar;
    linea.footer.visible = options.agrupar;
    if (options.agrupar) {
        const bool conDescuento = flagOn(rows, "par_descuento_cotizacion");
        // In the grouped print the discount row depends on par_descuento_cotizacion, and the
        // subtotal and tax rows depend on par_itbis_cotizacion.
        r.setVisible(QStringLiteral("lbldescuento"), conDescuento);
        r.setVisible(QStringLiteral("txtCot_monto_descuento"), conDescuento);
        for (const char *name : {"lblsubtotal", "txtCot_bruto", "lblimpuesto", "txtCot_impuesto"})
            r.setVisible(QLatin1String(name), conItbis);
        // Without tax shown, the amount column prints the net amount, matching the net prices from
        // quotationPrintedPrice.
        r.at(QStringLiteral("txtImporte")).field = conItbis ? QStringLiteral("DCO_BRUTO") : QStringLiteral("DCO_NETO");
        r.setText(QStringLiteral("lblsubtotal"), QStringLiteral("Subtotal ") + moneda + u'$');
        r.setText(QStringLiteral("lbltotal"), QStringLiteral("   Total ") + moneda + u'$');
    }
    // The tax caption is set whether grouped or not.
    r.setText(QStringLiteral("lblimpuesto"), QStringLiteral("Impuesto ") + moneda + u'$');

    // Runs last so that it overrides the grouped visibility: without prices, every price heading,
    // total and the totals line are hidden.
    if (!options.imprimirPrecio)
        for (const char *name : {"lblPrecio", "lblImporte", "lnTotales", "lblsubtotal", "txtCot_bruto", "lbldescuento",
                                 "txtCot_monto_descuento", "lblimpuesto", "txtCot_impuesto", "lbltotal", "txtCot_neto"})
            r.setVisible(QLatin1String(name), false);
    return r;
}

// Lays out the rows on the quotation layout, passing now to layoutReport.
Document quotationDocument(const RowSource &rows, const QuotationPrintOptions &options, const QDateTime &now)
{
    Report layout = quotationLayout(rows, options);
    return layoutReport(layout, rows, now);
}
