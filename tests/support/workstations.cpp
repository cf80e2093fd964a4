/*
 * Runs database work on two connections at once, each opened, used, closed and removed inside a
 * thread of its own. onTwoWorkstations collects each thread's UserError text in that thread's own
 * slot; whileAnotherWorkstationWrites keeps another connection's write uncommitted while the
 * caller's step runs on this thread.
 */
#include "workstations.h"

#include "platform/db/errors.h"

#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

QString onTwoWorkstations(const TestDatabase &db, const std::function<void(QSqlDatabase &, int)> &work)
{
    QString failures[2];
    const auto workstation = [&](int n) {
        const QString name = QStringLiteral("workstation_%1").arg(n);
        {
            QSqlDatabase connection = db.connect(name);
            try {
                work(connection, n);
            } catch (const UserError &error) {
                failures[n] = error.message();
            }
            connection.close();
        }
        // Removing the connection only after the block has dropped its QSqlDatabase handle leaves
        // no copy of it in use while it is removed.
        QSqlDatabase::removeDatabase(name);
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    return failures[0] + failures[1];
}

QString whileAnotherWorkstationWrites(const TestDatabase &db, const QString &sql, const std::function<void()> &step)
{
    std::promise<void> written;
    std::thread other([&] {
        const QString name = QStringLiteral("otra_estacion");
        {
            QSqlDatabase connection = db.connect(name);
            connection.transaction();
            QSqlQuery(connection).exec(sql);
            written.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            connection.commit();
            connection.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // The step starts only once the other transaction has issued its write, so it always meets the
    // uncommitted row.
    written.get_future().wait();
    QString refused;
    try {
        step();
    } catch (const std::exception &failure) {
        refused = QString::fromUtf8(failure.what());
    }
    other.join();
    return refused;
}
