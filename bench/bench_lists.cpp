// The lists a clerk opens over a company's whole history, each against its
// own statement read by a bare forward-only loop (Bare*: every value of
// every row, nothing kept):
// - the client hub ("Consulta de Clientes") opening on every client;
// - "Consulta de CRM" opening: its client and project lists;
// - the lookup ("Consulta") over the clients, by description;
// - "Consulta Requisiciones de Mercancías" searching every requisition, two
//   lines each.
//
// Size: --rows=N or BENCH_ROWS (10,000 by default) clients, and as many
// requisition lines. SQLite by default; PostgreSQL when BENCH_PG names a
// database of its own. Medians of five runs:
//   ./build/bench/bench_lists --rows=100000
#include "bench_session.h"
#include "bench_support.h"

#include "data/schema.h"
#include "lookup/consultaestandar.h"
#include "queries/client_search.h"
#include "queries/conclientes.h"
#include "queries/conrequisiciones.h"
#include "queries/consultacrm.h"
#include "queries/requisition_query.h"
#include "ui_conrequisiciones.h"
#include "ui_consultacrm.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Inserts `count` copies of the rows `where` finds in `table`, each copy
// changed by `vary` (copy number, row).
void copyRows(const QSqlDatabase &d, const QString &table, const QString &where, int count,
              const std::function<void(int, QSqlRecord &)> &vary)
{
    QSqlQuery source(d);
    if (!source.exec(QStringLiteral("select * from %1 where %2").arg(table, where)))
        qFatal("%s", qPrintable(source.lastError().text()));
    QList<QSqlRecord> rows;
    while (source.next())
        rows << source.record();
    if (rows.isEmpty())
        qFatal("no %s to copy", qPrintable(table));
    QStringList names, marks;
    for (int i = 0; i < rows.first().count(); ++i) {
        names << rows.first().fieldName(i);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(d);
    insert.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u", "), marks.join(u", ")));
    for (int n = 0; n < count; ++n)
        for (QSqlRecord r : rows) {
            vary(n, r);
            for (int i = 0; i < r.count(); ++i)
                insert.bindValue(i, r.value(i));
            if (!insert.exec())
                qFatal("%s", qPrintable(insert.lastError().text()));
        }
}

int rows()
{
    static const int n = benchRows(10000);
    return n;
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlDatabase d = openBenchCompany();
    if (d.driverName() == u"QSQLITE")
        benchRun(d, QStringLiteral("PRAGMA synchronous = OFF"));
    Schema::create(d);
    if (!Schema::hasCompanies(d))
        Schema::loadDemo(d);
    benchRun(d, QStringLiteral("delete from clientes where clt_codigo like 'B%'"));
    benchRun(d, QStringLiteral("delete from requisicion_mercancia_detalle where rem_codigo >= 100000"));
    benchRun(d, QStringLiteral("delete from requisicion_mercancia where rem_codigo >= 100000"));
    d.transaction();
    copyRows(d, QStringLiteral("clientes"), QStringLiteral("cia_codigo = '01' and clt_codigo = '1'"), rows(),
             [](int n, QSqlRecord &r) {
                 r.setValue(QStringLiteral("clt_codigo"), QStringLiteral("B%1").arg(n));
                 r.setValue(QStringLiteral("clt_nombres"), QStringLiteral("Cliente de prueba %1").arg(n * 7919 % 1000003));
                 r.setValue(QStringLiteral("clt_apellidos"), QStringLiteral("Apellido %1").arg(n % 977));
                 r.setValue(QStringLiteral("clt_telefono"), QStringLiteral("809-555-%1").arg(n, 6, 10, QLatin1Char('0')));
             });
    const auto requisition = [](int n, QSqlRecord &r) {
        r.setValue(QStringLiteral("rem_codigo"), 100000 + n);
        if (r.contains(QStringLiteral("rem_concepto")))
            r.setValue(QStringLiteral("rem_concepto"), QStringLiteral("Materiales de la solicitud %1").arg(n));
    };
    // The demo's first requisition has two lines.
    copyRows(d, QStringLiteral("requisicion_mercancia"), QStringLiteral("cia_codigo = '01' and rem_codigo = 1"),
             rows() / 2, requisition);
    copyRows(d, QStringLiteral("requisicion_mercancia_detalle"), QStringLiteral("cia_codigo = '01' and rem_codigo = 1"),
             rows() / 2, requisition);
    d.commit();
    benchLoaded(d);
    startBenchSession(benchConnectionString());
    Messages::install(std::make_unique<SilentMessages>());
}

QSqlDatabase db()
{
    return FDataModulo().puntoventa();
}

// Runs a select with named values, forward only.
QSqlQuery execNamed(const QString &sql, const QVariantMap &values)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (sql.contains(u':' + it.key()))
            q.bindValue(u':' + it.key(), it.value());
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q;
}

// ------------------------------------------------------------- client hub

void BareClientHub(benchmark::State &state)
{
    prepare();
    qint64 n = 0;
    for (auto _ : state) {
        QSqlQuery q = composeClientSearch(ClientSearchBy::Nombres, QString(), Dialect(db()), QStringLiteral("01")).exec(db());
        n = readBare(q);
    }
    state.counters["rows"] = double(n);
}

// The window searches every client as it opens.
void WindowClientHub(benchmark::State &state)
{
    prepare();
    int n = 0;
    for (auto _ : state) {
        TFConClientes w;
        n = w.qryBuscar().recordCount();
    }
    state.counters["rows"] = n;
}

// --------------------------------------------------------------------- CRM

const QString CrmClients = QStringLiteral("select clt_codigo, clt_nombres from clientes where cia_codigo = :cia"
                                          " order by clt_nombres");
const QString CrmProjects = QStringLiteral("select codigo_proyecto, descripcion from projecto"
                                           " where codigo_compania = :cia order by codigo_localidad, codigo_proyecto");

void BareCrm(benchmark::State &state)
{
    prepare();
    qint64 n = 0;
    for (auto _ : state) {
        n = 0;
        for (const QString &sql : {CrmClients, CrmProjects}) {
            QSqlQuery q = execNamed(sql, {{QStringLiteral("cia"), QStringLiteral("01")}});
            n += readBare(q);
        }
    }
    state.counters["rows"] = double(n);
}

// Opening: the window made and activated, its lists filled.
void WindowCrm(benchmark::State &state)
{
    prepare();
    int n = 0;
    for (auto _ : state) {
        TFConsultaCRM w;
        w.FormActivate();
        n = w.ui().cbCliente->count() + w.ui().cbProyecto->count();
    }
    state.counters["rows"] = n;
}

// ------------------------------------------------------------------ lookup

TablaBusqueda clientTable()
{
    return tablaBusquedaDe(QStringLiteral("CLT_CODIGO"));
}

void BareLookup(benchmark::State &state)
{
    prepare();
    qint64 n = 0;
    for (auto _ : state) {
        const SentenciaBusqueda s = componeBusqueda(clientTable(), ContextoBusquedaSql::deSesion(), BuscarPor::Descripcion,
                                                    QString(), Dialect(db()));
        QSqlQuery q = execNamed(s.sql, s.valores);
        n = readBare(q);
    }
    state.counters["rows"] = double(n);
}

// The dialog made and its first search, by description as it opens.
void WindowLookup(benchmark::State &state)
{
    prepare();
    int n = 0;
    for (auto _ : state) {
        TFConsultaEstandar w(clientTable());
        w.setContexto(ContextoBusquedaSql::deSesion(), QString());
        w.cbBuscarPor()->setCurrentIndex(1);
        w.buscadatos();
        n = w.qryBuscar().recordCount();
    }
    state.counters["rows"] = n;
}

// ------------------------------------------------------------ requisitions

RequisitionQueryCriteria everyRequisition()
{
    RequisitionQueryCriteria c;
    c.fechaDesde = QStringLiteral("01/01/2000");
    c.fechaHasta = QStringLiteral("31/12/2099");
    c.estado = RequisitionState::Todas;
    return c;
}

void BareRequisitions(benchmark::State &state)
{
    prepare();
    qint64 n = 0;
    for (auto _ : state) {
        QSqlQuery q = requisitionQuery(Dialect(db()), QStringLiteral("01"), QStringLiteral("01"), everyRequisition()).exec(db());
        n = readBare(q);
    }
    state.counters["lines"] = double(n);
}

// The window made and its search: the list and the detail filled.
void WindowRequisitions(benchmark::State &state)
{
    prepare();
    int n = 0;
    for (auto _ : state) {
        TfConRequisiciones w;
        auto &u = w.ui();
        u.editrem_fechad->setText(QStringLiteral("01/01/2000"));
        u.editrem_fechah->setText(QStringLiteral("31/12/2099"));
        u.rbTodas->setChecked(true);
        w.btnBuscarClick();
        n = u.sgTransacciones->rowCount();
    }
    state.counters["requisitions"] = n;
}

} // namespace

#define LIST_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
LIST_BENCH(BareClientHub);
LIST_BENCH(WindowClientHub);
LIST_BENCH(BareCrm);
LIST_BENCH(WindowCrm);
LIST_BENCH(BareLookup);
LIST_BENCH(WindowLookup);
LIST_BENCH(BareRequisitions);
LIST_BENCH(WindowRequisitions);

int main(int argc, char **argv)
{
    quietSizeHintWarnings();
    return runBenchmarks<QApplication>(argc, argv);
}
