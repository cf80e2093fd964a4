/*
 * Tests the report engine. layoutReport turns a Report of bands, groups and elements, together
 * with TableRows, into a Document of Pages that hold DrawOps. Tests read the result back through
 * pageText, find and ops, render it with paintPage into a QImage to look for ink, or write it with
 * writePdf and read it again through pdfText. The helpers in the anonymous namespace build a
 * grouped order report, its rows and one-element sheets. Now fixes the clock, so dates and times
 * print predictably.
 */
#include "pdftext.h"

#include "platform/db/errors.h"
#include "platform/report/engine.h"
#include "platform/report/format.h"
#include "platform/report/paint.h"

#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// Printed by the date and time variables as "13/12/2026" and "10:30:15".
const QDateTime Now(QDate(2026, 12, 13), QTime(10, 30, 15));

// Orders in groups: group, item, amount.
TableRows orders(const QList<std::tuple<QString, QString, double>> &lines)
{
    // The fourth column, "otro", holds "otro " plus the item, for tests that re-bind an element to
    // it.
    TableRows rows({QStringLiteral("grupo"), QStringLiteral("item"), QStringLiteral("monto"), QStringLiteral("otro")});
    for (const auto &[grupo, item, monto] : lines)
        rows.append({grupo, item, monto, QString(QStringLiteral("otro ") + item)});
    return rows;
}

// A half sheet with a page header, one group with count and sum in its
// footer, the detail line and the report's totals.
Report groupedReport()
{
    Report r;
    r.page = PageSetup::halfLetter();
    r.pageHeader.add(label(QStringLiteral("titulo"), {0, 0, 100, 5}, QStringLiteral("Pedidos")));
    r.pageHeader.height = 10;
    // The footer calcs pass "grupo" as their group, so they restart for each group. The summary
    // calcs pass an empty group and run over the whole report.
    Group &g = r.addGroup(QStringLiteral("grupo"), QStringLiteral("grupo"));
    g.header.add(dataText(QStringLiteral("cabecera"), {0, 0, 100, 5}, QStringLiteral("grupo")));
    g.header.height = 5;
    g.footer.add(label(QStringLiteral("pie"), {0, 0, 20, 5}, QStringLiteral("Total")));
    g.footer.add(calc(QStringLiteral("cuenta"), {20, 0, 20, 5}, CalcKind::Count, QStringLiteral("item"),
                      QStringLiteral("grupo"), QStringLiteral("###,##0")));
    g.footer.add(calc(QStringLiteral("suma"), {40, 0, 30, 5}, CalcKind::Sum, QStringLiteral("monto"),
                      QStringLiteral("grupo"), QStringLiteral("#,###,##0.00")));
    g.footer.height = 5;
    r.detail.add(dataText(QStringLiteral("item"), {0, 0, 60, 5}, QStringLiteral("item")));
    r.detail.height = 5;
    r.summary.add(label(QStringLiteral("fin"), {0, 0, 20, 5}, QStringLiteral("General")));
    r.summary.add(calc(QStringLiteral("cuentaTotal"), {20, 0, 20, 5}, CalcKind::Count, QStringLiteral("item"), QString(),
                       QStringLiteral("###,##0")));
    r.summary.add(calc(QStringLiteral("sumaTotal"), {40, 0, 30, 5}, CalcKind::Sum, QStringLiteral("monto"), QString(),
                       QStringLiteral("#,###,##0.00")));
    r.summary.height = 5;
    return r;
}

QStringList allLines(const Document &d)
{
    // Page breaks and blank lines disappear, so expected lists read straight through the document.
    QStringList lines;
    for (int p = 0; p < d.pageCount(); ++p)
        lines << d.pageText(p).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}

// The page a text first shows on, -1 when nowhere.
int pageOf(const Document &d, const QString &text)
{
    const QList<SearchHit> hits = d.find(text);
    return hits.isEmpty() ? -1 : hits.first().page;
}

bool inked(const QImage &image, const QRect &area)
{
    // The rectangle is scanned inclusively, and any pixel greyer than 160 counts as ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

QImage rendered(const Document &d, int page, double k = 8)
{
    const QSizeF mm = d.setup.size();
    // The image holds k pixels per millimetre of the page size.
    QImage image(int(mm.width() * k), int(mm.height() * k), QImage::Format_RGB32);
    // k × 1000 dots per metre makes logicalDpiX equal k × 25.4, so the scale passed to paintPage
    // comes back to k. For k = 8 that is 8000 dpm, 203.2 dpi and 8 px/mm.
    image.setDotsPerMeterX(int(k * 1000));
    image.setDotsPerMeterY(int(k * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, d, page, image.logicalDpiX() / 25.4);
    return image;
}

QRect pixels(const QRectF &mm, double k = 8)
{
    // The aligned rectangle is shrunk by one pixel on each side, so edge pixels shared with the
    // surroundings are not scanned.
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k).toAlignedRect().adjusted(1, 1, -1, -1);
}

// A half sheet whose detail band prints one element over a single row.
Document oneElement(Element e, double height, const QString &field, const QVariant &value)
{
    Report r;
    r.page = PageSetup::halfLetter();
    r.detail.add(std::move(e));
    r.detail.height = height;
    TableRows rows({field});
    // A single row, so the detail band prints once.
    rows.append({value});
    return layoutReport(r, rows, Now);
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A page keeps its operations compactly and gives every field of each
    // back as it was laid out, on a page made before the layout's styles grew.
    void aPageGivesBackItsOperationsAsLaidOut()
    {
        // Both pages share one PageStyles. The first page is built before the second adds its font
        // and colour.
        auto styles = std::make_shared<PageStyles>();
        const auto text = [](const QString &t, const QRectF &r) {
            DrawOp op;
            op.text = t;
            op.rect = r;
            return op;
        };
        std::vector<DrawOp> first{text(QStringLiteral("Ñandú 1,234.50"), {10.1, 20.2, 30.3, 4.4}),
                                  text(QStringLiteral("Página %1 de %2"), {40.5, 20.2, 30.3, 4.4})};
        // A page variable keeps its text as a pattern with placeholders, as laid out.
        first[1].pageVariable = true;
        first[1].alignment = Qt::AlignRight | Qt::AlignVCenter;
        const Page early(first, styles);

        QFont bold(QStringLiteral("DejaVu Sans"));
        bold.setPointSizeF(7.3);
        bold.setBold(true);
        // The second page mixes characters outside Latin-1, a text 70000 characters long and an
        // empty text, beside line, rectangle, check box and barcode operations.
        std::vector<DrawOp> second{text(QStringLiteral("€ 5 日本"), {1.25, 2.5, 3.75, 5.0}),
                                   text(QString(70000, u'x'), {1.25, 2.5, 100, 5.0}), text(QString(), {0, 9, 1, 5.0})};
        second[0].font = bold;
        second[0].color = QColor(10, 20, 30, 40);
        second[0].wrap = true;
        second[1].foldKey = QStringLiteral("servicios#12");
        DrawOp line;
        line.type = DrawOp::Type::Line;
        line.rect = {5, 6, 100, 0};
        line.lineStyle = LineStyle::Dashed;
        line.penWidth = 0.5;
        DrawOp box;
        box.type = DrawOp::Type::Rectangle;
        box.rect = {5, 6, 100, 20};
        box.fill = QColor(Qt::yellow);
        box.radius = 1.5;
        DrawOp check;
        check.type = DrawOp::Type::CheckBox;
        check.rect = {7, 8, 4, 4};
        check.checkStyle = CheckStyle::XMark;
        check.checked = true;
        DrawOp bars;
        bars.type = DrawOp::Type::Barcode;
        bars.rect = {7, 8, 40, 10};
        bars.text = QStringLiteral("SS-000041");
        second.insert(second.end(), {line, box, check, bars});
        const Page late(second, styles);

        // Each page's ops must come back field by field as given, including the font's resolve
        // mask, which records which properties were set explicitly.
        for (const auto &[page, ops] : {std::pair{&early, &first}, std::pair{&late, &second}}) {
            const std::vector<DrawOp> back = page->ops();
            QCOMPARE(back.size(), ops->size());
            for (std::size_t i = 0; i < back.size(); ++i) {
                const DrawOp &a = back[i];
                const DrawOp &b = (*ops)[i];
                QCOMPARE(a.type, b.type);
                QCOMPARE(a.rect, b.rect);
                QCOMPARE(a.text, b.text);
                QCOMPARE(a.font, b.font);
                QCOMPARE(a.font.resolveMask(), b.font.resolveMask());
                QCOMPARE(a.color, b.color);
                QCOMPARE(a.alignment, b.alignment);
                QCOMPARE(a.wrap, b.wrap);
                QCOMPARE(a.lineStyle, b.lineStyle);
                QCOMPARE(a.penWidth, b.penWidth);
                QCOMPARE(a.fill, b.fill);
                QCOMPARE(a.radius, b.radius);
                QCOMPARE(a.checkStyle, b.checkStyle);
                QCOMPARE(a.checked, b.checked);
                QCOMPARE(a.pageVariable, b.pageVariable);
                QCOMPARE(a.foldKey, b.foldKey);
            }
        }
        // A default-constructed Page has no ops.
        QVERIFY(Page().ops().empty());
    }

    void groupBreaksWithCountsAndSums_data()
    {
        QTest::addColumn<bool>("detailShown");
        QTest::newRow("detail") << true;
        QTest::newRow("summary format, detail hidden") << false;
    }

    void groupBreaksWithCountsAndSums()
    {
        QFETCH(bool, detailShown);
        Report r = groupedReport();
        // With the detail band hidden, group headers, footers and the summary still print.
        r.detail.visible = detailShown;
        const TableRows rows = orders({{"A", "a1", 10.5}, {"A", "a2", 4.5}, {"B", "b1", 100},
                                       {"C", "c1", 1000.25}, {"C", "c2", 1}});
        const Document d = layoutReport(r, rows, Now);
        // Group sums: A gives 10.5 + 4.5 = 15.00 and B gives 100.00. C gives 1,000.25 + 1 =
        // 1,001.25, and the summary totals 5 items and 1,116.25.
        QStringList expected{"Pedidos", "A"};
        if (detailShown)
            expected << "a1" << "a2";
        expected << "Total" << "2" << "15.00" << "B";
        if (detailShown)
            expected << "b1";
        expected << "Total" << "1" << "100.00" << "C";
        if (detailShown)
            expected << "c1" << "c2";
        expected << "Total" << "2" << "1,001.25" << "General" << "5" << "1,116.25";
        QCOMPARE(allLines(d), expected);
        // The outline holds one entry per group.
        QCOMPARE(d.outline.size(), 3);
        QCOMPARE(d.outline[2].title, QStringLiteral("C"));
    }

    void emptyRowsPrintHeadersAndZeroTotals()
    {
        Report r = groupedReport();
        const Document d = layoutReport(r, orders({}), Now);
        QCOMPARE(d.pageCount(), 1);
        // With no rows, no group header or footer prints, and the summary shows a count of 0 and a
        // sum of 0.00.
        QCOMPARE(allLines(d), (QStringList{"Pedidos", "General", "0", "0.00"}));
    }

    void keepTogetherMovesAGroupToTheNextPage_data()
    {
        QTest::addColumn<bool>("keepTogether");
        QTest::addColumn<int>("pageOfB");
        QTest::newRow("kept together") << true << 1;
        QTest::newRow("free to break") << false << 0;
    }

    void keepTogetherMovesAGroupToTheNextPage()
    {
        QFETCH(bool, keepTogether);
        QFETCH(int, pageOfB);
        Report r = groupedReport();
        r.groups[0].keepTogether = keepTogether;
        // Half sheet: 117 mm of body below the 10 mm header. Group A takes
        // 5 + 18 x 5 + 5 = 100 mm; group B needs 35 mm, where 17 are left.
        QList<std::tuple<QString, QString, double>> lines;
        for (int i = 0; i < 18; ++i)
            lines.append({"A", QStringLiteral("a%1").arg(i), 1});
        for (int i = 0; i < 5; ++i)
            lines.append({"B", QStringLiteral("b%1").arg(i), 1});
        const Document d = layoutReport(r, orders(lines), Now);
        // Kept together, B moves wholly to page 1. Free to break, it starts on page 0, in the 17
        // mm left.
        QCOMPARE(pageOf(d, QStringLiteral("b0")), pageOfB);
        QCOMPARE(d.outline[1].page, pageOfB);
        // Either way, B's last row falls on page 1.
        QCOMPARE(pageOf(d, QStringLiteral("b4")), 1);
        QCOMPARE(d.pageText(1).split(u'\n').first(), QStringLiteral("Pedidos")); // the header repeats
    }

    void memoStretchesItsBandAcrossAPageBreak()
    {
        Report r;
        r.page = PageSetup::halfLetter();
        r.pageHeader.add(label(QStringLiteral("titulo"), {0, 0, 100, 5}, QStringLiteral("Notas")));
        r.pageHeader.height = 8;
        r.detail.add(dataText(QStringLiteral("item"), {0, 0, 30, 5}, QStringLiteral("item")));
        r.detail.add(memo(QStringLiteral("nota"), {35, 0, 60, 5}, QStringLiteral("otro")));
        // The band is declared 6 mm high, but the memo grows it to hold every line.
        r.detail.height = 6;
        QStringList words;
        for (int i = 0; i < 300; ++i)
            words << QStringLiteral("palabra%1").arg(i, 3, 10, QChar(u'0'));
        TableRows rows({QStringLiteral("item"), QStringLiteral("otro")});
        rows.append({QStringLiteral("primero"), QStringLiteral("corta")});
        rows.append({QStringLiteral("segundo"), words.join(u' ')});
        rows.append({QStringLiteral("tercero"), QStringLiteral("corta")});
        const Document d = layoutReport(r, rows, Now);

        const QStringList wrapped = wrapText(font(8), words.join(u' '), 60);
        // 127 mm is the half sheet's body, the 117 mm below the header plus its 10 mm.
        QVERIFY(wrapped.size() * lineHeight(font(8)) > 127); // longer than a page
        QVERIFY(d.pageCount() >= 2);
        // Every line once, in order, the band starting on the first page.
        QStringList printed;
        // Only the memo's words start with "palabra", so this collects the memo lines from every
        // page.
        for (const QString &l : allLines(d))
            if (l.startsWith(QStringLiteral("palabra")))
                printed << l;
        QCOMPARE(printed, wrapped);
        QCOMPARE(pageOf(d, QStringLiteral("segundo")), 0);
        QCOMPARE(pageOf(d, QStringLiteral("palabra000")), 0);
        QCOMPARE(pageOf(d, QStringLiteral("palabra299")), d.pageCount() - 1);
        // The next row follows the memo's last line on its page.
        const QList<SearchHit> last = d.find(QStringLiteral("palabra299"));
        const QList<SearchHit> next = d.find(QStringLiteral("tercero"));
        QCOMPARE(next.first().page, last.first().page);
        // The 0.01 mm tolerance absorbs floating-point rounding.
        QVERIFY(next.first().rect.top() >= last.first().rect.bottom() - 0.01);
        // Nothing runs past the bottom margin.
        for (const Page &p : d.pages)
            for (const DrawOp &op : p.ops())
                QVERIFY2(op.rect.bottom() <= 139.7 - 6.35 + 0.01, qPrintable(op.text));
    }

    void pageOfPages()
    {
        Report r = groupedReport();
        r.pageFooter.add(systemVariable(QStringLiteral("pagina"), {0, 0, 60, 5}, SystemVariable::PageOfPages));
        r.pageFooter.add(systemVariable(QStringLiteral("fecha"), {60, 0, 30, 5}, SystemVariable::Date));
        r.pageFooter.add(systemVariable(QStringLiteral("hora"), {90, 0, 30, 5}, SystemVariable::Time));
        r.pageFooter.height = 5;
        QList<std::tuple<QString, QString, double>> lines;
        // i / 10 puts the 50 rows in five groups of ten, G0 to G4.
        for (int i = 0; i < 50; ++i)
            lines.append({QStringLiteral("G%1").arg(i / 10), QStringLiteral("x%1").arg(i), 1});
        const Document d = layoutReport(r, orders(lines), Now);
        QVERIFY(d.pageCount() >= 3);
        const QString count = QString::number(d.pageCount());
        QVERIFY(d.pageText(0).contains(QStringLiteral("Página 1 de ") + count));
        // Page-of-pages needs the final page count, so the last page reads "Página N de N".
        QVERIFY(d.pageText(d.pageCount() - 1).contains(QStringLiteral("Página %1 de %1").arg(count)));
        QVERIFY(d.pageText(0).contains(QStringLiteral("13/12/2026")));
        QVERIFY(d.pageText(0).contains(QStringLiteral("10:30:15")));
        // The footer sits at the bottom of every page, the body above it.
        for (const Page &p : d.pages)
            for (const DrawOp &op : p.ops())
                QVERIFY(op.rect.bottom() <= 139.7 - 6.35 + 0.01);
    }

    void displayPatterns_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("count") << QVariant(1234567) << "###,##0" << "1,234,567";
        QTest::newRow("zero count") << QVariant(0) << "###,##0" << "0";
        QTest::newRow("money") << QVariant(1234.5) << "#,###,##0.00" << "1,234.50";
        // -1,234.567 rounds half away from zero to -1,234.57.
        QTest::newRow("negative rounded") << QVariant(-1234.567) << "#,###,##0.00" << "-1,234.57";
        // A numeric value held as text is formatted as a number.
        QTest::newRow("numeric as text") << QVariant(QStringLiteral("1300.00")) << "###,###,##0.00" << "1,300.00";
        QTest::newRow("no grouping") << QVariant(1234.5) << "0.0" << "1234.5";
        QTest::newRow("date") << QVariant(QDate(2025, 3, 10)) << "dd/mm/yyyy" << "10/03/2025";
        // An ISO date held as text takes the date pattern, as a date would.
        QTest::newRow("date kept as text") << QVariant(QStringLiteral("2025-03-10")) << "dd/mm/yyyy" << "10/03/2025";
        QTest::newRow("date without pattern") << QVariant(QDate(2025, 3, 10)) << "" << "10/03/2025";
        // A null prints as an empty text, whatever the pattern.
        QTest::newRow("null") << QVariant() << "###,##0" << "";
        QTest::newRow("plain number") << QVariant(0.5) << "" << "0.5";
        QTest::newRow("text") << QVariant(QStringLiteral("Ventanas")) << "" << "Ventanas";
    }

    void displayPatterns()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(displayText(value, pattern), expected);
    }

    void checkBoxStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("fromField");
        // Without a field, the element's checked property decides.
        QTest::addColumn<bool>("checked");      // the property, without a field
        QTest::addColumn<QString>("fieldText"); // the field's text, with one
        // With a field, its text equal to booleanTrue checks the box. With no texts, any non-empty
        // text checks it. With only booleanFalse, any text other than it checks it.
        QTest::addColumn<QString>("booleanTrue");
        QTest::addColumn<QString>("booleanFalse");
        QTest::addColumn<bool>("expectChecked");
        QTest::addColumn<bool>("expectInk");
        const int inBox = int(CheckStyle::CheckInBox), xBox = int(CheckStyle::XInBox);
        const int tick = int(CheckStyle::CheckMark), cross = int(CheckStyle::XMark);
        QTest::newRow("new box: ticked") << inBox << false << true << "" << "True" << "False" << true << true;
        QTest::newRow("empty box") << inBox << false << false << "" << "True" << "False" << false << true;
        QTest::newRow("x in box") << xBox << false << true << "" << "True" << "False" << true << true;
        QTest::newRow("tick") << tick << false << true << "" << "True" << "False" << true << true;
        // Unchecked tick and cross styles draw nothing. The boxed styles always draw their frame.
        QTest::newRow("tick unchecked is blank") << tick << false << false << "" << "True" << "False" << false << false;
        QTest::newRow("cross unchecked is blank") << cross << false << false << "" << "True" << "False" << false << false;
        QTest::newRow("field S is true") << inBox << true << false << "S" << "S" << "False" << true << true;
        QTest::newRow("field N is not") << tick << true << true << "N" << "S" << "False" << false << false;
        QTest::newRow("no texts: any text") << tick << true << false << "x" << "" << "" << true << true;
        QTest::newRow("no texts: empty") << tick << true << true << "" << "" << "" << false << false;
        QTest::newRow("only false text: other") << cross << true << false << "S" << "" << "N" << true << true;
        QTest::newRow("only false text: false") << cross << true << true << "N" << "" << "N" << false << false;
    }

    void checkBoxStyles()
    {
        QFETCH(int, style);
        QFETCH(bool, fromField);
        QFETCH(bool, checked);
        QFETCH(QString, fieldText);
        QFETCH(QString, booleanTrue);
        QFETCH(QString, booleanFalse);
        QFETCH(bool, expectChecked);
        QFETCH(bool, expectInk);
        Element box = checkBox(QStringLiteral("caja"), {10, 2, 6.35, 6.35}, CheckStyle(style));
        // In the row "field S is true", checked is false and the box is still checked, so a field
        // overrides the property.
        box.checked = checked;
        if (fromField)
            box.field = QStringLiteral("marca");
        box.booleanTrue = booleanTrue;
        box.booleanFalse = booleanFalse;
        const Document d = oneElement(box, 10, QStringLiteral("marca"), fieldText);
        // The check box is the only op on the page.
        QCOMPARE(d.pages[0].ops().size(), std::size_t(1));
        const DrawOp op = d.pages[0].ops()[0];
        QCOMPARE(op.checked, expectChecked);
        // Ink is looked for inside the op's own rectangle, shrunk by a pixel.
        QCOMPARE(inked(rendered(d, 0), pixels(op.rect)), expectInk);
    }

    void hooksSwitchTextsVisibilityAndFields()
    {
        Report r = groupedReport();
        r.detail.add(label(QStringLiteral("nota"), {60, 0, 40, 5}, QString()));
        // Runs before each detail row with that row's index and sets the text of the "nota" label.
        r.detail.beforePrint = [](Report &layout, const RowSource &rows, int row) {
            layout.setText(QStringLiteral("nota"), QStringLiteral("fila %1 de %2").arg(row).arg(rows.text(row, "grupo")));
        };
        // Only the group sum is hidden. The summary's "sumaTotal" still prints 3.00.
        r.setVisible(QStringLiteral("suma"), false); // an option hides an element
        // Re-binding makes the item print as "otro a1".
        r.at(QStringLiteral("item")).field = QStringLiteral("otro"); // a data text re-bound to another column
        // A band is hidden by name, so "Pedidos" never prints.
        r.setVisible(QStringLiteral("pageHeader"), false); // and a band
        const Document d = layoutReport(r, orders({{"A", "a1", 1}, {"B", "b1", 2}}), Now);
        QCOMPARE(allLines(d), (QStringList{"A", "otro a1", "fila 0 de A", "Total", "1", "B", "otro b1", "fila 1 de B",
                                           "Total", "1", "General", "2", "3.00"}));
    }

    void subReportPrintsTheRowsOfItsOwnSource()
    {
        auto lines = std::make_shared<TableRows>(QStringList{QStringLiteral("pedido"), QStringLiteral("linea")});
        lines->append({1, QStringLiteral("línea 1a")});
        lines->append({1, QStringLiteral("línea 1b")});
        lines->append({2, QStringLiteral("línea 2a")});
        auto sub = std::make_shared<Report>();
        sub->detail.add(dataText(QStringLiteral("linea"), {5, 0, 60, 5}, QStringLiteral("linea")));
        sub->detail.height = 5;
        sub->summary.add(calc(QStringLiteral("lineas"), {5, 0, 20, 5}, CalcKind::Count, QStringLiteral("linea"), {},
                              QStringLiteral("###,##0")));
        sub->summary.height = 5;

        Report r;
        r.page = PageSetup::letter(false);
        r.detail.add(dataText(QStringLiteral("pedido"), {0, 0, 40, 5}, QStringLiteral("nombre")));
        Element sr;
        sr.kind = ElementKind::SubReport;
        sr.name = QStringLiteral("lineas");
        // A zero height, so the sub-report's rows alone set how much room it takes.
        sr.rect = {0, 5, 100, 0};
        sr.subReport = sub;
        // Called for each master row; it picks the lines whose pedido equals that row's numero.
        sr.subRows = [lines](const RowSource &master, int row) {
            auto mine = std::make_shared<TableRows>(lines->fields());
            for (int i = 0; i < lines->rowCount(); ++i)
                if (lines->value(i, 0) == master.value(row, QStringLiteral("numero")))
                    mine->append({lines->value(i, 0), lines->value(i, 1)});
            return mine;
        };
        r.detail.add(sr);
        r.detail.height = 5;
        TableRows orders({QStringLiteral("numero"), QStringLiteral("nombre")});
        orders.append({1, QStringLiteral("Pedido 1")});
        orders.append({2, QStringLiteral("Pedido 2")});
        const Document d = layoutReport(r, orders, Now);
        // Each order is followed by its own lines and by the sub-report's count: 2 for order 1 and
        // 1 for order 2.
        QCOMPARE(allLines(d), (QStringList{"Pedido 1", "línea 1a", "línea 1b", "2", "Pedido 2", "línea 2a", "1"}));
    }

    void valuesPrintWhole_data()
    {
        QTest::addColumn<int>("kind"); // 0 data text, 1 sum, 2 time, 3 date, 4 label set in code
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("neighbour"); // a text right beside the box on its aligned side
        QTest::addColumn<QString>("expected");
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int centre = Qt::AlignCenter;
        QTest::newRow("amount, shrinks") << 0 << 18.0 << right << false << "12,345,668.90";
        QTest::newRow("amount, widens left") << 0 << 12.0 << right << false << "12,345,668.90";
        QTest::newRow("amount, neighbour on the left") << 0 << 12.0 << right << true << "12,345,668.90";
        QTest::newRow("amount left-aligned, widens right") << 0 << 12.0 << left << false << "12,345,668.90";
        QTest::newRow("amount left-aligned, neighbour on the right") << 0 << 12.0 << left << true << "12,345,668.90";
        QTest::newRow("amount centred") << 0 << 10.0 << centre << false << "12,345,668.90";
        // Nine rows of 12,345,668.90 sum to 111,111,020.10.
        QTest::newRow("total above a hundred million") << 1 << 15.0 << right << true << "111,111,020.10";
        QTest::newRow("hour") << 2 << 7.0 << left << true << "10:30:15";
        QTest::newRow("date") << 3 << 9.0 << left << false << "13/12/2026";
        QTest::newRow("label computed in code") << 4 << 8.0 << right << true << "-1,234,567.89";
    }

    void valuesPrintWhole()
    {
        QFETCH(int, kind);
        QFETCH(double, width);
        QFETCH(int, alignment);
        QFETCH(bool, neighbour);
        QFETCH(QString, expected);
        const auto align = Qt::Alignment(alignment);
        const double x = 60;
        const QRectF box(x, 0, width, 5);
        Element e;
        switch (kind) {
        case 0:
            e = dataText(QStringLiteral("valor"), box, QStringLiteral("monto"), {}, align, QStringLiteral("#,###,##0.00"));
            break;
        case 1:
            e = calc(QStringLiteral("valor"), box, CalcKind::Sum, QStringLiteral("monto"), QString(),
                     QStringLiteral("###,###,##0.00"), {}, align);
            break;
        case 2:
        case 3:
            e = systemVariable(QStringLiteral("valor"), box, kind == 2 ? SystemVariable::Time : SystemVariable::Date, {},
                               align);
            break;
        default:
            e = label(QStringLiteral("valor"), box, expected, {}, align);
        }
        Report r;
        r.page = PageSetup::halfLetter();
        // Right and centred values widen to their left, so the neighbour is placed there.
        // Left-aligned values widen to the right.
        const bool onTheLeft = (align & Qt::AlignRight) || (align & Qt::AlignHCenter);
        Band &band = kind == 1 ? r.summary : r.detail;
        band.add(std::move(e));
        if (neighbour)
            band.add(label(QStringLiteral("vecino"), onTheLeft ? QRectF(x - 30, 0, 30, 5) : QRectF(x + width, 0, 30, 5),
                           QStringLiteral("Vecino de texto largo que llena"), {},
                           onTheLeft ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        band.height = 5;
        TableRows rows({QStringLiteral("monto")});
        // The sum case needs nine rows to reach its total. The other cases need one.
        for (int i = 0; i < (kind == 1 ? 9 : 1); ++i)
            rows.append({12345668.90});
        const Document d = layoutReport(r, rows, Now);

        QList<const DrawOp *> texts;
        const DrawOp *value = nullptr;
        const std::vector<DrawOp> ops = d.pages[0].ops();
        for (const DrawOp &op : ops)
            if (op.type == DrawOp::Type::Text && !op.text.isEmpty()) {
                texts << &op;
                if (op.text == expected)
                    value = &op;
            }
        // When the value is missing, the first printed text is shown in the failure message.
        QVERIFY2(value, qPrintable(texts.size() ? texts.first()->text : QString()));
        const QRectF ink = inkRect(*value, value->text);
        // Whole on the sheet, and clear of every other text.
        QVERIFY(ink.left() >= d.setup.marginLeft - 0.01);
        QVERIFY(ink.right() <= d.setup.size().width() - d.setup.marginRight + 0.01);
        for (const DrawOp *other : texts)
            if (other != value)
                QVERIFY2(!ink.intersects(inkRect(*other, other->text)), qPrintable(other->text));
        // The text ends where the box says: widened only on its aligned side.
        if (align & Qt::AlignRight)
            QCOMPARE(ink.right(), box.right() + d.setup.marginLeft);
        else if (!(align & Qt::AlignHCenter))
            QCOMPARE(ink.left(), box.left() + d.setup.marginLeft);
        // With room beside it a value keeps at least the floor of its size.
        if (!neighbour)
            QVERIFY(value->font.pointSizeF() >= 8 * 0.8 - 0.001);
        else
            QVERIFY(value->font.pointSizeF() < 8);
    }

    void textsWiderThanTheirPlaceSaySo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "Corta" << 30.0 << "Corta";
        QTest::newRow("cut") << "Una descripción demasiado larga para su columna" << 15.0 << "";
        // A code with letters is treated as text, so it is cut with an ellipsis rather than
        // widened.
        QTest::newRow("code with letters is a text") << "SS-000123456789" << 8.0 << "";
    }

    void textsWiderThanTheirPlaceSaySo()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, shown);
        const Document d = oneElement(dataText(QStringLiteral("item"), {0, 0, width, 5}, QStringLiteral("item")), 5,
                                      QStringLiteral("item"), text);
        const QString printed = d.pages[0].ops()[0].text;
        // An empty shown value means the text must be cut.
        if (!shown.isEmpty()) {
            QCOMPARE(printed, shown);
            return;
        }
        // A cut text keeps a prefix of the original, ends in "…" and fits the width at the 8-point
        // font.
        QVERIFY(printed.endsWith(u'…'));
        QVERIFY(printed.size() > 2);
        QVERIFY(text.startsWith(printed.chopped(1)));
        QVERIFY(textWidth(font(8), printed) <= width + 0.01);
    }

    void wrappingKeepsBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("centred by leading blanks") << "      Orden de Trabajo" << 200.0
                                                   << QStringList{"      Orden de Trabajo"};
        QTest::newRow("two blanks after a code") << "Cliente: 7  María Pérez" << 200.0
                                                 << QStringList{"Cliente: 7  María Pérez"};
        // A line holding one space is kept as " " and not dropped.
        QTest::newRow("blank line of one space") << "a\n \nb" << 200.0 << QStringList{"a", " ", "b"};
        // Breaking at the last blank that fits keeps the two blanks inside "uno  dos".
        QTest::newRow("broken at the last blank that fits") << "uno  dos tres" << 14.0
                                                            << QStringList{"uno  dos", "tres"};
        // A word wider than the line is split into pieces that join back into the word.
        QTest::newRow("a word wider than the line") << "abcdefghijklmnop" << 10.0 << QStringList();
    }

    void wrappingKeepsBlanks()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        const QStringList wrapped = wrapText(font(8), text, width);
        // Every line must fit the width in every case.
        for (const QString &line : wrapped)
            QVERIFY(textWidth(font(8), line) <= width + 0.01);
        if (lines.isEmpty()) {
            QVERIFY(wrapped.size() > 1);
            QCOMPARE(wrapped.join(QString()), text);
        } else {
            QCOMPARE(wrapped, lines);
        }
    }

    void memoSitsOnTheBaselineOfTheTextsBesideIt()
    {
        Report r;
        r.page = PageSetup::halfLetter();
        r.detail.add(label(QStringLiteral("etiqueta"), {0, 0, 30, 4.5}, QStringLiteral("Observación:")));
        r.detail.add(memo(QStringLiteral("nota"), {32, 0, 40, 4.5}, QStringLiteral("nota")));
        r.detail.height = 4.5;
        TableRows rows({QStringLiteral("nota")});
        rows.append({QStringLiteral("Primera línea de la nota que sigue en una segunda")});
        const Document d = layoutReport(r, rows, Now);
        const std::vector<DrawOp> ops = d.pages[0].ops();
        QVERIFY(ops.size() >= 3);
        // ops[0] is the label and ops[1] the memo's first line, whose ink top must match the
        // label's. ops[2], the memo's second line, must start below the first.
        QCOMPARE(inkRect(ops[1], ops[1].text).top(), inkRect(ops[0], ops[0].text).top());
        QVERIFY(inkRect(ops[2], ops[2].text).top() >= inkRect(ops[1], ops[1].text).bottom());
    }

    void searchIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("searched");
        QTest::addColumn<int>("hits");
        QTest::newRow("as printed") << "Ramón" << 1;
        QTest::newRow("without the accent") << "Ramon" << 1;
        QTest::newRow("upper case without accents") << "RAMON SANTANA" << 1;
        // The match ignores accents on both sides, so "Pérez" finds "Luis Perez".
        QTest::newRow("accent where the text has none") << "Pérez" << 1;
        QTest::newRow("another name") << "Ramos" << 0;
    }

    void searchIgnoresCaseAndAccents()
    {
        QFETCH(QString, searched);
        QFETCH(int, hits);
        Report r;
        r.detail.add(dataText(QStringLiteral("nombre"), {0, 0, 80, 5}, QStringLiteral("nombre")));
        r.detail.height = 5;
        TableRows rows({QStringLiteral("nombre")});
        rows.append({QStringLiteral("Ramón Santana")});
        rows.append({QStringLiteral("Luis Perez")});
        QCOMPARE(layoutReport(r, rows, Now).find(searched).size(), hits);
    }

    void withoutRowsTheHeaderPrintsItsGivenValues()
    {
        Report r = groupedReport();
        // The field is upper case and the key below is lower case, yet the value prints, so the
        // names are matched without regard to case.
        r.pageHeader.add(dataText(QStringLiteral("compania"), {0, 5, 100, 5}, QStringLiteral("CIA_DESCRIPCION")));
        r.valuesWithoutRows.insert(QStringLiteral("cia_descripcion"), QStringLiteral("Empresa de Prueba"));
        const Document empty = layoutReport(r, orders({}), Now);
        QCOMPARE(allLines(empty), (QStringList{"Pedidos", "Empresa de Prueba", "General", "0", "0.00"}));
        // With rows, the rows speak.
        TableRows one({QStringLiteral("grupo"), QStringLiteral("item"), QStringLiteral("monto"),
                       QStringLiteral("cia_descripcion")});
        // Once rows exist, the row's value is printed instead of the given one.
        one.append({QStringLiteral("A"), QStringLiteral("a1"), 1.0, QStringLiteral("Otra")});
        QVERIFY(allLines(layoutReport(r, one, Now)).contains(QStringLiteral("Otra")));
    }

    void addingElementsLeavesEarlierOnesInPlace()
    {
        Report r;
        // The reference taken before 400 more adds must still point at the element later found by
        // name.
        Element &first = r.pageHeader.add(label(QStringLiteral("primero"), {0, 0, 10, 5}, QStringLiteral("1")));
        for (int i = 0; i < 200; ++i)
            r.pageHeader.add(label(QStringLiteral("otro%1").arg(i), {0, 0, 10, 5}, QString()));
        Element &shape = r.at(QStringLiteral("primero"));
        for (int i = 0; i < 200; ++i)
            r.pageHeader.add(label(QStringLiteral("mas%1").arg(i), {0, 0, 10, 5}, QString()));
        QCOMPARE(&first, &shape);
        // element() returns a pointer to that same element.
        QCOMPARE(&shape, r.element(QStringLiteral("primero")));
        shape.text = QStringLiteral("cambiado");
        QCOMPARE(r.at(QStringLiteral("primero")).text, QStringLiteral("cambiado"));
    }

    void pdfCarriesSelectableText()
    {
        Report r = groupedReport();
        r.page = PageSetup::letter(true);
        r.pageFooter.add(systemVariable(QStringLiteral("pagina"), {0, 0, 60, 5}, SystemVariable::PageOfPages));
        r.pageFooter.height = 5;
        r.pageHeader.add(rectangle(QStringLiteral("banda"), {0, 5, 200, 5}, QColor(240, 240, 240), 1.8));
        r.pageHeader.add(line(QStringLiteral("punteada"), {0, 9.5, 200, 0.5}, LineStyle::Dotted));
        r.pageHeader.add(line(QStringLiteral("rayada"), {0, 9.5, 200, 0.5}, LineStyle::Dashed));
        r.pageHeader.add(label(QStringLiteral("oficina"), {110, 0, 90, 5}, QStringLiteral("Oficina, Perfil, affluent")));
        QList<std::tuple<QString, QString, double>> lines;
        // Four groups of 20 rows at 1.25 each give group sums of 25.00 and a total of 100.00.
        for (int i = 0; i < 80; ++i)
            lines.append({QStringLiteral("Grupo %1").arg(i / 20), QStringLiteral("Descripción ñandú %1").arg(i), 1.25});
        const Document d = layoutReport(r, orders(lines), Now);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("reporte.pdf"));
        writePdf(d, path);
        const QString text = pdfText(path);
        // pdftotext ends every page with a form feed, so there is one per page.
        QCOMPARE(text.count(u'\f'), d.pageCount());
        QVERIFY(text.contains(QStringLiteral("Descripción ñandú 79")));
        QVERIFY(text.contains(QStringLiteral("Página 1 de %1").arg(d.pageCount())));
        QVERIFY(text.contains(QStringLiteral("100.00")));
        // Letters are copied as typed, never as ligatures.
        QVERIFY2(text.contains(QStringLiteral("Oficina, Perfil, affluent")), qPrintable(text.left(300)));
        // The failed PDF open is expected to log this warning before UserError is thrown.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY_THROWS_EXCEPTION(UserError, writePdf(d, dir.filePath(QStringLiteral("no/existe/reporte.pdf"))));
    }

    void code39BarcodeDrawsBars()
    {
        const Document d = oneElement(barcode(QStringLiteral("codigo"), {10, 5, 80, 15}, QStringLiteral("orden")), 25,
                                      QStringLiteral("orden"), QStringLiteral("OT-000125"));
        const QImage image = rendered(d, 0);
        // Count the dark runs across the middle of the symbol: Code 39 gives
        // five bars per character, with the start and stop characters.
        const int y = int(12.5 * 8);
        int bars = 0;
        bool dark = false;
        for (int x = 0; x < image.width(); ++x) {
            // Each change from light to dark pixels counts one bar.
            const bool now = qGray(image.pixel(x, y)) < 128;
            if (now && !dark)
                ++bars;
            dark = now;
        }
        // "OT-000125" has 9 characters, and with the start and stop characters that makes 11, at 5
        // bars each.
        QCOMPARE(bars, (9 + 2) * 5);
    }

    // Rows read from a query give back each value as read; a text repeated
    // down its column is kept once, never merged with a null or another text.
    void rowsReadFromQueryShareRepeatedTexts()
    {
        {
            // A named connection, removed only after the inner scope has destroyed db and q, as
            // QSqlDatabase::removeDatabase requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (n INTEGER, texto TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (1, 'Fase A'), (2, 'Fase A'), (3, 'fase a'),"
                                          " (4, ''), (5, NULL), (6, NULL), (7, ''), (8, 'Fase A'), (9, 1)")));
            QVERIFY(q.exec(QStringLiteral("SELECT n, texto FROM t ORDER BY n")));
            const TableRows rows(q);
            QCOMPARE(rows.rowCount(), 9);
            const QList<QVariant> expected{QStringLiteral("Fase A"), QStringLiteral("Fase A"), QStringLiteral("fase a"),
                                           QStringLiteral(""), QVariant(), QVariant(), QStringLiteral(""),
                                           QStringLiteral("Fase A"), 1};
            for (int row = 0; row < rows.rowCount(); ++row) {
                const QVariant v = rows.value(row, 1);
                // Nulls and empty texts must stay apart, row by row.
                QCOMPARE(v.isNull(), expected[row].isNull());
                if (!v.isNull())
                    QCOMPARE(v.toString(), expected[row].toString());
                QCOMPARE(rows.value(row, 0).toInt(), row + 1);
            }
            QVERIFY(!rows.value(3, 1).toString().isNull()); // an empty text is not a null
            // Equal data pointers mean the two QStrings share one buffer.
            const auto data = [&rows](int row) { return rows.value(row, 1).toString().constData(); };
            QCOMPARE(data(1), data(0));    // the same text on the row above: kept once
            QVERIFY(data(2) != data(1));   // another text (case differs)
            QVERIFY(data(7) != data(0));   // the same text, but not on the row above
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
