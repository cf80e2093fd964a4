/*
 * Runs the login, the company and location choice, and the menu permissions, both at start-up and
 * from spCiaLoc. login shows the password dialog only when the module has a user group.
 * showChooser applies the permissions on OK and hides the menu on any other result. eligeCompania
 * either keeps the default company or shows the chooser.
 */
#include "user_startup.h"

#include "permissions.h"
#include "login_checks.h"
#include "password.h"
#include "seleccionarcompania.h"
#include "session_lists.h"

#include "data/datamodulo.h"
#include "data/session.h"

#include <QMenuBar>

namespace Seguridad {

namespace {

void applyUserAccess(QMenuBar *menu)
{
    // With nobody logged in, no permissions are applied and the menu is left as it was.
    if (session().hasUser())
        AplicaAccesos(session().UsrCodigo, menu);
}

void showChooser(QMenuBar *menu)
{
    TFSeleccionarCompania selector(menu ? menu->window() : nullptr);
    if (selector.exec() == QDialog::Accepted)
        applyUserAccess(menu);
    else
        OcultaOpcionesMenu(menu);
}

} // namespace

Login login(QWidget *frame)
{
    if (!hayGruposModulo(FDataModulo().puntoventa(), QStringLiteral("OPE")))
        return Login::SinGrupo;
    TFPassWord dialog(frame);
    switch (dialog.exec()) {
    case QDialog::Accepted:
        return Login::Aceptado;
    case TFPassWord::Negado:
        return Login::Negado;
    default:
        return Login::Cancelado;
    }
}

void eligeCompania(QMenuBar *menu, QWidget *spCiaLoc)
{
    TFDataModulo &dm = FDataModulo();
    const auto algoQueElegir = [&dm] {
        return dm.qry_companias().recordCount() >= 2 || dm.qryLocalidades().recordCount() >= 2;
    };
    if (!session().CiaDefecto.trimmed().isEmpty()) {
        applyUserAccess(menu);
        ListasSesion::levantaFiltros();
        // This is counted after levantaFiltros, so the lists hold every company and every
        // company's locations. Two or more rows in either list means there is something to choose.
        if (algoQueElegir())
            spCiaLoc->setEnabled(true);
        return;
    }
    if (!algoQueElegir()) {
        applyUserAccess(menu);
        return;
    }
    spCiaLoc->setEnabled(true);
    showChooser(menu);
}

void cambiaCompania(QMenuBar *menu)
{
    showChooser(menu);
}

void ocultaMenu(QMenuBar *menu)
{
    OcultaOpcionesMenu(menu);
}

} // namespace Seguridad
