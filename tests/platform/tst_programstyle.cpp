#include "platform/widgets/programstyle.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Whether an image plugin has been loaded into this process: the cost the
// style keeps out of the start-up.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QTest::qFail("the process's maps cannot be read", __FILE__, __LINE__);
    return maps.readAll().contains("/imageformats/");
}

// A PNG of two pixels: teal, then opaque red.
const char TwoPixels[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
                         "\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63"
                         "\x60\x68\x68\xf8\x7f\x42\x4e\xee\x3f\x00\x10\x39\x04\x03\x93\x9c\x3a\x84\x00\x00\x00\x00"
                         "\x49\x45\x4e\x44\xae\x42\x60\x82";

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

    void resourcePngReadsWithoutPlugins()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dos.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TwoPixels, sizeof TwoPixels - 1);
        file.close();

        const QImage image = resourcePng(path).toImage();
        QCOMPARE(image.size(), QSize(2, 1));
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 128, 128));
        QCOMPARE(image.pixelColor(1, 0), QColor(200, 30, 30));
        QVERIFY(resourcePng(dir.filePath(QStringLiteral("no-existe.png"))).isNull());
        QVERIFY(!imagePluginLoaded());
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
