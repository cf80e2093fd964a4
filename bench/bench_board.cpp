// The phase board's search of 10,000 phases of one day: the window's search
// (statement, then filling and colouring the grid) against the statement
// alone, and the time until the filled grid is painted. SQLite by default;
// PostgreSQL when BENCH_PG names a connection string of a database of its own.
#include "bench_session.h"
#include "bench_support.h"
#include "data/datamodulo.h"
#include "data/mail.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/clock.h"
#include "board/phase_board.h"
#include "board/promultifuncion.h"
#include "ui_promultifuncion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Projects = 2500; // four phases each
const int Phases[] = {1, 2, 3, 8};

QString connectionString()
{
    const QString pg = qEnvironmentVariable("BENCH_PG");
    return pg.isEmpty() ? QStringLiteral("Provider=QSQLITE;Data Source=") + benchConfigDir().filePath(QStringLiteral("bench.db"))
                        : pg;
}

// The demo company with 10,000 more phases today, and the data module and
// session on it as after a login.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("XDG_CONFIG_HOME", benchConfigDir().path().toUtf8());
    QString error;
    if (!openDatabase(QStringLiteral("bench"), connectionString(), &error))
        qFatal("cannot open: %s", qPrintable(error));
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    Schema::create(d);
    benchRun(d, QStringLiteral("DELETE FROM projecto_fase"));
    benchRun(d, QStringLiteral("DELETE FROM projecto"));
    if (!Schema::hasCompanies(d))
        Schema::loadDemo(d);
    const QString today = Clock::today().toString(Qt::ISODate);
    d.transaction();
    QSqlQuery project(d), phase(d);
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
    for (int p = 1; p <= Projects; ++p) {
        project.addBindValue(1000 + p);
        project.addBindValue(QStringLiteral("Proyecto de prueba %1").arg(p));
        project.addBindValue(today);
        project.addBindValue(today);
        if (!project.exec())
            qFatal("project: %s", qPrintable(project.lastError().text()));
        for (int i = 0; i < 4; ++i) {
            const int hour = 6 + (p + i) % 12;
            phase.addBindValue(1000 + p);
            phase.addBindValue(Phases[i]);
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

    writeBenchFile(configuracionIniPath(), "[parameter]\npuertoemail=587\n");
    startBenchSession(connectionString());
}

PhaseBoardCriteria todaysCriteria()
{
    PhaseBoardCriteria c;
    c.cia = QStringLiteral("01");
    c.loc = QStringLiteral("01");
    c.desde = c.hasta = Clock::today();
    c.incluirCerradas = true;
    return c;
}

void StatementOnly(benchmark::State &state)
{
    prepare();
    int rows = 0;
    for (auto _ : state)
        rows = int(searchPhaseBoard(FDataModulo().puntoventa(), todaysCriteria()).size());
    if (rows < Projects * 4)
        state.SkipWithError("too few rows");
    state.counters["rows"] = rows;
}

void WindowSearch(benchmark::State &state)
{
    prepare();
    TFpromultifuncion board;
    board.FormActivate();
    for (auto _ : state)
        board.btnImprimirClick();
    if (board.rows().size() < Projects * 4)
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
    board.ui().PageControl1->setCurrentWidget(board.ui().tsDatos);
    QApplication::processEvents();
    for (auto _ : state) {
        board.btnImprimirClick();
        board.ui().Grid->repaint();
    }
}

} // namespace

BENCHMARK(StatementOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WindowSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SearchToFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
