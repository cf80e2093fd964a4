#include "login_checks.h"

#include "data/datamodulo.h"
#include "data/password_hashing.h"
#include "data/session.h"
#include "platform/db/sqlrun.h"
#include "platform/db/errors.h"
#include "platform/messages.h"

namespace {

const QString NoEncontrado = QStringLiteral("Usuario no encontrado.");
const QString Invalido = QStringLiteral("Nombre de usuario o clave de acceso Inválido");
const QString Negado = QStringLiteral("Acceso Negado ... ");
const QString SinUsuario = QStringLiteral("Debe especificar el usuario");
const QString Inactivo = QStringLiteral("El usuario está inactivo. Consulte al administrador del sistema.");

QString normaliza(const QString &usuario)
{
    return usuario.trimmed().toUpper();
}

} // namespace

std::optional<AccesoSistema::Usuario> AccesoSistema::leeUsuario(const QString &codigo) const
{
    QSqlQuery q = execBound(db_, QStringLiteral("SELECT * FROM USUARIOS WHERE USR_CODIGO = ?"), {codigo});
    if (!q.next())
        return std::nullopt;
    const auto text = [&q](const char *field) { return q.value(QString::fromLatin1(field)).toString(); };
    Usuario u;
    u.codigo = codigo;
    u.password = text("usr_password");
    u.estado = text("usr_estado").trimmed();
    u.ciaDefecto = text("cia_defecto");
    u.locDefecto = text("loc_defecto");
    u.tpiDefecto = text("tpi_defecto");
    u.administrador = text("usr_ind_administrador").trimmed() == u"S";
    return u;
}

bool AccesoSistema::UsuarioExiste(const QString &usuario) const
{
    const QString codigo = normaliza(usuario);
    if (codigo.isEmpty())
        return false;
    if (leeUsuario(codigo))
        return true;
    showInformation(NoEncontrado);
    return false;
}

bool AccesoSistema::ValidaClave(const QString &usuario, const QString &clave)
{
    usuario_ = leeUsuario(normaliza(usuario));
    noEncontrado_ = !usuario_;
    if (!usuario_) {
        showInformation(NoEncontrado);
        return false;
    }
    return VerificaClave(clave.toUpper(), usuario_->password);
}

AccesoSistema::Resultado AccesoSistema::Acepta(const QString &usuario, const QString &clave)
{
    noEncontrado_ = false;
    if (normaliza(usuario).isEmpty()) {
        showError(SinUsuario);
        return Resultado::Rechazado;
    }
    if (!ValidaClave(usuario, clave)) {
        if (++intentos_ >= MaximoIntentos) {
            showError(Negado);
            return Resultado::Negado;
        }
        showError(Invalido);
        return Resultado::Rechazado;
    }
    if (usuario_->estado != u"A") {
        ++intentos_;
        showError(Inactivo);
        return Resultado::Rechazado;
    }
    aplicaUsuario(*usuario_);
    return Resultado::Aceptado;
}

// The user's defaults replace those of the defaults file, empty ones too.
// The default company and location become the current rows; from here on
// the user is logged in, so a location the user may not use is refused: the
// refusal is shown, the remaining default is not applied, and the login
// stands with the location that is current.
void AccesoSistema::aplicaUsuario(const Usuario &usuario)
{
    Session &s = session();
    s.UsrCodigo = usuario.codigo;
    s.CiaDefecto = usuario.ciaDefecto;
    s.LocDefecto = usuario.locDefecto;
    s.TpiDefecto = usuario.tpiDefecto; // kept, not applied: the inventory type stays
    s.UsrAdministrador = usuario.administrador;

    TFDataModulo &dm = FDataModulo();
    try {
        if (!s.CiaDefecto.trimmed().isEmpty())
            dm.filtraCompania(s.CiaDefecto);
        if (!s.LocDefecto.trimmed().isEmpty())
            dm.filtraLocalidad(s.CiaDefecto, s.LocDefecto);
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &refusal) {
        showError(refusal.message());
    }
}

bool hayGruposModulo(const QSqlDatabase &db, const QString &modCodigo)
{
    return execBound(db, QStringLiteral("select 1 from usuarios_grupo where mod_codigo = ?"), {modCodigo}).next();
}
