#include "transaction.h"

#include "dialect.h"
#include "errors.h"
#include "sqlrun.h"

#include <QHash>
#include <QSqlError>

namespace {

// Open transactions per connection name. A Qt connection belongs to the thread
// that opened it, so each thread keeps its own count.
QHash<QString, int> &depths()
{
    thread_local QHash<QString, int> map;
    return map;
}

void execOrThrow(const QSqlDatabase &db, const QString &sql)
{
    if (!sql.isEmpty())
        execBound(db, sql);
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : db_(db)
{
    int &depth = depths()[db_.connectionName()];
    if (depth == 0) {
        QSqlDatabase conn = db_;
        if (!conn.transaction())
            throw DatabaseError(conn.lastError(), QStringLiteral("BEGIN"));
    } else {
        execOrThrow(db_, Dialect(db_).savepoint(QStringLiteral("sp_%1").arg(depth + 1)));
    }
    depth_ = ++depth;
    open_ = true;
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done from a destructor; the connection's
            // own rollback on close ends what is left.
        }
    }
}

QString Transaction::savepointName() const
{
    return QStringLiteral("sp_%1").arg(depth_);
}

bool Transaction::close()
{
    if (!open_)
        return false;
    open_ = false;
    depths()[db_.connectionName()] = depth_ - 1;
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
    return depths().value(db.connectionName()) > 0;
}
