#include "data/lookups.h"
#include "datafixture.h"
#include "platform/db/errors.h"

#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

// Descriptions of codes, with the message or refusal of a code not found.
class TestLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    using Routine = std::function<QString(const QStringList &)>;
    static QHash<QString, Routine> routines()
    {
        const auto one = [](QString (*routine)(const QString &, QSqlRecord *)) {
            return Routine([routine](const QStringList &a) { return routine(a.value(0), nullptr); });
        };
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
    void initTestCase()
    {
        fx = std::make_unique<DataFixture>();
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
        for (const QString &row : rows)
            fx->exec(row);
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        fx->messages->shown.clear();
        session().UsrCodigo.clear();
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message"); // information shown, or empty
        QTest::addColumn<QString>("raised");  // UserError thrown, or empty

        const auto row = [](const char *name, const char *routine, const QStringList &args, const char *description,
                            const char *message = "", const char *raised = "") {
            QTest::newRow(name) << routine << args << description << message << raised;
        };
        row("resource", "Recurso", {"7"}, "Juan Técnico");
        row("resource written 007", "Recurso", {"007"}, "Juan Técnico");
        row("resource missing", "Recurso", {"8"}, "", "Recurso no encontrado.");
        row("resource not a number", "Recurso", {"7 or 1=1"}, "", "Recurso no encontrado.");
        row("phase", "Fase", {"3"}, "Instalación");
        row("phase missing", "Fase", {"4"}, "", "", "Fase no encontrada.");
        row("project of the session location", "Projecto", {"12"}, "Casa Pérez");
        row("project of another location", "Projecto", {"13"}, "", "", "Projecto no encontrado.");
        row("project in a given location", "ProjectoLocalidad", {"02", "13"}, "Oficina Norte");
        row("project not in that location", "ProjectoLocalidad", {"02", "12"}, "", "", "Projecto no encontrado.");
        row("warehouse", "Almacen", {"A1"}, "Almacén principal");
        row("warehouse missing", "Almacen", {"A2"}, "", "", "Almacén no encontrado.");
        row("document type", "Documento", {"SS"}, "Solicitud");
        row("document type missing", "Documento", {"XX"}, "", "", "Documento no encontrado.");
        row("location", "Localidad", {"01"}, "Santo Domingo");
        row("location missing", "Localidad", {"09"}, "", "Localidad no encontrada. Por favor verifique.");
        row("province of a location", "ProvinciaLocalidad", {"01", "P1"}, "Distrito Nacional");
        row("province", "Provincia", {"P1"}, "Distrito Nacional");
        row("province missing", "Provincia", {"P9"}, "", "Provincia no encontrada.");
        row("sector", "Sector", {"P1", "S1"}, "Naco");
        row("sector of a location", "SectorLocalidad", {"01", "P1", "S1"}, "Naco");
        row("sector of another location", "SectorLocalidad", {"02", "P1", "S1"}, "", "Sector no encontrado.");
        row("client type", "TipoCliente", {"T1"}, "Regular");
        row("client type missing", "TipoCliente", {"T9"}, "", "Tipo de Cliente no encontrado.");
        row("seller", "Vendedor", {"V1"}, "Pedro Ventas");
        row("seller missing", "Vendedor", {"V9"}, "", "Vendedor no encontrado.");
        row("collector", "Cobrador", {"C1"}, "Luis Cobros");
        row("collector missing", "Cobrador", {"C9"}, "", "Cobrador no encontrado.");
        row("client", "Cliente", {"C001"}, "Ana Pérez");
        row("inactive client", "Cliente", {"C002"}, "", "Cliente no encontrado.");
        row("blank client", "Cliente", {"   "}, "", "Cliente no encontrado.");
        row("client quote trick", "Cliente", {"x' or '1'='1"}, "", "Cliente no encontrado.");
        row("inventory type", "TipoInventario", {"01"}, "Materiales");
        row("inventory type missing", "TipoInventario", {"99"}, "",
            "Tipo de Inventario no encontrado. Por favor verifique.");
        row("client status", "StatusCliente", {"ST"}, "Al día");
        row("client status missing", "StatusCliente", {"S9"}, "", "Status de Cliente no encontrado. favor verifique.");
        row("product line", "Linea", {"L1"}, "");
        row("product sub-line", "Sublinea", {"S1"}, "");
        row("any table, number column", "Descripcion",
            {"recurso", "codigo_compania", "codigo_recurso", "descripcion", "01", "007"}, "Juan Técnico");
        row("any table, other company", "Descripcion",
            {"RECURSO", "CODIGO_COMPANIA", "CODIGO_RECURSO", "DESCRIPCION", "02", "7"}, "Otra compañía");
        row("any table, text code keeps its zero", "Descripcion",
            {"clientes_grupos", "cia_codigo", "cgr_codigo", "cgr_descripcion", "01", "01"}, "Grupo uno");
        row("any table, text on a number column", "Descripcion",
            {"recurso", "codigo_compania", "codigo_recurso", "descripcion", "01", "A7"}, "");
        row("any table, missing, no message", "Descripcion",
            {"clientes", "cia_codigo", "clt_codigo", "clt_nombres", "01", "x' or '1'='1"}, "");
    }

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
            found = routines().value(routine)(args);
        } catch (const UserError &error) {
            thrown = error.message();
        }
        QCOMPARE(thrown, raised);
        QCOMPARE(found, description);
        QCOMPARE(fx->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A box's lookup describes a code of the company the session is on when
    // the box asks, whenever the lookup was made.
    void describeInAsksForTheSessionCompany_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("a code of the company") << "01" << "7" << "Juan Técnico";
        QTest::newRow("a code only another company holds") << "01" << "9" << "";
        QTest::newRow("the other company's own") << "02" << "9" << "Solo de la otra";
        QTest::newRow("a code both hold, in the other company") << "02" << "007" << "Otra compañía";
    }

    void describeInAsksForTheSessionCompany()
    {
        QFETCH(QString, company);
        QFETCH(QString, code);
        QFETCH(QString, description);
        const auto describe = describeIn(QStringLiteral("recurso"), QStringLiteral("codigo_compania"),
                                         QStringLiteral("codigo_recurso"));
        const auto back = qScopeGuard([] { session().CiaCodigo = QStringLiteral("01"); });
        session().CiaCodigo = company;
        QCOMPARE(describe(code), description);
        QCOMPARE(fx->messages->texts(), QStringList());
    }

    void rowFoundIsHandedBack()
    {
        QSqlRecord row;
        QCOMPARE(BuscaProjectoLocalidad(QStringLiteral("02"), QStringLiteral("13"), &row),
                 QStringLiteral("Oficina Norte"));
        QCOMPARE(row.value(QStringLiteral("codigo_localidad")).toString(), QStringLiteral("02"));
        BuscaTipoCliente(QStringLiteral("T9"), &row);
        QVERIFY(row.isEmpty());
    }

    void locationWithoutAccessIsRefused()
    {
        session().UsrCodigo = QStringLiteral("ana");
        try {
            BuscaLocalidad(QStringLiteral("01"));
            QFAIL("no refusal");
        } catch (const UserError &error) {
            QCOMPARE(error.message(), QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
        }
        fx->exec(QStringLiteral("insert into usuarios_localidades values ('01', 'ana', '01')"));
        QCOMPARE(BuscaLocalidad(QStringLiteral("01")), QStringLiteral("Santo Domingo"));
    }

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
        fx->exec(QStringLiteral("drop table cobradores"));
        QCOMPARE(BuscaDescripcion(QStringLiteral("cobradores"), QStringLiteral("cia_codigo"), QStringLiteral("cob_codigo"),
                                  QStringLiteral("cob_nombre"), QStringLiteral("01"), QStringLiteral("  ")),
                 QString());
        QCOMPARE(BuscaCobrador(QStringLiteral(" ")), QString());
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("Cobrador no encontrado.")});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BuscaCobrador(QStringLiteral("C1")));
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
