#pragma once

#include <QSqlDatabase>
#include <QString>

// "Begin unless one is open": the outermost Transaction on a connection begins
// the real transaction and is the only one that commits or rolls it back.
// A Transaction created while another is open works inside a savepoint, so
// its rollback undoes only its own part and its commit ends nothing.
// Destroyed without commit(), it rolls back: an exception unwinds cleanly.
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
    bool isOpen() const { return open_; }

    // Whether a Transaction is open on the connection.
    static bool isActive(const QSqlDatabase &db);

private:
    QSqlDatabase db_;
    int depth_ = 0;
    bool open_ = false;
    QString savepointName() const;
    bool close(); // false when already ended
};
