// A 500-line quotation of the demo company: what one edited cell costs (the
// line's pricing and the totals, alone and as the window runs it, against
// pricing every line again), and loading the quotation, alone and into the
// window, with the statements each load sends (counted on SQLite; a 5-line
// quotation beside it shows that the count does not grow with the lines).
// SQLite by default; PostgreSQL when BENCH_PG names a connection string of a
// database of its own (timings only).
#include "bench_session.h"
#include "bench_support.h"
#include "data/datamodulo.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/messages.h"
#include "quotations/procotizacionesdimensiones.h"
#include "quotations/quotation_document.h"
#include "quotations/quotation_lines.h"
#include "ui_procotizacionesdimensiones.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Large = 900; // the quotation numbers: 500 lines, and 5
constexpr int Small = 901;

// The benchmarks' argument is the number of lines.
int numberOf(const benchmark::State &state)
{
    return state.range(0) == 500 ? Large : Small;
}
constexpr int EditedRow = 250;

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

void insertQuotation(QSqlDatabase &d, int number, int lines)
{
    benchRun(d, QStringLiteral("DELETE FROM cotizaciones_detalle WHERE cot_codigo = %1").arg(number));
    benchRun(d, QStringLiteral("DELETE FROM cotizaciones WHERE cot_codigo = %1").arg(number));
    benchRun(d, QStringLiteral(
                    "INSERT INTO cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, cot_fecha, clt_codigo,"
                    " clt_nombres, ven_codigo, cpa_codigo, alm_codigo, cot_bruto, cot_neto, mon_codigo, mon_tasa,"
                    " cot_tipo_precio, cot_ind_cerrada, cot_estado) VALUES ('01', '01', 'COT', %1, '2026-12-01', '1',"
                    " 'María Rodríguez Peña', '01', '99', '01', 0, 0, 'RD', 1, '1', 'S', 'P')")
                    .arg(number));
    QSqlQuery line(d);
    line.prepare(QStringLiteral(
        "INSERT INTO cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item, dco_fecha,"
        " alm_codigo, tpi_codigo, art_codigo, art_descripcion, lin_codigo, sbl_codigo, unm_codigo,"
        " dco_cantidad_articulo, dco_largo, dco_ancho, dco_cantidad_pies, dco_cantidad, dco_precio_itbis, dco_precio,"
        " dco_bruto, dco_impuesto, dco_neto, dco_comentario, dco_estado) VALUES ('01', '01', 'COT', ?, ?,"
        " '2026-12-01', '01', '01', ?, 'Artículo de prueba', '01', '01', 'UND', 2, 24, 36, 6, 12, 145, 145, 1740,"
        " 313.2, 2053.2, 'Comentario de la línea', 'P')"));
    const char *articles[] = {"CR-001", "AL-001", "SV-001"};
    for (int item = 1; item <= lines; ++item) {
        line.addBindValue(number);
        line.addBindValue(item);
        line.addBindValue(QLatin1String(articles[item % 3]));
        if (!line.exec())
            qFatal("line: %s", qPrintable(line.lastError().text()));
    }
}

// The demo company with the two quotations, and the data module and
// session on it as after a login.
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
    d.transaction();
    insertQuotation(d, Large, 500);
    insertQuotation(d, Small, 5);
    d.commit();
    benchLoaded(d);

    startBenchSession(connection);
    Session &s = session();
    s.MonCodigo = QStringLiteral("RD");
    s.CiaItbis = 18;
    s.LocIndNcf = true;
    Messages::install(std::make_unique<SilentMessages>());
    if (counting()) {
        QSqlDatabase db = FDataModulo().puntoventa();
        auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, nullptr);
    }
}

QuotationKey key(int number)
{
    return {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("COT"), number};
}

// The lines of the large quotation, priced once, as the window holds them.
struct Priced
{
    QuotationCatalog catalog{FDataModulo().puntoventa(), QStringLiteral("01"), QStringLiteral("01")};
    QuotationLines lines{catalog};

    Priced()
    {
        lines.lines() = loadQuotation(FDataModulo().puntoventa(), key(Large))->lines;
        lines.terms = {18, false, true, true, 0, 0};
        for (int row = 0; row < lines.lines().size(); ++row)
            lines.leave(row, QuotationLines::Column::Precio);
    }
};

// One price changed and its line left: that line priced and the totals
// summed (every_line:0), against every line priced again (every_line:1,
// the yardstick).
void Recompute(benchmark::State &state)
{
    prepare();
    const bool everyLine = state.range(0) != 0;
    Priced p;
    double price = 100;
    for (auto _ : state) {
        p.lines.lines()[EditedRow].precio = price += 0.25;
        for (int row = everyLine ? 0 : EditedRow; row < (everyLine ? p.lines.lines().size() : EditedRow + 1); ++row)
            p.lines.leave(row, QuotationLines::Column::Precio);
        benchmark::DoNotOptimize(p.lines.totals());
    }
}

// The window with the large quotation loaded, as a user loads it.
void loadLarge(TFProCotizacionesDimensiones &w)
{
    prepare();
    w.FormActivate();
    w.ui().editTdo_codigo->setText(QStringLiteral("COT"));
    w.ui().editcot_codigo->setText(QString::number(Large));
    w.editcot_codigoExit();
}

// A price typed in row 250 of the loaded quotation and the cell left, as the
// window does it: the row read from its cells, priced, written back, and the
// five totals shown.
void WindowCellEdit(benchmark::State &state)
{
    TFProCotizacionesDimensiones w;
    loadLarge(w);
    Ui::TFProCotizacionesDimensiones &u = w.ui();
    StringGrid *g = u.sgDetalle;
    if (g->rowCount() != 501)
        state.SkipWithError("the quotation did not load");
    g->setCurrentCell(EditedRow, 7);
    double price = 100;
    statements = 0;
    for (auto _ : state) {
        g->setCell(7, EditedRow, QString::number(price += 0.25, 'f', 2));
        g->setCurrentCell(EditedRow, 8); // leaves the price: the line and the totals
        g->setCurrentCell(EditedRow, 7); // leaves the total: nothing to price
    }
    if (counting())
        state.counters["statements per edit"] = double(statements) / double(state.iterations());
    state.counters["net"] = u.totalNeto->text().remove(u',').toDouble();
}

// Ctrl+Del on row 250 of the loaded quotation, 200 times: the row goes, the
// one taking its place is priced, the totals follow.
void WindowDeleteLine(benchmark::State &state)
{
    TFProCotizacionesDimensiones w;
    loadLarge(w);
    StringGrid *g = w.ui().sgDetalle;
    g->setCurrentCell(EditedRow, 3);
    for (auto _ : state)
        w.sgDetalleCtrlDelete();
    if (g->rowCount() != 501 - int(state.iterations()))
        state.SkipWithError("rows were not deleted");
}

void LoadQuotation(benchmark::State &state)
{
    prepare();
    const int number = numberOf(state);
    statements = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadQuotation(FDataModulo().puntoventa(), key(number)));
    if (counting())
        state.counters["statements"] = double(statements) / double(state.iterations());
}

// The number typed and left in the window: cleared, read, shown in the grid.
void WindowLoad(benchmark::State &state)
{
    prepare();
    const int number = numberOf(state);
    TFProCotizacionesDimensiones w;
    w.FormActivate();
    Ui::TFProCotizacionesDimensiones &u = w.ui();
    int loadStatements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.btnLimpiarClick(); // else the number on screen is not read again
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editcot_codigo->setText(QString::number(number));
        statements = 0;
        state.ResumeTiming();
        w.editcot_codigoExit();
        loadStatements += statements;
    }
    if (counting())
        state.counters["statements"] = double(loadStatements) / double(state.iterations());
    state.counters["rows"] = u.sgDetalle->rowCount();
}

} // namespace

BENCHMARK(Recompute)->ArgName("every_line")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(WindowCellEdit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WindowDeleteLine)->Iterations(200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LoadQuotation)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WindowLoad)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
