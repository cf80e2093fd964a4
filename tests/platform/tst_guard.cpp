/*
 * Checks guarded() against a scripted message sink. An action that throws UserError makes it
 * return false and shows the thrown text; an empty text shows nothing. An action that throws
 * nothing makes it return true.
 */
#include "platform/db/errors.h"
#include "platform/widgets/guard.h"
#include "scriptedmessages.h"

#include <QtTest>

// A refusal thrown inside a guarded action is shown once and stops it.
class TestGuard : public QObject
{
    Q_OBJECT

    ScriptedMessages *messages = nullptr;

private Q_SLOTS:
    // Runs before each test row, so messages points at the sink that install() returns for that
    // row.
    void init() { messages = &ScriptedMessages::install(); }

    void guardedShowsTheErrorOnce_data()
    {
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("refusal") << "Cliente no encontrado." << QStringList{"Cliente no encontrado."};
        QTest::newRow("refusal without text") << "" << QStringList{};
    }

    void guardedShowsTheErrorOnce()
    {
        QFETCH(QString, thrown);
        QFETCH(QStringList, shown);
        QVERIFY(!guarded([&] { throw UserError(thrown); }));
        QCOMPARE(messages->texts(), shown);
        QVERIFY(guarded([] {}));
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
