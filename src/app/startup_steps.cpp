/*
 * Forwards each start-up and top-bar step to the security or lookup area, translating the security
 * login result into Pasos::Login.
 */
#include "startup_steps.h"

#include "security/startup.h"
#include "ui/consultaestandar.h"

#include <QMenuBar>

namespace Pasos {

Login login(QWidget *frame)
{
    switch (Seguridad::login(frame)) {
    case Seguridad::Login::Aceptado:
        return Login::Aceptado;
    case Seguridad::Login::Cancelado:
        return Login::Cancelado;
    case Seguridad::Login::Negado:
        return Login::Negado;
    case Seguridad::Login::SinGrupo:
        // SinGrupo, like any value not matched above, falls through to the final return.
        break;
    }
    return Login::SinGrupo;
}

void eligeCompania(QMenuBar *menu, QWidget *spCiaLoc)
{
    Seguridad::eligeCompania(menu, spCiaLoc);
}

void cambiaCompania(QMenuBar *menu)
{
    Seguridad::cambiaCompania(menu);
}

void ocultaMenu(QMenuBar *menu)
{
    Seguridad::ocultaMenu(menu);
}

void buscaGeneral(const QString &campo)
{
    BuscaGeneral(campo);
}

} // namespace Pasos
