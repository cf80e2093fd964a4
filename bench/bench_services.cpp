// The service-request entry window opened on 100,000 requests of 10
// locations (10,000 at the session location): the window's opening against
// the one select of the session location's rows, with the statements each
// sends, and the statements a move to the next request sends (counted on
// SQLite). SQLite by default; PostgreSQL when BENCH_PG names a connection
// string of a database of its own (timings only).
#include "bench_session.h"
#include "bench_support.h"
#include "data/datamodulo.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/messages.h"
#include "services/prosolicitudservicio.h"

#include <QApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Locations = 10;
constexpr int PerLocation = 10000;

int statements = 0;
int countStatement(unsigned, void *, void *, void *)
{
    ++statements;
    return 0;
}
bool counting()
{
    return FDataModulo().puntoventa().driverName() == u"QSQLITE";
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("XDG_CONFIG_HOME", benchConfigDir().path().toUtf8());
    QSqlDatabase d = openBenchDatabase();
    const QString pg = qEnvironmentVariable("BENCH_PG");
    const QString connection = pg.isEmpty() ? QStringLiteral("Provider=QSQLITE;Data Source=") + d.databaseName() : pg;
    Schema::create(d);
    if (!Schema::hasCompanies(d))
        Schema::loadDemo(d);
    benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio_material"));
    benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio"));
    d.transaction();
    QSqlQuery insert(d);
    insert.prepare(QStringLiteral(
        "INSERT INTO solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
        " numero_solicitud_servicio, fecha_inicio_estimada, codigo_projecto, codigo_fase, codigo_cliente,"
        " codigo_status_servicio, codigo_recurso_supervisor, codigo_recurso_tecnico, observacion, comentario_tecnico,"
        " ind_autorizado, usr_codigo_crea, fecha_crea, hora_crea, contacto, ind_garantia, ind_impreso,"
        " numero_referencia, cantidad_estimada, cantidad_ejecutada)"
        " VALUES ('01', ?, 'SS', ?, '2026-12-01', ?, 3, ?, ?, 3, 1, 'Revisar las ventanas de la sala y la cocina.',"
        " '', 'N', 'ADMIN', '2026-11-30', '09:15:00', 'Persona de contacto', 'N', 'N', 'REF', 0, 0)"));
    for (int loc = 1; loc <= Locations; ++loc) {
        for (int n = 1; n <= PerLocation; ++n) {
            insert.addBindValue(QStringLiteral("%1").arg(loc, 2, 10, QLatin1Char('0')));
            insert.addBindValue(n);
            insert.addBindValue(1 + n % 3);           // projects 1 to 3
            insert.addBindValue(QString::number(1 + n % 7)); // clients 1 to 7
            insert.addBindValue(n % 5);
            if (!insert.exec())
                qFatal("request: %s", qPrintable(insert.lastError().text()));
        }
    }
    d.commit();
    benchLoaded(d);

    startBenchSession(connection);
    Messages::install(std::make_unique<SilentMessages>());
    if (counting()) {
        QSqlDatabase db = FDataModulo().puntoventa();
        auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, nullptr);
    }
}

// The yardstick: the session location's rows in key order, every value read.
void BareSelect(benchmark::State &state)
{
    prepare();
    const QSqlDatabase db = FDataModulo().puntoventa();
    statements = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select * from solicitud_servicio where codigo_compania = ? and codigo_localidad = ?"
                                 " order by codigo_tipo_documento, numero_solicitud_servicio"));
        q.addBindValue(QStringLiteral("01"));
        q.addBindValue(QStringLiteral("01"));
        q.exec();
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    if (counting())
        state.counters["statements"] = double(statements) / double(state.iterations());
    state.counters["rows"] = double(rows) / double(state.iterations());
}

// The window created as the menu creates it: its lists, the requests of the
// session location and the first request's project and client shown.
void OpenEntryWindow(benchmark::State &state)
{
    prepare();
    statements = 0;
    int rows = 0;
    for (auto _ : state) {
        auto w = std::make_unique<TFProSolicitudServicio>();
        rows = w->editor().solicitud().recordCount();
        state.PauseTiming(); // the window is freed outside the measure
        w.reset();
        state.ResumeTiming();
    }
    if (counting())
        state.counters["statements"] = double(statements) / double(state.iterations());
    state.counters["rows"] = rows;
}

// Moving to the next request: its project and client described.
void MoveToNextRequest(benchmark::State &state)
{
    prepare();
    TFProSolicitudServicio w;
    Dataset &ds = w.editor().solicitud();
    statements = 0;
    for (auto _ : state) {
        ds.next();
        if (ds.eof())
            ds.first();
    }
    if (counting())
        state.counters["statements per move"] = double(statements) / double(state.iterations());
}

} // namespace

BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenEntryWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoveToNextRequest)->Iterations(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
