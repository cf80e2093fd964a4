#pragma once

#include "platform/db/amounts.h"
#include "platform/numbertext.h"

#include <QString>
#include <QVector>

// How a quotation line is priced by its units and dimensions, as the
// quotation window does it when a cell is left. The window keeps its numbers
// as texts in fixed display formats, so every step rounds where the window
// writes a text back: two decimals for "###,##0.00", four for
// "###,##0.0000", fifteen significant digits for a plain number.

// One row of the quotation grid. Comments name the grid column.
struct QuotationLine
{
    QString articulo;          // 0
    QString descripcion;       // 1
    QString unidad;            // 2
    double unidades = 0;       // 3 "Unidades"
    double ancho = 0;          // 4 "Ancho" (stored as dco_largo)
    double largo = 0;          // 5 "Largo" (stored as dco_ancho)
    double cantidad = 0;       // 6 quantity priced
    double precio = 0;         // 7 unit price as entered
    double total = 0;          // 8 quantity x price without tax
    double impuesto = 0;       // 9
    bool gravado = true;       // 10 art_ind_impuesto = 'S'
    double precioSinImpuesto = 0; // 11
    double descuento = 0;      // 12
    QString linea, sublinea;   // 13, 14
    double costoUnitario = 0;  // 15
    double costoTotal = 0;     // 16
    double factorUnidad = 1;   // 17 unit conversion
    double pies = 0;           // 18 square feet, or units x article factor
    double factorDimension = 0; // 19 art_factor_dimension
    double largoArticulo = 0;  // 20
    double anchoArticulo = 0;  // 21
    QString comentario;        // 22

    double subtotal() const { return total - descuento; }
    double neto() const { return total - descuento + impuesto; }
};

// What the price of a line depends on besides the line itself.
struct PricingTerms
{
    double tasaItbis = 0;          // company tax rate, percent
    bool preciosConItbis = false;  // prices are typed tax included
    bool emiteNcf = false;         // the location issues fiscal receipts
    bool clientePagaItbis = true;  // the client pays tax (no client: yes)
    double porcientoDescuento = 0; // the quotation's discount percent
    double porcientoCosto = 0;     // cost as a percent of the price (0: the article's standard cost)
    bool operator==(const PricingTerms &) const = default;
};

// The quantity the price tiers are looked up with, when a tier is due.
struct TierQuery
{
    bool due = false;
    double cantidad = 0;
};

// Units or a dimension changed: square feet and the quantity priced. By
// area when the article has no dimension factor (feet = width x length /
// 144, quantity = feet x units); with a factor, and only when both
// dimensions are given, the quantity is units x width x length rounded to
// cents and then up to a whole unit; with a factor and a dimension missing
// nothing changes. Says whether a price tier is due.
TierQuery applyDimensions(QuotationLine &line, bool precioPorUnidad);

// The tier found for the quantity: its unit and price, less the tier's own
// discount when the quotation has a discount percent.
void applyTier(QuotationLine &line, const QString &unidad, double precio, double montoDescuento,
               double porcientoDescuentoCotizacion);

// Quantity, price or discount changed: costs, price without tax, total,
// discount and tax of the line.
void recomputeAmounts(QuotationLine &line, const PricingTerms &terms);

struct QuotationTotals
{
    double bruto = 0;
    double descuento = 0;
    double subtotal = 0;
    double impuesto = 0;
    double neto = 0;
};

// The five totals: each running sum is rounded to cents after every line,
// as the window's totals show them.
QuotationTotals quotationTotals(const QVector<QuotationLine> &lines);
