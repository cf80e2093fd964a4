#pragma once

#include <QString>

// The session company and location are the current rows of the data
// module's two lists; this puts the lists where the company choice needs
// them. Moving a list runs its row-change handler, so the
// session follows, and with a user logged in every location that becomes
// current passes the access check (a refusal is thrown).
namespace ListasSesion {

// Both lists without filter, the session company and location still the
// current rows: the company list shows every company, the location list
// the locations of every company. When the session location is not one of
// the company's (a default location the company does not have), the
// company's first location becomes current, as when no default location is
// given (or the first the user may use): the company and the location
// always belong together.
void levantaFiltros();

// Whether the user logged in may not use the session location.
bool localidadRechazada();

// Back to the company and location given when the session location is
// refused; when that one is refused too, the first location of the session
// company that the user may use. A location the user may use stays.
void reponeSiRechazada(const QString &cia, const QString &loc);

} // namespace ListasSesion
