/*
 * Tests menu permissions against a MenuWindow that is rebuilt for every test. The areas covered
 * are the option-list entries of the form path[caption]mark, listing a menu into
 * session().ListaOpcionesMenu, hiding the whole menu, and applying access rows of path and option
 * to show or hide items. It also covers loading a user's rows from the database by company and
 * module. The fixture is built once with ADMIN added to TECNICOS in OPE, so ADMIN holds two
 * disagreeing profiles. Most checks compare window->hidden(), the paths of hidden items, with an
 * expected list.
 */
#include "securityfixture.h"

#include "platform/widgets/controls.h"
#include "security/permissions.h"

#include <QMenu>
#include <QtTest>

using Filas = QList<Acceso>;
Q_DECLARE_METATYPE(Filas)

namespace {

// The items the demo profile TECNICOS hides.
const QStringList TecnicosOculta{"0.2", "1.3", "1.10", "1.11", "1.16", "1.20"};

} // namespace

// Menu permissions: the option list, the paths, hiding the menu and applying
// a user's profiles to it.
class TestPermissions : public QObject
{
    Q_OBJECT

    std::unique_ptr<SecurityFixture> fx;
    // Created in init and destroyed in cleanup, so items hidden by one test never carry over to
    // the next.
    std::unique_ptr<MenuWindow> window;

    // Counts every entry MenuPath lists, separators and top-level menus included; the tests use it
    // as the "everything" count.
    int menuEntries() const { return int(MenuPath::entries(window->menuBar()).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // ADMIN in TECNICOS too: two profiles that disagree on six items.
        fx = std::make_unique<SecurityFixture>(QStringList{QStringLiteral(
            "insert into usuarios_grupo (cia_codigo, mod_codigo, grp_codigo, usr_codigo)"
            " values ('01', 'OPE', 'TECNICOS', 'ADMIN')")});
    }
    void init()
    {
        fx->start();
        window = std::make_unique<MenuWindow>();
    }
    void cleanup() { window.reset(); }
    void cleanupTestCase() { fx.reset(); }

    // --- the option list

    void entryParts_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("marca");
        QTest::newRow("item") << "1.13[Requisición de Materiales]S" << "1.13" << "Requisición de Materiales" << "S";
        QTest::newRow("hidden") << "0.2[Perfiles de Usuarios]N" << "0.2" << "Perfiles de Usuarios" << "N";
        QTest::newRow("separator") << "0.10[-]S" << "0.10" << "-" << "S";
        QTest::newRow("top level") << "1[Procesos]S" << "1" << "Procesos" << "S";
        QTest::newRow("quote") << "1.11[Cierre d'Obras]S" << "1.11" << "Cierre d'Obras" << "S";
    }

    void entryParts()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, ruta);
        QFETCH(QString, titulo);
        QFETCH(QString, marca);
        QCOMPARE(ListaOpciones::ruta(entrada), ruta);
        QCOMPARE(ListaOpciones::titulo(entrada), titulo);
        QCOMPARE(ListaOpciones::marca(entrada), marca);
        // Building an entry from its three parts must give back the original text, and conMarca
        // must change only the trailing mark; the quote row shows an apostrophe passes through
        // unchanged.
        QCOMPARE(ListaOpciones::entrada(ruta, titulo, marca), entrada);
        const QString otra = marca == u"S" ? QStringLiteral("N") : QStringLiteral("S");
        QCOMPARE(ListaOpciones::conMarca(entrada, otra), ListaOpciones::entrada(ruta, titulo, otra));
    }

    // One entry per item in menu order, separators and top-level menus
    // included, captions without their "&".
    void optionListOfTheMenu()
    {
        CargaOpcionesMenu(window->menuBar());
        const QStringList &lista = session().ListaOpcionesMenu;
        // One entry per item: the list length equals menuEntries, and separators appear with "-"
        // as their caption.
        QCOMPARE(lista.size(), menuEntries());
        QCOMPARE(lista.first(), QStringLiteral("0[Configuración Inicial]S"));
        QCOMPARE(lista.at(1), QStringLiteral("0.0[Hot Key]S"));
        QCOMPARE(lista.at(2), QStringLiteral("0.1[-]S"));
        QVERIFY(lista.contains(QStringLiteral("1.13[Requisición de Materiales]S")));
        QVERIFY(lista.contains(QStringLiteral("1.15[Solicitud de Servicio]S")));
        QCOMPARE(lista.last(), QStringLiteral("5[Salir]S"));

        // The items of one menu only, their paths from the menu's.
        session().ListaOpcionesMenu.clear();
        // Listing starts from menu "2" instead of the bar: eight entries, each path prefixed with
        // "2.".
        CargaOpcionesMenu(window->item(QStringLiteral("2")));
        QCOMPARE(session().ListaOpcionesMenu.first(), QStringLiteral("2.0[Clientes]S"));
        QCOMPARE(session().ListaOpcionesMenu.size(), 8);
        // RutaMenu joins the parent action's path and the given index with a dot, at any depth.
        QCOMPARE(RutaMenu(window->item(QStringLiteral("1")), QStringLiteral("13")), QStringLiteral("1.13"));
        QCOMPARE(RutaMenu(window->item(QStringLiteral("3.20")), QStringLiteral("0")), QStringLiteral("3.20.0"));
    }

    // --- hiding the whole menu

    void hideMenu()
    {
        // The lookup tag exempts this item from OcultaOpcionesMenu; the expected list below leaves
        // out only "4" itself.
        QAction *kept = window->item(QStringLiteral("4"));
        Controls::setTag(kept, Controls::LookupTag);
        // A profile's entries in the shared list, one of them stale.
        session().ListaOpcionesMenu =
            QStringList{QStringLiteral("9.9[Vieja]S"), QStringLiteral("0[Configuración Inicial]S")};
        OcultaOpcionesMenu(window->menuBar());
        // The shared list is the profiles editor's: it gains nothing.
        QCOMPARE(session().ListaOpcionesMenu,
                 (QStringList{QStringLiteral("9.9[Vieja]S"), QStringLiteral("0[Configuración Inicial]S")}));
        QStringList expected;
        for (const MenuPath::Entry &e : MenuPath::entries(window->menuBar()))
            if (e.path != u"4")
                expected << e.path;
        QCOMPARE(window->hidden(), expected);
    }

    // --- applying rows

    void applyRows_data()
    {
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QStringList>("ocultos");
        // A top-level N hides that menu's entry alone; the menu's items stay out of the hidden
        // list.
        QTest::newRow("top-level N hides the menu") << Filas{{"2", "N"}} << QStringList{"2"};
        QTest::newRow("last row wins: hidden") << Filas{{"1.15", "S"}, {"1.15", "N"}} << QStringList{"1.15"};
        QTest::newRow("last row wins: shown") << Filas{{"1.15", "N"}, {"1.15", "S"}} << QStringList();
        // A row naming a missing menu stops processing: rows before it apply, rows after it are
        // ignored.
        QTest::newRow("no such menu stops there")
            << Filas{{"1.13", "N"}, {"7.1", "N"}, {"1.15", "N"}} << QStringList{"1.13"};
        QTest::newRow("no such item stops there") << Filas{{"0.19", "N"}, {"1.15", "N"}} << QStringList();
        QTest::newRow("not a number stops there") << Filas{{"1.x", "N"}, {"1.15", "N"}} << QStringList();
        QTest::newRow("separator") << Filas{{"1.1", "N"}} << QStringList{"1.1"};
        // Only an exact "S" shows; lower-case "n" and an empty option both hide.
        QTest::newRow("anything but S hides") << Filas{{"3.2", "n"}, {"3.3", ""}} << QStringList{"3.2", "3.3"};
    }

    void applyRows()
    {
        QFETCH(Filas, filas);
        QFETCH(QStringList, ocultos);
        aplicaFilasAcceso(window->menuBar(), filas);
        QCOMPARE(window->hidden(), ocultos);
    }

    // Items no row names keep what they were: hidden after the menu was.
    void itemsWithoutRowKeepTheirState()
    {
        // Rows that show "1" and "1.15" make them visible, while "1.13", named by no row, stays
        // hidden from the earlier OcultaOpcionesMenu.
        OcultaOpcionesMenu(window->menuBar());
        aplicaFilasAcceso(window->menuBar(), Filas{{"1", "S"}, {"1.15", "S"}});
        QVERIFY(window->item(QStringLiteral("1"))->isVisible());
        QVERIFY(window->item(QStringLiteral("1.15"))->isVisible());
        QVERIFY(!window->item(QStringLiteral("1.13"))->isVisible());
    }

    // --- a user's profiles

    void userProfiles_data()
    {
        QTest::addColumn<QString>("cia");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("ocultos"); // empty: every item shown; "*": all hidden
        // TECNICO in company 01 gets exactly the TECNICOS profile; the rows below show that being
        // in no profile of the company hides every entry.
        QTest::newRow("one profile") << "01" << "TECNICO" << TecnicosOculta;
        QTest::newRow("another company") << "02" << "ADMIN" << QStringList();
        QTest::newRow("in no profile of the company") << "02" << "TECNICO" << QStringList{"*"};
        // A user code containing a quote must query cleanly and, matching no user, hide
        // everything.
        QTest::newRow("unknown user, quoted") << "01" << "O'BRIEN" << QStringList{"*"};
    }

    void userProfiles()
    {
        QFETCH(QString, cia);
        QFETCH(QString, usuario);
        QFETCH(QStringList, ocultos);
        session().CiaCodigo = cia;
        AplicaAccesos(usuario, window->menuBar());
        if (ocultos == QStringList{"*"})
            QCOMPARE(window->hidden().size(), menuEntries());
        else
            QCOMPARE(window->hidden(), ocultos);
    }

    // Two profiles that disagree: the row the database returns last decides.
    void twoProfilesDisagree()
    {
        session().CiaCodigo = QStringLiteral("01");
        // Two profiles each return one row per menu entry, hence twice menuEntries rows.
        const Filas filas = accesosDeUsuario(fx->dm->puntoventa(), QStringLiteral("01"), QStringLiteral("OPE"),
                                             QStringLiteral("ADMIN"));
        QCOMPARE(filas.size(), 2 * menuEntries());
        QHash<QString, QString> last;
        // Replays the rows in the order returned, keeping the last option per path, to predict
        // what AplicaAccesos will hide.
        for (const Acceso &fila : filas)
            last.insert(fila.ruta, fila.opciones);
        QStringList expected;
        for (const MenuPath::Entry &e : MenuPath::entries(window->menuBar()))
            if (last.value(e.path) != u"S")
                expected << e.path;
        AplicaAccesos(QStringLiteral("ADMIN"), window->menuBar());
        QCOMPARE(window->hidden(), expected);
        // Every path left hidden is one that TECNICOS hides, so the disagreement is only over
        // those six items.
        for (const QString &path : expected)
            QVERIFY(TecnicosOculta.contains(path));
    }

    // A hidden item cannot be reached: not through its shortcut either, nor
    // through the shortcut of an item of a hidden menu.
    void hiddenItemsShortcuts_data()
    {
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("runs");
        QTest::newRow("shown") << Filas{{"0.2", "S"}} << "0.2" << QKeySequence(QStringLiteral("Ctrl+Alt+U")) << true;
        QTest::newRow("hidden") << Filas{{"0.2", "N"}} << "0.2" << QKeySequence(QStringLiteral("Ctrl+Alt+U")) << false;
        QTest::newRow("menu hidden") << Filas{{"1", "N"}} << "1.15" << QKeySequence(QStringLiteral("Ctrl+S")) << false;
        QTest::newRow("hidden, then shown") << Filas{{"1.7", "N"}, {"1.7", "S"}} << "1.7"
                                            << QKeySequence(QStringLiteral("Ctrl+I")) << true;
    }

    void hiddenItemsShortcuts()
    {
        QFETCH(Filas, filas);
        QFETCH(QString, path);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, runs);
        // The window must be shown and active for the key sequence to reach its shortcuts.
        window->resize(600, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        aplicaFilasAcceso(window->menuBar(), filas);
        QAction *item = window->item(path);
        QSignalSpy triggered(item, &QAction::triggered);
        QTest::keySequence(window.get(), shortcut);
        QCOMPARE(triggered.size(), runs ? 1 : 0);
        // A hidden item is also disabled and a shown one enabled; in the "menu hidden" row this
        // holds for 1.15 too, whose shortcut does not fire.
        QCOMPARE(item->isEnabled(), item->isVisible());
    }
};

QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
