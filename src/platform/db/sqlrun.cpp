/*
 * Runs statements on Qt connections, and for PostgreSQL keeps prepared statements per thread and
 * per connection name. preparedQuery looks the text up in that cache, clearing the cache when the
 * connection's driver or handle has changed. On a miss it prepares the statement, evicting the
 * least recently leased idle one when 64 are held. It leases the statement by marking it busy
 * until the PreparedQuery is destroyed. execBound runs bound statements through such a lease and
 * copies their rows into a RowsResult, so the cached statement is idle again once the call
 * returns. The other functions bind values and write parameter text as the drivers do, and find
 * :name placeholders.
 */
#include "sqlrun.h"

#include <QDateTime>

#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <unordered_map>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

// The rows of a finished select, held apart from the statement that read
// them so the statement can run again while a caller still reads these.
// (No last insert id: asking PostgreSQL's driver for it runs a statement,
// one that fails inside a transaction; the program reads keys back with
// "returning".)
class RowsResult final : public QSqlResult
{
public:
    // Everything is taken from the source query here: its record, its affected count and, for a
    // select, every value, flat in one list. After this the source can be finished and run again.
    RowsResult(const QSqlDriver *driver, QSqlQuery &from) : QSqlResult(driver)
    {
        setQuery(from.lastQuery());
        setSelect(from.isSelect());
        affected_ = from.numRowsAffected();
        record_ = from.record();
        columns_ = int(record_.count());
        if (from.isSelect()) {
            while (from.next()) {
                for (int i = 0; i < columns_; ++i)
                    values_ << from.value(i);
                ++rows_;
            }
        }
        // Active and before the first row, so the QSqlQuery around it reads like one just
        // executed: the first next() lands on row 0.
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int i) override
    {
        // Values are held row after row: with 3 columns, row 2's column 1 is at 2 * 3 + 1 = 7. A
        // column out of range, or no current row, gives an invalid QVariant.
        return i >= 0 && i < columns_ && at() >= 0 ? values_.at(qsizetype(at()) * columns_ + i) : QVariant();
    }
    bool isNull(int i) override { return data(i).isNull(); }
    // The copied rows cannot run a statement, so any new one is refused.
    bool reset(const QString &) override { return false; }
    bool fetch(int i) override
    {
        // Only rows 0 to rows_ - 1 can be reached. fetchLast on no rows asks for -1 and fails.
        if (i < 0 || i >= rows_)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(rows_ - 1); }
    // Only a select has a size; -1 otherwise, as the drivers answer for an unknown size.
    int size() override { return isSelect() ? rows_ : -1; }
    int numRowsAffected() override { return affected_; }
    QSqlRecord record() const override { return record_; }

private:
    QSqlRecord record_;
    QVariantList values_;
    int columns_ = 0;
    int rows_ = 0;
    int affected_ = -1;
};

// Statements kept per connection; a few dozen cover what a session repeats.
constexpr int MaxCachedStatements = 64;

} // namespace

// busy is true while a lease holds the query. lastUse is the cache's use count at its last lease,
// which picks what is evicted.
struct PreparedQuery::Statement
{
    std::unique_ptr<QSqlQuery> query;
    bool busy = false;
    quint64 lastUse = 0;
};

namespace {

using Statement = PreparedQuery::Statement;

struct ConnectionStatements
{
    // The driver and handle seen when the cache was filled. A change in either means the
    // connection was reopened or replaced.
    const QSqlDriver *driver = nullptr;
    const void *handle = nullptr;
    // Counts leases; it only rises, so it orders statements by their last use.
    quint64 uses = 0;
    std::unordered_map<QString, std::shared_ptr<Statement>> statements;
};

// Connections belong to the thread that opened them, and so do their statements.
std::unordered_map<QString, ConnectionStatements> &caches()
{
    // Each thread has its own map, keyed by connection name, and needs no lock.
    thread_local std::unordered_map<QString, ConnectionStatements> map;
    return map;
}

const void *handleOf(const QSqlDriver *driver)
{
    const QVariant handle = driver->handle();
    // The handle QVariant holds the engine's connection pointer. It is read untyped, only to
    // compare identity.
    return handle.isValid() && handle.constData() ? *static_cast<const void *const *>(handle.constData())
                                                   : nullptr;
}

bool cachesStatements(const QSqlDatabase &db)
{
    // Only PostgreSQL caches statements.
    return db.driverName() == u"QPSQL";
}

void evictOne(ConnectionStatements &cache)
{
    auto oldest = cache.statements.end();
    for (auto it = cache.statements.begin(); it != cache.statements.end(); ++it) {
        // Picks the idle statement with the smallest lastUse: among idle uses 3, 7 and 5, the one
        // at 3 goes. When every statement is busy, none goes, and the cache grows past the limit.
        if (!it->second->busy && (oldest == cache.statements.end() || it->second->lastUse < oldest->second->lastUse))
            oldest = it;
    }
    if (oldest != cache.statements.end())
        cache.statements.erase(oldest);
}

std::shared_ptr<Statement> prepare(const QSqlDatabase &db, const QString &sql)
{
    auto statement = std::make_shared<Statement>();
    statement->query = std::make_unique<QSqlQuery>(db);
    // Each statement owns its QSqlQuery. A refused prepare throws with that query's error.
    if (!statement->query->prepare(sql))
        throw DatabaseError(statement->query->lastError(), sql);
    return statement;
}

void bindAll(const QSqlDatabase &db, QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), boundValue(db, values[i]));
}

} // namespace

QVariant boundValue(const QSqlDatabase &db, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString || db.driverName() != u"QPSQL")
        return value;
    QString text = value.toString();
    if (!text.contains(QChar(0)))
        return value;
    return text.replace(QChar(0), QChar(0xFFFD));
}

bool isNullParameter(const QVariant &value)
{
    // QVariant::isNull catches an empty variant. The switch catches a variant holding a null value
    // of its type, such as a null QString, which Qt 6's isNull does not count.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(value.constData())->isNull();
    default:
        return false;
    }
}

QString parameterText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QTime:
        // A time 9:05 is written as "09:05:00.000".
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    default:
        // Other values, dates among them, use QVariant's own text.
        return value.toString();
    }
}

QList<NamedPlaceholder> findPlaceholders(const QString &sql)
{
    QList<NamedPlaceholder> found;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Each single quote flips the state, so a doubled '' inside a literal flips twice and the
        // literal stays quoted.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c != u':' || i + 1 >= sql.size())
            continue;
        // A colon next to another is a cast, in either position. In ":name::int", the name is
        // found, then the first colon of "::" sees the second and skips both.
        if ((i > 0 && sql[i - 1] == u':') || sql[i + 1] == u':') {
            ++i; // a :: cast
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
            ++end;
        // A lone colon, or one followed by a digit as in ":5", is no placeholder.
        if (end > i + 1 && !sql[i + 1].isDigit())
            found.push_back({i, end - i, sql.mid(i + 1, end - i - 1)});
        // Jumps past the name, so the loop resumes at the character after it.
        i = end - 1;
    }
    return found;
}

PreparedQuery::PreparedQuery(std::shared_ptr<Statement> statement, bool cached, bool reused)
    : statement_(std::move(statement)), cached_(cached), reused_(reused)
{
}

PreparedQuery::~PreparedQuery()
{
    // A moved-from lease has no statement, and an uncached one just drops its query with the last
    // shared_ptr. Only a cached lease finishes the query and frees it for the next caller.
    if (!statement_ || !cached_)
        return;
    if (statement_->query->isActive())
        statement_->query->finish();
    statement_->busy = false;
}

QSqlQuery &PreparedQuery::operator*() const
{
    return *statement_->query;
}

PreparedQuery preparedQuery(const QSqlDatabase &db, const QString &sql)
{
    // Other engines, and a closed connection, get a fresh uncached statement every time.
    if (!cachesStatements(db) || !db.isOpen())
        return PreparedQuery(prepare(db, sql), false, false);

    ConnectionStatements &cache = caches()[db.connectionName()];
    const void *handle = handleOf(db.driver());
    if (cache.driver != db.driver() || cache.handle != handle) {
        // Closed and opened again, or another connection under the same name:
        // its statements are gone from the server.
        cache.statements.clear();
        // Later calls with the same driver and handle keep the rebuilt cache.
        cache.driver = db.driver();
        cache.handle = handle;
    }

    auto found = cache.statements.find(sql);
    // The same text already leased, as when a caller still reading its rows runs it again, gets a
    // separate uncached statement, and the cache is left as it is.
    if (found != cache.statements.end() && found->second->busy)
        return PreparedQuery(prepare(db, sql), false, false);
    const bool reused = found != cache.statements.end();
    if (!reused) {
        auto statement = prepare(db, sql);
        // Evicting before inserting keeps the cache at 64 whenever some statement is idle.
        if (cache.statements.size() >= MaxCachedStatements)
            evictOne(cache);
        found = cache.statements.emplace(sql, std::move(statement)).first;
    }
    found->second->busy = true;
    // The counter is raised first, so the first lease gets 1.
    found->second->lastUse = ++cache.uses;
    return PreparedQuery(found->second, true, reused);
}

void forgetPreparedQueries(const QString &connectionName)
{
    // Removes the whole entry. Statements still leased live on through their leases' shared_ptr
    // until those end.
    caches().erase(connectionName);
}

QSqlQuery execBound(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // Every caller reads the rows once, front to back: a forward-only
    // statement keeps none of them behind the cursor.
    if (values.isEmpty()) {
        // Statements such as SAVEPOINT or DDL cannot be prepared on every engine.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw DatabaseError(q.lastError(), sql);
        return q;
    }
    // Without a cache, the statement is prepared afresh and the query is returned holding its own
    // rows.
    if (!cachesStatements(db)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DatabaseError(q.lastError(), sql);
        bindAll(db, q, values);
        if (!q.exec())
            throw DatabaseError(q.lastError(), sql);
        return q;
    }
    PreparedQuery q = preparedQuery(db, sql);
    // Rows stream in and are copied at once: nothing stays held by the statement.
    q->setForwardOnly(true);
    bindAll(db, *q, values);
    if (!q->exec())
        throw DatabaseError(q->lastError(), sql);
    // RowsResult copies every row now, and the QSqlQuery built on it owns it. When q goes out of
    // scope, the lease finishes the cached statement and marks it idle for the next caller.
    return QSqlQuery(new RowsResult(db.driver(), *q));
}

void deleteRowsOf(const QSqlDatabase &db, const QStringList &tables, const QStringList &columns,
                  const QVariantList &values)
{
    // Each column becomes "column = ?", joined with " and ". The same values are bound for every
    // table, so each table must have all the columns.
    QStringList holding;
    for (const QString &column : columns)
        holding << column + QStringLiteral(" = ?");
    const QString where = holding.join(QStringLiteral(" and "));
    Transaction tx(db);
    for (const QString &table : tables)
        execBound(db, QStringLiteral("delete from %1 where %2").arg(table, where), values);
    // A delete that throws leaves the commit unreached.
    tx.commit();
}
