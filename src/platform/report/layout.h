#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A banded report as data: the sheet, the bands in the order they print, and
// the elements each band holds. Lengths are millimetres; element positions
// are relative to their band's top-left corner inside the margins.
namespace report {

class RowSource;
class Report;

struct PageSetup
{
    QSizeF paper{215.9, 279.4}; // portrait width and height
    bool landscape = false;
    double marginLeft = 6.35, marginTop = 6.35, marginRight = 6.35, marginBottom = 6.35;
    QString documentName = QStringLiteral("Report");

    static PageSetup letter(bool landscape); // "Carta" is the same sheet
    static PageSetup halfLetter();           // 215.9 x 139.7 mm
    QSizeF size() const { return landscape ? paper.transposed() : paper; }
    double printableWidth() const { return size().width() - marginLeft - marginRight; }
};

enum class ElementKind { Label, DataText, Memo, Calc, SystemVariable, Line, Rectangle, CheckBox, Barcode, SubReport };
enum class CalcKind { Count, Sum };
enum class SystemVariable { Date, Time, PageNumber, PageOfPages };
enum class LineStyle { Solid, Dashed, Dotted };
enum class CheckStyle { CheckInBox, XInBox, CheckMark, XMark };

// One printable element. Which members matter depends on the kind.
struct Element
{
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF rect; // mm, relative to the band
    bool visible = true;

    // texts: labels, data texts, memos, counts and sums, system variables
    QString text;          // a label's caption
    QString field;         // the column of a data text, memo, calc, data check box or bar code
    QString displayFormat; // "###,##0", "#,###,##0.00", "dd/mm/yyyy"
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;

    CalcKind calc = CalcKind::Count;
    QString resetGroup; // the group whose header resets a count or sum; empty: the whole report
    SystemVariable variable = SystemVariable::Date;

    // lines and rectangles
    LineStyle lineStyle = LineStyle::Solid;
    double penWidth = 0.25;
    QColor fill; // invalid: not filled
    double radius = 0;

    // check boxes: from `checked`, or from `field` when a field is set
    CheckStyle checkStyle = CheckStyle::CheckInBox;
    bool checked = true;
    QString booleanTrue = QStringLiteral("True");
    QString booleanFalse = QStringLiteral("False");

    // A click on this element in the preview folds or unfolds, for the row
    // it prints, the sub-report of this name in its band.
    QString folds;

    // sub-reports print the bands of another layout over their own rows,
    // asked for with the row the band prints
    std::shared_ptr<Report> subReport;
    std::function<std::shared_ptr<RowSource>(const RowSource &, int row)> subRows;
};

enum class BandKind { PageHeader, Title, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band
{
public:
    Band() = default;
    Band(BandKind kind, QString name) : kind(kind), name(std::move(name)) {}

    BandKind kind = BandKind::Detail;
    QString name;
    double height = 0;
    bool visible = true;
    std::deque<Element> elements; // adding one never moves the others
    // Runs before the band prints, with the row it prints; may change texts
    // and visibility of elements and of bands.
    std::function<void(Report &, const RowSource &, int row)> beforePrint;

    // The element added; it stays where it is while more are added.
    Element &add(Element element);
    Element *element(const QString &name);
};

struct Group
{
    QString name;
    QString breakField;
    bool keepTogether = true;
    bool outline = true;
    QString outlineField; // the text of the outline node; the break value when empty
    Band header{BandKind::GroupHeader, {}};
    Band footer{BandKind::GroupFooter, {}};
};

class Report
{
public:
    Report();

    PageSetup page;
    Band pageHeader{BandKind::PageHeader, QStringLiteral("pageHeader")};
    Band title{BandKind::Title, QStringLiteral("title")};
    Band detail{BandKind::Detail, QStringLiteral("detail")};
    Band summary{BandKind::Summary, QStringLiteral("summary")};
    Band pageFooter{BandKind::PageFooter, QStringLiteral("pageFooter")};
    std::deque<Group> groups; // outermost first; references stay valid as groups are added
    // What data texts print when the report has no row at all (the page
    // header's company and location), by lower-case field name.
    QVariantHash valuesWithoutRows;
    // Sub-reports left out, as "name#row" (see Element::folds).
    QSet<QString> folded;

    Group &addGroup(const QString &name, const QString &breakField);
    Group *group(const QString &name);
    // Any band by name (group bands too); null when none.
    Band *band(const QString &name);
    // The first element of that name in any band; null when none.
    Element *element(const QString &name);
    // Shorthands that throw std::out_of_range for a name the layout lacks.
    Element &at(const QString &name);
    void setText(const QString &name, const QString &text) { at(name).text = text; }
    void setVisible(const QString &name, bool visible);

    // Every band in printing order, for walks over the whole layout.
    std::vector<Band *> bands();
};

// Element factories: a rect in mm relative to the band.
Element label(const QString &name, const QRectF &rect, const QString &text, const QFont &font = {},
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
Element dataText(const QString &name, const QRectF &rect, const QString &field, const QFont &font = {},
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QString &format = {});
Element memo(const QString &name, const QRectF &rect, const QString &field, const QFont &font = {});
Element calc(const QString &name, const QRectF &rect, CalcKind kind, const QString &field, const QString &resetGroup,
             const QString &format, const QFont &font = {}, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
Element systemVariable(const QString &name, const QRectF &rect, SystemVariable variable, const QFont &font = {},
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
Element line(const QString &name, const QRectF &rect, LineStyle style = LineStyle::Solid, double penWidth = 0.25);
Element rectangle(const QString &name, const QRectF &rect, const QColor &fill = {}, double radius = 0,
                  LineStyle style = LineStyle::Solid);
Element checkBox(const QString &name, const QRectF &rect, CheckStyle style = CheckStyle::CheckInBox);
Element barcode(const QString &name, const QRectF &rect, const QString &field);

// The report's standard font at a point size.
QFont font(double pointSize, bool bold = false);

} // namespace report
