#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QVariant>

#include <functional>
#include <vector>

class Dataset;
class MasterDetailLink;

// The pending changes of the datasets of one document (a header and its
// lines), saved together in one Transaction or dropped together.
//
// A dataset added to the unit posts and deletes in memory only: it shows and
// walks its rows, pending ones included, as before, and reading it again
// (a refresh, its master moving) keeps them. save() writes every change in
// the order the rows were first changed, each under a savepoint; a refusal
// anywhere rolls everything back, leaves every change pending for the user
// to mend and moves the refused row's dataset to it. Updates and deletes
// find their rows as they were first read, through the dataset's RowWriter;
// a row posted again keeps the fields written by every post; after the
// save the rows written hold what the tables hold. cancel() drops every
// change and reads the datasets from the database again.
//
// Detail rows typed under a header that is not saved yet take the header's
// key when it is known: a before-write hook may set the header's key (a
// document number taken inside the transaction) and the pending detail rows
// of every MasterDetailLink from that header move to it.
class UnitOfWork : public QObject
{
    Q_OBJECT
public:
    // One row about to be written on save.
    class PendingRow
    {
    public:
        Dataset &dataset() const { return *dataset_; }
        bool isInsert() const { return insert_; }
        QVariant value(const QString &field) const;
        void setValue(const QString &field, const QVariant &value);
        // Whether the write sets the field (the clerk or a hook changed it).
        bool writes(const QString &field) const;

    private:
        friend class UnitOfWork;
        PendingRow(Dataset &dataset, bool insert, QList<QVariant> &values, QList<bool> &touched)
            : dataset_(&dataset), insert_(insert), values_(values), touched_(touched)
        {
        }
        Dataset *dataset_;
        bool insert_;
        QList<QVariant> &values_;
        QList<bool> &touched_;
    };
    using RowHook = std::function<void(PendingRow &)>;

    explicit UnitOfWork(const QSqlDatabase &db, QObject *parent = nullptr);
    ~UnitOfWork() override;

    // Its posts and deletes wait for save() from now on.
    void add(Dataset &dataset);
    // Runs for each inserted or edited row of the dataset just before it is
    // written on save, inside the transaction.
    void onBeforeWrite(Dataset &dataset, RowHook hook);
    // Runs for each inserted or edited row of the dataset right after it is
    // written on save, inside the transaction: work that must go with the
    // row, or not at all.
    void onAfterWrite(Dataset &dataset, RowHook hook);
    // An insert of the dataset refused as a duplicate key (another
    // workstation took the number its before-write hook chose) runs its
    // hooks again and is tried again, up to `attempts` times in all.
    void retryDuplicateInserts(Dataset &dataset, int attempts);

    bool hasChanges() const { return !changes_.empty(); }
    int changeCount() const { return int(changes_.size()); }

    // Posts what is being typed, then writes every change in one transaction.
    // Throws the refusal (UserError, DatabaseError) with everything still pending.
    void save();
    // Drops every change, including rows being typed, and reads the datasets again.
    void cancel();

Q_SIGNALS:
    void changed(); // changes were added, saved or dropped

private:
    friend class Dataset;
    friend class MasterDetailLink;

    enum class Kind { Insert, Update, Delete };
    struct Change
    {
        Dataset *dataset;
        qint64 rowId;
        Kind kind;
        QList<QVariant> values;   // the row as last posted (as read, for a delete)
        QList<bool> touched;      // fields set by the user or a rule, in any post of the row: those written
        QList<QVariant> original; // the row as first read, which an update or delete must still find
    };

    void posted(Dataset &dataset, qint64 rowId, bool inserted, const QList<QVariant> &before,
                const QList<QVariant> &values, const QList<bool> &touched);
    void removed(Dataset &dataset, qint64 rowId, const QList<QVariant> &values);
    void forget(Dataset &dataset);
    void overlay(Dataset &dataset) const;
    void carry(const MasterDetailLink &link, const QList<QVariant> &from, const QList<QVariant> &to);
    static void carry(std::vector<Change> &changes, std::size_t first, const MasterDetailLink &link,
                      const QList<QVariant> &from, const QList<QVariant> &to);
    static void dropPendingDetails(std::vector<Change> &changes, Dataset &master, const QList<QVariant> &row);
    void prepare(std::vector<Change> &work, std::size_t index);
    void runHooks(const std::vector<std::pair<Dataset *, RowHook>> &hooks, Change &change);
    void write(std::vector<Change> &work, std::size_t index);
    std::vector<Change>::iterator find(Dataset &dataset, qint64 rowId);

    QSqlDatabase db_;
    QList<Dataset *> datasets_;
    std::vector<std::pair<Dataset *, RowHook>> hooks_;
    std::vector<std::pair<Dataset *, RowHook>> afterHooks_;
    QHash<Dataset *, int> insertAttempts_;
    std::vector<Change> changes_;
};
