/*
 * Builds and reads the option list of menu entries, and applies stored permissions to the main
 * menu. Each entry is a string of dotted path, bracketed caption and flag: entrada writes it, and
 * ruta, titulo, marca and conMarca take it apart or rewrite its flag. A path comes from an
 * action's position in the menu that holds it, with RutaMenu and pathOf climbing through the
 * parent menus. loadChildren walks downward, appending each item before the items of its submenu.
 * AplicaAccesos reads the user's rows and shows or hides items by path, and hides the whole menu
 * when there are no rows.
 */
#include "permissions.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/sqlrun.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/menupath.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>

#include <functional>

namespace ListaOpciones {

QString entrada(const QString &ruta, const QString &titulo, const QString &marca)
{
    // For example, entrada("1.13", "Requisición", "S") gives "1.13[Requisición]S".
    return ruta + u'[' + titulo + u']' + marca;
}

QString ruta(const QString &entrada)
{
    // Without "[", indexOf gives -1, and left(-1) returns the whole string.
    return entrada.left(entrada.indexOf(u'['));
}

QString titulo(const QString &entrada)
{
    const qsizetype open = entrada.indexOf(u'[');
    // This assumes a one-character flag. For "1.13[Req]S", open is 4 and the length is 10 - 2 - 5
    // = 3, which gives "Req".
    return entrada.mid(open + 1, entrada.size() - 2 - (open + 1));
}

QString marca(const QString &entrada)
{
    const qsizetype close = entrada.indexOf(u']');
    // With no "]", the flag is empty.
    return close < 0 ? QString() : entrada.mid(close + 1);
}

QString conMarca(const QString &entrada, const QString &marca)
{
    // With no "]", indexOf gives -1, left(0) is empty, and the result is the flag alone.
    return entrada.left(entrada.indexOf(u']') + 1) + marca;
}

QString tituloDe(const QAction *item)
{
    // plainCaption produces the caption as the list keeps it; a separator has no caption, so it is
    // written as "-".
    return item->isSeparator() ? QStringLiteral("-") : MenuPath::plainCaption(item->text());
}

} // namespace ListaOpciones

namespace {

// The dotted path of an item: its position in the menu that holds it, after
// that menu's own path.
QString pathOf(const QAction *item)
{
    // The cast is needed because indexOf on a list of QAction * cannot take a pointer to const.
    auto *action = const_cast<QAction *>(item);
    const auto holders = item->associatedObjects();
    for (QObject *holder : holders) {
        // A top-level item's path is its plain index in the bar, with separators counted.
        if (auto *bar = qobject_cast<QMenuBar *>(holder))
            return QString::number(bar->actions().indexOf(action));
        // A submenu's own menuAction is skipped when it appears among the item's holders, so the
        // path is taken from the menu that lists the item as an entry.
        if (auto *menu = qobject_cast<QMenu *>(holder); menu && menu->menuAction() != item)
            return RutaMenu(menu->menuAction(), QString::number(menu->actions().indexOf(action)));
    }
    // An item held by no menu or bar gets an empty path.
    return {};
}

void loadChildren(QStringList &lista, const QList<QAction *> &hijos, const std::function<QString(int)> &rutaHijo)
{
    for (int i = 0; i < hijos.size(); ++i) {
        const QAction *hijo = hijos.at(i);
        // Every entry starts out with the flag S.
        lista << ListaOpciones::entrada(rutaHijo(i), ListaOpciones::tituloDe(hijo), QStringLiteral("S"));
        if (hijo->menu())
            loadChildren(lista, hijo->menu()->actions(), [hijo](int j) { return RutaMenu(hijo, QString::number(j)); });
    }
}

QStringList optionsOf(QMenuBar *menu)
{
    QStringList lista;
    // Top-level entries get bare indices such as "0" and "1"; deeper ones get dotted paths.
    loadChildren(lista, menu->actions(), [](int i) { return QString::number(i); });
    return lista;
}

} // namespace

QString RutaMenu(const QAction *item, const QString &sufijo)
{
    return pathOf(item) + u'.' + sufijo;
}

void CargaOpcionesMenu(const QAction *item)
{
    if (item->menu())
        loadChildren(session().ListaOpcionesMenu, item->menu()->actions(),
                     [item](int i) { return RutaMenu(item, QString::number(i)); });
}

void CargaOpcionesMenu(QMenuBar *menu)
{
    // Entries are appended without clearing the list, so calling this twice lists the menu twice.
    session().ListaOpcionesMenu << optionsOf(menu);
}

// Walks the menu's own entries, leaving the shared option list alone: while
// the profiles editor is open the list is the profile being edited, which
// must not gain a second copy of the menu.
void OcultaOpcionesMenu(QMenuBar *menu)
{
    for (const QString &entrada : optionsOf(menu))
        if (QAction *item = MenuPath::item(menu, ListaOpciones::ruta(entrada)))
            item->setVisible(Controls::tag(item) == Controls::LookupTag);
}

QList<Acceso> accesosDeUsuario(const QSqlDatabase &db, const QString &ciaCodigo, const QString &modCodigo,
                               const QString &usrCodigo)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("SELECT a.ACG_CODIGO, a.ACG_OPCIONES"
                                           "  FROM ACCESOS_GRUPO a, USUARIOS_GRUPO b"
                                           " WHERE a.CIA_CODIGO = ? AND a.MOD_CODIGO = ? AND b.USR_CODIGO = ?"
                                           "   AND b.CIA_CODIGO = a.CIA_CODIGO AND b.MOD_CODIGO = a.MOD_CODIGO"
                                           "   AND b.GRP_CODIGO = a.GRP_CODIGO"),
                            {ciaCodigo, modCodigo, usrCodigo});
    QList<Acceso> filas;
    while (q.next())
        filas << Acceso{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    return filas;
}

void aplicaFilasAcceso(QMenuBar *menu, const QList<Acceso> &filas)
{
    for (const Acceso &fila : filas) {
        // A path is looked up from the menu bar down, the same way OcultaOpcionesMenu resolves
        // list entries.
        QAction *item = MenuPath::item(menu, fila.ruta);
        if (!item)
            return;
        // Qt also disables a hidden action, so its shortcut does not run it,
        // and gives back its own enabled state when it shows again.
        item->setVisible(fila.opciones == u"S");
    }
}

void AplicaAccesos(const QString &usuario, QMenuBar *menu)
{
    const Session &s = session();
    // The rows are read for the `usuario` passed in, in the session's company and module.
    const QList<Acceso> filas = accesosDeUsuario(FDataModulo().puntoventa(), s.CiaCodigo, s.ModCodigo, usuario);
    // No rows means the user is in no group of the module in this company, or those groups hold no
    // access rows; either way everything is hidden.
    if (filas.isEmpty()) {
        OcultaOpcionesMenu(menu);
        return;
    }
    aplicaFilasAcceso(menu, filas);
}
