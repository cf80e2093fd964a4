/*
 * Builds an SMTP account and a message from the values the windows hold, then sends the message
 * and turns the client's three outcomes into an answer. cuentaCorreo and mensajeCorreo only
 * assemble values. The account-and-message EnviaCorreo does the sending, optionally inside the
 * caller's MailWait, and the long overload chains all three. The result is true when the mail
 * left, false after showing the server's refusal, or a thrown MailError when nothing reached the
 * server.
 */
#include "mail.h"

#include "platform/ini.h"
#include "platform/messages.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Shared by every account and copied into each one when cuentaCorreo builds it, so a change
// affects only accounts built afterwards.
int submissionPort = 587;
}

void setSubmissionPort(int port)
{
    submissionPort = port;
}

QString configuracionIniPath()
{
    return Paths::secondFolder() + QStringLiteral("configuracion.ini");
}

SmtpAccount cuentaCorreo(const QString &Servidor, const QString &Usuario, const QString &Clave,
                         const QString &iniPath)
{
    SmtpAccount account;
    account.host = Servidor;
    account.port = submissionPort;
    account.user = Usuario;
    account.password = Clave;
    // A relative path is taken from the settings file's folder.
    const QString caFile =
        IniFile::read(iniPath).value(QStringLiteral("parameter"), QStringLiteral("certificadoemail")).trimmed();
    // A missing or all-blank key leaves extraCaFile at its default, so no extra CA file is added.
    if (!caFile.isEmpty())
        account.extraCaFile = QFileInfo(iniPath).dir().absoluteFilePath(caFile);
    return account;
}

MailMessage mensajeCorreo(const QString &Remitente, const QString &Destinatarios, const QString &Cuerpo,
                          const QString &Asunto, const QString &Adjuntar, const QString &ListaAdjuntos)
{
    MailMessage message;
    message.from = Remitente;
    message.replyTo = Remitente;
    message.to = Destinatarios;
    message.subject = Asunto;
    message.body = Cuerpo;
    message.highPriority = true;
    // Only the exact text "S" turns attachments on. Splitting on CRLF, CR or LF gives one path per
    // line from any platform: "a.pdf\r\n\r\nb.pdf" yields two attachments, and the blank line is
    // skipped. Non-blank lines are kept untrimmed.
    if (Adjuntar == u"S") {
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        for (const QString &line : ListaAdjuntos.split(lineEnd)) {
            if (!line.trimmed().isEmpty())
                message.attachments << line;
        }
    }
    return message;
}

bool EnviaCorreo(const SmtpAccount &cuenta, const MailMessage &mensaje, const MailWait &wait)
{
    SmtpResult result;
    // The lambda writes the result by reference, and the result is read only after the wait
    // returns, so the outcome is reported on the calling thread.
    const auto send = [&] { result = sendMail(cuenta, mensaje); };
    if (wait)
        wait(send);
    else
        send();
    // NotConnected breaks out of the switch into the throw below.
    switch (result.outcome) {
    case SmtpResult::Outcome::Sent:
        return true;
    case SmtpResult::Outcome::NotSent:
        showError(QStringLiteral("EMAIL NO ENVIADO: ") + result.error);
        return false;
    case SmtpResult::Outcome::NotConnected:
        break;
    }
    throw MailError(result.error);
}

bool EnviaCorreo(const QString &Remitente, const QString &Destinatarios, const QString &Cuerpo,
                 const QString &Servidor, const QString &Usuario, const QString &Clave, const QString &Asunto,
                 const QString &Adjuntar, const QString &ListaAdjuntos, const MailWait &wait)
{
    return EnviaCorreo(cuentaCorreo(Servidor, Usuario, Clave),
                       mensajeCorreo(Remitente, Destinatarios, Cuerpo, Asunto, Adjuntar, ListaAdjuntos), wait);
}
