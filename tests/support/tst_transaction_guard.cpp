#include "platform/db/transaction.h"
#include "testdatabase.h"

#include <QtTest>

// Meant to fail: CTest passes it when the guard every suite is built with
// failed the test function that left a transaction open across the event
// loop, and that one only.
class TestTransactionGuard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    QSqlDatabase db;

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db = fixture->connect(QStringLiteral("guard"));
    }

    void cleanupTestCase()
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("guard"));
        fixture.reset();
    }

    void leavesATransactionOpen()
    {
        Transaction tx(db);
        QCoreApplication::processEvents();
        tx.commit();
    }

    void endsItsTransactionInTime()
    {
        {
            Transaction tx(db);
            tx.commit();
        }
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestTransactionGuard)
#include "tst_transaction_guard.moc"
