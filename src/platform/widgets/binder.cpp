#include "binder.h"

#include "controls.h"
#include "datasetmodel.h"
#include "guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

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

// A date field as the drivers give it: a date, a date and time, or ISO text.
QDate dateOf(const QVariant &v)
{
    QDate date;
    if (v.typeId() == QMetaType::QDate)
        date = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        date = v.toDateTime().date();
    else if (!v.isNull())
        date = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return date.isValid() ? date : NoDate;
}

} // namespace

Binder::Binder(Dataset *dataset, QObject *parent) : QObject(parent), dataset_(dataset)
{
    Q_ASSERT(dataset);
    connect(dataset, &Dataset::reset, this, &Binder::refresh);
    connect(dataset, &Dataset::currentChanged, this, &Binder::refresh);
    connect(dataset, &Dataset::stateChanged, this, &Binder::refresh);
    connect(dataset, &Dataset::valueChanged, this, &Binder::refresh);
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
    showing_ = true;
    for (const Binding &b : bindings_)
        if (b.control && b.control != writing_)
            b.show();
    showing_ = false;
}

bool Binder::write(QWidget *control, const QString &field, const QVariant &value)
{
    if (showing_)
        return true;
    writing_ = control;
    const bool ok = dataset_ && dataset_->isActive() && guarded([&] {
        if (!dataset_->isEditing())
            dataset_->edit();
        dataset_->setValue(field, value);
    });
    // The dataset's signals refreshed the other controls; the control
    // written keeps what the user typed unless it was refused.
    writing_ = nullptr;
    if (!ok)
        refresh();
    return ok;
}

void Binder::bind(QLineEdit *edit, const QString &field)
{
    add(edit, field, [this, edit, field] {
        const QString text = DatasetModel::displayText(fieldValue(field));
        if (edit->text() != text && !(text.isEmpty() && nothingTyped(edit)))
            edit->setText(text);
    });
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field] {
        write(edit, field, nothingTyped(edit) ? QVariant() : QVariant(edit->text()));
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
