#include "engine.h"

#include "format.h"

#include "platform/db/dataset.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace report {

// ---------------------------------------------------------------- measuring

namespace {

// Widths come from a fine device and a table of advances per Latin-1
// character, so measuring thousands of cells costs a few lookups each.
class Metrics
{
public:
    static Metrics &instance()
    {
        static Metrics metrics;
        return metrics;
    }

    struct FontInfo
    {
        std::array<double, 256> advance{};
        double lineHeight = 0;
        double inkHeight = 0; // ascent and descent: the height a line of text inks
        QFontMetricsF metrics;
        explicit FontInfo(QFontMetricsF m) : metrics(std::move(m)) {}
    };

    const FontInfo &info(const QFont &font)
    {
        // Layouts use a handful of fonts: a short list compared by value
        // spares building the font's key for every cell.
        for (const auto &[recent, found] : recent_)
            if (recent == font)
                return *found;
        const FontInfo &found = byKey(font);
        recent_.emplace_back(font, &found);
        return found;
    }

    const FontInfo &byKey(const QFont &font)
    {
        const QString key = font.key();
        auto found = fonts_.find(key);
        if (found != fonts_.end())
            return *found->second;
        auto info = std::make_unique<FontInfo>(QFontMetricsF(font, &device_));
        for (int c = 0; c < 256; ++c)
            info->advance[c] = info->metrics.horizontalAdvance(QChar(c)) / dotsPerMm_;
        info->lineHeight = info->metrics.lineSpacing() / dotsPerMm_;
        info->inkHeight = (info->metrics.ascent() + info->metrics.descent()) / dotsPerMm_;
        return *fonts_.emplace(key, std::move(info)).first->second;
    }

    double width(const FontInfo &f, QStringView text) const
    {
        double w = 0;
        for (QChar c : text)
            w += c.unicode() < 256 ? f.advance[c.unicode()] : f.metrics.horizontalAdvance(c) / dotsPerMm_;
        return w;
    }

private:
    Metrics() : device_(8, 8, QImage::Format_ARGB32)
    {
        device_.setDotsPerMeterX(int(std::lround(dotsPerMm_ * 1000)));
        device_.setDotsPerMeterY(int(std::lround(dotsPerMm_ * 1000)));
    }

    static constexpr double dotsPerMm_ = 1200 / 25.4;
    QImage device_;
    std::unordered_map<QString, std::unique_ptr<FontInfo>> fonts_;
    std::vector<std::pair<QFont, const FontInfo *>> recent_;
};

} // namespace

double textWidth(const QFont &font, const QString &text)
{
    Metrics &m = Metrics::instance();
    return m.width(m.info(font), text);
}

double lineHeight(const QFont &font)
{
    return Metrics::instance().info(font).lineHeight;
}

QStringList wrapText(const QFont &font, const QString &text, double width)
{
    Metrics &m = Metrics::instance();
    const Metrics::FontInfo &f = m.info(font);
    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString &paragraph : normalized.split(u'\n')) {
        QStringView rest(paragraph);
        while (!rest.isEmpty() && m.width(f, rest) > width + 0.01) {
            // The longest start that fits (one character at least), broken at
            // its last blank when it has one after some ink.
            qsizetype fits = 0;
            double w = 0;
            while (fits < rest.size()) {
                const double next = m.width(f, rest.mid(fits, 1));
                if (fits > 0 && w + next > width + 0.01)
                    break;
                w += next;
                ++fits;
            }
            qsizetype cut = fits;
            if (fits < rest.size() && rest[fits] != u' ') {
                qsizetype blank = fits - 1;
                while (blank > 0 && rest[blank] != u' ')
                    --blank;
                if (blank > 0 && !rest.left(blank).trimmed().isEmpty())
                    cut = blank;
            }
            lines << rest.left(cut).toString();
            rest = rest.mid(cut);
            if (!rest.isEmpty() && rest.front() == u' ')
                rest = rest.mid(1); // the blank the line broke at
        }
        lines << rest.toString();
    }
    return lines;
}

QString elided(const QFont &font, const QString &text, double width)
{
    Metrics &m = Metrics::instance();
    const Metrics::FontInfo &f = m.info(font);
    if (m.width(f, text) <= width + 0.01)
        return text;
    const QString dots = QStringLiteral("…");
    const double room = width - m.width(f, dots);
    double w = 0;
    qsizetype keep = 0;
    while (keep < text.size()) {
        const double next = m.width(f, QStringView(text).mid(keep, 1));
        if (w + next > room + 0.01)
            break;
        w += next;
        ++keep;
    }
    return QStringView(text).left(keep).trimmed().toString() + dots;
}

QRectF inkRect(const DrawOp &op, const QString &shown)
{
    if (op.type != DrawOp::Type::Text)
        return op.rect;
    Metrics &m = Metrics::instance();
    const Metrics::FontInfo &f = m.info(op.font);
    const double w = m.width(f, shown);
    const double h = f.inkHeight;
    const QRectF &r = op.rect;
    double x = r.left();
    if (op.alignment & Qt::AlignRight)
        x = r.right() - w;
    else if (op.alignment & Qt::AlignHCenter)
        x = r.center().x() - w / 2;
    double y = r.center().y() - h / 2;
    if (op.alignment & Qt::AlignTop)
        y = r.top();
    else if (op.alignment & Qt::AlignBottom)
        y = r.bottom() - h;
    return {x, y, w, h};
}

namespace {

bool truthy(const Element &e, const QVariant &value)
{
    const QString text = value.toString();
    if (!e.booleanTrue.isEmpty())
        return text == e.booleanTrue;
    if (!e.booleanFalse.isEmpty())
        return text != e.booleanFalse;
    return !text.isEmpty();
}

// ------------------------------------------------------------------ layout

constexpr double Epsilon = 0.001;

// How a single-line text meets a box narrower than itself: a number, date or
// hour prints whole; any other text is cut and says so with "…".
enum class Fit : quint8 { None, Cut, Whole };

// A value shrinks to this share of its size before it takes room beside its
// box, and to no less than this many points.
constexpr double ShrinkFloor = 0.8;
constexpr double SmallestPoints = 5.5;

bool isValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return isNumeric(value);
    }
}

} // namespace

double sizeToFit(QFont font, const QString &text, double size, double width, double lowest)
{
    double fitting = std::floor(size * width / std::max(textWidth(font, text), Epsilon) * 10) / 10;
    fitting = std::clamp(fitting, lowest, size);
    font.setPointSizeF(fitting);
    while (fitting > lowest && textWidth(font, text) > width + 0.01) {
        fitting = std::max(lowest, fitting - 0.1);
        font.setPointSizeF(fitting);
    }
    return fitting;
}

namespace {

// Whether two spans overlap by more than a hair.
bool overlaps(double a0, double a1, double b0, double b1)
{
    return std::min(a1, b1) - std::max(a0, b0) > 0.1;
}

// The room a value may take on its line: from the nearest ink on its left to
// the nearest on its right (or the margins), among the operations of its band.
// A line or rectangle spanning the value's whole box frames it and does not
// count; ink already overlapping the box is the layout's own choice.
std::pair<double, double> roomAround(const std::vector<DrawOp> &ops, std::size_t from, std::size_t self, double left,
                                     double right)
{
    const DrawOp &op = ops[self];
    const QRectF ink = inkRect(op, op.text);
    const QRectF &box = op.rect;
    for (std::size_t i = from; i < ops.size(); ++i) {
        if (i == self)
            continue;
        const DrawOp &other = ops[i];
        if (other.type == DrawOp::Type::Text && other.text.isEmpty())
            continue;
        const QRectF near = inkRect(other, other.text);
        if (!overlaps(near.top(), near.bottom(), ink.top(), ink.bottom()))
            continue;
        if (other.type != DrawOp::Type::Text && near.left() <= box.left() + Epsilon && near.right() >= box.right() - Epsilon)
            continue;
        if (near.right() <= box.left() + 0.1)
            left = std::max(left, near.right() + InkGap);
        else if (near.left() >= box.right() - 0.1)
            right = std::min(right, near.left() - InkGap);
    }
    return {left, right};
}

// Texts of one band that do not fit their boxes, once the band is placed:
// texts are cut with "…"; values shrink down to the floor, then widen on
// their aligned side into free room, and shrink further only when the room
// ends before the value does.
void fitTexts(std::vector<DrawOp> &ops, std::size_t from, const std::vector<std::pair<std::size_t, Fit>> &fits, double left,
              double right)
{
    for (const auto &[at, fit] : fits)
        if (fit == Fit::Cut) {
            DrawOp &op = ops[at];
            op.text = elided(op.font, op.text, op.rect.width());
        }
    for (const auto &[at, fit] : fits) {
        if (fit != Fit::Whole)
            continue;
        DrawOp &op = ops[at];
        if (textWidth(op.font, op.text) <= op.rect.width() + 0.01)
            continue;
        // The room on the value's line: its own box, as far as no ink near
        // it takes it, and beyond the box on its aligned side.
        const QRectF box = op.rect;
        const auto [lo, hi] = roomAround(ops, from, at, left, right);
        const bool toTheLeft = op.alignment & Qt::AlignRight;
        const bool centred = !toTheLeft && (op.alignment & Qt::AlignHCenter);
        const double inBox = std::min(box.right(), hi) - std::max(box.left(), lo);
        const double room = toTheLeft ? box.right() - lo : centred ? hi - lo : hi - box.left();
        const double size = op.font.pointSizeF();
        const double floor = std::min(size, std::max(SmallestPoints, size * ShrinkFloor));
        op.font.setPointSizeF(sizeToFit(op.font, op.text, size, inBox, floor));
        double w = textWidth(op.font, op.text);
        if (w > room + 0.01) {
            op.font.setPointSizeF(sizeToFit(op.font, op.text, op.font.pointSizeF(), std::max(room, 1.0), 1));
            w = textWidth(op.font, op.text);
        }
        QRectF &r = op.rect;
        if (toTheLeft) {
            r.setLeft(std::min(box.right(), hi) - w);
            r.setWidth(w);
        } else if (centred) {
            const double x = std::clamp(box.center().x() - w / 2, lo, std::max(lo, hi - w));
            r = QRectF(x, box.top(), w, box.height());
        } else {
            r.setLeft(std::max(box.left(), lo));
            r.setWidth(w);
        }
    }
}

class Pager;

// One report printing over its rows; sub-reports run as runs of their own
// on the same pages.
class Run
{
public:
    Run(Pager &pager, Report &report, const RowSource &rows, double x) : pager_(pager), report_(report), rows_(rows), x_(x)
    {
        for (Band *band : report_.bands())
            for (Element &e : band->elements)
                if (e.kind == ElementKind::Calc)
                    calcs_.push_back({&e, groupIndex(e.resetGroup), 0});
    }

    void printBody(bool withTitle);
    void printBand(Band &band, int row);
    int currentRow() const { return current_; }
    Report &report() { return report_; }
    const RowSource &rows() const { return rows_; }

private:
    struct CalcState
    {
        const Element *element;
        int resetGroup; // -1: the whole report
        double value;
    };
    struct MemoLines
    {
        const Element *element;
        QStringList lines;
        double lineHeight;
        double pad; // above the first line, so that it sits where a single-line text in the box would
        int next = 0;
    };

    int groupIndex(const QString &name) const
    {
        for (std::size_t g = 0; g < report_.groups.size(); ++g)
            if (report_.groups[g].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(g);
        return -1;
    }
    bool groupShows(const Group &g) const { return g.header.visible || g.footer.visible; }
    std::vector<MemoLines> memosOf(const Band &band, int row) const;
    double heightOf(const Band &band, const std::vector<MemoLines> &memos) const;
    double estimate(const Band &band, int row) const;
    double groupHeight(int group, int from) const;
    Fit emit(const Element &e, double top, int row);
    QVariant valueOf(int row, const QString &field) const;
    void placeMemos(const Band &band, std::vector<MemoLines> &memos, double top, bool fixedPlace);
    void addOutline(int group, int row);

    Pager &pager_;
    Report &report_;
    const RowSource &rows_;
    double x_;
    int current_ = -1;
    std::vector<int> level_; // per row: the outermost group that breaks on it
    std::vector<CalcState> calcs_;
    std::vector<int> outlinePath_; // per group: index of its open node, -1 when none
};

// The pages and the cursor that every run writes to.
class Pager
{
public:
    Pager(Report &main, const QDateTime &now) : main_(main)
    {
        doc.setup = main.page;
        doc.printedAt = now;
        const QSizeF size = main.page.size();
        bodyTop_ = main.page.marginTop;
        bottom_ = size.height() - main.page.marginBottom;
    }

    Document doc;
    double cursor = 0;
    Run *mainRun = nullptr;

    double bodyTop() const { return bodyTopOfPage_; }
    double bottom() const { return bottom_ - footerHeight(); }
    int pageIndex() const { return int(doc.pages.size()) - 1; }
    // The operations of the page being printed, and of a page still open.
    std::vector<DrawOp> &page() { return open_.back(); }
    std::vector<DrawOp> &page(int index) { return open_[std::size_t(index - firstOpen_)]; }
    bool atTop() const { return cursor <= bodyTopOfPage_ + Epsilon; }

    void startPage()
    {
        doc.pages.emplace_back();
        if (spare_.empty()) {
            open_.emplace_back();
        } else {
            open_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        cursor = bodyTop_;
        bodyTopOfPage_ = cursor;
        if (main_.pageHeader.visible && mainRun) {
            mainRun->printBand(main_.pageHeader, std::max(mainRun->currentRow(), 0));
            bodyTopOfPage_ = cursor;
        }
    }

    void finishPage()
    {
        if (!main_.pageFooter.visible || !mainRun)
            return;
        cursor = bottom_ - main_.pageFooter.height;
        printingFooter_ = true;
        mainRun->printBand(main_.pageFooter, std::max(mainRun->currentRow(), 0));
        printingFooter_ = false;
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Bands being printed, one inside another (a page header inside the band
    // that broke the page, a sub-report's bands inside its band's).
    void bandStarts() { ++printing_; }
    // Once no band is being printed, the pages before the current one are
    // done: they are kept as compact drawing lists.
    void bandEnds()
    {
        if (--printing_ == 0)
            keep(int(open_.size()) - 1);
    }
    // Keeps every open page (at the end of the layout).
    void keepAll() { keep(int(open_.size())); }

private:
    void keep(int count)
    {
        for (int i = 0; i < count; ++i) {
            doc.pages[std::size_t(firstOpen_ + i)] = Page(open_[std::size_t(i)], styles_);
            open_[std::size_t(i)].clear(); // its room serves a later page
            spare_.push_back(std::move(open_[std::size_t(i)]));
        }
        open_.erase(open_.begin(), open_.begin() + count);
        firstOpen_ += count;
    }

public:
    bool printingFooter() const { return printingFooter_; }

private:
    double footerHeight() const { return main_.pageFooter.visible ? main_.pageFooter.height : 0; }

    Report &main_;
    double bodyTop_ = 0;
    double bodyTopOfPage_ = 0;
    double bottom_ = 0;
    bool printingFooter_ = false;
    std::shared_ptr<PageStyles> styles_ = std::make_shared<PageStyles>();
    std::vector<std::vector<DrawOp>> open_; // the pages from firstOpen_ on
    std::vector<std::vector<DrawOp>> spare_;
    int firstOpen_ = 0;
    int printing_ = 0;
};

std::vector<Run::MemoLines> Run::memosOf(const Band &band, int row) const
{
    std::vector<MemoLines> memos;
    for (const Element &e : band.elements) {
        if (e.kind != ElementKind::Memo || !e.visible)
            continue;
        const QString text = rows_.text(row, e.field);
        const double line = lineHeight(e.font);
        const double pad = e.rect.height() < 2 * line ? std::max(0.0, (e.rect.height() - line) / 2) : 0.0;
        memos.push_back({&e, wrapText(e.font, text, e.rect.width()), line, pad});
    }
    return memos;
}

double Run::heightOf(const Band &band, const std::vector<MemoLines> &memos) const
{
    double height = band.height;
    for (const MemoLines &m : memos) {
        const double tail = band.height - m.element->rect.bottom();
        height = std::max(height, m.element->rect.top() +
                                      std::max(m.element->rect.height(), 2 * m.pad + m.lines.size() * m.lineHeight) + tail);
    }
    return height;
}

double Run::estimate(const Band &band, int row) const
{
    if (!band.visible)
        return 0;
    for (const Element &e : band.elements)
        if (e.kind == ElementKind::Memo && e.visible)
            return heightOf(band, memosOf(band, row));
    return band.height;
}

// The height of a group from its first row to its footer, as far as it can
// be known before its hooks run.
double Run::groupHeight(int group, int from) const
{
    const int groups = int(report_.groups.size());
    double height = estimate(report_.groups[group].header, from);
    int row = from;
    for (; row < rows_.rowCount(); ++row) {
        if (row > from) {
            if (level_[row] <= group)
                break;
            for (int g = groups - 1; g >= level_[row]; --g)
                height += estimate(report_.groups[g].footer, row - 1);
            for (int g = level_[row]; g < groups; ++g)
                height += estimate(report_.groups[g].header, row);
        }
        height += estimate(report_.detail, row);
    }
    for (int g = groups - 1; g >= group; --g)
        height += estimate(report_.groups[g].footer, row - 1);
    return height;
}

void Run::addOutline(int group, int row)
{
    const Group &g = report_.groups[group];
    const QString title = rows_.text(row, g.outlineField.isEmpty() ? g.breakField : g.outlineField).trimmed();
    QList<OutlineNode> *list = &pager_.doc.outline;
    for (int outer = 0; outer < group; ++outer)
        if (outlinePath_[outer] >= 0)
            list = &(*list)[outlinePath_[outer]].children;
    list->append({title, pager_.pageIndex(), {}});
    outlinePath_[group] = int(list->size()) - 1;
    for (std::size_t inner = group + 1; inner < outlinePath_.size(); ++inner)
        outlinePath_[inner] = -1;
}

void Run::printBody(bool withTitle)
{
    const int count = rows_.rowCount();
    const int groups = int(report_.groups.size());
    outlinePath_.assign(groups, -1);

    // Where each row breaks, worked out once.
    level_.assign(count, 0);
    std::vector<int> breakFields;
    for (const Group &g : report_.groups)
        breakFields.push_back(rows_.fieldIndex(g.breakField));
    for (int row = 1; row < count; ++row) {
        int level = groups;
        for (int g = 0; g < groups; ++g)
            if (rows_.value(row, breakFields[g]) != rows_.value(row - 1, breakFields[g])) {
                level = g;
                break;
            }
        level_[row] = level;
    }

    current_ = count > 0 ? 0 : -1;
    if (withTitle)
        printBand(report_.title, std::max(current_, 0));

    std::vector<int> sumFields;
    for (const CalcState &c : calcs_)
        sumFields.push_back(rows_.fieldIndex(c.element->field));

    for (int row = 0; row < count; ++row) {
        const int level = level_[row];
        if (row > 0)
            for (int g = groups - 1; g >= level; --g)
                printBand(report_.groups[g].footer, row - 1);
        current_ = row;
        for (int g = level; g < groups; ++g) {
            Group &group = report_.groups[g];
            for (CalcState &c : calcs_)
                if (c.resetGroup == g)
                    c.value = 0;
            if (!groupShows(group))
                continue;
            if (group.keepTogether && !pager_.atTop() &&
                pager_.cursor + groupHeight(g, row) > pager_.bottom() + Epsilon)
                pager_.newPage();
            if (group.outline)
                addOutline(g, row);
            printBand(group.header, row);
        }
        for (std::size_t i = 0; i < calcs_.size(); ++i) {
            CalcState &c = calcs_[i];
            if (c.element->calc == CalcKind::Count)
                c.value += 1;
            else
                c.value += rows_.value(row, sumFields[i]).toDouble();
        }
        printBand(report_.detail, row);
    }
    if (count > 0)
        for (int g = groups - 1; g >= 0; --g)
            printBand(report_.groups[g].footer, count - 1);
    printBand(report_.summary, std::max(count - 1, 0));
}

QVariant Run::valueOf(int row, const QString &field) const
{
    if (rows_.rowCount() == 0 && !report_.valuesWithoutRows.isEmpty())
        return report_.valuesWithoutRows.value(field.toLower());
    return rows_.value(row, field);
}

Fit Run::emit(const Element &e, double top, int row)
{
    if (!e.visible)
        return Fit::None;
    Fit fit = Fit::None;
    DrawOp op(DrawOp::Type::Text, e.rect.translated(pager_.doc.setup.marginLeft + x_, top), e.font);
    op.color = e.color;
    op.alignment = e.alignment;
    switch (e.kind) {
    case ElementKind::Label:
        op.text = e.text;
        fit = isValueText(op.text) ? Fit::Whole : Fit::Cut;
        break;
    case ElementKind::DataText: {
        const QVariant value = valueOf(row, e.field);
        op.text = displayText(value, e.displayFormat);
        fit = isValue(value) || isValueText(op.text) ? Fit::Whole : Fit::Cut;
        break;
    }
    case ElementKind::Calc:
        for (const CalcState &c : calcs_)
            if (c.element == &e)
                op.text = displayText(c.value, e.displayFormat);
        fit = Fit::Whole;
        break;
    case ElementKind::SystemVariable:
        fit = e.variable == SystemVariable::PageOfPages ? Fit::None : Fit::Whole;
        switch (e.variable) {
        case SystemVariable::Date:
            op.text = displayText(pager_.doc.printedAt.date(), e.displayFormat);
            break;
        case SystemVariable::Time:
            op.text = pager_.doc.printedAt.time().toString(
                e.displayFormat.isEmpty() ? QStringLiteral("hh:mm:ss") : e.displayFormat);
            break;
        case SystemVariable::PageNumber:
            op.text = QString::number(pager_.pageIndex() + 1);
            break;
        case SystemVariable::PageOfPages:
            op.text = e.text.isEmpty() ? QStringLiteral("Página %1 de %2") : e.text;
            op.pageVariable = true;
            break;
        }
        break;
    case ElementKind::Line:
    case ElementKind::Rectangle:
        op.type = e.kind == ElementKind::Line ? DrawOp::Type::Line : DrawOp::Type::Rectangle;
        op.lineStyle = e.lineStyle;
        op.penWidth = e.penWidth;
        op.fill = e.fill;
        op.radius = e.radius;
        break;
    case ElementKind::CheckBox:
        op.type = DrawOp::Type::CheckBox;
        op.checkStyle = e.checkStyle;
        op.checked = e.field.isEmpty() ? e.checked : truthy(e, rows_.value(row, e.field));
        break;
    case ElementKind::Barcode:
        op.type = DrawOp::Type::Barcode;
        op.text = rows_.text(row, e.field).trimmed();
        break;
    case ElementKind::Memo:
    case ElementKind::SubReport:
        return Fit::None; // placed by printBand
    }
    if (!e.folds.isEmpty())
        op.foldKey = e.folds + u'#' + QString::number(row);
    pager_.page().push_back(std::move(op));
    return fit;
}

void Run::printBand(Band &band, int row)
{
    if (!band.visible)
        return;
    if (band.beforePrint && row < rows_.rowCount()) {
        band.beforePrint(report_, rows_, row);
        if (!band.visible)
            return;
    }
    struct Printing
    {
        Pager &pager;
        explicit Printing(Pager &p) : pager(p) { pager.bandStarts(); }
        ~Printing() { pager.bandEnds(); }
    } printing(pager_);

    std::vector<MemoLines> memos = memosOf(band, row);
    const double height = heightOf(band, memos);
    const bool fixedPlace = band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    if (!fixedPlace && !pager_.atTop() && pager_.cursor + height > pager_.bottom() + Epsilon) {
        // A band that stretches over a memo starts here when a line of it
        // still fits; any other band goes to the next page whole.
        bool lineFits = false;
        for (const MemoLines &m : memos)
            lineFits = lineFits ||
                       pager_.cursor + m.element->rect.top() + m.lineHeight <= pager_.bottom() + Epsilon;
        if (!lineFits)
            pager_.newPage();
    }

    const double top = pager_.cursor;
    const int firstPageIndex = pager_.pageIndex();
    const std::size_t firstOp = pager_.page().size();
    std::vector<std::pair<std::size_t, Fit>> fits;
    for (const Element &e : band.elements) {
        const std::size_t at = pager_.page().size();
        const Fit fit = emit(e, top, row);
        if (fit != Fit::None)
            fits.emplace_back(at, fit);
    }
    pager_.cursor = top + height;
    if (!memos.empty())
        placeMemos(band, memos, top, fixedPlace);
    if (!fits.empty()) {
        const PageSetup &setup = pager_.doc.setup;
        fitTexts(pager_.page(firstPageIndex), firstOp, fits, setup.marginLeft,
                 setup.size().width() - setup.marginRight);
    }

    // Sub-reports continue from their place in the band, over the rows the
    // band's row gives them.
    for (const Element &e : band.elements) {
        if (e.kind != ElementKind::SubReport || !e.visible || !e.subReport || !e.subRows)
            continue;
        if (!report_.folded.isEmpty() && report_.folded.contains(e.name + u'#' + QString::number(row)))
            continue;
        std::shared_ptr<RowSource> subRows = e.subRows(rows_, row);
        if (!subRows)
            continue;
        const double end = pager_.cursor;
        const bool samePage = pager_.pageIndex() == firstPageIndex;
        if (samePage)
            pager_.cursor = top + e.rect.top();
        Run sub(pager_, *e.subReport, *subRows, x_ + e.rect.left());
        sub.printBody(true);
        if (samePage && pager_.pageIndex() == firstPageIndex)
            pager_.cursor = std::max(pager_.cursor, end);
    }
}

// Memo lines, page after page until every line is placed; the band ends
// below the longest memo.
void Run::placeMemos(const Band &band, std::vector<MemoLines> &memos, double top, bool fixedPlace)
{
    bool firstPage = true;
    double pageTop = top;
    for (;;) {
        bool done = true;
        double bottomUsed = pageTop;
        for (MemoLines &m : memos) {
            const double memoTop = pageTop + (firstPage ? m.element->rect.top() + m.pad : 0);
            double y = memoTop;
            while (m.next < m.lines.size() &&
                   (fixedPlace || y + m.lineHeight + m.pad <= pager_.bottom() + Epsilon ||
                    (y == memoTop && pager_.atTop()))) {
                // The line's box is as tall as a single-line text's beside it,
                // so that both centre on one baseline.
                DrawOp &op = pager_.page().emplace_back(
                    DrawOp::Type::Text,
                    QRectF(pager_.doc.setup.marginLeft + x_ + m.element->rect.left(), y - m.pad, m.element->rect.width(),
                           m.lineHeight + 2 * m.pad),
                    m.element->font);
                op.text = m.lines[m.next++];
                op.color = m.element->color;
                op.alignment = (m.element->alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
                y += m.lineHeight;
            }
            bottomUsed = std::max(bottomUsed, y);
            done = done && m.next >= m.lines.size();
        }
        if (done) {
            if (!firstPage) {
                const double tail = band.height - memos.front().element->rect.bottom();
                pager_.cursor = bottomUsed + std::max(0.0, tail);
            }
            return;
        }
        pager_.newPage();
        pageTop = pager_.cursor;
        firstPage = false;
    }
}

} // namespace

Document layoutReport(Report &report, const RowSource &rows, const QDateTime &now)
{
    Pager pager(report, now);
    Run run(pager, report, rows, 0);
    pager.mainRun = &run;
    pager.startPage();
    run.printBody(true);
    pager.finishPage();
    pager.keepAll();
    return std::move(pager.doc);
}

} // namespace report
