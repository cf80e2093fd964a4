#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// What the login dialog checks, apart from the dialog: the user, the
// password, the attempts, and what a successful login puts into the session.
// User names and passwords are taken in upper case, as the dialog's edits
// turn whatever is typed.
class AccesoSistema
{
public:
    // The attempt that ends the application when its password fails.
    static constexpr int MaximoIntentos = 5;

    enum class Resultado {
        Aceptado,  // the session holds the user and the user's defaults
        Rechazado, // refused with a message; the user may try again
        Negado,    // "Acceso Negado ... ": the application ends
    };

    explicit AccesoSistema(const QSqlDatabase &db) : db_(db) {}

    // Leaving the user edit: whether the user exists; "Usuario no
    // encontrado." when not. A blank name is not looked up.
    bool UsuarioExiste(const QString &usuario) const;

    // Whether the password is the user's; "Usuario no encontrado." for an
    // unknown user (usuarioNoEncontrado() then tells the dialog to put the
    // focus back on the user edit).
    bool ValidaClave(const QString &usuario, const QString &clave);

    // OK: a blank user name is refused without counting; a failed password
    // or an inactive user counts an attempt; a failed password on the fifth
    // counted attempt denies access. Accepted, the user and the user's
    // defaults go into the session and the session lists.
    Resultado Acepta(const QString &usuario, const QString &clave);

    int intentos() const { return attempts_; }
    bool usuarioNoEncontrado() const { return notFound_; }

private:
    struct UserRow
    {
        QString code;
        QString password;
        QString state;
        QString defaultCompany;
        QString defaultLocation;
        QString defaultInventoryType;
        bool administrator = false;
    };
    std::optional<UserRow> readUser(const QString &code) const;
    static void enterSession(const UserRow &user);

    QSqlDatabase db_;
    std::optional<UserRow> user_; // the row ValidaClave read
    int attempts_ = 0;
    bool notFound_ = false;
};

// Whether some user group exists for the module (any company): only then is
// the login asked.
bool hayGruposModulo(const QSqlDatabase &db, const QString &modCodigo);
