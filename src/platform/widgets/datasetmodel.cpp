/*
 * Shows a Dataset as a flat table model. It has one row per stored record and, while the dataset
 * is inserting, one more row at the end that reads the dataset's current values. Columns come from
 * the GridColumn list or, when that list is empty, from the dataset's field names in order.
 * Dataset and lookup-list signals become model resets or dataChanged. Lookup texts are cached per
 * column and dropped whenever the columns are set or a list changes. Edits go through setData,
 * which moves the dataset to the row and starts its edit before setting the value, then emits
 * edited.
 */
#include "datasetmodel.h"

#include "guard.h"

#include "platform/datetext.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), dataset_(dataset)
{
    Q_ASSERT(dataset);
    // inserting_ mirrors the dataset's insert state and decides whether rowCount adds the extra
    // row, so it is set before any view asks for rows.
    inserting_ = dataset->state() == Dataset::State::Insert;
    connect(dataset, &Dataset::reset, this, &DatasetModel::resetAll);
    connect(dataset, &Dataset::stateChanged, this, &DatasetModel::followState);
    // The range check keeps a row the model does not show (for instance while the dataset is
    // inactive) from emitting an invalid range.
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Only the insert row reads the dataset's current values directly, so only it is repainted;
    // insertRow is -1 when not inserting and nothing is emitted.
    connect(dataset, &Dataset::valueChanged, this, [this] {
        if (const int row = insertRow(); row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The reset makes views see zero rows from here on, since rowCount and columnCount return 0
    // with dataset_ null.
    connect(dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        dataset_ = nullptr;
        inserting_ = false;
        endResetModel();
    });
}

void DatasetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    lookupCache_.clear();
    // Connections to the previous lists go first, so a list no longer shown stops clearing the
    // cache.
    for (const QMetaObject::Connection &c : std::as_const(listConnections_))
        disconnect(c);
    listConnections_.clear();
    QList<Dataset *> lists;
    for (const GridColumn &c : std::as_const(columns_)) {
        // A list used by several lookup columns is connected once.
        if (!c.isLookup() || lists.contains(c.list.data()))
            continue;
        lists << c.list.data();
        // A list read again changes the texts of its columns.
        const auto listChanged = [this] {
            lookupCache_.clear();
            if (rowCount() > 0 && columnCount() > 0)
                Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        };
        listConnections_ << connect(c.list.data(), &Dataset::reset, this, listChanged);
        listConnections_ << connect(c.list.data(), &Dataset::rowChanged, this, listChanged);
    }
    endResetModel();
}

GridColumn DatasetModel::column(int index) const
{
    // With explicit columns an index out of range yields a default GridColumn; without them column
    // i is the dataset's i-th field.
    if (!columns_.isEmpty())
        return columns_.value(index);
    GridColumn c;
    if (dataset_ && index >= 0 && index < dataset_->fieldNames().size())
        c.field = dataset_->fieldNames().at(index);
    return c;
}

QString DatasetModel::fieldAt(int index) const
{
    return column(index).field;
}

int DatasetModel::columnOf(const QString &field) const
{
    // Case-insensitive, and the first matching column wins.
    for (int i = 0; i < columnCount(); ++i)
        if (fieldAt(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DatasetModel::insertRow() const
{
    // The insert row sits past the stored records: with 5 records it is row 5.
    return inserting_ && dataset_ ? dataset_->recordCount() : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !dataset_ || !dataset_->isActive())
        return 0;
    return dataset_->recordCount() + (inserting_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!columns_.isEmpty())
        return int(columns_.size());
    return dataset_ ? int(dataset_->fieldNames().size()) : 0;
}

QVariant DatasetModel::rawValue(int row, const QString &field) const
{
    if (!dataset_->hasField(field))
        return {};
    if (row == insertRow())
        return dataset_->value(field);
    return dataset_->valueAt(row, field);
}

namespace {
QString cacheKey(const QVariant &value)
{
    bool number = false;
    const double d = value.toDouble(&number);
    // Non-text numbers are keyed by up to 17 significant digits, so an int 3 and a double 3.0 both
    // give the key "3" and find the same text.
    return value.typeId() != QMetaType::QString && number ? QString::number(d, 'g', 17) : value.toString();
}
} // namespace

QVariant DatasetModel::lookupText(int columnIndex, const QVariant &key) const
{
    const GridColumn &column = columns_[columnIndex];
    const Dataset &list = *column.list;
    if (key.isNull() || !list.isActive() || !list.hasField(column.keyField) || !list.hasField(column.listField))
        return {};
    auto cache = lookupCache_.find(columnIndex);
    if (cache == lookupCache_.end()) {
        cache = lookupCache_.insert(columnIndex, {});
        // Walking backwards lets the earlier row overwrite a duplicate key inserted by a later
        // one.
        for (int i = list.recordCount() - 1; i >= 0; --i) // the first row of a key wins
            cache->insert(cacheKey(list.valueAt(i, column.keyField)), list.valueAt(i, column.listField));
    }
    if (const auto hit = cache->constFind(cacheKey(key)); hit != cache->constEnd())
        return *hit;
    // Keys of another kind (a code typed as text against numeric keys) compare as values.
    for (int i = 0; i < list.recordCount(); ++i)
        if (sameValue(list.valueAt(i, column.keyField), key))
            return list.valueAt(i, column.listField);
    return {};
}

QDate DatasetModel::dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString: {
        static const QRegularExpression iso(
            QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
        const QRegularExpressionMatch m = iso.match(value.toString().trimmed());
        return m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
    }
    default:
        return {};
    }
}

QDateTime DatasetModel::momentOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        // A space between date and time becomes 'T', so "yyyy-mm-dd hh:mm" parses as ISO.
        if (text.size() > 10 && text[10] == u' ')
            text[10] = u'T';
        if (const QDateTime moment = QDateTime::fromString(text, Qt::ISODate); moment.isValid())
            return moment;
        break;
    }
    default:
        break;
    }
    // Anything that reads only as a date becomes that date at midnight; everything else gives an
    // invalid moment.
    const QDate date = dateOf(value);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QTime DatasetModel::timeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QDateTime:
        return value.toDateTime().time();
    case QMetaType::QString:
        return QTime::fromString(value.toString().trimmed(), Qt::ISODate);
    default:
        return {};
    }
}

// Date-times and times are written by DateText. Any value dateOf reads as a date, including an ISO
// text with a time, shows as the date alone.
QString DatasetModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return DateText::writeMoment(value.toDateTime());
    if (value.typeId() == QMetaType::QTime)
        return DateText::writeTime(value.toTime());
    if (const QDate date = dateOf(value); date.isValid())
        return DateText::write(date);
    return value.toString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const GridColumn c = column(index.column());
    const QVariant value = rawValue(index.row(), c.field);
    // Editors get the stored value; only the display role applies the hour format or the lookup
    // text.
    if (role == Qt::EditRole)
        return value;
    if (c.hour)
        return DateText::shownHour(value.toString());
    return displayText(c.isLookup() ? lookupText(index.column(), value) : value);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    const GridColumn c = column(section);
    return c.title.isEmpty() ? c.field : c.title;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the model, the column and the missing field all allow it: a
    // column whose field the dataset lacks never edits.
    if (!readOnly_ && !column(index.column()).readOnly && dataset_ && dataset_->hasField(fieldAt(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = fieldAt(index.column());
    // An empty text is stored as null, so clearing a cell empties the field.
    const QVariant stored = value.typeId() == QMetaType::QString && value.toString().isEmpty() ? QVariant() : value;
    const int row = index.row();
    // An editor closed without a change leaves the row as it was.
    if (sameValue(rawValue(row, field), stored))
        return true;
    // A stored row is reached first: the dataset moves when it is elsewhere or still inserting,
    // then enters edit. The insert row takes the value as it is. set is false when guarded reports
    // failure, and then no edited is emitted.
    const bool set = guarded([&] {
        Dataset &ds = *dataset_;
        if (row != insertRow()) {
            if (ds.currentIndex() != row || ds.state() == Dataset::State::Insert)
                ds.moveTo(row);
            ds.edit();
        }
        ds.setValue(field, stored);
    });
    if (set)
        Q_EMIT edited(field);
    return set;
}

// Re-reads the insert state inside the reset, so the extra row appears or disappears along with
// everything else.
void DatasetModel::resetAll()
{
    beginResetModel();
    inserting_ = dataset_ && dataset_->state() == Dataset::State::Insert;
    endResetModel();
}

void DatasetModel::followState()
{
    // Resets only when the insert state flips, which is when the extra row comes or goes; other
    // state changes leave the rows alone.
    if (inserting_ != (dataset_ && dataset_->state() == Dataset::State::Insert))
        resetAll();
}
