/*
 * Runs an SMTP server script as a child Python process, one per TLS kind, and reads the records it
 * writes into a temporary folder. forTest keeps these servers in a function-local map, replaces
 * one that is not running, and clears its message and sign-in records before handing it out. A
 * post routine empties the map as the application ends, and the destructors then stop the
 * processes. The constructor can first make a self-signed certificate with openssl, then starts
 * the script and waits for a "PORT n" line. Any failure leaves port_ at zero and sets error_.
 */
#include "smtptestserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <map>
#include <memory>

namespace {

std::map<SmtpTestServer::Tls, std::unique_ptr<SmtpTestServer>> &suiteServers()
{
    static std::map<SmtpTestServer::Tls, std::unique_ptr<SmtpTestServer>> servers;
    return servers;
}

} // namespace

SmtpTestServer &SmtpTestServer::forTest(Tls tls)
{
    auto &servers = suiteServers();
    // The post routine is registered only on the first call, while the map is still empty, so the
    // clearing is scheduled once.
    if (servers.empty())
        qAddPostRoutine([] { suiteServers().clear(); });
    std::unique_ptr<SmtpTestServer> &server = servers[tls];
    // A server that failed to start (port 0) or whose process exited is replaced by a new one,
    // with a new folder and port.
    if (!server || !server->isRunning())
        server = std::make_unique<SmtpTestServer>(tls);
    server->clear();
    return *server;
}

void SmtpTestServer::clear()
{
    QDir folder(dir_.path());
    // Only the per-test records go; the certificate and key stay for the server that is still
    // running.
    const QStringList records{QStringLiteral("message-*.json"), QStringLiteral("auth.log")};
    for (const QString &name : folder.entryList(records, QDir::Files))
        folder.remove(name);
}

SmtpTestServer::SmtpTestServer(Tls tls)
{
    QStringList arguments{QStringLiteral(CO_SMTP_SERVER_SCRIPT), QStringLiteral("--out"), dir_.path(),
                          QStringLiteral("--user"), User, QStringLiteral("--password"), Password,
                          QStringLiteral("--lifetime"), QStringLiteral("600")};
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
        // On a certificate failure this returns before the script is started, so isRunning stays
        // false.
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
    // Waits up to 15 seconds per read until a whole line is buffered; if the process stays silent,
    // readLine below yields an empty line and the PORT check fails.
    while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        error_ = QString::fromLocal8Bit(line + process_.readAllStandardError());
        return;
    }
    // For "PORT 2525", mid(5) leaves "2525".
    port_ = line.mid(5).toInt();
}

SmtpTestServer::~SmtpTestServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // terminate asks for a clean exit; kill follows only if the process is still there after
        // five seconds.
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
    // QDir::Name sorts the files by name, so messages come back in the order their file names
    // sort.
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
    // Before any sign-in attempt the log may not exist, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
