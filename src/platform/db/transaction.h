#pragma once

#include <QSqlDatabase>
#include <QString>

#include <type_traits>

// "Begin unless one is open": the outermost Transaction on a connection begins
// the real transaction and is the only one that commits or rolls it back.
// A Transaction created while another is open works inside a savepoint, so
// its rollback undoes only its own part and its commit ends nothing.
// Destroyed without commit(), it rolls back: an exception unwinds cleanly.
//
// Ending a Transaction ends every one opened after it and still alive: their
// work was part of it. Those become inert (commit, rollback and destruction
// do nothing), and the next Transaction on the connection begins where the
// ended one stood, a real transaction when the outermost one has ended.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

    // True when this object began the real transaction.
    bool isOutermost() const { return depth_ == 1; }
    // Neither ended nor swept away by the end of an enclosing Transaction.
    bool isOpen() const;

    // Whether a Transaction is open on the connection.
    static bool isActive(const QSqlDatabase &db);
    // Forgets whatever was open on the connection (it is being closed or
    // opened again: the server has ended its transaction).
    static void forgetConnection(const QString &connectionName);

private:
    QSqlDatabase db_;
    int depth_ = 0;
    quint64 id_ = 0;
    QString savepointName() const;
    bool close(); // false when already ended or inert
};

// Runs one write (a callable) so that a refusal undoes only that write: under
// a savepoint when a transaction is open on the connection, so the caller's
// transaction stays usable on every engine (PostgreSQL aborts the whole
// transaction on any error otherwise); as it is when none is open, since a
// write outside a transaction ends with its own statements.
template <typename Write>
decltype(auto) writeUnderSavepoint(const QSqlDatabase &db, Write &&write)
{
    if (!Transaction::isActive(db))
        return write();
    Transaction savepoint(db);
    if constexpr (std::is_void_v<decltype(write())>) {
        write();
        savepoint.commit();
    } else {
        decltype(auto) result = write();
        savepoint.commit();
        return result;
    }
}
