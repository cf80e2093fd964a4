/*
 * Tests the start-up choice of company and location, the chooser dialog, and changing the choice
 * during a session. The data comes from a security fixture whose setup statements trim it. start
 * builds the fixture, runs its start with the row's defaults, and creates the menu window plus a
 * disabled tool button that the choice may enable. cleanup destroys all three after every test.
 * eligeCompania answers the chooser through ModalAnswer if it appears and reports whether it did.
 * The rows then compare the session's company and location, the sizes of both lists and the hidden
 * menu entries.
 */
#include "securityfixture.h"
#include "modalanswer.h"

#include "platform/widgets/datagrid.h"
#include "security/seleccionarcompania.h"
#include "security/user_startup.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Shown each time a refused location is met. refusedLocation counts how often it appears.
const QString Refused = QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique.");
// Setup that leaves only company 01, deleting its locations before the company itself.
const QStringList OnlyCompany01{QStringLiteral("delete from localidades where cia_codigo = '02'"),
                                QStringLiteral("delete from companias where cia_codigo = '02'")};

// Any answer but Ok clicks Cancel if the chooser shows. None marks the rows where it is expected
// not to show at all.
enum class Answer { None, Ok, Cancel };

// Moves a grid to a row as a click would.
void moveGrid(DataGrid *grid, int row)
{
    // Selects column 0 of the row. A row of -1 from rowOf gives an invalid index.
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// Linear search comparing the field's text. It returns the first matching record, or -1 when none
// matches.
int rowOf(const Dataset &list, const QString &field, const QString &value)
{
    for (int i = 0; i < list.recordCount(); ++i)
        if (list.valueAt(i, field).toString() == value)
            return i;
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

// The company and location choice: the start-up decision, the chooser, and
// the change during the session.
class TestCompanyChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<SecurityFixture> fx;
    std::unique_ptr<MenuWindow> window;
    std::unique_ptr<QToolButton> spCiaLoc;

    // setup goes to the fixture's constructor and defaults to its start. The button starts
    // disabled so each row can check whether the choice enabled it.
    void start(const QStringList &setup, const QStringList &defaults = {})
    {
        fx = std::make_unique<SecurityFixture>(setup);
        fx->start(defaults);
        window = std::make_unique<MenuWindow>();
        spCiaLoc = std::make_unique<QToolButton>();
        spCiaLoc->setEnabled(false);
    }

    // Runs the choice of the start-up, answering the chooser if it shows.
    bool eligeCompania(Answer answer)
    {
        // Installed before the call so the answer is in place when the modal chooser opens. shown
        // tells afterwards whether it opened.
        ModalAnswer<TFSeleccionarCompania> chooser([answer](TFSeleccionarCompania &dialog) {
            (answer == Answer::Ok ? dialog.btnAceptar : dialog.btnCancelar)->click();
        });
        Seguridad::eligeCompania(window->menuBar(), spCiaLoc.get());
        return chooser.shown;
    }

private Q_SLOTS:
    void cleanup()
    {
        // The window and the button are destroyed before the fixture.
        window.reset();
        spCiaLoc.reset();
        fx.reset();
    }

    void startUp_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<bool>("spCiaLocEnabled");
        QTest::addColumn<QStringList>("session"); // CiaCodigo, LocCodigo
        QTest::addColumn<int>("companies");       // rows of the lists afterwards
        QTest::addColumn<int>("locations");
        QTest::addColumn<int>("hidden");          // hidden menu entries; -1 all

        // With one company and one location there is no chooser, and the button stays disabled.
        QTest::newRow("one company, one location")
            << (OnlyCompany01 + QStringList{QStringLiteral("delete from localidades where loc_codigo = '02'")})
            << QStringList() << "" << Answer::None << false << false << QStringList{"01", "01"} << 1 << 1 << 0;
        QTest::newRow("one company, two locations")
            << OnlyCompany01 << QStringList() << "" << Answer::Ok << true << true << QStringList{"01", "01"} << 1 << 2
            << 0;
        // The second and third defaults name the company and location that the session takes
        // without a chooser.
        QTest::newRow("default company with two locations")
            << QStringList() << QStringList{"1", "01", "02", "01", ""} << "" << Answer::None << false << true
            << QStringList{"01", "02"} << 2 << 3 << 0;
        // Company 02 has no location 02, so the session falls back to its location 01.
        QTest::newRow("default location the company does not have")
            << QStringList() << QStringList{"1", "02", "02", "01", ""} << "" << Answer::None << false << true
            << QStringList{"02", "01"} << 2 << 3 << 0;
        // TECNICO's locations are moved to 02 and default 09 doesn't exist, so the session takes
        // 02. Six menu entries stay hidden for this user's profiles.
        QTest::newRow("missing default location, the user's first location")
            << QStringList{QStringLiteral("update usuarios_localidades set loc_codigo = '02'"
                                          " where usr_codigo = 'TECNICO'")}
            << QStringList{"1", "01", "09", "01", ""} << "TECNICO" << Answer::None << false << true
            << QStringList{"01", "02"} << 2 << 3 << 6;
        QTest::newRow("default company, no default location")
            << QStringList() << QStringList{"1", "01", "", "01", ""} << "TECNICO" << Answer::None << false << true
            << QStringList{"01", "01"} << 2 << 3 << 6;
        QTest::newRow("chooser accepted, user's permissions")
            << QStringList() << QStringList() << "TECNICO" << Answer::Ok << true << true << QStringList{"01", "01"}
            << 2 << 2 << 6;
        // Cancelling keeps company 01 and location 01 but hides every menu entry.
        QTest::newRow("chooser cancelled")
            << QStringList() << QStringList() << "TECNICO" << Answer::Cancel << true << true
            << QStringList{"01", "01"} << 2 << 2 << -1;
        // A user in no profile gets every entry hidden even though no chooser appears.
        QTest::newRow("one location, user in no profile")
            << (OnlyCompany01 + QStringList{QStringLiteral("delete from localidades where loc_codigo = '02'"),
                                            QStringLiteral("delete from usuarios_grupo where usr_codigo = 'TECNICO'")})
            << QStringList() << "TECNICO" << Answer::None << false << false << QStringList{"01", "01"} << 1 << 1 << -1;
    }

    void startUp()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, defaults);
        QFETCH(QString, usuario);
        QFETCH(Answer, answer);
        QFETCH(bool, chooser);
        QFETCH(bool, spCiaLocEnabled);
        QFETCH(QStringList, session);
        QFETCH(int, companies);
        QFETCH(int, locations);
        QFETCH(int, hidden);

        // The local session column hides the session() function, so the next line reaches the
        // function with ::.
        start(setup, defaults);
        ::session().UsrCodigo = usuario;
        QCOMPARE(eligeCompania(answer), chooser);
        QCOMPARE(spCiaLoc->isEnabled(), spCiaLocEnabled);
        QCOMPARE((QStringList{::session().CiaCodigo, ::session().LocCodigo}), session);
        QCOMPARE(fx->dm->qry_companias().recordCount(), companies);
        QCOMPARE(fx->dm->qryLocalidades().recordCount(), locations);
        // A hidden value of -1 stands for every entry the menu bar has.
        QCOMPARE(window->hidden().size(),
                 hidden < 0 ? int(MenuPath::entries(window->menuBar()).size()) : hidden);
        QVERIFY(fx->messages->texts().isEmpty());
    }

    // After a cancelled choice the menu is empty; confirming a later choice
    // brings back what the user's profiles show.
    void laterChoiceRestoresTheMenu()
    {
        start({});
        session().UsrCodigo = QStringLiteral("TECNICO");
        // The cancelled choice hides even top-level entry 1.
        eligeCompania(Answer::Cancel);
        QVERIFY(!window->item(QStringLiteral("1"))->isVisible());

        ModalAnswer<TFSeleccionarCompania> ok([](TFSeleccionarCompania &dialog) { dialog.btnAceptar->click(); });
        // Changing the company reopens the chooser. Accepting leaves hidden only the six entries
        // TECNICO's profiles exclude.
        Seguridad::cambiaCompania(window->menuBar());
        QVERIFY(ok.shown);
        QCOMPARE(window->hidden(), (QStringList{"0.2", "1.3", "1.10", "1.11", "1.16", "1.20"}));
    }

    // Moving in the company grid changes the session and the locations.
    void movingInTheGrids()
    {
        start({});
        session().UsrCodigo = QStringLiteral("ADMIN");
        TFSeleccionarCompania dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Seleccion Compania/Localidad"));
        // Company 02 has a single location, so moving to it also sets location 01.
        moveGrid(dialog.DBGrid1, rowOf(fx->dm->qry_companias(), QStringLiteral("cia_codigo"), QStringLiteral("02")));
        QCOMPARE(session().CiaCodigo, QStringLiteral("02"));
        QCOMPARE(session().CiaDescripcion, QStringLiteral("Climatización del Cibao, S.R.L."));
        QCOMPARE(fx->dm->qryLocalidades().recordCount(), 1);
        QCOMPARE(session().LocCodigo, QStringLiteral("01"));
        dialog.btnAceptar->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fx->messages->texts().isEmpty());
    }

    // A refused location holds the user in the grid and never ends the
    // dialog accepted; the close box still cancels.
    void refusedLocation()
    {
        start({});
        session().UsrCodigo = QStringLiteral("TECNICO");
        TFSeleccionarCompania dialog;
        dialog.show();
        const Dataset &locations = fx->dm->qryLocalidades();
        // Location 02 is refused for TECNICO. The move still puts it in the session, but the
        // refusal is shown.
        moveGrid(dialog.DBGrid2, rowOf(locations, QStringLiteral("loc_codigo"), QStringLiteral("02")));
        QCOMPARE(session().LocCodigo, QStringLiteral("02"));
        QCOMPARE(fx->messages->texts(), QStringList{Refused});

        // Leaving the locations page calls DBGrid2Exit, which returns false, keeps the locations
        // grid current and repeats the refusal.
        dialog.PageControl1->setCurrentIndex(0);
        QVERIFY(!dialog.DBGrid2Exit());
        QCOMPARE(dialog.PageControl1->currentWidget(), dialog.DBGrid2);

        dialog.btnAceptar->click();
        QVERIFY(dialog.isVisible());
        // The refusal is shown once for the move, once for the exit and once for Aceptar, three
        // times in all, and the dialog stays open.
        QCOMPARE(fx->messages->texts(), (QStringList{Refused, Refused, Refused}));

        // After moving back to allowed location 01, exit and Aceptar succeed without any new
        // message.
        moveGrid(dialog.DBGrid2, rowOf(locations, QStringLiteral("loc_codigo"), QStringLiteral("01")));
        QVERIFY(dialog.DBGrid2Exit());
        dialog.btnAceptar->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(session().LocCodigo, QStringLiteral("01"));
        QCOMPARE(fx->messages->texts().size(), 3);
    }

    // Cancelling keeps what the user chose, but never a refused location:
    // the session goes back to where it was.
    void closeBoxCancels_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("cia");
        QTest::addColumn<QString>("loc");
        QTest::addColumn<QStringList>("session");
        QTest::newRow("refused location") << "TECNICO" << "01" << "02" << QStringList{"01", "01"};
        QTest::newRow("refused company") << "TECNICO" << "02" << "" << QStringList{"01", "01"};
        QTest::newRow("allowed move stays") << "ADMIN" << "02" << "" << QStringList{"02", "01"};
    }

    void closeBoxCancels()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, cia);
        QFETCH(QString, loc);
        QFETCH(QStringList, session);
        start({});
        ::session().UsrCodigo = usuario;
        TFSeleccionarCompania dialog;
        dialog.show();
        // The session starts in company 01, so only another company needs a grid move.
        if (cia != u"01")
            moveGrid(dialog.DBGrid1, rowOf(fx->dm->qry_companias(), QStringLiteral("cia_codigo"), cia));
        if (!loc.isEmpty())
            moveGrid(dialog.DBGrid2, rowOf(fx->dm->qryLocalidades(), QStringLiteral("loc_codigo"), loc));
        // The close box rejects. Refused moves are reverted to 01/01, ADMIN's allowed move to 02
        // stays, and the locations list follows the session's company.
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE((QStringList{::session().CiaCodigo, ::session().LocCodigo}), session);
        QCOMPARE(fx->dm->qryLocalidades().text(QStringLiteral("cia_codigo")), session.first());
    }

    // Enter goes from the companies to the locations and there confirms; Shift+Enter back.
    void enterMovesThroughTheChooser()
    {
        start({});
        TFSeleccionarCompania dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.DBGrid1->setFocus();
        // Return on the companies grid switches to the locations page and focuses it. Shift+Return
        // goes back.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        QCOMPARE(dialog.PageControl1->currentWidget(), dialog.DBGrid2);
        QVERIFY(dialog.DBGrid2->hasFocus());
        QTest::keyClick(dialog.DBGrid2, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(dialog.DBGrid1->hasFocus());
        // Enter on the companies grid leaves the dialog open. Enter on the locations grid then
        // accepts it.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.DBGrid2, Qt::Key_Enter);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The caption and the code heading show whole.
    void chooserShowsItsTextsWhole()
    {
        start({});
        TFSeleccionarCompania dialog;
        dialog.show();
        // The dialog must be wider than its title's text by more than 100 pixels.
        QVERIFY(dialog.width() > dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100);
        for (DataGrid *grid : {dialog.DBGrid1, dialog.DBGrid2})
            QVERIFY(grid->columnWidth(0) >= grid->horizontalHeader()->sectionSizeHint(0));
    }
};

QTEST_MAIN(TestCompanyChoice)
#include "tst_company_choice.moc"
