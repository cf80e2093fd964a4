/*
 * Prints demo quotations through quotationPrintRows and quotationDocument and inspects the
 * resulting report::Document by the text it draws. Each test gets a fresh DataFixture from init
 * and may first change database rows or the company's print flags through setFlags. It then prints
 * and reads the pages back: texts lists every page's text in order, lineOf rebuilds one printed
 * row from the text operations that share its top edge, and totalsOf collects the foot of the
 * first page. Expected amounts follow the fixture's data; for example, 36 × 48 / 144 = 12 square
 * feet of glass, × 3 pieces × 145.00 = 5,220.00.
 */
#include "datafixture.h"
#include "quotations/quotation_print.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using report::Document;
using report::DrawOp;

// The printed quotation of the demo company: itemized or by product line,
// with or without prices.
class TestQuotationPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Builds a key for company 01, location 01 and type COT, in the order of the cia_codigo,
    // loc_codigo, tdo_codigo and cot_codigo columns that the detail inserts below fill in.
    static QuotationKey key(int number)
    {
        return {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("COT"), number};
    }

    // Reads the print rows for one quotation and lays them out with a fixed print time, so the
    // printed output does not depend on the clock.
    Document print(int number, const QuotationPrintOptions &options) const
    {
        // The grouping choice goes to the row query here and, inside options, to the layout as
        // well.
        const report::TableRows rows = quotationPrintRows(fx->connection(), key(number), options.agrupar);
        return quotationDocument(rows, options, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }

    // By default the print is itemized with prices; the adviser code 02 is what itemizedQuotation
    // expects beside "Referido por:".
    static QuotationPrintOptions options(bool agrupar = false, bool imprimirPrecio = true)
    {
        QuotationPrintOptions o;
        o.agrupar = agrupar;
        o.imprimirPrecio = imprimirPrecio;
        o.asesorCodigo = QStringLiteral("02");
        o.moneda = QStringLiteral("RD");
        return o;
    }

    // Joins the text of every page, split at newlines with empty pieces dropped, so list indexes
    // follow print order across pages.
    static QStringList texts(const Document &d)
    {
        QStringList all;
        for (int page = 0; page < d.pageCount(); ++page)
            all += d.pageText(page).split(u'\n', Qt::SkipEmptyParts);
        return all;
    }

    // The texts printed on the first page at the height of the given text,
    // left to right.
    static QStringList lineOf(const Document &d, const QString &text)
    {
        const std::vector<DrawOp> ops = d.pages.at(0).ops();
        // The first drawn operation with exactly this text fixes the row; when nothing matches, an
        // empty list is returned.
        const auto at = std::find_if(ops.begin(), ops.end(), [&](const DrawOp &op) { return op.text == text; });
        if (at == ops.end())
            return {};
        std::vector<const DrawOp *> same;
        // Only non-empty text operations whose top lies within half a unit of that row count, so
        // boxes and lines drawn on the same band are ignored.
        for (const DrawOp &op : ops)
            if (op.type == DrawOp::Type::Text && !op.text.isEmpty() && std::abs(op.rect.top() - at->rect.top()) < 0.5)
                same.push_back(&op);
        // stable_sort keeps the draw order for texts that start at the same left edge.
        std::stable_sort(same.begin(), same.end(),
                         [](const DrawOp *a, const DrawOp *b) { return a->rect.left() < b->rect.left(); });
        QStringList line;
        for (const DrawOp *op : same)
            line << op->text;
        return line;
    }

    // The totals at the foot of the first page, top to bottom (the signature
    // captions left out).
    static QStringList totalsOf(const Document &d)
    {
        std::vector<const DrawOp *> foot;
        const std::vector<DrawOp> ops = d.pages.at(0).ops();
        // Keeps only texts to the right of x = 100 and within 40 units of the page bottom, which
        // leaves out the signature captions on the left.
        for (const DrawOp &op : ops)
            if (op.type == DrawOp::Type::Text && !op.text.isEmpty() && op.rect.left() > 100
                && op.rect.top() > d.setup.size().height() - 40)
                foot.push_back(&op);
        // Texts more than half a unit apart in height sort top to bottom, and texts on the same
        // band sort left to right, which yields caption and figure pairs.
        std::stable_sort(foot.begin(), foot.end(), [](const DrawOp *a, const DrawOp *b) {
            return std::abs(a->rect.top() - b->rect.top()) > 0.5 ? a->rect.top() < b->rect.top()
                                                                  : a->rect.left() < b->rect.left();
        });
        QStringList texts;
        for (const DrawOp *op : foot)
            texts << op->text;
        return texts;
    }

    // Writes the company's three flags, each "S" or "N": group by product line, show the discount
    // and show the tax.
    void setFlags(const QString &agrupar, const QString &descuento, const QString &itbis) const
    {
        fx->exec(QStringLiteral("update parametros_fac set par_agrupar_ct_linea = ?, par_descuento_cotizacion = ?,"
                                " par_itbis_cotizacion = ? where cia_codigo = '01'"),
                 {agrupar, descuento, itbis});
    }

private Q_SLOTS:
    // A fresh demo database for every test, so the updates one test makes do not reach the next.
    void init() { fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo); }
    void cleanup() { fx.reset(); }

    void itemizedQuotation()
    {
        // Quotation 1 of the demo data fits on one page.
        const Document d = print(1, options());
        QCOMPARE(d.pageCount(), 1);
        const QStringList all = texts(d);
        for (const char *expected :
             {"Oficina Principal Santo Domingo", "Av. 27 de Febrero No. 415, Santo Domingo", "809-555-0102",
              "Cotización", "Cotizado a:", "María Rodríguez Peña", "03/03/2025", "Contacto:", "Carlos Almonte",
              "Contado", "Tres ventanas corredizas con cristal claro para la sala y las habitaciones.",
              "Realizado Por", "Revisado Por"})
            QVERIFY2(all.contains(QString::fromUtf8(expected)), expected);
        QCOMPARE(lineOf(d, QStringLiteral("Producto")),
                 (QStringList{"Producto", "Descripcion", "Unidades", "Largo", "Ancho", "Cantidad", "Precio",
                              "Importe"}));
        QCOMPARE(lineOf(d, QStringLiteral("Referido por:")), (QStringList{"Referido por:", "02"}));
        // Lines in item order, each with its comment under it.
        QCOMPARE(lineOf(d, QStringLiteral("CR-001")),
                 (QStringList{"CR-001", "Cristal claro de 5 mm (por pie cuadrado)", "3.00", "36.00", "48.00", "36.00",
                              "145.00", "5,220.00"}));
        QCOMPARE(lineOf(d, QStringLiteral("SV-001")),
                 (QStringList{"SV-001", "Instalación de ventana", "3.00", "0.00", "0.00", "3.00", "1,500.00",
                              "4,500.00"}));
        // Items print in item order: the glass, then the aluminium, then the installation.
        const qsizetype cristal = all.indexOf(QStringLiteral("CR-001"));
        QVERIFY(cristal < all.indexOf(QStringLiteral("AL-001")));
        QVERIFY(all.indexOf(QStringLiteral("AL-001")) < all.indexOf(QStringLiteral("SV-001")));
        // The line's comment is the next text after its eight cells, which run from the code to
        // the amount.
        QCOMPARE(all.indexOf(QStringLiteral("Cristal para tres ventanas de 36 x 48")), cristal + 8);
        QVERIFY(!all.contains(QStringLiteral("Perfiles y Accesorios de Aluminio"))); // no line headings

        // Tax is 18% of the 17,120.00 subtotal, 3,081.60, and the total adds the two to 20,201.60;
        // no discount is set, so it shows 0.00.
        QCOMPARE(totalsOf(d), (QStringList{"SubTotal", "17,120.00", "Descuento RD$", "0.00", "Impuesto RD$", "3,081.60",
                                           "Total", "20,201.60"}));
    }

    void discountLabel_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("label");
        // A positive percent is printed before the caption with two decimals.
        QTest::newRow("ten percent") << 10.0 << "10.00% Descuento RD$";
        QTest::newRow("none") << 0.0 << "Descuento RD$";
        // Zero and negative percents both print the bare caption.
        QTest::newRow("negative") << -5.0 << "Descuento RD$";
    }

    void discountLabel()
    {
        QFETCH(double, percent);
        QFETCH(QString, label);
        // Changes only the stored discount percent of quotation 1 before it is printed.
        fx->exec(QStringLiteral("update cotizaciones set cot_porciento_descuento = ? where cot_codigo = 1"), {percent});
        QVERIFY(texts(print(1, options())).contains(label));
    }

    // Grouped by product line, the company says whether the discount and the
    // tax show; without tax the lines print their net price and amount.
    void groupedByLine_data()
    {
        QTest::addColumn<QString>("descuento");
        QTest::addColumn<QString>("itbis");
        QTest::addColumn<QStringList>("cristal");
        QTest::addColumn<QStringList>("footer");
        const QStringList withTax{"CR-001", "Cristal claro de 5 mm (por pie cuadrado)", "3.00", "36.00", "48.00",
                                  "36.00", "145.00", "5,220.00"};
        // With tax hidden, the lines print prices that include tax: 145.00 × 1.18 = 171.10, and 36
        // × 171.10 = 6,159.60.
        const QStringList net{"CR-001", "Cristal claro de 5 mm (por pie cuadrado)", "3.00", "36.00", "48.00",
                              "36.00", "171.10", "6,159.60"};
        // In the grouped footer the captions carry the currency, and the rows the company turned
        // off are left out.
        QTest::newRow("discount and tax")
            << "S" << "S" << withTax
            << QStringList{"Subtotal RD$", "17,120.00", "Descuento RD$", "0.00", "Impuesto RD$", "3,081.60",
                           "   Total RD$", "20,201.60"};
        QTest::newRow("tax only") << "N" << "S" << withTax
                                  << QStringList{"Subtotal RD$", "17,120.00", "Impuesto RD$", "3,081.60",
                                                 "   Total RD$", "20,201.60"};
        // With neither discount nor tax shown, only the total remains, still 20,201.60.
        QTest::newRow("neither") << "N" << "N" << net << QStringList{"   Total RD$", "20,201.60"};
    }

    void groupedByLine()
    {
        QFETCH(QString, descuento);
        QFETCH(QString, itbis);
        QFETCH(QStringList, cristal);
        QFETCH(QStringList, footer);
        setFlags(QStringLiteral("S"), descuento, itbis);
        const Document d = print(1, options(true));
        const QStringList all = texts(d);
        QCOMPARE(lineOf(d, QStringLiteral("CR-001")), cristal);
        // Lines under their product line, in line order.
        const qsizetype perfiles = all.indexOf(QStringLiteral("Perfiles y Accesorios de Aluminio"));
        QVERIFY(perfiles >= 0);
        // Each product line heading is followed directly by its first item's code in the text
        // order.
        QCOMPARE(all.at(perfiles + 1), QStringLiteral("AL-001"));
        QCOMPARE(all.at(all.indexOf(QStringLiteral("Cristales")) + 1), QStringLiteral("CR-001"));
        QCOMPARE(all.at(all.indexOf(QStringLiteral("Servicios")) + 1), QStringLiteral("SV-001"));
        QVERIFY(perfiles < all.indexOf(QStringLiteral("Cristales")));
        QCOMPARE(totalsOf(d), footer);
    }

    void withoutPrices_data()
    {
        QTest::addColumn<bool>("agrupar");
        QTest::newRow("itemized") << false;
        QTest::newRow("grouped") << true;
    }

    void withoutPrices()
    {
        QFETCH(bool, agrupar);
        // Discount and tax flags are on, so any missing figure comes from the no-price option
        // alone.
        setFlags(agrupar ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("S"));
        const Document d = print(1, options(agrupar, false));
        QCOMPARE(lineOf(d, QStringLiteral("Producto")),
                 (QStringList{"Producto", "Descripcion", "Unidades", "Largo", "Ancho", "Cantidad"}));
        QCOMPARE(lineOf(d, QStringLiteral("CR-001")),
                 (QStringList{"CR-001", "Cristal claro de 5 mm (por pie cuadrado)", "3.00", "36.00", "48.00",
                              "36.00"}));
        // Without prices the foot prints neither captions nor figures.
        QVERIFY(totalsOf(d).isEmpty());
        const QString all = texts(d).join(u'|');
        // None of these prices or amounts, with or without tax, may appear on any page.
        for (const char *amount : {"145.00", "5,220.00", "1,850.00", "6,159.60"})
            QVERIFY2(!all.contains(QLatin1String(amount)), amount);
        QVERIFY(all.contains(QStringLiteral("Realizado Por")));
    }

    // A line priced at zero is a remark: description and comment only.
    void remarkLines()
    {
        // Zeroing the price and net of item 3 turns it into a remark line.
        fx->exec(QStringLiteral("update cotizaciones_detalle set dco_precio_itbis = 0, dco_neto = 0"
                                " where cot_codigo = 1 and dco_item = 3"));
        const Document d = print(1, options());
        QCOMPARE(lineOf(d, QStringLiteral("Instalación de ventana")), QStringList{"Instalación de ventana"});
        QVERIFY(texts(d).contains(QStringLiteral("Incluye sellado perimetral")));
        QVERIFY(!texts(d).contains(QStringLiteral("SV-001")));
        // The remark keeps the same form when grouped by product line with tax hidden.
        setFlags(QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N"));
        QCOMPARE(lineOf(print(1, options(true)), QStringLiteral("Instalación de ventana")),
                 QStringList{"Instalación de ventana"});
    }

    // Before any quotation was read the print is an empty form.
    void emptyForm()
    {
        // Empty rows with the current time still give one page of the form.
        const Document d = quotationDocument(report::TableRows(), options(), QDateTime::currentDateTime());
        QCOMPARE(d.pageCount(), 1);
        QVERIFY(texts(d).contains(QStringLiteral("Cotizado a:")));
        // Only the captions remain at the foot, with no figures beside them.
        QCOMPARE(totalsOf(d), (QStringList{"SubTotal", "Descuento RD$", "Impuesto RD$", "Total"}));
    }

    void tryingWhatDoesNotRead()
    {
        // A quotation number that is not in the data reads no rows.
        QCOMPARE(quotationPrintRows(fx->connection(), key(99), false).rowCount(), 0);
        // A type code that holds SQL text matches no quotation, and the update of cotizaciones
        // that follows still needs that table.
        QCOMPARE(quotationPrintRows(fx->connection(), {QStringLiteral("01"), QStringLiteral("01"),
                                                       QStringLiteral("'; drop table cotizaciones; --"), 1},
                                    true)
                     .rowCount(),
                 0);
        // A seller, terms or article no longer in their tables still print.
        fx->exec(QStringLiteral("update cotizaciones set ven_codigo = 'XX', cpa_codigo = 'YY' where cot_codigo = 2"));
        fx->exec(QStringLiteral("update cotizaciones_detalle set art_codigo = 'NO-EXISTE', lin_codigo = 'ZZ'"
                                " where cot_codigo = 2 and dco_item = 2"));
        const Document d = print(2, options());
        // Seller and terms codes that name nothing print as the bare codes XX and YY.
        QCOMPARE(lineOf(d, QStringLiteral("Vendedor:")), (QStringList{"Vendedor:", "XX", "Condicion:", "YY"}));
        // The line prints its own stored description even though its article code no longer
        // exists.
        QCOMPARE(lineOf(d, QStringLiteral("NO-EXISTE")).value(1), QStringLiteral("Instalación de ventana"));
    }

    // A long comment pushes the headings down on every page; the lines follow.
    void longCommentAndManyLines()
    {
        // Forty copies of one sentence make a comment long enough to reach below y = 70 on each
        // page.
        fx->exec(QStringLiteral("update cotizaciones set cot_concepto = ? where cot_codigo = 1"),
                 {QStringList(40, QStringLiteral("Ventana corrediza de dos hojas con cristal claro.")).join(u' ')});
        // Items 4 to 90 add 87 one-unit lines, enough for at least three pages.
        for (int item = 4; item <= 90; ++item)
            fx->exec(QStringLiteral("insert into cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo,"
                                    " dco_item, tpi_codigo, art_codigo, art_descripcion, lin_codigo, sbl_codigo,"
                                    " dco_cantidad, dco_precio_itbis, dco_bruto, dco_neto)"
                                    " values ('01', '01', 'COT', 1, ?, '01', 'AL-001', 'Perfil', '01', '01', 1, 10,"
                                    " 10, 11.8)"),
                     {item});
        const Document d = print(1, options());
        QVERIFY(d.pageCount() >= 3);
        for (int page = 0; page < d.pageCount(); ++page) {
            // firstLine starts at 1000, so a page without any "Perfil" row still passes the last
            // check.
            double comment = 0, heading = 0, firstLine = 1000;
            for (const DrawOp &op : d.pages[page].ops()) {
                if (op.text.startsWith(QStringLiteral("Ventana corrediza")))
                    comment = std::max(comment, op.rect.bottom());
                if (op.text == u"Producto")
                    heading = op.rect.top();
                if (op.text == u"Perfil")
                    firstLine = std::min(firstLine, op.rect.top());
            }
            // On each page the comment reaches below 70, the heading sits at or below it, and the
            // first line sits below the heading.
            QVERIFY(comment > 70);
            QVERIFY(heading >= comment);
            QVERIFY(firstLine > heading);
        }
    }
};

QTEST_MAIN(TestQuotationPrint)
#include "tst_quotation_print.moc"
