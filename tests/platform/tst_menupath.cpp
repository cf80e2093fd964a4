/*
 * Checks that MenuPath finds menu bar items by dot-separated positions, where separators take a
 * position, and lists every entry with its path.
 */
#include "platform/widgets/menupath.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// Menu items named by their position, separators counted.
class TestMenuPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuPathsCountSeparators()
    {
        QMenuBar bar;
        QMenu *a = bar.addMenu(QStringLiteral("&Uno"));
        a->addAction(QStringLiteral("A0"));
        a->addSeparator();
        a->addAction(QStringLiteral("A&2"));
        bar.addAction(QStringLiteral("Dos"));
        QCOMPARE(MenuPath::item(&bar, QStringLiteral("0.2"))->text(), QStringLiteral("A&2"));
        QVERIFY(MenuPath::item(&bar, QStringLiteral("0.1"))->isSeparator());
        QCOMPARE(MenuPath::item(&bar, QStringLiteral("1"))->text(), QStringLiteral("Dos"));
        // No item is found for a top position past the end, for a part that is not a number, or
        // for a step into "Dos", which has no menu.
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("7.1")));
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("0.x")));
        QVERIFY(!MenuPath::item(&bar, QStringLiteral("1.0")));

        QStringList paths;
        for (const MenuPath::Entry &e : MenuPath::entries(&bar))
            paths << e.path + u'[' + MenuPath::plainCaption(e.action->text()) + u']';
        // Each menu's title comes before its items; plainCaption drops the &, and the separator's
        // caption is empty.
        QCOMPARE(paths, (QStringList{"0[Uno]", "0.0[A0]", "0.1[]", "0.2[A2]", "1[Dos]"}));
    }
};

QTEST_MAIN(TestMenuPath)
#include "tst_menupath.moc"
