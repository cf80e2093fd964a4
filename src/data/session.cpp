/*
 * Keeps the one Session as a function-local static, handed out by reference; resetSession assigns
 * a default-constructed Session over it.
 */
#include "session.h"

namespace {
Session &instance()
{
    static Session s;
    return s;
}
} // namespace

Session &session()
{
    return instance();
}

void resetSession()
{
    instance() = Session();
}

void Session::dropHandOver()
{
    // Only the client, project, phase, document and flag fields are emptied; FormaActiva,
    // ControlActivo and the search fields keep their values.
    ClienteTraspaso.clear();
    ProyectoTraspaso = 0;
    FaseTraspaso = 0;
    TipoDocumentoTraspaso.clear();
    NumeroDocumentoTraspaso = 0;
    ConsultaRequisicion = false;
    AbiertoDesdeForma = false;
}
