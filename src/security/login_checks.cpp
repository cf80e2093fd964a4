/*
 * Checks a login against the USUARIOS table and puts a successful user into the session. Checking
 * reads the user's row, verifies the password and counts failed attempts. On success the user and
 * the user's defaults are written to the session, and the default company and location are made
 * current. ValidaClave stores the row it reads in user_, and Acepta relies on that call having run
 * before it reads the state and passes the row to enterSession. Refusals are shown to the user
 * directly through showInformation and showError.
 */
#include "login_checks.h"

#include "data/datamodulo.h"
#include "data/password_hashing.h"
#include "data/session.h"
#include "platform/db/sqlrun.h"
#include "platform/db/errors.h"
#include "platform/messages.h"

namespace {

const QString UserNotFound = QStringLiteral("Usuario no encontrado.");
const QString WrongCredentials = QStringLiteral("Nombre de usuario o clave de acceso Inválido");
const QString AccessDenied = QStringLiteral("Acceso Negado ... ");
const QString NoUserGiven = QStringLiteral("Debe especificar el usuario");
const QString UserInactive = QStringLiteral("El usuario está inactivo. Consulte al administrador del sistema.");

QString normalized(const QString &usuario)
{
    // Names are looked up trimmed and upper-cased, so " ana " finds ANA.
    return usuario.trimmed().toUpper();
}

} // namespace

std::optional<AccesoSistema::UserRow> AccesoSistema::readUser(const QString &code) const
{
    QSqlQuery q = execBound(db_, QStringLiteral("SELECT * FROM USUARIOS WHERE USR_CODIGO = ?"), {code});
    if (!q.next())
        return std::nullopt;
    const auto text = [&q](const char *field) { return q.value(QString::fromLatin1(field)).toString(); };
    UserRow u;
    u.code = code;
    u.password = text("usr_password");
    // The state is trimmed, so a padded "A " still compares equal to "A" in Acepta.
    u.state = text("usr_estado").trimmed();
    u.defaultCompany = text("cia_defecto");
    u.defaultLocation = text("loc_defecto");
    u.defaultInventoryType = text("tpi_defecto");
    // Only "S" after trimming marks an administrator; any other value, empty included, does not.
    u.administrator = text("usr_ind_administrador").trimmed() == u"S";
    return u;
}

bool AccesoSistema::UsuarioExiste(const QString &usuario) const
{
    const QString code = normalized(usuario);
    // A blank name returns false with no lookup and no message.
    if (code.isEmpty())
        return false;
    if (readUser(code))
        return true;
    showInformation(UserNotFound);
    return false;
}

bool AccesoSistema::ValidaClave(const QString &usuario, const QString &clave)
{
    // user_ is replaced on every call, so an unknown name leaves it empty even after an earlier
    // user was found.
    user_ = readUser(normalized(usuario));
    notFound_ = !user_;
    if (!user_) {
        showInformation(UserNotFound);
        return false;
    }
    // The typed password is upper-cased before it is checked, while the stored value is passed
    // exactly as it was read.
    return VerificaClave(clave.toUpper(), user_->password);
}

AccesoSistema::Resultado AccesoSistema::Acepta(const QString &usuario, const QString &clave)
{
    // Reset first, so that a blank name entered after an unknown one does not send the focus back
    // to the user edit.
    notFound_ = false;
    if (normalized(usuario).isEmpty()) {
        showError(NoUserGiven);
        return Resultado::Rechazado;
    }
    if (!ValidaClave(usuario, clave)) {
        // The pre-increment makes the fifth counted failure deny: with 4 attempts counted, a wrong
        // password raises the count to 5 and returns Negado. Attempts counted for an inactive user
        // also add toward that limit.
        if (++attempts_ >= MaximoIntentos) {
            showError(AccessDenied);
            return Resultado::Negado;
        }
        showError(WrongCredentials);
        return Resultado::Rechazado;
    }
    // Anything other than "A" is inactive. This path counts an attempt but never returns Negado,
    // whatever the count.
    if (user_->state != u"A") {
        ++attempts_;
        showError(UserInactive);
        return Resultado::Rechazado;
    }
    enterSession(*user_);
    return Resultado::Aceptado;
}

// The user's defaults replace those of the defaults file, empty ones too.
// The default company and location become the current rows; from here on
// the user is logged in, so a location the user may not use is refused: the
// refusal is shown, the remaining default is not applied, and the login
// stands with the location that is current.
void AccesoSistema::enterSession(const UserRow &user)
{
    Session &s = session();
    s.UsrCodigo = user.code;
    s.CiaDefecto = user.defaultCompany;
    s.LocDefecto = user.defaultLocation;
    s.TpiDefecto = user.defaultInventoryType; // kept, not applied: the inventory type stays
    s.UsrAdministrador = user.administrator;

    TFDataModulo &dm = FDataModulo();
    try {
        // A blank company default is skipped, but the location is still filtered with that blank
        // company when a location default exists.
        if (!s.CiaDefecto.trimmed().isEmpty())
            dm.filtraCompania(s.CiaDefecto);
        if (!s.LocDefecto.trimmed().isEmpty())
            dm.filtraLocalidad(s.CiaDefecto, s.LocDefecto);
    } catch (const DatabaseError &) {
        // Database errors go to the caller untouched rather than being shown as a refusal.
        throw;
    } catch (const UserError &refusal) {
        showError(refusal.message());
    }
}

bool hayGruposModulo(const QSqlDatabase &db, const QString &modCodigo)
{
    // Any single row is enough; next() is true as soon as one exists.
    return execBound(db, QStringLiteral("select 1 from usuarios_grupo where mod_codigo = ?"), {modCodigo}).next();
}
