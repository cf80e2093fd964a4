#pragma once

#include <QString>

// The two configuration folders, searched in this order: "vazuzod" first,
// then "rivuzo", both under the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). The file names inside are kept.
namespace Paths {

QString configRoot();
QString firstFolder();  // .../vazuzod/
QString secondFolder(); // .../rivuzo/

// The first folder's file when it exists, else the second folder's when it
// exists, else an empty text.
QString firstExisting(const QString &firstName, const QString &secondName);

// Folder of the running executable.
QString executableFolder();

} // namespace Paths
