/*
 * Checks that three readers of a project phase's material lines give each line's total, whichever
 * of its two total columns holds it: copying the project's materials into service request SS 900,
 * the phase monitor's materials query, and the stock issue that closes the project. Each data row
 * gets its own demo database from init, holding only the two lines inserted there. It runs its
 * reader as a function over the fixture and compares the text rows it returns, then checks that
 * reading left both stored lines as they were.
 */
#include "datafixture.h"

#include "platform/db/dataset.h"
#include "projects/project_stock_issue.h"
#include "queries/phase_monitor.h"
#include "services/service_request.h"

#include <QTest>

#include <functional>
#include <memory>

// A phase whose two material lines were kept by two windows: the phase board
// wrote the cristal's total in costo_total_estimado only, the project editor
// the aluminium's in costo_estimado only. Whatever reads a line's total reads
// both.
class TestMaterialTotals : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    using Reader = std::function<QStringList(DataFixture &)>;

    // The request's copy of the project's materials.
    static QStringList requestCopy(DataFixture &f)
    {
        // The select below filters on this same key and orders by item, so it returns only what
        // this copy wrote, with CR-001 (item 1) before AL-001 (item 2) as the expected list has
        // them.
        const ServiceRequestKey key{QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("SS"), 900};
        copyProjectMaterials(f.connection(), key, 1);
        return f.rows(QStringLiteral("select codigo_articulo, costo_total from solicitud_servicio_material"
                                     " where codigo_compania = '01' and codigo_localidad = '01'"
                                     " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 900"
                                     " order by item"));
    }

    // The phase monitor's materials tab.
    static QStringList monitorMaterials(DataFixture &f)
    {
        Dataset ds(f.connection(), phaseMaterialsSql());
        ds.setParam(QStringLiteral("cia"), QStringLiteral("01"));
        ds.setParam(QStringLiteral("loc"), QStringLiteral("01"));
        ds.setParam(QStringLiteral("proyecto"), 1);
        ds.setParam(QStringLiteral("fase"), 2);
        ds.open();
        QStringList lines;
        // The total is formatted with two decimals, so AL-001's 2420 reads "2420.00" here, while
        // the request copy's expected row has "2420" as the stored value gives it.
        for (int i = 0; i < ds.recordCount(); ++i)
            lines << ds.valueAt(i, QStringLiteral("codigo_articulo")).toString() + u'|'
                         + QString::number(ds.valueAt(i, QStringLiteral("costo_total_linea")).toDouble(), 'f', 2);
        return lines;
    }

    // The stock issue at the project's end: its header totals the lines.
    static QStringList stockIssue(DataFixture &f)
    {
        // The header's tri_costo_bruto is expected as 4128.06, that is 1708.06 + 2420, which only
        // holds if the issue adds both lines, each taken from the column that has its total.
        issueProjectStock(f.connection(), QStringLiteral("01"), QStringLiteral("01"), 1, QDate(2025, 6, 2));
        return f.rows(QStringLiteral("select tri_costo_bruto from transacciones_inv"
                                     " where cia_codigo = '01' and loc_codigo = '01'"
                                     " and tri_referencia = 'Proyecto No.: 1'"));
    }

private Q_SLOTS:
    void init()
    {
        // A fresh fixture per data row keeps the rows written by the request copy and the stock
        // issue from reaching the next row.
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        // Clears the demo's own lines of project 1 so the two lines inserted next are the only
        // ones any reader finds.
        fx->exec(QStringLiteral("delete from projecto_fase_material where codigo_compania = '01'"
                                " and codigo_localidad = '01' and codigo_projecto = 1"));
        // CR-001 has costo_estimado null and costo_total_estimado 1708.06, which is 20.83 × 82;
        // AL-001 has costo_estimado 2420, which is 2 × 1210, and costo_total_estimado null.
        fx->exec(QStringLiteral(
            "insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho,"
            " alto, factor_dimension, cantidad_estimada, costo_unitario, costo_estimado, costo_total_estimado,"
            " precio_venta, cantidad_desperdiciada, cantidad_danada) values"
            " ('01', '01', 1, 2, 1, '01', 'CR-001', 'PIE', 1, 50, 60, 1, 20.833333, 20.83, 82, null, 1708.06,"
            " 145, 0, 0),"
            " ('01', '01', 1, 2, 2, '01', 'AL-001', 'UND', 2, 0, 0, 1, 0, 2, 1210, 2420, null, 1850, 0, 0)"));
    }

    void cleanup() { fx.reset(); }

    void everyReaderTakesTheLinesTotal_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("request's material copy")
            << Reader(requestCopy) << QStringList{"CR-001|1708.06", "AL-001|2420"};
        QTest::newRow("phase monitor") << Reader(monitorMaterials) << QStringList{"CR-001|1708.06", "AL-001|2420.00"};
        QTest::newRow("stock issue") << Reader(stockIssue) << QStringList{"4128.06"};
    }

    void everyReaderTakesTheLinesTotal()
    {
        QFETCH(Reader, reader);
        QFETCH(QStringList, expected);
        QCOMPARE(reader(*fx), expected);
        // Reading changes no line: each keeps its total where its window wrote it.
        QCOMPARE(fx->rows(QStringLiteral("select item, costo_estimado, costo_total_estimado from projecto_fase_material"
                                         " where codigo_compania = '01' and codigo_localidad = '01'"
                                         " and codigo_projecto = 1 order by item")),
                 (QStringList{"1|null|1708.06", "2|2420|null"}));
    }
};

QTEST_MAIN(TestMaterialTotals)
#include "tst_material_totals.moc"
