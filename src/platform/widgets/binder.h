#pragma once

#include "platform/db/dataset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Ties controls to the fields of one Dataset, as data-aware controls do:
// each control shows its field on the current row and follows every move,
// open, post and cancel; what the user changes puts the dataset in edit mode
// (insert when it is empty) and sets the field. Each bound control carries
// its field name (Controls::dataField), which makes it a data-bound control
// for the lookup button and for Enter.
//
//   Binder binder(&ds);
//   binder.bind(ui.descripcion, "descripcion");             // edit or masked edit
//   binder.bind(ui.disponible, "disponible");               // check box, 'S' / 'N'
//   binder.bind(ui.tipo, "tipo", {"Activo", "Inactivo"}, {"A", "I"}); // value list
//   binder.bindLookup(ui.fase, "codigo_fase", fases, "codigo_fase", "descripcion");
class Binder : public QObject
{
    Q_OBJECT
public:
    explicit Binder(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return dataset_; }

    // Edits and masked edits: the text of the field; an empty text (or a
    // mask with nothing typed) stores null. Dates show as dd/MM/yyyy, numbers
    // with their column's pattern, right-aligned. What the user types is
    // checked against the field's column (FieldRules): a text the column
    // cannot hold is not written, and is refused with its message when the
    // user leaves the edit (the field shows again) or posts the row. An edit
    // of a date field takes its date as one piece of text (acceptWholeDates):
    // a text that is no date stays in it, with the focus, for correction.
    void bind(QLineEdit *edit, const QString &field);
    void bind(QPlainTextEdit *memo, const QString &field);
    // 'S' when ticked and 'N' when not, unless told otherwise.
    void bind(QCheckBox *box, const QString &field, const QString &checked = QStringLiteral("S"),
              const QString &unchecked = QStringLiteral("N"));
    // A null date shows blank.
    void bind(QDateEdit *edit, const QString &field);
    // A value list: the items shown and, when given, the values stored for
    // them (the items themselves otherwise). A value not in the list shows
    // no item.
    void bind(QComboBox *combo, const QString &field, const QStringList &items,
              const QStringList &values = {});
    // A lookup list: shows listField of the rows of `list` and stores the
    // keyField of the chosen one. Follows the list when it is reopened.
    void bindLookup(QComboBox *combo, const QString &field, Dataset *list, const QString &keyField,
                    const QString &listField);

    // The name messages give the field; by default the text of the label
    // whose buddy the edit is.
    void setCaption(const QString &field, const QString &caption);

    // Shows the current row again in every control; what they show is the
    // settled value of their leave rules (LeaveNotice).
    void refresh();

    // Whether `widget` is one of the bound controls or sits inside one.
    bool binds(const QWidget *widget) const;
    // Whether a bound edit holds a text its field refused, which the row
    // does not hold.
    bool holdsRefusedText() const;

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        std::function<void()> show; // field -> control
    };

    void add(QWidget *control, const QString &field, std::function<void()> show);
    // Puts the dataset in edit mode (insert when it is empty) for what the
    // user does in `control`; false when the dataset refused.
    bool startEdit(QWidget *control);
    // Shows the row again; with `keepRefused` an edit that holds a refused
    // text keeps it, unless `changed` (set by code) is its own field.
    void show(bool keepRefused, const QString &changed = {});
    // Writes a value the user gave; false (and the control shows the field
    // again) when the dataset refused it.
    bool write(QWidget *control, const QString &field, const QVariant &value);
    QVariant fieldValue(const QString &field) const;
    // The bound controls' values are the row's as loaded.
    void settle();

    QPointer<Dataset> dataset_;
    std::vector<Binding> bindings_;
    bool showing_ = false;
    QWidget *writing_ = nullptr;
    QHash<const QWidget *, QString> pending_; // edits holding a refused text, and the refusal
    QHash<const QWidget *, QVariant> typedOver_; // the field's value before the edit was typed into
};
