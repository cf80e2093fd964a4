#pragma once

#include "platform/db/errors.h"
#include "platform/mail/smtpclient.h"

#include <QString>

#include <functional>

// Mail to clients through the company's own account, on the submission port
// 587 with STARTTLS required. The account's server certificate is checked
// against the system's store; for a company server with a certificate of its
// own, configuracion.ini may name its CA file (section "parameter", key
// "certificadoemail"; a relative path starts at the settings file's folder).

// The mail could not even be handed to the server: no connection, no secure
// connection, login refused, or an attachment that cannot be read.
class MailError : public UserError
{
public:
    using UserError::UserError;
};

// The mail settings file, in the second configuration folder.
QString configuracionIniPath();

// The submission port every account uses, 587 whatever the settings say.
// Tests point it at their loopback server.
void setSubmissionPort(int port);

// The account: host, user and password as given, the submission port, the
// extra CA file from the settings file.
SmtpAccount cuentaCorreo(const QString &Servidor, const QString &Usuario, const QString &Clave,
                         const QString &iniPath = configuracionIniPath());

// A high-priority plain-text message from Remitente (also its Reply-To) to the
// comma-separated Destinatarios; with Adjuntar "S", every non-blank line of
// ListaAdjuntos is a file to attach.
MailMessage mensajeCorreo(const QString &Remitente, const QString &Destinatarios, const QString &Cuerpo,
                          const QString &Asunto, const QString &Adjuntar, const QString &ListaAdjuntos);

// How a caller waits for the SMTP dialogue: it runs `send`, which blocks
// until the server has answered or a time limit ended it, and returns when
// `send` has. Without one the dialogue runs on the calling thread.
using MailWait = std::function<void(const std::function<void()> &send)>;

// Sends the message. True when it left. When the server refuses it, the user
// is told "EMAIL NO ENVIADO: " and why, and the answer is false. When it
// cannot be handed to the server at all, MailError is thrown for the caller
// to report. The user hears of the outcome on the calling thread, after the
// wait.
bool EnviaCorreo(const SmtpAccount &cuenta, const MailMessage &mensaje, const MailWait &wait = {});

// The same, from the values the windows hold.
bool EnviaCorreo(const QString &Remitente, const QString &Destinatarios, const QString &Cuerpo,
                 const QString &Servidor, const QString &Usuario, const QString &Clave, const QString &Asunto,
                 const QString &Adjuntar, const QString &ListaAdjuntos, const MailWait &wait = {});
