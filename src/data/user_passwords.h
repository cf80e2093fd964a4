#pragma once

#include <QSqlDatabase>
#include <QString>

#include <span>

// Users' passwords as the installer sets them.

// Stores the password of an existing user as CodificaClave of its upper-case
// form: the login upper-cases whatever is typed, so that is the only form a
// user can ever type. Throws UserError when the user does not exist or the
// password is empty.
void ponClaveUsuario(const QSqlDatabase &db, const QString &usuario, const QString &clave);

// The demo users and the passwords the installer gives them.
struct ClaveDemo
{
    const char *usuario;
    const char *clave;
};
std::span<const ClaveDemo> clavesDemo();

// Gives each demo user that still holds the placeholder of the demo data
// ("SIN-CLAVE") its demo password; a password set since is kept.
void ponClavesDemo(const QSqlDatabase &db);

// Reads a password from standard input: at a terminal it asks twice without
// showing what is typed, otherwise it takes the first line (a password kept
// off the command line never shows in the process list or the shell's
// history). Throws UserError when nothing was given or the two differ.
QString leeClaveEntrada(const QString &usuario);

// The installer's password change: connects to the installed database as
// the program does and sets the user's password. Returns the line to
// report. Throws UserError with the reason.
QString cambiaClaveInstalada(const QString &usuario, const QString &clave);
