/*
 * Resolves dotted position paths against a menu bar's actions, and lists every action with its
 * path by walking each action's submenu recursively. Both number positions the same way, so a path
 * produced by entries resolves back to the same action through item.
 */
#include "menupath.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace MenuPath {

QAction *item(QMenuBar *menu, const QString &path)
{
    if (!menu)
        return nullptr;
    QList<QAction *> level = menu->actions();
    QAction *found = nullptr;
    // Each part indexes the current level. An action without a submenu leaves an empty level, so
    // any further part fails. An empty path splits into one empty part, which does not parse, so
    // it gives null.
    for (const QString &part : path.split(u'.')) {
        bool ok = false;
        const int position = part.toInt(&ok);
        if (!ok || position < 0 || position >= level.size())
            return nullptr;
        found = level.at(position);
        level = found->menu() ? found->menu()->actions() : QList<QAction *>();
    }
    return found;
}

namespace {
void collect(const QList<QAction *> &actions, const QString &prefix, QList<Entry> &out)
{
    for (int i = 0; i < actions.size(); ++i) {
        // Top-level actions get a bare number ("0"); deeper ones extend their parent's path
        // ("0.3").
        const QString path = prefix.isEmpty() ? QString::number(i) : prefix + u'.' + QString::number(i);
        out << Entry{path, actions.at(i)};
        if (QMenu *sub = actions.at(i)->menu())
            collect(sub->actions(), path, out);
    }
}
} // namespace

QList<Entry> entries(QMenuBar *menu)
{
    QList<Entry> out;
    if (menu)
        collect(menu->actions(), QString(), out);
    return out;
}

QString plainCaption(const QString &caption)
{
    QString text = caption;
    // Only the first "&" goes, so "&&Datos" comes back as "&Datos".
    const qsizetype amp = text.indexOf(u'&');
    if (amp >= 0)
        text.remove(amp, 1);
    return text;
}

} // namespace MenuPath
