#pragma once

class QMenuBar;
class QWidget;

// The steps of the main window's start-up and of its spCiaLoc button that
// need the user: the login, the company and location choice, and the menu
// permissions that follow them.
namespace Seguridad {

enum class Login {
    SinGrupo,  // no user group exists for the module: nobody logs in
    Aceptado,  // a user logged in (UsrCodigo and the user's defaults are set)
    Cancelado, // the login was cancelled: the start-up ends there
    Negado,    // too many failed attempts: the application must end
};

// The login when the defaults file names no user: the login dialog, shown
// when a user group exists for the module "OPE".
Login login(QWidget *frame);

// After the login (or its absence): with a default company the user's
// permissions are applied and both lists show everything, the session
// staying where it is; without one the chooser is shown when there is more
// than one company or location, and the permissions follow OK while Cancel
// hides the menu. spCiaLoc is enabled whenever there is something to choose.
void eligeCompania(QMenuBar *menu, QWidget *spCiaLoc);

// spCiaLoc: the chooser during the session; OK applies the permissions of
// the company now current, Cancel hides the menu. The session keeps the
// rows that were current when the chooser closed.
void cambiaCompania(QMenuBar *menu);

// Hides the whole menu (a cancelled login).
void ocultaMenu(QMenuBar *menu);

} // namespace Seguridad
