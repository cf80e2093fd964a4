/*
 * Writes a two-pixel PNG into a temporary directory and reads it back through resourcePng,
 * checking its size and both pixel colours, then opens every file under the ":/pictures" resource
 * through pictureIcon. Each slot also asks for a name that does not exist and expects a null
 * result, and finally requires that imagePluginLoaded still reports false.
 */
#include "platform/widgets/pictures.h"
#include "imageplugins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A PNG of two pixels: teal, then opaque red.
const char TwoPixels[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
                         "\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63"
                         "\x60\x68\x68\xf8\x7f\x42\x4e\xee\x3f\x00\x10\x39\x04\x03\x93\x9c\x3a\x84\x00\x00\x00\x00"
                         "\x49\x45\x4e\x44\xae\x42\x60\x82";

} // namespace

// Every slot also checks that no image plugin was loaded on the way.
class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resourcePngReadsWithoutPlugins()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dos.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // sizeof counts the literal's terminating zero byte, which is not part of the PNG, so one
        // is subtracted.
        file.write(TwoPixels, sizeof TwoPixels - 1);
        file.close();

        const QImage image = resourcePng(path).toImage();
        QCOMPARE(image.size(), QSize(2, 1));
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 128, 128));
        QCOMPARE(image.pixelColor(1, 0), QColor(200, 30, 30));
        // A missing file must give a null pixmap.
        QVERIFY(resourcePng(dir.filePath(QStringLiteral("no-existe.png"))).isNull());
        // Checked after both reads, so a plugin loaded by either read fails the slot.
        QVERIFY(!imagePluginLoaded());
    }

    // The buttons' shared pictures are all there and all PNG, at the
    // buttons' size.
    void sharedPicturesReadWithoutPlugins()
    {
        const QStringList files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
        QVERIFY(files.contains(QStringLiteral("buscar.png")));
        for (const QString &file : files) {
            const QIcon icon = pictureIcon(file);
            QVERIFY2(!icon.isNull(), qPrintable(file));
            // Each picture must offer exactly one size, 16 by 16.
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        }
        QVERIFY(pictureIcon(QStringLiteral("no-existe.png")).isNull());
        QVERIFY(!imagePluginLoaded());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
