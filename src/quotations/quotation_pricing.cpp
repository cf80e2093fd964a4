/*
 * Prices one quotation grid row in stages that the window runs as cells change. applyDimensions
 * derives square feet and the priced quantity, and says whether a price tier must be looked up.
 * applyTier writes the tier's unit and price, and recomputeAmounts turns quantity and price into
 * cost, untaxed price, total, discount and tax. quotationTotals then sums the rows, rounding with
 * atScale or NumberText::plain wherever the window would write a text back.
 */
#include "quotations/quotation_pricing.h"

#include <cmath>

TierQuery applyDimensions(QuotationLine &line, bool precioPorUnidad)
{
    if (line.factorDimension <= 0) {
        // Area case: width 24 and length 36 give 864 / 144 = 6 square feet, and 3 units then give
        // a quantity of 18.
        line.pies = atScale(line.ancho * line.largo / 144.0, 4);
        line.cantidad = atScale(line.pies * line.unidades, 4);
    } else if (line.ancho > 0 && line.largo > 0) {
        line.pies = NumberText::plain(line.unidades * line.factorDimension);
        // Factor case: 2 units of 1.5 by 2.25 give 6.75, which rounds up to 7; pies becomes units
        // times the factor instead of an area.
        line.cantidad = std::ceil(atScale(line.unidades * line.ancho * line.largo, 2));
    } else {
        // An empty TierQuery has due false, so no tier is looked up and the line is left exactly
        // as it was.
        return {};
    }
    TierQuery tier;
    // A tier is only looked up for a positive quantity on a per-unit price.
    tier.due = line.cantidad > 0 && precioPorUnidad;
    tier.cantidad = NumberText::plain(line.cantidad);
    return tier;
}

void applyTier(QuotationLine &line, const QString &unidad, double precio, double montoDescuento,
               double porcientoDescuentoCotizacion)
{
    line.unidad = unidad;
    // The tier's own discount counts only while the quotation has a discount percent: price 100
    // and tier discount 5 give 95.00 at 10%, but stay 100.00 at 0%.
    line.precio = atScale(porcientoDescuentoCotizacion > 0 ? precio - montoDescuento : precio, 2);
}

void recomputeAmounts(QuotationLine &line, const PricingTerms &terms)
{
    // Zero or negative feet become 1; nothing else in this function reads pies.
    if (line.pies <= 0)
        line.pies = 1;
    // With no cost percent the line keeps the cost it already had; at 60%, a price of 250 gives a
    // unit cost of 150.
    if (terms.porcientoCosto > 0)
        line.costoUnitario = NumberText::plain(terms.porcientoCosto / 100.0 * line.precio);
    // costoTotal uses the quantity before the two-decimal rounding on the next line.
    line.costoTotal = NumberText::plain(line.costoUnitario * line.cantidad);
    line.cantidad = atScale(line.cantidad, 2);
    line.precio = atScale(line.precio, 2);
    // A tax-included price of 118 at an 18% rate gives 100 before tax.
    line.precioSinImpuesto =
        terms.preciosConItbis ? NumberText::plain(line.precio / (terms.tasaItbis / 100.0 + 1)) : line.precio;
    line.total = atScale(line.cantidad * line.precioSinImpuesto, 2);
    // The discount is a share of the line total, and tax is charged on the total less that
    // discount: total 100 at 10% gives 10 off, then 18% of 90 = 16.2.
    line.descuento = NumberText::plain(terms.porcientoDescuento / 100.0 * line.total);
    const bool paysTax = terms.emiteNcf && terms.clientePagaItbis && line.gravado;
    line.impuesto = paysTax ? NumberText::plain((line.total - line.descuento) * terms.tasaItbis / 100.0) : 0;
}

QuotationTotals quotationTotals(const QVector<QuotationLine> &lines)
{
    QuotationTotals t;
    for (const QuotationLine &line : lines) {
        // Each running sum is rounded after every row rather than once at the end.
        t.bruto = atScale(t.bruto + line.total, 2);
        t.descuento = atScale(t.descuento + line.descuento, 2);
        t.impuesto = atScale(t.impuesto + line.impuesto, 2);
    }
    t.subtotal = atScale(t.bruto - t.descuento, 2);
    t.neto = atScale(t.subtotal + t.impuesto, 2);
    return t;
}
