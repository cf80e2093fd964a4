/*
 * Keeps a detail dataset on the rows of its master's current row. The constructor registers the
 * link on both datasets, and they call back into it: masterScrolled and masterEnabled when the
 * master moves or its controls return, masterPosting and masterPosted around each write of a
 * master row, and detailInserting and fillKeys when a detail row is added. follow is the one place
 * that copies the master's key into the detail's parameters and marks the detail stale, so no
 * statement runs there. pending_ carries a move made while the master's controls were disabled
 * over to the next masterEnabled.
 */
#include "masterdetail.h"

#include "dataset.h"
#include "errors.h"
#include "sqlrun.h"
#include "unitofwork.h"

#include <stdexcept>

// Keys of different length never match. Otherwise values are compared pairwise with sameValue, so
// two empty keys match.
bool sameKey(const QList<QVariant> &a, const QList<QVariant> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

MasterDetailLink::MasterDetailLink(Dataset &master, Dataset &detail, const QStringList &fields)
    : MasterDetailLink(master, detail, fields, fields)
{
}

MasterDetailLink::MasterDetailLink(Dataset &master, Dataset &detail, const QStringList &masterFields,
                                   const QStringList &detailFields)
    : master_(&master), detail_(&detail), masterFields_(masterFields), detailFields_(detailFields)
{
    // The two lists pair by position: masterFields_[i] feeds detailFields_[i]. An empty list is
    // refused because currentMasterKey reads the first master field.
    if (masterFields.size() != detailFields.size() || masterFields.isEmpty())
        throw std::logic_error("MasterDetailLink: master and detail fields differ in number");
    // A detail follows at most one master, since masterLink_ holds a single link.
    if (detail.masterLink_)
        throw std::logic_error("MasterDetailLink: the detail already follows a master");
    master.detailLinks_ << this;
    detail.masterLink_ = this;
    // A master that is already open gives the detail its parameters at once. Otherwise the detail
    // keeps them until the master notifies the link.
    if (master.isActive())
        follow();
}

MasterDetailLink::~MasterDetailLink()
{
    if (master_)
        master_->detailLinks_.removeAll(this);
    // The detail's link is cleared only while it still points at this link.
    if (detail_ && detail_->masterLink_ == this)
        detail_->masterLink_ = nullptr;
}

QList<QVariant> MasterDetailLink::masterKeyOf(const QList<QVariant> &row) const
{
    QList<QVariant> key;
    // row.value gives a null QVariant for an index of -1 or one past the row, so a field the
    // master lacks adds a null to the key instead of failing.
    for (const QString &field : masterFields_)
        key << row.value(master_->fieldIndex(field));
    return key;
}

QList<QVariant> MasterDetailLink::detailKeyOf(const QList<QVariant> &row) const
{
    QList<QVariant> key;
    for (const QString &field : detailFields_)
        key << row.value(detail_->fieldIndex(field));
    return key;
}

void MasterDetailLink::setDetailKey(QList<QVariant> &row, const QList<QVariant> &key) const
{
    for (qsizetype i = 0; i < detailFields_.size(); ++i)
        if (const int column = detail_->fieldIndex(detailFields_[i]); column >= 0 && column < row.size())
            row[column] = key.value(i);
}

QList<QVariant> MasterDetailLink::currentMasterKey() const
{
    QList<QVariant> key;
    // A closed master, or one without the first link field, gives one null per field. For example,
    // fields {emp, suc} give {null, null}, so the detail reads with null parameters.
    const bool any = master_->isActive() && master_->hasField(masterFields_.first());
    for (const QString &field : masterFields_)
        key << (any ? master_->value(field) : QVariant());
    return key;
}

void MasterDetailLink::follow()
{
    if (!master_ || !detail_)
        return;
    // The detail's pending row is dealt with first, while its parameters still name the master row
    // it was typed under.
    detail_->checkBrowseMode();
    const QList<QVariant> key = currentMasterKey();
    for (qsizetype i = 0; i < detailFields_.size(); ++i)
        detail_->setParam(detailFields_[i], key[i]);
    detail_->markStale();
}

void MasterDetailLink::masterScrolled()
{
    // While the controls are disabled, only the move is remembered, so a loop that moves the
    // master many times costs a single follow later.
    if (master_ && master_->controlsDisabled()) {
        pending_ = true;
        return;
    }
    follow();
}

void MasterDetailLink::masterEnabled()
{
    // A detail row being typed stays until the master moves again.
    if (!pending_ || !detail_ || detail_->isEditing())
        return;
    // If a detail row is being edited, pending_ stays set, so a later masterEnabled still follows.
    pending_ = false;
    follow();
}

bool MasterDetailLink::hasStoredDetails(const QList<QVariant> &key) const
{
    // A detail without an update table has no stored rows to look for, so any key change is
    // allowed.
    if (detail_->updateTable().isEmpty())
        return false;
    QStringList conditions;
    QVariantList values;
    for (qsizetype i = 0; i < detailFields_.size(); ++i) {
        // A null key value is matched with IS NULL, and only non-null values are bound. For
        // example, key {5, null} on {emp, suc} gives "emp = ? AND suc IS NULL" with values {5}.
        if (key[i].isNull()) {
            conditions << detailFields_[i] + QStringLiteral(" IS NULL");
        } else {
            conditions << detailFields_[i] + QStringLiteral(" = ?");
            values << key[i];
        }
    }
    QSqlQuery q = execBound(detail_->database(),
                            QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                .arg(detail_->updateTable(), conditions.join(QStringLiteral(" AND "))),
                            values);
    return q.next();
}

// Before the master's row is written: a key that moves away from rows of the
// detail in the database is refused.
void MasterDetailLink::masterPosting(const QList<QVariant> &before, const QList<QVariant> &after)
{
    if (!detail_ || before.isEmpty())
        return;
    const QList<QVariant> oldKey = masterKeyOf(before);
    // A post that keeps the key costs no statement.
    if (sameKey(oldKey, masterKeyOf(after)))
        return;
    if (hasStoredDetails(oldKey))
        throw UserError(QStringLiteral("No se puede cambiar el código de un registro que tiene detalle."));
}

void MasterDetailLink::masterPosted(const QList<QVariant> &before, const QList<QVariant> &after)
{
    if (!master_ || !detail_)
        return;
    // Detail rows pending in the unit of work move from the old key to the new one. A row with an
    // empty before has no old key to move.
    if (!before.isEmpty() && master_->unitOfWork())
        master_->unitOfWork()->carry(*this, masterKeyOf(before), masterKeyOf(after));
    const QList<QVariant> key = currentMasterKey();
    // The detail re-follows only when one of its parameters differs from the master's current key.
    for (qsizetype i = 0; i < detailFields_.size(); ++i)
        if (!sameValue(detail_->param(detailFields_[i]), key[i])) {
            follow();
            return;
        }
}

void MasterDetailLink::detailInserting()
{
    // The master's pending row is posted first, so the key the new detail row takes is one the
    // master has written.
    if (master_)
        master_->checkBrowseMode();
}

void MasterDetailLink::fillKeys()
{
    if (!master_ || !detail_)
        return;
    // The new detail row gets the master's current key, or nulls when the master is closed.
    const QList<QVariant> key = currentMasterKey();
    for (qsizetype i = 0; i < detailFields_.size(); ++i)
        detail_->setValue(detailFields_[i], key[i]);
}
