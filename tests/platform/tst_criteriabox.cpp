#include "platform/db/errors.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/criteriabox.h"
#include "scriptedmessages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QtTest>

// A criteria window: a code box with its description, and another box.
struct CriteriaForm
{
    QWidget form;
    QLineEdit *code = new QLineEdit(&form);
    QLineEdit *description = new QLineEdit(&form);
    QLineEdit *other = new QLineEdit(&form);
    QStringList looked; // the codes the lookup was asked for

    CriteriaForm()
    {
        auto *row = new QHBoxLayout(&form);
        for (QLineEdit *box : {code, description, other})
            row->addWidget(box);
        description->setFocusPolicy(Qt::NoFocus);
        criteriaBox(&form, code, description, [this](const QString &c) { return lookup(c); });
    }
    // "7" names "Siete"; any other code is refused.
    QString lookup(const QString &c)
    {
        looked << c;
        if (c != u"7")
            throw UserError(QStringLiteral("El código %1 no existe.").arg(c));
        return QStringLiteral("Siete");
    }
    // The clerk passing through the code box with Tab.
    void passThrough()
    {
        code->setFocus(Qt::TabFocusReason);
        QTest::keyClick(code, Qt::Key_Tab);
    }
};

// The criteria boxes of the search and report windows and the phase board.
class TestCriteriaBox : public QObject
{
    Q_OBJECT

    ScriptedMessages *messages = nullptr;

private Q_SLOTS:
    void init() { messages = &ScriptedMessages::install(); }

    // A code the window puts is described at once; one the lookup names is
    // settled (passing through looks nothing up again), one it refuses is
    // told and checked again when the clerk leaves the box.
    void aPutCodeIsDescribedAndSettled_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<bool>("described");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("lookedAfterLeaving");
        QTest::newRow("named") << "7" << true << "Siete" << QStringList{"7"};
        QTest::newRow("refused") << "9" << false << "" << QStringList{"9", "9"};
        QTest::newRow("blank") << "" << true << "" << QStringList{};
    }
    void aPutCodeIsDescribedAndSettled()
    {
        QFETCH(QString, put);
        QFETCH(bool, described);
        QFETCH(QString, shown);
        QFETCH(QStringList, lookedAfterLeaving);
        CriteriaForm w;
        w.description->setText(QStringLiteral("antes"));
        w.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QCOMPARE(putCode(w.code, put, w.description, [&w](const QString &c) { return w.lookup(c); }), described);
        QCOMPARE(w.code->text(), put);
        QCOMPARE(w.description->text(), shown);
        QCOMPARE(messages->shown.size(), described ? 0 : 1);
        w.passThrough();
        QCOMPARE(w.looked, lookedAfterLeaving);
        QCOMPARE(messages->shown.size(), described ? 0 : 2);
        // Another code typed is looked up on leaving.
        w.code->setFocus(Qt::TabFocusReason);
        w.code->selectAll();
        QTest::keyClicks(w.code, QStringLiteral("7"));
        QTest::keyClick(w.code, Qt::Key_Tab);
        QCOMPARE(w.description->text(), QStringLiteral("Siete"));
        QCOMPARE(w.looked.size(), lookedAfterLeaving.size() + (put == u"7" ? 0 : 1));
    }

    // Both kinds of box are served by the lookup button; a date box shows a
    // whole date however narrow its form made it.
    void boxesTakeTheLookupAndADateFits()
    {
        QWidget form;
        auto *row = new QHBoxLayout(&form);
        auto *code = new QLineEdit(&form);
        auto *date = new QLineEdit(&form);
        date->setMaximumWidth(10);
        row->addWidget(code);
        row->addWidget(date);
        criteriaBox(&form, code);
        criteriaDateBox(date);
        form.resize(60, 30);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(Controls::isLookupCapable(code));
        QVERIFY(Controls::isLookupCapable(date));
        QVERIFY(date->width() > date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 4);
    }
};

QTEST_MAIN(TestCriteriaBox)
#include "tst_criteriabox.moc"
