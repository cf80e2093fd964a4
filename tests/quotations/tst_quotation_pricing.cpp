/*
 * Checks the quotation line pricing functions against hand-worked figures. applyDimensions turns
 * units and dimensions into feet and quantity and reports whether a tier price is due.
 * recomputeAmounts derives a line's net price, total, discount, tax and cost from PricingTerms.
 * applyTier puts in a tier's unit and price, and quotationTotals sums the lines. Each data table
 * feeds the slot of the same name without "_data", and QTEST compares the fields against the
 * expected columns by name.
 */
#include "quotations/quotation_pricing.h"

#include <QTest>

class TestQuotationPricing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dimensions_data();
    void dimensions();
    void amounts_data();
    void amounts();
    void tierPrice();
    void totalsRoundEveryPartialSum();
};

void TestQuotationPricing::dimensions_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("unidades");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("largo");
    QTest::addColumn<bool>("tierDue");
    QTest::addColumn<double>("pies");
    QTest::addColumn<double>("cantidad");
    // Sold by area: square feet of one piece, times the pieces.
    QTest::newRow("area 2 of 24x36") << 0.0 << 2.0 << 24.0 << 36.0 << true << 6.0 << 12.0;
    // 10 × 10 / 144 = 0.69444…, kept to four decimals as 0.6944; with one piece the quantity
    // equals the feet.
    QTest::newRow("area rounds to four decimals") << 0.0 << 1.0 << 10.0 << 10.0 << true << 0.6944 << 0.6944;
    // A zero dimension gives no area: feet and quantity drop to 0 and no tier lookup is due.
    QTest::newRow("area without dimensions") << 0.0 << 3.0 << 0.0 << 0.0 << false << 0.0 << 0.0;
    // With a dimension factor the quantity goes up to whole units.
    QTest::newRow("factor, 1.006 rounds to 1.01, then 2") << 1.5 << 1.0 << 1.006 << 1.0 << true << 1.5 << 2.0;
    // 1.001 rounds to 1.00 at two decimals, so nothing goes up to the next unit; feet take the
    // factor 1.5 in both factor rows.
    QTest::newRow("factor, 1.001 stays 1") << 1.5 << 1.0 << 1.001 << 1.0 << true << 1.5 << 1.0;
    // Feet and quantity keep the 7 and 9 that dimensions() seeds, which shows that a missing
    // dimension leaves the line as it was.
    QTest::newRow("factor, dimension missing: unchanged") << 2.0 << 3.0 << 5.0 << 0.0 << false << 7.0 << 9.0;
}

void TestQuotationPricing::dimensions()
{
    QFETCH(double, factor);
    QFETCH(double, unidades);
    QFETCH(double, ancho);
    QFETCH(double, largo);
    QuotationLine line;
    line.factorDimension = factor;
    line.unidades = unidades;
    line.ancho = ancho;
    line.largo = largo;
    // Seeded with non-zero values so that a row leaving the line alone can be told apart from a
    // reset to zero.
    line.pies = 7;     // what the row held before
    line.cantidad = 9;
    const TierQuery tier = applyDimensions(line, true);
    QTEST(tier.due, "tierDue");
    QTEST(line.pies, "pies");
    QTEST(line.cantidad, "cantidad");
    // When a tier is due, the query carries the quantity just written to the line.
    if (tier.due)
        QCOMPARE(tier.cantidad, line.cantidad);
    QVERIFY(!applyDimensions(line, false).due); // tiers only for articles priced by unit
}

void TestQuotationPricing::amounts_data()
{
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<double>("precio");
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<bool>("conItbis");
    QTest::addColumn<bool>("emiteNcf");
    QTest::addColumn<bool>("clientePaga");
    QTest::addColumn<double>("porcientoDescuento");
    QTest::addColumn<double>("precioSinImpuesto");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("descuento");
    QTest::addColumn<double>("impuesto");
    // Price 100 less a 10% discount gives a taxed base of 90, and 18% of 90 is 16.2; the total
    // stays the gross 100.
    QTest::newRow("discount 10, taxed") << 1.0 << 100.0 << true << false << true << true << 10.0 << 100.0 << 100.0
                                        << 10.0 << 16.2;
    QTest::newRow("client does not pay tax") << 1.0 << 100.0 << true << false << true << false << 10.0 << 100.0
                                             << 100.0 << 10.0 << 0.0;
    // Without fiscal receipts no tax is charged, and this row asks for no discount.
    QTest::newRow("location without fiscal receipts") << 1.0 << 100.0 << true << false << false << true << 0.0
                                                      << 100.0 << 100.0 << 0.0 << 0.0;
    QTest::newRow("article not taxable") << 1.0 << 100.0 << false << false << true << true << 0.0 << 100.0
                                         << 100.0 << 0.0 << 0.0;
    // Prices include tax: 118 / 1.18 = 100 net, 2 × 100 = 200, and 18% of 200 is 36.
    QTest::newRow("tax-inclusive 118 x 2") << 2.0 << 118.0 << true << true << true << true << 0.0 << 100.0
                                           << 200.0 << 0.0 << 36.0;
    // The expected total of 10.1 follows from quantity 1.005 taken as 1.01 and price 10.004 taken
    // as 10.00.
    QTest::newRow("price and quantity to cents") << 1.005 << 10.004 << false << false << true << true << 0.0
                                                 << 10.0 << 10.1 << 0.0 << 0.0;
}

void TestQuotationPricing::amounts()
{
    QuotationLine line;
    QFETCH(double, cantidad);
    QFETCH(double, precio);
    QFETCH(bool, gravado);
    line.cantidad = cantidad;
    line.precio = precio;
    line.gravado = gravado;
    PricingTerms terms;
    // Every amounts row uses an 18% tax rate, and the expected figures depend on it.
    terms.tasaItbis = 18;
    QFETCH(bool, conItbis);
    QFETCH(bool, emiteNcf);
    QFETCH(bool, clientePaga);
    QFETCH(double, porcientoDescuento);
    terms.preciosConItbis = conItbis;
    terms.emiteNcf = emiteNcf;
    terms.clientePagaItbis = clientePaga;
    terms.porcientoDescuento = porcientoDescuento;
    recomputeAmounts(line, terms);
    QTEST(line.precioSinImpuesto, "precioSinImpuesto");
    QTEST(line.total, "total");
    QTEST(line.descuento, "descuento");
    QTEST(line.impuesto, "impuesto");
    QCOMPARE(line.pies, 1.0); // a line without feet counts one
}

void TestQuotationPricing::tierPrice()
{
    QuotationLine line;
    line.unidad = QStringLiteral("UND");
    line.precio = 50;
    applyTier(line, QStringLiteral("CJ"), 45.5, 5, 0);
    QCOMPARE(line.unidad, QStringLiteral("CJ"));
    QCOMPARE(line.precio, 45.5); // the tier's discount only with a quotation discount
    // With a quotation discount of 10 the tier's 5 comes off the price: 45.5 − 5 = 40.5.
    applyTier(line, QStringLiteral("CJ"), 45.5, 5, 10);
    QCOMPARE(line.precio, 40.5);

    // The cost follows the price when the article costs a percent of it.
    PricingTerms terms;
    terms.porcientoCosto = 40;
    line.cantidad = 3;
    // Cost is 40% of the 40.5 price, so 16.2 each, and 3 × 16.2 = 48.6 in all.
    recomputeAmounts(line, terms);
    QCOMPARE(line.costoUnitario, 16.2);
    QCOMPARE(line.costoTotal, 48.6);
}

void TestQuotationPricing::totalsRoundEveryPartialSum()
{
    QVector<QuotationLine> lines(5);
    const double totals[] = {10.004, 10.004, 0.1, 0.2, 33.333};
    const double discounts[] = {1.0025, 1.0025, 0, 0, 3.3333};
    const double taxes[] = {1.625, 1.625, 0.018, 0.036, 5.4};
    for (int i = 0; i < 5; ++i) {
        lines[i].total = totals[i];
        lines[i].descuento = discounts[i];
        lines[i].impuesto = taxes[i];
    }
    // quotationTotals rounds to cents after each addition, so these sums differ from the exact sum
    // rounded once.
    const QuotationTotals t = quotationTotals(lines);
    // Running sums 10.00, 20.00, 20.10, 20.30, 53.63 (the exact sum would be 53.64).
    QCOMPARE(t.bruto, 53.63);
    QCOMPARE(t.descuento, 5.33); // 1.00, 2.00, 5.33 (exact 5.34)
    QCOMPARE(t.impuesto, 8.72);  // 1.63, 3.26, 3.28, 3.32, 8.72 (exact 8.70)
    // Subtotal is gross less discount, 53.63 − 5.33 = 48.30; net adds the tax, 48.30 + 8.72 =
    // 57.02.
    QCOMPARE(t.subtotal, 48.30);
    QCOMPARE(t.neto, 57.02);
}

QTEST_APPLESS_MAIN(TestQuotationPricing)
#include "tst_quotation_pricing.moc"
