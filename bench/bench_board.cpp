// The phase board's search of 10,000 phases of one day (--rows=N or BENCH_ROWS others):
// the window's search (statement, then filling and colouring the grid)
// against the statement alone, read as a bare loop and as the board's list,
// the time until the filled grid is painted, and the memory the filled grid
// takes beside its rows. SQLite by default; PostgreSQL when BENCH_PG names a
// connection string of a database of its own.
#include "bench_session.h"
#include "bench_support.h"
#include "data/datamodulo.h"
#include "data/mail.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/sqlrun.h"
#include "board/phase_board.h"
#include "board/promultifuncion.h"
#include "ui_promultifuncion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Four phases each.
int projects()
{
    // Phases are made four per project, so the row count is divided by four with integer division.
    // The default 10,000 gives 2,500 projects and 10,000 phases; 10,002 also gives 2,500 projects.
    // The count is static, so every benchmark uses the same one.
    static const int n = benchRows(10000) / 4;
    return n;
}
// The phase codes each project gets, one for each step i from 0 to 3 of the inner loop.
const int Phases[] = {1, 2, 3, 8};

// The demo company with the phases of today, and the data module and
// session on it as after a login.
void prepare()
{
    // Every benchmark calls prepare(), and this flag makes the load and the session start happen
    // once per process, however many benchmarks and repetitions run.
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlDatabase d = openBenchCompany();
    Schema::create(d);
    // Phases are deleted before their projects, and both are deleted before the demo check, so
    // each run holds only the rows generated below for today, whatever an earlier run left in a
    // kept database.
    benchRun(d, QStringLiteral("DELETE FROM projecto_fase"));
    benchRun(d, QStringLiteral("DELETE FROM projecto"));
    // The demo data is loaded only when there is no company yet, so a database kept between runs
    // keeps its companies and lookups.
    if (!Schema::hasCompanies(d))
        Schema::loadDemo(d);
    const QString today = Clock::today().toString(Qt::ISODate);
    // One transaction wraps all the inserts and is committed after the loop, instead of one commit
    // per statement.
    d.transaction();
    QSqlQuery project(d), phase(d);
    // Each project runs today from 07:00 to 18:00 for company '01' and location '01', the same
    // pair todaysCriteria() searches. Only the code, the description and the two dates are bound.
    project.prepare(QStringLiteral(
        "INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion, fecha_inicio_estimada,"
        " hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, codigo_cliente, codigo_recurso,"
        " codigo_tipo_proyecto, codigo_status_projecto, estado, email) VALUES"
        " ('01', '01', ?, ?, ?, '07:00', ?, '18:00', '1', 1, 1, 2, 'A', 'cliente@example.com')"));
    phase.prepare(QStringLiteral(
        "INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_recurso,"
        " fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada,"
        " cantidad_hora_detenido, codigo_status_fase, facturable, estado) VALUES"
        " ('01', '01', ?, ?, ?, ?, ?, ?, ?, 0, ?, 'N', 'A')"));
    for (int p = 1; p <= projects(); ++p) {
        // Project codes run from 1001 (p = 1) to 1000 + projects(). Each phase binds the same
        // value, so the statement's join on codigo_proyecto finds its project.
        project.addBindValue(1000 + p);
        project.addBindValue(QStringLiteral("Proyecto de prueba %1").arg(p));
        project.addBindValue(today);
        project.addBindValue(today);
        // A failed insert stops the process with the driver's message, so no benchmark runs on a
        // partly loaded table.
        if (!project.exec())
            qFatal("project: %s", qPrintable(project.lastError().text()));
        for (int i = 0; i < 4; ++i) {
            // Start hours cycle from 06 to 17 with p + i. For example, p = 1, i = 0 gives hour 7,
            // so the phase runs 07:00 to 08:30; p = 11, i = 0 gives 17:00 to 18:30.
            const int hour = 6 + (p + i) % 12;
            phase.addBindValue(1000 + p);
            phase.addBindValue(Phases[i]);
            // Resource and, further down, phase status both take 1 + (p + i) % 3, which gives
            // values 1 to 3. Statuses under 4 all pass the board statement's status filter.
            phase.addBindValue(1 + (p + i) % 3);
            phase.addBindValue(today);
            phase.addBindValue(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
            phase.addBindValue(today);
            phase.addBindValue(QStringLiteral("%1:30").arg(hour + 1, 2, 10, QLatin1Char('0')));
            phase.addBindValue(1 + (p + i) % 3);
            if (!phase.exec())
                qFatal("phase: %s", qPrintable(phase.lastError().text()));
        }
    }
    d.commit();
    benchLoaded(d);

    writeBenchFile(configuracionIniPath(), "[parameter]\npuertoemail=587\n");
    // The session is started last, after the data is committed and the configuration file with its
    // [parameter] section is written, so both are in place when it starts.
    startBenchSession(benchConnectionString());
}

// The search the board is timed with: the company and location the phases were inserted under, a
// range of today alone, and closed phases included.
PhaseBoardCriteria todaysCriteria()
{
    PhaseBoardCriteria c;
    c.cia = QStringLiteral("01");
    c.loc = QStringLiteral("01");
    c.desde = c.hasta = Clock::today();
    c.incluirCerradas = true;
    return c;
}

// The statement the board sends, its rows read value by value and dropped.
void StatementBare(benchmark::State &state)
{
    prepare();
    // The statement text is written out here rather than built by the board, so this measures the
    // database and the driver alone. Its positional values are company, location and the two ends
    // of the date range.
    const QString sql = QStringLiteral(
        "select prf.codigo_compania, prf.codigo_localidad, prf.codigo_projecto, prf.codigo_fase,"
        " prf.codigo_status_fase, prf.fecha_inicio_estimada, prf.fecha_fin_estimada, prf.hora_inicio_estimada,"
        " prf.hora_fin_estimada, prf.fecha_inicio, prf.hora_inicio, prf.hora_fin,"
        " pry.descripcion, pry.codigo_cliente, pry.email, clt.clt_nombres, clt.clt_apellidos,"
        " fas.descripcion, fas.facturable, fas.ind_requiere_material, sfa.descripcion, rec.descripcion"
        " from projecto_fase prf"
        " join projecto pry on pry.codigo_compania = prf.codigo_compania"
        " and pry.codigo_localidad = prf.codigo_localidad and pry.codigo_proyecto = prf.codigo_projecto"
        " join clientes clt on clt.cia_codigo = pry.codigo_compania and clt.clt_codigo = pry.codigo_cliente"
        " join fase fas on fas.codigo_compania = prf.codigo_compania and fas.codigo_fase = prf.codigo_fase"
        " join status_fase sfa on sfa.codigo_compania = prf.codigo_compania"
        " and sfa.codigo_status_fase = prf.codigo_status_fase"
        " join recurso rec on rec.codigo_compania = prf.codigo_compania and rec.codigo_recurso = prf.codigo_recurso"
        " where prf.codigo_compania = ? and prf.codigo_localidad = ? and prf.fecha_inicio_estimada >= ?"
        " and prf.fecha_inicio_estimada <= ? and prf.codigo_status_fase <> 5 and prf.codigo_status_fase < 4"
        " order by prf.codigo_compania, prf.fecha_inicio_estimada, prf.codigo_projecto, prf.hora_inicio_estimada");
    int rows = 0;
    for (auto _ : state) {
        // A new query is made on every pass, so preparing and running the statement is timed
        // together with the reading.
        QSqlQuery q = execBound(FDataModulo().puntoventa(), sql,
                                {QStringLiteral("01"), QStringLiteral("01"), Clock::today(), Clock::today()});
        // The count is reset on each pass, so the counter reports one pass's rows rather than a
        // sum over iterations.
        rows = 0;
        while (q.next()) {
            // Each value read is handed to DoNotOptimize so that the reads are kept.
            for (int i = 0; i < 21; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    // When fewer rows than the inserted phases come back, the run is skipped instead of reported;
    // for example, 2,500 projects need 10,000 rows. A join that finds no client, phase, status or
    // resource drops rows.
    if (rows < projects() * 4)
        state.SkipWithError("too few rows");
    state.counters["rows"] = rows;
}

// The heap in use, in bytes.
double heapInUse()
{
    // This uses glibc's mallinfo2, where uordblks is the bytes held in chunks malloc has handed
    // out. The difference between two calls is what was allocated between them, minus what was
    // freed.
    return double(mallinfo2().uordblks);
}

// The filled grid (its rows and all the view keeps) against the rows alone.
void GridMemory(benchmark::State &state)
{
    prepare();
    // The board is shown and activated, and BitBtn1Click runs once before timing. processEvents
    // lets the show be handled, so the loop measures only the search and the paint.
    TFpromultifuncion board;
    board.show();
    board.FormActivate();
    board.BitBtn1Click();
    QApplication::processEvents();
    double rowsOnly = 0, filled = 0;
    for (auto _ : state) {
        // The list is still alive inside the block when the heap is read, so rowsOnly is what the
        // rows themselves hold. After the block the list is freed and the next baseline is taken.
        const double before = heapInUse();
        {
            const PhaseBoardList list = listPhaseBoard(FDataModulo().puntoventa(), todaysCriteria());
            rowsOnly = heapInUse() - before;
        }
        // The grid is measured against a fresh baseline. For example, 50 MB in use here and 90 MB
        // after the search and paint gives filled = 40 MB; with rowsOnly at 8 MB, the ratio
        // counter is 5.
        const double empty = heapInUse();
        board.btnImprimirClick();
        board.ui().Grid->repaint();
        filled = heapInUse() - empty;
        // The same call that set up the board before the loop ends each pass, so every pass starts
        // from the state the last one left.
        board.BitBtn1Click();
    }
    // The counters hold the last of the three fixed iterations, in megabytes of 1,000,000 bytes.
    state.counters["rows_MB"] = rowsOnly / 1e6;
    state.counters["grid_MB"] = filled / 1e6;
    state.counters["ratio"] = filled / rowsOnly;
}

void StatementOnly(benchmark::State &state)
{
    prepare();
    int rows = 0;
    for (auto _ : state)
        rows = listPhaseBoard(FDataModulo().puntoventa(), todaysCriteria()).size();
    if (rows < projects() * 4)
        state.SkipWithError("too few rows");
    state.counters["rows"] = rows;
}

void WindowSearch(benchmark::State &state)
{
    prepare();
    // The board is never shown here, so no paint is timed.
    TFpromultifuncion board;
    board.FormActivate();
    for (auto _ : state)
        board.btnImprimirClick();
    if (board.rows().size() < projects() * 4)
        state.SkipWithError("too few rows");
    state.counters["rows"] = double(board.rows().size());
}

// From "Buscar" to the filled grid painted on the screen.
void SearchToFirstPaint(benchmark::State &state)
{
    prepare();
    TFpromultifuncion board;
    board.show();
    board.FormActivate();
    // The data page is made current so the grid sits on the visible page. processEvents then lets
    // the show and the page change be handled before timing starts.
    board.ui().PageControl1->setCurrentWidget(board.ui().tsDatos);
    QApplication::processEvents();
    for (auto _ : state) {
        board.btnImprimirClick();
        // repaint() paints at once instead of queuing an update, so each pass includes painting
        // the filled grid.
        board.ui().Grid->repaint();
    }
}

} // namespace

// Five repetitions, reporting only their aggregates such as mean, median and standard deviation.
BENCHMARK(StatementBare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StatementOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WindowSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SearchToFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// A fixed three iterations, because each pass searches and paints the whole grid and the counters
// keep only the last one.
BENCHMARK(GridMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // QApplication rather than QCoreApplication, because the board is a widget window.
    return runBenchmarks<QApplication>(argc, argv);
}
