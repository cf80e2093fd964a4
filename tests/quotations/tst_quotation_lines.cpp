/*
 * Checks QuotationLines, which holds a list of QuotationLine and, through leave(row, column),
 * fills and prices a row from the articles, units and price tiers of a QuotationCatalog.
 * initTestCase inserts four articles, the units, one conversion and tiers by unit and quantity
 * range, and every test builds its own QuotationLines over the shared catalog. A fresh
 * QuotationLines already holds one empty row. leave returns false for an unknown article unless
 * told to accept it, and throws UnitRefused for a unit that is unknown or has no conversion.
 * totals() sums the lines.
 */
#include "datafixture.h"
#include "quotations/quotation_lines.h"

#include <QtTest>

#include <memory>

// Leaving the cells of a quotation line prices it from its own article.
class TestQuotationLines : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // Built over the fixture's connection, and destroyed before the fixture in cleanupTestCase.
    std::unique_ptr<QuotationCatalog> catalog;

    using Column = QuotationLines::Column;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>();
        // What the tests rely on: VID has other price 100 and percent 40; TOR has standard cost
        // 0.75, percent 0 and no tax; GEN is the only generic article; CRI, in unit PIE, has the
        // tiers below.
        fx->exec(QStringLiteral(
            "insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion, unm_codigo, lin_codigo,"
            " sbl_codigo, art_precio, art_otro_precio, art_costo_estandar, art_porciento_estandar,"
            " art_factor_dimension, art_ind_precio_unm, art_ind_impuesto, art_ind_generico) values"
            " ('01', '01', 'VID', 'Vidrio claro', 'PIE', 'L1', 'S1', 120, 100, 50, 40, 0, 'N', 'S', 'N'),"
            " ('01', '01', 'TOR', 'Tornillo', 'UND', 'L2', 'S2', 2, 1.5, 0.75, 0, 0, 'S', 'N', 'N'),"
            " ('01', '01', 'GEN', 'Genérico', 'UND', 'L9', 'S9', 10, 10, 1, 0, 0, 'N', 'S', 'S'),"
            " ('01', '01', 'CRI', 'Cristal por pie', 'PIE', 'L1', 'S1', 145, 135, 80, 0, 0, 'S', 'S', 'N')"));
        fx->exec(QStringLiteral("insert into unidades_medidas values ('PIE', 'Pie'), ('UND', 'Unidad'),"
                                " ('CJ', 'Caja'), ('DOC', 'Docena')"));
        // A box (CJ) converts to 100 units. DOC has no conversion, which the units test relies on.
        fx->exec(QStringLiteral("insert into unidades_medidas_conversion values ('CJ', 'UND', 100)"));
        // TOR's box tier starts at a quantity of 100, at 1.6 with a 0.2 discount. CRI's PIE tiers
        // split at 50, and its M2 tier covers every quantity.
        fx->exec(QStringLiteral("insert into unidades_medidas_articulos (cia_codigo, tpi_codigo, art_codigo, unm_codigo,"
                                " unm_desde, unm_hasta, art_precio, monto_descuento) values"
                                " ('01', '01', 'TOR', 'UND', 0, 99, 2, 0.1),"
                                " ('01', '01', 'TOR', 'CJ', 100, 100000, 1.6, 0.2),"
                                // Overlapping tiers, as a company may keep them.
                                " ('01', '01', 'CRI', 'PIE', 0, 50, 145, 5),"
                                " ('01', '01', 'CRI', 'PIE', 50.0001, 999999, 130, 5),"
                                " ('01', '01', 'CRI', 'M2', 0, 999999, 1500, 50)"));
        catalog = std::make_unique<QuotationCatalog>(fx->connection(), QStringLiteral("01"), QStringLiteral("01"));
    }
    void cleanupTestCase()
    {
        catalog.reset();
        fx.reset();
    }

    void articleFillsItsOwnRow()
    {
        QuotationLines q(*catalog);
        q.lines().resize(3);
        q.lines()[2].articulo = QStringLiteral("VID");
        QVERIFY(q.leave(2, Column::Articulo));
        QCOMPARE(q.lines()[2].unidad, QStringLiteral("PIE"));
        QCOMPARE(q.lines()[2].precio, 100.0); // wholesale unless "Detalle"
        QCOMPARE(q.lines()[2].unidades, 1.0);
        // The line's amounts follow at once: the cost is the article's
        // percent of the price (40 % of 100), not its standard cost of 50.
        QCOMPARE(q.lines()[2].costoUnitario, 40.0);
        // Row 0, which was never left, is untouched.
        QVERIFY(q.lines()[0].unidad.isEmpty());

        q.lines()[0].articulo = QStringLiteral("NOEXISTE");
        QVERIFY(!q.leave(0, Column::Articulo)); // the window offers the lookup first
        // When accepted through the third argument, the unknown article leaves an empty
        // description and an untaxed line.
        QVERIFY(q.leave(0, Column::Articulo, true));
        QVERIFY(q.lines()[0].descripcion.isEmpty());
        QVERIFY(!q.lines()[0].gravado);

        q.lines()[0].articulo.clear();
        q.lines()[0].costoUnitario = 9;
        // Clearing the article and leaving resets the row: it is taxed again and its cost goes
        // back to 0.
        QVERIFY(q.leave(0, Column::Articulo));
        QVERIFY(q.lines()[0].gravado);
        QCOMPARE(q.lines()[0].costoUnitario, 0.0);
    }

    void genericArticleTakesTheLineAbove()
    {
        QuotationLines q(*catalog);
        q.lines().resize(2);
        q.lines()[0].articulo = QStringLiteral("VID");
        q.leave(0, Column::Articulo);
        q.lines()[1].articulo = QStringLiteral("GEN");
        q.leave(1, Column::Articulo);
        // GEN's own line is L9, but it takes L1 from VID in the row above.
        QCOMPARE(q.lines()[1].linea, QStringLiteral("L1"));
    }

    void eachLineCostsByItsOwnArticle()
    {
        QuotationLines q(*catalog);
        q.lines().resize(2);
        for (int row : {0, 1}) {
            q.lines()[row].articulo = row == 0 ? QStringLiteral("VID") : QStringLiteral("TOR");
            q.leave(row, Column::Articulo);
            q.lines()[row].cantidad = 10;
            q.lines()[row].precio = 5;
        }
        // Leave the glass last, then recompute the screws: their cost is not 40 % of their price.
        q.leave(0, Column::Precio);
        // TOR has percent 0, so its cost falls back to the standard cost of 0.75, and 10 units
        // cost 7.5.
        q.leave(1, Column::Precio);
        QCOMPARE(q.lines()[0].costoUnitario, 2.0); // 40 % of 5
        QCOMPARE(q.lines()[1].costoUnitario, 0.75);
        QCOMPARE(q.lines()[1].costoTotal, 7.5);
    }

    void units()
    {
        QuotationLines q(*catalog);
        // The reference stays valid because this test adds no row.
        QuotationLine &line = q.lines()[0];
        line.articulo = QStringLiteral("TOR");
        q.leave(0, Column::Articulo);
        line.unidad = QStringLiteral("CJ");
        // Switching TOR to CJ takes the conversion factor of 100 and the box tier's price.
        q.leave(0, Column::Unidad);
        QCOMPARE(line.factorUnidad, 100.0);
        QCOMPARE(line.precio, 1.6); // the box's price
        line.unidad = QStringLiteral("XX");
        // XX is not a unit at all. DOC is a unit, but has no conversion to UND.
        QVERIFY_THROWS_EXCEPTION(UnitRefused, q.leave(0, Column::Unidad));
        line.unidad = QStringLiteral("DOC");
        QVERIFY_THROWS_EXCEPTION(UnitRefused, q.leave(0, Column::Unidad));
        QVERIFY(line.unidad.isEmpty()); // a unit without conversion is emptied
    }

    void tierByQuantity()
    {
        QuotationLines q(*catalog);
        QuotationLine &line = q.lines()[0];
        line.articulo = QStringLiteral("TOR");
        q.leave(0, Column::Articulo);
        line.factorDimension = 0;
        line.unidades = 144; // 144 pieces of 12 x 12 inches: 144 square feet
        line.ancho = 12;
        line.largo = 12;
        // A quantity of 144 falls in TOR's box tier, which starts at 100, so the unit switches
        // from UND to CJ at that tier's price of 1.6.
        q.leave(0, Column::Unidades);
        QCOMPARE(line.cantidad, 144.0);
        QCOMPARE(line.unidad, QStringLiteral("CJ"));
        QCOMPARE(line.precio, 1.6);
        // With a terms discount set, leaving again takes the tier's own 0.2 off: 1.6 − 0.2 = 1.4.
        q.terms.porcientoDescuento = 10;
        q.leave(0, Column::Unidades);
        QCOMPARE(line.precio, 1.4); // less the tier's own discount
    }

    // Among the tiers that hold the quantity, the line's own unit's first.
    void overlappingTiersKeepTheLinesUnit_data()
    {
        QTest::addColumn<QString>("unidad");
        QTest::addColumn<double>("unidades");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("total");
        // A 24 by 36 inch piece is 6 square feet. Two pieces give 12, in the tier up to 50 at 145,
        // for a total of 1740. Ten pieces give 60, in the tier above 50 at 130, for 7800. In M2
        // the quantity is still 12, and that tier's 1500 gives 18000.
        QTest::newRow("2 of 24 x 36 in feet") << "PIE" << 2.0 << 145.0 << 1740.0;
        QTest::newRow("10 of 24 x 36 in feet, second tier") << "PIE" << 10.0 << 130.0 << 7800.0;
        QTest::newRow("in square metres") << "M2" << 2.0 << 1500.0 << 18000.0;
    }

    void overlappingTiersKeepTheLinesUnit()
    {
        QFETCH(QString, unidad);
        QFETCH(double, unidades);
        QFETCH(double, precio);
        QFETCH(double, total);
        QuotationLines q(*catalog);
        QuotationLine &line = q.lines()[0];
        line.articulo = QStringLiteral("CRI");
        q.leave(0, Column::Articulo);
        QCOMPARE(line.unidad, QStringLiteral("PIE"));
        line.unidad = unidad;
        line.unidades = unidades;
        line.ancho = 24;
        line.largo = 36;
        // Leaving Largo and then Cantidad reprices the row. The unit typed in before must survive,
        // even though a PIE tier also holds a quantity of 12.
        q.leave(0, Column::Largo);
        q.leave(0, Column::Cantidad);
        QCOMPARE(line.unidad, unidad);
        QCOMPARE(line.precio, precio);
        QCOMPARE(line.total, total);
    }

    void deletingTheOnlyRowEmptiesIt()
    {
        QuotationLines q(*catalog);
        q.lines()[0].articulo = QStringLiteral("VID");
        q.lines()[0].cantidad = 2;
        q.lines()[0].precio = 10;
        q.leave(0, Column::Precio);
        // 2 × 10 gives a gross of 20.
        QCOMPARE(q.totals().bruto, 20.0);
        // Removing the only row leaves one empty row rather than none, and the totals drop to
        // zero.
        q.removeRow(0);
        QCOMPARE(q.lines().size(), 1);
        QVERIFY(q.lines()[0].articulo.isEmpty());
        QCOMPARE(q.totals().bruto, 0.0);
    }
};

QTEST_MAIN(TestQuotationLines)
#include "tst_quotation_lines.moc"
