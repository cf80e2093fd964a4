/*
 * Builds a MIME message from a MailMessage and sends it over SMTP with libcurl. composeMessage()
 * writes the headers, with encoded words for text outside ASCII and every header value kept on one
 * line, then either a single quoted-printable text part or a multipart/mixed body with base64
 * attachments. sendMail() checks the addresses, composes the message and hands it to
 * curl_easy_perform with TLS required and the server verified, feeding the bytes through
 * readMessage. A debug callback watches the server's replies, so a failure after MAIL FROM is
 * reported as the message refused, with the server's last 4xx or 5xx reply, and one before it as a
 * connection problem.
 */
#include "smtpclient.h"

#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        // Anything above '~' counts as not plain ASCII, DEL included.
        if (c.unicode() > 126)
            return false;
    }
    return true;
}

// A header value is one line: a line break typed or read into a subject, a
// display name or a file name would otherwise start a header of its own.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return line;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// RFC 2047 encoded words, cut between characters so each stays short.
QByteArray encodedWords(const QString &text)
{
    if (isAscii(text))
        return text.toUtf8();
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text[i]);
        // A surrogate pair is taken as one character, so its UTF-8 bytes never split across two
        // words.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            character += text[++i];
        const QByteArray bytes = character.toUtf8();
        // At most 45 bytes per word: their base64 is 60 characters, 72 with "=?UTF-8?B?" and "?=".
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Words are joined by CRLF and a space, folding the header onto continuation lines.
    return words.join(Crlf + ' ');
}

// An address list for a header: display names outside plain ASCII encoded.
QByteArray addressHeader(const QString &list)
{
    QList<QByteArray> items;
    for (const QString &item : oneLine(list).split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        const qsizetype open = trimmed.indexOf(u'<');
        // Only a display name before '<' is encoded; a bare address or "<address>" passes as it
        // is.
        if (open > 0)
            items << encodedWords(trimmed.left(open).trimmed()) + ' ' + trimmed.mid(open).toUtf8();
        else
            items << trimmed.toUtf8();
    }
    return items.join(", ");
}

QByteArray quotedPrintable(const QString &text)
{
    QString normalized = text;
    // Line ends are normalised, then each line is encoded on its own and the lines are joined
    // again with CRLF.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QByteArray out;
    const QList<QByteArray> lines = normalized.toUtf8().split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray &line = lines[l];
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // Printable characters other than '=' go as they are, and a blank only when it is not
            // the last of its line; the rest become =XX, so the UTF-8 bytes of 'é' give "=C3=A9".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // A soft break ('=' and CRLF) comes before a piece that would pass column 75, so lines
            // stay within 76 with the '=' and an =XX triple is never cut.
            if (column + piece.size() > 75) {
                out += '=' + Crlf;
                column = 0;
            }
            out += piece;
            column += int(piece.size());
        }
        if (l + 1 < lines.size())
            out += Crlf;
    }
    return out + Crlf;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Base64 in lines of 76 characters, each ending with CRLF.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + Crlf;
    return out;
}

// A file name parameter (RFC 2231 when it is not plain ASCII).
QByteArray nameParameter(const QByteArray &parameter, const QString &fileName)
{
    const QString name = oneLine(fileName);
    if (isAscii(name) && !name.contains(u'"'))
        return parameter + "=\"" + name.toUtf8() + '"';
    // A name outside ASCII or holding a quote goes percent-encoded: "año.pdf" gives
    // filename*=UTF-8''a%C3%B1o.pdf.
    return parameter + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

QByteArray rfc2822Date(const QDateTime &date)
{
    // The offset in minutes: three and a half hours behind UTC gives -210 and the zone "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const QByteArray zone = (offset < 0 ? "-" : "+")
                            + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
                            + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    // The C locale keeps day and month names in English, as the header requires.
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toUtf8() + ' ' + zone;
}

QString domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    // The last '@' marks the domain; with no '@' the Message-ID falls back to localhost.
    return at < 0 ? QStringLiteral("localhost") : address.mid(at + 1);
}

class CurlHandle
{
public:
    CurlHandle()
    {
        static std::once_flag once;
        // The global initialisation of libcurl runs once per process, even when several threads
        // send at once.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // The handle may be null; sendMail() checks it before use.
        handle_ = curl_easy_init();
    }
    ~CurlHandle()
    {
        if (handle_)
            curl_easy_cleanup(handle_);
    }
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;
    CURL *get() const { return handle_; }

private:
    CURL *handle_ = nullptr;
};

struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t readMessage(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *upload = static_cast<Upload *>(userdata);
    // At most size * count bytes per call; once offset reaches the end 0 is returned, which tells
    // libcurl the upload is complete.
    const qsizetype n = qMin(qsizetype(size * count), upload->data.size() - upload->offset);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

// What the dialogue with the server has reached. Only the server's replies
// are kept; the client's own lines (which carry the login) are never stored.
struct Dialogue
{
    QString lastRefusal; // the last 4xx or 5xx reply
    bool messageStarted = false; // MAIL FROM sent: connected, secured and logged in
};

int watchDialogue(CURL *, curl_infotype type, char *data, size_t size, void *userdata)
{
    auto *dialogue = static_cast<Dialogue *>(userdata);
    if (type == CURLINFO_HEADER_IN) {
        // Of a reply spread over several lines only the last is kept: "550-..." followed by "550
        // 5.1.1 ..." keeps the "550 5.1.1" line.
        const QString reply = QString::fromUtf8(data, qsizetype(size)).trimmed().section(u'\n', -1).trimmed();
        if (reply.startsWith(u'4') || reply.startsWith(u'5'))
            dialogue->lastRefusal = reply;
    } else if (type == CURLINFO_HEADER_OUT && size >= 9 && qstrnicmp(data, "MAIL FROM", 9) == 0) {
        dialogue->messageStarted = true;
    }
    // The callback must answer 0 to libcurl.
    return 0;
}

QString connectionProblem(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("El servidor de correo no acepta la conexión");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo no respondió a tiempo");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no ofrece una conexión segura (STARTTLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("El certificado del servidor de correo no es de confianza");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo rechazó el usuario o la clave");
    default:
        return QStringLiteral("No se pudo conectar con el servidor de correo");
    }
}

SmtpResult failed(SmtpResult::Outcome outcome, const QString &error)
{
    return SmtpResult{outcome, error};
}

// The system's certificate bundle followed by the extra file.
bool trustedCertificates(CURL *curl, const QString &extraCaFile, QByteArray *pem)
{
    QFile extra(extraCaFile);
    // The extra file must be readable; without it the call fails and no certificate blob is set.
    if (!extra.open(QIODevice::ReadOnly))
        return false;
    char *systemBundle = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle);
    if (systemBundle) {
        QFile bundle(QString::fromLocal8Bit(systemBundle));
        if (bundle.open(QIODevice::ReadOnly))
            *pem = bundle.readAll() + '\n';
    }
    *pem += extra.readAll();
    return true;
}

} // namespace

QStringList mailAddresses(const QString &list)
{
    QStringList addresses;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts)) {
        QString address = item.trimmed();
        const qsizetype open = address.indexOf(u'<');
        // With no '<', open is -1 and the search for '>' starts at 0.
        const qsizetype close = address.indexOf(u'>', open + 1);
        // Only the part inside the angle brackets is kept: "Name <a@b>, c@d" gives a@b and c@d;
        // empty items are dropped.
        if (open >= 0 && close > open)
            address = address.mid(open + 1, close - open - 1).trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

QByteArray composeMessage(const MailMessage &message, const QDateTime &date, QString *error)
{
    const QStringList from = mailAddresses(message.from);
    QByteArray head;
    head += "Date: " + rfc2822Date(date) + Crlf;
    head += "From: " + addressHeader(message.from) + Crlf;
    if (!message.replyTo.trimmed().isEmpty())
        head += "Reply-To: " + addressHeader(message.replyTo) + Crlf;
    head += "To: " + addressHeader(message.to) + Crlf;
    head += "Subject: " + encodedWords(oneLine(message.subject)) + Crlf;
    head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '@'
            + domainOf(from.value(0)).toUtf8() + '>' + Crlf;
    if (message.highPriority)
        head += "X-Priority: 1 (Highest)" + Crlf + "Importance: High" + Crlf;
    head += "MIME-Version: 1.0" + Crlf;

    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8" + Crlf
                                + "Content-Transfer-Encoding: quoted-printable" + Crlf + Crlf
                                + quotedPrintable(message.body);
    // Without attachments the text part's headers follow the main headers directly.
    if (message.attachments.isEmpty())
        return head + textPart;

    // The "=_" prefix cannot occur in quoted-printable or base64 output, so the boundary never
    // appears inside a part.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toUtf8();
    QByteArray body = "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + Crlf + Crlf;
    body += "--" + boundary + Crlf + textPart;
    const QMimeDatabase types;
    for (const QString &path : message.attachments) {
        QFile file(path);
        // One unreadable attachment fails the whole message: empty bytes with the error set.
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("No se pudo leer el archivo adjunto %1").arg(path);
            return {};
        }
        const QString name = QFileInfo(path).fileName();
        body += "--" + boundary + Crlf;
        body += "Content-Type: " + types.mimeTypeForFile(path).name().toUtf8() + "; "
                + nameParameter("name", name) + Crlf;
        body += "Content-Disposition: attachment; " + nameParameter("filename", name) + Crlf;
        body += "Content-Transfer-Encoding: base64" + Crlf + Crlf;
        body += base64Lines(file.readAll());
    }
    body += "--" + boundary + "--" + Crlf;
    return head + body;
}

SmtpResult sendMail(const SmtpAccount &account, const MailMessage &message)
{
    using Outcome = SmtpResult::Outcome;

    // An address is never more than one line: such a list is refused whole
    // rather than guessed at, since it would reach the server's dialogue too.
    for (const QString *addresses : {&message.from, &message.replyTo, &message.to}) {
        if (hasLineBreak(*addresses))
            return failed(Outcome::NotSent, QStringLiteral("La dirección de correo no es válida: %1")
                                                .arg(oneLine(*addresses).simplified()));
    }
    const QStringList recipients = mailAddresses(message.to);
    if (recipients.isEmpty())
        return failed(Outcome::NotSent, QStringLiteral("El mensaje no tiene destinatarios."));

    QString composeError;
    Upload upload{composeMessage(message, Clock::now(), &composeError)};
    // composeError is set only when an attachment could not be read; nothing has been sent.
    if (!composeError.isEmpty())
        return failed(Outcome::NotConnected, composeError);

    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(account.host.trimmed());
    url.setPort(account.port);
    // The host is checked after trimming, so a host of blanks alone is refused.
    if (account.host.trimmed().isEmpty() || !url.isValid())
        return failed(Outcome::NotConnected,
                      QStringLiteral("Servidor de correo no válido: '%1'").arg(account.host));

    CurlHandle handle;
    CURL *curl = handle.get();
    if (!curl)
        return failed(Outcome::NotConnected, connectionProblem(CURLE_FAILED_INIT));

    const QByteArray urlText = url.toEncoded();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray sender = '<' + mailAddresses(message.from).value(0).toUtf8() + '>';
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    for (const QString &address : recipients)
        rcpt.reset(curl_slist_append(rcpt.release(), QByteArray('<' + address.toUtf8() + '>').constData()));

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Dialogue dialogue;
    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    // STARTTLS is required: a server that does not offer it fails with CURLE_USE_SSL_FAILED,
    // reported with its own message.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray pem;
    if (!account.extraCaFile.isEmpty()) {
        if (!trustedCertificates(curl, account.extraCaFile, &pem))
            return failed(Outcome::NotConnected,
                          QStringLiteral("No se pudo leer el certificado %1").arg(account.extraCaFile));
        // CURL_BLOB_NOCOPY makes libcurl read pem in place, so pem must outlive curl_easy_perform,
        // as it does in this scope.
        curl_blob blob{pem.data(), size_t(pem.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    // With no user set no login is attempted.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(account.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(account.totalTimeoutSeconds));
    // Timeouts then work without signals, as libcurl needs when it runs outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchDialogue);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &dialogue);
    // The debug callback is called only when verbose output is on.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        return SmtpResult{Outcome::Sent, {}};

    // libcurl's own detail when it wrote one, else the generic text for the code.
    const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    // After MAIL FROM the connection, TLS and login had all worked, so this counts as the message
    // refused, not a connection problem.
    if (dialogue.messageStarted) {
        // The server's own words say best why it refused the message.
        return failed(Outcome::NotSent, dialogue.lastRefusal.isEmpty() ? detail : dialogue.lastRefusal);
    }
    // Before MAIL FROM the failure is the connection's, told with host, port and libcurl's detail.
    return failed(Outcome::NotConnected,
                  QStringLiteral("%1 %2:%3 (%4)").arg(connectionProblem(code), account.host).arg(account.port).arg(detail));
}
