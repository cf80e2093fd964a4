#pragma once

#include <QList>
#include <QString>

#include <span>

class QAction;
class QMenuBar;

// One entry of the main menu. Its dotted path (zero-based positions, top
// level first, separators counted) is the key the permission tables store,
// so entries are never moved or inserted in the middle.
struct MenuOption
{
    const char *ruta;
    const char *nombre;       // the item's name; empty for a separator
    const char16_t *titulo;   // the design caption
    const char *atajo;        // shortcut in portable text, or empty
    const char *ventana;      // class opened with AbreForma; empty: none
    bool separador() const { return *nombre == '\0'; }
    bool superior() const;    // a top-level entry
};

// The main menu, in menu order.
std::span<const MenuOption> menuOptions();

// Builds the menu bar from the table: top-level menus, their items and
// separators; every action named after its item. "Guía de Usuarios" and
// "Sa&lir" are top-level items of their own.
void buildMenu(QMenuBar *menu);

// The action of a named item, or null.
QAction *menuAction(QMenuBar *menu, const QString &nombre);

// The menus above an item, top level first, and the item itself (null where
// the path names nothing).
QList<QAction *> menuChain(QMenuBar *menu, const QString &ruta);
// Whether the user sees that item: it and every menu above it are shown.
bool shownInMenu(const QList<QAction *> &chain);

// Whether the menu as the user's permissions left it lets the user reach
// that window: some item that opens it is shown, and so are the menus above
// it. A window no item opens is reached only from other windows and is
// always allowed.
bool windowAllowed(QMenuBar *menu, const QString &window);
