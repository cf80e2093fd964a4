#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One account on an SMTP submission server. The connection always starts in
// plain text and must be upgraded with STARTTLS before the user name and
// password are sent; the server's certificate is checked against the system's
// store (plus extraCaFile, a PEM file, when given) and its name. The password
// is never written to any log, error text or message.
struct SmtpAccount
{
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString extraCaFile;
    int connectTimeoutSeconds = 15;
    int totalTimeoutSeconds = 120;
};

// A plain-text message with optional files attached.
struct MailMessage
{
    QString from;
    QString replyTo;
    QString to;              // comma-separated addresses, as typed
    QString subject;
    QString body;
    QStringList attachments; // paths of files
    bool highPriority = false;
};

struct SmtpResult
{
    enum class Outcome {
        Sent,
        NotConnected, // nothing was handed to the server: no connection, TLS or login, or no message
        NotSent,      // connected and logged in, but the server refused the message
    };
    Outcome outcome = Outcome::NotConnected;
    QString error;   // what went wrong, in Spanish, with the server's or library's detail
    bool sent() const { return outcome == Outcome::Sent; }
};

// The bare addresses of a comma-separated list ("Ana <ana@x.do>, b@y.do").
QStringList mailAddresses(const QString &list);

// The message as it goes over the wire (CRLF line ends). A line break inside
// the subject, an address list or an attachment's file name becomes a blank,
// so no value can add a header. Throws nothing;
// *error names an attachment that could not be read.
QByteArray composeMessage(const MailMessage &message, const QDateTime &date, QString *error = nullptr);

// Sends one message. Blocks until the server has answered or a timeout ends it.
// An address list with a line break is refused (NotSent) before connecting.
SmtpResult sendMail(const SmtpAccount &account, const MailMessage &message);
