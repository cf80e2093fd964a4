/*
 * Tests the profiles editor window and the save and delete functions behind it, against a database
 * that SecurityFixture prepares, plus a profile VACIO with no option rows. Window tests drive the
 * window through tbl_GRUPOS (locate, insert, post, remove, cancel). They check its tree, its
 * option list, the session's option list and the rows in grupos, usuarios_grupo and accesos_grupo.
 * Other tests call guardaPerfil and borraPerfil directly with a PerfilLeido read earlier, so a
 * write is refused with the Stale message when another workstation changed the stored profile in
 * between. init builds the fixture, the menu and the window for each test, and cleanup destroys
 * them in reverse.
 */
#include "securityfixture.h"
#include "workstations.h"

#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "security/permissions.h"
#include "security/profiles.h"
#include "security/seguridad.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include <latch>

using Parents = QList<int>;

namespace {

// The exact message the tests expect whenever a save or delete is refused because the stored
// profile no longer matches what was read; it is compared verbatim, so it must match the text the
// refusing code raises.
const QString Stale = QStringLiteral("El perfil fue modificado o borrado por otro usuario. Por favor verifique.");

ClavePerfil keyOf(const QString &grp)
{
    // Every profile used here belongs to company "01" and module "OPE"; only the group code
    // varies.
    return {QStringLiteral("01"), QStringLiteral("OPE"), grp};
}

// A stored profile as the editor reads it: its row and its options.
PerfilLeido readProfile(const QSqlDatabase &db, const QString &grp)
{
    // The query result is not checked: for an unknown group, next() fails and value() gives
    // invalid QVariants, so the profile comes back with an empty description and state.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select grp_descripcion, grp_estado from grupos where cia_codigo = '01'"
                             " and mod_codigo = 'OPE' and grp_codigo = ?"));
    q.addBindValue(grp);
    q.exec();
    q.next();
    const ClavePerfil key = keyOf(grp);
    // The third part repeats the key with the description and state as raw QVariants, beside the
    // typed Perfil and the options read through opcionesPerfil.
    return {Perfil{key, q.value(0).toString(), q.value(1).toString()}, opcionesPerfil(db, key),
            {key.cia, key.mod, key.grp, q.value(0), q.value(1)}};
}

// Everything stored of a profile: its row, its members and its option rows.
QStringList storedProfile(const QSqlDatabase &db, const QString &grp)
{
    // The three queries filter on the group code alone and run in a fixed order: the group row as
    // "description|state", then members by user code, then options as "path|caption|flag" in text
    // order of the paths. One list comparison therefore catches a change in any of the three
    // tables, e.g. {"Dos|I", "0|A|N", "0.0|B|S", ...}.
    QStringList rows;
    for (const QString &sql :
         {QStringLiteral("select grp_descripcion || '|' || grp_estado from grupos where grp_codigo = ?"),
          QStringLiteral("select usr_codigo from usuarios_grupo where grp_codigo = ? order by usr_codigo"),
          QStringLiteral("select acg_codigo || '|' || acg_descripcion || '|' || acg_opciones from accesos_grupo"
                         " where grp_codigo = ? order by acg_codigo")}) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(grp);
        q.exec();
        while (q.next())
            rows << q.value(0).toString();
    }
    return rows;
}

// The option list with the option at `ruta` ticked ("S") or not ("N").
QStringList withFlag(QStringList opciones, const QString &ruta, const QString &marca)
{
    // The list arrives by value, so the caller's copy is untouched. Each entry whose path equals
    // ruta gets the new flag; an empty or unknown ruta changes nothing, which the concurrency test
    // relies on when B ticks no option.
    for (QString &entrada : opciones)
        if (ListaOpciones::ruta(entrada) == ruta)
            entrada = ListaOpciones::conMarca(entrada, marca);
    return opciones;
}

} // namespace

// The profiles editor: the tree of a profile's options, saving and deleting
// profiles with their options and members.
class TestSeguridad : public QObject
{
    Q_OBJECT

    std::unique_ptr<SecurityFixture> fx;
    // Its menu bar defines the options a profile can hold; the window is given it in open().
    std::unique_ptr<MenuWindow> menu;
    std::unique_ptr<TFSeguridad> window;

    // A profile saved in full stores one accesos_grupo row per entry found here, so tests compare
    // row counts against this number.
    int menuEntries() const { return int(MenuPath::entries(menu->menuBar()).size()); }

    void open()
    {
        // A fresh window per test; the menu bar is handed over before show().
        window = std::make_unique<TFSeguridad>();
        window->setMenu(menu->menuBar());
        window->show();
    }

    void showProfile(const QString &grp)
    {
        // On failure QVERIFY only returns from this helper; the calling test goes on, and its
        // later checks then fail.
        QVERIFY(window->tbl_GRUPOS->locate({QStringLiteral("grp_codigo")}, {grp}));
    }

    QTreeWidgetItem *topNode(const QString &text) const
    {
        // Without Qt::MatchRecursive only top-level items are searched, in column 0. A missing
        // text yields nullptr, which callers pass straight to setCurrentItem.
        const auto found = window->TreeView1->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The stored options of a profile: path -> caption + flag.
    QMap<QString, QString> stored(const QString &grp) const
    {
        // Unlike storedProfile this also filters on company "01" and module "OPE". Rows are keyed
        // by path, so the map iterates in text order ("1.10" before "1.2").
        QSqlQuery q(fx->dm->puntoventa());
        q.prepare(QStringLiteral("select acg_codigo, acg_descripcion, acg_opciones from accesos_grupo"
                                 " where cia_codigo = '01' and mod_codigo = 'OPE' and grp_codigo = ?"));
        q.addBindValue(grp);
        q.exec();
        QMap<QString, QString> rows;
        while (q.next())
            rows.insert(q.value(0).toString(), q.value(1).toString() + u'|' + q.value(2).toString());
        return rows;
    }

    int count(const QString &table, const QString &grp) const
    {
        // The table name is spliced into the SQL text, so only literal table names may be passed;
        // only grp_codigo filters, across every company and module.
        return fx->db.scalar(QStringLiteral("select count(*) from %1 where grp_codigo = ?").arg(table), {grp}).toInt();
    }

    // A new profile through the window, saved without touching its options.
    bool newProfile(const QString &grp)
    {
        // Only the code and description are typed; the state is whatever the insert leaves, stored
        // as "A" in newProfileStoresEveryItem.
        window->tbl_GRUPOS->insert();
        window->DBEdit10->setText(grp);
        window->DBEdit11->setText(QStringLiteral("Perfil ") + grp);
        // Returns what guarded reports, false when the post fails.
        return guarded([this] { window->tbl_GRUPOS->post(); });
    }

private Q_SLOTS:
    void init()
    {
        // VACIO is added beside the fixture's own profiles so there is one profile with no option
        // rows.
        fx = std::make_unique<SecurityFixture>(QStringList{QStringLiteral(
            "insert into grupos (cia_codigo, mod_codigo, grp_codigo, grp_descripcion, grp_estado)"
            " values ('01', 'OPE', 'VACIO', 'Sin opciones', 'I')")});
        fx->start();
        menu = std::make_unique<MenuWindow>();
        // The window needs the menu, so it is opened last.
        open();
    }
    void cleanup()
    {
        // Reverse of creation: the window goes before the menu whose bar it was given, and both go
        // before the fixture that owns the database.
        window.reset();
        menu.reset();
        fx.reset();
    }

    void treeParents_data()
    {
        // Each option is "path[caption]flag". padres lists, per entry, the index of its parent
        // entry, or -1 at top level; e.g. in the first row "1.0" at index 4 has parent 3, the
        // entry "1".
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<Parents>("padres");
        QTest::newRow("menus and items") << QStringList{"0[A]S", "0.0[B]S", "0.1[-]S", "1[C]S", "1.0[D]S"}
                                         << Parents{-1, 0, 0, -1, 3};
        // "0.10" sits between "0.0" and "0.2" in text order, yet all three get parent 0: the
        // parent depends on the path's depth, not on numeric order.
        QTest::newRow("text order of the paths") << QStringList{"0[A]S", "0.0[B]S", "0.10[C]S", "0.2[D]S"}
                                                 << Parents{-1, 0, 0, 0};
        QTest::newRow("deeper and back") << QStringList{"0[A]S", "0.0[B]S", "0.0.0[C]S", "0.1[D]S", "1[E]S"}
                                         << Parents{-1, 0, 1, 0, -1};
        QTest::newRow("back two levels goes up one")
            << QStringList{"0[A]S", "0.0[B]S", "0.0.0[C]S", "0.0.0.0[D]S", "0.1[E]S"} << Parents{-1, 0, 1, 2, 1};
        // No options give no parents, not a failure.
        QTest::newRow("empty") << QStringList() << Parents();
    }

    void treeParents()
    {
        QFETCH(QStringList, opciones);
        QFETCH(Parents, padres);
        // padresArbol is checked on its own, without the window.
        QCOMPARE(padresArbol(opciones), padres);
    }

    void showsTheProfile()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Seguridad del Sistema"));
        showProfile(QStringLiteral("TECNICOS"));
        // Six top-level menus come from the profile's options.
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
        QTreeWidgetItem *procesos = topNode(QStringLiteral("Procesos"));
        QVERIFY(procesos);
        QCOMPARE(procesos->childCount(), 23);
        window->TreeView1->setCurrentItem(procesos);
        // Selecting a tree node fills ListView1 with that node's 23 items.
        QCOMPARE(window->ListView1->topLevelItemCount(), 23);
        // Text order of the paths: 1.0, 1.1, 1.10, 1.11, 1.12, ...
        QCOMPARE(window->ListView1->topLevelItem(2)->text(0), QStringLiteral("Anulación de Proyectos"));
        // Index 2 is path "1.10", not ticked for TECNICOS.
        QCOMPARE(window->ListView1->topLevelItem(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(window->ListView1->topLevelItem(0)->checkState(0), Qt::Checked);
        // TECNICOS has one member in the grid.
        QCOMPARE(window->DBGrid1->model()->rowCount(), 1);
        // Button 0 stands for state "A"; VACIO, stored with "I", shows button 1 below.
        QVERIFY(window->DBRadioGroup1->button(0)->isChecked());

        showProfile(QStringLiteral("VACIO"));
        QCOMPARE(window->TreeView1->topLevelItemCount(), 0);
        QCOMPARE(window->ListView1->topLevelItemCount(), 0);
        QVERIFY(window->DBRadioGroup1->button(1)->isChecked());
        // The session's option list follows the shown profile, so a profile without options
        // empties it.
        QVERIFY(session().ListaOpcionesMenu.isEmpty());
    }

    // A new profile saved as it comes stores every menu item, shown.
    void newProfileStoresEveryItem()
    {
        QVERIFY(newProfile(QStringLiteral("NUEVO")));
        const QMap<QString, QString> rows = stored(QStringLiteral("NUEVO"));
        // One stored row per menu entry, every one ticked "S".
        QCOMPARE(rows.size(), menuEntries());
        for (const QString &row : rows)
            QVERIFY2(row.endsWith(u"|S"), qPrintable(row));
        QCOMPARE(rows.value(QStringLiteral("0")), QStringLiteral("Configuración Inicial|S"));
        // Separators ("-") are stored like any other item.
        QCOMPARE(rows.value(QStringLiteral("0.1")), QStringLiteral("-|S"));
        QCOMPARE(rows.value(QStringLiteral("5")), QStringLiteral("Salir|S"));
        // Company, module and state run together: "01" + "OPE" + "A".
        QCOMPARE(fx->db.scalar(QStringLiteral("select cia_codigo || mod_codigo || grp_estado from grupos"
                                              " where grp_codigo = 'NUEVO'")).toString(),
                 QStringLiteral("01OPEA"));
        // After the save the tree is built again, with the same six menus.
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
    }

    // Captions are stored as they are, quotes and all.
    void captionWithQuote()
    {
        // The apostrophe is set on the menu before the profile is created, so the stored caption
        // must keep it exactly.
        menu->item(QStringLiteral("1.11"))->setText(QStringLiteral("Cierre d'Obras"));
        QVERIFY(newProfile(QStringLiteral("COMILLA")));
        QCOMPARE(stored(QStringLiteral("COMILLA")).value(QStringLiteral("1.11")), QStringLiteral("Cierre d'Obras|S"));
    }

    // Clearing the items under "Procesos" stores "N" for exactly those.
    void clearProcesos()
    {
        showProfile(QStringLiteral("ADMIN"));
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i)
            window->ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // Unticking items alone puts the profile into Edit, so post has a change to save without
        // touching any field.
        QCOMPARE(window->tbl_GRUPOS->state(), Dataset::State::Edit);
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));

        const QMap<QString, QString> rows = stored(QStringLiteral("ADMIN"));
        QCOMPARE(rows.size(), menuEntries());
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QCOMPARE(it.value().endsWith(u"|N"), it.key().startsWith(u"1."));
        // A successful save shows no message.
        QVERIFY(fx->messages->texts().isEmpty());
    }

    // A failure in the middle of a save leaves the profile as it was stored
    // and the window still editing it.
    void failedSaveChangesNothing()
    {
        showProfile(QStringLiteral("ADMIN"));
        const QMap<QString, QString> before = stored(QStringLiteral("ADMIN"));
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        window->DBEdit11->setText(QStringLiteral("Cambiado"));
        // An option row that cannot be written: its path is already there.
        session().ListaOpcionesMenu << session().ListaOpcionesMenu.last();

        // The duplicated path makes the save fail part-way.
        QVERIFY(!guarded([this] { window->tbl_GRUPOS->post(); }));
        // Exactly one message is shown for the failure.
        QCOMPARE(fx->messages->texts().size(), 1);
        // The window stays in Edit, so the clerk's description and unticked item are not lost.
        QCOMPARE(window->tbl_GRUPOS->state(), Dataset::State::Edit);
        // Option rows equal the earlier snapshot, so rows the failed save wrote before the
        // duplicate did not remain.
        QCOMPARE(stored(QStringLiteral("ADMIN")), before);
        // The group row keeps its old description, not "Cambiado".
        QCOMPARE(fx->db.scalar(QStringLiteral("select grp_descripcion from grupos where cia_codigo = '01'"
                                              " and grp_codigo = 'ADMIN'")).toString(),
                 QStringLiteral("Administradores"));
    }

    void deleteProfile()
    {
        showProfile(QStringLiteral("TECNICOS"));
        // Deleting a profile also removes its members and option rows.
        QVERIFY(guarded([this] { window->tbl_GRUPOS->remove(); }));
        for (const QString table : {"grupos", "usuarios_grupo", "accesos_grupo"})
            QCOMPARE(count(table, QStringLiteral("TECNICOS")), 0);
        // count() ignores company and module. ADMIN has menuEntries rows under "01"/"OPE" (see
        // clearProcesos), so the doubled count shows that its rows elsewhere are also left alone.
        QCOMPARE(count(QStringLiteral("accesos_grupo"), QStringLiteral("ADMIN")), 2 * menuEntries());
        // Three profiles were listed; one is gone.
        QCOMPARE(window->tbl_GRUPOS->recordCount(), 2);
    }

    // A profile changed by another workstation since the window showed it
    // is not deleted: the clerk is told, and it stays, listed and stored.
    void deletingAStaleProfile()
    {
        showProfile(QStringLiteral("TECNICOS"));
        // The description changes directly in the database, behind the window's back.
        fx->db.exec(QStringLiteral("update grupos set grp_descripcion = 'Técnicos' where grp_codigo = 'TECNICOS'"));
        // Snapshot taken after that change; a refused delete must leave exactly this.
        const QStringList before = storedProfile(fx->dm->puntoventa(), QStringLiteral("TECNICOS"));
        QVERIFY(!guarded([this] { window->tbl_GRUPOS->remove(); }));
        // Exactly one message, the stale-profile one.
        QCOMPARE(fx->messages->texts(), QStringList{Stale});
        QCOMPARE(storedProfile(fx->dm->puntoventa(), QStringLiteral("TECNICOS")), before);
        // The profile stays listed: still three.
        QCOMPARE(window->tbl_GRUPOS->recordCount(), 3);
    }

    // A member typed while the profile is new waits for the profile's save.
    void memberOfANewProfile()
    {
        window->tbl_GRUPOS->insert();
        Dataset *users = window->Tbl_usuariogrp;
        // A member is added while the profile itself is not yet saved.
        users->insert();
        users->setValue(QStringLiteral("usr_codigo"), QStringLiteral("TECNICO"));
        // Its post fails without showing any message.
        QVERIFY(!guarded([users] { users->post(); }));
        QVERIFY(fx->messages->texts().isEmpty());
        // The member stays pending in Insert.
        QCOMPARE(users->state(), Dataset::State::Insert);

        window->DBEdit10->setText(QStringLiteral("ESPERA"));
        // Saving the profile also writes the pending member under the new code.
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));
        QCOMPARE(fx->db.scalar(QStringLiteral("select usr_codigo from usuarios_grupo where grp_codigo = 'ESPERA'"))
                     .toString(),
                 QStringLiteral("TECNICO"));
        // The grid then shows the stored member.
        QCOMPARE(window->DBGrid1->model()->rowCount(), 1);
    }

    void cancelShowsTheStoredProfile()
    {
        showProfile(QStringLiteral("TECNICOS"));
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Cancel drops the unticked "Cotizaciones".
        window->tbl_GRUPOS->cancel();
        // The regex matches only the entry whose path is exactly "1.0", and its flag is "S" again.
        // With no match, indexOf gives -1, value(-1) gives an empty string, and the comparison
        // fails.
        QCOMPARE(ListaOpciones::marca(session().ListaOpcionesMenu.value(
                     session().ListaOpcionesMenu.indexOf(QRegularExpression(QStringLiteral("^1\\.0\\[.*"))))),
                 QStringLiteral("S"));
        // After cancel no node is selected, so the item list is empty while the tree is rebuilt.
        QCOMPARE(window->ListView1->topLevelItemCount(), 0);
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
    }

    // --- saving without the window

    void changedKeyTakesItsMembers()
    {
        const QSqlDatabase db = fx->dm->puntoventa();
        // The profile as read is both the before-state that is checked and the source of the
        // options to store.
        const PerfilLeido antes = readProfile(db, QStringLiteral("TECNICOS"));
        const Perfil despues{keyOf(QStringLiteral("CAMPO")), QStringLiteral("Campo"), QStringLiteral("A")};
        // Saving under the new code CAMPO moves TECNICOS's member and every option row to it.
        guardaPerfil(db, despues, &antes, antes.opciones);
        QCOMPARE(count(QStringLiteral("usuarios_grupo"), QStringLiteral("CAMPO")), 1);
        QCOMPARE(count(QStringLiteral("accesos_grupo"), QStringLiteral("CAMPO")), menuEntries());
        // Nothing remains under the old code in any of the three tables.
        for (const QString table : {"grupos", "usuarios_grupo", "accesos_grupo"})
            QCOMPARE(count(table, QStringLiteral("TECNICOS")), 0);

        // An empty group code is refused with UserError, even for a new profile (nullptr
        // before-state).
        const Perfil sinCodigo{{QStringLiteral("01"), QStringLiteral("OPE"), {}}, {}, {}};
        QVERIFY_THROWS_EXCEPTION(UserError, guardaPerfil(db, sinCodigo, nullptr, {}));
    }

    // Two administrators read TECNICOS; B acts on it first, then A changes
    // the description and ticks "Cierre de Proyectos", or deletes it. A's
    // write goes through only when the profile is still stored as A read it
    // (a delete also when B deleted it already); refused, it writes nothing
    // and what B left stays.
    void writeOverAnotherWorkstation_data()
    {
        // Empty strings mean B leaves that part as read; rechazado says whether A's write must be
        // refused with Stale. "saved elsewhere unchanged" shows that the check compares content: B
        // rewrote the profile as it was and A still goes through.
        QTest::addColumn<QString>("accion"); // B's: "guarda" or "borra"
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("marcada"); // the option B ticks
        QTest::addColumn<QString>("deA");     // A's: "guarda" or "borra"
        QTest::addColumn<bool>("rechazado");
        QTest::newRow("another option ticked elsewhere") << "guarda" << "" << "" << "1.10" << "guarda" << true;
        QTest::newRow("description changed elsewhere") << "guarda" << "Técnicos" << "" << "" << "guarda" << true;
        QTest::newRow("state changed elsewhere") << "guarda" << "" << "I" << "" << "guarda" << true;
        QTest::newRow("deleted elsewhere") << "borra" << "" << "" << "" << "guarda" << true;
        QTest::newRow("saved elsewhere unchanged") << "guarda" << "" << "" << "" << "guarda" << false;
        QTest::newRow("nothing done elsewhere") << "" << "" << "" << "" << "guarda" << false;
        QTest::newRow("delete, option ticked elsewhere") << "guarda" << "" << "" << "1.10" << "borra" << true;
        QTest::newRow("delete, description changed elsewhere") << "guarda" << "Técnicos" << "" << "" << "borra" << true;
        // A delete of a profile B already deleted is not refused.
        QTest::newRow("delete, deleted elsewhere") << "borra" << "" << "" << "" << "borra" << false;
        QTest::newRow("delete, saved elsewhere unchanged") << "guarda" << "" << "" << "" << "borra" << false;
    }
    void writeOverAnotherWorkstation()
    {
        QFETCH(QString, accion);
        QFETCH(QString, descripcion);
        QFETCH(QString, estado);
        QFETCH(QString, marcada);
        QFETCH(QString, deA);
        QFETCH(bool, rechazado);
        const QString grp = QStringLiteral("TECNICOS");
        QStringList beforeA;
        // Both workstations read before either writes, so A's read always predates B's action.
        std::latch bothRead(2);
        // A waits until B has finished. B counts down even when it throws, before rethrowing, or A
        // would wait forever.
        std::latch bDone(1);
        // Workstation 1 plays B, the other plays A. The returned text is compared with Stale or
        // with an empty string, so it carries a refused write's message.
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int n) {
            const PerfilLeido leido = readProfile(db, grp);
            bothRead.arrive_and_wait();
            if (n == 1) {
                try {
                    Perfil perfil = leido.perfil;
                    if (!descripcion.isEmpty())
                        perfil.descripcion = descripcion;
                    if (!estado.isEmpty())
                        perfil.estado = estado;
                    if (accion == u"guarda")
                        guardaPerfil(db, perfil, &leido, withFlag(leido.opciones, marcada, QStringLiteral("S")));
                    else if (accion == u"borra")
                        borraPerfil(db, leido);
                } catch (...) {
                    bDone.count_down();
                    throw;
                }
                bDone.count_down();
                return;
            }
            bDone.wait();
            // What B left, taken by A right before its write; a refused write must leave exactly
            // this.
            beforeA = storedProfile(db, grp);
            if (deA == u"borra") {
                borraPerfil(db, leido);
                return;
            }
            Perfil perfil = leido.perfil;
            perfil.descripcion = QStringLiteral("Técnicos del turno");
            // A changes the description and ticks "1.11" on top of the options it read.
            guardaPerfil(db, perfil, &leido, withFlag(leido.opciones, QStringLiteral("1.11"), QStringLiteral("S")));
        });
        const QStringList after = storedProfile(fx->dm->puntoventa(), grp);
        if (rechazado) {
            // A's write was refused with the stale-profile message.
            QCOMPARE(failures, Stale);
            // Nothing of A's was written.
            QCOMPARE(after, beforeA);
            return;
        }
        // A's write went through without a message.
        QCOMPARE(failures, QString());
        if (deA == u"borra") {
            for (const QString table : {"grupos", "usuarios_grupo", "accesos_grupo"})
                QCOMPARE(count(table, grp), 0);
            return;
        }
        // A's description with the state it read.
        QCOMPARE(after.first(), QStringLiteral("Técnicos del turno|A"));
        QCOMPARE(stored(grp).value(QStringLiteral("1.11")), QStringLiteral("Cierre de Proyectos|S"));
        // No accepted row has B ticking "1.10", so it stays unticked beside A's tick.
        QCOMPARE(stored(grp).value(QStringLiteral("1.10")), QStringLiteral("Anulación de Proyectos|N"));
        // The save neither added nor dropped rows.
        QCOMPARE(after.size(), beforeA.size());
    }

    // What a save stored is what the next one checks, whatever order the
    // options were given in and whatever key the profile took.
    void savingTwiceInARow()
    {
        const QSqlDatabase db = fx->dm->puntoventa();
        // Menu order: "0.2" before "0.10", unlike the text order the profile
        // is read back in.
        const QStringList opciones{QStringLiteral("0[A]S"), QStringLiteral("0.0[B]S"), QStringLiteral("0.1[C]S"),
                                   QStringLiteral("0.2[D]S"), QStringLiteral("0.10[E]S")};
        Perfil perfil{keyOf(QStringLiteral("NUEVO")), QStringLiteral("Nuevo"), QStringLiteral("A")};
        // A new profile has no before-state. The returned PerfilLeido is what was stored, and the
        // next save checks against it.
        PerfilLeido leido = guardaPerfil(db, perfil, nullptr, opciones);
        perfil.descripcion = QStringLiteral("Uno");
        leido = guardaPerfil(db, perfil, &leido, withFlag(leido.opciones, QStringLiteral("0.2"), QStringLiteral("N")));
        // The key and the state change together, checked against what the previous save stored
        // under NUEVO.
        perfil.clave = keyOf(QStringLiteral("OTRO"));
        perfil.estado = QStringLiteral("I");
        leido = guardaPerfil(db, perfil, &leido, withFlag(leido.opciones, QStringLiteral("0.10"), QStringLiteral("N")));
        perfil.descripcion = QStringLiteral("Dos");
        guardaPerfil(db, perfil, &leido, withFlag(leido.opciones, QStringLiteral("0"), QStringLiteral("N")));

        // Group row first, then options in text order ("0.10" before "0.2"), no members. The three
        // unticks ("0.2", "0.10", "0") all survived the key change.
        QCOMPARE(storedProfile(db, QStringLiteral("OTRO")),
                 (QStringList{"Dos|I", "0|A|N", "0.0|B|S", "0.1|C|S", "0.10|E|N", "0.2|D|N"}));
        // Changing the key leaves no row under the old code.
        QCOMPARE(count(QStringLiteral("grupos"), QStringLiteral("NUEVO")), 0);
    }

    // The window checks the profile as it showed it: a tick stored meanwhile
    // by another workstation refuses the save and leaves the clerk's edit on
    // screen; read again, the profile saves with both.
    void windowRefusesAStaleProfile()
    {
        const QString grp = QStringLiteral("TECNICOS");
        showProfile(grp);
        // Another workstation ticks "1.10" and changes the description after the window showed the
        // profile.
        fx->db.exec(QStringLiteral("update accesos_grupo set acg_opciones = 'S'"
                                   " where grp_codigo = 'TECNICOS' and acg_codigo = '1.10'"));
        fx->db.exec(QStringLiteral("update grupos set grp_descripcion = 'Técnicos de campo'"
                                   " where grp_codigo = 'TECNICOS'"));
        // Snapshot that the refused save must leave intact.
        const QStringList before = storedProfile(fx->dm->puntoventa(), grp);
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked); // "Cotizaciones"
        window->DBEdit11->setText(QStringLiteral("Técnicos del turno"));

        // The save is refused, checked against the profile as the window showed it.
        QVERIFY(!guarded([this] { window->tbl_GRUPOS->post(); }));
        QCOMPARE(fx->messages->texts(), QStringList{Stale});
        QCOMPARE(storedProfile(fx->dm->puntoventa(), grp), before);
        // The clerk's edit stays: still editing, same text, same untick.
        QCOMPARE(window->tbl_GRUPOS->state(), Dataset::State::Edit);
        QCOMPARE(window->DBEdit11->text(), QStringLiteral("Técnicos del turno"));
        QCOMPARE(window->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
        // The session list still holds the clerk's "N" for "1.0".
        QVERIFY(session().ListaOpcionesMenu.contains(QStringLiteral("1.0[Cotizaciones]N")));

        // "Cancelar" shows the profile as stored now; saved from there, it keeps
        // the other workstation's changes with the clerk's.
        window->tbl_GRUPOS->cancel();
        // Cancel reads the profile again and shows the other workstation's description.
        QCOMPARE(window->DBEdit11->text(), QStringLiteral("Técnicos de campo"));
        // The untick is redone on the freshly read profile.
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Now checked against the current rows, the save is accepted.
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));
        QCOMPARE(storedProfile(fx->dm->puntoventa(), grp).first(), QStringLiteral("Técnicos de campo|A"));
        QCOMPARE(stored(grp).value(QStringLiteral("1.0")), QStringLiteral("Cotizaciones|N"));
        // The other workstation's tick on "1.10" survives beside the clerk's untick.
        QCOMPARE(stored(grp).value(QStringLiteral("1.10")), QStringLiteral("Anulación de Proyectos|S"));
    }

    // Saving twice without moving: the second save checks what the first
    // stored.
    void windowSavesTwiceInARow()
    {
        const QString grp = QStringLiteral("TECNICOS");
        showProfile(grp);
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        window->DBEdit11->setText(QStringLiteral("Uno"));
        // The first save stores "Uno" and the untick of "1.0".
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));
        // The node is selected again before the item list is used.
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked); // "Anulación de Proyectos"
        // Button 1 sets state "I".
        window->DBRadioGroup1->button(1)->click();
        // The second save, checked against what the first stored, is accepted.
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));
        QVERIFY(fx->messages->texts().isEmpty());
        QCOMPARE(storedProfile(fx->dm->puntoventa(), grp).first(), QStringLiteral("Uno|I"));
        QCOMPARE(stored(grp).value(QStringLiteral("1.0")), QStringLiteral("Cotizaciones|N"));
        QCOMPARE(stored(grp).value(QStringLiteral("1.10")), QStringLiteral("Anulación de Proyectos|S"));
    }

    // A NUL is refused with the field's name on every engine; nothing of the
    // profile is written or changed.
    void nulInATextIsRefused_data()
    {
        // A one-character string holding the NUL.
        const QString nul(QChar(0));
        QTest::addColumn<QString>("grp");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("campo");
        // Each row puts the NUL in one place: the code, the description or a caption. campo is the
        // field name that the message must start with.
        QTest::newRow("code") << "NU" + nul + "LO" << "Nulo" << "Procesos" << "El código";
        QTest::newRow("description") << "NULO" << "Nu" + nul + "lo" << "Procesos" << "La descripción";
        QTest::newRow("caption") << "NULO" << "Nulo" << "Proce" + nul + "sos" << "Una opción del menú";
    }
    void nulInATextIsRefused()
    {
        QFETCH(QString, grp);
        QFETCH(QString, descripcion);
        QFETCH(QString, titulo);
        QFETCH(QString, campo);
        const QSqlDatabase db = fx->dm->puntoventa();
        const Perfil perfil{{QStringLiteral("01"), QStringLiteral("OPE"), grp}, descripcion, QStringLiteral("A")};
        const QStringList opciones{QStringLiteral("0[") + titulo + QStringLiteral("]S")};
        try {
            // The save must throw; falling through fails the test.
            guardaPerfil(db, perfil, nullptr, opciones);
            QFAIL("a text with a NUL was saved");
        } catch (const UserError &e) {
            // The field's name fills the start of a fixed message.
            QCOMPARE(e.message(), campo + QStringLiteral(" del perfil contiene un carácter nulo; bórrelo y vuelva a grabar."));
        }
        // No group row with a description starting "Nu" exists afterwards: nothing was written.
        QCOMPARE(fx->db.scalar(QStringLiteral("select count(*) from grupos where grp_descripcion like 'Nu%'")).toInt(), 0);
    }
};

// Builds the application and runs every private slot, each one between init() and cleanup().
QTEST_MAIN(TestSeguridad)
#include "tst_seguridad.moc"
