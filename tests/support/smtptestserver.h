#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server on loopback (tests/support/smtp_server.py under
// Debian's Python): STARTTLS with a throwaway certificate made here, AUTH for
// one user, every accepted message readable as JSON. It stops when the object
// goes, and by itself after ten minutes at the latest.
class SmtpTestServer
{
public:
    enum class Tls { StartTls, None };

    static inline const QString User = QStringLiteral("usuario@empresa.do");
    static inline const QString Password = QStringLiteral("clave-secreta");

    explicit SmtpTestServer(Tls tls = Tls::StartTls);
    ~SmtpTestServer();

    // The suite's server of that kind, started when first asked for and kept
    // until the application ends: each call empties it of the messages and
    // sign-in attempts of earlier tests.
    static SmtpTestServer &forTest(Tls tls = Tls::StartTls);

    bool isRunning() const { return port_ > 0 && process_.state() == QProcess::Running; }
    QString error() const { return error_; }
    int port() const { return port_; }
    QString certificate() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString folder() const { return dir_.path(); }

    QList<QJsonObject> messages() const;
    QStringList authAttempts() const; // "PLAIN tls=True ok=True", one per attempt

private:
    void clear();

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};
