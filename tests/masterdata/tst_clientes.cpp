/*
 * Tests the client master with Qt Test against a database that init seeds again before every test.
 * In company 01 there are clients 1 and 2 and a code counter at 7. Company 02 has one client and a
 * counter of its own. Tests without a window drive MaestroClientes and its Dataset directly, then
 * count rows with fixture queries. Window tests build TFdefClientes through abreVentana, act on
 * its widgets and replace its file-picking and file-opening hooks with lambdas. Messages shown to
 * the clerk are captured by the fixture and compared as text. Tests that play a second workstation
 * open another named connection and remove it once their handles are out of scope.
 */
#include "datafixture.h"
#include "masterdata/client_codes.h"
#include "masterdata/client_documents.h"
#include "masterdata/client_master.h"
#include "masterdata/defclientes.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/datasetmodel.h"
#include "ui_defclientes.h"

#include <QtTest>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

// The client master: code modes, the save checks in their order, rights,
// the receivables check, and the documents kept with a client.
class TestClientes : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // The master under test, rebuilt by each call to abre and released in cleanup before the
    // fixture it draws its connection from.
    std::unique_ptr<MaestroClientes> m;

    void abre(const QString &modo, const QString &usuario = {})
    {
        // Always company 01. The mode picks how codes are made: A takes them from the counter, C
        // uses the cédula, M uses the typed code, and an empty mode refuses new clients. An empty
        // user means no rights lookup.
        m = std::make_unique<MaestroClientes>(fx->connection(), QStringLiteral("01"), modo, usuario);
        // The master is built first and opened second, so a test can place hooks such as enfoca
        // only after this returns.
        m->abre();
    }

    int clientes(const QString &condicion = QStringLiteral("1 = 1"))
    {
        // The condition is joined to the company-01 filter with "and", so the default "1 = 1"
        // counts every client of that company. Right after init this gives 2.
        return fx->scalar(QStringLiteral("select count(*) from clientes where cia_codigo = '01' and ") + condicion)
            .toInt();
    }

    // Fills what a new client needs beyond the company's defaults.
    static void completa(Dataset &ds)
    {
        // The name and telephone are the only client fields that neither init nor the company
        // defaults fill in.
        ds.setValue("clt_nombres", QStringLiteral("Luisa"));
        // A telephone no seeded client has, so the duplicate-telephone question does not come up
        // in tests that use this helper.
        ds.setValue("clt_telefono", QStringLiteral("809-555-9999"));
    }

    QString archivo(const QString &nombre, const QByteArray &bytes)
    {
        // Files go in the per-test temporary directory that init creates, so names such as
        // plano.dwg can repeat across tests without clashing.
        const QString ruta = dir->filePath(nombre);
        QFile f(ruta);
        // A short write is treated like a failed open: the test stops at once instead of going on
        // with a partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(ruta));
        // The full path is returned because the stored document name is this path, and later
        // checks compare against it.
        return ruta;
    }
    // Created in init. The helpers above can use it even though it is declared after them, because
    // they run only after init.
    std::unique_ptr<QTemporaryDir> dir;

    // The window as a clerk opens it: codes from the counter, every client
    // in the Distrito Nacional with seller 03, and client 2 at a location
    // that does not exist.
    std::unique_ptr<TFdefClientes> abreVentana()
    {
        // Counter mode, so a new client in the window shows the counter's next code, 8 after init.
        session().CiaSecuenciaClt = QStringLiteral("A");
        // Gives province 01 a description, so the window's province box has text to show.
        fx->exec("insert into provincias_pueblos (cia_codigo, loc_codigo, pro_codigo, pro_descripcion) values"
                 " ('01', '01', '01', 'Distrito Nacional')");
        // Moves every company-01 client to location 01, province 01 and seller 03, so descriptions
        // resolve for client 1 when the window opens.
        fx->exec("update clientes set loc_codigo = '01', pro_codigo = '01', ven_codigo = '03' where cia_codigo = '01'");
        // Client 2 gets a location with no row in localidades. The box-leaving tests rely on this
        // to check that moving through stored data shows no message.
        fx->exec("update clientes set loc_codigo = 'ZZ' where clt_codigo = '2'");
        // The window is built without a connection or company argument, so it takes what it needs
        // from the session state set above.
        auto w = std::make_unique<TFdefClientes>();
        // Activation loads the clients and their descriptions. The hand-over test calls it a
        // second time to check that it does not start a new client.
        w->FormActivate();
        return w;
    }

    // A drawing with line ends and control bytes, as stored files come.
    static inline const QByteArray Plano{"plano\r\n\x01\x02", 9};

    // Client 2, on the documents tab, stores the drawing.
    void subePlano(TFdefClientes &w)
    {
        // The documents tab must be current for the upload to act on the client's documents list.
        w.ui().PageControl1->setCurrentWidget(w.ui().TabTemplate);
        // Moves from client 1 to client 2 (code order), so the drawing belongs to client 2.
        w.maestro().tblclientes().next();
        // Written to disk under a real file name, because the stored name is the path and the
        // opened copy keeps the base name.
        const QString ruta = archivo("plano.dwg", Plano);
        // Captures the path by value. The hook stays on the window and can be called after this
        // function returns.
        w.eligeArchivo = [ruta] { return ruta; };
        // Exactly one row must exist afterwards. Tests that compare against a second document rely
        // on the drawing being the only one.
        w.btnsubirClick();
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 1);
    }

private Q_SLOTS:
    void init()
    {
        // Fixed clock of 2 June 2025, 10:00. The new-client test expects this date as the entry
        // date.
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2025, 6, 2), QTime(10, 0)));
        dir = std::make_unique<QTemporaryDir>();
        // Counter values: company 01 at 7, so the next code is 8; company 02 at 40, a separate
        // counter the company-01 tests never touch. Client 1 has an RNC and cédula that the
        // duplicate checks look for. Client 2 has neither. Each client is grouped by its own code.
        const QStringList rows{
            "insert into secuencias (cia_codigo, sec_codigo, sec_ultimo) values ('01', 'CLT', 7), ('02', 'CLT', 40)",
            "insert into parametro_cia (cia_codigo, loc_codigo, pro_codigo, sec_codigo, cgr_codigo, ven_codigo,"
            " cob_codigo, stc_codigo, tcl_codigo, cpa_codigo) values ('01', '01', '01', '02', '01', '03', '01', '01',"
            " '02', '99')",
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_telefono, clt_rnc,"
            " clt_cedula, cgr_codigo, tcl_codigo, cob_codigo, ven_codigo, clt_agrupado_por, clt_estado) values"
            " ('01', '1', 'Ana', 'Peña', '809-555-0001', '1-01-1', '001-1', '01', '01', '01', '01', '1', 'A'),"
            " ('01', '2', 'Pedro', 'Gil', '809-555-0002', '', '', '01', '01', '01', '01', '2', 'A'),"
            " ('02', '1', 'Otra', 'Compañía', '809-555-0003', '1-01-9', '', '01', '01', '01', '01', '1', 'A')",
            "insert into usuarios (usr_codigo, usr_crea_cliente, usr_modifica_cliente, usr_borra_cliente) values"
            " ('SOLOCREA', 'S', 'N', 'N'), ('NADA', 'N', 'N', 'N')",
            "insert into localidades (cia_codigo, loc_codigo, loc_descripcion) values ('01', '01', 'Principal')",
            "insert into clientes_grupos (cia_codigo, cgr_codigo, cgr_descripcion) values ('01', '01', 'Residencial')",
            "insert into vendedores (cia_codigo, ven_codigo, ven_nombre) values ('01', '03', 'Francisco')",
        };
        // Rows go in one statement at a time, in the order listed.
        for (const QString &row : rows)
            fx->exec(row);
    }

    void cleanup()
    {
        // The master holds the fixture's connection, so it is released before the fixture is torn
        // down.
        m.reset();
        // Each test gets a new fixture and database from init, so no rows or messages carry over.
        fx.reset();
    }

    // --- codes

    void codeModes_data()
    {
        // Columns for one run of a code mode: the mode, an optional cédula, an optional typed
        // code, the preview expected on insert, the code expected after saving (empty when the
        // save is refused) and the expected UserError text (empty when none).
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("vistaPrevia"); // code shown on the new client
        QTest::addColumn<QString>("codigo");      // code saved; empty: refused
        QTest::addColumn<QString>("mensaje");     // the refusal or message shown
        QTest::newRow("no mode") << "" << "" << "" << "" << ""
                                 << "Debe definir el tipo de secuencia para los clientes.";
        // Worked case: the preview is the counter's next, 8. Another connection then takes 8, so
        // saving must take 9 and leave the counter at 9.
        QTest::newRow("A: counter, another user took 8 meanwhile") << "A" << "" << "" << "8" << "9" << "";
        QTest::newRow("C with cédula") << "C" << "001-7777777-1" << "" << "" << "001-7777777-1" << "";
        QTest::newRow("C without cédula") << "C" << "" << "" << "" << "" << "Debe especificar una cédula.";
        QTest::newRow("typed") << "M" << "" << "X-15" << "" << "X-15" << "";
        QTest::newRow("typed, none given") << "M" << "" << "" << "" << ""
                                           << "Debe especificar el código del cliente.";
    }
    // Runs one code mode from insert to save and checks the refusal, the preview, the saved code
    // and the counter.
    void codeModes()
    {
        QFETCH(QString, modo);
        QFETCH(QString, cedula);
        QFETCH(QString, tecleado);
        QFETCH(QString, vistaPrevia);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        abre(modo);
        Dataset &ds = m->tblclientes();
        // In the empty mode insert itself raises UserError. guardedInsert turns that into false,
        // so the refusal can be checked.
        const bool inserted = guardedInsert(ds);
        if (modo.isEmpty()) {
            QVERIFY(!inserted);
            // A refused insert leaves the dataset browsing with only the one message shown.
            QCOMPARE(ds.state(), Dataset::State::Browse);
            QCOMPARE(fx->messages->texts(), QStringList{mensaje});
            return;
        }
        // The code shown before saving. In modes C and M it is empty until the cédula or typed
        // code is set below.
        QCOMPARE(ds.text("clt_codigo"), vistaPrevia);
        completa(ds);
        if (!cedula.isEmpty())
            ds.setValue("clt_cedula", cedula);
        if (!tecleado.isEmpty())
            ds.setValue("clt_codigo", tecleado);
        // Plays another workstation taking the counter's next code between the preview and the
        // save. It returns "8" because the preview did not consume it.
        if (modo == u"A")
            QCOMPARE(TomaCodigoCliente(fx->connection(), "01"), QStringLiteral("8")); // another workstation
        // post raises UserError for a missing cédula or typed code. exceptionText returns an empty
        // string when post succeeds, which matches the rows with no message.
        QCOMPARE(exceptionText([&] { ds.post(); }), mensaje);
        // A refused save keeps the new client in Insert, so the clerk can fix it, and writes
        // nothing: the count stays at the two seeded clients.
        if (codigo.isEmpty()) {
            QCOMPARE(ds.state(), Dataset::State::Insert);
            QCOMPARE(clientes(), 2);
            return;
        }
        QCOMPARE(ds.text("clt_codigo"), codigo);
        // The saved client is grouped by its own code: clt_agrupado_por is set equal to clt_code
        // on save.
        QCOMPARE(clientes(QStringLiteral("clt_codigo = '%1' and clt_agrupado_por = '%1'").arg(codigo)), 1);
        if (modo == u"A")
            QCOMPARE(fx->scalar("select sec_ultimo from secuencias where cia_codigo = '01'").toInt(), 9);
    }

    // Taking a counter number and inserting the client fail or succeed together: when the insert
    // fails, the counter goes back to 7.
    void aRefusedInsertGivesTheNumberBack()
    {
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        ds.insert();
        completa(ds);
        // Takes code 8 directly, so the master's insert with the counter's 8 hits the existing key
        // and raises DatabaseError, not UserError.
        fx->exec("insert into clientes (cia_codigo, clt_codigo) values ('01', '8')"); // the code is taken
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
        QCOMPARE(fx->scalar("select sec_ultimo from secuencias where cia_codigo = '01'").toInt(), 7);
    }

    // Insert copies the company's defaults from parametro_cia into the new row and looks up the
    // descriptions shown beside the codes.
    void newClientTakesTheCompanyDefaults()
    {
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        ds.insert();
        const QStringList fields{"loc_codigo", "pro_codigo", "sec_codigo", "cgr_codigo", "ven_codigo",
                                 "cob_codigo", "stc_codigo", "tcl_codigo", "cpa_codigo"};
        QStringList values;
        for (const QString &f : fields)
            values << ds.text(f);
        // The same order as the parametro_cia columns in init, so each value pairs with its field.
        QCOMPARE(values, (QStringList{"01", "01", "02", "01", "03", "01", "01", "02", "99"}));
        QCOMPARE(ds.text("clt_paga_itbis"), QStringLiteral("S"));
        QCOMPARE(ds.text("clt_estado"), QStringLiteral("A"));
        // The entry date comes from the fixture's clock, not from the system date.
        QCOMPARE(ds.date("clt_fecha_ingreso"), QDate(2025, 6, 2));
        QCOMPARE(m->descripciones().value("editgrupo"), QStringLiteral("Residencial"));
        QCOMPARE(m->descripciones().value("editvendedor"), QStringLiteral("Francisco"));
        // Sector 01 has no row in any table seeded here. Its description stays empty, and no
        // message is shown for it on insert.
        QCOMPARE(m->descripciones().value("editsector"), QString()); // no such sector: silent here
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // Company 02's client 1 is not listed. posicionaEn reports whether it found the code.
    void onlyTheCompanysClientsInCodeOrder()
    {
        abre(QStringLiteral("A"));
        QCOMPARE(m->tblclientes().recordCount(), 2);
        QVERIFY(m->posicionaEn(QStringLiteral("2")));
        QCOMPARE(m->tblclientes().text("clt_nombres"), QStringLiteral("Pedro"));
        // A code that is not found returns false and leaves the cursor where it was, on client 2.
        QVERIFY(!m->posicionaEn(QStringLiteral("9")));
        QCOMPARE(m->tblclientes().text("clt_nombres"), QStringLiteral("Pedro"));
    }

    // --- save checks

    void saveChecksInOrder_data()
    {
        // Each row empties the listed fields on a new client. It expects the first refusal in the
        // order group, type, collector, seller, and the field focused through enfoca.
        QTest::addColumn<QStringList>("vacios");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("all four") << QStringList{"cgr_codigo", "tcl_codigo", "cob_codigo", "ven_codigo"}
                                  << "Debe especificar un grupo de cliente." << "cgr_codigo";
        QTest::newRow("type before collector")
            << QStringList{"tcl_codigo", "cob_codigo"} << "Debe especificar un tipo de cliente." << "tcl_codigo";
        // The collector and seller are both empty, so only the collector is reported. The empty
        // telephone is never reached because the save stops at the first refusal.
        QTest::newRow("collector before seller")
            << QStringList{"cob_codigo", "ven_codigo", "clt_telefono"} << "Debe especificar un cobrador."
            << "cob_codigo";
        QTest::newRow("seller") << QStringList{"ven_codigo"} << "Debe especificar un vendedor." << "ven_codigo";
        // An empty telephone alone lets the save through with a warning message, not a UserError.
        QTest::newRow("telephone only warns") << QStringList{"clt_telefono"} << "" << "";
    }
    // Each refusal stops the save before anything is written, including the counter: it ends at 8
    // only when the save passes.
    void saveChecksInOrder()
    {
        QFETCH(QStringList, vacios);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        abre(QStringLiteral("A"));
        QString enfocado;
        // Replaces the master's focus hook, so the field it asks to focus can be checked without a
        // window.
        m->enfoca = [&](const QString &campo) { enfocado = campo; };
        Dataset &ds = m->tblclientes();
        ds.insert();
        completa(ds);
        for (const QString &campo : vacios)
            ds.setValue(campo, QVariant());
        QCOMPARE(exceptionText([&] { ds.post(); }), mensaje);
        QCOMPARE(enfocado, foco);
        // A passing save adds a third company-01 client. A refused one leaves two and keeps the
        // dataset in Insert.
        QCOMPARE(clientes(), mensaje.isEmpty() ? 3 : 2);
        QCOMPARE(ds.state(), mensaje.isEmpty() ? Dataset::State::Browse : Dataset::State::Insert);
        // The telephone only warns, and only once the four refusals passed.
        QCOMPARE(fx->messages->texts().contains("Debe especificar un telefono."),
                 mensaje.isEmpty() && vacios.contains("clt_telefono"));
        QCOMPARE(fx->scalar("select sec_ultimo from secuencias where cia_codigo = '01'").toInt(),
                 mensaje.isEmpty() ? 8 : 7);
    }

    // --- cédula as the code of a saved client

    void changedCedulaOfAClientInUse()
    {
        // Cédula mode. The stored client's code is tied to its cédula, which is what this test
        // changes.
        abre(QStringLiteral("C"));
        Dataset &ds = m->tblclientes();
        // Gives client 1 a receivables row. A zero balance is enough for the cédula change below
        // to be refused.
        fx->exec("insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, clt_codigo,"
                 " cxc_balance) values ('01', '01', 'FT', 1, '1', 0)");
        ds.edit(); // client 1, cédula 001-1
        ds.setValue("clt_cedula", QStringLiteral("001-2"));
        // Changing the cédula of a client with receivables raises UserError and writes nothing:
        // the row keeps cédula 001-1.
        QVERIFY_THROWS_EXCEPTION(UserError, ds.post());
        QCOMPARE(clientes("clt_codigo = '1' and clt_cedula = '001-1'"), 1);
        // Cancel is needed after the refused post, because the dataset is still editing with the
        // rejected value.
        ds.cancel();
        ds.edit(); // its cédula untouched, it keeps its code
        ds.setValue("clt_nombres", QStringLiteral("Ana María"));
        ds.post();
        QCOMPARE(clientes("clt_codigo = '1' and clt_nombres = 'Ana María'"), 1);
        // A cédula equal to the current code needs no code change, so it is accepted even though
        // client 1 has receivables.
        ds.edit(); // a cédula equal to its code leaves the code as it is
        ds.setValue("clt_cedula", QStringLiteral("1"));
        ds.post();
        QCOMPARE(clientes("clt_codigo = '1' and clt_cedula = '1'"), 1);

        // Client 2 has no receivables, so the new cédula becomes both its code and its grouping
        // code, and code 2 disappears.
        ds.next(); // client 2, nothing refers to it: the code follows the cédula
        ds.edit();
        ds.setValue("clt_cedula", QStringLiteral("002-2"));
        ds.post();
        QCOMPARE(clientes("clt_codigo = '002-2' and clt_agrupado_por = '002-2'"), 1);
        QCOMPARE(clientes("clt_codigo = '2'"), 0);
    }

    // otroClienteCon looks in one company and one column for a value and returns the code of a
    // client with that value other than the excluded code, or an empty string.
    void duplicateNumbers()
    {
        const QSqlDatabase db = fx->connection();
        QCOMPARE(otroClienteCon(db, "01", "clt_rnc", "1-01-1", "2"), QStringLiteral("1"));
        // Client 1's own RNC, with client 1 excluded, counts as no duplicate.
        QCOMPARE(otroClienteCon(db, "01", "clt_rnc", "1-01-1", "1"), QString()); // itself
        // 1-01-9 belongs only to company 02's client, so company 01 finds nothing.
        QCOMPARE(otroClienteCon(db, "01", "clt_rnc", "1-01-9", ""), QString()); // another company's
        QCOMPARE(otroClienteCon(db, "01", "clt_telefono", "809-555-0002", "8"), QStringLiteral("2"));
        // A value made of quotes and an or-clause finds nobody. The function must compare it as
        // one plain value, or the or-clause would match every row.
        QCOMPARE(otroClienteCon(db, "01", "clt_cedula", "001-1' or '1'='1", ""), QString());
    }

    // --- rights

    void rights_data()
    {
        // Expected rights per user: no user has all three, SOLOCREA may only create, and a user
        // with no row in usuarios has none.
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("crea");
        QTest::addColumn<bool>("modifica");
        QTest::addColumn<bool>("borra");
        QTest::newRow("no user") << "" << true << true << true;
        QTest::newRow("user with rights") << "SOLOCREA" << true << false << false;
        QTest::newRow("unknown user") << "FANTASMA" << false << false << false;
    }
    // Checks the rights read on opening, then that edit, remove and insert each raise the matching
    // refusal when the right is missing.
    void rights()
    {
        QFETCH(QString, usuario);
        QFETCH(bool, crea);
        QFETCH(bool, modifica);
        QFETCH(bool, borra);
        abre(QStringLiteral("A"), usuario);
        QCOMPARE(m->derechos().crea, crea);
        QCOMPARE(m->derechos().modifica, modifica);
        QCOMPARE(m->derechos().borra, borra);
        Dataset &ds = m->tblclientes();
        QStringList refusals;
        // The steps run in this order, so the refusals come out as modify, delete, create, the
        // same order as expected below.
        for (const auto &step : {std::function<void()>([&] { ds.edit(); }), std::function<void()>([&] { ds.remove(); }),
                                 std::function<void()>([&] { ds.insert(); })}) {
            try {
                // A step that is allowed goes ahead, and the cancel below undoes it. The remove
                // step, when allowed, deletes client 1, and nothing later in this test reads that
                // row.
                step();
            } catch (const UserError &e) {
                refusals << e.message();
            }
            // Returns to Browse after each step, so the next step starts from the same state.
            ds.cancel();
        }
        QStringList expected;
        if (!modifica)
            expected << "Usted no puede modificar un cliente.";
        if (!borra)
            expected << "Usted no puede borrar un cliente.";
        if (!crea)
            expected << "Usted no puede crear un cliente.";
        QCOMPARE(refusals, expected);
    }

    // --- delete

    void aClientWithReceivablesStays()
    {
        // A receivables row at location 02 with a zero balance. It still keeps client 1 from being
        // deleted.
        fx->exec("insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, clt_codigo,"
                 " cxc_balance) values ('01', '02', 'FT', 5, '1', 0)");
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        ds.edit();
        ds.setValue("clt_nombres", QStringLiteral("Cambio pendiente"));
        // The remove is refused with a pending name change. The database keeps 'Ana', and the
        // dataset goes back to Browse.
        QVERIFY_THROWS_EXCEPTION(UserError, ds.remove());
        QCOMPARE(clientes("clt_codigo = '1' and clt_nombres = 'Ana'"), 1);
        QCOMPARE(ds.state(), Dataset::State::Browse);

        // Client 2 has no receivables, so it is deleted, and its stored document is deleted with
        // it.
        ds.next(); // client 2 goes, with its documents
        GuardaDocumentoCliente(fx->connection(), "01", "2", archivo("a.txt", "uno"));
        ds.remove();
        QCOMPARE(clientes("clt_codigo = '2'"), 0);
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
    }

    // A client something else refers to stays, and the clerk is told what
    // refers to it: nothing is left pointing at a client that is gone.
    void aClientInUseStays_data()
    {
        // Each row inserts one reference to client 2 and expects the refusal that names that kind
        // of reference. The last row's reference belongs to company 02, so client 2 of company 01
        // is deleted.
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("a project") << "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto,"
                                      " codigo_cliente) values ('01', '01', 90, '2')"
                                   << "Este cliente no puede ser borrado: tiene proyectos.";
        QTest::newRow("a quotation") << "insert into cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo,"
                                        " clt_codigo) values ('01', '01', 'CO', 90, '2')"
                                     << "Este cliente no puede ser borrado: tiene cotizaciones.";
        QTest::newRow("a service request")
            << "insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
               " numero_solicitud_servicio, codigo_cliente) values ('01', '01', 'SS', 90, '2')"
            << "Este cliente no puede ser borrado: tiene solicitudes de servicio.";
        QTest::newRow("a recurring template")
            << "insert into servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento,"
               " numero_solicitud_servicio, codigo_cliente) values ('01', '01', 'SS', 90, '2')"
            << "Este cliente no puede ser borrado: tiene plantillas de servicios recurrentes.";
        QTest::newRow("another company's project only")
            << "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, codigo_cliente)"
               " values ('02', '01', 90, '2')"
            << "";
    }

    // Whether refused or not, the client and its document are kept or deleted together.
    void aClientInUseStays()
    {
        QFETCH(QString, uso);
        QFETCH(QString, mensaje);
        fx->exec(uso);
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        // Client 2, the client every data row refers to.
        ds.next(); // client 2, with a document of its own that goes with it
        // The document exists before the remove, so the refusal case can check it survives and the
        // other case that it goes.
        GuardaDocumentoCliente(fx->connection(), "01", "2", archivo("a.txt", "uno"));
        if (mensaje.isEmpty()) {
            ds.remove();
            QCOMPARE(clientes("clt_codigo = '2'"), 0);
            QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
            return;
        }
        try {
            ds.remove();
            // Reached only when remove does not raise, which the data rows expect only for the
            // empty message.
            QFAIL("deleted");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), mensaje);
        }
        QCOMPARE(clientes("clt_codigo = '2'"), 1);
        // The refused delete leaves the document as well as the client.
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 1);
    }

    // --- two workstations

    void twoConnectionsTakeDistinctCodes()
    {
        // On SQLite the test is skipped, because only one connection writes there.
        if (!TestDatabase::postgres())
            QSKIP("Concurrent writers are a PostgreSQL case; SQLite serves one workstation.");
        constexpr int PorConexion = 25;
        // Sized to two before the threads start. Each thread writes only its own slot, so the
        // lists are never resized while the threads run.
        QList<QStringList> codigos(2);
        QList<QString> errores(2);
        QList<QThread *> hilos;
        for (int h = 0; h < 2; ++h) {
            // Captures h by value so each thread keeps its own index. Everything else, including
            // the fixture, is captured by reference and outlives the threads, which are waited for
            // below.
            hilos << QThread::create([&, h] {
                const QString nombre = QStringLiteral("estacion%1").arg(h);
                {
                    QString error;
                    if (!openDatabase(nombre, fx->db.connectionString(), &error)) {
                        errores[h] = error;
                        return;
                    }
                    QSqlDatabase db = QSqlDatabase::database(nombre);
                    try {
                        for (int i = 0; i < PorConexion; ++i) {
                            // Each code is taken and used inside one transaction. Two connections
                            // must never commit the same code.
                            db.transaction();
                            const QString codigo = TomaCodigoCliente(db, QStringLiteral("01"));
                            execBound(db, QStringLiteral("insert into clientes (cia_codigo, clt_codigo) values (?, ?)"),
                                      {QStringLiteral("01"), codigo});
                            db.commit();
                            // Recorded only after commit, so each listed code is a client that was
                            // actually stored.
                            codigos[h] << codigo;
                        }
                    } catch (const UserError &e) {
                        errores[h] = e.message();
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(nombre);
            });
        }
        for (QThread *t : hilos)
            t->start();
        for (QThread *t : hilos) {
            // Waits up to 60 seconds per thread and fails the test if a thread does not finish.
            QVERIFY(t->wait(60000));
            delete t;
        }
        // Any recorded connection or UserError text makes this comparison fail and shows the
        // message.
        QCOMPARE(errores, (QList<QString>{QString(), QString()}));
        const QStringList todos = codigos[0] + codigos[1];
        QCOMPARE(todos.size(), 2 * PorConexion);
        // 50 codes and 50 distinct values: no code was handed to both connections.
        QCOMPARE(QSet<QString>(todos.cbegin(), todos.cend()).size(), 2 * PorConexion);
        // The counter moved once per stored client, from 7 to 57.
        QCOMPARE(fx->scalar("select sec_ultimo from secuencias where cia_codigo = '01'").toInt(), 7 + 2 * PorConexion);
    }


    // Two workstations on client 1: the same box changed on both is refused
    // on the second save, which keeps the clerk's value to mend; different
    // boxes both stand, and the second screen shows the first one's change.
    void twoWorkstationsChangeOneClient_data()
    {
        // Workstation B changes either the same field A changes (contact) or a different one
        // (e-mail). Only the first case is a conflict.
        QTest::addColumn<QString>("campoB"); // what the second workstation changes
        QTest::addColumn<bool>("rechazado");
        QTest::newRow("both change the contact") << "clt_contacto" << true;
        QTest::newRow("contact here, e-mail there") << "clt_email" << false;
    }
    // Two masters on separate connections edit client 1 at the same time. The first save always
    // succeeds, and whether the second is refused depends on the field.
    void twoWorkstationsChangeOneClient()
    {
        QFETCH(QString, campoB);
        QFETCH(bool, rechazado);
        abre(QStringLiteral("A"));
        {
            const QSqlDatabase otra = fx->db.connect(QStringLiteral("estacionB"));
            MaestroClientes b(otra, QStringLiteral("01"), QStringLiteral("A"), QString());
            b.abre();
            Dataset &primera = m->tblclientes();
            Dataset &segunda = b.tblclientes();
            primera.edit();
            primera.setValue("clt_contacto", QStringLiteral("Marta"));
            segunda.edit();
            segunda.setValue(campoB, QStringLiteral("Rosa"));
            // A saves first, so B's copy of the contact no longer matches the stored row.
            primera.post();
            QCOMPARE(primera.text("clt_contacto"), QStringLiteral("Marta"));
            if (rechazado) {
                // B's save is refused with the conflict message, and B stays in edit mode holding
                // 'Rosa', so the clerk can correct it.
                QCOMPARE(exceptionText([&] { segunda.post(); }),
                         QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
                QVERIFY(segunda.isEditing());
                QCOMPARE(segunda.text("clt_contacto"), QStringLiteral("Rosa"));
                QCOMPARE(clientes("clt_codigo = '1' and clt_contacto = 'Marta'"), 1);
                // Leaves edit mode before the master is destroyed at the end of the scope.
                segunda.cancel();
            } else {
                segunda.post();
                // After saving, B's row holds A's contact as well as its own e-mail, so the screen
                // matches the stored row.
                QCOMPARE(segunda.text("clt_contacto"), QStringLiteral("Marta"));
                QCOMPARE(segunda.text("clt_email"), QStringLiteral("Rosa"));
                QCOMPARE(clientes("clt_codigo = '1' and clt_contacto = 'Marta' and clt_email = 'Rosa'"), 1);
            }
        }
        // Called after the scope closes, when nothing holds the estacionB connection any longer.
        QSqlDatabase::removeDatabase(QStringLiteral("estacionB"));
    }

    // A client deleted elsewhere: the save is refused and the list read
    // again, without it.
    void aClientDeletedElsewhereLeavesTheList()
    {
        // Client 1 is removed directly in the database while the master is editing it.
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        ds.edit(); // client 1
        ds.setValue("clt_contacto", QStringLiteral("Marta"));
        fx->exec("delete from clientes where cia_codigo = '01' and clt_codigo = '1'");
        // The save is refused with the conflict message. Unlike the same-field conflict above, the
        // dataset leaves edit mode and reloads the list.
        QCOMPARE(exceptionText([&] { ds.post(); }),
                 QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        QVERIFY(!ds.isEditing());
        QCOMPARE(ds.recordCount(), 1);
        // After the reload, client 2 is the only and current row.
        QCOMPARE(ds.text("clt_codigo"), QStringLiteral("2"));
        QCOMPARE(clientes(), 1);
    }

    // A client changed elsewhere is not deleted, nor are its documents: the
    // client and its documents go in one transaction.
    void aClientChangedElsewhereKeepsItsDocuments()
    {
        // The remove must find client 2 as it was loaded. If the row changed elsewhere, RowChanged
        // is raised before the client or its documents are deleted.
        abre(QStringLiteral("A"));
        Dataset &ds = m->tblclientes();
        ds.next(); // client 2
        // Stores a document for client 2, so the refused delete can be seen to keep it.
        GuardaDocumentoCliente(fx->connection(), "01", "2", archivo("plano.dwg", QByteArray("plano")));
        fx->exec("update clientes set clt_contacto = 'Otro' where cia_codigo = '01' and clt_codigo = '2'");
        // RowChanged, not UserError, is raised, and both counts afterwards show the client and its
        // document untouched.
        QVERIFY_THROWS_EXCEPTION(RowChanged, ds.remove());
        QCOMPARE(clientes("clt_codigo = '2'"), 1);
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 1);
        // Reloads the row, so the stored values match and the next remove goes through, deleting
        // the document with the client.
        ds.refresh();
        ds.remove();
        QCOMPARE(clientes("clt_codigo = '2'"), 0);
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
    }

    // --- the window

    void theWindowOpensOnTheFirstClientWithItsDescriptions()
    {
        // The window opens on client 1, the first in code order.
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        // Activation records the window's name as the active form in the session.
        QCOMPARE(session().FormaActiva, QStringLiteral("FDefClientes"));
        // The code box is read-only in counter mode, which abreVentana selects.
        QVERIFY(ui.DBEdit1->isReadOnly());
        QCOMPARE(ui.dbclt_nombres->text(), QStringLiteral("Ana"));
        // Resolved from the provincias_pueblos row inserted by abreVentana.
        QCOMPARE(ui.editprovincia->text(), QStringLiteral("Distrito Nacional"));
        QCOMPARE(ui.editvendedor->text(), QStringLiteral("Francisco"));
    }

    // Passing through a client's boxes says nothing, whatever they hold (a
    // location that does not exist, an inactive client grouped by itself);
    // a code the clerk types that names nothing is told once and keeps the
    // clerk in its box, the code selected for correction, and is not told
    // again when the box is left or passed through afterwards.
    void leavingABoxActsOnWhatTheClerkTyped_data()
    {
        // Columns: the client to stand on, the box to leave, what is typed into it (empty means
        // the box is just tabbed through) and the messages expected.
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QStringList>("mensajes");
        // Client 7 is inactive and grouped by itself. Tabbing through its stored value must say
        // nothing.
        QTest::newRow("grouped by itself, inactive: Tab") << "7" << "dbclt_agrupado_por" << "" << QStringList{};
        // Client 2's stored location ZZ does not exist, and tabbing through it is also silent.
        QTest::newRow("a location that does not exist: Tab") << "2" << "dbloc_codigo" << "" << QStringList{};
        QTest::newRow("typed: an inactive client")
            << "1" << "dbclt_agrupado_por" << "7" << QStringList{"Cliente no encontrado."};
        QTest::newRow("typed: a location that does not exist")
            << "1" << "dbloc_codigo" << "ZZ" << QStringList{"Localidad no encontrada. Por favor verifique."};
        // Client 2 is active, so typing its code passes without a message.
        QTest::newRow("typed: a client") << "1" << "dbclt_agrupado_por" << "2" << QStringList{};
    }
    // Checks the box-leaving rules: the stored value is never checked, a typed value that names
    // nothing is reported once and keeps focus with the text selected, and nothing is repeated
    // afterwards.
    void leavingABoxActsOnWhatTheClerkTyped()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, caja);
        QFETCH(QString, tecleado);
        QFETCH(QStringList, mensajes);
        // Client 7, inactive ('I') and grouped by its own code, used both as the client to stand
        // on and as a typed code that is not accepted.
        fx->exec("insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_telefono,"
                 " clt_agrupado_por, clt_estado) values ('01', '7', 'Rafael', 'Castillo', '809-555-1007', '7', 'I')");
        const auto w = abreVentana();
        QVERIFY(w->maestro().posicionaEn(cliente));
        w->show();
        // Key events need an active window so focus changes actually happen.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *box = w->findChild<QLineEdit *>(caja);
        box->setFocus(Qt::TabFocusReason);
        // Cleared after focusing, so only messages caused by leaving the box are compared.
        fx->messages->shown.clear();
        if (!tecleado.isEmpty()) {
            // Selecting all makes the typed keys replace the stored value instead of adding to it.
            box->selectAll();
            QTest::keyClicks(box, tecleado);
        }
        QTest::keyClick(box, Qt::Key_Tab);
        // Lets queued focus and message handling finish before checking.
        QCoreApplication::processEvents();
        QCOMPARE(fx->messages->texts(), mensajes);
        // Focus stays in the box only when a message was shown.
        QCOMPARE(QApplication::focusWidget() == box, !mensajes.isEmpty());
        if (!mensajes.isEmpty()) {
            // The typed value is left selected, so typing again replaces it.
            QCOMPARE(box->selectedText(), tecleado);
            // A second Tab on the same bad value leaves the box without another message: the list
            // is compared unchanged below.
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != box);
        }
        // Entering again, this time backwards, and leaving again must not repeat the message for
        // the value already reported.
        box->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(fx->messages->texts(), mensajes);
        // Typing put the dataset into edit mode. Only tabbing through leaves it browsing.
        QCOMPARE(w->maestro().tblclientes().isEditing(), !tecleado.isEmpty());
    }

    // The client query's "Nuevo Cliente" starts one new client. The clerk
    // drops it, changes a stored client, looks at another window and comes
    // back: the change is still pending, unsaved, and no new client starts.
    void aHandOverStartsOneNewClient()
    {
        // Set as the client query's "Nuevo Cliente" sets it, asking the window to start a new
        // client on activation.
        session().AbiertoDesdeForma = true;
        const auto w = abreVentana();
        Dataset &ds = w->maestro().tblclientes();
        // Activation starts the new client and clears the flag, so later activations do not start
        // another.
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QVERIFY(!session().AbiertoDesdeForma);
        ds.cancel();
        // Cancelling the new client returns to client 1.
        QCOMPARE(ds.text("clt_codigo"), QStringLiteral("1"));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QLineEdit *referencia = w->ui().dbclt_referencia;
        referencia->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(referencia, QStringLiteral("Porton verde"));
        // Typing into a field box puts the dataset into edit mode.
        QCOMPARE(ds.state(), Dataset::State::Edit);
        // A second activation, as when returning from another window, neither posts nor cancels
        // the pending change.
        w->FormActivate();
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.text("clt_codigo"), QStringLiteral("1"));
        QCOMPARE(referencia->text(), QStringLiteral("Porton verde"));
        // The change is still only on screen: no stored client has a reference yet.
        QCOMPARE(clientes("clt_referencia is not null and clt_referencia <> ''"), 0);
        QCOMPARE(clientes(), 2);
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    // "Nuevo Proyecto" on a client not saved yet hands nothing over: the code
    // it shows is only the counter's next, which another workstation may take.
    void aNewProjectWaitsForTheClientToBeSaved()
    {
        // The new client has only the counter's preview as its code, so it cannot be handed to a
        // project yet.
        const auto w = abreVentana();
        Dataset &ds = w->maestro().tblclientes();
        ds.insert();
        w->ui().dbclt_nombres->setText(QStringLiteral("Nueva"));
        // A value from an earlier hand-over that must survive the refused click.
        session().ClienteTraspaso = QStringLiteral("anterior");
        w->Button1Click();
        // Clicking "Nuevo Proyecto" on an unsaved client shows this message and opens nothing.
        QCOMPARE(fx->messages->texts(), QStringList{"Antes de crear un proyecto, debe grabar el cliente."});
        QVERIFY(!session().AbiertoDesdeForma);
        QCOMPARE(session().ClienteTraspaso, QStringLiteral("anterior"));
        // The new client and its typed name remain, unsaved.
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.text("clt_nombres"), QStringLiteral("Nueva"));
        QCOMPARE(clientes(), 2);
    }

    // The documents page and the document's box show the current client's,
    // after moving to another client and on a new one.
    void theDocumentsAreTheCurrentClients()
    {
        // The documents grid and the document name box follow the current client: they are cleared
        // on moving to a client without documents and on insert.
        const auto w = abreVentana();
        // After this, client 2 is current with one stored document.
        subePlano(*w); // client 2 has the drawing
        Ui::FDefClientes &ui = w->ui();
        Dataset &ds = w->maestro().tblclientes();
        // Counts the rows in the grid's own dataset, not in the table.
        const auto mostrados = [&] { return ui.DBGrid1->dataset()->recordCount(); };
        QCOMPARE(mostrados(), 1);
        // Set by hand so it can be seen to be cleared on moving away.
        ui.editdocumento->setText(QStringLiteral("plano.dwg"));
        ds.prior(); // client 1 has none
        QCOMPARE(ds.text("clt_codigo"), QStringLiteral("1"));
        QCOMPARE(mostrados(), 0);
        QCOMPARE(ui.editdocumento->text(), QString());
        ds.next();
        QCOMPARE(mostrados(), 1);
        // A new client has no documents, so the grid is empty.
        ds.insert();
        QCOMPARE(mostrados(), 0);
        // Cancelling returns to client 2, whose document shows again.
        ds.cancel();
        QCOMPARE(mostrados(), 1);
    }

    // A date typed in the window's date boxes is stored as typed, however
    // the box was entered; a day that does not exist is refused and stays.
    void datesAreStoredAsTyped_data()
    {
        // Columns: which date box, how it is entered (a Qt::FocusReason stored as an int), the
        // keys typed and the date expected to be stored, or a null date when the text must be
        // refused.
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QDate>("guardado");
        // Every combination of two boxes and three ways of entering gets three rows: a date with
        // slashes, the same date without them, and a day February does not have.
        for (const char *caja : {"dbclt_fecha_ingreso", "dbclt_fecha_nacimiento"})
            for (int entrada : {int(Qt::TabFocusReason), int(Qt::BacktabFocusReason), int(Qt::MouseFocusReason)}) {
                // For example "dbclt_fecha_ingreso 1 " followed by the typed text, keeping each
                // row name unique.
                const QString nombre = QStringLiteral("%1 %2 ").arg(QLatin1String(caja)).arg(entrada);
                QTest::newRow(qPrintable(nombre + "20/03/2025")) << caja << entrada << "20/03/2025" << QDate(2025, 3, 20);
                QTest::newRow(qPrintable(nombre + "20032025")) << caja << entrada << "20032025" << QDate(2025, 3, 20);
                QTest::newRow(qPrintable(nombre + "31/02/2025")) << caja << entrada << "31/02/2025" << QDate();
            }
    }

    // Types a date into a date box and checks that it is stored as typed, or refused with the
    // focus kept.
    void datesAreStoredAsTyped()
    {
        QFETCH(QString, caja);
        QFETCH(int, entrada);
        QFETCH(QString, tecleado);
        QFETCH(QDate, guardado);
        // Client 1's entry date is set far from the typed dates and its birth date is cleared, so
        // a stored 20/03/2025 can only have come from typing.
        fx->exec("update clientes set clt_fecha_ingreso = ?, clt_fecha_nacimiento = null where clt_codigo = '1'",
                 {QDate(2026, 12, 14)});
        const auto w = abreVentana();
        QVERIFY(w->maestro().posicionaEn(QStringLiteral("1")));
        // The date boxes are on this tab, which must be current for them to take focus.
        w->ui().PageControl1->setCurrentWidget(w->ui().TabOtras);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *box = w->findChild<QDateEdit *>(caja);
        QVERIFY(box);
        // The editable line inside the QDateEdit, whose selection shows what the keys will
        // replace.
        auto *line = box->findChild<QLineEdit *>();
        if (entrada == Qt::MouseFocusReason) {
            // Clicks near the left edge of the line, like a clerk clicking into the box.
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        } else {
            box->setFocus(Qt::FocusReason(entrada));
        }
        QCoreApplication::processEvents();
        // However the box is entered, its whole text is selected, so the typed date replaces it
        // instead of editing part of it.
        QCOMPARE(line->selectedText(), line->text());
        fx->messages->shown.clear();
        // Keys go to the date box itself, the way a clerk types into it.
        QTest::keyClicks(box, tecleado);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (guardado.isNull()) {
            // The impossible day is reported with the text as typed, and the focus stays in the
            // box.
            QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("La fecha 31/02/2025 no es válida.")});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
            QCOMPARE(box->text(), tecleado);
            return;
        }
        QCOMPARE(fx->messages->texts(), QStringList{});
        QVERIFY(QApplication::focusWidget() != box);
        // The date is written only to the row being edited. Posting stores it, so the database
        // value can be checked.
        w->maestro().tblclientes().post();
        // Strips the "db" prefix, so "dbclt_fecha_nacimiento" becomes the column
        // clt_fecha_nacimiento.
        const QString campo = caja.mid(2);
        // dateOf reads the value the database returns as a QDate, whatever form the driver returns
        // it in.
        QCOMPARE(DatasetModel::dateOf(fx->scalar("select " + campo + " from clientes where cia_codigo = '01'"
                                                 " and clt_codigo = '1'")),
                 guardado);
    }

    // "Buscar" shows the search box; leaving it with Tab or Enter moves to
    // the client whose code it holds, also the code of the last search, and
    // hides it; a box left blank is simply hidden, the first time too.
    void theSearchBoxActsWhateverItHolds_data()
    {
        // Columns: whether a search for client 2 was done first (then returning to client 1), the
        // code typed, the key that leaves the box, and the client expected afterwards.
        QTest::addColumn<bool>("searchedBefore"); // client 2, then back to client 1
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("client");
        QTest::newRow("the same code again, Tab") << true << "2" << int(Qt::Key_Tab) << "2";
        QTest::newRow("the same code again, Enter") << true << "2" << int(Qt::Key_Return) << "2";
        QTest::newRow("blank, Tab") << true << "" << int(Qt::Key_Tab) << "1";
        QTest::newRow("blank the first time, Tab") << false << "" << int(Qt::Key_Tab) << "1";
        QTest::newRow("blank the first time, Enter") << false << "" << int(Qt::Key_Return) << "1";
    }
    // Leaving the search box always hides it. A code moves to that client, even the same code as
    // the last search, and a blank box moves nowhere.
    void theSearchBoxActsWhateverItHolds()
    {
        QFETCH(bool, searchedBefore);
        QFETCH(QString, typed);
        QFETCH(int, key);
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        Dataset &ds = w->maestro().tblclientes();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Opens the box with the Buscar button, checks that it has focus, types the code and
        // leaves with the given key.
        const auto search = [&](const QString &code, int leaving) {
            QTest::mouseClick(ui.btnBuscar, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), ui.editclt_codigo);
            QTest::keyClicks(ui.editclt_codigo, code);
            QTest::keyClick(ui.editclt_codigo, Qt::Key(leaving));
        };
        if (searchedBefore) {
            search(QStringLiteral("2"), Qt::Key_Tab);
            QCOMPARE(ds.text("clt_codigo"), QStringLiteral("2"));
            // Goes back to client 1, so searching 2 again must move again even though 2 was the
            // last code searched.
            ds.first();
        }
        QCOMPARE(ds.text("clt_codigo"), QStringLiteral("1"));
        search(typed, key);
        // Compares the current code with the row's "client" column.
        QTEST(ds.text("clt_codigo"), "client");
        QVERIFY(ui.editclt_codigo->isHidden());
        QCOMPARE(fx->messages->texts(), QStringList{});
    }

    void aDuplicateRncIsRefusedAndCleared()
    {
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        // Client 2 has no RNC, and client 1's RNC is typed into it.
        w->maestro().tblclientes().next(); // client 2 types client 1's RNC
        ui.dbclt_rnc->setText(QStringLiteral("1-01-1"));
        // Runs the window's leave-field check directly, without moving focus.
        w->saleDeCampo(ui.dbclt_rnc);
        QCOMPARE(fx->messages->texts().last(), QStringLiteral("Este RNC esta asignado al cliente No.: 1"));
        // The duplicate RNC is named, with the client it belongs to, and cleared from the box.
        QCOMPARE(ui.dbclt_rnc->text(), QString());
    }

    // An upload while the client has unsaved changes is refused and stores nothing.
    void noDocumentWhileTheClientHasUnsavedChanges()
    {
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        Dataset &ds = w->maestro().tblclientes();
        // Client 2, changed and not posted.
        ds.next();
        ds.edit();
        ds.setValue("clt_nombres", QStringLiteral("Pedro José"));
        ui.PageControl1->setCurrentWidget(ui.TabTemplate);
        const QString ruta = archivo("plano.dwg", QByteArray("plano"));
        // Captures the path by reference. It is only called within this test, while the path is
        // alive.
        w->eligeArchivo = [&] { return ruta; };
        w->btnsubirClick();
        QCOMPARE(fx->messages->texts().last(),
                 QStringLiteral("STOP!!! Antes de subir un documento, debe grabar el cliente."));
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
    }

    // Stored, then opened: a copy of the same bytes under the file's name.
    void aStoredDocumentOpensAsACopyOfTheSameBytes()
    {
        // Uploads the drawing and opens it through a replaced opener that records the URL, so
        // nothing is launched.
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        subePlano(*w);
        QCOMPARE(w->documentos()->recordCount(), 1);
        // The grid shows the document name under the DOCUMENTO heading.
        QCOMPARE(ui.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DOCUMENTO"));
        QUrl abierto;
        w->abreArchivo = [&](const QUrl &url) {
            abierto = url;
            return true;
        };
        w->btndescargarClick();
        // The opened copy keeps the stored file's base name.
        QCOMPARE(QFileInfo(abierto.toLocalFile()).fileName(), QStringLiteral("plano.dwg"));
        QFile copia(abierto.toLocalFile());
        QVERIFY(copia.open(QIODevice::ReadOnly));
        // Same bytes, including the line ends and control bytes of Plano.
        QCOMPARE(copia.readAll(), Plano);
        // The copy is written outside the test's temporary directory, so it is removed here.
        QFile::remove(abierto.toLocalFile());
    }

    // A document another workstation deleted: opening or deleting it says
    // so, and the list is read again without it; the other document stays.
    void aDocumentDeletedElsewhereLeavesTheList_data()
    {
        // Columns: whether the missing document is deleted (true) or opened (false), and the last
        // message expected.
        QTest::addColumn<bool>("borra");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("open") << false << "El documento ya no existe.";
        QTest::newRow("delete") << true
                                << "El registro fue modificado o borrado por otro usuario. Por favor verifique.";
    }
    // After another workstation deletes the shown drawing, both open and delete refuse. The list
    // is reloaded, showing only the contract that workstation stored.
    void aDocumentDeletedElsewhereLeavesTheList()
    {
        QFETCH(bool, borra);
        QFETCH(QString, mensaje);
        const auto w = abreVentana();
        subePlano(*w);
        QCOMPARE(w->documentos()->recordCount(), 1);
        // Another workstation stores a contract and deletes the drawing.
        const QString contrato = archivo("contrato.pdf", QByteArray("%PDF-1.4"));
        {
            const QSqlDatabase otra = fx->db.connect(QStringLiteral("estacionB"));
            // Stored for the same client as the drawing, read from the current documents row.
            GuardaDocumentoCliente(otra, "01", w->documentos()->text("clt_codigo"), contrato);
            // Deletes the drawing by the id shown in the list here.
            execBound(otra, QStringLiteral("delete from template_cliente where id = ?"),
                      {w->documentos()->integer("id")});
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacionB"));
        bool abierto = false;
        // Records any attempt to open, so the test can check that nothing is opened for a missing
        // document.
        w->abreArchivo = [&](const QUrl &) { return abierto = true; };
        // Answers Yes to the delete confirmation, so the delete goes on to find the row gone.
        fx->messages->answer(true);
        if (borra)
            w->BitBtn1Click();
        else
            w->btndescargarClick();
        QCOMPARE(fx->messages->texts().last(), mensaje);
        QVERIFY(!abierto);
        QCOMPARE(w->documentos()->recordCount(), 1);
        // The reloaded list holds only the contract, whose stored name is its full path.
        QCOMPARE(w->documentos()->text("nombre_documento"), contrato);
        QCOMPARE(fx->scalar("select nombre_documento from template_cliente").toString(), contrato);
    }

    // Another workstation deleted the drawing the list shows and stored a
    // contract, which took the drawing's number. Deleting or opening the
    // drawing here touches neither: it is refused, the contract stays, and
    // the list shows the documents as they stand.
    void aDocumentReplacedElsewhereIsNotTheOneShown_data()
    {
        // Columns: delete or open, and the full message list, including the confirmation when
        // deleting.
        QTest::addColumn<bool>("borra");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("delete") << true
                                << QStringList{"Desea borrar este documento?",
                                               "El registro fue modificado o borrado por otro usuario. Por favor "
                                               "verifique."};
        QTest::newRow("open") << false << QStringList{"El documento ya no existe."};
    }
    // The contract reuses the drawing's id. Delete and open must still not act on it, so the id
    // alone cannot identify the document shown.
    void aDocumentReplacedElsewhereIsNotTheOneShown()
    {
        QFETCH(bool, borra);
        QFETCH(QStringList, mensajes);
        const auto w = abreVentana();
        subePlano(*w);
        // The drawing's id, as held in this window's list.
        const int plano = w->documentos()->integer("id");
        const QString contrato = archivo("contrato.pdf", QByteArray("%PDF-1.4"));
        {
            const QSqlDatabase otra = fx->db.connect(QStringLiteral("estacionB"));
            // Emptying the table lets the next stored document take the same id.
            execBound(otra, QStringLiteral("delete from template_cliente"));
            // Checks that the contract really got the drawing's id, which is the case under test.
            QCOMPARE(GuardaDocumentoCliente(otra, "01", "2", contrato), plano);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacionB"));
        // Clears earlier messages, so the comparison holds only what delete or open shows.
        fx->messages->shown.clear();
        fx->messages->answer(true);
        bool abierto = false;
        w->abreArchivo = [&](const QUrl &) { return abierto = true; };
        if (borra)
            w->BitBtn1Click();
        else
            w->btndescargarClick();
        QCOMPARE(fx->messages->texts(), mensajes);
        QVERIFY(!abierto);
        // The contract is still stored, untouched by the refused delete or open.
        QCOMPARE(fx->scalar("select nombre_documento from template_cliente").toString(), contrato);
        QCOMPARE(w->documentos()->recordCount(), 1);
        QCOMPARE(w->documentos()->text("nombre_documento"), contrato);
    }

    void aCancelledFileDialogStoresNothing()
    {
        // A file dialog cancelled by the clerk returns an empty path, and the upload then stores
        // nothing.
        const auto w = abreVentana();
        subePlano(*w);
        // An empty path is what a cancelled dialog returns.
        w->eligeArchivo = [] { return QString(); };
        w->btnsubirClick();
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 1);
    }

    // The delete asks first. Answered Yes, the only stored document is removed.
    void aDocumentIsDeletedOnceTheUserSaysYes()
    {
        const auto w = abreVentana();
        subePlano(*w);
        fx->messages->answer(true);
        w->BitBtn1Click();
        QCOMPARE(fx->messages->texts().last(), QStringLiteral("Desea borrar este documento?"));
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
    }

    // A new client shows the counter's next code and leaves the code alone;
    // a telephone another client has is asked about, answered No here.
    void aNewClientShowsTheCountersNextCode()
    {
        // The code box shows the counter's next code and stays read-only on insert. Saving keeps
        // that code.
        const auto w = abreVentana();
        Ui::FDefClientes &ui = w->ui();
        Dataset &ds = w->maestro().tblclientes();
        ui.PageControl1->setCurrentWidget(ui.TabTemplate);
        // Sets the tab by widget and then back to the first page by index, so insert happens with
        // the first page showing after another page was current.
        ui.PageControl1->setCurrentIndex(0);
        ds.insert();
        // 8: the counter, at 7 after init, is previewed without being taken.
        QCOMPARE(ui.DBEdit1->text(), QStringLiteral("8"));
        QVERIFY(ui.DBEdit1->isReadOnly());
        ui.dbclt_nombres->setText(QStringLiteral("Nueva"));
        // Client 2's telephone, so leaving the box asks whether to continue.
        ui.dbclt_telefono->setText(QStringLiteral("809-555-0002"));
        // No answer is set for this question, and the test expects No.
        w->saleDeCampo(ui.dbclt_telefono); // answered No: back to the telephone
        QCOMPARE(fx->messages->shown.last().text, QStringLiteral("Este telefono ya existe. Desea continuar?"));
        ds.post();
        // The post takes 8 from the counter, the same as the preview, because no other workstation
        // took it.
        QCOMPARE(ui.DBEdit1->text(), QStringLiteral("8"));
        QCOMPARE(clientes("clt_codigo = '8' and clt_nombres = 'Nueva'"), 1);
    }

    // --- documents

    void documentsStoredTwiceOpenedAndDeleted()
    {
        // Stores the same file twice, reads the list, downloads one copy twice and deletes the
        // other.
        const QSqlDatabase db = fx->connection();
        // Contents with a NUL byte and 70000 bytes of 0xff, so storing and reading back must keep
        // binary data whole.
        QByteArray bytes("%PDF-1.4\n");
        bytes.append('\0');
        bytes.append(QByteArray(70000, '\xff'));
        const QString ruta = archivo("contrato.pdf", bytes);
        const int primero = GuardaDocumentoCliente(db, "01", "1", ruta);
        const int segundo = GuardaDocumentoCliente(db, "01", "1", ruta);
        // Ids start at 1 in the new database and go up by one for each stored document.
        QCOMPARE(primero, 1);
        QCOMPARE(segundo, 2);
        // The list holds id and stored name for client 1 of company 01 only.
        auto lista = qrytemplate_cliente(db, "01", "1");
        QCOMPARE(lista->recordCount(), 2);
        QCOMPARE(lista->text("nombre_documento"), ruta);
        // The contents are read only on download, not with the list.
        QVERIFY(!lista->hasField("documento")); // the list does not carry the contents

        QTemporaryDir destino;
        // Writes the second document under the stored name's base name inside the given folder and
        // returns the path written.
        const QString escrito = DescargaDocumentoCliente(db, "01", "1", segundo, ruta, destino.path());
        QCOMPARE(QFileInfo(escrito).fileName(), QStringLiteral("contrato.pdf"));
        QVERIFY(escrito.startsWith(destino.path() + u'/'));
        // A new file, not the stored path the document came from.
        QVERIFY(escrito != ruta);
        QFile f(escrito);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // The same document again goes to a file of its own.
        QVERIFY(DescargaDocumentoCliente(db, "01", "1", segundo, ruta, destino.path()) != escrito);

        // Deleting takes the id and the stored name, and leaves the second document.
        BorraDocumentoCliente(db, "01", "1", primero, ruta);
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 1);
    }

    void storedNamesFromOtherWorkstations_data()
    {
        // Columns: the stored name as another workstation saved it, and the base name expected
        // from it.
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("base");
        // Backslash separators are handled, and the accent and case of the name are kept.
        QTest::newRow("windows path") << "C:\\Clientes\\Cédula Ana.JPG" << "Cédula Ana.JPG";
        QTest::newRow("unix path") << "/home/ana/plano.dwg" << "plano.dwg";
        // A drive letter with no separator is dropped up to the colon.
        QTest::newRow("drive only") << "D:contrato.doc" << "contrato.doc";
        // A name with nothing after its separators falls back to "documento", as does an empty
        // name.
        QTest::newRow("climbing out") << "..\\..\\" << "documento";
        QTest::newRow("nothing") << "" << "documento";
    }
    // nombreBaseDocumento keeps only what follows the last separator or drive colon, whichever
    // system saved the name.
    void storedNamesFromOtherWorkstations()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, base);
        QCOMPARE(nombreBaseDocumento(guardado), base);
    }

    // A file over the given limit, a file that cannot be read, and a database failure after the
    // insert each store nothing.
    void aDocumentIsStoredWholeOrNotAtAll()
    {
        const QSqlDatabase db = fx->connection();
        // 2048 bytes, twice the 1024-byte limit passed below.
        const QString ruta = archivo("grande.bin", QByteArray(2048, 'x'));
        // The fourth argument sets the size limit in bytes. Going over it raises UserError before
        // anything is written.
        QCOMPARE(exceptionText([&] { GuardaDocumentoCliente(db, "01", "1", ruta, 1024); }),
                 QStringLiteral("El documento es demasiado grande: el máximo es de 0 MB."));
        // Reading a missing file raises UserError, whose text begins with this phrase.
        QVERIFY(exceptionText([&] { GuardaDocumentoCliente(db, "01", "1", dir->filePath("no-existe.pdf")); })
                    .startsWith(QStringLiteral("No se pudo leer el archivo")));

        // A failure after the row is inserted leaves no row behind.
        if (TestDatabase::postgres()) {
            // PostgreSQL needs a trigger function. The trigger below runs it after every insert
            // into template_cliente, making each store fail once its row is in.
            fx->exec("create function falla_template() returns trigger as $$ begin raise exception 'falla'; end; $$"
                     " language plpgsql");
            fx->exec("create trigger falla after insert on template_cliente for each row execute function"
                     " falla_template()");
        } else {
            // SQLite aborts the statement from the trigger body itself.
            fx->exec("create trigger falla after insert on template_cliente begin select raise(abort, 'falla'); end");
        }
        // The trigger's failure comes back as DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, GuardaDocumentoCliente(db, "01", "1", ruta));
        // The inserted row did not survive the failure, so storing is undone as a whole.
        QCOMPARE(fx->scalar("select count(*) from template_cliente").toInt(), 0);
    }

private:
    // True when insert went through. False when insert raised UserError, which the empty code mode
    // does. Other exceptions pass through.
    static bool guardedInsert(Dataset &ds)
    {
        try {
            ds.insert();
            return true;
        } catch (const UserError &) {
            return false;
        }
    }
    // Returns the UserError message, or an empty string when f finishes. Other exception types are
    // not caught and fail the test.
    static QString exceptionText(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const UserError &e) {
            return e.message();
        }
        return {};
    }
};

// Builds the test program with a QApplication, which the window tests need.
QTEST_MAIN(TestClientes)
#include "tst_clientes.moc"
