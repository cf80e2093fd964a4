/*
 * Builds the two configuration folder paths under XDG_CONFIG_HOME or ~/.config and picks a file
 * from them, first folder first. Every path is worked out again from the environment on each call.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Paths {

QString configRoot()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString firstFolder()
{
    return configRoot() + QStringLiteral("/vazuzod/");
}

QString secondFolder()
{
    return configRoot() + QStringLiteral("/rivuzo/");
}

QString firstExisting(const QString &firstName, const QString &secondName)
{
    const QString first = firstFolder() + firstName;
    if (QFileInfo::exists(first))
        return first;
    const QString second = secondFolder() + secondName;
    if (QFileInfo::exists(second))
        return second;
    return {};
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace Paths
