/*
 * Tests the warehouse-materials and inventory-transactions reports at two levels: the composed
 * query and the printed document's text. The query checks cover its bound filter lines, its bound
 * values and its fixed lines. The windows that gather the criteria and print are tested too. Two
 * helpers turn a map of short box keys into criteria, so each data row lists only the boxes it
 * fills. messageOf runs a call and returns the UserError message it throws. initTestCase inserts
 * four transaction headers and their lines once. init clears the shown messages and the captured
 * print jobs before each test.
 */
#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/inventory_transactions/inventory_transactions_report.h"
#include "reports/warehouse_materials/repmaterialesalmacen.h"
#include "reports/inventory_transactions/reptransaccionesinventario.h"
#include "reports/warehouse_materials/warehouse_materials_report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;

namespace {

using Orden = WarehouseMaterialsCriteria::Orden;

// Builds materials criteria from a map of short keys. The keys alm, tpi, art, lin, sbl and mar
// fill text boxes, and a missing key gives an empty string. series, cero and precio are flags set
// by the key's presence, whatever its value. descripcion sets Orden::Descripcion; without it the
// criteria keep their default order.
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

// Builds transaction criteria the same way: loc, tdo, desde, hasta, fd, fh, art and alm fill boxes
// as text, and the presence of detallado selects the detailed format.
InventoryTransactionsCriteria transactionsFrom(const QVariantMap &boxes)
{
    const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
    InventoryTransactionsCriteria c;
    c.localidad = box("loc");
    c.tipoDocumento = box("tdo");
    c.desdeNumero = box("desde");
    c.hastaNumero = box("hasta");
    c.desdeFecha = box("fd");
    c.hastaFecha = box("fh");
    c.articulo = box("art");
    c.almacen = box("alm");
    if (boxes.contains(QStringLiteral("detallado")))
        c.formato = InventoryTransactionsCriteria::Formato::Detallado;
    return c;
}

// Returns the message of a UserError thrown by run. It returns an empty string when run finishes
// normally. Other exception types are not caught.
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
    // Company and location codes passed to every call, except where a layout row gives its own
    // company.
    const QString company = QStringLiteral("01");
    const QString location = QStringLiteral("01");

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
        // Stock issues: number 1 of the main office with lines in both
        // warehouses, number 1 of Santiago from the second warehouse too,
        // number 2 in April, and a materials requisition.
        const QString header = QStringLiteral(
            "insert into transacciones_inv (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, tri_fecha, tri_referencia,"
            " tri_concepto, alm_codigo, tri_estado) values ('01', ?, ?, ?, ?, ?, ?, '01', 'A')");
        fx->exec(header, {"01", "SI", 1, QDate(2025, 3, 10), "Proyecto 1", "Salida de materiales proyecto 1"});
        fx->exec(header, {"02", "SI", 1, QDate(2025, 3, 15), "Proyecto 6", "Salida de materiales proyecto 6"});
        fx->exec(header, {"01", "SI", 2, QDate(2025, 4, 2), "Proyecto 3", "Salida de materiales proyecto 3"});
        fx->exec(header, {"01", "RM", 5, QDate(2025, 5, 1), "Taller", "Requisición del taller"});
        // Every line is for company 01 and inventory type 01. The bound values are location,
        // document type, number, item, warehouse, article, quantity and net cost.
        const QString line = QStringLiteral(
            "insert into transacciones_inv_detalle (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, dti_item,"
            " alm_codigo, tpi_codigo, art_codigo, dti_cantidad, dti_costo_neto)"
            " values ('01', ?, ?, ?, ?, ?, '01', ?, ?, ?)");
        // Issue 1 of location 01 has three lines: net costs of 4800, 400 and 1600 total 6,800.00,
        // and quantities of 4 and 10 in warehouse 01 and 20 in warehouse 02.
        fx->exec(line, {"01", "SI", 1, 1, "01", "AL-001", 4, 4800});
        fx->exec(line, {"01", "SI", 1, 2, "01", "AC-001", 10, 400});
        fx->exec(line, {"01", "SI", 1, 3, "02", "CR-001", 20, 1600});
        fx->exec(line, {"02", "SI", 1, 1, "02", "AL-002", 3, 4650});
        // Issue 2 adds 180 to the same document type, so the summary's type total for location 01
        // becomes 6,980.00.
        fx->exec(line, {"01", "SI", 2, 1, "01", "AC-002", 2, 180});
        fx->exec(line, {"01", "RM", 5, 1, "01", "AC-003", 1, 420});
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
        // The location filter is always the first bound line after the company's, here bound to
        // 01.
        const QString loc = QStringLiteral("   and loc.loc_codigo = ?");
        const QString stock = QStringLiteral("     articulos_almacen ara,");
        // Present unless cero is given. materialsStatements checks this for every row.
        const QString positive = QStringLiteral(" and ara.ara_existencia > 0");
        const QString byCode = QStringLiteral(" order by ara.cia_codigo,ara.alm_codigo,ara.tpi_codigo,ara.art_codigo");
        // Defaults: the stock table, the positive-stock filter and the order by code, with only
        // the location bound.
        QTest::newRow("defaults: stock on hand by code") << QVariantMap{} << QStringList{loc} << QVariantList{"01"}
                                                        << QStringList{stock, positive, byCode};
        // Boxes holding only spaces add no filter line.
        QTest::newRow("blanks add no filter")
            << QVariantMap{{"alm", "  "}, {"mar", " "}} << QStringList{loc} << QVariantList{"01"} << QStringList{stock};
        // Values are bound exactly as typed, including the leading space of the article code and
        // the quote in the brand. The line, sub-line and brand filters on art come after all the
        // ara filters.
        QTest::newRow("every box as typed, joined columns after their joins")
            << QVariantMap{{"alm", "01"}, {"tpi", "01"}, {"art", " AL-001"}, {"lin", "01"}, {"sbl", "02"}, {"mar", "x'"}}
            << QStringList{loc, " and ara.alm_codigo = ?", " and ara.tpi_codigo = ?", " and ara.art_codigo = ?",
                           " and art.lin_codigo = ?", " and art.sbl_codigo = ?", " and art.mar_codigo = ?"}
            << QVariantList{"01", "01", "01", " AL-001", "01", "02", "x'"} << QStringList{positive};
        // series swaps the stock table for the serial table under the same alias. By description
        // changes only the last order key. cero drops the positive-stock filter.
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
        // Only composes the query; it runs at the end of the test.
        const QueryBuilder q = composeWarehouseMaterials(materialsFrom(boxes), Dialect(fx->connection()), company, location);
        // The bound lines, minus the company's, must equal the row's filters in the same order.
        QCOMPARE(boundLines(q), filters);
        // The company code is always the first bound value, followed by the row's values.
        QCOMPARE(q.values(), QVariantList{company} + values);
        for (const QString &l : fixed)
            QVERIFY2(q.lines().contains(l), qPrintable(l));
        // The positive-stock filter is present exactly when cero is absent.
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
        // Defaults for company 01: articles in stock, grouped by warehouse, each group closed by
        // its article count, 7 and then 6. There is no price column, and the zero-stock AC-099
        // never shows.
        QTest::newRow("defaults: stock on hand by warehouse and code, no price")
            << QVariantMap{} << "01"
            << QStringList{"Fecha:", "Aluminios y Cristales Quisqueya, S.R.L.", "Pagina:", "Hora:",
                           "Reporte de Articulos por Almacen", "CODIGO\nDESCRIPCION\nREFERENCIA\nEXISTENCIA\n",
                           "01\nAlmacén Principal Santo Domingo\nAC-001\nRodamiento para ventana corrediza\nROD-VC\n200.00\n",
                           "CR-001\nCristal claro de 5 mm (por pie cuadrado)\nCRC-5\n1,200.00\n",
                           "Total\nAlmacén Principal Santo Domingo\n7\nArticulo(s)\n02\nAlmacén Santiago\n",
                           "Total\nAlmacén Santiago\n6\nArticulo(s)"}
            << QStringList{"PRECIO", "AC-099", "85.00"};
        // With cero, AC-099 joins the first warehouse and its count rises to 8. By description
        // lists the articles alphabetically, precio adds the price column, and the warehouse box
        // keeps the second warehouse out.
        QTest::newRow("zero stock, prices, by description within the warehouse")
            << QVariantMap{{"cero", 1}, {"precio", 1}, {"descripcion", 1}, {"alm", "01"}} << "01"
            << QStringList{"EXISTENCIA\nPRECIO\n", "AC-099\nBisagra de aluminio (descontinuada)\nBIS-AL\n0.00\n60.00\n",
                           "AC-002\nCerradura", "CR-001\nCristal", "AC-003\nGoma", "CR-002\nLámina", "AL-001\nPerfil",
                           "AL-002\nPerfil", "AC-001\nRodamiento para ventana corrediza\nROD-VC\n200.00\n85.00\n",
                           "Total\nAlmacén Principal Santo Domingo\n8\nArticulo(s)"}
            << QStringList{"Almacén Santiago"};
        // Company 02 with series: one row per serial number, so AA-12 appears twice. The price
        // column shows even without precio.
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
        // Neither materials layout builds an outline.
        QVERIFY(d.outline.isEmpty());
    }

    void materialsNothingFound()
    {
        // An article code that matches nothing makes printing throw this message instead of
        // returning an empty document.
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
        // Typing 02 in the warehouse code and leaving the box fills the description box with the
        // warehouse's name.
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("editalm_codigo"), QStringLiteral("02"),
                                   QStringLiteral("editalmacen")),
                 QStringLiteral("Almacén Santiago"));
        // Setting the line code copies it into the session's LineaBusqueda, which FormActivate
        // clears below.
        box("editlin_codigo")->setText(QStringLiteral("02"));
        QCOMPARE(session().LineaBusqueda, QStringLiteral("02"));
        // An inventory type of 99 and the price option are set here so the reset can be checked.
        // The type box goes back to 01, and the check box keeps its state, as the PRECIO heading
        // shows after printing.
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
        // Printing gives one job, shown maximised, with email, export, outline and search all off.
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const OutputOptions &o = preview.jobs[0]->options();
        QVERIFY(o.maximised && !o.email && !o.fileExport && !o.outline && !o.search);
        QVERIFY(textOf(preview.jobs[0]->document()).contains(QStringLiteral("PRECIO")));
        // An article that matches nothing gives no new job, and the message is shown exactly once.
        box("editart_codigo")->setText(QStringLiteral("ZZ-999"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), QStringList{"No se encontraron registros con estos critérios. Verifíque.!"});
    }

    // ------------------------------------------------- inventory transactions

    void transactionsStatements_data()
    {
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("filters"); // bound lines after the company's
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("rango");
        QTest::addColumn<QString>("error");
        // rango and error default to empty. A non-empty error means composing must throw exactly
        // that message.
        const auto row = [](const char *name, const QVariantMap &boxes, const QStringList &filters,
                            const QVariantList &values, const QString &rango = {}, const QString &error = {}) {
            QTest::newRow(name) << boxes << filters << values << rango << error;
        };
        // With no boxes filled there are no filters at all, not even the location, so every
        // location is covered and only the company is bound.
        row("nothing filled: every location", {}, {}, {});
        // Numbers are bound as integers, so " 2" becomes 2, and dates are bound as QDate. The
        // warehouse filter on dti comes before the article's, which is the statement's own order,
        // not the order the criteria were filled in.
        row("every box, the line's after the line's join",
            {{"loc", "01"}, {"tdo", "SI"}, {"desde", "1"}, {"hasta", " 2"}, {"fd", "01/03/2025"}, {"fh", "31/03/2025"},
             {"art", "AL-001"}, {"alm", "01"}},
            {" and loc.loc_codigo = ?", " and tri.tdo_codigo = ?", " and tri.tri_codigo >= ?", " and tri.tri_codigo <= ?",
             " and tri.tri_fecha >= ?", " and tri.tri_fecha <= ?", " and dti.alm_codigo = ?", " and dti.art_codigo = ?"},
            {"01", "SI", 1, 2, QDate(2025, 3, 1), QDate(2025, 3, 31), "01", "AL-001"},
            "Desde el: 01/03/2025 Hasta el: 31/03/2025");
        // With only an end date, the range text begins with a space before Hasta el.
        row("only the end date", {{"fh", "31/03/2025"}}, {" and tri.tri_fecha <= ?"}, {QDate(2025, 3, 31)},
            " Hasta el: 31/03/2025");
        // Text that isn't a whole number is refused in either number box. The message names the
        // box and quotes the text.
        row("letters in the first number", {{"desde", "1a"}}, {}, {}, {},
            "Desde Número: \"1a\" no es un código numérico válido.");
        row("SQL in the last number", {{"hasta", "1 or 1=1"}}, {}, {}, {},
            "Hasta Número: \"1 or 1=1\" no es un código numérico válido.");
        // A day that the month doesn't have is refused with the text quoted.
        row("a date that is none", {{"fd", "30/02/2025"}}, {}, {}, {}, "'30/02/2025' no es una fecha válida.");
    }

    void transactionsStatements()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QVariantList, values);
        QFETCH(QString, rango);
        QFETCH(QString, error);
        // Composing either succeeds, in which case error must be empty, or it throws, in which
        // case the message must match. A row expecting an error that composes anyway fails on the
        // QVERIFY2.
        try {
            const InventoryTransactionsStatement st =
                composeInventoryTransactions(transactionsFrom(boxes), Dialect(fx->connection()), company);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(boundLines(st.query), filters);
            QCOMPARE(st.query.values(), QVariantList{company} + values);
            QCOMPARE(st.rangoFecha, rango);
            // Every accepted composition is also run on the engine.
            st.query.exec(fx->connection());
        } catch (const UserError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void transactionsLayouts_data()
    {
        // Summary row: the header reads Todas las localidades. The lines are grouped by location
        // and then by document type, each type closed by its total: 6,800.00 and 180.00 make
        // 6,980.00 for SI in 01. There is no warehouse column.
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("parts"); // in this order
        QTest::addColumn<QString>("absent");
        // Over several locations the header names them all and each
        // location's transactions go under its name.
        QTest::newRow("summary of every location: one line per transaction, number 1 of each location")
            << QVariantMap{}
            << QStringList{"Aluminios y Cristales Quisqueya, S.R.L.", "Reporte de Transaccines (Resumen)",
                           "Todas las localidades\n",
                           "Fecha\nNumero\nReferencia\nConcepto\nTotal\n",
                           "01\nOficina Principal Santo Domingo\nRM\nRequisición de Materiales\n01/05/2025\n5\nTaller\nRequisición del taller\n420.00\n"
                           "TOTAL\nRequisición de Materiales\n420.00\n",
                           "SI\nSalida de Inventario por Proyecto\n"
                           "10/03/2025\n1\nProyecto 1\nSalida de materiales proyecto 1\n6,800.00\n"
                           "02/04/2025\n2\nProyecto 3\nSalida de materiales proyecto 3\n180.00\n"
                           "TOTAL\nSalida de Inventario por Proyecto\n6,980.00\n",
                           "02\nSucursal Santiago\nSI\nSalida de Inventario por Proyecto\n"
                           "15/03/2025\n1\nProyecto 6\nSalida de materiales proyecto 6\n4,650.00\n"
                           "TOTAL\nSalida de Inventario por Proyecto\n4,650.00"}
            << "Almacen";
        // Detailed from a date in location 01: lines are grouped by each line's warehouse. Issue 1
        // appears under warehouse 01 for AL-001 and AC-001, and again under 02 for CR-001. Totals
        // add up quantities: 4 + 10 + 2 give 16.00 under 01. The location filter keeps out
        // location 02's AL-002.
        QTest::newRow("detailed from a date: a transaction under both warehouses")
            << QVariantMap{{"detallado", 1}, {"loc", "01"}, {"fd", "01/03/2025"}}
            << QStringList{"Reporte de Transaccines (Detallado)", "Desde el: 01/03/2025",
                           "Almacen\nDescripcion\nFecha\nNumero\nArticulo\nDescripcion\nReferencia\nCantidad\n",
                           "01\nAlmacén Principal Santo Domingo\nRM\nRequisición de Materiales\n01/05/2025\n5\nAC-003\n",
                           "GOM-100\n1.00\nTOTAL\nRequisición de Materiales\n1.00\n",
                           "SI\nSalida de Inventario por Proyecto\n10/03/2025\n1\nAL-001\nPerfil",
                           "P20-BL\n4.00\n10/03/2025\n1\nAC-001\nRodamiento",
                           "ROD-VC\n10.00\n02/04/2025\n2\nAC-002\nCerradura para ventana corrediza\nCER-VC\n2.00\n"
                           "TOTAL\nSalida de Inventario por Proyecto\n16.00\n",
                           "02\nAlmacén Santiago\nSI\nSalida de Inventario por Proyecto\n10/03/2025\n1\nCR-001\n",
                           "CRC-5\n20.00\nTOTAL\nSalida de Inventario por Proyecto\n20.00"}
            << "AL-002";
    }

    void transactionsLayouts()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, parts);
        QFETCH(QString, absent);
        const Document d = printInventoryTransactions(transactionsFrom(boxes), fx->connection(), company);
        const QString text = textOf(d);
        QVERIFY(inOrder(text, parts));
        QVERIFY(!text.contains(absent));
        // Transaction reports build no outline either.
        QVERIFY(d.outline.isEmpty());
    }

    void transactionsNothingFound()
    {
        QCOMPARE(messageOf([&] {
                     // No transaction of type FT exists in the data, so printing throws this
                     // message.
                     printInventoryTransactions(transactionsFrom({{"tdo", "FT"}}), fx->connection(), company);
                 }),
                 QStringLiteral("No se encontraron transacciones."));
    }

    void transactionsWindow()
    {
        TFRepTransaccionesInventario w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Reporte de Transacciones"));
        const auto box = [&](const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); };
        // A number typed before FormActivate is emptied by it. The location box gets 01 with its
        // description.
        box("edittri_codigod")->setText(QStringLiteral("7"));
        w.FormActivate();
        QCOMPARE(box("edittri_codigod")->text(), QString());
        QCOMPARE(box("editloc_codigo")->text(), QStringLiteral("01"));
        QCOMPARE(box("editlocalidad")->text(), QStringLiteral("Oficina Principal Santo Domingo"));
        QCOMPARE(shownAfterLeaving(w, QStringLiteral("edittdo_codigo"), QStringLiteral("SI"),
                                   QStringLiteral("editDocumento")),
                 QStringLiteral("Salida de Inventario por Proyecto"));
        // The first print uses the summary format, and the second uses the detailed one once its
        // radio is checked. Both land as jobs with the same output options.
        w.imprimir();
        w.findChild<QRadioButton *>(QStringLiteral("rbDetallado"))->setChecked(true);
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(2));
        const OutputOptions &o = preview.jobs[0]->options();
        QVERIFY(o.maximised && !o.email && !o.fileExport && !o.outline && !o.search);
        QVERIFY(textOf(preview.jobs[0]->document()).contains(QStringLiteral("(Resumen)")));
        QVERIFY(textOf(preview.jobs[1]->document()).contains(QStringLiteral("(Detallado)")));
        // A non-numeric upper number is refused with a message, and no third job is added.
        box("edittri_codigoh")->setText(QStringLiteral("dos"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(2));
        QCOMPARE(fx->messages->texts(), QStringList{"Hasta Número: \"dos\" no es un código numérico válido."});
    }
};

QTEST_MAIN(TestStockReports)

#include "tst_stock_reports.moc"
