// Built into every test executable: a transaction still open when control
// returns to the event loop fails the test function that left it open, in
// release builds too, where the program itself only logs it.

#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

void failLeftOpen(const QString &connectionName)
{
    const QByteArray message =
        QStringLiteral("A transaction is still open on connection '%1' as control returns to the event loop")
            .arg(connectionName)
            .toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
}

void installGuard()
{
    Transaction::setLeftOpenHandler(failLeftOpen);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGuard)
