#include "securityfixture.h"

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

using Parents = QList<int>;

// The profiles editor: the tree of a profile's options, saving and deleting
// profiles with their options and members.
class TestSeguridad : public QObject
{
    Q_OBJECT

    std::unique_ptr<SecurityFixture> fx;
    std::unique_ptr<MenuWindow> menu;
    std::unique_ptr<TFSeguridad> window;

    int menuEntries() const { return int(MenuPath::entries(menu->menuBar()).size()); }

    void open()
    {
        window = std::make_unique<TFSeguridad>();
        window->setMenu(menu->menuBar());
        window->show();
    }

    void showProfile(const QString &grp)
    {
        QVERIFY(window->tbl_GRUPOS->locate({QStringLiteral("grp_codigo")}, {grp}));
    }

    QTreeWidgetItem *topNode(const QString &text) const
    {
        const auto found = window->TreeView1->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The stored options of a profile: path -> caption + flag.
    QMap<QString, QString> stored(const QString &grp) const
    {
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
        return fx->db.scalar(QStringLiteral("select count(*) from %1 where grp_codigo = ?").arg(table), {grp}).toInt();
    }

    // A new profile through the window, saved without touching its options.
    bool newProfile(const QString &grp)
    {
        window->tbl_GRUPOS->insert();
        window->DBEdit10->setText(grp);
        window->DBEdit11->setText(QStringLiteral("Perfil ") + grp);
        return guarded([this] { window->tbl_GRUPOS->post(); });
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<SecurityFixture>(QStringList{QStringLiteral(
            "insert into grupos (cia_codigo, mod_codigo, grp_codigo, grp_descripcion, grp_estado)"
            " values ('01', 'OPE', 'VACIO', 'Sin opciones', 'I')")});
        fx->start();
        menu = std::make_unique<MenuWindow>();
        open();
    }
    void cleanup()
    {
        window.reset();
        menu.reset();
        fx.reset();
    }

    void treeParents_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<Parents>("padres");
        QTest::newRow("menus and items") << QStringList{"0[A]S", "0.0[B]S", "0.1[-]S", "1[C]S", "1.0[D]S"}
                                         << Parents{-1, 0, 0, -1, 3};
        QTest::newRow("text order of the paths") << QStringList{"0[A]S", "0.0[B]S", "0.10[C]S", "0.2[D]S"}
                                                 << Parents{-1, 0, 0, 0};
        QTest::newRow("deeper and back") << QStringList{"0[A]S", "0.0[B]S", "0.0.0[C]S", "0.1[D]S", "1[E]S"}
                                         << Parents{-1, 0, 1, 0, -1};
        QTest::newRow("back two levels goes up one")
            << QStringList{"0[A]S", "0.0[B]S", "0.0.0[C]S", "0.0.0.0[D]S", "0.1[E]S"} << Parents{-1, 0, 1, 2, 1};
        QTest::newRow("empty") << QStringList() << Parents();
    }

    void treeParents()
    {
        QFETCH(QStringList, opciones);
        QFETCH(Parents, padres);
        QCOMPARE(padresArbol(opciones), padres);
    }

    void showsTheProfile()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Seguridad del Sistema"));
        showProfile(QStringLiteral("TECNICOS"));
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
        QTreeWidgetItem *procesos = topNode(QStringLiteral("Procesos"));
        QVERIFY(procesos);
        QCOMPARE(procesos->childCount(), 23);
        window->TreeView1->setCurrentItem(procesos);
        QCOMPARE(window->ListView1->topLevelItemCount(), 23);
        // Text order of the paths: 1.0, 1.1, 1.10, 1.11, 1.12, ...
        QCOMPARE(window->ListView1->topLevelItem(2)->text(0), QStringLiteral("Anulación de Proyectos"));
        QCOMPARE(window->ListView1->topLevelItem(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(window->ListView1->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(window->DBGrid1->model()->rowCount(), 1);
        QVERIFY(window->DBRadioGroup1->button(0)->isChecked());

        showProfile(QStringLiteral("VACIO"));
        QCOMPARE(window->TreeView1->topLevelItemCount(), 0);
        QCOMPARE(window->ListView1->topLevelItemCount(), 0);
        QVERIFY(window->DBRadioGroup1->button(1)->isChecked());
        QVERIFY(session().ListaOpcionesMenu.isEmpty());
    }

    // A new profile saved as it comes stores every menu item, shown.
    void newProfileStoresEveryItem()
    {
        QVERIFY(newProfile(QStringLiteral("NUEVO")));
        const QMap<QString, QString> rows = stored(QStringLiteral("NUEVO"));
        QCOMPARE(rows.size(), menuEntries());
        for (const QString &row : rows)
            QVERIFY2(row.endsWith(u"|S"), qPrintable(row));
        QCOMPARE(rows.value(QStringLiteral("0")), QStringLiteral("Configuración Inicial|S"));
        QCOMPARE(rows.value(QStringLiteral("0.1")), QStringLiteral("-|S"));
        QCOMPARE(rows.value(QStringLiteral("5")), QStringLiteral("Salir|S"));
        QCOMPARE(fx->db.scalar(QStringLiteral("select cia_codigo || mod_codigo || grp_estado from grupos"
                                              " where grp_codigo = 'NUEVO'")).toString(),
                 QStringLiteral("01OPEA"));
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
    }

    // Captions are stored as they are, quotes and all.
    void captionWithQuote()
    {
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
        QCOMPARE(window->tbl_GRUPOS->state(), Dataset::State::Edit);
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));

        const QMap<QString, QString> rows = stored(QStringLiteral("ADMIN"));
        QCOMPARE(rows.size(), menuEntries());
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QCOMPARE(it.value().endsWith(u"|N"), it.key().startsWith(u"1."));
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

        QVERIFY(!guarded([this] { window->tbl_GRUPOS->post(); }));
        QCOMPARE(fx->messages->texts().size(), 1);
        QCOMPARE(window->tbl_GRUPOS->state(), Dataset::State::Edit);
        QCOMPARE(stored(QStringLiteral("ADMIN")), before);
        QCOMPARE(fx->db.scalar(QStringLiteral("select grp_descripcion from grupos where cia_codigo = '01'"
                                              " and grp_codigo = 'ADMIN'")).toString(),
                 QStringLiteral("Administradores"));
    }

    void deleteProfile()
    {
        showProfile(QStringLiteral("TECNICOS"));
        QVERIFY(guarded([this] { window->tbl_GRUPOS->remove(); }));
        for (const QString table : {"grupos", "usuarios_grupo", "accesos_grupo"})
            QCOMPARE(count(table, QStringLiteral("TECNICOS")), 0);
        QCOMPARE(count(QStringLiteral("accesos_grupo"), QStringLiteral("ADMIN")), 2 * menuEntries());
        QCOMPARE(window->tbl_GRUPOS->recordCount(), 2);
    }

    // A member typed while the profile is new waits for the profile's save.
    void memberOfANewProfile()
    {
        window->tbl_GRUPOS->insert();
        Dataset *users = window->Tbl_usuariogrp;
        users->insert();
        users->setValue(QStringLiteral("usr_codigo"), QStringLiteral("TECNICO"));
        QVERIFY(!guarded([users] { users->post(); }));
        QVERIFY(fx->messages->texts().isEmpty());
        QCOMPARE(users->state(), Dataset::State::Insert);

        window->DBEdit10->setText(QStringLiteral("ESPERA"));
        QVERIFY(guarded([this] { window->tbl_GRUPOS->post(); }));
        QCOMPARE(fx->db.scalar(QStringLiteral("select usr_codigo from usuarios_grupo where grp_codigo = 'ESPERA'"))
                     .toString(),
                 QStringLiteral("TECNICO"));
        QCOMPARE(window->DBGrid1->model()->rowCount(), 1);
    }

    void cancelShowsTheStoredProfile()
    {
        showProfile(QStringLiteral("TECNICOS"));
        window->TreeView1->setCurrentItem(topNode(QStringLiteral("Procesos")));
        window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        window->tbl_GRUPOS->cancel();
        QCOMPARE(ListaOpciones::marca(session().ListaOpcionesMenu.value(
                     session().ListaOpcionesMenu.indexOf(QRegularExpression(QStringLiteral("^1\\.0\\[.*"))))),
                 QStringLiteral("S"));
        QCOMPARE(window->ListView1->topLevelItemCount(), 0);
        QCOMPARE(window->TreeView1->topLevelItemCount(), 6);
    }

    // --- saving without the window

    void changedKeyTakesItsMembers()
    {
        const QSqlDatabase db = fx->dm->puntoventa();
        const ClavePerfil antes{QStringLiteral("01"), QStringLiteral("OPE"), QStringLiteral("TECNICOS")};
        const Perfil despues{{QStringLiteral("01"), QStringLiteral("OPE"), QStringLiteral("CAMPO")},
                             QStringLiteral("Campo"), QStringLiteral("A")};
        guardaPerfil(db, despues, &antes, opcionesPerfil(db, antes));
        QCOMPARE(count(QStringLiteral("usuarios_grupo"), QStringLiteral("CAMPO")), 1);
        QCOMPARE(count(QStringLiteral("accesos_grupo"), QStringLiteral("CAMPO")), menuEntries());
        for (const QString table : {"grupos", "usuarios_grupo", "accesos_grupo"})
            QCOMPARE(count(table, QStringLiteral("TECNICOS")), 0);

        const Perfil sinCodigo{{QStringLiteral("01"), QStringLiteral("OPE"), {}}, {}, {}};
        QVERIFY_THROWS_EXCEPTION(UserError, guardaPerfil(db, sinCodigo, nullptr, {}));
    }

    // A NUL is refused with the field's name on every engine; nothing of the
    // profile is written or changed.
    void nulInATextIsRefused_data()
    {
        const QString nul(QChar(0));
        QTest::addColumn<QString>("grp");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("campo");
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
            guardaPerfil(db, perfil, nullptr, opciones);
            QFAIL("a text with a NUL was saved");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), campo + QStringLiteral(" del perfil contiene un carácter nulo; bórrelo y vuelva a grabar."));
        }
        QCOMPARE(fx->db.scalar(QStringLiteral("select count(*) from grupos where grp_descripcion like 'Nu%'")).toInt(), 0);
    }
};

QTEST_MAIN(TestSeguridad)
#include "tst_seguridad.moc"
