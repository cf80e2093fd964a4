#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// Prepares the statement, binds the values in order and runs it (a statement
// without values runs as it is). A refusal by
// the database is thrown as DatabaseError; the query comes back positioned
// before its first row, holding its own copy of the rows: running the same
// statement again never disturbs a query a caller is still reading.
QSqlQuery execBound(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Deletes, table after table in the order given and in one transaction, the
// rows whose `columns` hold `values`: the details that go with a row, in the
// transaction that deletes the row itself. Tables and columns are our own
// identifiers, spliced in; the values are bound.
void deleteRowsOf(const QSqlDatabase &db, const QStringList &tables, const QStringList &columns,
                  const QVariantList &values);

// A value as it can be bound on the connection's engine. PostgreSQL holds no
// NUL character in text (its driver cuts the statement there): a NUL becomes
// U+FFFD, so the value still equals no stored code and is never a database
// error. Other values pass unchanged.
QVariant boundValue(const QSqlDatabase &db, const QVariant &value);

// Values the program binds itself, as the Qt drivers bind them: null is a
// null value or a null text, bytes, date, time or moment; dates and moments
// go as ISO text (moments with milliseconds), times as hh:mm:ss.zzz, and
// anything else as its own text.
bool isNullParameter(const QVariant &value);
QString parameterText(const QVariant &value);

// A :name placeholder of a statement: where it starts (at the colon), how
// long it is with the colon, and its name. Quoted text and :: casts hold none.
struct NamedPlaceholder
{
    qsizetype at;
    qsizetype length;
    QString name;
};
QList<NamedPlaceholder> findPlaceholders(const QString &sql);

// A statement prepared once per connection and reused while the connection
// lives, so running it again costs one round trip on a server (PostgreSQL
// otherwise prepares, runs and discards every statement: three). The lease
// holds the statement for its caller until destroyed; a statement still held
// (a caller reading its rows runs the same text again) gives a fresh,
// uncached query instead. Bind with boundValue() and exec() as usual; the
// lease leaves the statement prepared but frees its rows when it ends.
//
// Engines without a round trip to save (SQLite) get a freshly prepared query
// each time. Cached statements of a connection are dropped when openDatabase()
// or closeDatabase() replaces or ends it, and when the connection's driver or
// handle is found to have changed.
class PreparedQuery
{
public:
    struct Statement; // the query and whether a lease holds it

    PreparedQuery(PreparedQuery &&) noexcept = default;
    PreparedQuery &operator=(PreparedQuery &&) = delete;
    PreparedQuery(const PreparedQuery &) = delete;
    ~PreparedQuery();

    QSqlQuery &operator*() const;
    QSqlQuery *operator->() const { return &**this; }
    // Whether the statement was already prepared (no prepare was sent).
    bool reused() const { return reused_; }

private:
    friend PreparedQuery preparedQuery(const QSqlDatabase &db, const QString &sql);
    PreparedQuery(std::shared_ptr<Statement> statement, bool cached, bool reused);

    std::shared_ptr<Statement> statement_;
    bool cached_;
    bool reused_;
};

// The prepared statement for the text on the connection (prepared now when
// it is not cached). Throws DatabaseError when the database refuses to
// prepare it.
PreparedQuery preparedQuery(const QSqlDatabase &db, const QString &sql);

// Drops the cached statements of a connection (before it is closed, reopened
// or removed).
void forgetPreparedQueries(const QString &connectionName);
