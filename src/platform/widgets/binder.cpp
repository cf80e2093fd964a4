#include "binder.h"

#include "controls.h"
#include "date_typing.h"
#include "datasetmodel.h"
#include "fieldrules.h"
#include "focustracker.h"
#include "guard.h"
#include "leavenotice.h"

#include "platform/db/errors.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <utility>

namespace {

// A masked edit with nothing typed shows only its literals.
bool nothingTyped(const QLineEdit *edit)
{
    if (edit->inputMask().isEmpty())
        return edit->text().isEmpty();
    const QString text = edit->text();
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

const QDate NoDate(1900, 1, 1);

// The layout, among `layout` and those nested in it, that holds `control` itself.
QLayout *layoutHolding(QLayout *layout, const QWidget *control)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(control) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = layoutHolding(layout->itemAt(i)->layout(), control))
            return found;
    return nullptr;
}

// A label placed to name the control without being made its buddy: in a
// form, the field's label; in a grid, the label in the cell just before it
// in its row, or else just above it in its column.
const QLabel *labelBeside(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    QLayout *layout = parent ? layoutHolding(parent->layout(), control) : nullptr;
    if (const auto *form = qobject_cast<QFormLayout *>(layout))
        return qobject_cast<const QLabel *>(form->labelForField(const_cast<QWidget *>(control)));
    const auto *grid = qobject_cast<QGridLayout *>(layout);
    if (!grid)
        return nullptr;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(control), &row, &column, &rowSpan, &columnSpan);
    for (const auto &[r, c] : {std::pair{row, column - 1}, std::pair{row - 1, column}}) {
        const QLayoutItem *item = r >= 0 && c >= 0 ? grid->itemAtPosition(r, c) : nullptr;
        if (const auto *label = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr)
            return label;
    }
    return nullptr;
}

// The text of the label that names the control (its buddy, or the label
// placed beside it), without its accelerator and colon.
QString labelOf(const QWidget *control)
{
    const QWidget *window = control->window();
    const QList<QLabel *> labels = window ? window->findChildren<QLabel *>() : QList<QLabel *>();
    const auto buddy = std::find_if(labels.cbegin(), labels.cend(),
                                    [control](const QLabel *label) { return label->buddy() == control; });
    const QLabel *label = buddy != labels.cend() ? *buddy : labelBeside(control);
    if (!label)
        return {};
    QString text = label->text();
    text.remove(u'&');
    while (text.endsWith(u':') || text.endsWith(u' '))
        text.chop(1);
    return text.trimmed();
}

QDate dateOf(const QVariant &v)
{
    const QDate date = DatasetModel::dateOf(v);
    return date.isValid() ? date : NoDate;
}

} // namespace

Binder::Binder(Dataset *dataset, QObject *parent) : QObject(parent), dataset_(dataset)
{
    Q_ASSERT(dataset);
    connect(dataset, &Dataset::reset, this, &Binder::refresh);
    connect(dataset, &Dataset::currentChanged, this, &Binder::refresh);
    // A field set by code shows at once, and so does the row when an edit
    // starts; an edit holding a refused text for another field keeps it, and
    // its refusal, until the user leaves it or the row is posted or cancelled.
    connect(dataset, &Dataset::stateChanged, this, [this](Dataset::State state) {
        show(state == Dataset::State::Edit || state == Dataset::State::Insert);
        // A row posted, cancelled or just inserted with its defaults is
        // settled: passing through its boxes runs no leave rule.
        if (state != Dataset::State::Edit)
            settle();
    });
    connect(dataset, &Dataset::valueChanged, this, [this](const QString &field) { show(true, field); });
    // What is still typed and not yet accepted stops the post with its
    // refusal; the text stays selected, for the clerk to type it again.
    FieldRules::of(*dataset).beforePost(this, [this] {
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
            if (it.key()) {
                selectWholeText(const_cast<QWidget *>(it.key()));
                throw UserError(it.value());
            }
    });
}

QVariant Binder::fieldValue(const QString &field) const
{
    if (!dataset_ || !dataset_->isActive() || !dataset_->hasField(field))
        return {};
    return dataset_->value(field);
}

void Binder::add(QWidget *control, const QString &field, std::function<void()> show)
{
    Controls::setDataField(control, field);
    bindings_.push_back(Binding{control, field, std::move(show)});
    showing_ = true;
    bindings_.back().show();
    showing_ = false;
}

void Binder::refresh()
{
    show(false);
    settle();
}

void Binder::settle()
{
    for (const Binding &b : bindings_)
        LeaveNotice::settle(b.control);
}

void Binder::show(bool keepRefused, const QString &changed)
{
    showing_ = true;
    for (const Binding &b : bindings_)
        if (b.control && b.control != writing_
            && (!keepRefused || !pending_.contains(b.control) || b.field.compare(changed, Qt::CaseInsensitive) == 0))
            b.show();
    showing_ = false;
}

bool Binder::binds(const QWidget *widget) const
{
    return std::any_of(bindings_.cbegin(), bindings_.cend(),
                       [widget](const Binding &b) { return FocusTracker::inside(widget, b.control); });
}

bool Binder::holdsRefusedText() const
{
    return !pending_.isEmpty();
}

bool Binder::startEdit(QWidget *control)
{
    if (!dataset_ || !dataset_->isActive())
        return false;
    if (dataset_->isEditing())
        return true;
    // The edit refreshes every control but the one being typed into: the
    // key that started it stays, also after a question the edit asks.
    QWidget *const was = std::exchange(writing_, control);
    const bool ok = guarded([this] { dataset_->edit(); });
    writing_ = was;
    return ok;
}

bool Binder::write(QWidget *control, const QString &field, const QVariant &value)
{
    if (showing_)
        return true;
    writing_ = control;
    const bool ok = startEdit(control) && guarded([&] { dataset_->setValue(field, value); });
    // The dataset's signals refreshed the other controls; the control
    // written keeps what the user typed unless it was refused.
    writing_ = nullptr;
    if (!ok)
        refresh();
    return ok;
}

void Binder::setCaption(const QString &field, const QString &caption)
{
    FieldRules::of(*dataset_).setCaption(field, caption);
}

void Binder::bind(QLineEdit *edit, const QString &field)
{
    FieldRules &rules = FieldRules::of(*dataset_);
    if (const QString label = labelOf(edit); !label.isEmpty())
        rules.setCaption(field, label);
    if (rules.isNumber(field))
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A date is one piece of text; one that is none is refused when the
    // clerk leaves the edit and stays there, with the focus, for correction.
    // An hour the same: what is typed is read as an hour, whatever the
    // column's type.
    const bool date = rules.isDate(field);
    const bool hour = rules.isHour(field);
    if (date)
        acceptWholeDates(edit);
    if (hour)
        acceptHours(edit);
    add(edit, field, [this, edit, field] {
        pending_.remove(edit);
        const QString text = FieldRules::of(*dataset_).displayText(field, fieldValue(field));
        if (edit->text() != text && !(text.isEmpty() && nothingTyped(edit)))
            edit->setText(text);
    });
    // Each keystroke that leaves a value the column holds writes it; one that
    // does not waits, and is refused when the user leaves the edit or posts.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field] {
        if (showing_)
            return;
        const QString text = nothingTyped(edit) ? QString() : edit->text();
        if (!typedOver_.contains(edit))
            typedOver_.insert(edit, fieldValue(field));
        try {
            const QVariant value = FieldRules::of(*dataset_).fromText(field, text);
            pending_.remove(edit);
            write(edit, field, value);
        } catch (const UserError &refusal) {
            pending_.insert(edit, refusal.message());
            if (dataset_ && dataset_->isActive() && !startEdit(edit))
                refresh();
        }
    });
    connect(&LeaveNotice::of(edit), &LeaveNotice::left, this, [this, edit, field, date, hour] {
        if ((date || hour) && pending_.contains(edit))
            return; // the date's or hour's own rule refuses it, and the text stays
        const QVariant before = typedOver_.take(edit);
        if (const auto it = pending_.constFind(edit); it != pending_.cend()) {
            const QString message = it.value();
            pending_.remove(edit);
            showError(message);
            // What was typed before the refused text goes too.
            if (dataset_ && dataset_->isEditing())
                write(edit, field, before);
        }
        // The field as its pattern shows it: 375.5 becomes 375.50.
        showing_ = true;
        for (const Binding &b : bindings_)
            if (b.control == edit)
                b.show();
        showing_ = false;
    });
}

void Binder::bind(QPlainTextEdit *memo, const QString &field)
{
    add(memo, field, [this, memo, field] {
        const QString text = fieldValue(field).toString();
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    });
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
        const QString text = memo->toPlainText();
        write(memo, field, text.isEmpty() ? QVariant() : QVariant(text));
    });
}

void Binder::bind(QCheckBox *box, const QString &field, const QString &checked, const QString &unchecked)
{
    add(box, field, [this, box, field, checked] {
        box->setChecked(fieldValue(field).toString().trimmed() == checked);
    });
    connect(box, &QCheckBox::toggled, this, [this, box, field, checked, unchecked](bool on) {
        write(box, field, on ? checked : unchecked);
    });
}

void Binder::bind(QDateEdit *edit, const QString &field)
{
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMinimumDate(NoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    acceptWholeDates(edit);
    add(edit, field, [this, edit, field] {
        const QDate date = dateOf(fieldValue(field));
        if (edit->date() != date)
            edit->setDate(date);
    });
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, field](const QDate &date) {
        write(edit, field, date == NoDate ? QVariant() : QVariant(date));
    });
}

void Binder::bind(QComboBox *combo, const QString &field, const QStringList &items, const QStringList &values)
{
    const QStringList stored = values.isEmpty() ? items : values;
    combo->clear();
    combo->addItems(items);
    add(combo, field, [this, combo, field, stored] {
        combo->setCurrentIndex(int(stored.indexOf(fieldValue(field).toString().trimmed())));
    });
    connect(combo, &QComboBox::activated, this, [this, combo, field, stored](int index) {
        if (index >= 0 && index < stored.size())
            write(combo, field, stored.at(index));
    });
}

void Binder::bindLookup(QComboBox *combo, const QString &field, Dataset *list, const QString &keyField,
                        const QString &listField)
{
    Q_ASSERT(list);
    QPointer<Dataset> rows(list);
    QPointer<QComboBox> target(combo);
    const auto fill = [target, rows, keyField, listField] {
        if (!target)
            return;
        QComboBox *combo = target;
        combo->clear();
        if (!rows || !rows->isActive() || !rows->hasField(keyField) || !rows->hasField(listField))
            return;
        for (int i = 0; i < rows->recordCount(); ++i)
            combo->addItem(rows->valueAt(i, listField).toString(), rows->valueAt(i, keyField));
    };
    fill();
    add(combo, field, [this, combo, field] {
        const QVariant key = fieldValue(field);
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0 && !key.isNull(); ++i)
            if (sameValue(combo->itemData(i), key))
                found = i;
        combo->setCurrentIndex(found);
    });
    connect(list, &Dataset::reset, this, [this, fill] {
        showing_ = true;
        fill();
        showing_ = false;
        refresh();
    });
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        if (index >= 0)
            write(combo, field, combo->itemData(index));
    });
}
