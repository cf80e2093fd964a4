/*
 * Drives importQuotation and checkQuotationImport against a DataFixture database. It checks the
 * counts they return, the project header, article and service rows they write, the refusals they
 * raise as UserError, and the rollback after a DatabaseError. The fixture is built once in
 * initTestCase with product lines, articles and warehouse costs. init then empties the quotation
 * and project tables and rebuilds projects 1, 2 and 12 and closed quotation 5 with its five lines,
 * so each test starts from the same rows. Helpers insert quotations and lines with fixed company,
 * location and type codes, and written() counts the rows an import adds.
 */
#include "datafixture.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "projects/quotation_import.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

// Importing a closed quotation into a project: the checks, the rows written
// and their values, and an import that fails part-way.
class TestQuotationImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // Its three codes match the '01' company and location values that every helper row below is
    // inserted with.
    const ProjectScope scope{QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01")};

    QStringList rows(const QString &sql) const { return fx->rows(sql); }

    // Inserts a header for this number under document type CO, client C7 and currency US at rate
    // 58. closed and state fill cot_ind_cerrada and cot_estado, which the refusals test with
    // 'S'/'N' and 'P'/'R'. comment is the concept the import copies to the project's sales
    // comment; an empty one becomes the fixed text checked in writesTheProjectRows.
    void quotation(int number, const QString &state, const QString &closed, const QString &comment)
    {
        fx->exec(QStringLiteral("insert into cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo,"
                                " clt_codigo, cot_concepto, mon_codigo, mon_tasa, cot_ind_cerrada, cot_estado)"
                                " values ('01', '01', 'CO', ?, 'C7', ?, 'US', 58, ?, ?)"),
                 {number, comment, closed, state});
    }

    // Inserts one pending line with inventory type 01, article count 2 and size 24 by 36, which
    // reach proyecto_articulo as cantidad_dimension, largo and ancho. quantity becomes
    // cantidad_estimada and price becomes precio_venta. An empty warehouse makes the import cost
    // the article from its first warehouse.
    void line(int number, int item, const QString &article, const QString &warehouse, double quantity,
              double price)
    {
        fx->exec(QStringLiteral("insert into cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo,"
                                " dco_item, alm_codigo, tpi_codigo, art_codigo, dco_cantidad_articulo, dco_largo,"
                                " dco_ancho, dco_cantidad, dco_precio, dco_estado)"
                                " values ('01', '01', 'CO', ?, ?, ?, '01', ?, 2, 24, 36, ?, ?, 'P')"),
                 {number, item, warehouse, article, quantity, price});
    }

    // Phase 10 is the phase the service rows are filed under in projecto_fase_servicio; phase 0
    // writes the article rows alone.
    QuotationImport import(int project, qint64 number, int phase = 10)
    {
        return importQuotation(fx->connection(), scope, project, QStringLiteral("CO"), number, phase);
    }

    // Returns the message of the UserError an import raises, or an empty string when the import
    // goes through; any other exception reaches the test.
    QString refusal(int project, qint64 number)
    {
        try {
            import(project, number);
        } catch (const UserError &e) {
            return e.message();
        }
        return {};
    }

    // Sums both tables an import writes lines to, so one number shows whether anything at all was
    // added; project headers are checked apart.
    int written() const
    {
        return fx->scalar(QStringLiteral("select (select count(*) from proyecto_articulo)"
                                         " + (select count(*) from projecto_fase_servicio)"))
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>();
        // Sublinea 1 of VID is marked N and that of SRV is marked S, which makes S40 and S0 the
        // service articles and V1 and V2 plain ones.
        fx->exec(QStringLiteral("insert into lineas (cia_codigo, lin_codigo, lin_descripcion)"
                                " values ('01', 'VID', 'Vidrios'), ('01', 'SRV', 'Servicios')"));
        fx->exec(QStringLiteral("insert into sublineas (cia_codigo, lin_codigo, sbl_codigo, sbl_ind_material_servicio)"
                                " values ('01', 'VID', '1', 'N'), ('01', 'SRV', '1', 'S')"));
        // V1 glass in two warehouses; V2 glass without stock; S40 a service
        // costed at 40 % of its price; S0 a service at its standard cost.
        fx->exec(QStringLiteral("insert into articulos (cia_codigo, tpi_codigo, art_codigo, lin_codigo, sbl_codigo,"
                                " art_costo_estandar, art_porciento_estandar) values"
                                " ('01', '01', 'V1', 'VID', '1', 0, 0), ('01', '01', 'V2', 'VID', '1', 0, 0),"
                                " ('01', '01', 'S40', 'SRV', '1', 7, 40), ('01', '01', 'S0', 'SRV', '1', 35.5, 0),"
                                " ('01', '01', 'HUERFANO', 'XXX', '1', 0, 0)"));
        // Only V1 has warehouse rows: A1 at 12.5 and A2 at 20, the average costs its article rows
        // take.
        fx->exec(QStringLiteral("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo,"
                                " ara_costo_promedio) values ('01', 'A1', '01', 'V1', 12.5), ('01', 'A2', '01', 'V1', 20)"));
    }
    void cleanupTestCase() { fx.reset(); }

    void init()
    {
        // The fixture lives across the whole test case, so this reset keeps one test's quotations,
        // projects and imported rows out of the next.
        for (const char *table : {"cotizaciones", "cotizaciones_detalle", "projecto", "proyecto_articulo",
                                  "projecto_fase_servicio", "proyecto_cotizacion"})
            fx->exec(QStringLiteral("delete from ") + QLatin1String(table));
        // Projects 1, 2 and 12 start with sales comment 'antes' and no quotation, so an untouched
        // header shows as 'antes' with null client and number.
        for (int project : {1, 2, 12})
            fx->exec(QStringLiteral("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto,"
                                    " comentario_ventas) values ('01', '01', ?, 'antes')"),
                     {project});
        // Quotation 5 is closed ('S'), pending ('P') and has an empty concept, so it passes every
        // check.
        quotation(5, QStringLiteral("P"), QStringLiteral("S"), QString());
        line(5, 1, QStringLiteral("V1"), QStringLiteral("A2"), 12, 100);
        line(5, 2, QStringLiteral("V1"), QString(), 3, 90);
        line(5, 3, QStringLiteral("V2"), QString(), 1, 50);
        line(5, 4, QStringLiteral("S40"), QString(), 2, 250);
        line(5, 5, QStringLiteral("S0"), QString(), 3, 80);
    }

    void writesTheProjectRows()
    {
        // One article row per line, five in all, and two service rows for the lines whose articles
        // are S40 and S0.
        const QuotationImport done = import(1, 5);
        QCOMPARE(done.articles, 5);
        QCOMPARE(done.services, 2);
        // 240 + 37.5 + 0 + 0 + 0 (articles at average cost) + 200 + 106.5 (services)
        QCOMPARE(done.estimatedCost, 584.0);
        // Client, currency, document type and number come from quotation 5's header, and the empty
        // concept becomes the fixed text.
        QCOMPARE(rows(QStringLiteral("select codigo_cliente, comentario_ventas, codigo_moneda,"
                                     " codigo_tipo_documento, numero_documento from projecto"
                                     " where codigo_proyecto = 1")),
                 QStringList{QStringLiteral("C7|Sin comentario de ventas.|US|CO|5")});
        QCOMPARE(rows(QStringLiteral("select item, codigo_tipo_inventario, codigo_articulo, cantidad_dimension,"
                                     " largo, ancho, alto, cantidad_estimada, costo_unitario, costo_total_estimado,"
                                     " precio_venta, codigo_unidad_medida from proyecto_articulo" // inventory type 01 reads 1
                                     " where codigo_proyecto = 1 order by item")),
                 (QStringList{QStringLiteral("1|1|V1|2|24|36|1|12|20|240|100|null"),  // its warehouse
                              QStringLiteral("2|1|V1|2|24|36|1|3|12.5|37.5|90|null"), // the first warehouse
                              QStringLiteral("3|1|V2|2|24|36|1|1|0|0|50|null"),       // no stock
                              QStringLiteral("4|1|S40|2|24|36|1|2|0|0|250|null"),
                              QStringLiteral("5|1|S0|2|24|36|1|3|0|0|80|null")}));
        // S40's unit cost is 40 % of its price, 250 × 0.40 = 100, so 2 × 100 = 200. S0 takes its
        // standard cost, 3 × 35.5 = 106.5.
        QCOMPARE(rows(QStringLiteral("select codigo_projecto, codigo_fase, item, codigo_articulo, cantidad_estimada,"
                                     " costo_unitario_estimado, costo_total_estimado from projecto_fase_servicio"
                                     " order by item")),
                 (QStringList{QStringLiteral("1|10|1|S40|2|100|200"), QStringLiteral("1|10|2|S0|3|35.5|106.5")}));
    }

    void keepsTheQuotationComment()
    {
        // Quotation 5 is the only quotation in the table at this point, so the update touches it
        // alone.
        fx->exec(QStringLiteral("update cotizaciones set cot_concepto = 'Ventanas del segundo piso'"));
        import(1, 5, 0); // no phase: articles only
        QCOMPARE(fx->scalar(QStringLiteral("select comentario_ventas from projecto where codigo_proyecto = 1")).toString(),
                 QStringLiteral("Ventanas del segundo piso"));
        // With phase 0 the five article rows are written and no service rows.
        QCOMPARE(written(), 5);
    }

    // Each row gives quotation 6's state and closed flag and the number to import. 99 has no
    // header, 7 is a header without lines, and 8 has a line whose article names a product line
    // with no lineas row; all three are refused as not found.
    void refuses_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("closed");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("rejected though closed") << "R" << "S" << qint64(6) << QuotationImportText::Rechazada;
        QTest::newRow("pending, not closed") << "P" << "N" << qint64(6) << QuotationImportText::NoCerrada;
        QTest::newRow("no such quotation") << "P" << "S" << qint64(99) << QuotationImportText::NoEncontrada;
        QTest::newRow("no lines") << "P" << "S" << qint64(7) << QuotationImportText::NoEncontrada;
        QTest::newRow("article of no product line") << "P" << "S" << qint64(8) << QuotationImportText::NoEncontrada;
    }
    void refuses()
    {
        QFETCH(QString, state);
        QFETCH(QString, closed);
        QFETCH(qint64, number);
        QFETCH(QString, message);
        // These quotations are made here rather than in init, because init empties the table again
        // before each data row.
        quotation(6, state, closed, QStringLiteral("x"));
        line(6, 1, QStringLiteral("V1"), QString(), 1, 1);
        quotation(7, QStringLiteral("P"), QStringLiteral("S"), QString());
        quotation(8, QStringLiteral("P"), QStringLiteral("S"), QString());
        line(8, 1, QStringLiteral("HUERFANO"), QString(), 1, 1);
        QCOMPARE(refusal(1, number), message);
        // A refusal writes no line row and leaves project 1's header as init left it.
        QCOMPARE(written(), 0);
        QCOMPARE(fx->scalar(QStringLiteral("select comentario_ventas from projecto where codigo_proyecto = 1")).toString(),
                 QStringLiteral("antes"));
    }

    void importedOnlyOnce()
    {
        import(12, 5);
        // Counted after the first import, so the checks below show that the refusals add nothing.
        const int afterFirst = written();
        // The refusal message ends with the code of the project holding the quotation, here 12.
        QCOMPARE(refusal(2, 5), QuotationImportText::YaIncluida + QStringLiteral("12"));
        // Project 12 itself, which holds it now, is refused before anything is written.
        try {
            checkQuotationImport(fx->connection(), scope, 12, QStringLiteral("CO"), 5);
            QFAIL("the quotation could be imported twice into project 12");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QuotationImportText::YaIncluida + QStringLiteral("12"));
        }
        QCOMPARE(written(), afterFirst);
        // Project 2's header still names no quotation after its refusal.
        QVERIFY(fx->scalar(QStringLiteral("select numero_documento from projecto where codigo_proyecto = 2")).isNull());
        // Another location's project with the same quotation does not count.
        fx->exec(QStringLiteral("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto,"
                                " codigo_tipo_documento, numero_documento) values ('01', '02', 1, 'CO', 6)"));
        // Quotation 6 is named only by project 1 of location 02, so the import into project 2 of
        // location 01 goes through.
        quotation(6, QStringLiteral("P"), QStringLiteral("S"), QString());
        line(6, 1, QStringLiteral("V2"), QString(), 1, 1);
        QCOMPARE(import(2, 6).articles, 1);
    }

    // A quotation's lines enter a project once, whatever quotation the
    // project's header names since: 5 imported, the header moved to 6 and
    // back to 5, 5 is refused naming the project that holds its lines.
    void linesEnterOnceWhateverTheHeaderNames()
    {
        quotation(6, QStringLiteral("P"), QStringLiteral("S"), QString());
        line(6, 1, QStringLiteral("V2"), QString(), 1, 1);
        import(1, 5);
        // Importing 6 moves project 1's header to quotation 6, while quotation 5's rows stay in
        // the project.
        QCOMPARE(import(1, 6).articles, 1);
        const int imported = written();
        for (int project : {1, 2}) {
            // Both are refused naming project 1: the project that holds 5's lines though its
            // header now names 6, and project 2, which never held them.
            QCOMPARE(refusal(project, 5), QuotationImportText::YaIncluida + QStringLiteral("1"));
            try {
                checkQuotationImport(fx->connection(), scope, project, QStringLiteral("CO"), 5);
                QFAIL("quotation 5 could be imported again");
            } catch (const UserError &e) {
                QCOMPARE(e.message(), QuotationImportText::YaIncluida + QStringLiteral("1"));
            }
        }
        QCOMPARE(written(), imported);
        // The refusals did not move the header back to 5.
        QCOMPARE(fx->scalar(QStringLiteral("select numero_documento from projecto where codigo_proyecto = 1")).toInt(), 6);
    }

    // A quotation refused because it was still open, and named by the
    // project's header all the same, is imported once it is closed.
    void aRefusedQuotationStaysImportable()
    {
        // Open ('N') quotation 6 is refused before anything is written. The header is then set by
        // hand to name it, a state that must not block a later import.
        quotation(6, QStringLiteral("P"), QStringLiteral("N"), QString());
        line(6, 1, QStringLiteral("V2"), QString(), 1, 1);
        QCOMPARE(refusal(1, 6), QuotationImportText::NoCerrada);
        fx->exec(QStringLiteral("update projecto set codigo_tipo_documento = 'CO', numero_documento = 6"
                                " where codigo_proyecto = 1"));
        fx->exec(QStringLiteral("update cotizaciones set cot_ind_cerrada = 'S' where cot_codigo = 6"));
        // With the quotation closed, the check no longer throws even though the header already
        // names it.
        checkQuotationImport(fx->connection(), scope, 1, QStringLiteral("CO"), 6);
        QCOMPARE(import(1, 6).articles, 1);
        QCOMPARE(refusal(1, 6), QuotationImportText::YaIncluida + QStringLiteral("1"));
    }

    // A project row that was not being edited keeps its header; the lines come all the same.
    void withoutTheHeaderOnlyTheLines()
    {
        // ImportHeader::Kept writes the lines without touching project 1's header, so comment,
        // client and number stay as init left them.
        const QuotationImport done =
            importQuotation(fx->connection(), scope, 1, QStringLiteral("CO"), 5, 10, ImportHeader::Kept);
        QCOMPARE(done.articles, 5);
        QCOMPARE(rows(QStringLiteral("select comentario_ventas, codigo_cliente, numero_documento from projecto"
                                     " where codigo_proyecto = 1")),
                 QStringList{QStringLiteral("antes|null|null")});
        // Project 99 does not exist, which raises UserError even when the header is kept.
        QVERIFY_THROWS_EXCEPTION(UserError, importQuotation(fx->connection(), scope, 99, QStringLiteral("CO"), 5, 10, ImportHeader::Kept));
    }

    void nothingWithoutTypeOrNumber_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("number");
        // A zero number or a type made of blanks makes the import return zero articles without
        // throwing.
        QTest::newRow("number 0") << "CO" << qint64(0);
        QTest::newRow("blank type") << "  " << qint64(5);
    }
    void nothingWithoutTypeOrNumber()
    {
        QFETCH(QString, type);
        QFETCH(qint64, number);
        // Phase 10 is passed, so service rows would also have been written had the import gone
        // ahead.
        QCOMPARE(importQuotation(fx->connection(), scope, 1, type, number, 10).articles, 0);
        QCOMPARE(written(), 0);
    }

    void failurePartWayLeavesNothing()
    {
        // The services' table is missing: the articles and the project's
        // header were already written when the first service fails.
        fx->exec(QStringLiteral("alter table projecto_fase_servicio rename to projecto_fase_servicio_aparte"));
        QString failure;
        try {
            import(1, 5);
        } catch (const DatabaseError &e) {
            failure = e.message();
        }
        // The table is renamed back before any check. The fixture lives across the test case, and
        // a failed check returns early, which would leave the table missing for later tests.
        fx->exec(QStringLiteral("alter table projecto_fase_servicio_aparte rename to projecto_fase_servicio"));
        QVERIFY(!failure.isEmpty());
        // The failure leaves no transaction open on the connection.
        QVERIFY(!Transaction::isActive(fx->connection()));
        // The article rows written before the failing service insert were rolled back with it.
        QCOMPARE(written(), 0);
        QCOMPARE(rows(QStringLiteral("select comentario_ventas, numero_documento from projecto where codigo_proyecto = 1")),
                 QStringList{QStringLiteral("antes|null")});
        // The rollback also left quotation 5 unclaimed, so a second import writes all five
        // articles.
        QCOMPARE(import(1, 5).articles, 5); // still to be imported
    }
};

QTEST_MAIN(TestQuotationImport)
#include "tst_quotation_import.moc"
