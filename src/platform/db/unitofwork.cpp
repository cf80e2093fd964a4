/*
 * Collects in memory the inserts, updates and deletes that added datasets post, one Change per
 * dataset and row id, and writes them all in one Transaction on save(). Datasets report each post
 * and delete through posted() and removed(), and call overlay() after every read so pending rows
 * stay visible; carry() and dropPendingDetails() keep pending detail inserts in step with their
 * master's key. save() works on a copy of the change list, so a refusal leaves the pending list
 * exactly as the user left it. Before-write hooks run in prepare(), the row goes through the
 * dataset's RowWriter, and after-write hooks run from the write steps; cancel() clears the list
 * and has every dataset read again.
 */
#include "unitofwork.h"

#include "dataset.h"
#include "errors.h"
#include "masterdetail.h"
#include "transaction.h"

#include <exception>
#include <stdexcept>

QVariant UnitOfWork::PendingRow::value(const QString &field) const
{
    const int column = dataset_->fieldIndex(field);
    // A field the dataset does not have is a programming error, thrown rather than read as an
    // empty value.
    if (column < 0)
        throw std::logic_error("PendingRow has no field " + field.toStdString());
    // values_ refers to the Change's own list, so a hook sees what earlier hooks of the same save
    // have set.
    return values_.value(column);
}

void UnitOfWork::PendingRow::setValue(const QString &field, const QVariant &value)
{
    const int column = dataset_->fieldIndex(field);
    if (column < 0)
        throw std::logic_error("PendingRow has no field " + field.toStdString());
    // Writes go into the Change itself (the save's working copy), and marking the field touched
    // makes the write set it even when the user never changed it.
    values_[column] = value;
    touched_[column] = true;
}

bool UnitOfWork::PendingRow::writes(const QString &field) const
{
    const int column = dataset_->fieldIndex(field);
    // QList::value answers false for an index past the end, so an unknown or never-touched field
    // reads as not written.
    return column >= 0 && touched_.value(column);
}

UnitOfWork::UnitOfWork(const QSqlDatabase &db, QObject *parent) : QObject(parent), db_(db) {}

UnitOfWork::~UnitOfWork()
{
    // The datasets are not owned here; each is detached so none keeps a pointer to this unit once
    // it is gone.
    for (Dataset *dataset : std::as_const(datasets_))
        dataset->setUnitOfWork(nullptr);
}

void UnitOfWork::add(Dataset &dataset)
{
    // Adding a dataset twice does nothing, so datasets_ lists each dataset once.
    if (dataset.unitOfWork() == this)
        return;
    dataset.setUnitOfWork(this);
    datasets_ << &dataset;
}

void UnitOfWork::onBeforeWrite(Dataset &dataset, RowHook hook)
{
    // Several hooks may be registered for one dataset; they run in the order registered.
    hooks_.emplace_back(&dataset, std::move(hook));
}

void UnitOfWork::onAfterWrite(Dataset &dataset, RowHook hook)
{
    afterHooks_.emplace_back(&dataset, std::move(hook));
}

void UnitOfWork::retryDuplicateInserts(Dataset &dataset, int attempts)
{
    // Calling again replaces the count; a dataset never named here gets one attempt in write().
    insertAttempts_[&dataset] = attempts;
}

void UnitOfWork::forget(Dataset &dataset)
{
    // Removes every change, hook and retry count of the dataset, so no pointer to it is kept.
    datasets_.removeAll(&dataset);
    std::erase_if(changes_, [&](const Change &c) { return c.dataset == &dataset; });
    std::erase_if(hooks_, [&](const auto &h) { return h.first == &dataset; });
    std::erase_if(afterHooks_, [&](const auto &h) { return h.first == &dataset; });
    insertAttempts_.remove(&dataset);
}

std::vector<UnitOfWork::Change>::iterator UnitOfWork::find(Dataset &dataset, qint64 rowId)
{
    // A linear search: posted() and removed() update the entry found rather than add another, so
    // there is at most one Change per dataset and row id.
    return std::find_if(changes_.begin(), changes_.end(),
                        [&](const Change &c) { return c.dataset == &dataset && c.rowId == rowId; });
}

void UnitOfWork::posted(Dataset &dataset, qint64 rowId, bool inserted, const QList<QVariant> &before,
                        const QList<QVariant> &values, const QList<bool> &touched)
{
    const auto change = find(dataset, rowId);
    if (change == changes_.end()) {
        // An insert keeps no original, since there is no database row for a later update to find.
        changes_.push_back({&dataset, rowId, inserted ? Kind::Insert : Kind::Update, values, touched,
                            inserted ? QList<QVariant>() : before});
    } else {
        // The row as first read stays what the save must find.
        change->values = values;
        // Touched flags accumulate across posts: a first post touching {F,T,F} and a second
        // touching {T,F,F} leave {T,T,F}, with the second post's values and the first post's
        // original.
        for (qsizetype i = 0; i < touched.size() && i < change->touched.size(); ++i)
            change->touched[i] = change->touched[i] || touched[i];
    }
    Q_EMIT changed();
}

// A pending master row that goes takes its pending detail rows with it;
// rows of the detail already in the database are the caller's to delete.
void UnitOfWork::dropPendingDetails(std::vector<Change> &changes, Dataset &master, const QList<QVariant> &row)
{
    for (MasterDetailLink *link : master.detailLinks()) {
        // A link with no detail dataset has nothing pending to drop.
        if (!link->detail())
            continue;
        const QList<QVariant> key = link->masterKeyOf(row);
        std::vector<QList<QVariant>> dropped;
        std::erase_if(changes, [&](const Change &c) {
            const bool drop = c.dataset == link->detail() && c.kind == Kind::Insert
                              && sameKey(link->detailKeyOf(c.values), key);
            // The dropped rows are collected and recursed into only after erase_if has finished,
            // since the recursion erases from the same vector.
            if (drop)
                dropped.push_back(c.values);
            return drop;
        });
        for (const QList<QVariant> &child : dropped)
            dropPendingDetails(changes, *link->detail(), child);
    }
}

void UnitOfWork::removed(Dataset &dataset, qint64 rowId, const QList<QVariant> &values)
{
    const auto change = find(dataset, rowId);
    if (change == changes_.end()) {
        // The row was never changed here: values and original both hold it as read, so the delete
        // finds it.
        changes_.push_back({&dataset, rowId, Kind::Delete, values, {}, values});
    } else if (change->kind == Kind::Insert) {
        // Erased before dropping details, because dropPendingDetails may erase entries too and
        // would leave the iterator invalid.
        changes_.erase(change);
        dropPendingDetails(changes_, dataset, values);
    } else {
        // A pending update becomes a delete but keeps its original, so the delete still finds the
        // row as first read.
        change->kind = Kind::Delete;
        change->values = values;
    }
    Q_EMIT changed();
}

void UnitOfWork::carry(std::vector<Change> &changes, std::size_t first, const MasterDetailLink &link,
                       const QList<QVariant> &from, const QList<QVariant> &to)
{
    // Nothing moves when the key is unchanged, for example a hook that left the master's key as it
    // was.
    if (!link.detail() || sameKey(from, to))
        return;
    // Only changes from index first on move: prepare() passes the index after the master, so rows
    // already written in this save keep their key.
    for (std::size_t i = first; i < changes.size(); ++i) {
        Change &c = changes[i];
        if (c.dataset != link.detail() || c.kind != Kind::Insert || !sameKey(link.detailKeyOf(c.values), from))
            continue;
        const QList<QVariant> before = c.values;
        link.setDetailKey(c.values, to);
        // The key fields are marked touched so the write sets them even though the user never
        // typed them.
        for (const QString &field : link.detailFields())
            c.touched[link.detail()->fieldIndex(field)] = true;
        // The detail's own details follow its key as it was before and after, so a key set on a
        // header reaches rows two levels down.
        for (MasterDetailLink *next : link.detail()->detailLinks())
            carry(changes, first, *next, next->masterKeyOf(before), next->masterKeyOf(c.values));
    }
}

void UnitOfWork::carry(const MasterDetailLink &link, const QList<QVariant> &from, const QList<QVariant> &to)
{
    // Starts at index 0: every pending insert of the detail moves.
    carry(changes_, 0, link, from, to);
}

// Lays the pending changes of a dataset over the rows it has just read.
void UnitOfWork::overlay(Dataset &dataset) const
{
    for (const Change &c : changes_) {
        if (c.dataset != &dataset)
            continue;
        if (c.kind == Kind::Insert) {
            // A pending insert is shown only when the dataset's own selection would take it.
            if (dataset.selects(c.values))
                dataset.holdRow(-1, c.values, c.rowId);
            continue;
        }
        // Updates and deletes are located by the keys of the row as first read, which is what the
        // database still holds.
        const int row = dataset.heldRowOfKeys(dataset.writer().keysOf(c.original));
        // A changed row outside what was just read has nothing to lay over.
        if (row < 0)
            continue;
        if (c.kind == Kind::Delete)
            dataset.dropHeldRow(row);
        else
            dataset.holdRow(row, c.values, c.rowId);
    }
}

void UnitOfWork::runHooks(const std::vector<std::pair<Dataset *, RowHook>> &hooks, Change &c)
{
    for (const auto &[dataset, hook] : hooks)
        if (dataset == c.dataset) {
            // Each hook gets a PendingRow over the Change's own lists, so its edits reach the
            // write.
            PendingRow row(*c.dataset, c.kind == Kind::Insert, c.values, c.touched);
            hook(row);
        }
}

// The before-write hooks of a change, and its details following the key
// they may have set.
void UnitOfWork::prepare(std::vector<Change> &work, std::size_t i)
{
    Change &c = work[i];
    // Deletes run no before-write hooks.
    if (c.kind == Kind::Delete)
        return;
    // The values before the hooks are kept so carry() can find details under the old key after a
    // hook sets a new one.
    const QList<QVariant> before = c.values;
    runHooks(hooks_, c);
    for (MasterDetailLink *link : c.dataset->detailLinks())
        carry(work, i + 1, *link, link->masterKeyOf(before), link->masterKeyOf(c.values));
}

// Writes a change with its hooks, in a transaction of its own: an insert
// refused as a duplicate key runs its before-write hooks again and is tried
// again, as many times as the dataset's retries allow.
void UnitOfWork::write(std::vector<Change> &work, std::size_t i)
{
    Change &c = work[i];
    Dataset &dataset = *c.dataset;
    // A dataset with no table to write still runs its hooks, so a key it sets can still reach its
    // details.
    if (dataset.updateTable().isEmpty()) {
        prepare(work, i);
        return;
    }
    const RowWriter &rows = dataset.writer();
    if (c.kind == Kind::Delete) {
        // Inside save()'s transaction this one is a savepoint.
        Transaction tx(db_);
        rows.remove(c.original);
        tx.commit();
        return;
    }
    WriteSteps steps;
    // The steps capture work, i and c by reference; this holds because carry() only edits entries
    // and never changes work's size.
    steps.before = [&] { prepare(work, i); };
    steps.after = [&] { runHooks(afterHooks_, c); };
    // A dataset without a retry count gets one attempt.
    steps.attempts = insertAttempts_.value(&dataset, 1);
    // An update passes its original so the writer finds the row as first read; an insert passes
    // none.
    rows.write(c.values, c.touched, c.kind == Kind::Insert ? std::nullopt : std::make_optional(c.original), steps);
}

void UnitOfWork::save()
{
    // Rows being typed are posted first, so they become changes before the empty check.
    for (Dataset *dataset : std::as_const(datasets_))
        dataset->checkBrowseMode();
    if (changes_.empty())
        return;

    // Hooks and carried keys alter only this copy, so after a refusal changes_ still holds what
    // the user entered.
    std::vector<Change> work = changes_;
    Dataset *refused = nullptr;
    qint64 refusedRow = 0;
    std::exception_ptr error;
    try {
        Transaction tx(db_);
        for (std::size_t i = 0; i < work.size(); ++i) {
            // Recorded before each write so the catch knows which row was refused.
            refused = work[i].dataset;
            refusedRow = work[i].rowId;
            write(work, i);
        }
        tx.commit();
    } catch (...) {
        // By now the uncommitted Transaction has been destroyed and has rolled everything back.
        error = std::current_exception();
    }
    if (error) {
        // The refused row's dataset moves to that row, then the original exception goes on to the
        // caller unchanged.
        refused->moveToHeldRow(refused->heldRowOfId(refusedRow));
        std::rethrow_exception(error);
    }

    // Saved: the rows take their final values (keys filled on the way) and
    // the details follow their masters' keys.
    changes_.clear();
    // Written rows take the values of the working copy, which hold keys filled by hooks and
    // carried to details.
    for (const Change &c : work)
        if (c.kind != Kind::Delete)
            if (const int row = c.dataset->heldRowOfId(c.rowId); row >= 0)
                c.dataset->holdRow(row, c.values, c.rowId);
    for (Dataset *dataset : std::as_const(datasets_))
        dataset->heldRowsSaved();
    Q_EMIT changed();
}

void UnitOfWork::cancel()
{
    for (Dataset *dataset : std::as_const(datasets_))
        dataset->cancel();
    // Cleared before reading again, so overlay() finds nothing to lay over the fresh rows.
    changes_.clear();
    for (Dataset *dataset : std::as_const(datasets_))
        dataset->readAgain();
    Q_EMIT changed();
}
