/*
 * Tests the quotation report at three levels: the statement and header labels composed from the
 * criteria, the summary, detailed and by-concept layouts with their totals and closed marks, and
 * the TFRepCotizaciones window's boxes and printing. A fixture built once adds quotation 6, in
 * dollars at rate 60.75, and quotation 7, which has no lines, to the demo data. It also sets the
 * session currency to RD. init empties the shown messages and preview jobs before each test.
 * porDefecto gives the starting criteria, and marks reads back the check boxes that were drawn.
 */
#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "reports/quotations/quotation_report.h"
#include "reports/quotations/repcotizaciones.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace report;
using Tipo = QuotationCriteria::Tipo;

namespace {

// The demo company with two more quotations of the main office: 6 in dollars
// at 60.75 (gross 100, tax 18, net 118, one line), and 7 with no lines.
struct QuotationFixture : DataFixture
{
    // These rows exist for every test, because initTestCase builds the fixture only once.
    QuotationFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        // The thirteen placeholders are, in order: number, date, client name, seller, advisor,
        // concept, gross, subtotal, tax, net, currency, rate and the closed flag. The client code
        // is always empty.
        const QString header = QStringLiteral(
            "insert into cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, cot_fecha, clt_codigo,"
            " clt_nombres, clt_telefono, ven_codigo, ven_codigo_asesor, cpa_codigo, alm_codigo, coc_codigo, cot_bruto,"
            " cot_porciento_descuento, cot_monto_descuento, cot_subtotal, cot_impuesto, cot_neto, mon_codigo, mon_tasa,"
            " cot_tipo_precio, cot_ind_cerrada, cot_estado)"
            " values ('01', '01', 'COT', ?, ?, '', ?, '809-555-2000', ?, ?, '99', '01', ?, ?, 0, 0, ?, ?, ?, ?, ?, "
            "'1', ?, 'P')");
        // Quotation 6 has seller 02, advisor 01 and concept 02. It is in US at 60.75 and closed
        // ('S').
        exec(header,
             {6, QDate(2025, 5, 20), QStringLiteral("Importadora Caribe"), QStringLiteral("02"), QStringLiteral("01"),
              QStringLiteral("02"), 100, 100, 18, 118, QStringLiteral("US"), 60.75, QStringLiteral("S")});
        // Quotation 7 is in RD at rate 1, with seller 03, an empty advisor, concept 01, and it is
        // open ('N'). It gets no detail line.
        exec(header, {7, QDate(2025, 5, 21), QStringLiteral("Sin Lineas SRL"), QStringLiteral("03"), QString(),
                      QStringLiteral("01"), 500, 500, 0, 500, QStringLiteral("RD"), 1, QStringLiteral("N")});
        // This is the single line of quotation 6, in the quotation's own currency: 1 × 100 gross,
        // 18 tax, 118 net.
        exec(QStringLiteral(
            "insert into cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item, tpi_codigo,"
            " art_codigo, art_descripcion, dco_cantidad, dco_precio, dco_bruto, dco_impuesto, dco_neto, dco_estado)"
            " values ('01', '01', 'COT', 6, 1, '01', 'SV-001', 'Instalación de ventana', 1, 100, 100, 18, 118, 'P')"));
        session().UsrCodigo = QStringLiteral("ADMIN");
        // The session currency RD is what the window's currency box shows when the window starts.
        session().MonCodigo = QStringLiteral("RD");
    }
};

// The criteria as the window starts them: the session location and currency.
QuotationCriteria porDefecto()
{
    QuotationCriteria c;
    c.localidad = QStringLiteral("01");
    c.moneda = QStringLiteral("RD");
    return c;
}

// The check boxes printed, top to bottom: "S" a tick, "N" blank, "?" a box
// of another style.
QString marks(const Document &d)
{
    // Marks are read page by page, in draw order, so the string follows the order in which
    // quotations were printed.
    QString out;
    for (const Page &page : d.pages)
        for (const DrawOp &op : page.ops())
            if (op.type == DrawOp::Type::CheckBox)
                out += op.checkStyle != CheckStyle::CheckMark ? u'?' : op.checked ? u'S' : u'N';
    return out;
}

} // namespace

class TestQuotationReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuotationFixture> fx;
    ShownReports preview;

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<QuotationFixture>(); }

    void init()
    {
        fx->messages->shown.clear();
        preview.jobs.clear();
    }

    // ------------------------------------------------------------ statement

    void statement_data()
    {
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("filters");  // the lines with bound values after the company's
        QTest::addColumn<QVariantList>("values");  // their values, in order
        QTest::addColumn<QString>("estado");       // lblestado
        QTest::addColumn<QString>("fecha");        // lblfecha
        QTest::addColumn<QString>("cotizaciones"); // the quotations listed, in order
        QTest::addColumn<QString>("error");
        // These filter lines are shared by many rows below. The name filter escapes with '!' so
        // that wildcards typed in the name match literally.
        const QString loc = QStringLiteral(" and loc.loc_codigo = ?");
        const QString mon = QStringLiteral(" and cot.mon_codigo = ?");
        const QString like = QStringLiteral(" and upper(cot.clt_nombres) like upper(?) escape '!'");
        const QStringList both{loc, mon};
        const QVariantList defaults{"01", "RD"};
        const auto row = [](const char *name, const QVariantMap &boxes, const QStringList &filters,
                            const QVariantList &values, const QString &cotizaciones,
                            const QString &estado = QStringLiteral("Todas las cotizaciones"),
                            const QString &fecha = {}, const QString &error = {}) {
            QTest::newRow(name) << boxes << filters << values << estado << fecha << cotizaciones << error;
        };
        // With the defaults, location 01 and RD, quotations 1 to 5 are listed. Quotation 6 is in
        // US. Quotation 7 has no lines and appears only with tipo 2.
        row("defaults", {}, both, defaults, "1,2,3,4,5");
        // A blank currency drops the currency filter, which lets quotation 6 in.
        row("every currency", {{"mon", " "}}, {loc}, {"01"}, "1,2,3,4,5,6");
        // An empty location replaces the default and drops the location filter.
        row("every location", {{"loc", ""}}, {mon}, {"RD"}, "1,2,3,4,5");
        // When a client code is given, the name filter is left out. The code is bound as the text
        // "1".
        row("client code beats the name", {{"clt", "1"}, {"nombre", "Hotel"}},
            {loc, " and cot.clt_codigo = ?", mon}, {"01", "1", "RD"}, "1,5");
        // The name is wrapped in '%' and both sides are upper-cased, so "playa" finds quotation 4.
        row("part of the name, any case", {{"nombre", "playa"}}, {loc, like, mon}, {"01", "%playa%", "RD"}, "4");
        row("a quote in the name stays a value", {{"nombre", "x' or '1'='1"}}, {loc, like, mon},
            {"01", "%x' or '1'='1%", "RD"}, "");
        // "%" is bound as "%!%%": the typed percent sign is escaped with '!' between the two added
        // wildcards, so it matches only a literal percent sign.
        row("wildcards in the name are letters", {{"nombre", "%"}}, {loc, like, mon}, {"01", "%!%%", "RD"}, "");
        // A from/to pair makes a >= filter and a <= filter. Both set to 01 limit the list to
        // seller 01's quotations.
        row("one seller", {{"vend", "01"}, {"vendh", "01"}},
            {loc, " and cot.ven_codigo >= ?", " and cot.ven_codigo <= ?", mon}, {"01", "01", "01", "RD"}, "1,2,4");
        row("one advisor", {{"ase", "02"}, {"aseh", "02"}},
            {loc, " and cot.ven_codigo_asesor >= ?", " and cot.ven_codigo_asesor <= ?", mon},
            {"01", "02", "02", "RD"}, "1,4");
        // The numbers are trimmed and bound as qlonglong, so " 2" becomes 2 and "3 " becomes 3.
        row("numbers", {{"nd", " 2"}, {"nh", "3 "}},
            {loc, " and cot.cot_codigo >= ?", " and cot.cot_codigo <= ?", mon},
            {"01", qlonglong(2), qlonglong(3), "RD"}, "2,3");
        row("document type", {{"tdo", "FAC"}}, {loc, " and cot.tdo_codigo = ?", mon}, {"01", "FAC", "RD"}, "");
        // The date filters come after the currency filter. The date label repeats the typed text
        // ("30/4/2025"), while the bound values are QDate.
        row("dates", {{"fd", "01/04/2025"}, {"fh", "30/4/2025"}},
            {loc, mon, " and cot.cot_fecha >= ?", " and cot.cot_fecha <= ?"},
            {"01", "RD", QDate(2025, 4, 1), QDate(2025, 4, 30)}, "2,3", "Todas las cotizaciones",
            "Desde el: 01/04/2025  Hasta el: 30/4/2025");
        // With no from date, the label keeps the two spaces that would follow it.
        row("only a to date", {{"fh", "01/04/2025"}}, {loc, mon, " and cot.cot_fecha <= ?"},
            {"01", "RD", QDate(2025, 4, 1)}, "1", "Todas las cotizaciones", "  Hasta el: 01/04/2025");
        row("pending", {{"estado", 1}}, both, defaults, "1,2,5", "Cotizaciones Pendientes");
        row("updated", {{"estado", 2}}, both, defaults, "3", "Cotizaciones Actualizadas");
        row("rejected", {{"estado", 3}}, both, defaults, "4", "Cotizaciones Nulas");
        // cerrada 1 lists the open quotations and 2 the closed ones. Of quotations 1 to 5, only 5
        // is open.
        row("open", {{"cerrada", 1}}, both, defaults, "5");
        row("closed", {{"cerrada", 2}}, both, defaults, "1,2,3,4");
        // tipo 2 also lists quotations that have no lines, grouped by concept: concept 01 (1, 3,
        // 5, 7), then concept 02 (2, 4).
        row("by concept, lines or not", {{"tipo", 2}}, both, defaults, "1,3,5,7,2,4");
        // A rejected box stops composition, so the labels and the list are never compared, only
        // the message.
        row("letters in a number", {{"nd", "2 or 1=1"}}, {}, {}, "", "", "",
            "Número Desde: \"2 or 1=1\" no es un código numérico válido.");
        row("a date that is none", {{"fh", "31/02/2025"}}, {}, {}, "", "", "", "'31/02/2025' no es una fecha válida.");
    }

    void statement()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, filters);
        QFETCH(QVariantList, values);
        QFETCH(QString, estado);
        QFETCH(QString, fecha);
        QFETCH(QString, cotizaciones);
        QFETCH(QString, error);
        QuotationCriteria c = porDefecto();
        // A box the row leaves out falls back to the given default. An explicitly empty box
        // replaces that default.
        const auto box = [&](const char *name, const QString &otherwise = {}) {
            return boxes.value(QLatin1String(name), otherwise).toString();
        };
        c.localidad = box("loc", c.localidad);
        c.moneda = box("mon", c.moneda);
        c.tipoDocumento = box("tdo");
        c.numeroDesde = box("nd");
        c.numeroHasta = box("nh");
        c.fechaDesde = box("fd");
        c.fechaHasta = box("fh");
        c.vendedorDesde = box("vend");
        c.vendedorHasta = box("vendh");
        c.asesorDesde = box("ase");
        c.asesorHasta = box("aseh");
        c.cliente = box("clt");
        c.nombreCliente = box("nombre");
        // tipo defaults to 1 when the row gives none. estado and cerrada default to 0, because
        // toInt of a missing value is 0.
        c.tipo = Tipo(boxes.value(QStringLiteral("tipo"), 1).toInt());
        c.estado = QuotationCriteria::Estado(boxes.value(QStringLiteral("estado")).toInt());
        c.cerrada = QuotationCriteria::Cerrada(boxes.value(QStringLiteral("cerrada")).toInt());
        try {
            const QuotationStatement st = composeQuotations(c, Dialect(fx->connection()), QStringLiteral("01"));
            QVERIFY(error.isEmpty());
            QStringList bound;
            // Lines with a placeholder are collected, except the company's line, which the filters
            // column leaves out.
            for (const QString &l : st.query.lines())
                if (l.contains(u'?') && !l.contains(QStringLiteral("cia.cia_codigo")))
                    bound << l;
            QCOMPARE(bound, filters);
            QCOMPARE(st.query.values(), QVariantList{"01"} + values);
            QCOMPARE(st.estado, estado);
            QCOMPARE(st.fecha, fecha);
            // The currency label is built from the criteria's currency. A blank currency gives
            // "Valores en   $".
            QCOMPARE(st.moneda, QStringLiteral("Valores en ") + c.moneda + QStringLiteral(" $"));
            QCOMPARE(st.vendedor, c.vendedorDesde);
            QCOMPARE(st.asesor, c.asesorDesde);

            QSqlQuery q = st.query.exec(fx->connection());
            QStringList listed;
            // The query returns one row per detail line, so repeated adjacent numbers are
            // collapsed. For example, rows 1, 1, 1, 2 give "1,2". A number that reappears later,
            // not adjacent, would be listed again.
            while (q.next()) {
                const QString number = QString::number(q.value(QStringLiteral("cot_codigo")).toInt());
                if (listed.isEmpty() || listed.last() != number)
                    listed << number;
            }
            QCOMPARE(listed.join(u','), cotizaciones);
        } catch (const UserError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    // -------------------------------------------------------------- layouts

    void variants_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QStringList>("lines");  // printed lines, in order: the texts of one line joined by '|'
        QTest::addColumn<QStringList>("absent"); // texts it must not print
        QTest::addColumn<QString>("marks");      // the closed marks, top to bottom
        // The header lines shared by all three layouts. Cells on one printed line are joined by
        // '|'.
        const QStringList header{
            "Aluminios y Cristales Quisqueya, S.R.L.|Pagina:|1",
            "Oficina Principal Santo Domingo",
            "Relacion de Cotizaciones",
            "Todas las cotizaciones",
        };
        // The closing sums shared by the two layouts without a currency. Quotation 6 enters the
        // summary at its rate: 100 × 60.75 = 6,075.00, 18 × 60.75 = 1,093.50 and 118 × 60.75 =
        // 7,168.50, as its Resumido line expects.
        const QStringList totals{
            "Total|Cotización|28,900.00|5,202.00|34,102.00",
            "Total General|28,900.00|5,202.00|34,102.00",
        };
        // Every currency: the header amounts at each quotation's rate, the
        // lines and every sum in the quotation's own currency.
        QTest::newRow("Resumido")
            << int(Tipo::Resumido) << ""
            << header + QStringList{"Valores en  $",
                                    "Tipo Doc|Fecha|Cliente|Vendedor|Asesor|Valor Bruto|Impuesto|Valor Neto",
                                    "COT|Cotización",
                                    "1|03/03/2025|María Rodríguez Peña|Carlos Almonte|"
                                    "Laura Méndez|17,120.00|3,081.60|20,201.60",
                                    "3|22/04/2025|José Miguel Fernández Soto|Laura Méndez|3,700.00",
                                    "6|20/05/2025|Importadora Caribe|Laura Méndez|"
                                    "Carlos Almonte|6,075.00|1,093.50|7,168.50"}
                        + totals
            << QStringList{"Cantidad", "Precio", "CR-001", "Sin Lineas SRL"} << "SSSSNS";
        // The detailed layout prints quotation 6's line and subtotal in dollars (100.00, 18.00,
        // 118.00). So its converted net, 7,168.50, must not appear, and quotation 7, which has no
        // lines, is absent.
        QTest::newRow("Detallado")
            << int(Tipo::Detallado) << ""
            << header + QStringList{"Valores en  $",
                                    "Vendedor|Cantidad|Asesor|Precio",
                                    "COT|Cotización",
                                    "1|03/03/2025|María Rodríguez Peña|Carlos Almonte|Laura Méndez",
                                    "CR-001|Cristal claro de 5 mm (por pie cuadrado)|36.00|"
                                    "145.00|5,220.00|939.60|6,159.60",
                                    "AL-001", "SV-001",
                                    "17,120.00|3,081.60|20,201.60",
                                    "2|14/04/2025|Constructora Del Este",
                                    "6|20/05/2025|Importadora Caribe",
                                    "SV-001|Instalación de ventana|1.00|100.00|100.00|18.00|118.00",
                                    "100.00|18.00|118.00"}
                        + totals
            << QStringList{"7,168.50", "Sin Lineas SRL"} << "SSSSNS";
        // With RD only, quotation 6 is absent and 7 is listed. The marks follow the print order 1,
        // 3, 5, 7, 2, 4: closed, closed, open, open, closed, closed gives "SSNNSS".
        QTest::newRow("Concepto")
            << int(Tipo::Concepto) << "RD"
            << header + QStringList{"Valores en RD $",
                                    "Tipo Doc|Fecha|Cliente|Vendedor/Asesor|Referidor|Telefono|Valor Neto",
                                    "COT|Cotización",
                                    "01  Ventanas Residenciales",
                                    "1|03/03/2025|María Rodríguez Peña|"
                                    "Carlos Almonte|Laura Méndez|809-555-1001|20,201.60",
                                    "3", "5",
                                    "7|21/05/2025|Sin Lineas SRL|Francisco Reyes|809-555-2000|500.00",
                                    "Total:|COT|4|28,607.60",
                                    "02  Proyectos Comerciales",
                                    "2|14/04/2025|Constructora Del Este|"
                                    "Carlos Almonte|Francisco Reyes|809-555-1002|3,823.20",
                                    "4",
                                    "Total:|COT|2|5,876.40",
                                    "Total|Cotización|Total General:|COT|6|34,484.00",
                                    "Total General|6|34,484.00"}
            << QStringList{"Importadora Caribe", "CR-001"} << "SSNNSS";
    }

    void variants()
    {
        QFETCH(int, tipo);
        QFETCH(QString, moneda);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        QFETCH(QString, marks);
        QuotationCriteria c = porDefecto();
        c.tipo = Tipo(tipo);
        c.moneda = moneda;
        const Document d = printQuotations(c, fx->connection(), QStringLiteral("01"));
        // The page size is in millimetres: US Letter, portrait.
        QCOMPARE(d.setup.size(), QSizeF(215.9, 279.4)); // Letter portrait
        const QString text = textOf(d);
        // Joining and splitting again turns each cell into its own expected line, so the cells are
        // checked in order across the whole document.
        QVERIFY2(linesInOrder(text, lines.join(u'|').split(u'|')), qPrintable(text));
        for (const QString &line : absent)
            QVERIFY2(!text.split(u'\n').contains(line), qPrintable(line));
        // The global-scope qualifier reaches the namespace's marks function past the local QString
        // of the same name.
        QCOMPARE(::marks(d), marks);
        const QString pdf = pdfOf(d);
        QVERIFY(pdf.contains(QStringLiteral("Relacion de Cotizaciones")));
        // The last cell of the last expected line, the grand total, must also reach the PDF.
        QVERIFY(pdf.contains(lines.last().section(u'|', -1)));
    }

    void sellerAndAdvisorInTheHeader()
    {
        QuotationCriteria c = porDefecto();
        // The seller range covers one seller, and the advisor has only a from value. The header
        // names both.
        c.vendedorDesde = c.vendedorHasta = QStringLiteral("01");
        c.asesorDesde = QStringLiteral("02");
        const QString text = textOf(printQuotations(c, fx->connection(), QStringLiteral("01")));
        QVERIFY(linesInOrder(text, {"Relacion de Cotizaciones", "Vendedor: Carlos Almonte", "Asesor: Laura Méndez"}));
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void unknownSellerIsToldAndNothingPrints()
    {
        QuotationCriteria c = porDefecto();
        // Seller 99 does not exist, so the report both shows "Vendedor no encontrado." and throws
        // UserError.
        c.vendedorDesde = c.vendedorHasta = QStringLiteral("99");
        QVERIFY_THROWS_EXCEPTION(UserError, printQuotations(c, fx->connection(), QStringLiteral("01")));
        QCOMPARE(fx->messages->texts(), QStringList{"Vendedor no encontrado."});
    }

    // -------------------------------------------------------------- window

    void windowStartsAndReturnsToTheSessionLocation()
    {
        TFRepCotizaciones w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Reporte de Cotizaciones"));
        auto *loc = w.findChild<QLineEdit *>(QStringLiteral("editloc_codigo"));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editmon_codigo"))->text(), QStringLiteral("RD"));
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rbEstadoTodas"))->isChecked());
        // FormActivate puts back the session location 01 and fills in its description, overwriting
        // the 02 typed here.
        loc->setText(QStringLiteral("02"));
        w.FormActivate();
        QCOMPARE(loc->text(), QStringLiteral("01"));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editlocalidad"))->text(),
                 QStringLiteral("Oficina Principal Santo Domingo"));
    }

    void leavingABox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("expected");
        // A seller or advisor typed in a from box is copied into its read-only to box.
        QTest::newRow("seller into its read-only to box") << "vendven_codigo" << "02" << "venhven_codigo" << "02";
        QTest::newRow("advisor into its read-only to box") << "asedven_codigo" << "03" << "asehven_codigo" << "03";
        QTest::newRow("emptied seller empties the to box") << "vendven_codigo" << "" << "venhven_codigo" << "";
        QTest::newRow("client name") << "editclt_codigo" << "4" << "editcliente" << "Hotel Playa Dorada";
        QTest::newRow("unknown client, silently empty") << "editclt_codigo" << "99" << "editcliente" << "";
        QTest::newRow("document type") << "edittdo_codigo" << "COT" << "editdocumento" << "Cotización";
        QTest::newRow("currency as typed") << "editmon_codigo" << "US" << "editmoneda" << "US";
    }

    void leavingABox()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(QString, expected);
        TFRepCotizaciones w;
        // For the emptied case, 02 is typed and left first, so the to box holds a value that
        // emptying must clear.
        if (typed.isEmpty()) // a seller typed and left, then emptied
            shownAfterLeaving(w, box, QStringLiteral("02"), other);
        QCOMPARE(shownAfterLeaving(w, box, typed, other), expected);
        QVERIFY(fx->messages->shown.isEmpty());
        // The client's name is a criterion too; every other of these boxes only shows.
        QCOMPARE(w.findChild<QLineEdit *>(other)->isReadOnly(), other != u"editcliente");
    }

    void limpiarPutsOnlyTheStateBack()
    {
        TFRepCotizaciones w;
        // The state, the layout and the client code are all changed before Limpiar is clicked.
        w.findChild<QRadioButton *>(QStringLiteral("rbNulas"))->setChecked(true);
        w.findChild<QRadioButton *>(QStringLiteral("rbConcepto"))->setChecked(true);
        w.findChild<QLineEdit *>(QStringLiteral("editclt_codigo"))->setText(QStringLiteral("4"));
        w.findChild<QPushButton *>(QStringLiteral("btnLimpiar"))->click();
        // Only the state returns to "Todas"; the concept layout and the client code 4 are kept.
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rbEstadoTodas"))->isChecked());
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("rbConcepto"))->isChecked());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("editclt_codigo"))->text(), QStringLiteral("4"));
    }

    void windowPrintsIntoThePreview()
    {
        TFRepCotizaciones w;
        w.FormActivate();
        w.findChild<QRadioButton *>(QStringLiteral("rbDetallado"))->setChecked(true);
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        const OutputOptions &o = preview.jobs.front()->options();
        QCOMPARE(o.caption, QStringLiteral("Reporte de Cotizaciones"));
        // Unlike the phases window, this preview allows file export but no email, outline or
        // search.
        QVERIFY(o.maximised && o.fileExport && !o.email && !o.outline && !o.search);
        QVERIFY(textOf(preview.jobs.front()->document()).contains(QStringLiteral("\nCR-001\n")));

        // A non-numeric number adds no job and shows the composition's message.
        w.findChild<QLineEdit *>(QStringLiteral("editfac_codigod"))->setText(QStringLiteral("1;drop"));
        w.imprimir();
        // Number 99 matches nothing, so this window shows its own "No se encontraron registros."
        // and adds no second job.
        w.findChild<QLineEdit *>(QStringLiteral("editfac_codigod"))->setText(QStringLiteral("99"));
        w.imprimir();
        QCOMPARE(preview.jobs.size(), std::size_t(1));
        QCOMPARE(fx->messages->texts(), (QStringList{"Número Desde: \"1;drop\" no es un código numérico válido.",
                                                     "No se encontraron registros."}));
    }
};

QTEST_MAIN(TestQuotationReport)
#include "tst_quotation_report.moc"
