#pragma once

#include "platform/db/querybuilder.h"

#include <QString>

// The client query's search: the clients of a company whose code, names,
// surnames, identity number or telephone hold the typed text, ordered by
// that same column.

enum class ClientSearchBy { Codigo, Nombres, Apellidos, Cedula, Telefono };

// The columns come under the names the grid shows: Codigo, Nombre, Apellido,
// Cedula, Direccion, Telefono, Contacto, Propietario, Fax, Tipo, Status,
// Suspendido, Grupo. A text holding only blanks lists every client. The text
// is a plain text wherever it appears ("%" and "_" are letters), without
// regard to case. Clients without their type, status or group row are left
// out.
QueryBuilder composeClientSearch(ClientSearchBy by, const QString &text, const Dialect &dialect,
                                 const QString &company);
