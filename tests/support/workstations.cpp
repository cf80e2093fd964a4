#include "workstations.h"

#include "platform/db/errors.h"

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
        QSqlDatabase::removeDatabase(name);
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    return failures[0] + failures[1];
}
