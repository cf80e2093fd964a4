#include "platform/widgets/programstyle.h"
#include "imageplugins.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>
#include <QtTest>

namespace {

// A tool bar whose style option the test can ask for.
class ToolBar : public QToolBar
{
public:
    using QToolBar::initStyleOption;
};

} // namespace

// The slots run in order: the arrows are compared last, as asking the
// platform style for them loads the image plugins.
class TestProgramStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new ProgramStyle);
        QVERIFY(!imagePluginLoaded());
    }

    // A main window with a menu bar and a tool bar, shown and painted, reads
    // no picture: the bars' arrows wait until they are drawn.
    void shownBarsLoadNoImagePlugin()
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Archivo"))->addAction(QStringLiteral("Salir"));
        window.addToolBar(QStringLiteral("Barra"))->addAction(QStringLiteral("Uno"));
        window.setCentralWidget(new QWidget);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();
        QVERIFY(!imagePluginLoaded());
    }

    // The main window's tool bar is drawn as the platform style draws it.
    void mainToolBarLooksAsThePlatforms()
    {
        QMainWindow window;
        auto *bar = new ToolBar;
        window.addToolBar(bar);
        bar->addAction(QStringLiteral("Uno"));
        window.setCentralWidget(new QWidget);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto drawn = [bar](const QStyle *style) {
            QStyleOptionToolBar option;
            bar->initStyleOption(&option);
            QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            style->drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
            return image;
        };
        auto *style = static_cast<ProgramStyle *>(QApplication::style());
        const QImage platform = drawn(style->baseStyle());
        QImage blank(platform.size(), platform.format());
        blank.fill(Qt::transparent);
        QVERIFY(platform != blank); // the platform style draws a main window's bar
        QCOMPARE(drawn(style), platform);
    }

    // Once drawn, an arrow is the platform style's, in either direction.
    void arrowsDrawAsThePlatformStyles_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                                   << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
    }
    void arrowsDrawAsThePlatformStyles()
    {
        QFETCH(int, which);
        QFETCH(Qt::LayoutDirection, direction);
        auto *style = static_cast<ProgramStyle *>(QApplication::style());
        QStyleOption option;
        option.direction = direction;
        const auto icon = QStyle::StandardPixmap(which);
        const QIcon drawn = style->standardIcon(icon, &option);
        const QIcon platform = style->baseStyle()->standardIcon(icon, &option);
        QVERIFY(!platform.isNull());
        QCOMPARE(drawn.pixmap(QSize(16, 16)).toImage(), platform.pixmap(QSize(16, 16)).toImage());
        QCOMPARE(drawn.availableSizes(), platform.availableSizes());
    }
};

QTEST_MAIN(TestProgramStyle)
#include "tst_programstyle.moc"
