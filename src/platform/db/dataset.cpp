/*
 * Holds a query's result in memory with a cursor, an edit buffer, hooks and Qt signals. open reads
 * every row through readAllRows into rows_ and indexes the field names. Navigation moves current_,
 * a position among the visible rows that storedRow maps to a stored row when a filter is on. edit
 * and insert fill buffer_, and setValue writes into it. post then writes through RowWriter in the
 * database, or hands the change to a UnitOfWork that holds the dataset, before storing the buffer
 * and telling the master-detail links. A detail whose master moves is marked stale, and fresh()
 * rereads it on the next access. quiet_ and controlsDisabled_ feed notifying() and hold back
 * signals.
 */
#include "dataset.h"

#include "amounts.h"
#include "errors.h"
#include "masterdetail.h"
#include "postgres_rows.h"
#include "sqlite_rows.h"
#include "sqlrun.h"
#include "transaction.h"
#include "unitofwork.h"

#include <QMetaType>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

QVariant RowView::value(const QString &field) const
{
    // Reads the stored row directly, never the edit buffer. An unknown field name throws through
    // requireField.
    return dataset_.stored(row_, dataset_.requireField(field));
}

QVariant RowView::value(int field) const
{
    return dataset_.stored(row_, field);
}

bool isNumeric(const QVariant &v)
{
    // Only these metatypes count as numbers. A string holding digits does not.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Null equals only null. When either side is a number and both convert, they compare as doubles,
// so 5 and "5.0" match. Otherwise the texts are compared.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.toString() == b.toString();
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset::Dataset(const QSqlDatabase &db, const QString &sql, QObject *parent)
    : QObject(parent), db_(db), sql_(sql)
{
}

Dataset::~Dataset()
{
    // Detaches from the unit and from both sides of every master-detail link, so none is left
    // pointing at this object.
    if (unit_)
        unit_->forget(*this);
    for (MasterDetailLink *link : std::as_const(detailLinks_))
        link->masterGone();
    if (masterLink_)
        masterLink_->detailGone();
}

void Dataset::setSql(const QString &sql)
{
    sql_ = sql;
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    // A leading colon is stripped, so ":id" and "id" name the same parameter.
    params_.insert(name.startsWith(u':') ? name.mid(1) : name, value);
}

QVariant Dataset::param(const QString &name) const
{
    return params_.value(name.startsWith(u':') ? name.mid(1) : name);
}

void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields,
                             const QStringList &writableFields)
{
    // The cached writer depends on the table, keys, writable fields, read checks and stamps, so it
    // is dropped here and rebuilt by writer() on next use.
    writer_.reset();
    table_ = table;
    keyFields_ = keyFields;
    writableFields_ = writableFields;
}

void Dataset::refuseWhenReadOnly() const
{
    if (readOnly_)
        throw std::logic_error("Dataset is read-only");
}

void Dataset::setReadChecks(const QStringList &fields)
{
    writer_.reset();
    readChecks_ = fields;
}

void Dataset::setStampFields(const QStringList &fields)
{
    writer_.reset();
    stampFields_ = fields;
}

const RowWriter &Dataset::writer() const
{
    // Built from fields_, which open refills and then drops the writer again. A writer built after
    // a read therefore uses that read's field list.
    if (!writer_) {
        RowWriter writer(db_, table_, keyFields_, fields_);
        writer.setReadChecks(readChecks_);
        writer.setStamps(stampFields_);
        writer.setWritable(writableFields_);
        writer_ = std::move(writer);
    }
    return *writer_;
}

int Dataset::fieldIndex(const QString &name) const
{
    // Names are found without regard to case; -1 when the dataset has no such field.
    return fieldIndex_.value(name.toLower(), -1);
}

int Dataset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw std::logic_error("Dataset has no field " + name.toStdString());
    return index;
}

// Names of the :placeholders of a statement, each once.
static QStringList placeholders(const QString &sql)
{
    QStringList names;
    // Keeps the names in the order they first appear.
    for (const NamedPlaceholder &p : findPlaceholders(sql))
        if (!names.contains(p.name))
            names << p.name;
    return names;
}

QSqlRecord readAllRows(const QSqlDatabase &db, const QString &sql, const QHash<QString, QVariant> &params,
                       DatasetRows &rows)
{
    // SQLite is read through its own handle when there is one. An empty optional from
    // readPostgresRows sends the read down the generic Qt path below.
    if (sqliteHandle(db))
        return readSqliteRows(db, sql, params, rows);
    if (std::optional<QSqlRecord> record = readPostgresRows(db, sql, params, rows))
        return *record;

    // Prepared once per connection: a list opened again costs one round trip.
    PreparedQuery prepared = preparedQuery(db, sql);
    QSqlQuery &query = *prepared;
    // Forward-only lets the driver drop each row once it has been read, since the rows are read
    // once, in order.
    query.setForwardOnly(true);
    const QStringList names = placeholders(sql);
    for (const QString &name : names)
        query.bindValue(u':' + name, boundValue(db, params.value(name)));
    if (!query.exec())
        throw DatabaseError(query.lastError(), sql);

    const QSqlRecord record = query.record();
    rows.reset(record);
    // size() is -1 when the driver cannot tell in advance, and nothing is reserved then.
    if (const int size = query.size(); size > 0) // known where the driver fetches everything at once
        rows.reserve(size);
    while (query.next())
        rows.appendFrom(query);
    return record;
}

QSqlRecord Dataset::readRows()
{
    return readAllRows(db_, sql_, params_, rows_);
}

void Dataset::open()
{
    // A stale detail rereads through read(), which closes first. An already open dataset is left
    // as it is.
    if (stale_) {
        read();
        return;
    }
    if (state_ != State::Inactive)
        return;

    // Field names and their lower-case index are rebuilt from the record of this read.
    const QSqlRecord record = readRows();
    fields_.clear();
    fieldIndex_.clear();
    writer_.reset();
    for (int i = 0; i < record.count(); ++i) {
        fields_ << record.fieldName(i);
        fieldIndex_.insert(record.fieldName(i).toLower(), i);
    }
    // The unit sees the fresh rows before the filter, the cursor and the signals are set up.
    if (unit_)
        unit_->overlay(*this);

    state_ = State::Browse;
    rebuildVisible();
    // The cursor is on the first row, or -1 when there are no rows, with bof set.
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    if (notifying()) {
        Q_EMIT reset();
        Q_EMIT stateChanged(state_);
    }
    // afterOpen hooks run first. scrolled then announces the current row and tells detail links,
    // so details follow the new master row.
    run(afterOpen_);
    scrolled();
}

void Dataset::close()
{
    // Clearing stale_ here stops a closed detail from being reread by the next fresh().
    stale_ = false;
    if (state_ == State::Inactive)
        return;
    rows_.clear();
    visible_.clear();
    buffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = State::Inactive;
    if (notifying()) {
        Q_EMIT reset();
        Q_EMIT stateChanged(state_);
    }
}

void Dataset::refresh()
{
    // Posts or cancels a pending edit before the reread.
    checkBrowseMode();
    QVariantList key;
    const int before = currentIndex();
    if (current_ >= 0)
        for (const QString &field : keyFields_)
            key << value(field);
    close();
    open();
    // Found again by key when every key field was read. Otherwise the old position is kept,
    // clamped: before 7 with 5 rows moves to 4. Before 0 needs nothing, since open already stands
    // on the first row.
    if (!key.isEmpty() && key.size() == keyFields_.size()) {
        if (locate(keyFields_, key))
            return;
    }
    if (before > 0 && recordCount() > 0)
        moveTo(qMin(before, recordCount() - 1));
}

void Dataset::rereadCurrent()
{
    // Skipped while editing, without an update table or without a current row. The stored row is
    // replaced only when the writer's reread succeeds.
    if (isEditing() || table_.isEmpty() || currentIndex() < 0)
        return;
    const int row = storedRow(current_);
    QList<QVariant> values = rows_.row(row);
    if (!writer().reread(values))
        return;
    rows_.setRow(row, values);
    if (notifying()) {
        Q_EMIT rowChanged(current_);
        Q_EMIT currentChanged(current_);
    }
}

bool Dataset::isActive() const
{
    fresh();
    return state_ != State::Inactive;
}

void Dataset::fresh() const
{
    // A master read late moves to its first row and so marks this detail.
    if (masterLink_ && masterLink_->master())
        masterLink_->master()->fresh();
    if (stale_)
        const_cast<Dataset *>(this)->read();
}

// Reads a detail whose master moved, without telling the views again: they
// were told when it went stale and are reading it now.
void Dataset::read()
{
    stale_ = false;
    // quiet_ holds back signals during close and open, and is restored even when the read throws.
    ++quiet_;
    try {
        close();
        open();
    } catch (...) {
        --quiet_;
        throw;
    }
    --quiet_;
}

void Dataset::markStale()
{
    // The views are told now, and the rows are read on the next access through fresh().
    stale_ = true;
    if (notifying()) {
        Q_EMIT reset();
        Q_EMIT currentChanged(-1);
    }
}

int Dataset::recordCount() const
{
    fresh();
    // With a filter on, this counts the visible rows, not the stored ones.
    return filtered_ ? int(visible_.size()) : rows_.rowCount();
}

void Dataset::rebuildVisible()
{
    visible_.clear();
    if (!filtered_)
        return;
    // visible_ holds the stored-row numbers that pass the predicate, in stored order.
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (predicate_(RowView(*this, row)))
            visible_.push_back(row);
}

void Dataset::run(const std::vector<Hook> &hooks)
{
    for (const Hook &hook : hooks)
        hook(*this);
}

void Dataset::scrolled()
{
    if (notifying())
        Q_EMIT currentChanged(current_);
    run(afterScroll_);
    // Iterates over a copy, so links added or removed during the calls do not disturb the loop.
    const QList<MasterDetailLink *> links = detailLinks_;
    for (MasterDetailLink *link : links)
        link->masterScrolled();
}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    if (notifying())
        Q_EMIT stateChanged(s);
}

void Dataset::disableControls()
{
    // Calls nest: only the enable that brings the count back to zero signals the views and tells
    // the links. Extra enables are ignored.
    ++controlsDisabled_;
}

void Dataset::enableControls()
{
    if (controlsDisabled_ == 0 || --controlsDisabled_ > 0)
        return;
    if (notifying()) {
        Q_EMIT reset();
        Q_EMIT stateChanged(state_);
        Q_EMIT currentChanged(current_);
    }
    const QList<MasterDetailLink *> links = detailLinks_;
    for (MasterDetailLink *link : links)
        link->masterEnabled();
}

void Dataset::first()
{
    checkBrowseMode();
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    scrolled();
}

void Dataset::last()
{
    checkBrowseMode();
    // An empty dataset gives -1 with bof and eof both set.
    current_ = recordCount() - 1;
    eof_ = true;
    bof_ = recordCount() == 0;
    scrolled();
}

void Dataset::next()
{
    checkBrowseMode();
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = eof_ = false;
        scrolled();
    } else if (!eof_) {
        eof_ = true;
        if (notifying())
            Q_EMIT currentChanged(current_);
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    if (currentIndex() > 0) {
        --current_;
        bof_ = eof_ = false;
        scrolled();
    } else if (!bof_) {
        bof_ = true;
        if (notifying())
            Q_EMIT currentChanged(current_);
    }
}

void Dataset::moveTo(int index)
{
    checkBrowseMode();
    if (recordCount() == 0)
        return;
    // Out-of-range positions are clamped: moveTo(99) with 10 rows lands on 9.
    current_ = qBound(0, index, recordCount() - 1);
    bof_ = eof_ = false;
    scrolled();
}

// Scans the visible rows in order and stops at the first whose fields all match under sameValue.
// An unknown field throws before any move, and no match leaves the cursor where it was.
bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    if (fields.size() != values.size())
        throw std::logic_error("locate: fields and values differ in number");
    checkBrowseMode();
    fresh();
    QVector<int> columns;
    for (const QString &field : fields)
        columns << requireField(field);
    const int count = recordCount();
    for (int index = 0; index < count; ++index) {
        const int row = storedRow(index);
        bool match = true;
        for (int i = 0; i < columns.size() && match; ++i)
            match = sameValue(stored(row, columns[i]), values[i]);
        if (match) {
            current_ = index;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

QVariant Dataset::value(int field) const
{
    fresh();
    if (field < 0 || field >= fields_.size())
        throw std::logic_error("Dataset field index out of range");
    // While editing or inserting, the buffer answers. With no current row, the result is a null
    // value.
    if (isEditing())
        return buffer_[field];
    if (current_ < 0)
        return {};
    return stored(storedRow(current_), field);
}

QVariant Dataset::value(const QString &field) const
{
    fresh();
    return value(requireField(field));
}

QVariant Dataset::valueAt(int index, const QString &field) const
{
    fresh();
    const int column = requireField(field);
    if (index < 0 || index >= recordCount())
        return {};
    // Only in edit mode does the current position answer from the buffer. An inserted row is not
    // yet stored, so the position still reads the stored row.
    if (isEditing() && index == current_ && state_ == State::Edit)
        return buffer_[column];
    return stored(storedRow(index), column);
}

QVariant Dataset::oldValue(const QString &field) const
{
    fresh();
    const int column = requireField(field);
    // Reads the stored row even while it is being edited. It is null for a row being inserted.
    if (state_ == State::Insert || current_ < 0)
        return {};
    return stored(storedRow(current_), column);
}

QString Dataset::text(const QString &field) const
{
    const QVariant v = value(field);
    // Dates come out as yyyy-MM-dd. Other values use QVariant's own text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

int Dataset::integer(const QString &field) const
{
    // Rounds rather than truncates: 2.5 gives 3.
    return qRound(value(field).toDouble());
}

double Dataset::number(const QString &field) const
{
    return value(field).toDouble();
}

QDate Dataset::date(const QString &field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        // Text keeps only its first 10 characters, so a timestamp text yields its date part.
        // Anything else gives an invalid date.
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

QTime Dataset::time(const QString &field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime().time();
    default: {
        const QString s = v.toString().trimmed();
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        // A time without seconds is tried second.
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("HH:mm"));
        return t;
    }
    }
}

void Dataset::setFilter(Predicate predicate)
{
    // Replaces the predicate but reapplies it only when a filter is already on. filterBy turns the
    // filter on.
    predicate_ = std::move(predicate);
    if (filtered_)
        setFiltered(true);
}

void Dataset::filterBy(Predicate predicate)
{
    predicate_ = std::move(predicate);
    setFiltered(true);
}

void Dataset::setFiltered(bool on)
{
    checkBrowseMode();
    // Turning the filter on without a predicate leaves it off.
    filtered_ = on && predicate_;
    if (!isActive())
        return;
    rebuildVisible();
    // Any change of filter puts the cursor back on the first visible row.
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    if (notifying())
        Q_EMIT reset();
    scrolled();
}

void Dataset::edit()
{
    if (isEditing())
        return;
    if (!isActive())
        throw std::logic_error("Dataset is not open");
    // With no current row, edit becomes an insert.
    if (current_ < 0) {
        insert();
        return;
    }
    // beforeEdit hooks run before the read-only check, so they can refuse or prepare first.
    run(beforeEdit_);
    refuseWhenReadOnly();
    buffer_ = rows_.row(storedRow(current_));
    touched_.fill(false, fields_.size());
    modified_ = false;
    setState(State::Edit);
}

void Dataset::insert()
{
    // The master link is asked first, before the checks below.
    if (masterLink_)
        masterLink_->detailInserting();
    if (!isActive())
        throw std::logic_error("Dataset is not open");
    // Any pending edit is posted or cancelled before the new buffer replaces it.
    checkBrowseMode();
    run(beforeInsert_);
    refuseWhenReadOnly();
    buffer_ = QVector<QVariant>(fields_.size());
    touched_.fill(false, fields_.size());
    modified_ = false;
    setState(State::Insert);
    {
        // What the row is given before the user sees it is not a change.
        const QScopedValueRollback<bool> defaulting(defaulting_, true);
        // Keys from the master and newRecord defaults are set while defaulting_ is on, so they do
        // not mark the row modified. An insert the user never touches is then cancelled, not
        // posted, by checkBrowseMode.
        if (masterLink_)
            masterLink_->fillKeys();
        run(newRecord_);
    }
    modified_ = false;
    if (notifying())
        Q_EMIT currentChanged(current_);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    if (!isEditing())
        throw std::logic_error("Dataset is not in edit or insert mode: " + field.toStdString());
    const int column = requireField(field);
    // Doubles are rounded to the column's scale when scaleOf gives one of 0 or more: 0.1 + 0.2 set
    // into a scale-2 field is stored as 0.3. Other types go in unchanged.
    const int scale = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ? scaleOf(column) : -1;
    buffer_[column] = scale >= 0 ? QVariant(atScale(value.toDouble(), scale)) : value;
    // The field is marked touched even while defaulting. Only modified_ ignores defaults.
    touched_[column] = true;
    if (!defaulting_)
        modified_ = true;
    if (notifying()) {
        if (state_ == State::Edit)
            Q_EMIT rowChanged(current_);
        Q_EMIT valueChanged(field);
    }
}

void Dataset::writeRow(bool inserting, const QList<QVariant> &before)
{
    // Snapshots the buffer and touched flags before the before-write hooks change them.
    const QVector<QVariant> posted = buffer_;
    const QVector<bool> postedTouched = touched_;
    WriteSteps steps;
    steps.before = [this] { run(beforeWrite_); };
    steps.after = [this] { run(afterWrite_); };
    // What the before-write hooks set goes with a refused write: the row is
    // left as it was posted.
    steps.undone = [&] {
        // On a refused write, the buffer returns to the snapshot and each field whose value
        // differs is announced, null against non-null included.
        const QVector<QVariant> written = buffer_;
        buffer_ = posted;
        touched_ = postedTouched;
        if (notifying())
            for (int i = 0; i < fields_.size(); ++i)
                if (!sameValue(written[i], posted[i]) || written[i].isNull() != posted[i].isNull())
                    Q_EMIT valueChanged(fields_[i]);
    };
    steps.attempts = insertAttempts_;
    // No before-row tells the writer to insert. Otherwise the stored row as read goes with the
    // update.
    writer().write(buffer_, touched_, inserting ? std::nullopt : std::make_optional(before), steps);
}

// Puts the posted row where the filter lets it show and tells the views.
void Dataset::placeRow(int row, bool inserted)
{
    // A new row is made current when it shows. Under a filter its predicate decides, and a hidden
    // new row leaves the cursor where it was.
    if (inserted) {
        if (filtered_) {
            if (predicate_(RowView(*this, row))) {
                visible_.push_back(row);
                current_ = int(visible_.size()) - 1;
            }
        } else {
            current_ = row;
        }
    }
    bof_ = eof_ = false;
    if (inserted || filtered_) {
        // An edited row under a filter is rechecked and may drop out, so the visible rows are
        // rebuilt and the cursor clamped.
        if (filtered_ && !inserted) {
            rebuildVisible();
            current_ = qMin(current_, recordCount() - 1);
        }
        if (notifying())
            Q_EMIT reset();
    } else if (notifying()) {
        Q_EMIT rowChanged(current_);
    }
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // What the controls hand over is the user's; what the save rules set is not.
    run(postStarting_);
    // Runs postStarting hooks, then beforePost hooks, then each link's masterPosting, in that
    // order, before anything is written.
    run(beforePost_);
    const bool inserting = state_ == State::Insert;
    // The stored row before the change, empty for an insert.
    const QList<QVariant> before = inserting ? QList<QVariant>() : rows_.row(storedRow(current_));
    const QList<MasterDetailLink *> links = detailLinks_;
    for (MasterDetailLink *link : links)
        link->masterPosting(before, buffer_);
    // Written to the database only without a unit and with an update table. A unit records the
    // change through posted below instead.
    if (!unit_ && !table_.isEmpty()) {
        try {
            writeRow(inserting, before);
        } catch (const RowChanged &refusal) {
            // A row gone from the database cannot be mended, so the edit is dropped and the list
            // reread. Any other refusal leaves the buffer in edit for the user to correct.
            // writeRefused hooks run in both cases before the error is rethrown.
            if (refusal.gone()) {
                // Nothing is left to mend: the row leaves the screen.
                cancel();
                refresh();
            }
            run(writeRefused_);
            throw;
        } catch (...) {
            run(writeRefused_);
            throw;
        }
    }

    int row;
    if (inserting) {
        // Stored only after the database accepted the row.
        rows_.append(buffer_);
        row = rows_.rowCount() - 1;
    } else {
        row = storedRow(current_);
        rows_.setRow(row, buffer_);
    }
    if (unit_)
        unit_->posted(*this, rows_.rowId(row), inserting, before, buffer_, touched_);
    const QList<QVariant> after = buffer_;
    // The buffer is cleared before Browse, so reads return the stored row.
    buffer_.clear();
    setState(State::Browse);
    placeRow(row, inserting);
    for (MasterDetailLink *link : links)
        link->masterPosted(before, after);
    run(afterPost_);
    // A new row is announced to views and details as the current one.
    if (inserting)
        scrolled();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // Dropping the buffer discards an insert entirely, since it was never stored.
    buffer_.clear();
    setState(State::Browse);
    if (current_ >= 0 && notifying())
        Q_EMIT rowChanged(current_);
    run(afterCancel_);
    if (notifying())
        Q_EMIT currentChanged(current_);
}

void Dataset::remove()
{
    // Removing a row being inserted only cancels it. A row being edited is cancelled, not posted,
    // before deleting.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (currentIndex() < 0)
        throw UserError(QStringLiteral("No hay registro que borrar."));
    // deleteCheck hooks run before the read-only check and can refuse.
    run(deleteCheck_);
    refuseWhenReadOnly();
    const int row = storedRow(current_);
    const QList<QVariant> values = rows_.row(row);
    if (unit_) {
        run(beforeDelete_);
        unit_->removed(*this, rows_.rowId(row), values);
    } else if (!table_.isEmpty()) {
        try {
            // The before-delete hooks, the delete and the after-write hooks share one transaction.
            // An exception skips the commit.
            Transaction tx(db_);
            run(beforeDelete_);
            writer().remove(values);
            run(afterWrite_);
            tx.commit();
        } catch (const RowChanged &refusal) {
            if (refusal.gone())
                refresh(); // the row leaves the screen
            run(writeRefused_);
            throw;
        } catch (...) {
            run(writeRefused_);
            throw;
        }
    } else {
        run(beforeDelete_);
    }
    // The row leaves memory only after the database or unit step succeeded. The cursor is then
    // clamped to the new end.
    rows_.removeRow(row);
    if (filtered_)
        rebuildVisible();
    if (current_ >= recordCount())
        current_ = recordCount() - 1;
    eof_ = recordCount() == 0;
    if (notifying())
        Q_EMIT reset();
    run(afterDelete_);
    scrolled();
}

void Dataset::setUnitOfWork(UnitOfWork *unit)
{
    // A dataset belongs to at most one unit, and its before-write hooks must be moved to the unit
    // first.
    if (unit && unit_ && unit_ != unit)
        throw std::logic_error("UnitOfWork: the dataset belongs to another unit");
    if (unit && !beforeWrite_.empty())
        throw std::logic_error("UnitOfWork: the dataset's before-write hooks belong in the unit");
    // A row being edited ends as it would without the unit.
    if (unit && !unit_)
        checkBrowseMode();
    unit_ = unit;
}

bool Dataset::selects(const QList<QVariant> &row) const
{
    // Only parameters that name a field of this dataset take part. A row matches when each of them
    // equals its field: a "client" parameter of 5 rejects a row whose client is 7.
    for (auto p = params_.cbegin(); p != params_.cend(); ++p)
        if (const int column = fieldIndex(p.key()); column >= 0 && !sameValue(row.value(column), p.value()))
            return false;
    return true;
}

int Dataset::heldRowOfKeys(const QList<QVariant> &keys) const
{
    // A linear search over the stored rows; -1 when none has these keys.
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (sameKey(keysOf(rows_.row(row)), keys))
            return row;
    return -1;
}

void Dataset::holdRow(int heldRow, const QList<QVariant> &values, qint64 rowId)
{
    // -1 appends the values as a new stored row. Either way the row takes the given row id.
    if (heldRow < 0) {
        rows_.append(values);
        heldRow = rows_.rowCount() - 1;
    } else {
        rows_.setRow(heldRow, values);
    }
    rows_.setRowId(heldRow, rowId);
}

void Dataset::moveToHeldRow(int heldRow)
{
    if (heldRow < 0)
        return;
    // Under a filter the held row may not be visible. It then has no index, and the cursor stays.
    const int index = filtered_ ? int(visible_.indexOf(heldRow)) : heldRow;
    if (index >= 0 && index != current_)
        moveTo(index);
}

void Dataset::heldRowsSaved()
{
    if (!isActive())
        return;
    if (notifying())
        Q_EMIT reset();
    const QList<MasterDetailLink *> links = detailLinks_;
    for (MasterDetailLink *link : links)
        link->masterPosted({}, {});
}

void Dataset::readAgain()
{
    // A detail is only marked stale and is read when next used. Otherwise an open dataset is
    // refreshed at once.
    if (masterLink_ && masterLink_->master())
        markStale();
    else if (isActive())
        refresh();
}

void Dataset::checkDelete()
{
    // Runs the delete checks for the current stored row without deleting anything.
    if (state_ != State::Insert && currentIndex() >= 0)
        run(deleteCheck_);
}

QString Dataset::deleteQuestion() const
{
    return deleteQuestion_ ? deleteQuestion_(*this) : QString();
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A buffer the user changed is posted. One holding only defaults, or nothing, is cancelled.
    if (modified_)
        post();
    else
        cancel();
}
