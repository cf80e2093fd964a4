// The client window's data on a company with 50,000 clients (and another
// company with as many): opening the company's clients and moving 1,000
// times with the descriptions of each row, against the bare select of the
// same rows and against reading every client of every company and filtering
// in memory. SQLite by default; PostgreSQL when BENCH_PG names a connection
// string ("Provider=QPSQL;Host=...;Database=...;...") of a database of its own.
#include "bench_support.h"
#include "data/schema.h"
#include "masterdata/client_master.h"
#include "platform/heap.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clients = 50000;
constexpr int Moves = 1000;

QSqlDatabase &database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = openBenchDatabase();
        Schema::create(d);
        for (const char *table : {"clientes", "localidades", "provincias_pueblos", "sectores", "tipos_clientes",
                                  "vendedores", "cobradores", "clientes_grupos", "condiciones_pago",
                                  "status_clientes", "parametro_cia"})
            benchRun(d, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const char *cia : {"01", "02"}) {
            const QString c = QLatin1String(cia);
            for (const QString &sql :
                 {QStringLiteral("INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion) VALUES ('%1', '01', 'Principal')"),
                  QStringLiteral("INSERT INTO provincias_pueblos VALUES ('%1', '01', '01', 'Distrito Nacional')"),
                  QStringLiteral("INSERT INTO sectores VALUES ('%1', '01', '01', '01', 'Los Prados')"),
                  QStringLiteral("INSERT INTO tipos_clientes VALUES ('%1', '01', 'Persona Física')"),
                  QStringLiteral("INSERT INTO vendedores VALUES ('%1', '01', 'Carlos Almonte')"),
                  QStringLiteral("INSERT INTO cobradores VALUES ('%1', '01', 'Cobros')"),
                  QStringLiteral("INSERT INTO clientes_grupos VALUES ('%1', '01', 'Residencial')"),
                  QStringLiteral("INSERT INTO condiciones_pago VALUES ('%1', '99', 'Contado')"),
                  QStringLiteral("INSERT INTO status_clientes VALUES ('%1', '01', 'Al Día', 'N')")})
                benchRun(d, sql.arg(c));
        }
        d.transaction();
        QSqlQuery q(d);
        q.prepare(QStringLiteral(
            "INSERT INTO clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_direccion, clt_telefono,"
            " clt_email, loc_codigo, pro_codigo, sec_codigo, tcl_codigo, ven_codigo, cob_codigo, cgr_codigo,"
            " clt_agrupado_por, cpa_codigo, stc_codigo, clt_limite_credito, clt_paga_itbis, clt_fecha_ingreso,"
            " ref_codigo, clt_estado) VALUES (?, ?, ?, ?, ?, ?, ?, '01', '01', '01', '01', '01', '01', '01', ?,"
            " '99', '01', 50000, 'S', '2024-02-10', '01', 'A')"));
        for (const char *cia : {"01", "02"})
            for (int i = 1; i <= Clients; ++i) {
                const QString code = QString::number(i);
                q.addBindValue(QLatin1String(cia));
                q.addBindValue(code);
                q.addBindValue(QStringLiteral("Cliente de prueba %1").arg(i));
                q.addBindValue(QStringLiteral("Apellido %1").arg(i % 977));
                q.addBindValue(QStringLiteral("Calle %1 No. %2, Santo Domingo").arg(i % 311).arg(i % 97));
                q.addBindValue(QStringLiteral("809-555-%1").arg(i, 5, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("cliente%1@example.com").arg(i));
                q.addBindValue(code);
                if (!q.exec())
                    qFatal("insert client %d", i);
            }
        d.commit();
        benchLoaded(d);
        return d;
    }();
    return db;
}

// The same rows and columns the window reads, straight from the driver.
void BareSelect(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select %1 from clientes where cia_codigo = ? order by clt_codigo")
                      .arg(columnasCliente().join(QStringLiteral(", "))));
        q.addBindValue(QStringLiteral("01"));
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            for (int i = 0; i < columnasCliente().size(); ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
        if (n != Clients)
            qFatal("read %lld clients", n);
    }
}

// What the window does when it opens (the company's clients, the first
// row's descriptions) and then on 1,000 moves to the next client.
void WindowOpenAnd1000Moves(benchmark::State &state)
{
    for (auto _ : state) {
        MaestroClientes m(database(), QStringLiteral("01"), QStringLiteral("A"), QString());
        m.tblclientes().onAfterScroll([&m](Dataset &) { benchmark::DoNotOptimize(m.descripciones()); });
        m.abre();
        for (int i = 0; i < Moves; ++i)
            m.tblclientes().next();
        if (m.descripciones().value(QStringLiteral("editvendedor")) != u"Carlos Almonte")
            qFatal("descriptions missing");
    }
}

// Only the 1,000 moves with their descriptions, after the open.
void Only1000Moves(benchmark::State &state)
{
    MaestroClientes m(database(), QStringLiteral("01"), QStringLiteral("A"), QString());
    m.tblclientes().onAfterScroll([&m](Dataset &) { benchmark::DoNotOptimize(m.descripciones()); });
    m.abre();
    for (auto _ : state) {
        m.tblclientes().first();
        for (int i = 0; i < Moves; ++i)
            m.tblclientes().next();
    }
}

// Every client of every company, every column, filtered in memory.
void EveryClientFilteredInMemory(benchmark::State &state)
{
    for (auto _ : state) {
        Dataset ds(database(), QStringLiteral("select * from clientes order by cia_codigo, clt_codigo"));
        ds.open();
        ds.filterBy([](const RowView &row) { return row.text(QStringLiteral("cia_codigo")) == u"01"; });
        if (ds.recordCount() != Clients)
            qFatal("filtered %d clients", ds.recordCount());
    }
}

} // namespace

BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WindowOpenAnd1000Moves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Only1000Moves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EveryClientFilteredInMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
