#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

// The text of a PDF file as pdftotext reads it (page breaks as form feeds).
inline QString pdfText(const QString &path, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        QTest::qFail("pdftotext failed", __FILE__, __LINE__);
    return QString::fromUtf8(p.readAllStandardOutput());
}
