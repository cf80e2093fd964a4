/*
 * Reads resource pictures with the PNG reader alone, with format detection off, and wraps them as
 * pixmaps or icons.
 */
#include "pictures.h"

#include <QFile>
#include <QImageReader>

QPixmap resourcePng(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon pictureIcon(const QString &file)
{
    return QIcon(resourcePng(QStringLiteral(":/pictures/") + file));
}
