#include "transaction.h"

#include "dialect.h"
#include "errors.h"
#include "sqlrun.h"

#include <QHash>
#include <QList>
#include <QSqlError>

namespace {

// The Transactions open on each connection, outermost first, by their ids.
// A connection is used only by the thread that opened it.
QHash<QString, QList<quint64>> &openTransactions()
{
    thread_local QHash<QString, QList<quint64>> map;
    return map;
}

quint64 nextId()
{
    thread_local quint64 last = 0;
    return ++last;
}

void execOrThrow(const QSqlDatabase &db, const QString &sql)
{
    if (!sql.isEmpty())
        execBound(db, sql);
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : db_(db)
{
    QList<quint64> &open = openTransactions()[db_.connectionName()];
    const int depth = int(open.size()) + 1;
    if (depth == 1) {
        QSqlDatabase conn = db_;
        if (!conn.transaction())
            throw DatabaseError(conn.lastError(), QStringLiteral("BEGIN"));
    } else {
        execOrThrow(db_, Dialect(db_).savepoint(QStringLiteral("sp_%1").arg(depth)));
    }
    depth_ = depth;
    id_ = nextId();
    open.append(id_);
}

Transaction::~Transaction()
{
    if (isOpen()) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done from a destructor; the connection's
            // own rollback on close ends what is left.
        }
    }
}

bool Transaction::isOpen() const
{
    if (id_ == 0)
        return false;
    const QList<quint64> open = openTransactions().value(db_.connectionName());
    return open.size() >= depth_ && open[depth_ - 1] == id_;
}

QString Transaction::savepointName() const
{
    return QStringLiteral("sp_%1").arg(depth_);
}

bool Transaction::close()
{
    if (!isOpen())
        return false;
    id_ = 0;
    // Whatever was opened inside this one ends with it.
    openTransactions()[db_.connectionName()].resize(depth_ - 1);
    return true;
}

void Transaction::commit()
{
    if (!close())
        return;
    QSqlDatabase conn = db_;
    if (depth_ > 1) {
        execOrThrow(db_, Dialect(db_).releaseSavepoint(savepointName()));
    } else if (!conn.commit()) {
        const QSqlError error = conn.lastError();
        conn.rollback();
        throw DatabaseError(error, QStringLiteral("COMMIT"));
    }
}

void Transaction::rollback()
{
    if (!close())
        return;
    QSqlDatabase conn = db_;
    if (depth_ > 1) {
        const Dialect dialect(db_);
        execOrThrow(db_, dialect.rollbackToSavepoint(savepointName()));
        execOrThrow(db_, dialect.releaseSavepoint(savepointName()));
    } else if (!conn.rollback()) {
        throw DatabaseError(conn.lastError(), QStringLiteral("ROLLBACK"));
    }
}

bool Transaction::isActive(const QSqlDatabase &db)
{
    return !openTransactions().value(db.connectionName()).isEmpty();
}

void Transaction::forgetConnection(const QString &connectionName)
{
    openTransactions().remove(connectionName);
}
