/*
 * Tests the generic lookup in three layers. tablaBusquedaDe maps a field name to a table with its
 * code and description columns. componeBusqueda builds the select text and its named values for a
 * Dialect. BuscaGeneral opens TFConsultaEstandar and writes the chosen code into
 * session().ControlActivo. Dialog tests go through busca, which queues a zero-delay callback
 * before calling BuscaGeneral, so the callback runs on the open dialog. initTestCase loads the
 * data once; init clears messages and the session fields between tests.
 */
#include "platform/widgets/leavenotice.h"
#include "datafixture.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/stringgrid.h"
#include "lookup/lookup_query.h"
#include "lookup/consultaestandar.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// The generic lookup: the table a field searches, the select it runs, and
// the dialog that writes the chosen code into the focused control.
class TestBuscaGeneral : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Looks for a visible TFConsultaEstandar among the top-level widgets, or returns nullptr.
    static TFConsultaEstandar *dialogoAbierto()
    {
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget *w : widgets)
            if (auto *d = qobject_cast<TFConsultaEstandar *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    // Runs the lookup for the field; `usuario` plays the user on the open
    // dialog. False when no dialog showed (it is then closed).
    static bool busca(const QString &campo, const std::function<void(TFConsultaEstandar &)> &usuario)
    {
        bool visto = false;
        // A zero-delay timer fires when the event loop next runs, which happens while BuscaGeneral
        // is still showing the dialog. Because of this, each callback closes the dialog itself.
        QTimer::singleShot(0, [&] {
            if (TFConsultaEstandar *d = dialogoAbierto()) {
                visto = true;
                usuario(*d);
            }
        });
        BuscaGeneral(campo);
        return visto;
    }

    // leave() is what triggers the search on the new text, as the error test below shows. Accept
    // then takes the current row.
    static void buscaYAcepta(TFConsultaEstandar &d, const QString &texto)
    {
        d.editreferencia()->setText(texto);
        LeaveNotice::of(d.editreferencia()).leave();
        d.btnAceptar()->click();
    }

    // Binds each entry of valores by name and returns the codigo alias column in result order.
    QStringList codigos(const SentenciaBusqueda &s)
    {
        Dataset ds(fx->connection(), s.sql);
        for (auto it = s.valores.cbegin(); it != s.valores.cend(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        QStringList found;
        for (int i = 0; i < ds.recordCount(); ++i)
            found << ds.valueAt(i, QStringLiteral("codigo")).toString();
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>();
        // Descriptions hold %, _, a quote, brackets and the escape character !. The company 02 row
        // contains all of them, so any leak across the company filter would show up.
        const QStringList rows{
            "insert into recurso (codigo_compania, codigo_recurso, descripcion)"
            " values ('01', 1, 'Descuento 50% total')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 2, 'Descuento 50 total')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 3, 'Pieza A_B')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 4, 'Pieza AXB')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 5, 'O''Brien Santana')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 12, 'Ramón [Jefe]!')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('02', 1, 'O''Brien 50% A_B')",
            "insert into monedas (mon_codigo, mon_descripcion) values ('DOP', 'Peso Dominicano')",
            "insert into monedas (mon_codigo, mon_descripcion) values ('USD', 'Dólar')",
        };
        for (const QString &row : rows)
            fx->exec(row);
    }

    void init()
    {
        fx->messages->shown.clear();
        session().UsrCodigo.clear();
        session().ContextoBusqueda.clear();
        // Clears the pointer so no test writes into a widget left over from an earlier test.
        session().ControlActivo = nullptr;
    }

    void fieldNameMapsToItsTable_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descripcion");
        // Names match without regard to case, and several names can lead to the same table.
        QTest::newRow("lower case") << "codigo_recurso" << "recurso" << "codigo_recurso" << "descripcion";
        QTest::newRow("mixed case") << "Clt_Codigo" << "clientes" << "clt_codigo" << "clt_nombres";
        QTest::newRow("second name") << "CODIGO_CLIENTE" << "clientes" << "clt_codigo" << "clt_nombres";
        QTest::newRow("last of five names") << "TDO_CODIGO_ENTRADA" << "tipos_documentos" << "tdo_codigo"
                                            << "tdo_descripcion";
        // A name starting with cat_ maps to the account catalogue.
        QTest::newRow("account variants") << "cat_costo" << "catalogo_cuentas" << "cat_codigo" << "cat_descripcion";
        QTest::newRow("project of a client") << "PRY_CODIGO" << "proyectos_clientes" << "pcl_codigo"
                                             << "pcl_descripcion";
        QTest::newRow("project number") << "CODIGO_PROYECTO" << "" << "" << "";
        QTest::newRow("project type") << "codigo_tipo_projecto" << "" << "" << "";
        QTest::newRow("activity") << "CODIGO_ACTIVIDAD" << "" << "" << "";
        // CODIGO alone maps to nothing even though it is part of other mapped names.
        QTest::newRow("a name within another") << "CODIGO" << "" << "" << "";
        // An empty name gives an empty mapping, for which vacia() is true.
        QTest::newRow("nothing") << "" << "" << "" << "";
    }

    void fieldNameMapsToItsTable()
    {
        QFETCH(QString, campo);
        const TablaBusqueda t = tablaBusquedaDe(campo);
        QTEST(t.tabla, "tabla");
        QTEST(t.campoCodigo, "codigo");
        QTEST(t.campoDescripcion, "descripcion");
        QCOMPARE(t.vacia(), t.tabla.isEmpty());
    }

    void selectFollowsTheKindOfTable_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("porCodigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("tpi");
        QTest::addColumn<QString>("tipoBase");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("sql");

        const QString sqlite = QStringLiteral("QSQLITE");
        // A description search adds an upper/like condition with escape '!'. The codigo_compania
        // column is compared to :cia_codigo.
        QTest::newRow("codigo_compania, by description")
            << "CODIGO_RECURSO" << false << "ana" << "" << "01" << "INTRBASE" << sqlite
            << "select codigo_recurso codigo, descripcion descripcion\n  from recurso\n"
               " where codigo_compania = :cia_codigo\n"
               "   and upper(descripcion) like upper(:texto) escape '!'\n order by descripcion";
        // Text made only of blanks counts as no text: no like condition, and the order is by code.
        QTest::newRow("cia_codigo, by code, no text")
            << "ALM_CODIGO" << true << "  " << "" << "01" << "INTRBASE" << sqlite
            << "select alm_codigo codigo, alm_descripcion descripcion\n  from almacenes\n"
               " where cia_codigo = :cia_codigo\n order by alm_codigo";
        // monedas has no company column. A code search casts the code to varchar(100) before
        // matching.
        QTest::newRow("no company column, by code")
            << "MON_CODIGO" << true << "D" << "" << "01" << "INTRBASE" << sqlite
            << "select mon_codigo codigo, mon_descripcion descripcion\n  from monedas\n"
               " where upper(cast(mon_codigo as varchar(100))) like upper(:texto) escape '!'\n order by mon_codigo";
        QTest::newRow("no company column, no text")
            << "mon_codigo_base" << false << "" << "" << "01" << "INTRBASE" << sqlite
            << "select mon_codigo codigo, mon_descripcion descripcion\n  from monedas\n order by mon_descripcion";
        // With a user, document types are limited to those in usuarios_tipos_documentos. The
        // estado A and tipo SS filters always apply.
        QTest::newRow("document types of a user")
            << "TDO_CODIGO" << false << "" << "ADMIN" << "01" << "INTRBASE" << sqlite
            << "select tdo_codigo codigo, tdo_descripcion descripcion\n  from tipos_documentos\n"
               " where cia_codigo = :cia_codigo\n"
               "   and tdo_codigo in (select tdo_codigo from usuarios_tipos_documentos"
               " where cia_codigo = :cia_codigo and usr_codigo = :usr_codigo)\n"
               "   and tdo_estado = 'A'\n   and tdo_tipo = 'SS'\n order by tdo_descripcion";
        // Without a user the subquery is dropped and the order follows the code.
        QTest::newRow("document types without a user")
            << "TDO_CODIGO" << true << "" << "" << "01" << "INTRBASE" << sqlite
            << "select tdo_codigo codigo, tdo_descripcion descripcion\n  from tipos_documentos\n"
               " where cia_codigo = :cia_codigo\n   and tdo_estado = 'A'\n   and tdo_tipo = 'SS'\n"
               " order by tdo_codigo";
        QTest::newRow("articles of the inventory type")
            << "ART_CODIGO" << false << "" << "" << "01" << "INTRBASE" << sqlite
            << "select art_codigo codigo, art_descripcion descripcion\n  from articulos\n"
               " where cia_codigo = :cia_codigo\n   and tpi_codigo = :tpi_codigo\n order by art_descripcion";
        // A blank inventory type drops the tpi_codigo condition.
        QTest::newRow("articles without inventory type")
            << "ART_CODIGO" << false << "" << "" << " " << "INTRBASE" << sqlite
            << "select art_codigo codigo, art_descripcion descripcion\n  from articulos\n"
               " where cia_codigo = :cia_codigo\n order by art_descripcion";
        QTest::newRow("sub-lines of the line")
            << "SBL_CODIGO" << true << "" << "" << "01" << "INTRBASE" << sqlite
            << "select sbl_codigo codigo, sbl_descripcion descripcion\n  from sublineas\n"
               " where cia_codigo = :cia_codigo\n   and lin_codigo = :lin_codigo\n order by sbl_codigo";
        // On INTRBASE the client description is clt_nombres alone, whichever driver is used.
        QTest::newRow("clients on SQLite") << "CLT_CODIGO" << false << "" << "" << "01" << "INTRBASE" << sqlite
                                           << "select clt_codigo codigo, clt_nombres descripcion\n  from clientes\n"
                                              " where cia_codigo = :cia_codigo\n order by clt_nombres";
        QTest::newRow("clients on PostgreSQL")
            << "CLT_CODIGO" << false << "x" << "" << "01" << "INTRBASE" << "QPSQL"
            << "select clt_codigo codigo, clt_nombres descripcion\n  from clientes\n"
               " where cia_codigo = :cia_codigo\n   and upper(clt_nombres) like upper(:texto) escape '!'\n"
               " order by clt_nombres";
        // On MSSQL it joins names and surnames with +.
        QTest::newRow("clients on SQL Server")
            << "CLT_CODIGO" << false << "" << "" << "01" << "MSSQL" << "QODBC"
            << "select clt_codigo codigo, clt_nombres + '  ' + clt_apellidos descripcion\n  from clientes\n"
               " where cia_codigo = :cia_codigo\n order by clt_nombres";
        // The employee name is joined with ||.
        QTest::newRow("employees joined by the engine's concatenation")
            << "EMP_CODIGO" << false << "" << "" << "01" << "INTRBASE" << "QPSQL"
            << "select emp_codigo codigo, emp_nombres || ' ' || emp_apellidos descripcion\n  from empleados\n"
               " where cia_codigo = :cia_codigo\n order by emp_nombres";
        // On ORACLE codes are ordered with to_number.
        QTest::newRow("codes in number order on Oracle")
            << "CODIGO_FASE" << true << "" << "" << "01" << "ORACLE" << "QOCI"
            << "select codigo_fase codigo, descripcion descripcion\n  from fase\n"
               " where codigo_compania = :cia_codigo\n order by to_number(codigo_fase)";
    }

    void selectFollowsTheKindOfTable()
    {
        QFETCH(QString, campo);
        QFETCH(bool, porCodigo);
        QFETCH(QString, texto);
        QFETCH(QString, usuario);
        QFETCH(QString, tpi);
        QFETCH(QString, tipoBase);
        QFETCH(QString, driver);
        ContextoBusquedaSql c;
        c.ciaCodigo = QStringLiteral("01");
        c.usrCodigo = usuario;
        c.tpiCodigo = tpi;
        const SentenciaBusqueda s = componeBusqueda(tablaBusquedaDe(campo), c,
                                                    porCodigo ? BuscarPor::Codigo : BuscarPor::Descripcion, texto,
                                                    Dialect(tipoBase, driver));
        QTEST(s.sql, "sql");
    }

    void onlyTheValuesUsedAreBound()
    {
        ContextoBusquedaSql c;
        c.ciaCodigo = QStringLiteral("01");
        c.usrCodigo = QStringLiteral("ADMIN");
        c.tpiCodigo = QStringLiteral("02");
        c.linea = QStringLiteral("L1");
        const Dialect dialect(fx->connection());
        // Document types by code with no text need only the company and the user; the inventory
        // type and the line are set but not bound.
        const SentenciaBusqueda documentos =
            componeBusqueda(tablaBusquedaDe(QStringLiteral("TDO_CODIGO")), c, BuscarPor::Codigo, {}, dialect);
        QCOMPARE(documentos.valores, (QVariantMap{{"cia_codigo", "01"}, {"usr_codigo", "ADMIN"}}));
        const SentenciaBusqueda sublineas = componeBusqueda(tablaBusquedaDe(QStringLiteral("SBL_CODIGO")), c,
                                                            BuscarPor::Descripcion, QStringLiteral("a%b"), dialect);
        QCOMPARE(sublineas.valores,
                 (QVariantMap{{"cia_codigo", "01"}, {"lin_codigo", "L1"}, {"texto", "%a!%b%"}}));
        const SentenciaBusqueda monedas =
            componeBusqueda(tablaBusquedaDe(QStringLiteral("MON_CODIGO")), c, BuscarPor::Codigo, {}, dialect);
        // Currencies by code with no text bind no values at all.
        QVERIFY(monedas.valores.isEmpty());
    }

    void wildcardsInTheTextAreLiteral_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("porCodigo");
        QTest::addColumn<QStringList>("found");
        // The % is matched literally: "Descuento 50 total" (code 2) is not found.
        QTest::newRow("percent") << "50%" << false << QStringList{"1"};
        // The _ is matched literally: "Pieza AXB" (code 4) is not found.
        QTest::newRow("underscore") << "a_b" << false << QStringList{"3"};
        QTest::newRow("quote") << "o'brien" << false << QStringList{"5"};
        QTest::newRow("escape character and bracket") << "[jefe]!" << false << QStringList{"12"};
        QTest::newRow("another case") << "DESCUENTO" << false << QStringList{"1", "2"};
        QTest::newRow("accented letters, another case") << "RAMÓN" << false << QStringList{"12"};
        QTest::newRow("sql in the text") << "' or 1=1 --" << false << QStringList{};
        // A code search matches the text anywhere: 2 and 12. After sorting as strings, "12" comes
        // before "2".
        QTest::newRow("number code as text") << "2" << true << QStringList{"12", "2"};
        // The whole text counts: a NUL does not end it before the 2.
        QTest::newRow("NUL inside the text") << QString(QStringLiteral("1") + QChar(0) + QStringLiteral("2")) << true
                                             << QStringList{};
        // With no text all six codes of company 01 are listed, sorted as strings.
        QTest::newRow("no text") << "" << true << QStringList{"1", "12", "2", "3", "4", "5"};
    }

    void wildcardsInTheTextAreLiteral()
    {
        QFETCH(QString, texto);
        QFETCH(bool, porCodigo);
        QFETCH(QStringList, found);
        // SQLite upper-cases ASCII letters only, so the accented row runs only on PostgreSQL.
        if (texto == u"RAMÓN" && !TestDatabase::postgres())
            QSKIP("SQLite upper-cases ASCII letters only");
        ContextoBusquedaSql c;
        c.ciaCodigo = QStringLiteral("01");
        const SentenciaBusqueda s =
            componeBusqueda(tablaBusquedaDe(QStringLiteral("codigo_recurso")), c,
                            porCodigo ? BuscarPor::Codigo : BuscarPor::Descripcion, texto, Dialect(fx->connection()));
        QStringList codes = codigos(s);
        codes.sort();
        QCOMPARE(codes, found);
    }

    // Every table of the map answers on this database, in both modes.
    void everyTableOfTheMapCanBeSearched()
    {
        ContextoBusquedaSql c;
        c.ciaCodigo = QStringLiteral("01");
        c.usrCodigo = QStringLiteral("ADMIN");
        c.tpiCodigo = QStringLiteral("01");
        const Dialect dialect(fx->connection());
        const QList<TablaBusqueda> tablas = tablasBusqueda();
        // 55 tables, each run in both modes with the text "1"; a select that the database rejects
        // would throw.
        QCOMPARE(tablas.size(), 55);
        for (const TablaBusqueda &t : tablas)
            for (BuscarPor por : {BuscarPor::Codigo, BuscarPor::Descripcion})
                QVERIFY_THROWS_NO_EXCEPTION(codigos(componeBusqueda(t, c, por, QStringLiteral("1"), dialect)));
    }

    // --- the dialog

    void dialogStartsByDescription()
    {
        // This value is set before the lookup. The dialog takes it as its current context and
        // clears the session field.
        session().ContextoBusqueda = QStringLiteral("proyecto");
        QLineEdit editmon_codigo;
        editmon_codigo.setObjectName(QStringLiteral("editmon_codigo"));
        session().ControlActivo = &editmon_codigo;
        QStringList shown;
        QString contexto;
        QVERIFY(busca(QStringLiteral("mon_codigo"), [&](TFConsultaEstandar &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Consulta"));
            QCOMPARE(d.cbBuscarPor()->currentText(), QStringLiteral("Descripcion"));
            QCOMPARE(d.DBGrid1()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
            QCOMPARE(d.DBGrid1()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
            for (int i = 0; i < d.qryBuscar().recordCount(); ++i)
                shown << d.qryBuscar().valueAt(i, QStringLiteral("codigo")).toString();
            contexto = d.ContextoBusquedaActual();
            QVERIFY(session().ContextoBusqueda.isEmpty());
            // A context set while the dialog is open is cleared again by the time BuscaGeneral
            // returns.
            session().ContextoBusqueda = QStringLiteral("siguiente");
            d.btnCancelar()->click();
        }));
        // The list is already loaded with no text and is ordered by description, so Dólar comes
        // before Peso Dominicano.
        QCOMPARE(shown, (QStringList{"USD", "DOP"}));
        QCOMPARE(contexto, QStringLiteral("proyecto"));
        QVERIFY(session().ContextoBusqueda.isEmpty());
        QCOMPARE(editmon_codigo.text(), QString());
    }

    void chosenCodeGoesIntoTheFocusedControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("data grid") << "grid";
        QTest::newRow("data-bound edit") << "bound";
        QTest::newRow("plain edit") << "plain";
        QTest::newRow("string grid") << "strings";
    }

    void chosenCodeGoesIntoTheFocusedControl()
    {
        QFETCH(QString, kind);
        Dataset ds(fx->connection(), QStringLiteral("select codigo_recurso, descripcion from recurso"
                                                    " where codigo_compania = '01' order by codigo_recurso"));
        ds.open();
        QWidget window;
        DataGrid grid(&window);
        grid.setDataset(&ds);
        // Row 1 of the grid is the record with code 2, and the dataset follows the grid's current
        // row.
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QLineEdit bound(&window);
        Binder binder(&ds);
        // The edit is bound to descripcion, so a code written through it lands in that dataset
        // field.
        binder.bind(&bound, QStringLiteral("descripcion"));
        QLineEdit plain(&window);
        plain.setObjectName(QStringLiteral("editcodigo_recurso"));
        StringGrid strings(&window);
        strings.setTitles({QStringLiteral("Recurso"), QStringLiteral("Nombre")});
        strings.setRowCount(2);
        strings.setCurrentCell(1, 0);
        const QHash<QString, QWidget *> controls{
            {"grid", &grid}, {"bound", &bound}, {"plain", &plain}, {"strings", &strings}};
        // Only one of the four controls is the focused one for each data row.
        session().ControlActivo = controls.value(kind);

        QVERIFY(busca(QStringLiteral("CODIGO_RECURSO"),
                      [](TFConsultaEstandar &d) { buscaYAcepta(d, QStringLiteral("santana")); }));
        const QHash<QString, QString> written{{"grid", ds.text(QStringLiteral("codigo_recurso"))},
                                              {"bound", ds.text(QStringLiteral("descripcion"))},
                                              {"plain", plain.text()},
                                              {"strings", strings.cell(0, 1)}};
        QCOMPARE(written.value(kind), QStringLiteral("5"));
        // A code written through the grid or the bound edit leaves the dataset in Edit, not
        // posted. The plain edit and the string grid leave it in Browse.
        QCOMPARE(ds.state(), kind == u"grid" || kind == u"bound" ? Dataset::State::Edit : Dataset::State::Browse);
    }

    void enterOrDoubleClickInTheListAccepts_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("enter") << false;
        QTest::newRow("double click") << true;
    }

    void enterOrDoubleClickInTheListAccepts()
    {
        QFETCH(bool, doubleClick);
        QLineEdit editmon_codigo;
        editmon_codigo.setObjectName(QStringLiteral("editmon_codigo"));
        session().ControlActivo = &editmon_codigo;
        QVERIFY(busca(QStringLiteral("mon_codigo"), [doubleClick](TFConsultaEstandar &d) {
            // By code the order is DOP, then USD, so row 1 and the last record are both USD.
            d.cbBuscarPor()->setCurrentText(QStringLiteral("Codigo"));
            d.buscadatos();
            if (doubleClick) {
                const QPoint usd = d.DBGrid1()->visualRect(d.DBGrid1()->model()->index(1, 1)).center();
                // The single click selects the row before the double click accepts it.
                QTest::mouseClick(d.DBGrid1()->viewport(), Qt::LeftButton, {}, usd);
                QTest::mouseDClick(d.DBGrid1()->viewport(), Qt::LeftButton, {}, usd);
            } else {
                d.qryBuscar().last();
                QTest::keyClick(d.DBGrid1(), Qt::Key_Return);
            }
            // Keeps busca from waiting on a dialog that stayed open; the edit must still end up as
            // USD.
            if (d.isVisible())
                d.reject();
        }));
        QCOMPARE(editmon_codigo.text(), QStringLiteral("USD"));
    }

    // A grid's drop-down column looks up in its own list, of the company.
    void dropDownColumnListsItsTable()
    {
        fx->exec(QStringLiteral("insert into tipo_recurso (codigo_compania, codigo_tipo_recurso, descripcion)"
                                " values ('01', 1, 'Soldador'), ('01', 2, 'Instalador'), ('02', 3, 'Otra')"));
        Dataset ds(fx->connection(), QStringLiteral("select * from recurso where codigo_compania = '01'"
                                                    " order by codigo_recurso"));
        ds.setUpdateTable(QStringLiteral("recurso"), {QStringLiteral("codigo_compania"), QStringLiteral("codigo_recurso")});
        ds.open();
        const auto tipos = FDataModulo().openLookup(LookupList::TiposRecursos);
        DataGrid grid;
        grid.setDataset(&ds, {GridColumn::lookup(QStringLiteral("codigo_tipo_recurso"), QStringLiteral("Tipo"),
                                                 tipos.get(), QStringLiteral("codigo_tipo_recurso"),
                                                 QStringLiteral("descripcion"))});
        grid.setCurrentIndex(grid.model()->index(0, 0));
        session().ControlActivo = &grid;
        int listed = 0;
        // selectedField gives the field of the grid's current column, here the drop-down column.
        QVERIFY(busca(grid.selectedField(), [&](TFConsultaEstandar &d) {
            listed = d.qryBuscar().recordCount();
            // "INST" matches only Instalador, whose code 2 goes into the dataset's field.
            buscaYAcepta(d, QStringLiteral("INST"));
        }));
        QCOMPARE(listed, 2);
        QCOMPARE(ds.value(QStringLiteral("codigo_tipo_recurso")).toInt(), 2);
        // Cancelled and deleted because the fixture's data is shared by all tests of this class.
        ds.cancel();
        fx->exec(QStringLiteral("delete from tipo_recurso"));
    }

    // The code never goes over the key of a saved row; into a new row it does.
    void keyOfASavedRowStays_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("code");
        QTest::newRow("saved row") << false << "1";
        QTest::newRow("new row") << true << "5";
    }

    void keyOfASavedRowStays()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, code);
        Dataset ds(fx->connection(), QStringLiteral("select * from recurso where codigo_compania = '01'"
                                                    " order by codigo_recurso"));
        ds.setUpdateTable(QStringLiteral("recurso"), {QStringLiteral("codigo_compania"), QStringLiteral("codigo_recurso")});
        ds.open();
        DataGrid grid;
        grid.setDataset(&ds, {GridColumn(QStringLiteral("codigo_recurso")), GridColumn(QStringLiteral("descripcion"))});
        if (inserting)
            ds.insert();
        // Row 0 is the saved record with code 1; in the new-row case the index ds.recordCount() is
        // used.
        grid.setCurrentIndex(grid.model()->index(inserting ? ds.recordCount() : 0, 0));
        session().ControlActivo = &grid;
        QVERIFY(busca(QStringLiteral("codigo_recurso"),
                      [](TFConsultaEstandar &d) { buscaYAcepta(d, QStringLiteral("santana")); }));
        QCOMPARE(ds.text(QStringLiteral("codigo_recurso")), code);
        // The saved row stays in Browse with code 1 unchanged; the new row stays in Insert with
        // code 5.
        QCOMPARE(ds.state(), inserting ? Dataset::State::Insert : Dataset::State::Browse);
        ds.cancel();
    }

    void acceptingAnEmptyListWritesAnEmptyCode()
    {
        QLineEdit editcodigo_recurso;
        editcodigo_recurso.setText(QStringLiteral("4"));
        session().ControlActivo = &editcodigo_recurso;
        QVERIFY(busca(QStringLiteral("codigo_recurso"),
                      [](TFConsultaEstandar &d) { buscaYAcepta(d, QStringLiteral("nadie se llama así")); }));
        QCOMPARE(editcodigo_recurso.text(), QString());
    }

    void unmappedFieldListsNothingAndWritesNothing()
    {
        QLineEdit editcodigo_actividad;
        editcodigo_actividad.setText(QStringLiteral("7"));
        session().ControlActivo = &editcodigo_actividad;
        bool searched = true;
        // codigo_actividad maps to no table. The dialog still opens, but its query is never opened
        // and the edit keeps 7.
        QVERIFY(busca(QStringLiteral("codigo_actividad"), [&](TFConsultaEstandar &d) {
            buscaYAcepta(d, QStringLiteral("x"));
            searched = d.qryBuscar().isActive();
        }));
        QVERIFY(!searched);
        QCOMPARE(editcodigo_actividad.text(), QStringLiteral("7"));
    }

    void cancelLeavesTheControlAlone()
    {
        QLineEdit editcodigo_recurso;
        editcodigo_recurso.setText(QStringLiteral("4"));
        session().ControlActivo = &editcodigo_recurso;
        // Cancel writes nothing: the edit keeps 4.
        QVERIFY(busca(QStringLiteral("codigo_recurso"), [](TFConsultaEstandar &d) { d.btnCancelar()->click(); }));
        QCOMPARE(editcodigo_recurso.text(), QStringLiteral("4"));
    }

    void databaseErrorIsShownAndTheDialogStays()
    {
        // With the table dropped, the dialog's first search fails and shows the first error.
        fx->exec(QStringLiteral("drop table hojas_costos"));
        bool open = false;
        QVERIFY(busca(QStringLiteral("hco_codigo"), [&](TFConsultaEstandar &d) {
            // The error box taking the focus does not search again; leaving
            // the text with another value does.
            QFocusEvent toTheBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(d.editreferencia(), &toTheBox);
            d.editreferencia()->setText(QStringLiteral("x"));
            LeaveNotice::of(d.editreferencia()).leave();
            open = d.isVisible();
            d.btnCancelar()->click();
        }));
        QVERIFY(open);
        // One error from the opening search and one from leaving the text as x; the lost focus
        // adds none.
        QCOMPARE(fx->messages->shown.size(), 2);
        QCOMPARE(fx->messages->shown.first().kind, QStringLiteral("error"));
    }
};

QTEST_MAIN(TestBuscaGeneral)
#include "tst_buscageneral.moc"
