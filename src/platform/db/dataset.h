#pragma once

#include "dataset_rows.h"
#include "rowwriter.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class Dataset;
class MasterDetailLink;
class UnitOfWork;

// One row of a Dataset as a filter predicate or a caller sees it.
class RowView
{
public:
    RowView(const Dataset &dataset, int storedRow) : dataset_(dataset), row_(storedRow) {}

    QVariant value(const QString &field) const;
    // By the field's position (Dataset::fieldIndex), for code that reads
    // many rows.
    QVariant value(int field) const;
    QString text(const QString &field) const { return value(field).toString(); }

private:
    const Dataset &dataset_;
    int row_;
};

// The rows of one select, held in memory with a current row, in the way the
// program's windows and routines expect of a dataset: parameters, open, close
// and refresh; first, prior, next and last with bof/eof; a filter given as a
// predicate over rows; edit, insert, post, cancel and delete writing through
// to one table by its key; hooks before and after each step.
//
// After-scroll hooks run whenever the current row changes, including after an
// open, a refresh, a filter change, a post that moves rows and a delete, and
// also when the list is left empty (the values then read as null).
//
// Each write (the post of an insert or an edit, a delete) runs in a
// Transaction of its own: inside a caller's open transaction that is a
// savepoint, so a refused write undoes only itself.
//
// Rows are written by a RowWriter, so no write goes over another
// workstation's change: an update finds its row by the key as read and by
// every column it writes holding the value it was read with, or already the
// value written, whoever set it (the user, or a rule working out a total);
// only the stamp fields are written without that check. A delete finds its
// row by every column read from the table. A row changed meanwhile is
// refused with RowChanged and the edit stays for the user to mend; a change
// of other columns is kept. An edit or a delete of a row that is gone is
// refused too, and the rows are read again, so that the row leaves the
// screen.
// After a post written to the table the row holds what the table holds,
// other workstations' changes included. A dataset added to a UnitOfWork
// writes nothing when it posts or deletes: the unit keeps the change and
// applies it with the others on save.
//
// A dataset that is the detail of a MasterDetailLink reads its rows when they
// are first asked for after its master moved, not on every move.
// Runs a select with its ":name" parameters and puts its rows into `rows`,
// as a Dataset reads them (straight from the engine's buffers where it can).
// Throws DatabaseError when the statement fails.
QSqlRecord readAllRows(const QSqlDatabase &db, const QString &sql, const QHash<QString, QVariant> &params,
                       DatasetRows &rows);

class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Hook = std::function<void(Dataset &)>;
    using Predicate = std::function<bool(const RowView &)>;

    explicit Dataset(QObject *parent = nullptr);
    Dataset(const QSqlDatabase &db, const QString &sql, QObject *parent = nullptr);
    ~Dataset() override;

    // --- the select and its parameters
    void setDatabase(const QSqlDatabase &db) { db_ = db; }
    QSqlDatabase database() const { return db_; }
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // Rows written back go to this table, found by these key columns.
    // Without a table the dataset lives in memory only.
    void setUpdateTable(const QString &table, const QStringList &keyFields,
                        const QStringList &writableFields = {});
    const QString &updateTable() const { return table_; }
    const QStringList &keyFields() const { return keyFields_; }
    // Rows written back are also found by these columns holding the values
    // they were read with (a status, say): a row another workstation changed
    // meanwhile is refused with RowChanged instead of being written over.
    void setReadChecks(const QStringList &fields);
    // Who changed the row and when: written without comparing the values
    // read, so that changes of other columns by two workstations both stand.
    void setStampFields(const QStringList &fields);
    // How the rows are written back (only with an update table).
    const RowWriter &writer() const;
    // A list that is only read: an edit, an insert or a delete is refused
    // (std::logic_error) once the owner's own before-edit, before-insert or
    // delete-check hooks have run, so that a refusal meant for the clerk is
    // the one given; nothing is ever written or held as a change. Its fields
    // take their formats from FieldRules::setFormatTable.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    // --- life cycle
    void open();
    void close();
    void refresh(); // reads again, staying on the same key where it can
    // Reads the current row again from the update table (a column a save of
    // other rows wrote), staying on it and telling the views; nothing while
    // the row is being edited or inserted.
    void rereadCurrent();
    bool isActive() const;
    State state() const { fresh(); return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // --- fields
    const QStringList &fieldNames() const { fresh(); return fields_; }
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // --- rows as the filter leaves them
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0 && state_ != State::Insert; }
    int currentIndex() const { fresh(); return current_; } // -1 when empty
    bool bof() const { fresh(); return bof_; }
    bool eof() const { fresh(); return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int index);
    // Moves to the first row whose fields equal the values; false leaves the
    // current row where it was.
    bool locate(const QStringList &fields, const QVariantList &values);

    // Values of the current row (or of the row being edited).
    QVariant value(const QString &field) const;
    QVariant value(int fieldIndex) const;
    QString text(const QString &field) const;
    int integer(const QString &field) const;
    double number(const QString &field) const;
    QDate date(const QString &field) const;
    QTime time(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // The decimals the update table's column behind the field keeps; -1 for
    // a field that is no decimal column of that table.
    int scale(const QString &field) const { return scaleOf(requireField(field)); }
    // Value of any visible row without moving.
    QVariant valueAt(int index, const QString &field) const;
    // The value the current row holds as read or last posted, ignoring an
    // edit in progress (null while inserting).
    QVariant oldValue(const QString &field) const;

    // --- filter
    void setFilter(Predicate predicate);
    void setFiltered(bool on);
    // Makes the predicate the filter in force, applied once.
    void filterBy(Predicate predicate);
    bool isFiltered() const { return filtered_; }

    // --- editing
    void edit();
    void insert(); // a new row, defaults from the new-record hooks
    // A number set in a decimal column of the update table is kept at the
    // column's scale, as the database stores it on every engine: what is
    // read back from the row is what will be stored.
    void setValue(const QString &field, const QVariant &value);
    void post();
    void cancel();
    void remove();
    // Runs the delete checks on the current row, as remove() does before it
    // deletes: throws the refusal of a row that may not go (a table whose
    // rows are never deleted, a code in use). Nothing while inserting.
    void checkDelete();
    // What to ask before the current row is deleted, when the owner names
    // the row; empty otherwise (whoever asks has its own question).
    void setDeleteQuestion(std::function<QString(const Dataset &)> question) { deleteQuestion_ = std::move(question); }
    QString deleteQuestion() const;
    // Whether the row being edited or inserted was changed: a field was set
    // after edit() or insert() returned. The keys a new detail row takes from
    // its master and the values the new-record hooks give are not changes.
    bool isModified() const { return isEditing() && modified_; }
    // Ends the row being edited or inserted when it is left (a move, a
    // closing window): a changed row is posted, an unchanged one cancelled,
    // so a new row that only holds its defaults is never saved.
    void checkBrowseMode();

    // --- walking rows in code
    // While disabled (the calls nest), the dataset tells no view about its
    // moves and its linked details do not follow; enabling it again tells the
    // views once and the details read the master's row of that moment.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    UnitOfWork *unitOfWork() const { return unit_; }

    // --- what the UnitOfWork the dataset's writes wait in works with. A held
    // row is one of the rows as read and posted, filter aside, named by the
    // id its post or delete told the unit.
    // Joins the unit (UnitOfWork::add), a row being edited posted or
    // cancelled first (checkBrowseMode), or leaves it (nullptr).
    void setUnitOfWork(UnitOfWork *unit);
    // The links this dataset is the master of.
    const QList<MasterDetailLink *> &detailLinks() const { return detailLinks_; }
    // Whether the select would read a row holding these values: each field
    // named like a parameter holds the parameter's value.
    bool selects(const QList<QVariant> &row) const;
    // The held row found by these keys (RowWriter::keysOf), or by this id;
    // -1 when none.
    int heldRowOfKeys(const QList<QVariant> &keys) const;
    int heldRowOfId(qint64 rowId) const { return rows_.rowOfId(rowId); }
    // The held row takes the values and the id; -1 adds it after the others.
    void holdRow(int heldRow, const QList<QVariant> &values, qint64 rowId);
    void dropHeldRow(int heldRow) { rows_.removeRow(heldRow); }
    // Moves to the held row when the filter shows it.
    void moveToHeldRow(int heldRow);
    // The held rows were saved with new values: the views show them, the
    // details follow their master's row.
    void heldRowsSaved();
    // Reads the rows again: a detail of a master when they are next asked
    // for, any other now when it is open.
    void readAgain();

    // --- hooks
    void onAfterOpen(Hook h) { afterOpen_.push_back(std::move(h)); }
    void onAfterScroll(Hook h) { afterScroll_.push_back(std::move(h)); }
    void onNewRecord(Hook h) { newRecord_.push_back(std::move(h)); }
    void onBeforeEdit(Hook h) { beforeEdit_.push_back(std::move(h)); }
    void onBeforeInsert(Hook h) { beforeInsert_.push_back(std::move(h)); }
    void onBeforePost(Hook h) { beforePost_.push_back(std::move(h)); }
    // Runs before the before-post hooks: the controls hand over what is
    // still typed in them, or refuse it, before any rule sets fields or
    // writes on the row's behalf.
    void onPostStarting(Hook h) { postStarting_.push_back(std::move(h)); }
    // Runs inside the transaction of a post written to the table, just
    // before the row is written: what it sets (a number taken with the row)
    // is written with the row, or dropped with it when the write is refused.
    // A dataset in a UnitOfWork takes such hooks from the unit instead.
    void onBeforeWrite(Hook h) { beforeWrite_.push_back(std::move(h)); }
    // An insert refused as a duplicate key (another workstation took the
    // number a before-write hook chose) runs those hooks again and is tried
    // again, up to `attempts` times in all.
    void retryDuplicateInserts(int attempts) { insertAttempts_ = attempts; }
    // Runs inside the transaction of a write to the table (a post or a
    // delete), right after the row is written or deleted: what must go with
    // the row (a total summed from the rows as now stored), or not at all.
    // The row's values are still those written or deleted.
    void onAfterWrite(Hook h) { afterWrite_.push_back(std::move(h)); }
    void onAfterPost(Hook h) { afterPost_.push_back(std::move(h)); }
    void onAfterCancel(Hook h) { afterCancel_.push_back(std::move(h)); }
    // Refusals only, no writes: they also run before anything is asked.
    void onDeleteCheck(Hook h) { deleteCheck_.push_back(std::move(h)); }
    // Deletes what goes with the row: for a dataset that writes to its table
    // itself, inside the delete's transaction, so that the row and what goes
    // with it go together or not at all. Never the row itself: the delete
    // that follows would find it gone, and refuse.
    void onBeforeDelete(Hook h) { beforeDelete_.push_back(std::move(h)); }
    void onAfterDelete(Hook h) { afterDelete_.push_back(std::move(h)); }
    // Runs when a post or a delete written to the table is refused (another
    // workstation changed the row, a rule or the database said no), once its
    // transaction is undone and before the refusal reaches the caller: what
    // the screen shows of rows the write would have changed with it is read
    // again as stored.
    void onWriteRefused(Hook h) { writeRefused_.push_back(std::move(h)); }

Q_SIGNALS:
    void reset();                 // rows, fields or filter changed as a whole
    void currentChanged(int index); // also when bof or eof changes at an end
    void rowChanged(int index);   // values of one visible row changed
    void valueChanged(const QString &field); // a field of the row being edited or inserted was set
    void stateChanged(Dataset::State state);

private:
    friend class RowView;
    friend class MasterDetailLink;

    QVariant stored(int storedRow, int field) const { return rows_.value(storedRow, field); }
    int storedRow(int index) const { return filtered_ ? visible_[index] : index; }
    void fresh() const;
    void markStale();
    void read();
    // Runs the select and holds its rows; answers its columns.
    QSqlRecord readRows();
    void rebuildVisible();
    void scrolled();
    void setState(State s);
    bool notifying() const { return controlsDisabled_ == 0 && quiet_ == 0; }
    void run(const std::vector<Hook> &hooks);
    // Writes the row being posted to the table, the before-write hooks in
    // the same transaction; `before` is the row as read.
    void writeRow(bool inserting, const QList<QVariant> &before);
    // The values that find a row in the table: its key, then its read checks.
    QList<QVariant> keysOf(const QList<QVariant> &values) const { return writer().keysOf(values); }
    int requireField(const QString &name) const;
    // The decimals of the update table's column behind a field; -1 when it
    // is no decimal column of that table.
    int scaleOf(int field) const { return table_.isEmpty() ? -1 : writer().scale(field); }
    void placeRow(int storedRow, bool inserted);
    void refuseWhenReadOnly() const;

    QSqlDatabase db_;
    QString sql_;
    QHash<QString, QVariant> params_;
    QString table_;
    QStringList keyFields_;
    QStringList readChecks_;
    QStringList writableFields_;
    QStringList stampFields_;
    mutable std::optional<RowWriter> writer_; // built for the fields as read
    int insertAttempts_ = 1;
    bool readOnly_ = false;

    QStringList fields_;
    QHash<QString, int> fieldIndex_; // lower-case name -> column
    DatasetRows rows_;

    Predicate predicate_;
    bool filtered_ = false;
    QVector<int> visible_;

    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    QVector<QVariant> buffer_; // the row being edited or inserted
    QVector<bool> touched_; // the fields set: those written
    bool modified_ = false;
    bool defaulting_ = false; // the new-record hooks are filling a new row

    int controlsDisabled_ = 0;
    int quiet_ = 0;
    bool stale_ = false;
    bool movedWhileDisabled_ = false;
    MasterDetailLink *masterLink_ = nullptr;  // the link this dataset is the detail of
    QList<MasterDetailLink *> detailLinks_;   // links this dataset is the master of
    UnitOfWork *unit_ = nullptr;

    std::vector<Hook> afterOpen_, afterScroll_, newRecord_, beforeEdit_, beforeInsert_, postStarting_,
        beforePost_, beforeWrite_, afterWrite_, afterPost_, afterCancel_, deleteCheck_, beforeDelete_, afterDelete_,
        writeRefused_;
    std::function<QString(const Dataset &)> deleteQuestion_;
};

// Values from different drivers compared as the user sees them: numbers by
// value, everything else by text.
bool sameValue(const QVariant &a, const QVariant &b);
// Whether a value holds a number of any width.
bool isNumeric(const QVariant &v);

// Disables a dataset's controls for as long as it lives.
class DisabledControls
{
public:
    explicit DisabledControls(Dataset &dataset) : dataset_(dataset) { dataset_.disableControls(); }
    ~DisabledControls() { dataset_.enableControls(); }
    DisabledControls(const DisabledControls &) = delete;
    DisabledControls &operator=(const DisabledControls &) = delete;

private:
    Dataset &dataset_;
};
