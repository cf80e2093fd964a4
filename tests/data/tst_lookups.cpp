/*
 * Checks the lookup routines that turn a code into its description, against a fixture database
 * seeded once in initTestCase and kept for every test. The lookups table names each routine by a
 * key in routines(), which adapts its one to six string arguments into one callable, and checks
 * three outcomes: the description, the information shown to the user and any UserError raised.
 * Other tests cover the same lookups through CodeKind with descriptionOf and describer, the
 * company and location a lookup is bound to, the record handed back and location access. QtTest
 * runs the slots in declaration order, which matters because blankCodeRunsNoQuery drops a table
 * and so must stay last.
 */
#include "data/lookups.h"
#include "datafixture.h"
#include "platform/db/errors.h"

#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

// Registers CodeKind as a metatype so QTest::addColumn and QFETCH can carry it in the data-driven
// tests below.
Q_DECLARE_METATYPE(CodeKind)

// Descriptions of codes, with the message or refusal of a code not found.
class TestLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    using Routine = std::function<QString(const QStringList &)>;
    // Maps each routine name used in lookups_data to a callable over the row's argument list.
    // QStringList::value returns an empty string past the end, so the one- and two-key adapters
    // tolerate short lists. Descripcion indexes with operator[] and needs all six arguments. The
    // map is rebuilt on every call.
    static QHash<QString, Routine> routines()
    {
        // Adapts a routine taking one code and an optional record pointer; passing nullptr asks
        // for no row to be handed back.
        const auto one = [](QString (*routine)(const QString &, QSqlRecord *)) {
            return Routine([routine](const QStringList &a) { return routine(a.value(0), nullptr); });
        };
        // Same adaptation for routines keyed by two codes, such as location then project, or
        // province then sector.
        const auto two = [](QString (*routine)(const QString &, const QString &, QSqlRecord *)) {
            return Routine([routine](const QStringList &a) { return routine(a.value(0), a.value(1), nullptr); });
        };
        return {
            {"Recurso", one(BuscaRecurso)},
            {"Fase", one(BuscaFase)},
            {"Projecto", one(BuscaProjecto)},
            {"ProjectoLocalidad", two(BuscaProjectoLocalidad)},
            {"Almacen", one(BuscaAlmacen)},
            {"Documento", one(BuscaDocumento)},
            {"Localidad", one(BuscaLocalidad)},
            {"ProvinciaLocalidad", two(BuscaProvinciaLocalidad)},
            {"Provincia", one(BuscaProvincia)},
            {"Sector", two(BuscaSector)},
            {"SectorLocalidad",
             [](const QStringList &a) { return BuscaSectorLocalidad(a.value(0), a.value(1), a.value(2)); }},
            {"TipoCliente", one(BuscaTipoCliente)},
            {"Vendedor", one(BuscaVendedor)},
            {"Cobrador", one(BuscaCobrador)},
            {"Cliente", one(BuscaCliente)},
            {"TipoInventario", one(BuscaTipoInventario)},
            {"StatusCliente", one(BuscaStatusCliente)},
            {"Linea", [](const QStringList &a) { return BuscaLinea(a.value(0)); }},
            {"Sublinea", [](const QStringList &a) { return BuscaSublinea(a.value(0)); }},
            {"Descripcion",
             [](const QStringList &a) { return BuscaDescripcion(a[0], a[1], a[2], a[3], a[4], a[5]); }},
        };
    }

private Q_SLOTS:
    // Seeds both companies once. Every test reads these rows, and the count of two clients is
    // checked later.
    void initTestCase()
    {
        // One fixture lives for the whole run and owns the database connection and the recorded
        // messages; cleanupTestCase destroys it.
        fx = std::make_unique<DataFixture>();
        // Resource 7 exists in companies 01 and 02 with different descriptions, and 9 only in 02.
        // Project 12 is in location 01 and 13 in location 02, which the location-bound lookups
        // tell apart. Client C002 has state 'I' so the active-client lookup skips it.
        const QStringList rows{
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('01', 7, 'Juan Técnico')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('02', 7, 'Otra compañía')",
            "insert into recurso (codigo_compania, codigo_recurso, descripcion) values ('02', 9, 'Solo de la otra')",
            "insert into fase (codigo_compania, codigo_fase, descripcion) values ('01', 3, 'Instalación')",
            "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion)"
            " values ('01', '01', 12, 'Casa Pérez')",
            "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion)"
            " values ('01', '02', 13, 'Oficina Norte')",
            "insert into almacenes values ('01', 'A1', 'Almacén principal')",
            "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion) values ('01', 'SS', 'Solicitud')",
            "insert into localidades (cia_codigo, loc_codigo, loc_descripcion) values ('01', '01', 'Santo Domingo')",
            "insert into provincias_pueblos values ('01', '01', 'P1', 'Distrito Nacional')",
            "insert into sectores values ('01', '01', 'P1', 'S1', 'Naco')",
            "insert into tipos_clientes values ('01', 'T1', 'Regular')",
            "insert into vendedores values ('01', 'V1', 'Pedro Ventas')",
            "insert into cobradores values ('01', 'C1', 'Luis Cobros')",
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_estado)"
            " values ('01', 'C001', 'Ana', 'Pérez', 'A')",
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_estado)"
            " values ('01', 'C002', 'Inactivo', 'Gómez', 'I')",
            "insert into tipos_inventario values ('01', '01', 'Materiales')",
            "insert into status_clientes (cia_codigo, stc_codigo, stc_descripcion) values ('01', 'ST', 'Al día')",
            "insert into clientes_grupos values ('01', '01', 'Grupo uno')",
        };
        // Each insert runs through the fixture; none of these rows depends on another.
        for (const QString &row : rows)
            fx->exec(row);

        // The same code 1 in every master keyed by number, each with its own
        // description, and rows that only company 02 holds.
        const QStringList catalogueRows{
            "insert into status_servicio (codigo_compania, codigo_status_servicio, descripcion) values ('01', 1, 'Abierta')",
            "insert into status_projecto (codigo_compania, codigo_status_projecto, descripcion) values ('01', 1, 'En curso')",
            "insert into status_fase (codigo_compania, codigo_status_fase, descripcion) values ('01', 1, 'Iniciada')",
            "insert into tipo_projecto (codigo_compania, codigo_tipo_projecto, descripcion) values ('01', 1, 'Obra')",
            "insert into tipo_recurso (codigo_compania, codigo_tipo_recurso, descripcion) values ('01', 1, 'Técnicos')",
            "insert into actividad (codigo_compania, codigo_actividad, descripcion) values ('01', 1, 'Medir')",
            "insert into otro_costo_gasto (codigo_compania, codigo_otro_costo_gasto, descripcion)"
            " values ('01', 1, 'Transporte')",
            "insert into tipo_crm (codigo_compania, codigo, descripcion) values ('01', 1, 'Llamada')",
            "insert into status_crm (codigo_compania, codigo, descripcion) values ('01', 1, 'Pendiente')",
            "insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion) values ('01', '01', 'AR1', 'Tubo')",
            "insert into condiciones_pago (cia_codigo, cpa_codigo, cpa_descripcion) values ('01', '30', 'Treinta días')",
            "insert into status_servicio (codigo_compania, codigo_status_servicio, descripcion) values ('02', 9, 'De la dos')",
            "insert into fase (codigo_compania, codigo_fase, descripcion) values ('02', 9, 'Fase de la dos')",
            "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion)"
            " values ('02', '01', 19, 'Proyecto de la dos')",
            "insert into clientes_grupos values ('02', 'G2', 'Grupo de la dos')",
            "insert into tipos_clientes values ('02', 'T2', 'Tipo de la dos')",
            "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion) values ('02', 'D2', 'Documento de la dos')",
        };
        // The company 02 rows here carry codes that company 01 lacks, which companyScope uses to
        // show a lookup never crosses companies.
        for (const QString &row : catalogueRows)
            fx->exec(row);
    }
    // Closing the fixture at the end releases the database before the process exits.
    void cleanupTestCase() { fx.reset(); }
    // Runs before every test function and every data row, so one row's messages never leak into
    // the next row's check.
    void init()
    {
        fx->messages->shown.clear();
        // An empty user is what the lookup rows run under; tests that need an access check set a
        // user themselves.
        session().UsrCodigo.clear();
    }

    // Each row names a routine, its arguments and the single expected outcome. A missing code
    // either shows a message, raises a UserError or returns empty silently, and which one happens
    // depends on the routine.
    void lookups_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message"); // information shown, or empty
        // Exactly one of message and raised is set on a not-found row; both stay empty when the
        // code is found.
        QTest::addColumn<QString>("raised");  // UserError thrown, or empty

        // The defaults leave message and raised empty, so a row spells out only the outcome it
        // expects.
        const auto row = [](const char *name, const char *routine, const QStringList &args, const char *description,
                            const char *message = "", const char *raised = "") {
            QTest::newRow(name) << routine << args << description << message << raised;
        };
        row("resource", "Recurso", {"7"}, "Juan Técnico");
        // The resource code is numeric, so "007" names the same resource as 7.
        row("resource written 007", "Recurso", {"007"}, "Juan Técnico");
        row("resource missing", "Recurso", {"8"}, "", "Recurso no encontrado.");
        // Text that is not a number cannot match a numeric code and is treated as not found, with
        // the same message as a missing number.
        row("resource not a number", "Recurso", {"7 or 1=1"}, "", "Recurso no encontrado.");
        row("phase", "Fase", {"3"}, "Instalación");
        // Phase, project, warehouse and document lookups raise a UserError for a missing code
        // instead of showing a message.
        row("phase missing", "Fase", {"4"}, "", "", "Fase no encontrada.");
        row("project of the session location", "Projecto", {"12"}, "Casa Pérez");
        // Projecto looks only in the session's location (01 here), so project 13 of location 02 is
        // refused.
        row("project of another location", "Projecto", {"13"}, "", "", "Projecto no encontrado.");
        row("project in a given location", "ProjectoLocalidad", {"02", "13"}, "Oficina Norte");
        row("project not in that location", "ProjectoLocalidad", {"02", "12"}, "", "", "Projecto no encontrado.");
        row("warehouse", "Almacen", {"A1"}, "Almacén principal");
        row("warehouse missing", "Almacen", {"A2"}, "", "", "Almacén no encontrado.");
        row("document type", "Documento", {"SS"}, "Solicitud");
        row("document type missing", "Documento", {"XX"}, "", "", "Documento no encontrado.");
        row("location", "Localidad", {"01"}, "Santo Domingo");
        // Locality's message adds "Por favor verifique." while others do not; the texts must match
        // exactly.
        row("location missing", "Localidad", {"09"}, "", "Localidad no encontrada. Por favor verifique.");
        row("province of a location", "ProvinciaLocalidad", {"01", "P1"}, "Distrito Nacional");
        row("province", "Provincia", {"P1"}, "Distrito Nacional");
        row("province missing", "Provincia", {"P9"}, "", "Provincia no encontrada.");
        row("sector", "Sector", {"P1", "S1"}, "Naco");
        row("sector of a location", "SectorLocalidad", {"01", "P1", "S1"}, "Naco");
        // A sector found under location 01 is not found under 02, even with the same province and
        // sector codes.
        row("sector of another location", "SectorLocalidad", {"02", "P1", "S1"}, "", "Sector no encontrado.");
        row("client type", "TipoCliente", {"T1"}, "Regular");
        row("client type missing", "TipoCliente", {"T9"}, "", "Tipo de Cliente no encontrado.");
        row("seller", "Vendedor", {"V1"}, "Pedro Ventas");
        row("seller missing", "Vendedor", {"V9"}, "", "Vendedor no encontrado.");
        row("collector", "Cobrador", {"C1"}, "Luis Cobros");
        row("collector missing", "Cobrador", {"C9"}, "", "Cobrador no encontrado.");
        // The description is first names and surnames joined by one space.
        row("client", "Cliente", {"C001"}, "Ana Pérez");
        row("inactive client", "Cliente", {"C002"}, "", "Cliente no encontrado.");
        // A code of only blanks counts as missing and still shows the not-found message.
        row("blank client", "Cliente", {"   "}, "", "Cliente no encontrado.");
        row("client quote trick", "Cliente", {"x' or '1'='1"}, "", "Cliente no encontrado.");
        row("inventory type", "TipoInventario", {"01"}, "Materiales");
        row("inventory type missing", "TipoInventario", {"99"}, "",
            "Tipo de Inventario no encontrado. Por favor verifique.");
        row("client status", "StatusCliente", {"ST"}, "Al día");
        row("client status missing", "StatusCliente", {"S9"}, "", "Status de Cliente no encontrado. favor verifique.");
        // No product lines are seeded, and Linea and Sublinea return empty without any message.
        row("product line", "Linea", {"L1"}, "");
        row("product sub-line", "Sublinea", {"S1"}, "");
        // The generic lookup takes table, company column, code column and description column, then
        // company and code. A numeric code column again reads "007" as 7.
        row("any table, number column", "Descripcion",
            {"recurso", "codigo_compania", "codigo_recurso", "descripcion", "01", "007"}, "Juan Técnico");
        // Upper-case table and column names find the same rows, here company 02's resource 7.
        row("any table, other company", "Descripcion",
            {"RECURSO", "CODIGO_COMPANIA", "CODIGO_RECURSO", "DESCRIPCION", "02", "7"}, "Otra compañía");
        // On a text code column the leading zero is kept, so "01" matches only "01".
        row("any table, text code keeps its zero", "Descripcion",
            {"clientes_grupos", "cia_codigo", "cgr_codigo", "cgr_descripcion", "01", "01"}, "Grupo uno");
        // Text on a number column finds nothing and stays silent.
        row("any table, text on a number column", "Descripcion",
            {"recurso", "codigo_compania", "codigo_recurso", "descripcion", "01", "A7"}, "");
        row("any table, missing, no message", "Descripcion",
            {"clientes", "cia_codigo", "clt_codigo", "clt_nombres", "01", "x' or '1'='1"}, "");
    }

    // Runs one lookups row: calls the named routine, catches a UserError if one is raised, then
    // compares the error text, the description and the messages shown.
    void lookups()
    {
        QFETCH(QString, routine);
        QFETCH(QStringList, args);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, raised);

        QString found;
        QString thrown;
        try {
            // The routine key must be one that routines() holds; the fetched callable is invoked
            // directly.
            found = routines().value(routine)(args);
        } catch (const UserError &error) {
            thrown = error.message();
        }
        // When an error is raised, found keeps its empty default, so the description check also
        // expects empty on refusal rows.
        QCOMPARE(thrown, raised);
        QCOMPARE(found, description);
        // At most one message is expected; an empty message column means no information was shown.
        QCOMPARE(fx->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The kinds whose code that names nothing describes as empty, silently:
    // each reads its own table and description.
    void silentKinds_data()
    {
        // The rows pair a kind with a code and the expected description, or empty for a code that
        // names nothing.
        QTest::addColumn<CodeKind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");

        const auto row = [](const char *name, CodeKind kind, const char *code, const char *description) {
            QTest::newRow(name) << kind << code << description;
        };
        row("resource", CodeKind::RecursoSinAviso, "7", "Juan Técnico");
        row("resource missing", CodeKind::RecursoSinAviso, "8", "");
        row("phase", CodeKind::FaseSinAviso, "3", "Instalación");
        row("phase missing", CodeKind::FaseSinAviso, "4", "");
        row("warehouse", CodeKind::AlmacenSinAviso, "A1", "Almacén principal");
        row("warehouse missing", CodeKind::AlmacenSinAviso, "A2", "");
        row("document type", CodeKind::DocumentoSinAviso, "SS", "Solicitud");
        row("document type missing", CodeKind::DocumentoSinAviso, "XX", "");
        row("location", CodeKind::LocalidadSinAviso, "01", "Santo Domingo");
        row("location missing", CodeKind::LocalidadSinAviso, "09", "");
        row("project of another location", CodeKind::ProjectoCompania, "13", "Oficina Norte");
        // Projects by company ignore location, and a numeric code reads "012" as 12.
        row("project written 012", CodeKind::ProjectoCompania, "012", "Casa Pérez");
        row("project missing", CodeKind::ProjectoCompania, "14", "");
        // NombresCliente returns only the first names and, unlike Cliente, also finds the inactive
        // C002.
        row("client's first names", CodeKind::NombresCliente, "C001", "Ana");
        row("inactive client's first names", CodeKind::NombresCliente, "C002", "Inactivo");
        row("client missing", CodeKind::NombresCliente, "C009", "");
        row("activity", CodeKind::Actividad, "1", "Medir");
        row("article", CodeKind::Articulo, "AR1", "Tubo");
        row("article missing", CodeKind::Articulo, "AR9", "");
        row("payment terms", CodeKind::CondicionPago, "30", "Treinta días");
        row("client group", CodeKind::GrupoCliente, "01", "Grupo uno");
        // Client group codes are text, so "1" does not match the stored "01".
        row("client group is text", CodeKind::GrupoCliente, "1", "");
        row("other cost", CodeKind::OtroCostoGasto, "1", "Transporte");
        row("CRM status", CodeKind::StatusCrm, "1", "Pendiente");
        row("phase status", CodeKind::StatusFase, "1", "Iniciada");
        row("project status", CodeKind::StatusProjecto, "1", "En curso");
        row("service status", CodeKind::StatusServicio, "1", "Abierta");
        // Numeric kinds reject text that is not a plain number and return empty.
        row("service status not a number", CodeKind::StatusServicio, "1 or 1=1", "");
        row("CRM type", CodeKind::TipoCrm, "1", "Llamada");
        row("project type", CodeKind::TipoProjecto, "1", "Obra");
        row("resource type", CodeKind::TipoRecurso, "1", "Técnicos");
        row("blank", CodeKind::TipoRecurso, "  ", "");
    }

    // Checks that the one-shot descriptionOf and the reusable describer agree for each kind, and
    // that neither shows anything.
    void silentKinds()
    {
        QFETCH(CodeKind, kind);
        QFETCH(QString, code);
        QFETCH(QString, description);
        session().UsrCodigo = QStringLiteral("ana"); // no location granted: the silent lookup checks no access
        QCOMPARE(descriptionOf(kind, {code}), description);
        QCOMPARE(describer(kind)(code), description);
        QCOMPARE(fx->messages->texts(), QStringList());
    }

    // A code that only company 02 holds names nothing for company 01, the
    // session's, whatever the kind's company column and however it tells a
    // missing code; given company 02 the same lookup finds it.
    void companyScope_data()
    {
        // Each row is checked twice, first under the session company 01, where the code must not
        // be found, then explicitly under company 02, where it must.
        QTest::addColumn<CodeKind>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("description"); // for company 02
        QTest::addColumn<QString>("message");     // for company 01: information shown, or empty
        QTest::addColumn<QString>("raised");      // for company 01: UserError thrown, or empty

        QTest::newRow("silent, codigo_compania") << CodeKind::StatusServicio << QStringList{"9"} << "De la dos" << ""
                                                 << "";
        QTest::newRow("silent, cia_codigo") << CodeKind::GrupoCliente << QStringList{"G2"} << "Grupo de la dos" << ""
                                            << "";
        QTest::newRow("told, cia_codigo") << CodeKind::TipoCliente << QStringList{"T2"} << "Tipo de la dos"
                                          << "Tipo de Cliente no encontrado." << "";
        QTest::newRow("refused, codigo_compania") << CodeKind::Fase << QStringList{"9"} << "Fase de la dos" << ""
                                                  << "Fase no encontrada.";
        QTest::newRow("refused, cia_codigo") << CodeKind::Documento << QStringList{"D2"} << "Documento de la dos" << ""
                                             << "Documento no encontrado.";
        // Projecto takes location then project code. Project 19 is in location 01 but only in
        // company 02.
        QTest::newRow("refused, company and location") << CodeKind::Projecto << QStringList{"01", "19"}
                                                       << "Proyecto de la dos" << "" << "Projecto no encontrado.";
        QTest::newRow("silent, any location") << CodeKind::ProjectoCompania << QStringList{"19"}
                                              << "Proyecto de la dos" << "" << "";
    }

    // The first half runs under the session company and expects the kind's own not-found
    // behaviour; the second half asks for company 02 through the overload that takes a connection
    // and a company.
    void companyScope()
    {
        QFETCH(CodeKind, kind);
        QFETCH(QStringList, keys);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, raised);

        // found starts non-empty, so on rows that raise nothing, the comparison with an empty
        // string proves the lookup itself returned empty.
        QString found = QStringLiteral("not looked up");
        QString thrown;
        try {
            found = descriptionOf(kind, keys);
        } catch (const UserError &error) {
            thrown = error.message();
        }
        QCOMPARE(thrown, raised);
        // On refusal rows found was never assigned, so it is compared only when nothing was
        // raised.
        if (raised.isEmpty())
            QCOMPARE(found, QString());
        QCOMPARE(fx->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});

        // Clears the messages from the first half so the second half can be checked for no
        // messages at all.
        fx->messages->shown.clear();
        // Given an explicit company, every kind is silent and finds the company 02 row without
        // changing the session.
        QCOMPARE(descriptionOf(fx->connection(), QStringLiteral("02"), kind, keys), description);
        QCOMPARE(fx->messages->texts(), QStringList());
    }

    // A box's lookup describes a code of the company the session is on when
    // the box asks, whenever the lookup was made.
    void aDescriberAsksForTheSessionCompany_data()
    {
        // Row three finds resource 9 only when the session is on company 02. Row four reads "007"
        // as 7 there and gets company 02's own description.
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("a code of the company") << "01" << "7" << "Juan Técnico";
        QTest::newRow("a code only another company holds") << "01" << "9" << "";
        QTest::newRow("the other company's own") << "02" << "9" << "Solo de la otra";
        QTest::newRow("a code both hold, in the other company") << "02" << "007" << "Otra compañía";
    }

    // The describer is made while the session is on company 01 and called after the session
    // switches, so it must read the company at each call, not when it was made.
    void aDescriberAsksForTheSessionCompany()
    {
        QFETCH(QString, company);
        QFETCH(QString, code);
        QFETCH(QString, description);
        const auto describe = describer(CodeKind::RecursoSinAviso);
        // Restores company 01 when the function leaves, also when a failing QCOMPARE returns
        // early, because every later test assumes the session is on 01.
        const auto back = qScopeGuard([] { session().CiaCodigo = QStringLiteral("01"); });
        session().CiaCodigo = company;
        QCOMPARE(describe(code), description);
        QCOMPARE(fx->messages->texts(), QStringList());
    }

    // A lookup given a record fills it with the row found; a failed lookup leaves it empty, even
    // after an earlier lookup filled it.
    void rowFoundIsHandedBack()
    {
        QSqlRecord row;
        QCOMPARE(BuscaProjectoLocalidad(QStringLiteral("02"), QStringLiteral("13"), &row),
                 QStringLiteral("Oficina Norte"));
        // The record holds the row's columns by name, not only the description.
        QCOMPARE(row.value(QStringLiteral("codigo_localidad")).toString(), QStringLiteral("02"));
        BuscaTipoCliente(QStringLiteral("T9"), &row);
        QVERIFY(row.isEmpty());
    }

    // Under a user with no grant for location 01, BuscaLocalidad refuses with a UserError; after
    // the grant row is inserted, the same call finds the location.
    void locationWithoutAccessIsRefused()
    {
        session().UsrCodigo = QStringLiteral("ana");
        try {
            BuscaLocalidad(QStringLiteral("01"));
            QFAIL("no refusal");
        } catch (const UserError &error) {
            QCOMPARE(error.message(), QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
        }
        // The grant row is company, user and location, matching the session's company 01 and user
        // ana.
        fx->exec(QStringLiteral("insert into usuarios_localidades values ('01', 'ana', '01')"));
        QCOMPARE(BuscaLocalidad(QStringLiteral("01")), QStringLiteral("Santo Domingo"));
    }

    // Passes a code holding a quote and a second statement to both the client lookup and the
    // generic one. Both find nothing, and the table still has its two seeded clients, so the text
    // ran as no statement of its own.
    void quotesInCodesChangeNothing()
    {
        const QString trick = QStringLiteral("x'; delete from clientes; --");
        QCOMPARE(BuscaCliente(trick), QString());
        QCOMPARE(BuscaDescripcion(QStringLiteral("clientes"), QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo"),
                                  QStringLiteral("clt_nombres"), QStringLiteral("01"), trick),
                 QString());
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from clientes")).toInt(), 2);
    }

    // Last: it drops tables to prove that a blank code never reaches them.
    void blankCodeRunsNoQuery()
    {
        // With the table gone, any query against it fails, as the last line shows. A blank code
        // returning empty here means no query ran.
        fx->exec(QStringLiteral("drop table cobradores"));
        QCOMPARE(BuscaDescripcion(QStringLiteral("cobradores"), QStringLiteral("cia_codigo"), QStringLiteral("cob_codigo"),
                                  QStringLiteral("cob_nombre"), QStringLiteral("01"), QStringLiteral("  ")),
                 QString());
        // A blank collector code still shows the not-found message, though no query was made.
        QCOMPARE(BuscaCobrador(QStringLiteral(" ")), QString());
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("Cobrador no encontrado.")});
        // A real code does query the dropped table, and the database failure surfaces as a
        // DatabaseError, not as not found.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BuscaCobrador(QStringLiteral("C1")));
    }
};

// Runs the tests under a QCoreApplication with no GUI; Qt SQL needs an application object but no
// windows.
QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
