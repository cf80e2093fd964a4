/*
 * Prices one quotation line from its dimensions, unit price and the quotation's terms, then sums
 * the lines into totals. applyDimensions sets feet and quantity and says whether a price tier must
 * be looked up. applyTier takes that tier's unit and price. recomputeAmounts derives cost, net
 * price, total, discount and tax. quotationTotals adds the lines with rounding at each step.
 */
#include "quotation_pricing.h"

#include <cmath>

TierQuery applyDimensions(QuotationLine &line, bool precioPorUnidad)
{
    // Without a factor, area in square inches becomes feet: 24 × 36 / 144 gives 6, and 3 units
    // give quantity 18.
    if (line.factorDimension <= 0) {
        line.pies = roundToDecimals(line.ancho * line.largo / 144.0, 4);
        line.cantidad = roundToDecimals(line.pies * line.unidades, 4);
    } else if (line.ancho > 0 && line.largo > 0) {
        // With a factor, 2 units × width 1.5 × length 2.25 gives 6.75, which is rounded up to
        // quantity 7. Missing dimensions return a default TierQuery and leave the line as it was.
        line.pies = plainNumber(line.unidades * line.factorDimension);
        line.cantidad = std::ceil(roundToDecimals(line.unidades * line.ancho * line.largo, 2));
    } else {
        return {};
    }
    TierQuery tier;
    tier.due = line.cantidad > 0 && precioPorUnidad;
    tier.cantidad = plainNumber(line.cantidad);
    return tier;
}

void applyTier(QuotationLine &line, const QString &unidad, double precio, double montoDescuento,
               double porcientoDescuentoCotizacion)
{
    line.unidad = unidad;
    // The amount off is taken from the tier price only while the quotation has a discount percent
    // above 0.
    line.precio = roundToDecimals(porcientoDescuentoCotizacion > 0 ? precio - montoDescuento : precio, 2);
}

void recomputeAmounts(QuotationLine &line, const PricingTerms &terms)
{
    if (line.pies <= 0)
        line.pies = 1;
    if (terms.porcientoCosto > 0)
        line.costoUnitario = plainNumber(terms.porcientoCosto / 100.0 * line.precio);
    line.costoTotal = plainNumber(line.costoUnitario * line.cantidad);
    line.cantidad = roundToDecimals(line.cantidad, 2);
    line.precio = roundToDecimals(line.precio, 2);
    // With prices that include tax, 118.00 at an 18% rate becomes 100.00 before tax; otherwise the
    // price stands.
    line.precioSinImpuesto =
        terms.preciosConItbis ? plainNumber(line.precio / (terms.tasaItbis / 100.0 + 1)) : line.precio;
    line.total = roundToDecimals(line.cantidad * line.precioSinImpuesto, 2);
    line.descuento = plainNumber(terms.porcientoDescuento / 100.0 * line.total);
    const bool paysTax = terms.emiteNcf && terms.clientePagaItbis && line.gravado;
    // Tax is charged on total minus discount, and only when an NCF is issued, the client pays tax
    // and the line is taxed.
    line.impuesto = paysTax ? plainNumber((line.total - line.descuento) * terms.tasaItbis / 100.0) : 0;
}

QuotationTotals quotationTotals(const QVector<QuotationLine> &lines)
{
    QuotationTotals t;
    for (const QuotationLine &line : lines) {
        t.bruto = roundToDecimals(t.bruto + line.total, 2);
        t.descuento = roundToDecimals(t.descuento + line.descuento, 2);
        t.impuesto = roundToDecimals(t.impuesto + line.impuesto, 2);
    }
    t.subtotal = roundToDecimals(t.bruto - t.descuento, 2);
    t.neto = roundToDecimals(t.subtotal + t.impuesto, 2);
    return t;
}
