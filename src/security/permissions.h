#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QAction;
class QMenuBar;

// Menu permissions. A profile stores one row per menu item, keyed by the
// item's dotted path (zero-based positions from the top level down,
// separators counted) with "S" (shown) or "N" (hidden); a user sees what the
// rows of all the profiles they belong to in the session company say.
//
// The option list (session().ListaOpcionesMenu) holds one entry per menu
// item in menu order, written path + "[" + caption + "]" + flag:
// "1.13[Requisición de Materiales]S".

namespace ListaOpciones {

QString entrada(const QString &ruta, const QString &titulo, const QString &marca);
QString ruta(const QString &entrada);   // the text before the first "["
QString titulo(const QString &entrada); // between that "[" and the last two characters
QString marca(const QString &entrada);  // the text after the first "]"
// The entry cut after its first "]" with the new flag appended.
QString conMarca(const QString &entrada, const QString &marca);
// A menu item's caption as the list keeps it: without its first "&", and
// "-" for a separator.
QString tituloDe(const QAction *item);

} // namespace ListaOpciones

// The dotted path of an item of the main menu followed by "." and `sufijo`;
// the path of the item at position p under `item` is RutaMenu(item, p).
QString RutaMenu(const QAction *item, const QString &sufijo);

// Appends to the option list an entry, flag "S", for every descendant of the
// menu item, or of the whole menu, recursively in menu order.
void CargaOpcionesMenu(const QAction *item);
void CargaOpcionesMenu(QMenuBar *menu);

// Hides every item of the menu except those tagged 99 (none in this
// program's menu, so the menu bar ends empty). A hidden item cannot be
// chosen, nor can its shortcut run it. The option list is left as it is.
void OcultaOpcionesMenu(QMenuBar *menu);

// One permission row as the database returns it.
struct Acceso
{
    QString ruta;
    QString opciones;
};

// The rows of every profile of the user in the company and module, in the
// order the database returns them (no order is asked for).
QList<Acceso> accesosDeUsuario(const QSqlDatabase &db, const QString &ciaCodigo, const QString &modCodigo,
                               const QString &usrCodigo);

// Applies the rows in order: each sets the visibility of the item at its
// path, so for a path that several rows name the last one decides. A path
// that names no item stops the application there; the rows before stay.
// Items that no row names keep their visibility.
void aplicaFilasAcceso(QMenuBar *menu, const QList<Acceso> &filas);

// The permissions of the user (the session user, as every caller passes it)
// in the session company and module. Without any row the whole menu is
// hidden.
void AplicaAccesos(const QString &usuario, QMenuBar *menu);
