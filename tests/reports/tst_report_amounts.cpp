/*
 * Prints each report family over the demo company after its money columns are given eight-digit
 * amounts, then checks the output. AmountsFixture fills the database once, in initTestCase. The
 * file-level pointer fx hands that connection to the print lambdas in families(). The data
 * functions store only an index into that static vector, so its order must stay the same between a
 * data function and its slot. One slot checks that every value text appears whole in the PDF text,
 * stays inside the page width and overlaps no other text on its page. Another checks that
 * right-aligned quotation amounts sharing a right edge keep one font size, and a third looks for
 * chosen totals in the PDF text.
 */
#include "datafixture.h"
#include "pdftext.h"

#include "data/schema.h"
#include "platform/report/engine.h"
#include "platform/report/paint.h"
#include "quotations/quotation_print.h"
#include "reports/articles_by_project/articles_by_project_report.h"
#include "reports/client_list/client_list_report.h"
#include "reports/inventory_transactions/inventory_transactions_report.h"
#include "reports/master_lists/master_lists_report.h"
#include "reports/project_prices/project_prices_report.h"
#include "reports/projects/projects_report.h"
#include "reports/projects_by_client/projects_by_client_report.h"
#include "reports/projects_by_phase/projects_by_phase_report.h"
#include "reports/projects_by_resource/projects_by_resource_report.h"
#include "reports/quotations/quotation_report.h"
#include "reports/warehouse_materials/warehouse_materials_report.h"
#include "workorders/work_order_report.h"
#include "workorders/work_order_ticket.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace report;

namespace {

// The value the fixture writes into every ordinary amount column, in the grouped form the printed
// output is checked against.
const QString Amount = QStringLiteral("12,345,668.90");

// The demo company with every amount of every table at 12,345,668.90 and the
// stored totals above a hundred million; rates, percentages, factors and
// dimensions keep their values so that what is computed from them stays
// what the demo means.
struct AmountsFixture : DataFixture
{
    // The base loads the demo content before any row below is inserted or updated.
    AmountsFixture() : DataFixture(TestDatabase::Content::Demo)
    {
        session().UsrCodigo = QStringLiteral("ADMIN");
        // Inventory transaction header with company '01', document type 'SI', warehouse '01' and
        // state 'A'; location, number, date, reference and concept are bound for each transaction.
        const QString header = QStringLiteral(
            "insert into transacciones_inv (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, tri_fecha, tri_referencia,"
            " tri_concepto, alm_codigo, tri_estado) values ('01', ?, 'SI', ?, ?, ?, ?, '01', 'A')");
        // A detail line for one article with quantity 1 and net cost 1. Any decimal amount column
        // of these rows is rewritten by the update pass below, because that pass runs after the
        // inserts and touches every row; the inserts must therefore come first.
        const QString line = QStringLiteral(
            "insert into transacciones_inv_detalle (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, dti_item,"
            " alm_codigo, tpi_codigo, art_codigo, dti_cantidad, dti_costo_neto)"
            " values ('01', ?, 'SI', ?, ?, '01', '01', 'AL-001', 1, 1)");
        for (int n = 1; n <= 9; ++n) {
            // A nonzero remainder means an odd n, which gives location "01".
            const QString location = n % 2 ? QStringLiteral("01") : QStringLiteral("02");
            exec(header, {location, n, QDate(2025, 3, n), QStringLiteral("Proyecto %1").arg(n),
                          QStringLiteral("Salida de materiales del proyecto %1").arg(n)});
            exec(line, {location, n, 1});
            exec(line, {location, n, 2});
        }
        // Captures the table name that a CREATE TABLE line opens, with or without IF NOT EXISTS.
        static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE (?:IF NOT EXISTS )?(\w+))"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Matches a column line typed NUMERIC with a scale from 1 to 9. For example, "  monto
        // NUMERIC(18, 2)" matches and captures monto, while a NUMERIC(10,0) column does not, so
        // whole-number columns keep their values.
        static const QRegularExpression column(QStringLiteral(R"(^\s*(\w+)\s+NUMERIC\(\d+,\s*[1-9]\))"),
                                               QRegularExpression::CaseInsensitiveOption);
        // The pattern is unanchored, so a column whose name contains any of these pieces anywhere
        // keeps its demo value. It is matched against the name exactly as the script spells it.
        static const QRegularExpression kept(QStringLiteral("tasa|porciento|factor|largo|ancho|alto|dimension|unm_|"
                                                            "desde|hasta|hora|dias|existencia_m"));
        // Anchored and matched against the lowercased name, so only these four quotation columns
        // get the total above a hundred million.
        static const QRegularExpression total(QStringLiteral("^cot_(bruto|subtotal|neto|costo_total)$"));
        // Holds the table named by the last CREATE TABLE line seen. Each column line is updated in
        // that table, so the script must list a table's columns after its CREATE TABLE line.
        QString current;
        for (const QString &text : Schema::script(QStringLiteral("schema.sql")).split(u'\n')) {
            // A table line only switches the current table; the column check below still runs on
            // it.
            if (const auto m = table.match(text); m.hasMatch())
                current = m.captured(1);
            const auto m = column.match(text);
            if (!m.hasMatch() || kept.match(m.captured(1)).hasMatch())
                continue;
            // For example, cot_neto gets 112345668.90 and any other matched column gets
            // 12345668.90.
            const double value = total.match(m.captured(1).toLower()).hasMatch() ? 112345668.90 : 12345668.90;
            // The update has no where clause, so every row of the table takes the value: every
            // company, every location, and the transactions inserted above.
            exec(QStringLiteral("update %1 set %2 = ?").arg(current, m.captured(1)), {value});
        }
    }
};

// Created in initTestCase and reset in cleanupTestCase. The print lambdas dereference it, so they
// can only run between those two calls.
std::unique_ptr<AmountsFixture> fx;

// Writes the document to a PDF in a temporary folder and returns its extracted text. The folder
// and its file are removed when dir leaves scope, which happens after pdfText has read them.
QString pdfOf(const Document &d)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reporte.pdf"));
    writePdf(d, path);
    return pdfText(path);
}

// The company and location codes shared by the fixture's inserts and the demo rows.
const QString Company = QStringLiteral("01");
const QString Location = QStringLiteral("01");

// Returns default criteria narrowed to location 01. Criteria needs a default constructor and a
// localidad member.
template <class Criteria> Criteria atLocation()
{
    Criteria c;
    c.localidad = Location;
    return c;
}

// Sets only the listing type; no location is set here.
QuotationCriteria quotations(QuotationCriteria::Tipo tipo)
{
    QuotationCriteria c;
    c.tipo = tipo;
    return c;
}

// Prints quotation 1 of type COT at company and location 01, labelled in RD. The print date and
// hour are fixed so the page text is the same on every run.
Document quotationPrinted()
{
    QuotationPrintOptions o;
    o.moneda = QStringLiteral("RD");
    const TableRows rows = quotationPrintRows(fx->connection(), {Company, Location, QStringLiteral("COT"), 1}, false);
    return quotationDocument(rows, o, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

// Prints work order 1 at company and location 01. An empty print row throws instead of being
// dereferenced.
Document workOrder()
{
    const auto row = workOrderPrintRow(fx->connection(), Company, Location, 1);
    if (!row)
        throw std::runtime_error("no print row");
    return workOrderDocument(*row, QDateTime(QDate(2026, 12, 13), QTime(6, 0)));
}

// A report family. Its name becomes the data row's tag and, when CO_REPORT_PDF_DIR is set, the
// kept PDF's file name; print builds a fresh document on each call.
struct Family
{
    const char *name;
    std::function<Document()> print;
};

// Built once, on the first call, and returned by reference, so the indices stored by the data
// functions keep pointing at the same families. A new entry here adds a row to every data function
// that does not pick families by name.
const std::vector<Family> &families()
{
    using Formato = ProjectsCriteria::Formato;
    static const std::vector<Family> all{
        {"projects", [] { return printProjects(atLocation<ProjectsCriteria>(), fx->connection(), Company); }},
        {"projects summarised by type",
         [] {
             auto c = atLocation<ProjectsCriteria>();
             c.grupo = ProjectsCriteria::Grupo::TipoProjecto;
             c.formato = Formato::Resumido;
             return printProjects(c, fx->connection(), Company);
         }},
        {"project prices",
         [] { return printProjectPrices(atLocation<ProjectPricesCriteria>(), fx->connection(), Company); }},
        {"projects by resource",
         [] { return printProjectsByResource(atLocation<ProjectsByResourceCriteria>(), fx->connection(), Company); }},
        {"articles by project",
         [] { return printArticlesByProject(atLocation<ArticlesByProjectCriteria>(), fx->connection(), Company); }},
        {"articles by project, list",
         [] {
             auto c = atLocation<ArticlesByProjectCriteria>();
             c.dimensiones = false;
             return printArticlesByProject(c, fx->connection(), Company);
         }},
        {"projects by phase",
         [] { return printProjectsByPhase(atLocation<ProjectsByPhaseCriteria>(), fx->connection(), Company); }},
        {"delivery form",
         [] {
             auto c = atLocation<ProjectsByPhaseCriteria>();
             c.formato = ProjectsByPhaseCriteria::Formato::FormularioEntrega;
             return printProjectsByPhase(c, fx->connection(), Company);
         }},
        {"projects by client",
         [] { return printProjectsByClient(atLocation<ProjectsByClientCriteria>(), fx->connection(), Company); }},
        {"quotations summarised",
         [] { return printQuotations(quotations(QuotationCriteria::Tipo::Resumido), fx->connection(), Company); }},
        {"quotations itemised",
         [] { return printQuotations(quotations(QuotationCriteria::Tipo::Detallado), fx->connection(), Company); }},
        {"quotations by concept",
         [] { return printQuotations(quotations(QuotationCriteria::Tipo::Concepto), fx->connection(), Company); }},
        {"quotation print", quotationPrinted},
        {"work order", workOrder},
        {"warehouse materials",
         [] {
             WarehouseMaterialsCriteria c;
             c.precioVenta = true;
             return printWarehouseMaterials(c, fx->connection(), Company, Location);
         }},
        {"inventory transactions in detail",
         [] {
             InventoryTransactionsCriteria c;
             c.formato = InventoryTransactionsCriteria::Formato::Detallado;
             return printInventoryTransactions(c, fx->connection(), Company);
         }},
        {"inventory transactions summarised",
         [] { return printInventoryTransactions({}, fx->connection(), Company); }},
        {"client list", [] { return printClientList({}, fx->connection(), Company, Location); }},
        {"resources", [] { return printMasterList(MasterList::Recursos, {}, fx->connection(), Company); }},
        {"phases", [] { return printMasterList(MasterList::Fases, {}, fx->connection(), Company); }},
        {"activities", [] { return printMasterList(MasterList::Actividades, {}, fx->connection(), Company); }},
        {"other costs", [] { return printMasterList(MasterList::OtrosCostosGastos, {}, fx->connection(), Company); }},
    };
    return all;
}

} // namespace

// Every report family printed over amounts of millions: no number, date or
// hour is cut, and no two printed texts run into each other.
class TestReportAmounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixture and all its database work are built once and shared by every slot and row.
    void initTestCase() { fx = std::make_unique<AmountsFixture>(); }
    void cleanupTestCase() { fx.reset(); }

    // One row per family, carrying the family's index into families().
    void everyValuePrintsWholeAndApart_data()
    {
        QTest::addColumn<int>("family");
        for (std::size_t i = 0; i < families().size(); ++i)
            QTest::newRow(families()[i].name) << int(i);
    }

    void everyValuePrintsWholeAndApart()
    {
        QFETCH(int, family);
        const Document d = families()[family].print();
        // A family that prints no page fails here, before any text is checked.
        QVERIFY(d.pageCount() > 0);
        // CO_REPORT_PDF_DIR keeps every family's PDF there, to be looked at.
        if (const QString keep = qEnvironmentVariable("CO_REPORT_PDF_DIR"); !keep.isEmpty())
            writePdf(d, QDir(keep).filePath(QString::fromLatin1(families()[family].name) + QStringLiteral(".pdf")));
        // The text is extracted once for the whole document, so each value is searched for across
        // all pages, not only its own page.
        const QString pdf = pdfOf(d);
        // Counts value texts. The final check fails a family that printed none, which every loop
        // below would otherwise pass without checking anything.
        int values = 0;
        for (int page = 0; page < d.pageCount(); ++page) {
            // Ink boxes of the texts already met on this page, each kept with its text for the
            // failure message. The list starts empty for each page, since texts on different pages
            // cannot overlap.
            std::vector<std::pair<QRectF, QString>> inks;
            for (const DrawOp &op : d.pages[page].ops()) {
                const QString shown = d.textOf(op, page);
                // Non-text operations and blank texts are neither checked nor kept for the overlap
                // test.
                if (op.type != DrawOp::Type::Text || shown.trimmed().isEmpty())
                    continue;
                if (isValueText(shown)) {
                    ++values;
                    // Whole, and apart from the next value: no digit runs on.
                    const QRegularExpression whole(QStringLiteral("(?<![\\d.,])") +
                                                   QRegularExpression::escape(shown.trimmed()) +
                                                   QStringLiteral("(?![\\d])"));
                    // A match needs no digit, point or comma just before the text and no digit
                    // just after it. For example, if two amounts ran together as
                    // "12,345,668.9012,345,668.90", the first one is rejected because a digit
                    // follows it. A text cut to "2,345,668.90" and printed right after a stray "1"
                    // is rejected because a digit precedes it.
                    QVERIFY2(pdf.contains(whole), qPrintable(shown + QStringLiteral(" not whole in the PDF")));
                }
                const QRectF ink = inkRect(op, shown);
                // Only the horizontal extent is bounded, with a hundredth of a unit of slack for
                // rounding on each side.
                QVERIFY2(ink.left() >= -0.01 && ink.right() <= d.setup.size().width() + 0.01, qPrintable(shown));
                for (const auto &[other, text] : inks) {
                    const QRectF both = ink.intersected(other);
                    // Boxes that only touch, or overlap by less than 0.1 in either direction,
                    // pass; texts that share an edge are not reported.
                    QVERIFY2(both.width() < 0.1 || both.height() < 0.1,
                             qPrintable(QStringLiteral("\"%1\" runs into \"%2\" on page %3")
                                            .arg(shown, text)
                                            .arg(page + 1)));
                }
                // Added after the comparisons, so a text is never compared with itself.
                inks.emplace_back(ink, shown);
            }
        }
        QVERIFY(values > 0);
    }

    // The amounts of a column (values right-aligned on one edge: a line's,
    // a quotation's, their sums) print in one size, never some of them
    // shrunk beside the others.
    void amountColumnsKeepOneSize_data()
    {
        // Only names that start with "quotations " (with the space) get a row. That gives the
        // three quotation listings and leaves out "quotation print".
        QTest::addColumn<int>("family");
        for (std::size_t i = 0; i < families().size(); ++i)
            if (QByteArray(families()[i].name).startsWith("quotations "))
                QTest::newRow(families()[i].name) << int(i);
    }

    void amountColumnsKeepOneSize()
    {
        QFETCH(int, family);
        const Document d = families()[family].print();
        // For example, an amount whose right edge lies at 180.04 is filed under 1800. Right edges
        // that round to the same tenth form one column.
        QHash<qint64, double> sizes; // by right edge, in tenths of a millimetre
        int amounts = 0;
        for (int page = 0; page < d.pageCount(); ++page)
            for (const DrawOp &op : d.pages[page].ops()) {
                const QString shown = d.textOf(op, page);
                // Only right-aligned value texts containing a point count as amounts; value texts
                // without a point are left out.
                if (op.type != DrawOp::Type::Text || !(op.alignment & Qt::AlignRight) || !shown.contains(u'.')
                    || !isValueText(shown))
                    continue;
                ++amounts;
                const qint64 edge = qRound64(op.rect.right() * 10);
                // The first amount met at an edge has no entry yet, so it is compared with its own
                // size. It always passes and fixes the column's size for the amounts that follow.
                const double size = sizes.value(edge, op.font.pointSizeF());
                QVERIFY2(qFuzzyCompare(size, op.font.pointSizeF()),
                         qPrintable(QStringLiteral("%1 at %2 points on page %3, its column at %4")
                                        .arg(shown)
                                        .arg(op.font.pointSizeF())
                                        .arg(page + 1)
                                        .arg(size)));
                sizes.insert(edge, size);
            }
        // Fails a family that printed no amount at all.
        QVERIFY(amounts > 0);
    }

    // Each row pairs a family with amounts its PDF text must contain. In the inventory
    // transactions every line is worth Amount: one transaction's two lines give 24,691,337.80; the
    // five transactions of location 01 give ten lines, or 123,456,689.00; the four of location 02
    // give eight lines, or 98,765,351.20.
    void theAmountsReachThePage_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QStringList>("amounts");
        // Adds a row for the family whose name matches exactly. A misspelt name adds no row, so
        // that case goes untried without failing.
        const auto row = [](const char *name, const QStringList &amounts) {
            for (std::size_t i = 0; i < families().size(); ++i)
                if (qstrcmp(families()[i].name, name) == 0)
                    QTest::newRow(name) << int(i) << amounts;
        };
        row("project prices", {Amount});
        // 112,345,668.90 is the value the fixture gives the stored quotation totals. 98,765,351.20
        // is eight times Amount.
        row("quotations summarised", {QStringLiteral("112,345,668.90"), QStringLiteral("98,765,351.20")});
        row("quotations itemised", {Amount});
        row("quotation print", {Amount, QStringLiteral("112,345,668.90")});
        row("warehouse materials", {Amount});
        // Nine transactions of two lines each: 222,222,040.20 in all, split
        // by location into the five of the main office and the four of the other.
        row("inventory transactions summarised",
            {QStringLiteral("24,691,337.80"), QStringLiteral("123,456,689.00"), QStringLiteral("98,765,351.20")});
    }

    void theAmountsReachThePage()
    {
        QFETCH(int, family);
        QFETCH(QStringList, amounts);
        // This is a plain containment check, unlike the whole-value check, so an amount also
        // passes when it appears inside a longer number.
        const QString pdf = pdfOf(families()[family].print());
        for (const QString &amount : amounts)
            QVERIFY2(pdf.contains(amount), qPrintable(amount));
    }
};

QTEST_MAIN(TestReportAmounts)
#include "tst_report_amounts.moc"
