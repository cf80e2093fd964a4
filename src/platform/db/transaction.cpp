#include "transaction.h"

#include "dialect.h"
#include "errors.h"
#include "sqlrun.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QThread>
#include <QTimer>

#include <utility>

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

void reportLeftOpen(const QString &connectionName)
{
    qCritical("A transaction is still open on connection '%s' as control returns to the event loop",
              qPrintable(connectionName));
    Q_ASSERT_X(false, "Transaction", "a transaction is still open as control returns to the event loop");
}

Transaction::LeftOpenHandler &leftOpenHandler()
{
    static Transaction::LeftOpenHandler handler = reportLeftOpen;
    return handler;
}

// Once per pass of the event loop that began a transaction: whatever is
// still open when the loop gets control back was left open across the
// user's time.
void checkWhenIdle()
{
    static bool pending = false;
    QCoreApplication *app = QCoreApplication::instance();
    if (pending || !app || QThread::currentThread() != app->thread())
        return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        const auto &open = openTransactions();
        for (auto it = open.cbegin(); it != open.cend(); ++it)
            if (!it.value().isEmpty() && leftOpenHandler())
                leftOpenHandler()(it.key());
    });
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
        checkWhenIdle();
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

Transaction::LeftOpenHandler Transaction::setLeftOpenHandler(LeftOpenHandler handler)
{
    return std::exchange(leftOpenHandler(), std::move(handler));
}
