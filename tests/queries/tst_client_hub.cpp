/*
 * Exercises the TFConClientes client query over the demo company's clients plus two added in
 * initTestCase. One has a letter code and wildcard characters in its name; the other has a group
 * code with no group row. Each search test types into editbuscar, clicks the radio button for a
 * ClientSearchBy value and reads the Codigo column of qryBuscar. The drill-down tests check the
 * messages the fixture records and the client code left in session().ClienteTraspaso. The fixture
 * is built once, and init clears its recorded messages before each test.
 */
#include "queries/client_search.h"
#include "queries/conclientes.h"
#include "ui_conclientes.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "platform/widgets/datagrid.h"

#include <QtTest>

#include <memory>

// Registers ClientSearchBy with the meta-type system, so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(ClientSearchBy)

// The client query on the demo company's seven clients.
class TestClientHub : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Reads the Codigo field of every record in order, so the comparisons check both which clients
    // are listed and in what order.
    static QStringList codes(Dataset &d)
    {
        QStringList out;
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, QStringLiteral("Codigo")).toString();
        return out;
    }

    // Maps each search value to its radio button; Nombres, and any value not listed, fall to
    // rbNombres.
    static QRadioButton *item(TFConClientes &w, ClientSearchBy by)
    {
        Ui::TFConClientes &u = w.ui();
        switch (by) {
        case ClientSearchBy::Codigo:
            return u.rbCodigo;
        case ClientSearchBy::Apellidos:
            return u.rbApellidos;
        case ClientSearchBy::Cedula:
            return u.rbCedula;
        case ClientSearchBy::Telefono:
            return u.rbTelefono;
        default:
            return u.rbNombres;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        // A client whose code has letters, and one whose name holds the
        // wildcards as letters.
        fx->exec(QStringLiteral(
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_cedula, clt_telefono,"
            " tcl_codigo, stc_codigo, cgr_codigo, clt_estado) values"
            " ('01', 'A12', '50% Descuentos_SRL', '', '', '809-555-9912', '02', '01', '02', 'A'),"
            " ('01', '8', 'Sin Grupo', '', '', '', '01', '01', '09', 'A')"));
    }

    void cleanupTestCase() { fx.reset(); }

    void init() { fx->messages->shown.clear(); }

    void search_data()
    {
        QTest::addColumn<ClientSearchBy>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Blank text: every client of the company, ordered by the item's
        // column; the client without its group row never shows.
        QTest::newRow("all by name") << ClientSearchBy::Nombres << "  "
                                     << QStringList{"A12", "5", "6", "2", "4", "3", "1", "7"};
        // Codes are ordered as text, so A12 comes after the digit codes.
        QTest::newRow("all by code, as text") << ClientSearchBy::Codigo << ""
                                              << QStringList{"1", "2", "3", "4", "5", "6", "7", "A12"};
        QTest::newRow("code anywhere") << ClientSearchBy::Codigo << "12" << QStringList{"A12"};
        QTest::newRow("names, any case") << ClientSearchBy::Nombres << "maría" << QStringList{"1"};
        QTest::newRow("names, capitals with accent") << ClientSearchBy::Nombres << "MARÍA" << QStringList{"1"};
        QTest::newRow("surnames") << ClientSearchBy::Apellidos << "rodríguez" << QStringList{"1"};
        QTest::newRow("identity number") << ClientSearchBy::Cedula << "7654321" << QStringList{"3"};
        // The seven demo clients all match 555-100; A12's 809-555-9912 does not.
        QTest::newRow("telephone") << ClientSearchBy::Telefono << "555-100" << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("percent is a letter") << ClientSearchBy::Nombres << "50%" << QStringList{"A12"};
        // A lone % matches only names that hold that character, so it never acts as a wildcard.
        QTest::newRow("percent alone finds no name without one") << ClientSearchBy::Nombres << "%" << QStringList{"A12"};
        QTest::newRow("underscore is a letter") << ClientSearchBy::Nombres << "s_s" << QStringList{"A12"};
        // With _ taken literally, a_l fails on names that have some other letter between a and l.
        QTest::newRow("underscore matches no other letter") << ClientSearchBy::Nombres << "a_l" << QStringList{};
        // The quote is searched as part of the text; no client has that name, so the list comes
        // back empty and no message is shown.
        QTest::newRow("a quote is a letter") << ClientSearchBy::Nombres << "O'Neill" << QStringList{};
    }

    void search()
    {
        QFETCH(ClientSearchBy, by);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TFConClientes w;
        w.ui().editbuscar->setText(text);
        item(w, by)->click(); // an item clicked searches
        // busqueda() reports the item that the click selected.
        QCOMPARE(w.busqueda(), by);
        QCOMPARE(codes(w.qryBuscar()), expected);
        // No search, including those with wildcard or quote characters, shows a message.
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void openingListsEveryClientByName()
    {
        TFConClientes w;
        // Opening searches by name with blank text at once: eight clients, with the client lacking
        // a group row left out.
        QCOMPARE(w.qryBuscar().recordCount(), 8);
        // The current row is the first one by name, A12, whose group code 02 reads Comercial.
        QCOMPARE(w.qryBuscar().text(QStringLiteral("Nombre")), QStringLiteral("50% Descuentos_SRL"));
        QCOMPARE(w.qryBuscar().text(QStringLiteral("Grupo")), QStringLiteral("Comercial"));
        QCOMPARE(w.ui().DBAdvGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Codigo"));
    }

    void opensWithTheFocusInTheSearchBox()
    {
        // The frame registers TFConClientes so that AbreForma can open it by its name.
        MdiFrame frame([] { Forms::registerForm<TFConClientes>(); });
        auto *w = qobject_cast<TFConClientes *>(AbreForma(QStringLiteral("TFConClientes")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(&frame.frame));
        // QTRY_COMPARE polls, because the focus may reach the search box only after the window
        // becomes active.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), w->ui().editbuscar->objectName());
    }

    void drillDownOnAnEmptyListOpensNothing()
    {
        TFConClientes w;
        w.ui().editbuscar->setText(QStringLiteral("nadie se llama así"));
        w.buscar();
        QVERIFY(w.qryBuscar().isEmpty());
        // Cleared first, so the check below shows that none of the four buttons set a client.
        session().ClienteTraspaso.clear();
        w.BitBtn1Click();
        w.BitBtn2Click();
        w.btnImprimirClick();
        w.Button1Click();
        // On an empty list, each of the four actions shows the same message once.
        QCOMPARE(fx->messages->texts(), QStringList(4, QStringLiteral("No hay ningún cliente seleccionado.")));
        QVERIFY(session().ClienteTraspaso.isEmpty());
        QVERIFY(!session().AbiertoDesdeForma);
    }

    void drillDownHandsTheSelectedClientOver()
    {
        TFConClientes w;
        // José finds client 3 only, so that client is the current row when the buttons are
        // pressed.
        w.ui().editbuscar->setText(QStringLiteral("José"));
        w.buscar();
        w.BitBtn1Click(); // TFConsultaCRM is not registered here: said so
        QCOMPARE(session().ClienteTraspaso, QStringLiteral("3"));
        // The one message reports that TFConsultaCRM could not be opened.
        QCOMPARE(fx->messages->shown.size(), 1);
        QVERIFY(fx->messages->texts().first().contains(QStringLiteral("TFConsultaCRM")));
        session().ClienteTraspaso.clear();
        w.Button2Click(); // a new service takes no client
        QVERIFY(session().ClienteTraspaso.isEmpty());
    }
};

QTEST_MAIN(TestClientHub)
#include "tst_client_hub.moc"
