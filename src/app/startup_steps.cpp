#include "startup_steps.h"

#include "ui/consultaestandar.h"

#include <QAction>
#include <QMenuBar>

namespace Pasos {

Login login(QWidget *)
{
    return Login::SinGrupo;
}

void eligeCompania(QMenuBar *, QWidget *) {}

void cambiaCompania(QMenuBar *) {}

void ocultaMenu(QMenuBar *menu)
{
    const auto actions = menu->actions();
    for (QAction *action : actions)
        action->setVisible(false);
}

void buscaGeneral(const QString &campo)
{
    BuscaGeneral(campo);
}

} // namespace Pasos
