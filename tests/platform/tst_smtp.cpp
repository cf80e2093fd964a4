/*
 * Tests the mail sender end to end against real sockets on loopback. The delivery and refusal
 * cases start an SmtpTestServer through forTest and build an account for it with accountFor. Each
 * of them sends one MailMessage through sendMail, then reads back what the server recorded as
 * JSON: envelope, headers, body, attachments and the list of login attempts. Refusal rows vary
 * TLS, certificate trust, password, recipients and a missing attachment. For each row they check
 * the outcome kind, the start of the error text, that nothing was delivered and how many logins
 * reached the server. Two cases use no test server: loopback port 1 for a refused connection, and
 * a SilentListener for a server that accepts but never greets.
 */
#include "platform/mail/smtpclient.h"
#include "smtptestserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket listening on loopback that never reads nor writes: the system
// takes the connection, and no greeting ever comes.
struct SilentListener
{
    // If socket creation fails, fd is negative and the constructor leaves port at 0, which the
    // silent-server test rejects with its port > 0 check.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;

    // The address is value-initialised, so sin_port is 0 and bind lets the system pick a free
    // port. getsockname then writes the chosen port back into the same sockaddr, and a failure at
    // any step leaves port at 0.
    SilentListener()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // listen is what lets a client's connect succeed. accept is never called, so the
        // connection stays in the backlog with nothing ever written to it.
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(fd, 4) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    // Closes the descriptor only when socket creation succeeded.
    ~SilentListener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Copies are deleted so two objects can never close the same descriptor.
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
};

} // namespace

// The SMTP client against a real server on loopback.
class TestSmtp : public QObject
{
    Q_OBJECT

    QTemporaryDir files;

    // Points the account at the server's loopback port with the server's fixed user and password.
    // With trustIt false, no extra CA file is given, so the server's certificate cannot be
    // verified; the "untrusted certificate" row relies on that. Connect and total limits are 10 s
    // and 30 s.
    SmtpAccount accountFor(const SmtpTestServer &server, bool trustIt = true) const
    {
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port();
        account.user = SmtpTestServer::User;
        account.password = SmtpTestServer::Password;
        if (trustIt)
            account.extraCaFile = server.certificate();
        account.connectTimeoutSeconds = 10;
        account.totalTimeoutSeconds = 30;
        return account;
    }

    // A baseline with one recipient, no attachments and no priority. Each test overrides only the
    // fields it is about.
    static MailMessage simpleMessage()
    {
        MailMessage message;
        message.from = QStringLiteral("Taller Central <taller@empresa.do>");
        message.replyTo = QStringLiteral("taller@empresa.do");
        message.to = QStringLiteral("cliente@correo.do");
        message.subject = QStringLiteral("Orden No. 15");
        message.body = QStringLiteral("Estimado Cliente: ");
        return message;
    }

    // Files go into the QTemporaryDir owned by the test object, so they are removed with it. The
    // QFile closes when it leaves scope, which flushes the bytes before sendMail reads the
    // returned path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private Q_SLOTS:
    // A display name in angle brackets reduces to the bare address; blanks and empty items between
    // commas are dropped; empty input gives an empty list.
    void mailAddresses_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("one") << "a@x.do" << QStringList{"a@x.do"};
        QTest::newRow("names and blanks") << " Ana Pérez <ana@x.do> ,b@y.do, ,"
                                          << QStringList{"ana@x.do", "b@y.do"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void mailAddresses()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, addresses);
        // The :: selects the free function; unqualified, the name would resolve to this slot of
        // the same name.
        QCOMPARE(::mailAddresses(list), addresses);
    }

    // One message exercises STARTTLS, PLAIN login, two recipients, a non-ASCII subject and
    // attachment names, a dot-leading line, a long line, binary data and the high-priority header.
    // Every part is then compared with what the server decoded.
    void deliversOverStartTls()
    {
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));

        // sizeof bytes - 1 drops only the terminator the literal adds. The embedded NUL stays
        // because the QByteArray is built with an explicit length rather than from a
        // NUL-terminated pointer.
        static const char bytes[] = "%PDF\0\x01\xff\r\n.\r\nfin"; // a NUL, a high byte and a lone dot line
        const QByteArray binary(bytes, sizeof bytes - 1);
        MailMessage message = simpleMessage();
        // The envelope must carry only the bare addresses: rcpt_tos below expects both without the
        // display name.
        message.to = QStringLiteral("cliente@correo.do, Otra Persona <otra@correo.do>");
        message.subject = QStringLiteral("Orden No. 15 — fase de instalación ñ");
        // A line starting with "." has to survive SMTP dot-stuffing. The 200 x's make a line
        // longer than the rest, and the body must still compare equal after delivery.
        message.body = QStringLiteral("Estimado Cliente: \n\nSu orden se encuentra en Instalación.\n"
                                      ".línea que empieza con punto\n")
                       + QString(200, u'x');
        message.attachments = {writeFile(QStringLiteral("cotización.pdf"), binary),
                               writeFile(QStringLiteral("nota.txt"), "texto")};
        message.highPriority = true;

        const SmtpResult result = sendMail(accountFor(server), message);
        QVERIFY2(result.sent(), qPrintable(result.error));

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject mail = received.first();
        QVERIFY(mail[u"tls"].toBool());
        QVERIFY(mail[u"authenticated"].toBool());
        // Exactly one login reached the server: PLAIN, inside TLS, accepted.
        QCOMPARE(server.authAttempts(), QStringList{QStringLiteral("PLAIN tls=True ok=True")});
        QCOMPARE(mail[u"mail_from"].toString(), QStringLiteral("taller@empresa.do"));
        QCOMPARE(mail[u"rcpt_tos"].toArray().toVariantList(),
                 (QVariantList{QStringLiteral("cliente@correo.do"), QStringLiteral("otra@correo.do")}));

        const QJsonObject headers = mail[u"headers"].toObject();
        QCOMPARE(headers[u"From"].toString(), QStringLiteral("Taller Central <taller@empresa.do>"));
        QCOMPARE(headers[u"Reply-To"].toString(), QStringLiteral("taller@empresa.do"));
        QCOMPARE(headers[u"Subject"].toString(), message.subject);
        QCOMPARE(headers[u"X-Priority"].toString(), QStringLiteral("1 (Highest)"));
        QVERIFY(!headers[u"Date"].toString().isEmpty());

        QString body = mail[u"body"].toString();
        // The server reports the body with CRLF line ends; normalising to \n lets it compare with
        // the text as written.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(body, message.body);

        const QJsonArray attachments = mail[u"attachments"].toArray();
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments[0][u"filename"].toString(), QStringLiteral("cotización.pdf"));
        // The server returns attachment bytes as base64 text. Decoding must give back the binary
        // exactly, including the NUL, the 0xff byte and the lone dot line.
        QCOMPARE(QByteArray::fromBase64(attachments[0][u"data"].toString().toLatin1()), binary);
        QCOMPARE(attachments[1][u"filename"].toString(), QStringLiteral("nota.txt"));
        QCOMPARE(QByteArray::fromBase64(attachments[1][u"data"].toString().toLatin1()), QByteArray("texto"));
    }

    // With no attachments the message arrives as a single text/plain part. When highPriority is
    // left as simpleMessage leaves it, no X-Priority header is sent.
    void plainMessageWithoutAttachments()
    {
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        QVERIFY(sendMail(accountFor(server), simpleMessage()).sent());
        // value(0) yields an empty object when nothing arrived, so a missing mail shows as a
        // failed comparison rather than an out-of-range access.
        const QJsonObject mail = server.messages().value(0);
        QCOMPARE(mail[u"content_type"].toString(), QStringLiteral("text/plain"));
        QVERIFY(!mail[u"headers"].toObject().contains(u"X-Priority"));
    }

    // The outcome is kept as an int, so the data column needs no metatype for the enum.
    void refusals_data()
    {
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("missingAttachment");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<int>("authAttempts");

        const int notConnected = int(SmtpResult::Outcome::NotConnected);
        const int notSent = int(SmtpResult::Outcome::NotSent);
        const QString ok = SmtpTestServer::Password;
        // authAttempts 0 means the client stopped before any login: an untrusted certificate, no
        // STARTTLS offered, an unreadable attachment, or no recipients. authAttempts 1 covers a
        // login that was tried, whether it was refused or succeeded before RCPT was refused.
        QTest::newRow("untrusted certificate") << true << false << ok << "c@x.do" << false << notConnected
                                               << "El certificado del servidor de correo no es de confianza" << 0;
        QTest::newRow("no STARTTLS offered") << false << true << ok << "c@x.do" << false << notConnected
                                             << "El servidor de correo no ofrece una conexión segura" << 0;
        QTest::newRow("wrong password") << true << true << "otra-clave" << "c@x.do" << false << notConnected
                                        << "El servidor de correo rechazó el usuario o la clave" << 1;
        QTest::newRow("unreadable attachment") << true << true << ok << "c@x.do" << true << notConnected
                                               << "No se pudo leer el archivo adjunto" << 0;
        QTest::newRow("recipient refused") << true << true << ok << "rechazado@x.do" << false << notSent
                                           << "550 5.1.1 Destinatario rechazado: <rechazado@x.do>" << 1;
        QTest::newRow("no recipients") << true << true << ok << " , " << false << notSent
                                       << "El mensaje no tiene destinatarios." << 0;
    }

    // For each row the server is started with or without STARTTLS. The account is built and the
    // message adjusted, and after sending, the result and the server's records are checked
    // together.
    void refusals()
    {
        QFETCH(bool, startTls);
        QFETCH(bool, trusted);
        QFETCH(QString, password);
        QFETCH(QString, to);
        QFETCH(bool, missingAttachment);
        QFETCH(int, outcome);
        QFETCH(QString, errorStart);
        QFETCH(int, authAttempts);

        SmtpTestServer &server =
            SmtpTestServer::forTest(startTls ? SmtpTestServer::Tls::StartTls : SmtpTestServer::Tls::None);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        // Trust is only given when the server speaks TLS; without STARTTLS there is no certificate
        // to add.
        SmtpAccount account = accountFor(server, trusted && startTls);
        account.password = password;
        MailMessage message = simpleMessage();
        message.to = to;
        if (missingAttachment)
            message.attachments = {files.filePath(QStringLiteral("no-existe.pdf"))};

        const SmtpResult result = sendMail(account, message);
        QCOMPARE(int(result.outcome), outcome);
        QVERIFY2(result.error.startsWith(errorStart), qPrintable(result.error));
        // The error text must never echo the password, whether the right one or the wrong one.
        QVERIFY(!result.error.contains(password));
        // No refusal may leave a delivered message on the server.
        QVERIFY(server.messages().isEmpty());
        QCOMPARE(server.authAttempts().size(), authAttempts);
        // Every login that reached the server arrived inside TLS, so credentials are never sent in
        // the clear.
        for (const QString &attempt : server.authAttempts())
            QVERIFY(attempt.contains(QStringLiteral("tls=True")));
    }

    // Relies on nothing listening on loopback port 1, so the connection is refused at once. The
    // timeouts stay at SmtpAccount's defaults.
    void unreachableServer()
    {
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = 1;
        const SmtpResult result = sendMail(account, simpleMessage());
        QCOMPARE(result.outcome, SmtpResult::Outcome::NotConnected);
        QVERIFY2(result.error.startsWith(QStringLiteral("El servidor de correo no acepta la conexión 127.0.0.1:1")),
                 qPrintable(result.error));
    }

    // A server that takes the connection and never greets: the connection's
    // own limit ends the wait, long before the limit of the whole mail.
    void silentServerEndsAtTheConnectionLimit()
    {
        // The limits are 1 s to connect and 300 s in total, so only the connection limit can end
        // the wait in reasonable time.
        const SilentListener silent;
        QVERIFY(silent.port > 0);
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = silent.port;
        account.connectTimeoutSeconds = 1;
        account.totalTimeoutSeconds = 300;
        QElapsedTimer waited;
        waited.start();
        const SmtpResult result = sendMail(account, simpleMessage());
        QCOMPARE(result.outcome, SmtpResult::Outcome::NotConnected);
        QVERIFY2(result.error.startsWith(QStringLiteral("El servidor de correo no respondió a tiempo 127.0.0.1:")),
                 qPrintable(result.error));
        // 150 000 ms is half the 300 s total limit. Passing shows the total limit did not end the
        // wait, while leaving wide margin above the 1 s connection limit for slow machines.
        QVERIFY2(waited.elapsed() < 150'000, qPrintable(QString::number(waited.elapsed())));
    }
};

// QTEST_GUILESS_MAIN runs on a QCoreApplication; no widgets are involved.
QTEST_GUILESS_MAIN(TestSmtp)
#include "tst_smtp.moc"
