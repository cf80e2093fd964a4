// The query windows on real volumes, SQLite by default (PostgreSQL when
// BENCH_PG names a database of its own):
// - the phase monitor's search of 10,000 phases of one day (--rows=N or
//   BENCH_ROWS others) against its statement alone;
// - the project monitor moving its cursor through 1,000 of 10,000 projects
//   that hold 100,000 service requests: the time per move and, on SQLite,
//   the statements each move sends (printed after the runs).
#include "bench_session.h"
#include "bench_support.h"
#include "board/phase_board.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/db/sqlite_rows.h"
#include "queries/conmonitoreofases.h"
#include "queries/conmonitoreoproyectos.h"
#include "ui_conmonitoreoproyectos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

// 10,000 projects with 10 requests each give the monitor its 100,000 service requests.
constexpr int Projects = 10000;
constexpr int ServicesPerProject = 10;
// Four phases each, today; past the projects of the project monitor the
// phases have projects of their own, without requests.
int phaseProjects()
{
    // Four phases per project, so the default of 10,000 phase rows gives 2,500 projects with
    // phases. The static computes this once.
    static const int n = benchRows(10000) / 4;
    return n;
}
// The phase codes given to each project's four phases, in order.
const int Phases[] = {1, 2, 3, 8};

// Any failed insert ends the program rather than leaving a partial load behind.
void exec(QSqlQuery &q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

void prepare()
{
    // Every benchmark calls prepare, and the flag makes the load happen once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlDatabase d = openBenchCompany();
    Schema::create(d);
    // The child tables are cleared before the parents: materials, then requests, then phases, then
    // projects.
    for (const char *table : {"solicitud_servicio_material", "solicitud_servicio", "projecto_fase", "projecto"})
        benchRun(d, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The demo data is loaded only into a database that has no company yet.
    if (!Schema::hasCompanies(d))
        Schema::loadDemo(d);
    // Every project, phase and request is dated today, so today's criteria match all of them.
    const QString today = Clock::today().toString(Qt::ISODate);
    d.transaction();
    QSqlQuery project(d), phase(d), service(d);
    project.prepare(QStringLiteral(
        "INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion, fecha_inicio_estimada,"
        " hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, codigo_cliente, codigo_recurso,"
        " codigo_tipo_proyecto, codigo_status_projecto, estado, observacion) VALUES"
        " ('01', '01', ?, ?, ?, '07:00', ?, '18:00', ?, 1, 1, 2, 'A', 'Observación')"));
    phase.prepare(QStringLiteral(
        "INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_recurso,"
        " fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada,"
        " cantidad_hora_detenido, codigo_status_fase, facturable, estado) VALUES"
        " ('01', '01', ?, ?, ?, ?, ?, ?, ?, 0, ?, 'N', 'A')"));
    service.prepare(QStringLiteral(
        "INSERT INTO solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
        " numero_solicitud_servicio, fecha_inicio_estimada, fecha_inicio, codigo_projecto, codigo_fase, codigo_cliente,"
        " codigo_status_servicio, codigo_recurso_tecnico, observacion, comentario_tecnico, ind_garantia) VALUES"
        " ('01', '01', 'SS', ?, ?, ?, ?, 3, ?, 1, ?, 'Problema reportado', 'Comentario', 'N')"));
    int numero = 1000;
    // The loop runs to the larger of the two counts. With the default rows it creates 10,000
    // projects. With --rows=80000 it creates 20,000, and those past 10,000 have phases but no
    // requests.
    for (int p = 1; p <= qMax(Projects, phaseProjects()); ++p) {
        const QString client = QString::number(1 + p % 7);
        // Project codes start at 1001. Clients cycle through '1' to '7'.
        project.addBindValue(1000 + p);
        project.addBindValue(QStringLiteral("Proyecto de prueba %1").arg(p));
        project.addBindValue(today);
        project.addBindValue(today);
        project.addBindValue(client);
        exec(project);
        // Only the first 10,000 projects get requests, numbered upward from 1001 and spread over
        // technicians 1 to 3.
        for (int s = 0; s < (p <= Projects ? ServicesPerProject : 0); ++s) {
            service.addBindValue(++numero);
            service.addBindValue(today);
            service.addBindValue(today);
            service.addBindValue(1000 + p);
            service.addBindValue(client);
            service.addBindValue(1 + s % 3);
            exec(service);
        }
        // Only the first phaseProjects() projects get phases.
        if (p > phaseProjects())
            continue;
        for (int i = 0; i < 4; ++i) {
            // Start hours run from 06 to 17 and each phase ends at the next hour plus 30 minutes.
            // For example, p=1, i=0 gives 07:00 to 08:30.
            const int hour = 6 + (p + i) % 12;
            phase.addBindValue(1000 + p);
            phase.addBindValue(Phases[i]);
            // The resource cycles through 1 to 3 and the status cycles through 1 to 4, both driven
            // by p + i.
            phase.addBindValue(1 + (p + i) % 3);
            phase.addBindValue(today);
            phase.addBindValue(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
            phase.addBindValue(today);
            phase.addBindValue(QStringLiteral("%1:30").arg(hour + 1, 2, 10, QLatin1Char('0')));
            phase.addBindValue(1 + (p + i) % 4);
            exec(phase);
        }
    }
    d.commit();
    benchLoaded(d);
    // The session is started only after the load has committed.
    startBenchSession(benchConnectionString());
}

PhaseBoardCriteria todaysCriteria()
{
    PhaseBoardCriteria c;
    c.cia = QStringLiteral("01");
    c.loc = QStringLiteral("01");
    c.desde = c.hasta = Clock::today();
    // Phases of every status are searched, not only open ones.
    c.soloAbiertas = false;
    return c;
}

void MonitorStatementOnly(benchmark::State &state)
{
    prepare();
    int rows = 0;
    // Only the search statement is timed here, against MonitorSearch, which runs the window's
    // whole search.
    for (auto _ : state)
        rows = int(searchPhaseBoard(FDataModulo().puntoventa(), todaysCriteria()).size());
    state.counters["rows"] = rows;
}

void MonitorSearch(benchmark::State &state)
{
    prepare();
    TFConMonitoreoFases monitor;
    // The form is activated before the loop, so only the search button is timed.
    monitor.FormActivate();
    for (auto _ : state)
        monitor.btnImprimirClick();
    state.counters["rows"] = double(monitor.rows().size());
}

int statements = 0;
// Matches sqlite3_trace_v2's callback and counts each statement the engine starts.
int countStatement(unsigned, void *, void *, void *)
{
    ++statements;
    return 0;
}

// One move of the project cursor: the project's requests and phases read,
// the memos filled.
void ProjectMonitorMove(benchmark::State &state)
{
    prepare();
    TFConMonitoreoProyectos w;
    // The project list is loaded once, outside the timed loop.
    w.btnImprimirClick();
    Dataset &projects = w.qryProjectos();
    if (projects.recordCount() < Projects)
        state.SkipWithError("too few projects");
    sqlite3 *handle = sqliteHandle(FDataModulo().puntoventa());
    // When no SQLite handle comes back, statements are neither traced nor reported.
    if (handle)
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, nullptr);
    // The counter is reset after the initial load, so only the moves are counted.
    statements = 0;
    int moves = 0;
    int row = 0;
    for (auto _ : state) {
        // The row cycles 1, 2, … 999, 0, so every iteration really changes row, staying within the
        // first 1,000 projects.
        row = (row + 1) % 1000;
        projects.moveTo(row);
        ++moves;
    }
    if (handle)
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // Reports the requests of the row the cursor rests on after the last move.
    state.counters["services"] = double(w.qryServicios().recordCount());
    if (handle)
        state.counters["statements_per_move"] = double(statements) / moves;
}

} // namespace

BENCHMARK(MonitorStatementOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MonitorSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Exactly 1,000 iterations make one full pass through the 1,000-row cycle.
BENCHMARK(ProjectMonitorMove)->Unit(benchmark::kMillisecond)->Iterations(1000);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
