#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// What goes with a row written by RowWriter::write(), in the write's transaction.
struct WriteSteps
{
    // Runs first, on every try: what it sets in the row (a number taken
    // with it) is written with it.
    std::function<void()> before;
    // Runs right after the row is written, before it is read back: what
    // must go with the row, or not at all.
    std::function<void()> after;
    // Runs after every try undone, before the next one or the refusal:
    // puts back what `before` set.
    std::function<void()> undone;
    // An insert refused as a duplicate key (another workstation took the
    // number `before` chose meanwhile) is tried again, up to this many
    // times in all.
    int attempts = 1;
};

// Writes rows of one table: the insert, the update and the delete, every value
// bound. A row is a list of values laid out as `fields` (the columns of a
// select); only fields that are columns of the table, and writable, are
// written, numbers at their column's scale whoever set them.
//
// No write goes over another workstation's change. An update finds its row by
// its key and its read checks holding the values they were read with, and by
// every column it writes holding the value it was read with, or already the
// value being written (nothing is lost then). Values the program worked out
// (totals, hours) are compared like the user's: only the stamps of who
// changed the row and when are written without comparing, so that two
// workstations changing different columns both keep their change. A delete
// finds its row by every column read from the table. Nulls compare as nulls,
// decimals at their column's scale, so that binary noise on either side
// (0.1 + 0.2 stored by one engine, 0.3 read by another) is never a change.
class RowWriter
{
public:
    RowWriter() = default;
    RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &keys, const QStringList &fields);

    // Columns found holding their read values even when not written (a status).
    void setReadChecks(const QStringList &fields);
    // Who changed the row and when: written, never compared.
    void setStamps(const QStringList &fields);
    // The fields written; all the table's columns when empty.
    void setWritable(const QStringList &fields);

    const QString &table() const { return table_; }
    const QStringList &fields() const { return fields_; }
    // The decimals the table's column behind the field keeps; -1 for a field
    // that is no decimal column of the table.
    int scale(int field) const;
    // The values that find a row: its key, then its read checks.
    QList<QVariant> keysOf(const QList<QVariant> &row) const;

    // The writable fields that were set or hold a value.
    void insert(const QList<QVariant> &row, const QList<bool> &set) const;
    // The writable fields that were set, on the row found as `read`.
    // Refused with RowChanged (gone() when no row has the key any more).
    void update(const QList<QVariant> &row, const QList<bool> &set, const QList<QVariant> &read) const;
    // The row found as `read`. Refused with RowChanged when it changed
    // meanwhile, or is gone (gone()): a row another workstation deleted is
    // told, never taken for deleted here.
    void remove(const QList<QVariant> &read) const;
    // Puts what the table holds for the row's key into the row's table
    // columns; false, and the row left as it is, when the table has no such row.
    bool reread(QList<QVariant> &row) const;

    // The one way a row is written whole: in a Transaction of its own (a
    // savepoint inside the caller's), `before`, then the row inserted (no
    // `read`) or written over the row found as `read` (update()), then
    // `after`; then the row takes what the table holds, other workstations'
    // changes of other columns included. Only the fields `set` holds are
    // written; `before` may set more through the references it was given.
    void write(QList<QVariant> &row, const QList<bool> &set, const std::optional<QList<QVariant>> &read,
               const WriteSteps &steps = {}) const;

private:
    int fieldOf(const QString &name) const;
    QList<int> fieldsOf(const QStringList &names) const;
    bool writable(int field) const;
    // Whether the column's values can be compared in a condition.
    bool comparable(int field) const;
    // The fields that are the table's columns, writable ones.
    QList<int> tableFields() const;
    // The value as the field's column keeps it: a number at a decimal
    // column's scale, anything else as it is.
    QVariant stored(int field, const QVariant &value) const;
    // "field = ?", or "field IS NULL" for a null value, a decimal compared at
    // its column's scale; binds the value after those bound.
    QString holds(int field, const QVariant &value, QVariantList &bound) const;
    QString whereFound(const QList<int> &fields, const QList<QVariant> &row, QVariantList &bound) const;
    bool exists(const QList<QVariant> &row) const;

    QSqlDatabase db_;
    QString table_;
    QStringList fields_;
    QList<int> keys_;
    QList<int> readChecks_;
    QList<int> stamps_;
    QStringList writable_;
    mutable QHash<int, int> scales_; // field -> scale, as first asked
};

// Runs `write` in a Transaction of its own (a savepoint inside the caller's)
// and commits it. A write refused as a duplicate key (another workstation
// took the number it chose meanwhile) is undone and run again, up to
// `attempts` times in all; any other refusal, or the last, is thrown.
// `undone` runs after every try undone, before the next one or the refusal.
void writeRetryingTakenKeys(const QSqlDatabase &db, int attempts, const std::function<void()> &write,
                            const std::function<void()> &undone = {});

// A new row the program builds whole, of the map's values (a null written as
// a null), in one statement with no hooks and no reading back. Keys that are
// no column of the table are left out; decimals are kept at their column's
// scale.
void insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &row);
