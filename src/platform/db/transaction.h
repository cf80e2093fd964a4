#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <type_traits>

// "Begin unless one is open": the outermost Transaction on a connection begins
// the real transaction and is the only one that commits or rolls it back.
//
// A transaction lives for one user action (a button, a post, a batch) and
// ends before control goes back to the user: never across a question, a
// message box or the time a user takes to edit. Windows that let the user
// change several rows and apply them later keep the changes in a UnitOfWork
// and write them in one short transaction. A Transaction still open when
// control returns to the event loop is reported (an assertion in debug
// builds), so a long-lived one cannot be written by accident.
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

    // What is done when a transaction is found open as control returns to
    // the event loop: by default a critical log line and, in debug builds,
    // an assertion. Answers the handler it replaces.
    using LeftOpenHandler = std::function<void(const QString &connectionName)>;
    static LeftOpenHandler setLeftOpenHandler(LeftOpenHandler handler);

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
