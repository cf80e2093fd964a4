/*
 * Exercises the material-line arithmetic and the lookups that feed it. recalculaMaterial turns
 * pieces and sizes into a factor, an estimated quantity and a total, either by square feet or by
 * cuts from the article's board. boardMaterialQuantity applies the phase board's separate rule.
 * The price, cost and dimension lookups read from a fixture database, and writeMaterialLine stores
 * a result into a Dataset row. The fixture is created in costsComeFromADefinedRow and reused by
 * aDatasetLineIsWrittenOnlyWhileEdited, so those two must run in the order they are declared.
 */
#include "datafixture.h"
#include "platform/db/dataset.h"
#include "projects/material_quantities.h"
#include "board/phase_materials.h"

#include <QtTest>

#include <memory>

// These registrations let MaterialLine and ArticleDimensions be used as QTest data columns and
// fetched with QFETCH.
Q_DECLARE_METATYPE(MaterialLine)
Q_DECLARE_METATYPE(ArticleDimensions)

// Material lines: quantities from the pieces and the article's dimensions,
// the total, and where the unit cost comes from.
class TestMaterialQuantities : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

private Q_SLOTS:
    void recalculates_data()
    {
        QTest::addColumn<MaterialLine>("line");
        QTest::addColumn<ArticleDimensions>("article");
        QTest::addColumn<MaterialLine>("expected");

        // pieces, largo, ancho, alto, factor, quantity, unit cost, total
        const ArticleDimensions bySize{0, 0, 0};
        // A factor of 1 with a 96 by 48 board makes the rows below count pieces cut from each
        // board instead of square feet.
        const ArticleDimensions board{1, 96, 48};
        // 10 x 10 x 12 / 144 gives a factor of 8.333, three pieces make 25, and at a unit cost of
        // 2 the total is 50.
        QTest::newRow("by size") << MaterialLine{3, 10, 10, 12, 0, 0, 2, 0} << bySize
                                 << MaterialLine{3, 10, 10, 12, 1200.0 / 144, 25, 2, 50};
        QTest::newRow("by size, height 1") << MaterialLine{2, 24, 36, 1, 0, 0, 1.5, 0} << bySize
                                           << MaterialLine{2, 24, 36, 1, 6, 12, 1.5, 18};
        // 100 / 144 times 4 is 2.777..., kept as 2.78, and the total 8.34 is taken from that
        // rounded quantity, not from 8.333.
        QTest::newRow("by size, to two decimals") << MaterialLine{4, 10, 10, 1, 0, 0, 3, 0} << bySize
                                                  << MaterialLine{4, 10, 10, 1, 100.0 / 144, 2.78, 3, 8.34};
        // A factor below zero falls back to the square-foot rule: 24 x 36 / 144 = 6 per piece, 12
        // in all.
        QTest::newRow("negative factor is by size") << MaterialLine{2, 24, 36, 1, 0, 0, 1, 0}
                                                    << ArticleDimensions{-1, 96, 48}
                                                    << MaterialLine{2, 24, 36, 1, 6, 12, 1, 12};
        // 96 / 30 gives 3 pieces along and 48 / 20 gives 2 across, so a board yields 6. 13 pieces
        // need 2.17 boards, raised to 3, for a total of 120.
        QTest::newRow("cut pieces, raised to a whole unit") << MaterialLine{13, 30, 20, 1, 0, 0, 40, 0} << board
                                                            << MaterialLine{13, 30, 20, 1, 6, 3, 40, 120};
        QTest::newRow("cut pieces, exact units") << MaterialLine{12, 30, 20, 1, 0, 0, 40, 0} << board
                                                 << MaterialLine{12, 30, 20, 1, 6, 2, 40, 80};
        // 1.2 / 0.4 in doubles comes out just under 3, yet 9 pieces per board is expected, so the
        // count per side must not drop to 2.
        QTest::newRow("cut pieces of decimal size") << MaterialLine{3, 0.4, 0.4, 1, 0, 0, 1, 0}
                                                    << ArticleDimensions{1, 1.2, 1.2}
                                                    << MaterialLine{3, 0.4, 0.4, 1, 9, 1, 1, 1};
        // With a height of 0 the stored factor 7 and quantity 5 are kept, but the total is still
        // rebuilt as 5 x 2.5.
        QTest::newRow("height 0 keeps factor and quantity") << MaterialLine{3, 10, 10, 0, 7, 5, 2.5, 0} << bySize
                                                            << MaterialLine{3, 10, 10, 0, 7, 5, 2.5, 12.5};
        // A zero length keeps factor 6 and quantity 3, and the stale total of 99 is replaced by 3
        // x 10.
        QTest::newRow("empty length keeps factor and quantity") << MaterialLine{13, 0, 20, 1, 6, 3, 10, 99} << board
                                                                << MaterialLine{13, 0, 20, 1, 6, 3, 10, 30};
    }

    void recalculates()
    {
        QFETCH(MaterialLine, line);
        QFETCH(ArticleDimensions, article);
        QFETCH(MaterialLine, expected);
        const MaterialLine got = recalculaMaterial(line, article);
        // Fields are compared one by one first so a failure prints the differing numbers. QCOMPARE
        // on doubles is fuzzy, which lets 1200.0 / 144 match.
        QCOMPARE(got.factorDimension, expected.factorDimension);
        QCOMPARE(got.cantidadEstimada, expected.cantidadEstimada);
        QCOMPARE(got.total, expected.total);
        // This whole-line comparison also covers the fields not checked above, such as pieces and
        // sizes, which must come back unchanged.
        QCOMPARE(got, expected);
    }

    // The phase board's own rule: square feet without an article factor,
    // whole pieces of l x w x units with one.
    void boardQuantities_data()
    {
        QTest::addColumn<QList<double>>("unitsLengthWidthHeightFactor");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("cantidad");
        // Without an article factor: 12 x 12 / 144 = 1 square foot per unit, and 24 x 12 / 144 = 2
        // times 3 units gives 6 in the next row.
        QTest::newRow("new line 12 x 12, no article factor") << QList<double>{1, 12, 12, 1, 0} << true << 1.0 << 1.0;
        QTest::newRow("square feet times units") << QList<double>{3, 24, 12, 1, 0} << true << 2.0 << 6.0;
        // With a factor the product of the sizes is the factor, 2 x 1.5 x 3 = 9, and the quantity
        // is raised to a whole number, so 3.75 becomes 4 in the next row.
        QTest::newRow("article factor, whole") << QList<double>{3, 2, 1.5, 3, 1} << true << 9.0 << 9.0;
        QTest::newRow("article factor, rounded up") << QList<double>{1, 2.5, 1.5, 1, 1} << true << 3.75 << 4.0;
        // A zero height or a negative width yields no value at all rather than a zero quantity.
        QTest::newRow("height 0 computes nothing") << QList<double>{1, 12, 12, 0, 0} << false << 0.0 << 0.0;
        QTest::newRow("negative width computes nothing") << QList<double>{1, 12, -1, 1, 2} << false << 0.0 << 0.0;
    }

    void boardQuantities()
    {
        QFETCH(QList<double>, unitsLengthWidthHeightFactor);
        QFETCH(bool, computed);
        QFETCH(double, factor);
        QFETCH(double, cantidad);
        const QList<double> &v = unitsLengthWidthHeightFactor;
        // The list is unpacked in the order of its column name: units, length, width, height,
        // factor.
        const std::optional<BoardMaterialQuantity> q = boardMaterialQuantity(v[0], v[1], v[2], v[3], v[4]);
        QCOMPARE(q.has_value(), computed);
        if (!q)
            return;
        QCOMPARE(q->factor, factor);
        QCOMPARE(q->cantidad, cantidad);
    }

    void piecesLargerThanTheArticleAreRefused_data()
    {
        QTest::addColumn<MaterialLine>("line");
        // Either side longer than the 96 by 48 board makes the cut impossible.
        QTest::newRow("too long") << MaterialLine{2, 100, 20, 1, 6, 1, 40, 40};
        QTest::newRow("too wide") << MaterialLine{2, 30, 50, 1, 6, 1, 40, 40};
    }

    void piecesLargerThanTheArticleAreRefused()
    {
        QFETCH(MaterialLine, line);
        // kept is only reassigned if recalculaMaterial returns, so after the exception it must
        // still equal the input.
        MaterialLine kept = line;
        try {
            kept = recalculaMaterial(line, {1, 96, 48});
            QFAIL("accepted");
        } catch (const PiecesDoNotFit &refusal) {
            // The refusal message is expected to tell the user that the quantity was left as it
            // was.
            QVERIFY(refusal.message().contains(QStringLiteral("La cantidad queda como estaba")));
        }
        QCOMPARE(kept, line);
    }

    void costsComeFromADefinedRow()
    {
        fx = std::make_unique<DataFixture>();
        fx->exec("insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_precio, art_costo_estandar,"
                 " art_factor_dimension, art_largo, art_ancho) values"
                 " ('01', '01', 'MDF', 55.5, 20, 1, 96, 48), ('01', '01', 'SOLO', null, 7.25, 0, 0, 0),"
                 " ('01', '01', 'NADA', null, null, null, null, null)");
        // Warehouses in an order the database would not keep by itself.
        fx->exec("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, ara_ultimo_costo)"
                 " values ('01', 'Z9', '01', 'MDF', 31), ('01', 'A1', '01', 'MDF', 29), ('01', 'M5', '01', 'MDF', 30)");
        // Phase 10 draws from M5, which has stock for MDF. Phase 20 draws from B2, which has none.
        fx->exec("insert into fase (codigo_compania, codigo_fase, codigo_almacen) values ('01', 10, 'M5'), ('01', 20, 'B2')");
        const QSqlDatabase db = fx->connection();

        QCOMPARE(precioArticulo(db, "01", "MDF"), 55.5);
        // A null price, an unknown code and a blank code all give 0 rather than an error.
        QCOMPARE(precioArticulo(db, "01", "SOLO"), 0.0);
        QCOMPARE(precioArticulo(db, "01", "NO EXISTE"), 0.0);
        QCOMPARE(precioArticulo(db, "01", "  "), 0.0);

        QCOMPARE(costoAlmacenFase(db, "01", "01", 10, "MDF"), std::optional<double>(30));
        QCOMPARE(costoAlmacenFase(db, "01", "01", 20, "MDF"), std::optional<double>(20)); // not in B2: standard
        // NADA has no stock and no standard cost, so no cost is returned.
        QCOMPARE(costoAlmacenFase(db, "01", "01", 10, "NADA"), std::nullopt);
        // Without a phase, MDF gets 29 from A1, which is both the first warehouse by code and the
        // lowest cost, although Z9 was inserted first. SOLO has no stock and falls back to its
        // standard 7.25.
        QCOMPARE(costoCualquierAlmacen(db, "01", "01", "MDF"), std::optional<double>(29));
        QCOMPARE(costoCualquierAlmacen(db, "01", "01", "SOLO"), std::optional<double>(7.25));
        // No MDF exists under type 02 yet, so the lookup finds nothing.
        QCOMPARE(costoCualquierAlmacen(db, "01", "02", "MDF"), std::nullopt);

        // The phase board's lookups: the price of the session type's
        // article; the cost of any type, stock first, then the standard.
        fx->exec("insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_precio, art_costo_estandar)"
                 " values ('01', '02', 'OTRO', 12, 4), ('01', '02', 'MDF', 99, 98)");
        fx->exec("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, ara_ultimo_costo)"
                 " values ('01', 'B1', '02', 'OTRO', 3.5)");
        // A price lookup with no type argument gives the same result as type 01. Type 02 has its
        // own MDF priced 99.
        QCOMPARE(precioArticulo(db, "01", "MDF", "01"), 55.5);
        QCOMPARE(precioArticulo(db, "01", "MDF", "02"), 99.0);
        QCOMPARE(precioArticulo(db, "01", "OTRO", "01"), 0.0);
        // An empty type searches every type, so stock of OTRO under type 02 is found.
        QCOMPARE(costoCualquierAlmacen(db, "01", "", "OTRO"), std::optional<double>(3.5));
        // Stock under type 01 (29) wins over type 02's standard cost of 98.
        QCOMPARE(costoCualquierAlmacen(db, "01", "", "MDF"), std::optional<double>(29));
        fx->exec("delete from articulos_almacen where art_codigo = 'OTRO'");
        // Once OTRO's stock row is gone, its standard cost of 4 is used.
        QCOMPARE(costoCualquierAlmacen(db, "01", "", "OTRO"), std::optional<double>(4));

        const ArticleDimensions mdf = articleDimensions(db, "01", "MDF");
        QCOMPARE(mdf.factor, 1.0);
        QCOMPARE(mdf.largo, 96.0);
        const ArticleDimensions none = articleDimensions(db, "01", "NO EXISTE");
        // An unknown article gives all-zero dimensions, which the recalculation treats as by size.
        QCOMPARE(none.factor + none.largo + none.ancho, 0.0);
    }

    void aDatasetLineIsWrittenOnlyWhileEdited()
    {
        // The row has the same figures as the two-decimal case, so 2.78 and 8.34 are expected.
        Dataset line;
        fx->exec("insert into proyecto_articulo (codigo_compania, codigo_localidad, codigo_proyecto, item,"
                 " cantidad_dimension, largo, ancho, alto, costo_unitario) values ('01', '01', 1, 1, 4, 10, 10, 1, 3)");
        line.setDatabase(fx->connection());
        line.setSql("select * from proyecto_articulo");
        line.setUpdateTable("proyecto_articulo", {"codigo_compania", "codigo_localidad", "codigo_proyecto", "item"});
        line.open();
        const QString total = QStringLiteral("costo_total_estimado");
        // Empty dimensions make the recalculation use square feet.
        const MaterialLine computed = recalculaMaterial(materialLineOf(line, total), {});
        writeMaterialLine(line, computed, total);
        // While the dataset is only browsing, writeMaterialLine leaves the row untouched.
        QVERIFY(line.isNull("cantidad_estimada")); // browsing: nothing written
        line.edit();
        writeMaterialLine(line, computed, total);
        // post stores the edited row, and the query below reads the values back from the table.
        line.post();
        QCOMPARE(fx->scalar("select cantidad_estimada from proyecto_articulo").toDouble(), 2.78);
        QCOMPARE(fx->scalar("select costo_total_estimado from proyecto_articulo").toDouble(), 8.34);
    }

    // Releases the fixture shared by the database tests after the last test.
    void cleanupTestCase() { fx.reset(); }
};

QTEST_GUILESS_MAIN(TestMaterialQuantities)
#include "tst_material_quantities.moc"
