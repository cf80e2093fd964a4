/*
 * Tests the shortcut window TFhotkey inside an MdiFrame. init registers TFhotkey, plus plain
 * QWidgets under the names TFdefClientes and TFConMonitoreoFases, and gives each test a new frame;
 * cleanup drops it. The data-driven test checks each button's caption, width, enabled state and
 * place in its column. The other tests check the borderless subwindow at the frame's origin, and
 * that a button brings up the same instance the menu opened. The last test also checks that
 * closing the window forgets its instance.
 */
#include "app/hotkey.h"
#include "mdiframe.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// The shortcut window: its buttons, its look, and the windows it opens.
class TestHotkey : public QObject
{
    Q_OBJECT

    std::unique_ptr<MdiFrame> frame;

private Q_SLOTS:
    void init()
    {
        const auto windows = [] {
            Forms::registerForm<TFhotkey>();
            Forms::registerForm(QStringLiteral("TFdefClientes"), [] { return new QWidget; });
            Forms::registerForm(QStringLiteral("TFConMonitoreoFases"), [] { return new QWidget; });
        };
        frame = std::make_unique<MdiFrame>(windows, QSize(900, 600));
    }
    void cleanup()
    {
        frame.reset();
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // 0 is the left column, 1 the right.
        QTest::addColumn<int>("column"); // 0 left, 1 right
        // How many buttons in the same column lie above this one.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("clients") << "BitBtn1" << "Clientes" << 0 << 0 << true;
        QTest::newRow("quotations") << "BitBtn4" << "Cotizaciones" << 0 << 1 << false;
        QTest::newRow("projects") << "BitBtn2" << "Proyectos" << 0 << 2 << false;
        QTest::newRow("services") << "BitBtn3" << "Servicios" << 0 << 3 << false;
        QTest::newRow("project monitor") << "BitBtn5" << "Monitoreo de Proyectos" << 1 << 0 << false;
        QTest::newRow("project administration") << "BitBtn6" << "Administracion Proyectos" << 1 << 1 << false;
        QTest::newRow("phase monitor") << "BitBtn7" << "Monitoreo de Fases" << 1 << 2 << true;
    }

    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, column);
        QFETCH(int, position);
        QFETCH(bool, enabled);
        auto *hotkey = AbreForma<TFhotkey>();
        QPushButton *b = hotkey->boton(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // The left column's buttons are 121 wide and the right column's are 200.
        QCOMPARE(b->width(), column == 0 ? 121 : 200);
        QCOMPARE(b->isEnabled(), enabled);
        const QList<QPushButton *> all = hotkey->findChildren<QPushButton *>();
        // All seven buttons are counted, so the count above covers the whole window.
        QCOMPARE(all.size(), 7);
        int above = 0;
        // A button counts as left column when its x is under 150. For "Proyectos", position 2
        // means "Clientes" and "Cotizaciones" lie above it.
        for (const QPushButton *other : all)
            if ((other->x() < 150) == (column == 0) && other->y() < b->y())
                ++above;
        QCOMPARE(above, position);
    }

    void borderlessChildOfTheFrame()
    {
        auto *hotkey = AbreForma<TFhotkey>();
        QCOMPARE(hotkey->windowTitle(), QStringLiteral("Acceso Directo"));
        QCOMPARE(hotkey->size(), QSize(368, 161));
        auto *sub = qobject_cast<QMdiSubWindow *>(hotkey->parentWidget());
        QVERIFY(sub);
        QVERIFY(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(sub->pos(), QPoint(0, 0));
    }

    void buttonsOpenTheSameInstanceAsTheMenu()
    {
        QWidget *fromMenu = AbreForma(QStringLiteral("TFdefClientes"));
        auto *hotkey = AbreForma<TFhotkey>();
        // The clients window is already open from the menu, so the click must bring up that same
        // instance as the current subwindow. Two windows stay open: the shortcut window and the
        // clients window.
        hotkey->boton(QStringLiteral("BitBtn1"))->click();
        QCOMPARE(Forms::instance(QStringLiteral("TFdefClientes")), fromMenu);
        QCOMPARE(frame->area->currentSubWindow()->widget(), fromMenu);
        QCOMPARE(Forms::openWindows().size(), 2);

        // Closing the subwindow removes the registered instance, and AbreForma then opens a new
        // one.
        hotkey->parentWidget()->close();
        QVERIFY(!Forms::instance(QStringLiteral("TFhotkey")));
        QVERIFY(AbreForma<TFhotkey>() != nullptr);
    }
};

QTEST_MAIN(TestHotkey)
#include "tst_hotkey.moc"
