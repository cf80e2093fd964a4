#pragma once

#include <QString>
#include <QVariant>

class Dataset;

// The session company and location are the current rows of the data
// module's two lists; these put the lists where the login and the company
// choice need them. Moving a list runs its row-change handler, so the
// session follows, and with a user logged in every location that becomes
// current passes the access check (a refusal is thrown).
namespace ListasSesion {

// Codes compared as the suite's fixed-width columns compare them.
bool mismoCodigo(const QVariant &columna, const QString &codigo);

// Only the company `cia`.
void filtraCompania(Dataset &companias, const QString &cia);
// Only the location `loc`, of the company `cia` when one is given.
void filtraLocalidad(Dataset &localidades, const QString &cia, const QString &loc);

// Both lists without filter, the session company and location still the
// current rows: the company list shows every company, the location list
// the locations of every company.
void levantaFiltros();

} // namespace ListasSesion
