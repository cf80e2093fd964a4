#pragma once

#include <QSqlDatabase>
#include <QString>

// Stock of one article in one warehouse (articulos_almacen) for the session
// company and inventory type. Tipo "S" is an exit; anything else an entry.
//
// The check and the change are one statement, relative to the quantity stored
// at that moment, so concurrent movements from other workstations neither
// overdraw the stock nor overwrite each other. An entry for an article
// without a row creates it, with the given cost as its standard, average and
// last cost. No transaction is opened here: the caller's one, if any, carries
// the movement.
//
// Throws UserError, changing nothing, for a negative quantity, for an exit of
// an article that has no row in the warehouse and for an exit above the stock.
void ActualizaExistencia(const QString &Almacen, const QString &Articulo, const QString &Tipo,
                         double Cantidad, double Costo);
void ActualizaExistencia(const QSqlDatabase &db, const QString &Almacen, const QString &Articulo,
                         const QString &Tipo, double Cantidad, double Costo);
// The same for a given company and inventory type (a line of another type
// than the session's moves the stock of its own type).
void ActualizaExistencia(const QSqlDatabase &db, const QString &Compania, const QString &TipoInventario,
                         const QString &Almacen, const QString &Articulo, const QString &Tipo, double Cantidad,
                         double Costo);
