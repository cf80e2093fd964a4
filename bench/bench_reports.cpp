// The projects report over 10,000 phase rows (2,000 projects of five phases
// each): the statement run and read, the layout pass, the first page shown in
// the preview, and the whole PDF written. SQLite by default; PostgreSQL when
// BENCH_PG names a connection string.
//
// The layout should take at most twice the query's time, the preview should
// paint only the page it shows, and the pages' memory should grow in step
// with the number of pages (see the bytes_per_page counter over 5,000,
// 10,000 and 20,000 rows).
//
// The project prices report over the same rows, each project with one
// service request of three material lines: its requests and materials are
// read in two passes, not twice per line, so the whole print should cost
// about the query plus the layout.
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
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace report;

namespace {

constexpr int PhasesPerProject = 5;

QSqlDatabase &database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        Schema::create(d);
        if (!Schema::hasCompanies(d))
            Schema::loadDemo(d);
        benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio_material WHERE numero_solicitud_servicio >= 100000"));
        benchRun(d, QStringLiteral("DELETE FROM solicitud_servicio WHERE numero_solicitud_servicio >= 100000"));
        benchRun(d, QStringLiteral("DELETE FROM projecto_fase WHERE codigo_projecto >= 1000"));
        benchRun(d, QStringLiteral("DELETE FROM projecto WHERE codigo_proyecto >= 1000"));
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
        const int phases[PhasesPerProject] = {1, 2, 3, 8, 9};
        for (int i = 0; i < 10000 / PhasesPerProject; ++i) {
            const int number = 1000 + i;
            p.addBindValue(number);
            p.addBindValue(QStringLiteral("Proyecto de prueba número %1 para el reporte").arg(number));
            p.addBindValue(QDate(2025, 1, 1).addDays(i % 365));
            p.addBindValue(QDate(2025, 2, 1).addDays(i % 365));
            p.addBindValue(QString::number(1 + i % 6));
            p.addBindValue(1 + i % 2);
            p.addBindValue(i % 7);
            if (!p.exec())
                qFatal("%s", qPrintable(p.lastError().text()));
            const int request = 100000 + i;
            r.addBindValue(request);
            r.addBindValue(QDate(2025, 1, 1).addDays(i % 365));
            r.addBindValue(number);
            r.addBindValue(QStringLiteral("Revisión de las ventanas instaladas en el proyecto %1").arg(number));
            if (!r.exec())
                qFatal("%s", qPrintable(r.lastError().text()));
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
        benchLoaded(d);
        return d;
    }();
    return db;
}

// The report's own statement for location 01: the 2,000 bench projects and
// the demo's two.
std::unique_ptr<TableRows> runQuery()
{
    ProjectsCriteria c;
    c.localidad = QStringLiteral("01");
    const ProjectsStatement st = composeProjects(c, Dialect(database()), QStringLiteral("01"));
    QSqlQuery query = st.query.exec(database());
    return std::make_unique<TableRows>(query);
}

// The first `count` rows, the rows repeated when they are fewer.
std::unique_ptr<TableRows> sample(int count)
{
    static const std::unique_ptr<TableRows> all = runQuery();
    auto rows = std::make_unique<TableRows>(all->fields());
    QVariantList row;
    for (int i = 0; i < count; ++i) {
        row.clear();
        for (int f = 0; f < all->fields().size(); ++f)
            row << all->value(i % all->rowCount(), f);
        rows->append(row);
    }
    return rows;
}

Document layout(const TableRows &rows, ClientNames &names)
{
    Report r = projectsLayout(ProjectsCriteria::Grupo::Proyecto, ProjectsCriteria::Formato::Detallado);
    r.band(QStringLiteral("ppGroupHeaderBand2"))->beforePrint = [&names](Report &l, const RowSource &rs, int row) {
        const QString name = names.name(rs.text(row, QStringLiteral("codigo_cliente")));
        l.setText(QStringLiteral("lblCliente"), name);
        l.setText(QStringLiteral("lblclienter"), name);
    };
    return layoutReport(r, rows, QDateTime::currentDateTime());
}

void BM_Query(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = runQuery()->rowCount();
    state.counters["rows"] = rows;
}

void BM_ClientNames(benchmark::State &state)
{
    const auto rows = sample(int(state.range(0)));
    for (auto _ : state) {
        ClientNames names(database(), QStringLiteral("01"));
        names.load(*rows, QStringLiteral("codigo_cliente"));
        benchmark::DoNotOptimize(names.anyMissing());
    }
}

void BM_Layout(benchmark::State &state)
{
    const auto rows = sample(int(state.range(0)));
    ClientNames names(database(), QStringLiteral("01"));
    names.load(*rows, QStringLiteral("codigo_cliente"));
    std::size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const Document d = layout(*rows, names);
        pages = d.pageCount();
        bytes = 0;
        for (const Page &p : d.pages) {
            bytes += p.ops.capacity() * sizeof(DrawOp);
            for (const DrawOp &op : p.ops)
                bytes += std::size_t(op.text.capacity()) * sizeof(QChar);
        }
    }
    state.counters["pages"] = pages;
    state.counters["bytes_per_page"] = double(bytes) / std::max(pages, 1);
}

void BM_FirstPreviewPage(benchmark::State &state)
{
    const auto rows = sample(int(state.range(0)));
    ClientNames names(database(), QStringLiteral("01"));
    names.load(*rows, QStringLiteral("codigo_cliente"));
    auto job = std::make_shared<ReportJob>(layout(*rows, names), OutputOptions{});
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
    const auto rows = sample(int(state.range(0)));
    ClientNames names(database(), QStringLiteral("01"));
    names.load(*rows, QStringLiteral("codigo_cliente"));
    const Document d = layout(*rows, names);
    QTemporaryDir dir;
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

} // namespace

BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientNames)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPreviewPage)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectPrices)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholePdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The offscreen platform says at every window that it cannot pass size hints on.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (!text.contains(QStringLiteral("propagateSizeHints")))
            fprintf(stderr, "%s\n", qPrintable(text));
        if (type == QtFatalMsg)
            abort();
    });
    return runBenchmarks<QApplication>(argc, argv);
}
