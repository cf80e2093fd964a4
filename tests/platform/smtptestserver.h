#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server on loopback for one test (tests/platform/smtp_server.py
// under Debian's Python): STARTTLS with a throwaway certificate made here,
// AUTH for one user, every accepted message readable as JSON. It stops when
// the object goes, and by itself after two minutes at the latest.
class SmtpTestServer
{
public:
    enum class Tls { StartTls, None };

    static inline const QString User = QStringLiteral("usuario@empresa.do");
    static inline const QString Password = QStringLiteral("clave-secreta");

    explicit SmtpTestServer(Tls tls = Tls::StartTls);
    ~SmtpTestServer();

    bool isRunning() const { return port_ > 0; }
    QString error() const { return error_; }
    int port() const { return port_; }
    QString certificate() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString folder() const { return dir_.path(); }

    QList<QJsonObject> messages() const;
    QStringList authAttempts() const; // "PLAIN tls=True ok=True", one per attempt

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};
