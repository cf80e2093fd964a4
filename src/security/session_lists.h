#pragma once

// The session company and location are the current rows of the data
// module's two lists; this puts the lists where the company choice needs
// them. Moving a list runs its row-change handler, so the
// session follows, and with a user logged in every location that becomes
// current passes the access check (a refusal is thrown).
namespace ListasSesion {

// Both lists without filter, the session company and location still the
// current rows: the company list shows every company, the location list
// the locations of every company.
void levantaFiltros();

} // namespace ListasSesion
