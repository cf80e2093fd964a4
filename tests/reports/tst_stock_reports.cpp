#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/repmaterialesalmacen.h"
#include "reports/warehouse_materials_report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;

namespace {

using Orden = WarehouseMaterialsCriteria::Orden;

WarehouseMaterialsCriteria materialsFrom(const QVariantMap &boxes)
{
    const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
    WarehouseMaterialsCriteria c;
    c.almacen = box("alm");
    c.tipoInventario = box("tpi");
    c.articulo = box("art");
    c.linea = box("lin");
    c.sublinea = box("sbl");
    c.marca = box("mar");
    c.series = boxes.contains(QStringLiteral("series"));
    c.existenciaCero = boxes.contains(QStringLiteral("cero"));
    c.precioVenta = boxes.contains(QStringLiteral("precio"));
    if (boxes.contains(QStringLiteral("descripcion")))
        c.orden = Orden::Descripcion;
    return c;
}

QString messageOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const UserError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestStockReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    ShownReports preview;
    const QString company = QStringLiteral("01");
    const QString location = QStringLiteral("01");

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
    }

    void init()
    {
        fx->messages->shown.clear();
        preview.jobs.clear();
    }

    // ---------------------------------------------------- warehouse materials

    void materialsStatements_data()
    {
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("filters"); // bound lines after the company's
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("fixed"); // lines of our own the options choose
        const QString loc = QStringLiteral("   and loc.loc_codigo = ?");
        const QString stock = QStringLiteral("     articulos_almacen ara,");
        const QString positive = QStringLiteral(" and ara.ara_existencia > 0");
        const QString byCode = QStringLiteral(" order by ara.cia_codigo,ara.alm_codigo,ara.tpi_codigo,ara.art_codigo");
        QTest::newRow("defaults: stock on hand by code") << QVariantMap{} << QStringList{loc} << QVariantList{"01"}
                                                        << QStringList{stock, positive, byCode};
        QTest::newRow("blanks add no filter")
            << QVariantMap{{"alm", "  "}, {"mar", " "}} << QStringList{loc} << QVariantList{"01"} << QStringList{stock};
        QTest::newRow("every box as typed, joined columns after their joins")
            << QVariantMap{{"alm", "01"}, {"tpi", "01"}, {"art", " AL-001"}, {"lin", "01"}, {"sbl", "02"}, {"mar", "x'"}}
            << QStringList{loc, " and ara.alm_codigo = ?", " and ara.tpi_codigo = ?", " and ara.art_codigo = ?",
                           " and art.lin_codigo = ?", " and art.sbl_codigo = ?", " and art.mar_codigo = ?"}
            << QVariantList{"01", "01", "01", " AL-001", "01", "02", "x'"} << QStringList{positive};
        QTest::newRow("series, zero stock, by description")
            << QVariantMap{{"series", 1}, {"cero", 1}, {"descripcion", 1}} << QStringList{loc} << QVariantList{"01"}
            << QStringList{"     seriales_almacen ara,",
                           " order by ara.cia_codigo,ara.alm_codigo,ara.tpi_codigo,art.art_descripcion"};
    }

    void materialsStatements()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, fixed);
        const QueryBuilder q = composeWarehouseMaterials(materialsFrom(boxes), Dialect(fx->connection()), company, location);
        QCOMPARE(boundLines(q), filters);
        QCOMPARE(q.values(), QVariantList{company} + values);
        for (const QString &l : fixed)
            QVERIFY2(q.lines().contains(l), qPrintable(l));
        QCOMPARE(q.lines().contains(QStringLiteral(" and ara.ara_existencia > 0")),
                 !boxes.contains(QStringLiteral("cero")));
        q.exec(fx->connection()); // every composition runs on the engine
    }

    void materialsLayouts_data()
    {
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QString>("compania");
        QTest::addColumn<QStringList>("parts"); // in this order
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("defaults: stock on hand by warehouse and code, no price")
            << QVariantMap{} << "01"
            << QStringList{"Fecha:", "Aluminios y Cristales Quisqueya, S.R.L.", "Pagina:", "Hora:",
                           "Reporte de Articulos por Almacen", "CODIGO\nDESCRIPCION\nREFERENCIA\nEXISTENCIA\n",
                           "01\nAlmacén Principal Santo Domingo\nAC-001\nRodamiento para ventana corrediza\nROD-VC\n200.00\n",
                           "CR-001\nCristal claro de 5 mm (por pie cuadrado)\nCRC-5\n1,200.00\n",
                           "Total\nAlmacén Principal Santo Domingo\n7\nArticulo(s)\n02\nAlmacén Santiago\n",
                           "Total\nAlmacén Santiago\n6\nArticulo(s)"}
            << QStringList{"PRECIO", "AC-099", "85.00"};
        QTest::newRow("zero stock, prices, by description within the warehouse")
            << QVariantMap{{"cero", 1}, {"precio", 1}, {"descripcion", 1}, {"alm", "01"}} << "01"
            << QStringList{"EXISTENCIA\nPRECIO\n", "AC-099\nBisagra de aluminio (descontinuada)\nBIS-AL\n0.00\n60.00\n",
                           "AC-002\nCerradura", "CR-001\nCristal", "AC-003\nGoma", "CR-002\nLámina", "AL-001\nPerfil",
                           "AL-002\nPerfil", "AC-001\nRodamiento para ventana corrediza\nROD-VC\n200.00\n85.00\n",
                           "Total\nAlmacén Principal Santo Domingo\n8\nArticulo(s)"}
            << QStringList{"Almacén Santiago"};
        QTest::newRow("series: the serial numbers in stock, with the price")
            << QVariantMap{{"series", 1}} << "02"
            << QStringList{"Climatización del Cibao, S.R.L.", "CODIGO\nSERIE\nDESCRIPCION\nREFERENCIA\nEXISTENCIA\nPRECIO\n",
                           "01\nAlmacén Principal La Vega\n",
                           "AA-12\nFT12-2024-0001\nAire acondicionado split 12,000 BTU\nSPL-12K\n1.00\n28,500.00\n",
                           "AA-12\nFT12-2024-0002\n", "AA-18\nFT18-2024-0001\n",
                           "Total\nAlmacén Principal La Vega\n3\nArticulo(s)"}
            << QStringList{"TB-01"};
        QTest::newRow("line, sub-line and brand")
            << QVariantMap{{"lin", "02"}, {"sbl", "01"}, {"mar", "02"}, {"alm", "02"}} << "01"
            << QStringList{"CR-001\nCristal claro", "CR-002\nLámina", "Total\nAlmacén Santiago\n2\nArticulo(s)"}
            << QStringList{"AL-001", "Almacén Principal"};
    }

    void materialsLayouts()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QString, compania);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, absent);
        const Document d = printWarehouseMaterials(materialsFrom(boxes), fx->connection(), compania, location);
        const QString text = textOf(d);
        QVERIFY(inOrder(text, parts));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
        QVERIFY(d.outline.isEmpty());
    }

    void materialsNothingFound()
    {
        QCOMPARE(messageOf([&] {
                     printWarehouseMaterials(materialsFrom({{"art", "ZZ-999"}}), fx->connection(), company, location);
                 }),
                 QStringLiteral("No se encontraron registros con estos critérios. Verifíque.!"));
    }

    void materialsWindow()
    {
        TFRepMaterialesAlmacen w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Materiales por Articulos por Almacen(es)"));
        const auto box = [&](const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); };
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("editalm_codigo"), QStringLiteral("02"),
                                   QStringLiteral("editalmacen")),
                 QStringLiteral("Almacén Santiago"));
        box("editlin_codigo")->setText(QStringLiteral("02"));
        QCOMPARE(session().LineaBusqueda, QStringLiteral("02"));
        box("edittpi_codigo")->setText(QStringLiteral("99"));
        w.findChild<QCheckBox *>(QStringLiteral("cbPrecioVenta"))->setChecked(true);
        // Becoming active again empties the boxes and puts back the session's
        // inventory type with its description; the options stay.
        w.FormActivate();
        QCOMPARE(box("editalm_codigo")->text(), QString());
        QCOMPARE(box("editalmacen")->text(), QString());
        QCOMPARE(session().LineaBusqueda, QString());
        QCOMPARE(box("edittpi_codigo")->text(), QStringLiteral("01"));
        QCOMPARE(box("edittipoinventario")->text(), QStringLiteral("Inventario General"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const OutputOptions &o = preview.jobs[0]->options();
        QVERIFY(o.maximised && !o.email && !o.fileExport && !o.outline && !o.search);
        QVERIFY(textOf(preview.jobs[0]->document()).contains(QStringLiteral("PRECIO")));
        box("editart_codigo")->setText(QStringLiteral("ZZ-999"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"No se encontraron registros con estos critérios. Verifíque.!"});
    }
};

QTEST_MAIN(TestStockReports)

#include "tst_stock_reports.moc"
