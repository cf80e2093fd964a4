/*
 * Tests the login path against a SecurityFixture database: how passwords are hashed, verified and
 * set, the AccesoSistema checks behind one press of OK, the attempt limit, the session values a
 * successful login writes, the TFPassWord dialog, and the Seguridad::login start-up step.
 * initTestCase builds the fixture once, with extra users and the passwords to give them. init
 * calls fx->start() before each test function and each data row. Tests that change shared state
 * put it back themselves, through forgetPassword and setPasswordHashCost. Messages are checked
 * through fx->messages, whose recorded texts are compared with the constants below.
 */
#include "securityfixture.h"
#include "modalanswer.h"

#include "data/password_hashing.h"
#include "platform/db/errors.h"
#include "security/login_checks.h"
#include "security/password.h"
#include "security/user_startup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using Resultado = AccesoSistema::Resultado;
Q_DECLARE_METATYPE(AccesoSistema::Resultado)
Q_DECLARE_METATYPE(PasswordHashCost)

namespace {
// Texts compared with what the fixture's message recorder collected; Negado is the message that
// goes with the result of the same name once attempts run out.
const QString Invalido = QStringLiteral("Nombre de usuario o clave de acceso Inválido");
const QString NoEncontrado = QStringLiteral("Usuario no encontrado.");
const QString Inactivo = QStringLiteral("El usuario está inactivo. Consulte al administrador del sistema.");
const QString Negado = QStringLiteral("Acceso Negado ... ");
} // namespace

// The login: passwords, the checks of the dialog, the attempts, and what a
// login puts into the session.
class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<SecurityFixture> fx;

    // The recorded message texts, in the order they were shown.
    QStringList texts() const { return fx->messages->texts(); }

    // Reads usuarios directly, bypassing the code under test, so a test can check what was
    // actually stored.
    QString storedPassword(const QString &user) const
    {
        const QString sql = QStringLiteral("select usr_password from usuarios where usr_codigo = ?");
        return fx->db.scalar(sql, {user}).toString();
    }
    // Puts the placeholder back, so a test that set NUEVO's password leaves it as initTestCase
    // made it; the acepta row "never given a password" depends on this.
    void forgetPassword(const QString &user) const
    {
        fx->db.exec(QStringLiteral("update usuarios set usr_password = 'SIN-CLAVE' where usr_codigo = ?"), {user});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // BAJA: inactive; BLOQUEO and SINESTADO: a status other than active
        // or inactive, and none; NUEVO: never given a password; SUPERV: its
        // default location is one it may not use.
        fx = std::make_unique<SecurityFixture>(QStringList{
            QStringLiteral("insert into usuarios (usr_codigo, usr_password, usr_estado, cia_defecto, loc_defecto,"
                           " tpi_defecto, usr_ind_administrador) values"
                           " ('BAJA', 'SIN-CLAVE', 'I', '', '', '', 'N'),"
                           " ('BLOQUEO', 'SIN-CLAVE', 'B', '', '', '', 'N'),"
                           " ('SINESTADO', 'SIN-CLAVE', '', '', '', '', 'N'),"
                           " ('NUEVO', 'SIN-CLAVE', 'A', '', '', '', 'N'),"
                           " ('SUPERV', 'SIN-CLAVE', 'A', '01', '02', '01', 'N')"),
            QStringLiteral("insert into usuarios_localidades (cia_codigo, usr_codigo, loc_codigo)"
                           " values ('01', 'SUPERV', '01')"),
        }, QList<QPair<QString, QString>>{{QStringLiteral("baja"), QStringLiteral("baja1")},
                                          {QStringLiteral("BLOQUEO"), QStringLiteral("BLOQUEO1")},
                                          {QStringLiteral("SINESTADO"), QStringLiteral("SINESTADO1")},
                                          {QStringLiteral("SUPERV"), QStringLiteral("SUPERV1")}});
    }
    void init() { fx->start(); }
    void cleanupTestCase() { fx.reset(); }

    // --- the stored form of a password

    // The program hashes at the interactive cost; the tests lower it, and a
    // hash verifies whatever the setting is when it is checked.
    void passwordHash_data()
    {
        // The expected prefix is the argon2id parameter header (version, memory, time,
        // parallelism), so a change to either cost level shows up here.
        QTest::addColumn<PasswordHashCost>("cost");
        QTest::addColumn<QString>("form");
        QTest::newRow("the program's cost") << PasswordHashCost::Interactive << "$argon2id$v=19$m=65536,t=2,p=1$";
        QTest::newRow("the tests' cost") << PasswordHashCost::Minimum << "$argon2id$v=19$m=8,t=1,p=1$";
    }

    void passwordHash()
    {
        QFETCH(PasswordHashCost, cost);
        QFETCH(QString, form);
        setPasswordHashCost(cost);
        const QString hash = CodificaClave(QStringLiteral("SECRETO"));
        QVERIFY(hash != CodificaClave(QStringLiteral("SECRETO"))); // salted
        setPasswordHashCost(PasswordHashCost::Minimum);
        QVERIFY2(hash.startsWith(form), qPrintable(hash));
        QVERIFY(VerificaClave(QStringLiteral("SECRETO"), hash));
        QVERIFY(!VerificaClave(QStringLiteral("secreto"), hash));
        // The placeholder is stored as is and is not a hash, so typing it as a password must not
        // match; this is what keeps users like NUEVO out.
        QVERIFY(!VerificaClave(QStringLiteral("SIN-CLAVE"), QStringLiteral("SIN-CLAVE")));
        QVERIFY(!VerificaClave(QString(), QString()));
    }

    void setUserPassword()
    {
        const QSqlDatabase db = fx->dm->puntoventa();
        // Set with "nuevo" and "abc" but verified with "ABC" against NUEVO's row: the user code
        // and password are upper-cased before storing, matching what the dialog produces from
        // typed text.
        ponClaveUsuario(db, QStringLiteral("nuevo"), QStringLiteral("abc"));
        QVERIFY(VerificaClave(QStringLiteral("ABC"), storedPassword(QStringLiteral("NUEVO")))); // as the login types it
        forgetPassword(QStringLiteral("NUEVO"));

        // Both an unknown code and an empty one must throw UserError with a message; QFAIL is
        // reached only if no exception is thrown.
        for (const QString &user : {QStringLiteral("FANTASMA"), QString()}) {
            try {
                ponClaveUsuario(db, user, QStringLiteral("abc"));
                QFAIL("an unknown user got a password");
            } catch (const UserError &refusal) {
                QVERIFY(!refusal.message().isEmpty());
            }
        }
        // An empty password is refused as well, even for an existing user.
        QVERIFY_THROWS_EXCEPTION(UserError, ponClaveUsuario(db, QStringLiteral("NUEVO"), QString()));
    }

    // The installer's --clave works on the installed database, as the
    // program connects to it.
    void installerSetsPassword()
    {
        // With the fixture's data module released, cambiaClaveInstalada has to reach the database
        // on its own; storedPassword still reads through fx->db.
        fx->dm.reset();
        QCOMPARE(cambiaClaveInstalada(QStringLiteral("nuevo"), QStringLiteral("otra")),
                 QStringLiteral("Clave del usuario NUEVO cambiada."));
        QVERIFY(VerificaClave(QStringLiteral("OTRA"), storedPassword(QStringLiteral("NUEVO"))));
        forgetPassword(QStringLiteral("NUEVO"));

        // With the fixture's configuration released and only an empty TestConfig in scope, the
        // call must throw UserError.
        fx->config.reset();
        TestConfig empty;
        QVERIFY_THROWS_EXCEPTION(UserError, cambiaClaveInstalada(QStringLiteral("NUEVO"), QStringLiteral("otra")));
    }

    // The installer gives the demo passwords only to users still holding
    // the placeholder.
    void demoPasswords()
    {
        // Every demo user already verifies with its demo password, so ADMIN no longer holds the
        // placeholder and ponClavesDemo must leave its stored hash byte for byte.
        const QString before = storedPassword(QStringLiteral("ADMIN"));
        for (const ClaveDemo &demo : clavesDemo())
            QVERIFY(VerificaClave(QString::fromLatin1(demo.clave), storedPassword(QString::fromLatin1(demo.usuario))));
        ponClavesDemo(fx->dm->puntoventa());
        QCOMPARE(storedPassword(QStringLiteral("ADMIN")), before);
    }

    // --- one press of OK

    void acepta_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<int>("intentos");

        // The second row shows the user code is trimmed and upper-cased and the password
        // upper-cased before checking.
        QTest::newRow("right password") << "ADMIN" << "ADMIN2025" << Resultado::Aceptado << QStringList() << 0;
        QTest::newRow("typed in lower case") << " admin " << "admin2025" << Resultado::Aceptado << QStringList() << 0;
        QTest::newRow("wrong password") << "ADMIN" << "TECNICO2025" << Resultado::Rechazado
                                        << QStringList{Invalido} << 1;
        // An unknown user produces two messages, NoEncontrado then Invalido, and still counts one
        // attempt.
        QTest::newRow("unknown user") << "FANTASMA" << "ADMIN2025" << Resultado::Rechazado
                                      << QStringList{NoEncontrado, Invalido} << 1;
        QTest::newRow("inactive user") << "BAJA" << "BAJA1" << Resultado::Rechazado << QStringList{Inactivo} << 1;
        QTest::newRow("status neither A nor I") << "BLOQUEO" << "BLOQUEO1" << Resultado::Rechazado
                                                << QStringList{Inactivo} << 1;
        QTest::newRow("no status") << "SINESTADO" << "SINESTADO1" << Resultado::Rechazado << QStringList{Inactivo}
                                   << 1;
        // Compared with "inactive user", the password is checked before the status: a wrong
        // password reports Invalido, not Inactivo.
        QTest::newRow("inactive, wrong password")
            << "BAJA" << "X" << Resultado::Rechazado << QStringList{Invalido} << 1;
        QTest::newRow("never given a password") << "NUEVO" << "SIN-CLAVE" << Resultado::Rechazado
                                                << QStringList{Invalido} << 1;
        // A blank user name is rejected with its own message and counts no attempt.
        QTest::newRow("no user name") << "  " << "ADMIN2025" << Resultado::Rechazado
                                      << QStringList{QStringLiteral("Debe especificar el usuario")} << 0;
    }

    void acepta()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(Resultado, resultado);
        QFETCH(QStringList, mensajes);
        QFETCH(int, intentos);

        AccesoSistema acceso(fx->dm->puntoventa());
        QCOMPARE(acceso.Acepta(usuario, clave), resultado);
        QCOMPARE(texts(), mensajes);
        QCOMPARE(acceso.intentos(), intentos);
        // Only an accepted login fills UsrCodigo, and every accepted row logs in as ADMIN.
        QCOMPARE(session().UsrCodigo, resultado == Resultado::Aceptado ? QStringLiteral("ADMIN") : QString());
        // usuarioNoEncontrado is set exactly in the rows that show NoEncontrado.
        QCOMPARE(acceso.usuarioNoEncontrado(), mensajes.contains(NoEncontrado));
    }

    void fifthFailedAttemptDenies()
    {
        AccesoSistema acceso(fx->dm->puntoventa());
        // MaximoIntentos - 1 failures first; the attempt that reaches the limit returns Negado
        // even for an unknown user, showing NoEncontrado and then Negado.
        for (int i = 1; i < AccesoSistema::MaximoIntentos; ++i)
            QCOMPARE(acceso.Acepta(QStringLiteral("ADMIN"), QStringLiteral("X")), Resultado::Rechazado);
        QCOMPARE(acceso.Acepta(QStringLiteral("FANTASMA"), QStringLiteral("X")), Resultado::Negado);
        QCOMPARE(texts().mid(texts().size() - 2), (QStringList{NoEncontrado, Negado}));
        QVERIFY(session().UsrCodigo.isEmpty());
    }

    // An inactive user's refusal counts, but only a failed password ends.
    void inactiveCountsWithoutEnding()
    {
        AccesoSistema acceso(fx->dm->puntoventa());
        for (int i = 1; i < AccesoSistema::MaximoIntentos; ++i)
            acceso.Acepta(QStringLiteral("ADMIN"), QStringLiteral("X"));
        // After MaximoIntentos - 1 failures, the inactive refusal brings the count to
        // MaximoIntentos yet returns Rechazado; only the next failed password returns Negado.
        QCOMPARE(acceso.Acepta(QStringLiteral("BAJA"), QStringLiteral("BAJA1")), Resultado::Rechazado);
        QCOMPARE(acceso.intentos(), AccesoSistema::MaximoIntentos);
        QCOMPARE(texts().last(), Inactivo);
        QCOMPARE(acceso.Acepta(QStringLiteral("ADMIN"), QStringLiteral("X")), Resultado::Negado);
    }

    void userExists()
    {
        AccesoSistema acceso(fx->dm->puntoventa());
        // The lookup upper-cases the code; a blank code is false without any message, while an
        // unknown one shows NoEncontrado.
        QVERIFY(acceso.UsuarioExiste(QStringLiteral("tecnico")));
        QVERIFY(!acceso.UsuarioExiste(QStringLiteral("  ")));
        QVERIFY(texts().isEmpty());
        QVERIFY(!acceso.UsuarioExiste(QStringLiteral("FANTASMA")));
        QCOMPARE(texts(), QStringList{NoEncontrado});
    }

    // --- what a login puts into the session

    void userDefaults_data()
    {
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QStringList>("esperado"); // CiaDefecto, LocDefecto, CiaCodigo, LocCodigo
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QStringList>("mensajes");

        // Contents for the defaults file that fx->start writes, shared by the first two rows.
        const QStringList company02{"1", "02", "01", "01", ""};
        QTest::newRow("user's company replaces the file's")
            << company02 << "TECNICO" << "TECNICO2025" << QStringList{"01", "01", "01", "01"} << false << QStringList();
        // ADMIN's empty defaults blank CiaDefecto and LocDefecto, while the current company and
        // location still come from the file, "02" and "01".
        QTest::newRow("empty user defaults clear the file's")
            << company02 << "ADMIN" << "ADMIN2025" << QStringList{"", "", "02", "01"} << true << QStringList();
        QTest::newRow("no defaults file")
            << QStringList() << "TECNICO" << "TECNICO2025" << QStringList{"01", "01", "01", "01"} << false
            << QStringList();
        // SUPERV's default location "02" is not in its usuarios_localidades rows; the login is
        // still accepted, "02" is kept in both fields, and the message is shown.
        QTest::newRow("default location refused")
            << QStringList() << "SUPERV" << "SUPERV1" << QStringList{"01", "02", "01", "02"} << false
            << QStringList{QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique.")};
    }

    void userDefaults()
    {
        QFETCH(QStringList, defaults);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QStringList, esperado);
        QFETCH(bool, administrador);
        QFETCH(QStringList, mensajes);

        // Restarts the fixture with this row's defaults file, replacing the start init performed.
        fx->start(defaults);
        AccesoSistema acceso(fx->dm->puntoventa());
        QCOMPARE(acceso.Acepta(usuario, clave), Resultado::Aceptado);
        const Session &s = session();
        QCOMPARE((QStringList{s.CiaDefecto, s.LocDefecto, s.CiaCodigo, s.LocCodigo}), esperado);
        QCOMPARE(s.UsrAdministrador, administrador);
        QCOMPARE(s.TpiCodigo, QStringLiteral("01"));
        QCOMPARE(texts(), mensajes);
    }

    // --- the dialog

    void dialogEdits()
    {
        // OK starts disabled, the password is echoed as '*', and lower-case keystrokes end up
        // upper case in both fields.
        TFPassWord dialog;
        dialog.show();
        QVERIFY(!dialog.OKBtn->isEnabled());
        QCOMPARE(dialog.Password->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.Password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialog.Password),
                 int('*'));

        QTest::keyClicks(dialog.UserName, QStringLiteral("tecnico"));
        QTest::keyClicks(dialog.Password, QStringLiteral("tecnico2025"));
        QCOMPARE(dialog.UserName->text(), QStringLiteral("TECNICO"));
        QCOMPARE(dialog.Password->text(), QStringLiteral("TECNICO2025"));

        // Leaving the user field enables OK only for an existing user; an unknown one disables it
        // again and shows NoEncontrado.
        dialog.UserNameExit();
        QVERIFY(dialog.OKBtn->isEnabled());
        dialog.UserName->setText(QStringLiteral("FANTASMA"));
        dialog.UserNameExit();
        QVERIFY(!dialog.OKBtn->isEnabled());
        QCOMPARE(texts(), QStringList{NoEncontrado});
    }

    void dialogResults_data()
    {
        QTest::addColumn<QStringList>("claves"); // one press of OK each
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("usrCodigo");
        // One failed press and then the right password: the dialog stays open after the failure
        // and closes accepted.
        QTest::newRow("accepted") << QStringList{"X", "TECNICO2025"} << false << int(QDialog::Accepted) << "TECNICO";
        // Cancelling after a failure leaves UsrCodigo empty, not the "ANTES" set before the dialog
        // opened.
        QTest::newRow("cancelled after a failure") << QStringList{"X"} << true << int(QDialog::Rejected) << "";
        // The program ends: the session is left as it was.
        QTest::newRow("denied") << QStringList(5, "X") << false << TFPassWord::Negado << "ANTES";
    }

    void dialogResults()
    {
        QFETCH(QStringList, claves);
        QFETCH(bool, cancelar);
        QFETCH(int, resultado);
        QFETCH(QString, usrCodigo);

        // A sentinel user code, so each row can tell whether the dialog cleared the session's code
        // or left it.
        session().UsrCodigo = QStringLiteral("ANTES");
        TFPassWord dialog;
        dialog.show();
        dialog.UserName->setText(QStringLiteral("TECNICO"));
        dialog.UserNameExit();
        for (const QString &clave : claves) {
            QVERIFY(dialog.isVisible());
            dialog.Password->setText(clave);
            dialog.OKBtn->click();
        }
        if (cancelar)
            dialog.CancelBtn->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), resultado);
        QCOMPARE(session().UsrCodigo, usrCodigo);
    }

    // --- the start-up step

    void loginStep()
    {
        // The actions given to each ModalAnswer drive the TFPassWord that Seguridad::login shows:
        // MaximoIntentos presses with an empty password end in Negado, and denied.shown confirms
        // the dialog appeared.
        ModalAnswer<TFPassWord> denied([](TFPassWord &dialog) {
            dialog.UserName->setText(QStringLiteral("ADMIN"));
            dialog.UserNameExit();
            for (int i = 0; i < AccesoSistema::MaximoIntentos; ++i)
                dialog.OKBtn->click();
        });
        QCOMPARE(Seguridad::login(nullptr), Seguridad::Login::Negado);
        QVERIFY(denied.shown);

        ModalAnswer<TFPassWord> cancelled([](TFPassWord &dialog) { dialog.CancelBtn->click(); });
        QCOMPARE(Seguridad::login(nullptr), Seguridad::Login::Cancelado);

        // The fixture has user groups for module OPE and none for CXC.
        QVERIFY(hayGruposModulo(fx->dm->puntoventa(), QStringLiteral("OPE")));
        QVERIFY(!hayGruposModulo(fx->dm->puntoventa(), QStringLiteral("CXC")));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
