#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenuBar;

// Menu items addressed as the permission tables store them: zero-based
// positions from the top level down joined by ".", separators counted
// ("1.13" is the fourteenth entry of the second top-level menu).
namespace MenuPath {

// The item at the path; null when the path names no item or is not a
// dotted list of numbers.
QAction *item(QMenuBar *menu, const QString &path);

struct Entry
{
    QString path;
    QAction *action; // a top-level menu's own action, an item or a separator
};
// Every entry of the menu in pre-order: each top-level menu followed by its
// items (and theirs), separators included.
QList<Entry> entries(QMenuBar *menu);

// A caption without its first "&".
QString plainCaption(const QString &caption);

} // namespace MenuPath
