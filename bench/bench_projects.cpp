// Material quantities of a 500-line project: the computation alone, and the
// whole recompute as a window runs it line by line (the article's dimensions
// and unit cost looked up, the line written back), in one transaction.
// SQLite by default; PostgreSQL when BENCH_PG names a connection string.
#include "bench_support.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "projects/material_quantities.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The 500 rows of project 1. Line i has item i.
constexpr int Lines = 500;
// Line i uses article 'A' followed by i % 50, so each article serves ten lines.
constexpr int Articles = 50;

QSqlDatabase &database()
{
    // Built once, on the first call, and shared by both benchmarks.
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        for (const char *table : {"proyecto_articulo", "articulos_almacen", "articulos"})
            benchRun(d, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(table)));
        // Each article gets art_factor_dimension a % 2, so even articles have factor 0 and odd
        // ones have factor 1, each with length 96 and width 48.
        benchRun(d, QStringLiteral("CREATE TABLE articulos (cia_codigo VARCHAR(4), tpi_codigo VARCHAR(4),"
                                   " art_codigo VARCHAR(20), art_costo_estandar NUMERIC(18,4),"
                                   " art_factor_dimension NUMERIC(18,6), art_largo NUMERIC(18,4),"
                                   " art_ancho NUMERIC(18,4), PRIMARY KEY (cia_codigo, tpi_codigo, art_codigo))"));
        // Every article is stocked in warehouses '02' and '01', both at a last cost of 10 + a. For
        // example, A7 costs 17 in each.
        benchRun(d, QStringLiteral("CREATE TABLE articulos_almacen (cia_codigo VARCHAR(4), alm_codigo VARCHAR(4),"
                                   " tpi_codigo VARCHAR(4), art_codigo VARCHAR(20), ara_ultimo_costo NUMERIC(18,4),"
                                   " PRIMARY KEY (cia_codigo, alm_codigo, tpi_codigo, art_codigo))"));
        // The primary key begins with cia_codigo and alm_codigo, so a lookup by company and
        // article alone can narrow down through this index rather than through the key.
        benchRun(d, QStringLiteral("CREATE INDEX ix_bench_ara ON articulos_almacen (cia_codigo, art_codigo)"));
        benchRun(d, QStringLiteral("CREATE TABLE proyecto_articulo (codigo_compania VARCHAR(4),"
                                   " codigo_localidad VARCHAR(4), codigo_proyecto INTEGER, item INTEGER,"
                                   " codigo_articulo VARCHAR(20), cantidad_dimension NUMERIC(18,4),"
                                   " largo NUMERIC(18,4), ancho NUMERIC(18,4), alto NUMERIC(18,4),"
                                   " factor_dimension NUMERIC(18,4), cantidad_estimada NUMERIC(18,2),"
                                   " costo_unitario NUMERIC(18,2), costo_total_estimado NUMERIC(18,2),"
                                   " PRIMARY KEY (codigo_compania, codigo_localidad, codigo_proyecto, item))"));
        // All 50 + 100 + 500 inserts go in one transaction.
        d.transaction();
        for (int a = 0; a < Articles; ++a) {
            benchRun(d, QStringLiteral("INSERT INTO articulos VALUES ('01', '01', 'A%1', 12.5, %2, 96, 48)")
                            .arg(a)
                            .arg(a % 2));
            for (const char *alm : {"02", "01"})
                benchRun(d, QStringLiteral("INSERT INTO articulos_almacen VALUES ('01', '%1', '01', 'A%2', %3)")
                                .arg(QString::fromLatin1(alm))
                                .arg(a)
                                .arg(10 + a));
        }
        for (int i = 1; i <= Lines; ++i)
            benchRun(d, QStringLiteral("INSERT INTO proyecto_articulo VALUES ('01', '01', 1, %1, 'A%2',"
                                       " %3, 30, 20, 1, 0, 0, 0, 0)")
                            .arg(i)
                            .arg(i % Articles)
                            .arg(1 + i % 13));
        d.commit();
        benchLoaded(d);
        return d;
    }();
    return db;
}

void ComputeOnly(benchmark::State &state)
{
    // The same 500 lines held in memory, with a unit cost of 12.5, so only the arithmetic is
    // timed.
    std::vector<MaterialLine> lines;
    for (int i = 0; i < Lines; ++i)
        lines.push_back({double(1 + i % 13), 30, 20, 1, 0, 0, 12.5, 0});
    // These match the table's articles: factor 0 for even articles and factor 1 at 96 × 48 for odd
    // ones, alternated by i % 2 below.
    const ArticleDimensions bySize{0, 0, 0};
    const ArticleDimensions board{1, 96, 48};
    for (auto _ : state) {
        // Summing the totals and passing them to DoNotOptimize keeps the compiler from dropping
        // the calls.
        double total = 0;
        for (int i = 0; i < Lines; ++i)
            total += recalculaMaterial(lines[i], i % 2 ? board : bySize).total;
        benchmark::DoNotOptimize(total);
    }
}

void RecomputeProject(benchmark::State &state)
{
    QSqlDatabase db = database();
    const QString total = QStringLiteral("costo_total_estimado");
    for (auto _ : state) {
        // The dataset is rebuilt and reopened each iteration, so reading the 500 rows is part of
        // the timing.
        Dataset lines(db, QStringLiteral("select * from proyecto_articulo where codigo_compania = :cia"
                                         " and codigo_localidad = :loc and codigo_proyecto = :proyecto"));
        lines.setParam(QStringLiteral("cia"), QStringLiteral("01"));
        lines.setParam(QStringLiteral("loc"), QStringLiteral("01"));
        lines.setParam(QStringLiteral("proyecto"), 1);
        // Names the table and its four primary-key columns for the rows posted back.
        lines.setUpdateTable(QStringLiteral("proyecto_articulo"),
                             {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                              QStringLiteral("codigo_proyecto"), QStringLiteral("item")});
        lines.open();
        // The transaction starts after the select, so it covers only the 500 posts, and it is
        // committed once per iteration.
        Transaction tx(db);
        for (lines.first(); !lines.eof(); lines.next()) {
            const QString articulo = lines.text(QStringLiteral("codigo_articulo"));
            lines.edit();
            lines.setValue(QStringLiteral("costo_unitario"), 0); // every line looks its cost up
            MaterialLine line = materialLineOf(lines, total);
            // An article with no cost in any warehouse gets a cost of 0. Every article seeded here
            // has a cost.
            line.costoUnitario = costoCualquierAlmacen(db, "01", "01", articulo).value_or(0);
            // Per line, this adds a second lookup, for the article's dimensions, on top of the
            // cost lookup.
            writeMaterialLine(lines, recalculaMaterial(line, articleDimensions(db, "01", articulo)), total);
            lines.post();
        }
        tx.commit();
    }
}

} // namespace

// No MinTime is set here, because the computation is timed in microseconds.
BENCHMARK(ComputeOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RecomputeProject)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
