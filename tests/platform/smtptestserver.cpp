/*
 * Starts an SMTP server script under /usr/bin/python3 as a child process for tests and reads its
 * listening port from the first line it prints. In StartTls mode, openssl first writes a one-day
 * self-signed certificate and key into dir_, and both are passed to the script. Any setup failure
 * is stored in error_ and the constructor returns early, leaving port_ unset. The script writes
 * received messages and an auth log into dir_, which messages() and authAttempts() read back, and
 * the destructor stops the process.
 */
#include "smtptestserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

SmtpTestServer::SmtpTestServer(Tls tls)
{
    QStringList arguments{QStringLiteral(CO_SMTP_SERVER_SCRIPT), QStringLiteral("--out"), dir_.path(),
                          QStringLiteral("--user"), User, QStringLiteral("--password"), Password,
                          QStringLiteral("--lifetime"), QStringLiteral("120")};
    if (tls == Tls::StartTls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                       QStringLiteral("-keyout"), dir_.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), certificate()});
        // A timeout or a nonzero exit aborts setup, and openssl's stderr becomes the error text.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            error_ = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        arguments << QStringLiteral("--cert") << certificate() << QStringLiteral("--key")
                  << dir_.filePath(QStringLiteral("key.pem"));
    }

    // Debian's interpreter: the one with python3-aiosmtpd.
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(10000)) {
        error_ = process_.errorString();
        return;
    }
    // Waits for a complete line, but stops as soon as 15 seconds pass with no new output, in which
    // case the PORT check below fails.
    while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        error_ = QString::fromLocal8Bit(line + process_.readAllStandardError());
        return;
    }
    // Drops the five-character "PORT " prefix, so "PORT 2525" gives 2525.
    port_ = line.mid(5).toInt();
}

SmtpTestServer::~SmtpTestServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // The process gets five seconds to exit after terminate before it is killed.
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> found;
    const QDir folder(dir_.path());
    // Sorting by name fixes the returned order. Unreadable files are skipped, and invalid JSON
    // yields an empty object.
    for (const QString &name : folder.entryList({QStringLiteral("message-*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found << QJsonDocument::fromJson(file.readAll()).object();
    }
    return found;
}

QStringList SmtpTestServer::authAttempts() const
{
    QFile file(dir_.filePath(QStringLiteral("auth.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns one entry per nonempty line, and a missing log yields an empty list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
