#pragma once

#include "platform/db/dialect.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The generic lookup without its window: which table a field name searches,
// and the select that lists that table's codes and descriptions.

// Where the lookup of a field searches: the table, its code column and the
// column shown as the description. Empty when no table holds the field.
struct TablaBusqueda
{
    QString tabla;
    QString campoCodigo;
    QString campoDescripcion;

    bool vacia() const { return tabla.trimmed().isEmpty(); }
};

// The table of a field name as the lookup button hands it over, in any case
// ("codigo_recurso" and "CODIGO_RECURSO" search the same table).
TablaBusqueda tablaBusquedaDe(const QString &campo);
// Every table the lookup can search, once each, in the order of the map.
QList<TablaBusqueda> tablasBusqueda();

enum class BuscarPor { Codigo, Descripcion };

// What the select reads besides the table: the session values and the parent
// keys of the keyed lists (sub-lines of a line, accounts of a bank...).
struct ContextoBusquedaSql
{
    QString ciaCodigo;
    QString usrCodigo;
    QString tpiCodigo;
    QString linea;
    QString area;
    QString marca;
    QString grupoActivo;
    QString banco;

    // The session company, user and inventory type and the line handed over
    // by the windows; no window of the program sets the other parent keys.
    static ContextoBusquedaSql deSesion();
};

// A select with named placeholders and the values bound to them.
struct SentenciaBusqueda
{
    QString sql;
    QVariantMap valores; // placeholder name without the colon -> value
};

// The select of a lookup: columns "codigo" and "descripcion" of the table,
// the company's rows, the table's own conditions, the rows whose code or
// description holds the text (any case; an empty text lists every row),
// ordered by the column searched. Identifiers come from the table given,
// never from the text, which is always a bound value.
SentenciaBusqueda componeBusqueda(const TablaBusqueda &tabla, const ContextoBusquedaSql &contexto,
                                  BuscarPor por, const QString &texto, const Dialect &dialect);

// The text as a LIKE pattern that finds it anywhere in a column, its own
// wildcards taken literally under ESCAPE '!'.
QString patronContiene(const QString &texto);
