/*
 * Drives the real main window's start-up for three demo logins, answering the login dialog, and
 * where it appears the company chooser, through ModalAnswer callbacks. Each test restarts the
 * fixture, then checks the messages shown, the status panel and which menu items the user sees. A
 * login that never succeeds makes FormCreate throw StartupAborted.
 */
#include "securityfixture.h"
#include "modalanswer.h"
#include "app/menuprincipal.h"
#include "app/ventanas.h"
#include "security/password.h"
#include "security/seleccionarcompania.h"
#include "security/seguridad.h"
#include "platform/widgets/mdiform.h"
#include <QLineEdit>
#include <QLabel>
#include <QTreeWidget>
#include "platform/widgets/navigator.h"
#include <QPushButton>
#include <QToolButton>
#include <QMdiArea>
#include <QtTest>

// The start-up of the real main window with the login, the chooser and the
// permissions of the demo users.
class TestStartupWiring : public QObject {
    Q_OBJECT
    std::unique_ptr<SecurityFixture> fx;
private Q_SLOTS:
    // One fixture for the whole suite, restarted by each test; the windows are registered once so
    // Forms::instance can find TFSeguridad.
    void initTestCase() { fx = std::make_unique<SecurityFixture>(); registerWindows(); }
    void admin() {
        fx->start();
        // The first click, with the wrong password "x", gives exactly one message; the second
        // click, with the right one, is accepted.
        ModalAnswer<TFPassWord> login([](TFPassWord &d){ d.UserName->setText("admin"); d.UserNameExit(); d.Password->setText("x"); d.OKBtn->click(); d.Password->setText("ADMIN2025"); d.OKBtn->click(); });
        // The chooser is accepted with its default company.
        ModalAnswer<TFSeleccionarCompania> chooser([](TFSeleccionarCompania &d){ d.btnAceptar->click(); });
        TFMenuPrincipal w; w.FormCreate();
        QVERIFY(login.shown); QVERIFY(chooser.shown);
        QCOMPARE(fx->messages->texts(), QStringList{"Nombre de usuario o clave de acceso Inválido"});
        QVERIFY(w.spCiaLoc()->isEnabled());
        QCOMPARE(w.panel(0)->text(), QStringLiteral("ADMIN"));
        QAction *perfiles = w.itemMenu("GruposdeUsuarios1");
        QVERIFY(perfiles->isVisible() && perfiles->isEnabled());
        w.show(); QVERIFY(QTest::qWaitForWindowActive(&w));
        perfiles->trigger();
        auto *seg = qobject_cast<TFSeguridad*>(Forms::instance("TFSeguridad"));
        QVERIFY(seg);
        QCOMPARE(seg->TreeView1->topLevelItemCount(), 6);
        // Once the profiles window opens, the main toolbar is bound to its profiles dataset.
        QVERIFY(w.gbl_Toolbar()->dataset() == seg->tbl_GRUPOS);
    }
    void tecnico() {
        fx->start();
        ModalAnswer<TFPassWord> login([](TFPassWord &d){ d.UserName->setText("TECNICO"); d.UserNameExit(); d.Password->setText("tecnico2025"); d.OKBtn->click(); });
        TFMenuPrincipal w; w.FormCreate();
        QVERIFY(login.shown);
        QVERIFY(w.spCiaLoc()->isEnabled());
        QVERIFY(!w.itemMenu("GruposdeUsuarios1")->isVisible());
        QVERIFY(!w.itemMenu("AdministracindeProjectos1")->isVisible());
        QVERIFY(w.itemMenu("SolicituddeServicios1")->isVisible());
        // TECNICO's login sets RecursoUsuario to 1.
        QCOMPARE(session().RecursoUsuario, 1);
    }
    void denied() {
        fx->start();
        // Five clicks with no password typed; the login gives up and start-up is aborted.
        ModalAnswer<TFPassWord> login([](TFPassWord &d){ d.UserName->setText("TECNICO"); d.UserNameExit(); for (int i=0;i<5;++i) d.OKBtn->click(); });
        TFMenuPrincipal w;
        QVERIFY_THROWS_EXCEPTION(StartupAborted, w.FormCreate());
        QCOMPARE(fx->messages->texts().last(), QString("Acceso Negado ... "));
    }
};
// Builds the application and runs each private slot in turn.
QTEST_MAIN(TestStartupWiring)
#include "tst_startup_wiring.moc"
