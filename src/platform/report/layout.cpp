/*
 * Builds and looks up the parts of a report layout: page presets, bands, groups and elements.
 * Lookups by name ignore case and return the first match in printing order, which bands() defines.
 * Each factory fills one Element from a common base that uses the report font at 8 points, so
 * callers set only what their kind uses. Bands and groups live in deques, so the references that
 * add() and addGroup() return stay valid as more are added.
 */
#include "layout.h"

#include <stdexcept>

namespace report {

// The default paper is already the letter sheet, so only the orientation is set.
PageSetup PageSetup::letter(bool landscape)
{
    PageSetup setup;
    setup.landscape = landscape;
    return setup;
}

// A portrait half sheet; size() transposes it only if landscape is set afterwards.
PageSetup PageSetup::halfLetter()
{
    PageSetup setup;
    setup.paper = QSizeF(215.9, 139.7);
    return setup;
}

// Returns a reference into the deque. push_back on a deque never moves the elements it already
// holds, so earlier references stay valid.
Element &Band::add(Element element)
{
    elements.push_back(std::move(element));
    return elements.back();
}

// Returns the first element whose name matches, ignoring case; null when none does.
Element *Band::element(const QString &elementName)
{
    for (Element &e : elements)
        if (e.name.compare(elementName, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

Report::Report() = default;

// Appends the new group as the innermost one. A repeated name is not refused, and group() then
// finds the first group of that name.
Group &Report::addGroup(const QString &name, const QString &breakField)
{
    Group g;
    g.name = name;
    g.breakField = breakField;
    groups.push_back(std::move(g));
    return groups.back();
}

Group *Report::group(const QString &name)
{
    for (Group &g : groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

// Group headers come outermost first and group footers innermost first. With groups A and B the
// order is pageHeader, title, A header, B header, detail, B footer, A footer, summary, pageFooter.
std::vector<Band *> Report::bands()
{
    std::vector<Band *> all{&pageHeader, &title};
    for (Group &g : groups)
        all.push_back(&g.header);
    all.push_back(&detail);
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        all.push_back(&g->footer);
    all.push_back(&summary);
    all.push_back(&pageFooter);
    return all;
}

// addGroup leaves group bands with empty names, so only an empty name finds them here.
Band *Report::band(const QString &name)
{
    for (Band *b : bands())
        if (b->name.compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// The search goes band by band in printing order, so for a repeated name a page header element
// wins over a detail one.
Element *Report::element(const QString &name)
{
    for (Band *b : bands())
        if (Element *e = b->element(name))
            return e;
    return nullptr;
}

Element &Report::at(const QString &name)
{
    if (Element *e = element(name))
        return *e;
    throw std::out_of_range("report element " + name.toStdString());
}

// A band of that name takes precedence over an element. When neither exists, at() throws
// std::out_of_range.
void Report::setVisible(const QString &name, bool visible)
{
    if (Band *b = band(name))
        b->visible = visible;
    else
        at(name).visible = visible;
}

QFont font(double pointSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // Glyphs keep their outline widths at every resolution, so text measured
    // for the layout fits the same way in the preview, the printer and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Latin text drawn glyph by glyph, without ligatures: a PDF reader then
    // copies and finds "Oficina" as typed instead of "O\uFB01cina".
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// The common base for every factory: kind, name, rect and the report font at 8 points. Every other
// member keeps Element's defaults.
Element make(ElementKind kind, const QString &name, const QRectF &rect)
{
    Element e;
    e.kind = kind;
    e.name = name;
    e.rect = rect;
    e.font = font(8);
    return e;
}

// A default-constructed QFont, which is the factories' default argument, stands for the report
// font at 8 points.
QFont orDefault(const QFont &f)
{
    return f == QFont() ? font(8) : f;
}

} // namespace

Element label(const QString &name, const QRectF &rect, const QString &text, const QFont &f, Qt::Alignment alignment)
{
    Element e = make(ElementKind::Label, name, rect);
    e.text = text;
    e.font = orDefault(f);
    e.alignment = alignment;
    return e;
}

Element dataText(const QString &name, const QRectF &rect, const QString &field, const QFont &f,
                 Qt::Alignment alignment, const QString &format)
{
    Element e = make(ElementKind::DataText, name, rect);
    e.field = field;
    e.font = orDefault(f);
    e.alignment = alignment;
    e.displayFormat = format;
    return e;
}

Element memo(const QString &name, const QRectF &rect, const QString &field, const QFont &f)
{
    Element e = make(ElementKind::Memo, name, rect);
    e.field = field;
    e.font = orDefault(f);
    // Memos are fixed to top-left alignment; this factory takes no alignment argument.
    e.alignment = Qt::AlignLeft | Qt::AlignTop;
    return e;
}

Element calc(const QString &name, const QRectF &rect, CalcKind kind, const QString &field, const QString &resetGroup,
             const QString &format, const QFont &f, Qt::Alignment alignment)
{
    Element e = make(ElementKind::Calc, name, rect);
    e.calc = kind;
    e.field = field;
    e.resetGroup = resetGroup;
    e.displayFormat = format;
    e.font = orDefault(f);
    e.alignment = alignment;
    return e;
}

Element systemVariable(const QString &name, const QRectF &rect, SystemVariable variable, const QFont &f,
                       Qt::Alignment alignment)
{
    Element e = make(ElementKind::SystemVariable, name, rect);
    e.variable = variable;
    e.font = orDefault(f);
    e.alignment = alignment;
    return e;
}

Element line(const QString &name, const QRectF &rect, LineStyle style, double penWidth)
{
    Element e = make(ElementKind::Line, name, rect);
    e.lineStyle = style;
    e.penWidth = penWidth;
    return e;
}

Element rectangle(const QString &name, const QRectF &rect, const QColor &fill, double radius, LineStyle style)
{
    Element e = make(ElementKind::Rectangle, name, rect);
    e.fill = fill;
    e.radius = radius;
    e.lineStyle = style;
    return e;
}

Element checkBox(const QString &name, const QRectF &rect, CheckStyle style)
{
    Element e = make(ElementKind::CheckBox, name, rect);
    e.checkStyle = style;
    return e;
}

Element barcode(const QString &name, const QRectF &rect, const QString &field)
{
    Element e = make(ElementKind::Barcode, name, rect);
    e.field = field;
    return e;
}

} // namespace report
