/*
 * Tests how mail to clients is set up and sent. cuentaCorreo builds the SMTP account from the
 * window's values and the settings file, mensajeCorreo builds the message, and EnviaCorreo sends
 * it through a local test SMTP server. init installs a message recorder before every test, so each
 * test can see what the user was told. The sending tests cover three outcomes: an accepted message
 * returns true silently; a refused recipient returns false and tells the user; a failure to
 * connect, trust the certificate or log in raises a MailError for the caller and shows nothing.
 */
#include "data/mail.h"
#include "platform/ini.h"
#include "scriptedmessages.h"
#include "smtptestserver.h"

#include <QtTest>

// Mail to clients: the account and message built from the window's values,
// and what the caller and the user learn of each outcome.
class TestMail : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Points to the recorder installed by init; it is replaced before every test.
    ScriptedMessages *messages = nullptr;

    // The account targets the test server on the loopback address with its user, password and
    // port. Its certificate is added as an extra CA so the TLS check accepts it.
    SmtpAccount accountFor(const SmtpTestServer &server) const
    {
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port();
        account.user = SmtpTestServer::User;
        account.password = SmtpTestServer::Password;
        account.extraCaFile = server.certificate();
        return account;
    }

    // Builds the standard order message to one recipient. "N" asks for no attachments, so the
    // empty list is not read.
    static MailMessage orden(const QString &to)
    {
        return mensajeCorreo(QStringLiteral("taller@empresa.do"), to, QStringLiteral("Estimado Cliente: "),
                             QStringLiteral("Orden No. 15"), QStringLiteral("N"), QString());
    }

private Q_SLOTS:
    void init() { messages = &ScriptedMessages::install(); }

    // The settings file names port 25, yet the account uses 587. The section name appears in two
    // letter cases and both values are read. A relative certificate path is resolved against the
    // settings file's directory.
    void accountAlwaysUsesTheSubmissionPort()
    {
        const QString ini = dir.filePath(QStringLiteral("configuracion.ini"));
        IniFile settings;
        settings.setValue(QStringLiteral("parameter"), QStringLiteral("puertoemail"), QStringLiteral("25"));
        settings.setValue(QStringLiteral("Parameter"), QStringLiteral("CertificadoEmail"), QStringLiteral("certs/empresa-ca.pem"));
        QVERIFY(settings.write(ini));

        const SmtpAccount account = cuentaCorreo(QStringLiteral("smtp.empresa.do"), QStringLiteral("taller@empresa.do"),
                                                 QStringLiteral("clave"), ini);
        QCOMPARE(account.host, QStringLiteral("smtp.empresa.do"));
        QCOMPARE(account.port, 587);
        QCOMPARE(account.user, QStringLiteral("taller@empresa.do"));
        QCOMPARE(account.password, QStringLiteral("clave"));
        QCOMPARE(account.extraCaFile, dir.filePath(QStringLiteral("certs/empresa-ca.pem")));
        // With no settings file, no extra CA file is set.
        QCOMPARE(cuentaCorreo(QStringLiteral("h"), {}, {}, dir.filePath(QStringLiteral("no-existe.ini"))).extraCaFile,
                 QString());
    }

    void message_data()
    {
        QTest::addColumn<QString>("adjuntar");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("attachments");
        // The attachment list is split on CRLF and blank lines are dropped, so this text gives two
        // paths.
        QTest::newRow("attach") << "S" << "/tmp/a.pdf\r\n\r\n/tmp/b.txt\r\n" << QStringList{"/tmp/a.pdf", "/tmp/b.txt"};
        QTest::newRow("do not attach") << "N" << "/tmp/a.pdf" << QStringList{};
        // Only an upper-case "S" attaches, so "s" gives no attachments.
        QTest::newRow("lower-case s does not attach") << "s" << "/tmp/a.pdf" << QStringList{};
    }

    // Whatever the attachment flag, the sender is also the reply-to address, the recipients pass
    // through as one string, and the message is marked high priority.
    void message()
    {
        QFETCH(QString, adjuntar);
        QFETCH(QString, lista);
        QFETCH(QStringList, attachments);
        const MailMessage m = mensajeCorreo(QStringLiteral("taller@empresa.do"), QStringLiteral("a@x.do, b@y.do"),
                                            QStringLiteral("cuerpo"), QStringLiteral("asunto"), adjuntar, lista);
        QCOMPARE(m.from, QStringLiteral("taller@empresa.do"));
        QCOMPARE(m.replyTo, m.from);
        QCOMPARE(m.to, QStringLiteral("a@x.do, b@y.do"));
        QCOMPARE(m.subject, QStringLiteral("asunto"));
        QCOMPARE(m.body, QStringLiteral("cuerpo"));
        QVERIFY(m.highPriority);
        QCOMPARE(m.attachments, attachments);
    }

    // The server records each message it accepts as JSON with its headers, which lets the test
    // check subject, reply-to and priority as sent.
    void sentMessageAnswersTrue()
    {
        // The server is shared by the test; if it failed to start, its error text explains why.
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        QVERIFY(EnviaCorreo(accountFor(server), orden(QStringLiteral("cliente@correo.do"))));
        QVERIFY(messages->shown.isEmpty());
        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject headers = received.first()[u"headers"].toObject();
        QCOMPARE(headers[u"Subject"].toString(), QStringLiteral("Orden No. 15"));
        QCOMPARE(headers[u"Reply-To"].toString(), QStringLiteral("taller@empresa.do"));
        // High priority is sent as X-Priority "1 (Highest)".
        QCOMPARE(headers[u"X-Priority"].toString(), QStringLiteral("1 (Highest)"));
    }

    void refusedMessageTellsTheUserAndAnswersFalse()
    {
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        // The test server rejects this recipient with a 550 reply. EnviaCorreo returns false and
        // shows the server's reply after the "EMAIL NO ENVIADO: " prefix.
        QVERIFY(!EnviaCorreo(accountFor(server), orden(QStringLiteral("rechazado@correo.do"))));
        QCOMPARE(messages->texts(),
                 QStringList{"EMAIL NO ENVIADO: 550 5.1.1 Destinatario rechazado: <rechazado@correo.do>"});
    }

    // Each row breaks one thing: the port, the trusted certificate or the password.
    void connectionFailuresReachTheCaller_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("password");
        QTest::newRow("no server") << false << true << SmtpTestServer::Password;
        QTest::newRow("untrusted certificate") << true << false << SmtpTestServer::Password;
        QTest::newRow("wrong password") << true << true << "mala-clave-123";
    }

    void connectionFailuresReachTheCaller()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, trusted);
        QFETCH(QString, password);
        SmtpTestServer &server = SmtpTestServer::forTest();
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        SmtpAccount account = accountFor(server);
        if (!reachable)
            account.port = 1;
        if (!trusted)
            account.extraCaFile.clear();
        account.password = password;
        try {
            EnviaCorreo(account, orden(QStringLiteral("cliente@correo.do")));
            QFAIL("no failure reached the caller");
        } catch (const MailError &error) {
            QVERIFY(!error.message().isEmpty());
            // The error text must not include the password that was tried.
            QVERIFY(!error.message().contains(password));
        }
        QVERIFY(messages->shown.isEmpty());
        // A failed login or connection delivers nothing to the server.
        QVERIFY(server.messages().isEmpty());
    }
};

// Runs under a QCoreApplication without a GUI, which the network code in these tests needs.
QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
