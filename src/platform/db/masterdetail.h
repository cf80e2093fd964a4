#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class Dataset;

// A detail dataset that shows the rows of its master's current row: its
// select names the link's detail fields as :parameters, and they take the
// values of the master's fields.
//
// - When the master moves, the detail is marked to be read again and reads
//   when it is next shown or asked for (a walk over the master in code costs
//   no statement for a detail nobody looks at). While the master's controls
//   are disabled the detail does not follow at all; it follows once when
//   they are enabled again.
// - A pending row of the detail is posted before the detail leaves it.
// - A new detail row posts the master's pending row first and takes its keys.
// - After every post of the master the detail follows the master's current
//   key. Changing the key of a master row that has detail rows in the
//   database is refused: those rows would be left under the old key. Detail
//   rows still pending in a UnitOfWork move with their master's key.
class MasterDetailLink
{
public:
    // Fields named alike in master and detail.
    MasterDetailLink(Dataset &master, Dataset &detail, const QStringList &fields);
    MasterDetailLink(Dataset &master, Dataset &detail, const QStringList &masterFields,
                     const QStringList &detailFields);
    ~MasterDetailLink();

    MasterDetailLink(const MasterDetailLink &) = delete;
    MasterDetailLink &operator=(const MasterDetailLink &) = delete;

    Dataset *master() const { return master_; }
    Dataset *detail() const { return detail_; }
    const QStringList &masterFields() const { return masterFields_; }
    const QStringList &detailFields() const { return detailFields_; }

    // The values of the link's fields in a master row / a detail row, given
    // as all of that dataset's values in field order.
    QList<QVariant> masterKeyOf(const QList<QVariant> &masterRow) const;
    QList<QVariant> detailKeyOf(const QList<QVariant> &detailRow) const;
    // Sets the link's fields of a detail row to a master key.
    void setDetailKey(QList<QVariant> &detailRow, const QList<QVariant> &key) const;

private:
    friend class Dataset;
    friend class UnitOfWork;

    void follow();
    void masterScrolled();
    void masterEnabled();
    void masterPosting(const QList<QVariant> &before, const QList<QVariant> &after);
    void masterPosted(const QList<QVariant> &before, const QList<QVariant> &after);
    void detailInserting();
    void fillKeys();
    void masterGone() { master_ = nullptr; }
    void detailGone() { detail_ = nullptr; }
    QList<QVariant> currentMasterKey() const;
    bool hasStoredDetails(const QList<QVariant> &key) const;

    Dataset *master_;
    Dataset *detail_;
    QStringList masterFields_;
    QStringList detailFields_;
    bool pending_ = false; // the master moved while its controls were disabled
};

// Whether two keys hold the same values (see sameValue).
bool sameKey(const QList<QVariant> &a, const QList<QVariant> &b);
