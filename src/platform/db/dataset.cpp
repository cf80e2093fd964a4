#include "dataset.h"

#include "errors.h"
#include "sqlrun.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

QVariant RowView::value(const QString &field) const
{
    return dataset_.stored(row_, dataset_.requireField(field));
}

namespace {

bool isNumeric(const QVariant &v)
{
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

} // namespace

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

void Dataset::setSql(const QString &sql)
{
    sql_ = sql;
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    params_.insert(name.startsWith(u':') ? name.mid(1) : name, value);
}

QVariant Dataset::param(const QString &name) const
{
    return params_.value(name.startsWith(u':') ? name.mid(1) : name);
}

void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields,
                             const QStringList &writableFields)
{
    table_ = table;
    keyFields_ = keyFields;
    writableFields_ = writableFields;
}

int Dataset::fieldIndex(const QString &name) const
{
    return fieldIndex_.value(name.toLower(), -1);
}

int Dataset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw std::logic_error("Dataset has no field " + name.toStdString());
    return index;
}

// Names of the :placeholders of a statement, outside quoted text.
static QStringList placeholders(const QString &sql)
{
    QStringList names;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c != u':' || i + 1 >= sql.size())
            continue;
        if ((i > 0 && sql[i - 1] == u':') || sql[i + 1] == u':') {
            ++i; // a :: cast
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
            ++end;
        if (end > i + 1 && !sql[i + 1].isDigit()) {
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name))
                names << name;
        }
        i = end - 1;
    }
    return names;
}

void Dataset::open()
{
    if (isActive())
        return;

    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql_))
        throw DatabaseError(query.lastError(), sql_);
    const QStringList names = placeholders(sql_);
    for (const QString &name : names)
        query.bindValue(u':' + name, params_.value(name));
    if (!query.exec())
        throw DatabaseError(query.lastError(), sql_);

    const QSqlRecord record = query.record();
    const int columns = record.count();
    fields_.clear();
    fieldIndex_.clear();
    for (int i = 0; i < columns; ++i) {
        fields_ << record.fieldName(i);
        fieldIndex_.insert(record.fieldName(i).toLower(), i);
    }

    values_.clear();
    storedCount_ = 0;
    if (const int size = query.size(); size > 0) // known where the driver fetches everything at once
        values_.reserve(qsizetype(size) * columns);
    while (query.next()) {
        const qsizetype base = values_.size();
        values_.resize(base + columns);
        QVariant *row = values_.data() + base;
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        ++storedCount_;
    }

    state_ = State::Browse;
    rebuildVisible();
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    Q_EMIT reset();
    Q_EMIT stateChanged(state_);
    run(afterOpen_);
    scrolled(true);
}

void Dataset::close()
{
    if (!isActive())
        return;
    values_.clear();
    visible_.clear();
    storedCount_ = 0;
    buffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = State::Inactive;
    Q_EMIT reset();
    Q_EMIT stateChanged(state_);
}

void Dataset::refresh()
{
    checkBrowseMode();
    QVariantList key;
    const int before = current_;
    if (current_ >= 0)
        for (const QString &field : keyFields_)
            key << value(field);
    close();
    open();
    if (!key.isEmpty() && key.size() == keyFields_.size()) {
        if (locate(keyFields_, key))
            return;
    }
    if (before > 0 && recordCount() > 0)
        moveTo(qMin(before, recordCount() - 1));
}

int Dataset::recordCount() const
{
    return filtered_ ? int(visible_.size()) : storedCount_;
}

void Dataset::rebuildVisible()
{
    visible_.clear();
    if (!filtered_)
        return;
    for (int row = 0; row < storedCount_; ++row)
        if (predicate_(RowView(*this, row)))
            visible_.push_back(row);
}

void Dataset::run(const std::vector<Hook> &hooks)
{
    for (const Hook &hook : hooks)
        hook(*this);
}

void Dataset::scrolled(bool)
{
    Q_EMIT currentChanged(current_);
    run(afterScroll_);
}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    Q_EMIT stateChanged(s);
}

void Dataset::first()
{
    checkBrowseMode();
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    scrolled(true);
}

void Dataset::last()
{
    checkBrowseMode();
    current_ = recordCount() - 1;
    eof_ = true;
    bof_ = recordCount() == 0;
    scrolled(true);
}

void Dataset::next()
{
    checkBrowseMode();
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = eof_ = false;
        scrolled(false);
    } else if (!eof_) {
        eof_ = true;
        Q_EMIT currentChanged(current_);
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    if (current_ > 0) {
        --current_;
        bof_ = eof_ = false;
        scrolled(false);
    } else if (!bof_) {
        bof_ = true;
        Q_EMIT currentChanged(current_);
    }
}

void Dataset::moveTo(int index)
{
    checkBrowseMode();
    if (recordCount() == 0)
        return;
    current_ = qBound(0, index, recordCount() - 1);
    bof_ = eof_ = false;
    scrolled(false);
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    if (fields.size() != values.size())
        throw std::logic_error("locate: fields and values differ in number");
    checkBrowseMode();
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
            scrolled(false);
            return true;
        }
    }
    return false;
}

QVariant Dataset::value(int field) const
{
    if (field < 0 || field >= fields_.size())
        throw std::logic_error("Dataset field index out of range");
    if (isEditing())
        return buffer_[field];
    if (current_ < 0)
        return {};
    return stored(storedRow(current_), field);
}

QVariant Dataset::value(const QString &field) const
{
    return value(requireField(field));
}

QVariant Dataset::valueAt(int index, const QString &field) const
{
    const int column = requireField(field);
    if (index < 0 || index >= recordCount())
        return {};
    if (isEditing() && index == current_ && state_ == State::Edit)
        return buffer_[column];
    return stored(storedRow(index), column);
}

QString Dataset::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

int Dataset::integer(const QString &field) const
{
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
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("HH:mm"));
        return t;
    }
    }
}

void Dataset::setFilter(Predicate predicate)
{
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
    filtered_ = on && predicate_;
    if (!isActive())
        return;
    rebuildVisible();
    current_ = recordCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = recordCount() == 0;
    Q_EMIT reset();
    scrolled(true);
}

void Dataset::edit()
{
    if (isEditing())
        return;
    if (!isActive())
        throw std::logic_error("Dataset is not open");
    if (current_ < 0) {
        insert();
        return;
    }
    run(beforeEdit_);
    const int row = storedRow(current_);
    buffer_.resize(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        buffer_[i] = stored(row, i);
    touched_.fill(false, fields_.size());
    setState(State::Edit);
}

void Dataset::insert()
{
    if (!isActive())
        throw std::logic_error("Dataset is not open");
    checkBrowseMode();
    run(beforeInsert_);
    buffer_ = QVector<QVariant>(fields_.size());
    touched_.fill(false, fields_.size());
    setState(State::Insert);
    run(newRecord_);
    Q_EMIT currentChanged(current_);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    if (!isEditing())
        throw std::logic_error("Dataset is not in edit or insert mode: " + field.toStdString());
    const int column = requireField(field);
    buffer_[column] = value;
    touched_[column] = true;
    if (state_ == State::Edit)
        Q_EMIT rowChanged(current_);
    Q_EMIT valueChanged(field);
}

QVariant Dataset::keyValue(int row, const QString &field) const
{
    return stored(row, requireField(field));
}

static QString whereKeys(const QStringList &keys, const QVector<QVariant> &keyValues)
{
    QStringList parts;
    for (int i = 0; i < keys.size(); ++i)
        parts << (keyValues[i].isNull() ? keys[i] + QStringLiteral(" IS NULL")
                                        : keys[i] + QStringLiteral(" = ?"));
    return parts.join(QStringLiteral(" AND "));
}

static void appendKeys(QVariantList &values, const QVector<QVariant> &keyValues)
{
    for (const QVariant &v : keyValues)
        if (!v.isNull())
            values << v;
}

void Dataset::writeInsert()
{
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!writableFields_.isEmpty() && !writableFields_.contains(fields_[i], Qt::CaseInsensitive))
            continue;
        if (buffer_[i].isNull() && !touched_[i])
            continue;
        columns << fields_[i];
        values << buffer_[i];
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table_, columns.join(u", "),
                                 QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    execBound(db_, sql, values);
}

void Dataset::writeUpdate()
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!touched_[i])
            continue;
        if (!writableFields_.isEmpty() && !writableFields_.contains(fields_[i], Qt::CaseInsensitive))
            continue;
        sets << fields_[i] + QStringLiteral(" = ?");
        values << buffer_[i];
    }
    if (sets.isEmpty())
        return;
    const int row = storedRow(current_);
    QVector<QVariant> keys;
    for (const QString &key : keyFields_)
        keys << keyValue(row, key);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(table_, sets.join(u", "), whereKeys(keyFields_, keys));
    appendKeys(values, keys);
    if (execBound(db_, sql, values).numRowsAffected() == 0)
        throw UserError(QStringLiteral(
            "El registro fue modificado o borrado por otro usuario. Por favor verifique."));
}

void Dataset::writeDelete(int row)
{
    QVector<QVariant> keys;
    for (const QString &key : keyFields_)
        keys << keyValue(row, key);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, whereKeys(keyFields_, keys));
    QVariantList values;
    appendKeys(values, keys);
    execBound(db_, sql, values);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    run(beforePost_);
    const bool inserting = state_ == State::Insert;
    if (!table_.isEmpty()) {
        if (inserting)
            writeInsert();
        else
            writeUpdate();
    }

    if (inserting) {
        values_.append(buffer_);
        const int row = storedCount_++;
        if (filtered_) {
            if (predicate_(RowView(*this, row))) {
                visible_.push_back(row);
                current_ = int(visible_.size()) - 1;
            }
        } else {
            current_ = row;
        }
    } else {
        const int row = storedRow(current_);
        std::copy(buffer_.cbegin(), buffer_.cend(), values_.begin() + qsizetype(row) * fields_.size());
    }
    buffer_.clear();
    setState(State::Browse);
    bof_ = eof_ = false;
    if (inserting || filtered_) {
        if (filtered_ && !inserting) {
            rebuildVisible();
            current_ = qMin(current_, recordCount() - 1);
        }
        Q_EMIT reset();
    } else {
        Q_EMIT rowChanged(current_);
    }
    run(afterPost_);
    if (inserting)
        scrolled(false);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    buffer_.clear();
    setState(State::Browse);
    if (current_ >= 0)
        Q_EMIT rowChanged(current_);
    run(afterCancel_);
    Q_EMIT currentChanged(current_);
}

void Dataset::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (current_ < 0)
        throw UserError(QStringLiteral("No hay registro que borrar."));
    run(beforeDelete_);
    const int row = storedRow(current_);
    if (!table_.isEmpty())
        writeDelete(row);
    values_.remove(qsizetype(row) * fields_.size(), fields_.size());
    --storedCount_;
    if (filtered_)
        rebuildVisible();
    if (current_ >= recordCount())
        current_ = recordCount() - 1;
    eof_ = recordCount() == 0;
    Q_EMIT reset();
    run(afterDelete_);
    scrolled(false);
}

void Dataset::checkBrowseMode()
{
    if (isEditing())
        post();
}
