// The projects report over N phase rows (N / 5 projects of five phases
// each; --rows=N or BENCH_ROWS, 10,000 by default): its statement read by a
// bare forward-only loop, the rows read as the report reads them, the layout
// pass alone, the whole print (statement, client names and layout, as the
// window runs it), the first page shown in the preview, and the whole PDF
// written. SQLite by default; PostgreSQL when BENCH_PG names a connection
// string. The layout's counters give its pages and the bytes its pages keep.
//
// The project prices report over the same projects, each with one service
// request of three material lines: its requests and materials are read in
// two passes, not twice per line.
//
// --preview-memory lays the report out, lets its rows go and opens the
// preview on its first page; it prints what the pages keep and the
// process's resident memory then (VmRSS) and at its peak (VmHWM), in MB.
#include "bench_support.h"

#include "data/schema.h"
#include "platform/db/sqlrun.h"
#include "platform/report/engine.h"
#include "platform/report/paint.h"
#include "platform/report/preview/reportpreview.h"
#include "reports/common/client_names.h"
#include "reports/project_prices/project_prices_report.h"
#include "reports/projects/projects_report.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace report;

namespace {

constexpr int PhasesPerProject = 5;

int phaseRows()
{
    // The size is read once, on the first call. main has already taken --rows out of the arguments
    // by then, so every benchmark and the setup loop see the same count.
    static const int n = benchRows(10000);
    return n;
}

QSqlDatabase &database()
{
    // The data is built once, inside this static initializer, and the first benchmark that calls
    // database() pays for it. The deletes clear only the bench's key ranges (projects from 1000,
    // requests from 100000) and phase 9, so rerunning on the same PostgreSQL database adds no
    // duplicate keys and leaves the demo's lower-numbered rows alone.
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        Schema::create(d);
        if (!Schema::hasCompanies(d))
            Schema::loadDemo(d);
        // Rows are deleted before the rows they refer to: materials before requests, and phases
        // before projects.
        benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio_material WHERE numero_solicitud_servicio >= 100000"));
        benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio WHERE numero_solicitud_servicio >= 100000"));
        benchRun(d, QStringLiteral("DELETE FROM projecto_fase WHERE codigo_projecto >= 1000"));
        benchRun(d, QStringLiteral("DELETE FROM projecto WHERE codigo_proyecto >= 1000"));
        // Phase 9 is deleted and inserted again so that its insert succeeds on a database left by
        // an earlier run; every bench project gets this phase.
        benchRun(d, QStringLiteral("DELETE FROM fase WHERE codigo_compania = '01' AND codigo_fase = 9"));
        benchRun(d, QStringLiteral("INSERT INTO fase (codigo_compania, codigo_fase, descripcion, estado, facturable)"
                                   " VALUES ('01', 9, 'Garantía', 'A', 'N')"));
        d.transaction();
        QSqlQuery p(d);
        p.prepare(QStringLiteral("INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
                                 " fecha_inicio_estimada, fecha_fin, codigo_cliente, codigo_recurso, codigo_tipo_proyecto,"
                                 " codigo_status_projecto, estado) VALUES ('01', '01', ?, ?, ?, ?, ?, 3, ?, ?, 'A')"));
        QSqlQuery f(d);
        f.prepare(QStringLiteral("INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
                                 " estado) VALUES ('01', '01', ?, ?, 'A')"));
        QSqlQuery r(d);
        r.prepare(QStringLiteral("INSERT INTO solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                                 " numero_solicitud_servicio, fecha_inicio, codigo_projecto, observacion)"
                                 " VALUES ('01', '01', 'SS', ?, ?, ?, ?)"));
        QSqlQuery m(d);
        m.prepare(QStringLiteral("INSERT INTO solicitud_servicio_material (codigo_compania, codigo_localidad,"
                                 " codigo_tipo_documento, numero_solicitud_servicio, item, codigo_tipo_inventario,"
                                 " codigo_articulo, cantidad) VALUES ('01', '01', 'SS', ?, ?, '01', ?, ?)"));
        // These five phase ids become the five phase rows of every project, and those phase rows
        // are the ones the projects report lays out.
        const int phases[PhasesPerProject] = {1, 2, 3, 8, 9};
        // Project i gets number 1000 + i and request 100000 + i, which keeps both inside the
        // ranges the deletes above clear.
        for (int i = 0; i < phaseRows() / PhasesPerProject; ++i) {
            const int number = 1000 + i;
            p.addBindValue(number);
            p.addBindValue(QStringLiteral("Proyecto de prueba número %1 para el reporte").arg(number));
            // Binds follow the placeholders in order; the resource is fixed at 3 in the SQL. For i
            // = 8 this gives a start of 2025-01-09, an end of 2025-02-09, client "3", project type
            // 1 and status 1.
            p.addBindValue(QDate(2025, 1, 1).addDays(i % 365));
            p.addBindValue(QDate(2025, 2, 1).addDays(i % 365));
            p.addBindValue(QString::number(1 + i % 6));
            p.addBindValue(1 + i % 2);
            p.addBindValue(i % 7);
            // A failed insert aborts the run, so no benchmark ever measures a partial data set.
            if (!p.exec())
                qFatal("%s", qPrintable(p.lastError().text()));
            const int request = 100000 + i;
            r.addBindValue(request);
            r.addBindValue(QDate(2025, 1, 1).addDays(i % 365));
            r.addBindValue(number);
            r.addBindValue(QStringLiteral("Revisión de las ventanas instaladas en el proyecto %1").arg(number));
            if (!r.exec())
                qFatal("%s", qPrintable(r.lastError().text()));
            // Each request gets three material lines, items 1 to 3 with quantities 2 to 4, one per
            // article; the project prices report reads these lines.
            const char *articles[] = {"AC-001", "AL-001", "CR-001"};
            for (int item = 0; item < 3; ++item) {
                m.addBindValue(request);
                m.addBindValue(item + 1);
                m.addBindValue(QLatin1String(articles[item]));
                m.addBindValue(item + 2);
                if (!m.exec())
                    qFatal("%s", qPrintable(m.lastError().text()));
            }
            for (int phase : phases) {
                f.addBindValue(number);
                f.addBindValue(phase);
                if (!f.exec())
                    qFatal("%s", qPrintable(f.lastError().text()));
            }
        }
        d.commit();
        // ANALYZE runs after the commit so that the planner's first statements see the loaded
        // rows.
        benchLoaded(d);
        // The silent message handler is installed only after loading, so any error box shown
        // during a benchmark stops the run.
        Messages::install(std::make_unique<SilentMessages>());
        return d;
    }();
    return db;
}

// Only the location is set; every other filter keeps its default.
ProjectsCriteria location01()
{
    ProjectsCriteria c;
    c.localidad = QStringLiteral("01");
    return c;
}

// The report's own statement for location 01: the bench projects and the
// demo's two.
QueryBuilder statement()
{
    // The statement is composed for the connected database's dialect, SQLite or PostgreSQL, and
    // for company 01.
    return composeProjects(location01(), Dialect(database()), QStringLiteral("01")).query;
}

TableRows readRows()
{
    return rowsOf(statement(), database());
}

const TableRows &allRows()
{
    // The rows are read once and shared. Benchmarks fetch them before their timed loop, so this
    // read is never part of a measured iteration.
    static const TableRows rows = readRows();
    return rows;
}

Document layout(const TableRows &rows, ClientNames &names)
{
    Report r = projectsLayout(ProjectsCriteria::Grupo::Proyecto, ProjectsCriteria::Formato::Detallado);
    // The second group header fills both client labels from the name cache before it prints. names
    // is captured by reference, so the caller's ClientNames must already be loaded and must stay
    // alive while layoutReport runs.
    r.band(QStringLiteral("ppGroupHeaderBand2"))->beforePrint = [&names](Report &l, const RowSource &rs, int row) {
        const QString name = names.name(rs.text(row, QStringLiteral("codigo_cliente")));
        l.setText(QStringLiteral("lblCliente"), name);
        l.setText(QStringLiteral("lblclienter"), name);
    };
    return layoutReport(r, rows, QDateTime::currentDateTime());
}

std::size_t pageBytes(const Document &d)
{
    // The sum is zero for a document with no pages.
    std::size_t bytes = 0;
    for (const Page &p : d.pages)
        bytes += p.bytes();
    return bytes;
}

// What the statement costs read the cheapest way.
void BM_Statement(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        // Each iteration executes the statement again and reads it bare. The counter keeps the
        // last iteration's row count.
        QSqlQuery q = statement().exec(database());
        rows = readBare(q);
    }
    state.counters["rows"] = double(rows);
}

// The rows read as the report reads them.
void BM_Query(benchmark::State &state)
{
    int rows = 0;
    // Each iteration calls readRows, not allRows, so it times a fresh execution and read rather
    // than the cached rows.
    for (auto _ : state)
        rows = readRows().rowCount();
    state.counters["rows"] = rows;
}

void BM_ClientNames(benchmark::State &state)
{
    const TableRows &rows = allRows();
    for (auto _ : state) {
        // The name cache is created inside the loop, so each iteration measures its construction
        // and its loading together.
        ClientNames names(database(), QStringLiteral("01"));
        names.load(rows, QStringLiteral("codigo_cliente"));
        benchmark::DoNotOptimize(names.anyMissing());
    }
}

// The layout pass alone, over rows already read.
void BM_Layout(benchmark::State &state)
{
    const TableRows &rows = allRows();
    ClientNames names(database(), QStringLiteral("01"));
    names.load(rows, QStringLiteral("codigo_cliente"));
    std::size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const Document d = layout(rows, names);
        pages = d.pageCount();
        bytes = pageBytes(d);
    }
    state.counters["pages"] = pages;
    // std::max keeps both ratios finite when the document has no pages or the statement returns no
    // rows.
    state.counters["bytes_per_page"] = double(bytes) / std::max(pages, 1);
    state.counters["bytes_per_row"] = double(bytes) / std::max(rows.rowCount(), 1);
}

// What the window runs: the statement, the client names and the layout.
void BM_Print(benchmark::State &state)
{
    database();
    int pages = 0;
    for (auto _ : state)
        pages = printProjects(location01(), database(), QStringLiteral("01")).pageCount();
    state.counters["pages"] = pages;
}

void BM_FirstPreviewPage(benchmark::State &state)
{
    const TableRows &rows = allRows();
    ClientNames names(database(), QStringLiteral("01"));
    names.load(rows, QStringLiteral("codigo_cliente"));
    // The job is laid out once. Each iteration opens a new preview on it, so only the opening and
    // the painting are timed.
    auto job = std::make_shared<ReportJob>(layout(rows, names), OutputOptions{});
    int painted = 0;
    for (auto _ : state) {
        ReportPreview preview(job);
        preview.resize(1200, 900);
        preview.open();
        benchmark::DoNotOptimize(preview.grab()); // paints what a screen would show
        painted = preview.paintedPages();
    }
    state.counters["pages_painted"] = painted;
    state.counters["pages"] = job->document().pageCount();
}

void BM_WholePdf(benchmark::State &state)
{
    const TableRows &rows = allRows();
    ClientNames names(database(), QStringLiteral("01"));
    names.load(rows, QStringLiteral("codigo_cliente"));
    const Document d = layout(rows, names);
    QTemporaryDir dir;
    // Every iteration overwrites the same file inside the temporary folder, which is removed when
    // dir goes out of scope.
    for (auto _ : state)
        writePdf(d, dir.filePath(QStringLiteral("projectos.pdf")));
    state.counters["pages"] = d.pageCount();
}

void BM_ProjectPrices(benchmark::State &state)
{
    database();
    ProjectPricesCriteria c;
    c.localidad = QStringLiteral("01");
    int pages = 0;
    for (auto _ : state)
        pages = printProjectPrices(c, database(), QStringLiteral("01")).pageCount();
    state.counters["pages"] = pages;
}

double statusMb(const char *field)
{
    // Each field line has the form "VmRSS:   12345 kB". The number after the field name is in kB,
    // so 12345 / 1024 gives about 12.1 MB. The function returns -1 when the file cannot be opened
    // or the field is absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

int previewMemory()
{
    database();
    Document d = printProjects(location01(), database(), QStringLiteral("01"));
    // The page bytes are summed before d is moved into the job, because d must not be read after
    // the move.
    const std::size_t bytes = pageBytes(d);
    auto job = std::make_shared<ReportJob>(std::move(d), OutputOptions{});
    ReportPreview preview(job);
    preview.resize(1200, 900);
    preview.open();
    benchmark::DoNotOptimize(preview.grab());
    // Pending events run here so that the memory read next includes what the open preview holds.
    QCoreApplication::processEvents();
    printf("rows %d pages %d pages_MB %.1f VmRSS_MB %.1f VmHWM_MB %.1f\n", phaseRows(), job->document().pageCount(),
           double(bytes) / (1024 * 1024), statusMb("VmRSS:"), statusMb("VmHWM:"));
    return 0;
}

} // namespace

// Five repetitions report only their aggregates, while the slower PDF and prices benchmarks run a
// fixed three iterations.
BENCHMARK(BM_Statement)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClientNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectPrices)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The handler is installed before anything starts, so size-hint warnings from the first window
    // are filtered as well.
    quietSizeHintWarnings();
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--preview-memory") == 0) {
            // startBench runs before QApplication exists, so the heap setting applies before its
            // allocations. The memory path skips Google Benchmark entirely but still honours
            // --rows.
            startBench();
            takeRowsArgument(argc, argv);
            QApplication app(argc, argv);
            return previewMemory();
        }
    return runBenchmarks<QApplication>(argc, argv);
}
