#pragma once

#include "platform/db/columns.h"
#include "platform/db/dataset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What each field of a dataset may hold and how the controls show it, from
// the column of the dataset's update table that it writes (or, for a list
// that is only read, of its format table): a number is typed
// with "." for decimals (and "," for thousands), shown with the column's
// display pattern and right-aligned; a text holds at most the column's
// length; a flag holds one of its values ('S' or 'N'). A value the column
// cannot hold is refused with a message that names the field as the user
// sees it (its grid heading or label).
//
// The rules live with the dataset (made on first use). Before a row is
// posted, the controls that edit it hand over what is still typed in them,
// and every field the user sees that the column requires must have a value.
// The number typed in a box or cell the user knows as `caption`: "." for
// decimals, "," only between groups of thousands; nothing when blank.
// Anything else (letters among the digits) is refused with UserError, in the
// words every window uses for it.
std::optional<double> typedNumber(const QString &caption, const QString &text, bool whole = false);

class FieldRules : public QObject
{
    Q_OBJECT
public:
    static FieldRules &of(Dataset &dataset);

    // The name messages give the field; a field with one is shown to the user.
    void setCaption(const QString &field, const QString &caption);
    QString caption(const QString &field) const; // the field's name when none was given
    // The only values the field may hold, as stored ('S', 'N').
    void setChoices(const QString &field, const QStringList &values);
    QStringList choices(const QString &field) const;
    // The display pattern of a number ("#,##0.00"); the column's scale gives one otherwise.
    // A pattern given here also shows the numbers of a field no column of the
    // update table describes (a list that is only read).
    void setPattern(const QString &field, const QString &pattern);
    QString pattern(const QString &field) const;

    // The table whose columns give the formats (a number's decimals and
    // alignment, a date, an hour) of a dataset that writes to no table: a
    // list that is only read shows its amounts as the table it reads keeps
    // them. The update table's columns describe the fields otherwise.
    void setFormatTable(const QString &table) { formatTable_ = table; }

    const ColumnInfo *column(const QString &field) const; // null when the table has none of that name
    bool isNumber(const QString &field) const;
    bool isDate(const QString &field) const; // a date column (not a date and time)
    // A column that holds an hour of the day (holdsHour: a time column, or a
    // text one the schema keeps hours in). What is typed in it is read as an
    // hour whatever the column's type, and an hour that is none is refused
    // ("La hora 25:00 no es válida.").
    bool isHour(const QString &field) const;
    Qt::Alignment alignment(const QString &field) const;

    // The text a control shows for a value of the field, and the text an
    // editor starts from (numbers without thousands separators). Dates show
    // as dd/mm/yyyy, hours as hh:mm, a date and time as both (DateText).
    QString displayText(const QString &field, const QVariant &value) const;
    QString editText(const QString &field, const QVariant &value) const;
    // The value a typed text stores in the field: numbers converted and
    // rounded to the column's decimals, dates, hours and moments read as
    // DateText reads them (an hour in a text column written "hh:mm", or
    // "hh:mm:ss" when typed with its seconds), blanks as null. Throws UserError (naming the field,
    // or the date or hour that is none) when the column cannot hold it.
    QVariant fromText(const QString &field, const QString &text) const;
    // A value given otherwise (a list, a lookup, code), checked the same way;
    // messages quote it as `typed` when given.
    QVariant checked(const QString &field, const QVariant &value, const QString &typed = {}) const;

    // Runs first at every post of the dataset, before the dataset's own
    // before-post hooks: what `flush` does may throw to refuse the post.
    // Dropped when `owner` goes.
    void beforePost(QObject *owner, std::function<void()> flush);

private:
    explicit FieldRules(Dataset &dataset);
    const QString &table() const; // the table whose columns describe the fields
    void flush();
    void checkRow();
    [[noreturn]] void refuse(const QString &message) const;

    Dataset &dataset_;
    QHash<QString, QString> captions_;
    QStringList shown_; // the fields with a caption, in the order they got it
    QHash<QString, QStringList> choices_;
    QHash<QString, QString> patterns_;
    QString formatTable_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> flushes_;
};
