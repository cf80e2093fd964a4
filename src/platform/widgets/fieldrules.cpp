/*
 * Rules for the fields of one Dataset: captions, fixed choices and number patterns are keyed by
 * the lowercased field name, while the kind, scale, length and required flag come from the column
 * of the dataset's update table. One FieldRules lives as a named child of its dataset and is
 * reached through of(). displayText and editText turn stored values into text; fromText and
 * checked turn typed text back into values, throwing UserError with a message for the clerk when
 * it does not fit. When a post starts, the controls' pending texts are flushed, and before the
 * post checkRow refuses a required field left empty.
 */
#include "fieldrules.h"

#include "datasetmodel.h"

#include "platform/datetext.h"
#include "platform/db/errors.h"
#include "platform/numbertext.h"

#include <QDate>

#include <cmath>

namespace {

// Field names are matched without regard to case: every map here is keyed by this lowercased name.
QString key(const QString &field)
{
    return field.toLower();
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// A blank text gives nullopt, not zero. A text NumberText::parse rejects is refused, and `whole`
// only chooses whether the message asks for a whole number or for a decimal with a point.
std::optional<double> typedNumber(const QString &caption, const QString &text, bool whole)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<double> number = NumberText::parse(trimmed);
    if (number)
        return number;
    if (whole)
        throw UserError(QStringLiteral("El campo %1 debe ser un número entero; %2 no lo es.")
                            .arg(quoted(caption), quoted(trimmed)));
    throw UserError(QStringLiteral("El campo %1 debe ser un número, con punto para los decimales (por ejemplo"
                                   " 350.75); %2 no lo es.")
                        .arg(quoted(caption), quoted(trimmed)));
}

FieldRules::FieldRules(Dataset &dataset) : QObject(&dataset), dataset_(dataset)
{
    // of() finds the rules by this name, so a dataset gets at most one FieldRules.
    setObjectName(QStringLiteral("fieldRules"));
    // What the controls still hold is handed over before the window's own
    // save rules run: a refused text stops the post before they set or
    // write anything.
    dataset.onPostStarting([rules = QPointer<FieldRules>(this)](Dataset &) {
        if (rules)
            rules->flush();
    });
    dataset.onBeforePost([rules = QPointer<FieldRules>(this)](Dataset &) {
        if (rules)
            rules->checkRow();
    });
}

// Returns the dataset's existing rules, or creates them parented to the dataset, which then owns
// them.
FieldRules &FieldRules::of(Dataset &dataset)
{
    if (auto *rules = dataset.findChild<FieldRules *>(QStringLiteral("fieldRules"), Qt::FindDirectChildrenOnly))
        return *rules;
    return *new FieldRules(dataset);
}

// shown_ keeps each captioned field once, in the order first captioned; checkRow checks only these
// fields.
void FieldRules::setCaption(const QString &field, const QString &caption)
{
    if (!captions_.contains(key(field)))
        shown_ << field;
    captions_.insert(key(field), caption);
}

QString FieldRules::caption(const QString &field) const
{
    // Without a caption, the field's own name is the caption.
    return captions_.value(key(field), field);
}

void FieldRules::setChoices(const QString &field, const QStringList &values)
{
    choices_.insert(key(field), values);
}

QStringList FieldRules::choices(const QString &field) const
{
    return choices_.value(key(field));
}

void FieldRules::setPattern(const QString &field, const QString &pattern)
{
    patterns_.insert(key(field), pattern);
}

// An explicit pattern wins; otherwise a decimal column's scale picks the pattern, and any other
// field, even one with no known column, gets the pattern for scale 0.
QString FieldRules::pattern(const QString &field) const
{
    if (const auto it = patterns_.constFind(key(field)); it != patterns_.cend())
        return *it;
    const ColumnInfo *c = column(field);
    return NumberText::patternFor(c && c->kind == ColumnInfo::Kind::Decimal ? c->scale : 0);
}

const QString &FieldRules::table() const
{
    // When both names are empty there is no column info, so column() gives null and the isNumber,
    // isDate and isHour checks answer false.
    return dataset_.updateTable().isEmpty() ? formatTable_ : dataset_.updateTable();
}

const ColumnInfo *FieldRules::column(const QString &field) const
{
    if (table().isEmpty())
        return nullptr;
    return tableColumn(dataset_.database(), table(), field);
}

bool FieldRules::isNumber(const QString &field) const
{
    const ColumnInfo *c = column(field);
    return c && c->isNumber();
}

bool FieldRules::isDate(const QString &field) const
{
    const ColumnInfo *c = column(field);
    return c && c->kind == ColumnInfo::Kind::Date;
}

bool FieldRules::isHour(const QString &field) const
{
    const ColumnInfo *c = column(field);
    return c && holdsHour(table(), *c);
}

Qt::Alignment FieldRules::alignment(const QString &field) const
{
    if (isNumber(field))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (!choices(field).isEmpty())
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString FieldRules::displayText(const QString &field, const QVariant &value) const
{
    // Numbers that convert to double use their pattern; then the column kind picks date, moment or
    // hour text; a value that does not read as its kind falls back to DatasetModel::displayText.
    if (value.isNull())
        return {};
    // A pattern the owner gave formats the field's numbers also where no
    // table column says the field is a number (a list that is only read).
    if (isNumber(field) || patterns_.contains(key(field))) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return NumberText::format(number, pattern(field));
    }
    if (const ColumnInfo *c = column(field)) {
        switch (c->kind) {
        case ColumnInfo::Kind::Text:
            // An hour kept as text shows as it is typed, "hh:mm", also when
            // stored with its seconds; any other text that looks like a date
            // stays as typed.
            return isHour(field) ? DateText::shownHour(value.toString()) : value.toString();
        case ColumnInfo::Kind::Date:
            // A date some engine hands with a time shows as the date it is.
            if (const QDate date = DatasetModel::dateOf(value); date.isValid())
                return DateText::write(date);
            break;
        case ColumnInfo::Kind::Timestamp:
            if (const QDateTime moment = DatasetModel::momentOf(value); moment.isValid())
                return DateText::writeMoment(moment);
            break;
        case ColumnInfo::Kind::Time:
            if (const QTime time = DatasetModel::timeOf(value); time.isValid())
                return DateText::writeTime(time);
            break;
        default:
            break;
        }
    }
    return DatasetModel::displayText(value);
}

QString FieldRules::editText(const QString &field, const QVariant &value) const
{
    if (!value.isNull() && isNumber(field)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return NumberText::format(number, pattern(field).remove(u','));
    }
    return displayText(field, value);
}

void FieldRules::refuse(const QString &message) const
{
    throw UserError(message);
}

QVariant FieldRules::fromText(const QString &field, const QString &text) const
{
    const ColumnInfo *c = column(field);
    const QString trimmed = text.trimmed();
    const bool hour = isHour(field);
    // An empty text is always null. A text of only spaces is null too, except in a plain text
    // column with no choices, where the spaces are kept as typed.
    if (text.isEmpty()
        || (trimmed.isEmpty() && ((c && c->kind != ColumnInfo::Kind::Text) || hour || !choices(field).isEmpty())))
        return {};
    // With no known column, only the choices are checked.
    if (!c)
        return checked(field, text);
    // An hour field is read as a time whatever its column kind: a Time column stores the QTime,
    // any other the normalized text, so "7:5" is stored as "07:05".
    if (hour) {
        const QTime time = DateText::readTime(trimmed);
        if (!time.isValid())
            refuse(DateText::timeRefusal(trimmed));
        if (c->kind == ColumnInfo::Kind::Time)
            return time;
        return DateText::writeTypedTime(trimmed);
    }
    switch (c->kind) {
    case ColumnInfo::Kind::Integer:
    case ColumnInfo::Kind::Decimal:
        // typedNumber cannot give nullopt here, as a blank was returned as null above; the trimmed
        // text goes along so refusals quote what the clerk typed.
        return checked(field, *typedNumber(caption(field), trimmed, c->kind == ColumnInfo::Kind::Integer), trimmed);
    case ColumnInfo::Kind::Date: {
        const QDate date = DateText::read(trimmed);
        if (!date.isValid())
            refuse(DateText::refusal(trimmed));
        return date;
    }
    case ColumnInfo::Kind::Timestamp: {
        const QDateTime moment = DateText::readMoment(trimmed);
        if (!moment.isValid())
            refuse(DateText::refusal(trimmed));
        return moment;
    }
    default:
        return checked(field, text);
    }
}

QVariant FieldRules::checked(const QString &field, const QVariant &value, const QString &typed) const
{
    // The text quoted in refusals: what was typed when given, else the value as text.
    const QString shown = typed.isNull() ? value.toString() : typed;
    if (value.isNull())
        return value;
    const QStringList values = choices(field);
    // Choices match without regard to case and return the listed spelling: with choices "S" and
    // "N", "s" gives "S". Two choices read "S o N" in the message; more are joined by commas.
    if (!values.isEmpty()) {
        const QString text = value.toString().trimmed();
        for (const QString &v : values)
            if (v.compare(text, Qt::CaseInsensitive) == 0)
                return v;
        refuse(QStringLiteral("El campo %1 solo admite %2.")
                   .arg(quoted(caption(field)),
                        values.size() == 2 ? values.first() + QStringLiteral(" o ") + values.last()
                                           : values.join(QStringLiteral(", "))));
    }
    const ColumnInfo *c = column(field);
    if (!c)
        return value;
    if (c->isNumber()) {
        bool ok = false;
        double number = value.toDouble(&ok);
        // A string that does not convert goes back through fromText, which parses it as typed text
        // and returns here with a number.
        if (!ok && value.typeId() == QMetaType::QString)
            return fromText(field, value.toString());
        const bool whole = c->kind == ColumnInfo::Kind::Integer;
        // For an Integer column 3.5 is refused, while 3.0 passes and is stored as the qlonglong 3.
        if (!ok || (whole && number != std::trunc(number)))
            refuse(QStringLiteral("El campo %1 debe ser un número entero; %2 no lo es.")
                       .arg(quoted(caption(field)), quoted(shown)));
        if (c->kind == ColumnInfo::Kind::Decimal && c->precision > 0) {
            // Rounds to the column's scale: with scale 2, 3.14159 becomes 3.14, before the size
            // check below.
            const double scale = std::pow(10.0, c->scale);
            number = std::round(number * scale) / scale;
        }
        // A maxAbs of 0 means no limit on the size.
        if (c->maxAbs > 0 && std::fabs(number) > c->maxAbs)
            refuse(QStringLiteral("El valor %1 no cabe en el campo %2.")
                       .arg(quoted(shown), quoted(caption(field))));
        return whole ? QVariant(qlonglong(number)) : QVariant(number);
    }
    // A length of 0 means no limit; past it, the message gives both the limit and the length of
    // the text.
    if (c->kind == ColumnInfo::Kind::Text && c->length > 0) {
        const QString text = value.toString();
        if (text.size() > c->length)
            refuse(QStringLiteral("El campo %1 admite hasta %2 caracteres; %3 tiene %4.")
                       .arg(quoted(caption(field)))
                       .arg(c->length)
                       .arg(quoted(text))
                       .arg(text.size()));
    }
    return value;
}

void FieldRules::beforePost(QObject *owner, std::function<void()> flush)
{
    // The owner decides how long the flush stays: once it is destroyed the entry is skipped and
    // removed.
    flushes_.emplace_back(owner, std::move(flush));
}

void FieldRules::flush()
{
    // Runs over a copy, so a flush that adds entries does not disturb the loop; entries whose
    // owner is gone are then erased.
    for (const auto &[owner, flush] : std::vector(flushes_))
        if (owner)
            flush();
    std::erase_if(flushes_, [](const auto &f) { return f.first.isNull(); });
}

void FieldRules::checkRow()
{
    // Outside editing there is no row being posted to check.
    if (!dataset_.isEditing())
        return;
    for (const QString &field : std::as_const(shown_)) {
        const ColumnInfo *c = column(field);
        if (!c || !c->required || !dataset_.hasField(field))
            continue;
        const QVariant v = dataset_.value(field);
        // A null value or one of only spaces counts as empty; the first such required field stops
        // the post, naming it by its caption.
        if (v.isNull() || v.toString().trimmed().isEmpty())
            refuse(QStringLiteral("El campo %1 debe tener un valor.").arg(quoted(caption(field))));
    }
}
