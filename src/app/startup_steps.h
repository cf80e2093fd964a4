#pragma once

class QMenuBar;
class QString;
class QWidget;

// The steps of the start-up and of the top bar that other areas supply: the
// security area the login, the company/location choice and the menu
// permissions; the lookup area the generic lookup. Each is one call here;
// until its area lands it takes the branch its comment names.
namespace Pasos {

enum class Login {
    SinGrupo,  // no user group exists for the module: nobody logs in
    Aceptado,  // a user logged in (UsrCodigo and the defaults are set)
    Cancelado, // the login was cancelled: the start-up ends there
    Negado,    // too many failed attempts: the application ends
};

// The login when the defaults file names no user: the login dialog, shown
// when a user group exists for the module "OPE".
// Supplied by the security area; for now: no user group.
Login login(QWidget *frame);

// The company and location choice after the login, with the menu
// permissions of the user; enables spCiaLoc when there is something to
// choose. Supplied by the security area; for now: no chooser needed and
// every menu item stays visible.
void eligeCompania(QMenuBar *menu, QWidget *spCiaLoc);

// spCiaLoc pressed: the chooser during the session and the permissions of
// the company chosen. Supplied by the security area; for now: nothing.
void cambiaCompania(QMenuBar *menu);

// Hides the whole menu (a cancelled login). Supplied by the security area
// (OcultaOpcionesMenu); for now every top-level item is hidden.
void ocultaMenu(QMenuBar *menu);

// The lookup button: the generic lookup for the field (BuscaGeneral), which
// writes the chosen code into the focused control. Supplied by the lookup
// area; for now: nothing happens.
void buscaGeneral(const QString &campo);

} // namespace Pasos
