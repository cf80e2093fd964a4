// Recurring-service generation over 5,000 due templates: the time per
// template, the statements each template sends (SQLite, counted by the
// engine's own trace), and the same run with the progress bar moving as the
// window moves it. SQLite by default; PostgreSQL when BENCH_PG names a
// connection string (there the statement count is not taken).
#include "bench_support.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/db/sqlite_rows.h"
#include "services/recurring_generation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Templates = 5000;

QSqlDatabase &database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        Schema::create(d);
        // Clears earlier requests, templates, clients and counters of company '01', then seeds one
        // client and the SS counter at 0.
        benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio"));
        benchRun(d, QStringLiteral("DELETE FROM servicio_recurrente"));
        benchRun(d, QStringLiteral("DELETE FROM clientes WHERE cia_codigo = '01'"));
        benchRun(d, QStringLiteral("DELETE FROM secuencia_documentos_loc WHERE cia_codigo = '01'"));
        benchRun(d, QStringLiteral("INSERT INTO clientes (cia_codigo, clt_codigo, clt_nombres, clt_estado)"
                                   " VALUES ('01', '1', 'Cliente', 'A')"));
        // The counter is never reset between iterations, so request numbers keep rising while
        // reset deletes the old requests.
        benchRun(d, QStringLiteral("INSERT INTO secuencia_documentos_loc VALUES ('01', '01', 'SS', 0)"));
        d.transaction();
        // Template n carries number n and frequency '1' to '7' (1 + n % 7), all due on the same
        // day.
        for (int n = 1; n <= Templates; ++n)
            benchRun(d, QStringLiteral("INSERT INTO servicio_recurrente (codigo_compania, codigo_localidad,"
                                       " codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio,"
                                       " codigo_proyecto, codigo_fase, descripcion, codigo_status_servicio,"
                                       " codigo_recurso_supervisor, codigo_recurso_tecnico,"
                                       " fecha_siguiente_servicio, dia_generacion, frecuencia)"
                                       " VALUES ('01', '01', 'SS', '1', %1, 1, 1, 'Mantenimiento', 0, 3, 2,"
                                       " '2026-03-10', 10, '%2')")
                            .arg(n)
                            .arg(1 + n % 7));
        d.commit();
        benchLoaded(d);
        return d;
    }();
    return db;
}

void reset(const QSqlDatabase &db)
{
    // Deleting the generated requests and restoring the next-service date makes all 5,000
    // templates due again each iteration.
    benchRun(db, QStringLiteral("DELETE FROM solicitud_servicio"));
    benchRun(db, QStringLiteral("UPDATE servicio_recurrente SET fecha_siguiente_servicio = '2026-03-10',"
                                " fecha_ultimo_servicio = NULL"));
}

RecurringCriteria criteria()
{
    RecurringCriteria c;
    c.desde = QStringLiteral("01/03/2026");
    c.hasta = QStringLiteral("31/03/2026");
    c.dia = QStringLiteral("10");
    c.frecuencia = QStringLiteral("T-Todos");
    return c;
}

GenerationContext context()
{
    // The moment given falls on the templates' next-service day and the criteria's generation day.
    return {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("ADMIN"), QStringLiteral("INTRBASE"), 10,
            QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
}

int statements = 0;
int countStatement(unsigned, void *, void *, void *)
{
    ++statements;
    return 0;
}

void run(benchmark::State &state, const std::function<void(int)> &progress)
{
    const QSqlDatabase db = database();
    sqlite3 *handle = sqliteHandle(db);
    for (auto _ : state) {
        // The reset runs with timing paused, and the trace is attached only afterwards, so the
        // reset's statements are neither timed nor counted.
        state.PauseTiming();
        reset(db);
        state.ResumeTiming();
        if (handle)
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, nullptr);
        // The count restarts each iteration, so the reported ratio reflects the last iteration.
        statements = 0;
        // The select of due templates is timed and counted along with the generation.
        const QList<DueTemplate> due = selectDueTemplates(db, QStringLiteral("01"), QStringLiteral("01"), criteria());
        const GenerationSummary s = generateRecurringServices(db, context(), due, progress);
        if (handle)
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        // A run that generated fewer than 5,000 services is reported as an error rather than as a
        // timing.
        if (s.generadas != Templates)
            state.SkipWithError("not every template generated");
    }
    // Templates times iterations over time gives templates per second. kInvert turns that into
    // seconds per template, printed with a 1000-based prefix. For example, 5 runs of 500 ms over
    // 25,000 templates give 100 µs per template.
    state.counters["per_template_us"] =
        benchmark::Counter(double(Templates), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    if (handle)
        // The select, then per template: one numbering, one insert, one conditional update
        // (plus the transaction's begin and commit).
        state.counters["statements_per_template"] = double(statements) / Templates;
}

void Generation(benchmark::State &state)
{
    run(state, {});
}

// As the window does it: the bar takes every step, and is painted at most
// every 50 ms.
void GenerationWithProgressBar(benchmark::State &state)
{
    QProgressBar bar;
    // The maximum equals the template count, so the last step fills the bar.
    bar.setMaximum(Templates);
    bar.show();
    QElapsedTimer clock;
    clock.start();
    // The clock and the last paint time carry over between iterations.
    qint64 painted = 0;
    run(state, [&](int n) {
        bar.setValue(n);
        // Checking for the final step ensures the full bar is painted even when it comes less than
        // 50 ms after the previous paint.
        if (clock.elapsed() - painted >= 50 || n == Templates) {
            painted = clock.elapsed();
            // repaint paints immediately rather than queueing an update, so the cost of painting
            // falls inside the timed run.
            bar.repaint();
        }
    });
}

} // namespace

// Five fixed iterations, each a full run over the 5,000 templates.
BENCHMARK(Generation)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GenerationWithProgressBar)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
