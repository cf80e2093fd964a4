#include "app/aplicacion.h"
#include "app/startup.h"
#include "app/menu.h"
#include "app/menuprincipal.h"
#include "app/messagehook.h"
#include "app/hotkey.h"
#include "app/ventanas.h"
#include "data/datamodulo.h"
#include "data/session.h"
#include "data/user_passwords.h"
#include "fixedclock.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/menupath.h"
#include "platform/widgets/navigator.h"
#include "masterdata/defmaestro.h"
#include "projects/defprojectos.h"
#include "queries/conclientes.h"
#include "ui_conclientes.h"
#include "scriptedmessages.h"
#include "security/password.h"
#include "security/seguridad.h"
#include "security/seleccionarcompania.h"
#include "testdatabase.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A working window over the service statuses of the session company, with
// the kinds of controls Enter and the lookup button tell apart.
class VentanaDatos : public MdiForm
{
    Q_OBJECT
public:
    VentanaDatos()
    {
        statuses = new Dataset(FDataModulo().puntoventa(),
                               QStringLiteral("select * from status_servicio where codigo_compania = :cia"
                                              " order by codigo_status_servicio"),
                               this);
        statuses->setParam(QStringLiteral("cia"), session().CiaCodigo);
        statuses->open();
        setNavigatorDataset(statuses);

        auto *layout = new QVBoxLayout(this);
        plain = new QLineEdit;
        plain->setObjectName(QStringLiteral("editclt_codigo"));
        Controls::setLookupCapable(plain);
        second = new QLineEdit;
        bound = new QLineEdit;
        masked = new QLineEdit;
        masked->setInputMask(QStringLiteral("99/99/9999"));
        grid = new DataGrid;
        grid->setDataset(statuses);
        for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(second),
                           static_cast<QWidget *>(bound), static_cast<QWidget *>(masked),
                           static_cast<QWidget *>(grid)})
            layout->addWidget(w);
        auto *binder = new Binder(statuses, this);
        binder->bind(bound, QStringLiteral("descripcion"));
    }
    Dataset *statuses;
    QLineEdit *plain, *second, *bound, *masked;
    DataGrid *grid;
};

class VentanaVacia : public MdiForm
{
    Q_OBJECT
};

} // namespace

// The main window: menu, start-up, exit, message hook, top bar.
class TestMenuPrincipal : public QObject
{
    Q_OBJECT

    using Folder = TestConfig::Folder;
    std::unique_ptr<TestDatabase> fixture;
    std::unique_ptr<TestConfig> config;
    std::unique_ptr<TFDataModulo> dm;
    std::unique_ptr<TFMenuPrincipal> window;
    ScriptedMessages *messages = nullptr;

    // Starts as the program does; the defaults file only when given.
    void start(const QStringList &defaults = {})
    {
        config = std::make_unique<TestConfig>();
        config->write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        if (!defaults.isEmpty())
            config->write(Folder::First, QStringLiteral("default.txt"), defaults);
        dm = std::make_unique<TFDataModulo>();
        dm->DataModuleCreate();
        window = std::make_unique<TFMenuPrincipal>();
        // The company chooser appears when nothing names a company: take what it proposes.
        QTimer acceptor;
        acceptor.setInterval(10);
        connect(&acceptor, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        acceptor.start();
        window->FormCreate();
    }

    // The start-up up to its login: ADMIN belongs to a profile of the module.
    void prepareLogin()
    {
        fixture->exec(QStringLiteral("insert into usuarios_grupo (cia_codigo, mod_codigo, grp_codigo, usr_codigo)"
                                     " values ('01', 'OPE', 'ADMIN', 'ADMIN')"));
        config = std::make_unique<TestConfig>();
        config->write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        dm = std::make_unique<TFDataModulo>();
        dm->DataModuleCreate();
        window = std::make_unique<TFMenuPrincipal>();
    }

    void showWindow()
    {
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QAction *item(const QString &path) const { return MenuPath::item(window->menuBar(), path); }

    // A resource typed in the resources editor and not yet left.
    Dataset &recursoPendiente(int codigo)
    {
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(QStringLiteral("TFdefRecursos")));
        Dataset &recursos = editor->maestro().tabla();
        recursos.insert();
        recursos.setValue(QStringLiteral("codigo_recurso"), codigo);
        recursos.setValue(QStringLiteral("descripcion"), QStringLiteral("Pendiente"));
        return recursos;
    }

    int recursos(const QString &cia, int codigo) const
    {
        return fixture
            ->scalar(QStringLiteral("select count(*) from recurso where codigo_compania = ? and codigo_recurso = ?"),
                     {cia, codigo})
            .toInt();
    }

    // spCiaLoc pressed; the chooser, once shown, gets `answer`.
    void cambiaCompania(const std::function<void(TFSeleccionarCompania &)> &answer)
    {
        bool shown = false;
        QTimer chooser;
        chooser.setInterval(10);
        connect(&chooser, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<TFSeleccionarCompania *>(QApplication::activeModalWidget())) {
                chooser.stop();
                shown = true;
                answer(*dialog);
            }
        });
        chooser.start();
        window->spCiaLoc()->click();
        QVERIFY(shown);
    }

    static void eligeCompania02(TFSeleccionarCompania &dialog)
    {
        const Dataset &companias = FDataModulo().qry_companias();
        for (int i = 0; i < companias.recordCount(); ++i)
            if (companias.valueAt(i, QStringLiteral("cia_codigo")).toString() == u"02")
                dialog.DBGrid1->setCurrentIndex(dialog.DBGrid1->model()->index(i, 0));
        dialog.btnAceptar->click();
    }

    QString fileText(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sin archivo>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<TestDatabase>();
        // No user group for the module: the start-up shows no login (the login has its own tests).
        fixture->exec(QStringLiteral("delete from usuarios_grupo"));
        registerWindows();
        Forms::registerForm(QStringLiteral("TFdefClientes"), [] { return new VentanaVacia; });
        Forms::registerForm(QStringLiteral("TFConClientes"), [] { return new VentanaVacia; });
        Forms::registerForm(QStringLiteral("TFdefStatusServicios"), [] { return new VentanaDatos; });
        Forms::registerForm(QStringLiteral("TFdefStatusFases"), [] { return new VentanaDatos; });
    }
    void cleanupTestCase()
    {
        Forms::unregisterAll();
        fixture.reset();
    }
    void init()
    {
        resetSession();
        messages = &ScriptedMessages::install();
    }
    void cleanup()
    {
        MessageHook::setPhaseMonitor({});
        window.reset();
        dm.reset();
        config.reset();
    }

    // --- the menu

    void menuItemsByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("first top level") << "0" << "Definicin1" << "&Configuración Inicial" << "";
        QTest::newRow("hot key") << "0.0" << "HotKey1" << "Hot Key" << "";
        QTest::newRow("profiles") << "0.2" << "GruposdeUsuarios1" << "Perfiles de Usuarios" << "Ctrl+Alt+U";
        QTest::newRow("last of first menu") << "0.18" << "PlantillaRecurrente1" << "Plantilla Servicios Recurrentes"
                                            << "";
        QTest::newRow("authorization") << "1.7" << "proAutorizacionProjecto" << "Autorización de Projectos"
                                       << "Ctrl+I";
        QTest::newRow("after a separator") << "1.13" << "RequisicindeMateriales1" << "Requisición de Materiales"
                                           << "";
        QTest::newRow("service request") << "1.15" << "SolicituddeServicios1" << "Solicitud de Servicio"
                                         << "Ctrl+S";
        QTest::newRow("last process") << "1.22" << "proCierreServicio" << "Cierre de Solicitud Servicio" << "";
        QTest::newRow("queries") << "2.7" << "Requisiciones1" << "Requisiciones" << "";
        QTest::newRow("last report") << "3.20" << "OtrosCostosyGastos2" << "Otros Costos y Gastos" << "";
        QTest::newRow("guide") << "4" << "GuadeUsuarios1" << "Guía de Usuarios" << "";
        QTest::newRow("exit") << "5" << "Salir1" << "Sa&lir" << "";
    }

    void menuItemsByPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        window = std::make_unique<TFMenuPrincipal>();
        QAction *action = item(path);
        QVERIFY(action);
        QCOMPARE(action->objectName(), name);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    void separatorsCountInPaths()
    {
        window = std::make_unique<TFMenuPrincipal>();
        QStringList separators;
        QList<int> sizes;
        for (const MenuPath::Entry &e : MenuPath::entries(window->menuBar())) {
            if (e.action->isSeparator())
                separators << e.path;
            if (!e.path.contains(u'.'))
                sizes << (e.action->menu() ? int(e.action->menu()->actions().size()) : 0);
        }
        QCOMPARE(separators, (QStringList{"0.1", "0.3", "0.6", "0.10", "0.14", "0.16", "1.1", "1.5", "1.12", "1.18",
                                          "2.1", "2.6", "3.1", "3.8", "3.12", "3.15"}));
        QCOMPARE(sizes, (QList<int>{19, 23, 8, 21, 0, 0}));
    }

    void everyItemWithAWindowOpensIt()
    {
        window = std::make_unique<TFMenuPrincipal>();
        QStringList disabled;
        for (const MenuOption &o : menuOptions())
            if (!o.separador() && *o.ventana && !window->itemMenu(QLatin1String(o.nombre))->isEnabled())
                disabled << QLatin1String(o.nombre);
        QCOMPARE(disabled, QStringList());
        QCOMPARE(window->itemMenu(QStringLiteral("SolicituddeServicios1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(window->itemMenu(QStringLiteral("Salir1"))->isEnabled());
    }

    void userGuideDoesNothing()
    {
        start();
        window->itemMenu(QStringLiteral("GuadeUsuarios1"))->trigger();
        QVERIFY(Forms::openWindows().isEmpty());
        QVERIFY(messages->shown.isEmpty());
    }

    // --- start-up

    void startupWithTheDefaultUser()
    {
        const FixedClock clock(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"),
               QStringLiteral("TECNICO")});
        const Session &s = session();
        QCOMPARE(s.UsrCodigo, QStringLiteral("TECNICO"));
        QVERIFY(!s.UsrAdministrador);
        QCOMPARE(s.ModCodigo, QStringLiteral("OPE"));
        QCOMPARE(s.RecursoUsuario, 1);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Control de Operaciones   [ Aluminios y Cristales Quisqueya, S.R.L. ]"));
        QCOMPARE(window->panel(0)->text(), QStringLiteral("TECNICO"));
        QCOMPARE(window->panel(1)->text(), QStringLiteral("05-marzo-2025"));
        QCOMPARE(window->panel(2)->text(), QStringLiteral("Oficina Principal Santo Domingo"));
        QCOMPARE(window->panel(3)->text(), QString());
        QCOMPARE(window->panel(2)->width(), 400);
        QVERIFY(window->spCiaLoc()->isEnabled()); // two companies to choose from
        QVERIFY(!window->spBuscar()->isEnabled());
        for (QToolButton *button : {window->spCiaLoc(), window->spBuscar(), window->Btn_Salir()})
            QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(button->objectName()));
        QVERIFY(messages->shown.isEmpty());
    }

    void startupWithoutAUser()
    {
        session().RecursoUsuario = 7;
        session().AbiertoDesdeForma = true;
        start();
        QVERIFY(session().UsrCodigo.isEmpty());
        QCOMPARE(session().RecursoUsuario, 0);
        QVERIFY(!session().AbiertoDesdeForma);
        QCOMPARE(window->panel(0)->text(), QString());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Control de Operaciones   [ ")));
    }

    void processTitlesFromTheStatusTables()
    {
        // Company 02 is the session company; its rows are this test's own.
        fixture->exec(QStringLiteral("update status_servicio set descripcion_proceso = '   '"
                                     " where codigo_compania = '02' and codigo_status_servicio = 1"));
        fixture->exec(QStringLiteral("update status_servicio set descripcion_proceso = ' Cierre de Visitas '"
                                     " where codigo_compania = '02' and codigo_status_servicio = 2"));
        fixture->exec(QStringLiteral("delete from status_servicio where codigo_compania = '02'"
                                     " and codigo_status_servicio = 4"));
        fixture->exec(QStringLiteral("update status_projecto set descripcion_proceso = ''"
                                     " where codigo_compania = '02' and codigo_status_projecto = 3"));
        fixture->exec(QStringLiteral("insert into status_projecto (codigo_compania, codigo_status_projecto,"
                                     " descripcion, descripcion_proceso, estado) values ('02', 9, 'Otro', 'Otro', 'A')"));
        start({QStringLiteral("1"), QStringLiteral("02"), QStringLiteral(""), QStringLiteral(""), QString()});
        QCOMPARE(session().CiaCodigo, QStringLiteral("02"));

        const Session &s = session();
        QCOMPARE(s.TituloAutorizacionServicio, QStringLiteral("Autorización de Solicitud Servicio"));
        QCOMPARE(window->itemMenu(QStringLiteral("ProAutorizacionServicio"))->text(),
                 QStringLiteral("Autorización de Solicitud Servicio"));
        QCOMPARE(s.TituloCierreServicio, QStringLiteral(" Cierre de Visitas "));
        QCOMPARE(item(QStringLiteral("1.22"))->text(), QStringLiteral(" Cierre de Visitas "));
        QCOMPARE(s.TituloAnulacionServicio, QStringLiteral("Anulación de Solicitud Servicio"));
        QCOMPARE(s.TituloCancelacionServicio, QStringLiteral("Cancelación de Servicios"));
        QCOMPARE(item(QStringLiteral("1.21"))->text(), QStringLiteral("Cancelación de Servicios"));
        QCOMPARE(s.TituloDetencionProjecto, QStringLiteral("Detención de Projectos"));
        QCOMPARE(s.TituloCierreProjecto, QStringLiteral("Cierre de Proyectos"));
        QCOMPARE(item(QStringLiteral("1.11"))->text(), QStringLiteral("Cierre de Proyectos"));
        QCOMPARE(item(QStringLiteral("1.13"))->text(), QStringLiteral("Requisición de Materiales"));
    }

    void longDateHasSpanishMonths_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("january") << QDate(2024, 1, 9) << "09-enero-2024";
        QTest::newRow("september") << QDate(2023, 9, 30) << "30-septiembre-2023";
        QTest::newRow("december") << QDate(2025, 12, 1) << "01-diciembre-2025";
    }

    void longDateHasSpanishMonths()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(longDateText(date), text);
        QLocale::setDefault(QLocale::system());
    }

    // --- exit

    void exitConfirmation_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("firstHasFile");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("no leaves the file") << false << true << "1\r\n01\r\n01\r\n01\r\n\r\n" << "<sin archivo>";
        QTest::newRow("yes rewrites the first") << true << true << "0\r\n" << "<sin archivo>";
        QTest::newRow("yes writes the second") << true << false << "<sin archivo>" << "0\r\n";
    }

    void exitConfirmation()
    {
        QFETCH(bool, yes);
        QFETCH(bool, firstHasFile);
        QFETCH(QString, first);
        QFETCH(QString, second);
        start(firstHasFile ? QStringList{"1", "01", "01", "01", ""} : QStringList{});
        showWindow();
        messages->answer(yes);
        window->Btn_Salir()->click();
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().kind, QStringLiteral("yesno"));
        QCOMPARE(messages->shown.first().text, QStringLiteral("¿Realmente desea cerrar la aplicación?"));
        QCOMPARE(window->isVisible(), !yes);
        QCOMPARE(fileText(config->folder(Folder::First) + QStringLiteral("default.txt")), first);
        QCOMPARE(fileText(config->folder(Folder::Second) + QStringLiteral("default.txt")), second);
    }

    void exitKeepsTheWindowWhenTheFileCannotBeWritten()
    {
        start();
        // No default.txt in the first folder, and the second cannot be made.
        QFile blocker(config->root() + QStringLiteral("/rivuzo"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        showWindow();
        messages->answer(true);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(messages->shown.size(), 2);
        QCOMPARE(messages->shown.at(1).kind, QStringLiteral("error"));
        QVERIFY(messages->shown.at(1).text.startsWith(
            QStringLiteral("No se puede crear el archivo \"%1default.txt\".").arg(config->folder(Folder::Second))));
    }

    // Leaving the program with a row typed in an open window asks whether to
    // save it: Sí saves (a refused row keeps the program and the window
    // open), No drops it, Cancelar stays.
    void exitAsksAboutThePendingRows_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("answer"); // Messages::Choice
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("Sí, a new resource") << 901 << int(Messages::Choice::Yes) << true << 1 << 2;
        QTest::newRow("Sí, a code already there") << 1 << int(Messages::Choice::Yes) << false << 1 << 3;
        QTest::newRow("No") << 901 << int(Messages::Choice::No) << true << 0 << 2;
        QTest::newRow("Cancelar") << 901 << int(Messages::Choice::Cancel) << false << 0 << 2;
    }

    void exitAsksAboutThePendingRows()
    {
        QFETCH(int, codigo);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"), QString()});
        showWindow();
        recursoPendiente(codigo);
        messages->answer(true); // really close the program
        messages->answer(Messages::Choice(answer));
        QCOMPARE(window->close(), closes);
        QCOMPARE(window->isVisible(), !closes);
        QTEST(int(messages->shown.size()), "shown");
        QCOMPARE(messages->texts().value(1), QStringLiteral("¿Desea guardar los cambios?"));
        QCOMPARE(bool(Forms::instance(QStringLiteral("TFdefRecursos"))), !closes);
        QTEST(recursos(QStringLiteral("01"), codigo), "stored");
        if (messages->shown.size() == 3)
            QCOMPARE(messages->shown.last().kind, QStringLiteral("error"));
        QCOMPARE(fileText(config->folder(Folder::First) + QStringLiteral("default.txt")).left(1),
                 closes ? QStringLiteral("0") : QStringLiteral("1"));
        fixture->exec(QStringLiteral("delete from recurso where codigo_recurso = 901"));
    }

    // After a change of company no window shows the old one: the editor's
    // pending row is saved under the company it was typed for and the
    // editor closes; the profiles follow the new company.
    void companyChangeWithAnEditorOpen()
    {
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"), QString()});
        showWindow();
        AbreForma(QStringLiteral("TFSeguridad"));
        recursoPendiente(902);
        // The description still in its cell editor when the button is pressed.
        DataGrid *grid = qobject_cast<TFdefMaestro *>(Forms::instance(QStringLiteral("TFdefRecursos")))->DBAdvGrid1();
        const QModelIndex celda = grid->model()->index(grid->model()->rowCount() - 1, 1);
        grid->setCurrentIndex(celda);
        grid->edit(celda);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A medio escribir"));
        messages->answer(Messages::Choice::Yes); // save the changes
        cambiaCompania(eligeCompania02);
        QCOMPARE(messages->texts().value(0), QStringLiteral("¿Desea guardar los cambios?"));
        QCOMPARE(session().CiaCodigo, QStringLiteral("02"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Control de Operaciones   [ Climatización del Cibao, S.R.L. ]"));
        QCOMPARE(fixture->scalar(QStringLiteral("select descripcion from recurso where codigo_compania = '01'"
                                                " and codigo_recurso = 902")).toString(),
                 QStringLiteral("A medio escribir"));
        QVERIFY(!Forms::instance(QStringLiteral("TFdefRecursos")));
        auto *perfiles = qobject_cast<TFSeguridad *>(Forms::instance(QStringLiteral("TFSeguridad")));
        QVERIFY(perfiles);
        QCOMPARE(perfiles->tbl_GRUPOS->recordCount(), 1);
        QCOMPARE(perfiles->tbl_GRUPOS->text(QStringLiteral("cia_codigo")), QStringLiteral("02"));

        Dataset &nuevo = recursoPendiente(903);
        nuevo.post();
        QCOMPARE(recursos(QStringLiteral("02"), 903), 1);
        QCOMPARE(recursos(QStringLiteral("01"), 903), 0);
        fixture->exec(QStringLiteral("delete from recurso where codigo_recurso in (902, 903)"));
    }

    // A cancelled change moves nothing: the windows stay, and the profile
    // shown keeps its options once, so it can still be saved.
    void cancelledCompanyChangeKeepsTheProfile()
    {
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"), QString()});
        showWindow();
        auto *perfiles = qobject_cast<TFSeguridad *>(AbreForma(QStringLiteral("TFSeguridad")));
        const QStringList opciones = session().ListaOpcionesMenu;
        QVERIFY(!opciones.isEmpty());
        cambiaCompania([](TFSeleccionarCompania &dialog) { dialog.btnCancelar->click(); });
        QCOMPARE(Forms::instance(QStringLiteral("TFSeguridad")), perfiles);
        QCOMPARE(session().ListaOpcionesMenu, opciones);
        perfiles->tbl_GRUPOS->edit();
        perfiles->tbl_GRUPOS->post();
        QCOMPARE(perfiles->tbl_GRUPOS->state(), Dataset::State::Browse);
        QVERIFY(messages->texts().isEmpty());
    }

    void ctrlF4ClosesTheActiveWindow()
    {
        start();
        showWindow();
        AbreForma(QStringLiteral("TFdefClientes"));
        AbreForma(QStringLiteral("TFConClientes"));
        AbreForma(QStringLiteral("TFdefStatusServicios"));
        const auto active = [this] {
            QMdiSubWindow *sub = window->mdiArea()->activeSubWindow();
            return sub ? sub->widget() : nullptr;
        };
        // Each close brings back the window that was active before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!Forms::instance(QStringLiteral("TFdefStatusServicios")));
        QCOMPARE(active(), Forms::instance(QStringLiteral("TFConClientes")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!Forms::instance(QStringLiteral("TFConClientes")));
        QCOMPARE(active(), Forms::instance(QStringLiteral("TFdefClientes")));
        QVERIFY(active());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(Forms::openWindows().isEmpty());
        QVERIFY(window->isVisible());
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(window->Btn_Salir()->toolTip().contains(QStringLiteral("Ctrl F4")));
    }

    // The login opens centred; Enter moves from the user to the password
    // and Shift+Enter back.
    void enterMovesThroughTheLogin()
    {
        prepareLogin();
        QString afterEnter;
        QString afterShiftEnter;
        QPoint offCentre;
        QTimer login;
        login.setInterval(10);
        connect(&login, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TFPassWord *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow())
                return;
            login.stop();
            offCentre = dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
            dialog->UserName->setFocus();
            QTest::keyClicks(dialog->UserName, QStringLiteral("admin"));
            QTest::keyClick(dialog->UserName, Qt::Key_Return);
            afterEnter = QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
            afterShiftEnter = QApplication::focusWidget()->objectName();
            dialog->CancelBtn->click();
        });
        login.start();
        window->FormCreate();
        fixture->exec(QStringLiteral("delete from usuarios_grupo"));
        QCOMPARE(afterEnter, QStringLiteral("Password"));
        QCOMPARE(afterShiftEnter, QStringLiteral("UserName"));
        QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, qPrintable(QString::number(offCentre.x())));
    }

    // Enter in the password, the login's last field, logs in as OK does;
    // Enter in the user name still moves on to the password.
    void enterInThePasswordLogsIn()
    {
        prepareLogin();
        ponClaveUsuario(dm->puntoventa(), QStringLiteral("ADMIN"), QStringLiteral("CLAVE25"));
        bool stayedOpen = false;
        QTimer dialogs;
        dialogs.setInterval(10);
        connect(&dialogs, &QTimer::timeout, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || !modal->isActiveWindow())
                return;
            auto *dialog = qobject_cast<TFPassWord *>(modal);
            if (!dialog) {
                modal->accept(); // the company chooser, should the user have one
                return;
            }
            dialog->UserName->setFocus();
            QTest::keyClicks(dialog->UserName, QStringLiteral("admin"));
            QTest::keyClick(dialog->UserName, Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("clave25"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (dialog->isVisible()) {
                stayedOpen = true;
                dialog->CancelBtn->click();
            }
        });
        dialogs.start();
        window->FormCreate();
        fixture->exec(QStringLiteral("delete from usuarios_grupo"));
        QVERIFY(!stayedOpen);
        QCOMPARE(session().UsrCodigo, QStringLiteral("ADMIN"));
    }

    // A file dialog's name box is its last edit: Enter saves.
    void enterInAFileDialogAccepts()
    {
        start();
        showWindow();
        QTemporaryDir folder;
        bool stayedOpen = false;
        QTimer dialogs;
        dialogs.setInterval(10);
        connect(&dialogs, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow())
                return;
            dialogs.stop();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QStringLiteral("informe.pdf"));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) {
                stayedOpen = true;
                dialog->reject();
            }
        });
        dialogs.start();
        const QString chosen = QFileDialog::getSaveFileName(window.get(), QStringLiteral("Exportar a PDF"), folder.path(),
                                                            QString(), nullptr, QFileDialog::DontUseNativeDialog);
        QVERIFY(!stayedOpen);
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("informe.pdf"));
    }

    void cierraVentanaClosesTheFrameOrTheActiveWindow()
    {
        start();
        showWindow();
        AbreForma(QStringLiteral("TFdefClientes"));
        window->CierraVentana(); // one window: the application question, answered No
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("¿Realmente desea cerrar la aplicación?")});
        QCOMPARE(Forms::openWindows().size(), 1);
        QVERIFY(window->isVisible());

        AbreForma(QStringLiteral("TFConClientes"));
        window->itemMenu(QStringLiteral("Salir1"))->trigger(); // two: the active one closes
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(Forms::openWindows().size(), 1);
        QVERIFY(!Forms::instance(QStringLiteral("TFConClientes")));
        QVERIFY(Forms::instance(QStringLiteral("TFdefClientes")));
    }

    // --- windows from the menu

    void menuOpensOneInstancePerClassAndRestoresIt()
    {
        start();
        showWindow();
        window->itemMenu(QStringLiteral("Clientes2"))->trigger();
        QWidget *clientes = Forms::instance(QStringLiteral("TFdefClientes"));
        QVERIFY(clientes);
        auto *sub = qobject_cast<QMdiSubWindow *>(clientes->parentWidget());
        sub->showMaximized();
        window->itemMenu(QStringLiteral("Clientes2"))->trigger();
        QCOMPARE(Forms::instance(QStringLiteral("TFdefClientes")), clientes);
        QVERIFY(!sub->isMaximized());
        window->itemMenu(QStringLiteral("Clientes1"))->trigger();
        QCOMPARE(Forms::openWindows().size(), 2);
        QVERIFY(Forms::instance(QStringLiteral("TFConClientes")) != clientes);
    }

    // A window the user's profile hides opens from nowhere: its shortcut
    // button is disabled, a keyboard shortcut or another window asking for it
    // gets the refusal, and the shortcut window stays usable.
    void hiddenWindowsOpenFromNowhere_data()
    {
        QTest::addColumn<QString>("hidden"); // the path the technicians' profile hides
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("opens");
        QTest::newRow("hidden item") << "1.3" << "TFAdministracionProjectos" << "BitBtn6" << false;
        QTest::newRow("hidden menu") << "1" << "TFdefprojectos" << "BitBtn2" << false;
        QTest::newRow("shown") << "" << "TFdefprojectos" << "BitBtn2" << true;
    }

    void hiddenWindowsOpenFromNowhere()
    {
        QFETCH(QString, hidden);
        QFETCH(QString, ventana);
        QFETCH(QString, boton);
        QFETCH(bool, opens);
        const QString shown = QStringLiteral("update accesos_grupo set acg_opciones = 'S' where grp_codigo = 'TECNICOS'"
                                             " and acg_codigo in ('1', '1.3')");
        fixture->exec(shown);
        fixture->exec(QStringLiteral("update accesos_grupo set acg_opciones = 'N' where cia_codigo = '01'"
                                     " and grp_codigo = 'TECNICOS' and acg_codigo = ?"),
                      {hidden});
        fixture->exec(QStringLiteral("insert into usuarios_grupo (cia_codigo, mod_codigo, grp_codigo, usr_codigo)"
                                     " values ('01', 'OPE', 'TECNICOS', 'TECNICO')"));
        const auto restore = qScopeGuard([&] {
            fixture->exec(QStringLiteral("delete from usuarios_grupo"));
            fixture->exec(shown);
            fixture->exec(QStringLiteral("update accesos_grupo set acg_opciones = 'N' where grp_codigo = 'TECNICOS'"
                                         " and acg_codigo = '1.3'"));
        });
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"),
               QStringLiteral("TECNICO")});
        showWindow();

        window->itemMenu(QStringLiteral("HotKey1"))->trigger();
        auto *hotkey = qobject_cast<TFhotkey *>(Forms::instance(QStringLiteral("TFhotkey")));
        QVERIFY(hotkey);
        QCOMPARE(hotkey->boton(boton)->isEnabled(), opens);
        QVERIFY(hotkey->boton(QStringLiteral("BitBtn1"))->isEnabled()); // Clientes stays at hand
        QVERIFY(guarded([&] { AbreForma(ventana); }) == opens);
        QCOMPARE(Forms::instance(ventana) != nullptr, opens);
        QCOMPARE(messages->texts(),
                 opens ? QStringList() : QStringList{QStringLiteral("Usted no tiene acceso a esta Operación!!!")});
        QVERIFY(Forms::instance(QStringLiteral("TFhotkey")));
        if (!opens) {
            // Ctrl+I, the authorization's shortcut, under a hidden menu or beside a hidden item
            messages->shown.clear();
            QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
            QCOMPARE(Forms::instance(QStringLiteral("TFproAutorizacionProjectos")) != nullptr, hidden != u"1");
            QCOMPARE(messages->texts(), hidden == u"1" ? QStringList{QStringLiteral("Usted no tiene acceso a esta Operación!!!")}
                                                       : QStringList());
        }
    }

    // A technician whose profile hides "Solicitud de Servicio" and "Monitoreo
    // de Projectos": asking for them from the client query, or with their
    // shortcuts, is refused with a word, and what the query handed over for
    // them is not taken by the project editor opened next.
    void refusedWindowsLeaveNoHandOverAndSayWhy()
    {
        const QString hide = QStringLiteral("update accesos_grupo set acg_opciones = ? where cia_codigo = '01'"
                                            " and grp_codigo = 'TECNICOS' and acg_codigo in ('1.15', '2.2')");
        fixture->exec(hide, {QStringLiteral("N")});
        fixture->exec(QStringLiteral("insert into usuarios_grupo (cia_codigo, mod_codigo, grp_codigo, usr_codigo)"
                                     " values ('01', 'OPE', 'TECNICOS', 'TECNICO')"));
        Forms::registerForm<TFConClientes>();
        const auto restore = qScopeGuard([&] {
            Forms::registerForm(QStringLiteral("TFConClientes"), [] { return new VentanaVacia; });
            fixture->exec(QStringLiteral("delete from usuarios_grupo"));
            fixture->exec(hide, {QStringLiteral("S")});
        });
        start({QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"),
               QStringLiteral("TECNICO")});
        showWindow();
        const QString sinAcceso = QStringLiteral("Usted no tiene acceso a esta Operación!!!");

        window->itemMenu(QStringLiteral("Clientes1"))->trigger();
        auto *consulta = qobject_cast<TFConClientes *>(Forms::instance(QStringLiteral("TFConClientes")));
        QVERIFY(consulta);
        QVERIFY(!consulta->qryBuscar().isEmpty());
        consulta->ui().Button2->click(); // "Nuevo Servicio"
        consulta->ui().BitBtn2->click(); // "Ver Proyectos"
        QCOMPARE(messages->texts(), QStringList(2, sinAcceso));
        QVERIFY(session().ClienteTraspaso.isEmpty());
        QVERIFY(!session().AbiertoDesdeForma);

        window->itemMenu(QStringLiteral("Projectos1"))->trigger();
        auto *proyectos = qobject_cast<TFdefprojectos *>(Forms::instance(QStringLiteral("TFdefprojectos")));
        QVERIFY(proyectos);
        QVERIFY(proyectos->editor().projecto().text(QStringLiteral("codigo_cliente")).trimmed().isEmpty());

        // Ctrl+S and Ctrl+Alt+U: the shortcuts of the hidden "Solicitud de
        // Servicio" and "Perfiles de Usuarios"
        messages->shown.clear();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(messages->texts(), QStringList(2, sinAcceso));
        QVERIFY(!Forms::instance(QStringLiteral("TFProSolicitudServicio")));
        QVERIFY(!Forms::instance(QStringLiteral("TFSeguridad")));
    }

    void navigatorFollowsTheActiveWindow()
    {
        start();
        showWindow();
        Navigator *nav = window->gbl_Toolbar();
        QVERIFY(!nav->dataset());
        window->itemMenu(QStringLiteral("StatusServicios1"))->trigger();
        auto *first = static_cast<VentanaDatos *>(Forms::instance(QStringLiteral("TFdefStatusServicios")));
        QCOMPARE(nav->dataset(), first->statuses);
        nav->button(Navigator::Next)->click();
        QCOMPARE(first->statuses->currentIndex(), 1);

        window->itemMenu(QStringLiteral("StatusFases1"))->trigger();
        auto *second = static_cast<VentanaDatos *>(Forms::instance(QStringLiteral("TFdefStatusFases")));
        QCOMPARE(nav->dataset(), second->statuses);
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
        QCOMPARE(nav->dataset(), first->statuses);

        first->parentWidget()->close(); // the other window becomes the active one
        QCOMPARE(nav->dataset(), second->statuses);
        second->parentWidget()->close();
        QVERIFY(!nav->dataset());
        QVERIFY(!nav->button(Navigator::Next)->isEnabled());
    }

    // --- focus, Enter and the lookup button

    void enterActsAsTabOnlyInPlainEditsAndDataGrids()
    {
        start();
        showWindow();
        window->itemMenu(QStringLiteral("StatusServicios1"))->trigger();
        auto *form = static_cast<VentanaDatos *>(Forms::instance(QStringLiteral("TFdefStatusServicios")));

        form->plain->setFocus();
        QTest::keyClick(form->plain, Qt::Key_Return);
        QVERIFY(form->second->hasFocus());
        QTest::keyClick(form->second, Qt::Key_Enter, Qt::ShiftModifier);
        QVERIFY(form->plain->hasFocus());

        form->bound->setFocus();
        QTest::keyClick(form->bound, Qt::Key_Return);
        QVERIFY(form->bound->hasFocus());
        form->masked->setFocus();
        QTest::keyClick(form->masked, Qt::Key_Return);
        QVERIFY(form->masked->hasFocus());

        form->grid->setFocus();
        form->grid->setCurrentIndex(form->grid->model()->index(0, 0));
        QTest::keyClick(form->grid, Qt::Key_Return);
        QVERIFY(form->grid->hasFocus());
        QCOMPARE(form->grid->currentIndex().column(), 1);
        form->grid->setEnterAsTab(false);
        QTest::keyClick(form->grid, Qt::Key_Return);
        QCOMPARE(form->grid->currentIndex().column(), 1);
    }

    void lookupButtonFollowsTheFocus()
    {
        start();
        showWindow();
        window->itemMenu(QStringLiteral("StatusServicios1"))->trigger();
        auto *form = static_cast<VentanaDatos *>(Forms::instance(QStringLiteral("TFdefStatusServicios")));
        form->plain->setFocus();
        QCOMPARE(session().ControlActivo.data(), form->plain);
        QVERIFY(window->spBuscar()->isEnabled());
        form->second->setFocus();
        QVERIFY(!window->spBuscar()->isEnabled());
        QCOMPARE(session().ControlActivo.data(), form->second);
    }

    // --- the message hook's phase monitor point

    void phaseMonitorRefreshesEveryThreeMinutesOfTheHour_data()
    {
        QTest::addColumn<int>("lastRefresh");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("58 then 1") << 58 << 1 << true;
        QTest::newRow("7 then 10") << 7 << 10 << true;
        QTest::newRow("7 then 9") << 7 << 9 << false;
        QTest::newRow("58 then 59") << 58 << 59 << false;
        QTest::newRow("same minute") << 20 << 20 << false;
    }

    void phaseMonitorRefreshesEveryThreeMinutesOfTheHour()
    {
        QFETCH(int, lastRefresh);
        QFETCH(int, minute);
        QFETCH(bool, refreshed);
        start();
        int searches = 0;
        QString clock;
        MessageHook::setPhaseMonitor({[&](const QString &time) { clock = time; },
                                      [&] {
                                          ++searches;
                                          session().MinutoRefresco = Clock::time().minute();
                                      }});
        const FixedClock now(QDateTime(QDate(2025, 3, 5), QTime(10, minute, 15)));

        QEvent nudge(QEvent::User);
        QCoreApplication::sendEvent(window.get(), &nudge); // not the monitor's turn
        QCOMPARE(searches, 0);
        QVERIFY(clock.isEmpty());

        session().FormaActiva = QStringLiteral("fconmonitoreofases");
        session().MinutoRefresco = lastRefresh;
        QCoreApplication::sendEvent(window.get(), &nudge);
        QCoreApplication::sendEvent(window.get(), &nudge);
        QCOMPARE(searches, refreshed ? 1 : 0);
        QCOMPARE(clock, QStringLiteral("10:%1:15").arg(minute, 2, 10, QLatin1Char('0')));
    }

    void minutesCountModuloTheHour_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("minutes");
        QTest::newRow("forward") << 7 << 10 << 3;
        QTest::newRow("over the hour") << 58 << 1 << 3;
        QTest::newRow("an hour away is nothing") << 15 << 15 << 0;
        QTest::newRow("one before") << 15 << 14 << 59;
    }

    void minutesCountModuloTheHour()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, minutes);
        QCOMPARE(minutesSince(from, to), minutes);
    }

    // --- errors thrown by handlers

    void errorsOfHandlersStopAtTheEvent_data()
    {
        QTest::addColumn<bool>("refusal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refusal") << true << "Proceso no permitido.";
        QTest::newRow("other failure") << false << "falla interna";
    }

    // The last resort for a handler that lets an error out: the event that
    // ran it ends and the error is shown. (Thrown straight from an event
    // handler here: one thrown in a slot would unwind through Qt's frames.)
    void errorsOfHandlersStopAtTheEvent()
    {
        QFETCH(bool, refusal);
        QFETCH(QString, shown);
        struct Failing : QObject
        {
            bool refusal = false;
            bool event(QEvent *e) override
            {
                if (e->type() != QEvent::User)
                    return QObject::event(e);
                if (refusal)
                    throw UserError(QStringLiteral("Proceso no permitido."));
                throw std::runtime_error("falla interna");
            }
        } handler;
        handler.refusal = refusal;
        QEvent event(QEvent::User);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("catch it in its handler")));
        QVERIFY(!QCoreApplication::sendEvent(&handler, &event));
        QCOMPARE(messages->texts(), QStringList{shown});
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("catch it in its handler")));
        QCoreApplication::sendEvent(&handler, &event);
        QCOMPARE(messages->shown.size(), 2);
    }
};

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TestMenuPrincipal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menuprincipal.moc"
