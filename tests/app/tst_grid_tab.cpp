#include "datafixture.h"
#include "mdiframe.h"

#include "app/ventanas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QtTest>

#include <memory>

// Tab, Shift+Tab and Ctrl+Tab let go of the lists of the windows as the
// clerk finds them: a query's result list before any search (no rows), the
// profiles' users, each entered with Tab from the box before it, in the
// program's frame.
class TestGridTab : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // The control Tab comes from into the grid: the one before it in the
    // window's Tab order.
    static QWidget *before(QWidget *window, QWidget *grid)
    {
        for (QWidget *w = grid->previousInFocusChain(); w && w != grid; w = w->previousInFocusChain())
            if (window->isAncestorOf(w) && !grid->isAncestorOf(w) && w->isVisible() && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                return w;
        return nullptr;
    }

private Q_SLOTS:
    void init() { fx = demoWorkday(); }
    void cleanup() { fx.reset(); }

    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("key");
        const std::pair<const char *, const char *> lists[] = {{"TFConMonitoreoProyectos", "dbGridProyectos"},
                                                               {"TFConServicios", "DBAdvGrid1"},
                                                               {"TFConsultaCRM", "DBAdvGrid1"},
                                                               {"TFSeguridad", "DBGrid1"}};
        for (const auto &[window, grid] : lists)
            for (const char *key : {"Tab", "Shift+Tab", "Ctrl+Tab"})
                QTest::addRow("%s, %s", window, key) << window << grid << key;
    }

    void tabLeavesTheList()
    {
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(QString, key);
        session().UsrAdministrador = true;
        MdiFrame marco(registerWindows, QSize(1400, 900));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        QWidget *w = AbreForma(window);
        QVERIFY(w);
        QCoreApplication::processEvents();
        auto *list = w->findChild<QAbstractItemView *>(grid);
        QVERIFY(list && list->isVisible());
        QWidget *from = before(w, list);
        QVERIFY(from);
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        const bool back = key.contains(u"Shift");
        QTest::keyClick(list, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        (back ? Qt::ShiftModifier : Qt::NoModifier)
                            | (key.startsWith(u"Ctrl") ? Qt::ControlModifier : Qt::NoModifier));
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && w->isAncestorOf(focus), "the focus stays in the window");
        QVERIFY2(focus != list && !list->isAncestorOf(focus), "the focus left the list");
        if (back)
            QCOMPARE(focus, from);
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
    }
};

QTEST_MAIN(TestGridTab)
#include "tst_grid_tab.moc"
