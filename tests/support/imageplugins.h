#pragma once

#include <QFile>
#include <QtTest>

// Whether an image plugin has been loaded into this process. Reading a
// picture by its file name loads them all; the program reads its pictures
// without them, so a suite that checks this must do so before anything
// else in its process reads a picture that way.
inline bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QTest::qFail("the process's maps cannot be read", __FILE__, __LINE__);
    return maps.readAll().contains("/imageformats/");
}
