#pragma once

#include <QString>

// Passwords are kept as argon2id hashes in the text form libsodium writes
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"): salted, slow to compute on
// purpose, and checked in constant time. The text carries its own salt and
// costs, so stronger settings later still verify older hashes.

// The stored form of a password. Throws UserError when the hash cannot be
// computed (the machine is out of memory).
QString CodificaClave(const QString &clave);

// Whether the password is the one stored. Anything that is not a hash (an
// empty column, the demo placeholder) matches no password.
bool VerificaClave(const QString &clave, const QString &codificada);

// How costly the hashes CodificaClave makes from now on are. The program
// always uses Interactive; the tests lower it to Minimum so that the hundreds
// of passwords they set stay quick. A hash verifies whatever the setting, as
// it carries the costs it was made with.
enum class PasswordHashCost { Interactive, Minimum };
void setPasswordHashCost(PasswordHashCost cost);
