/*
 * Checks how ActualizaExistencia moves the stock of one article in warehouse A1 of company 01 and
 * inventory type 01. init sets up two rows before every test and every data row: ART1 of type 01
 * with stock 5 and all costs 10, and ART1 of type 02 with stock 5, which no movement may change.
 * Results are read back straight from articulos_almacen through column and stock. Refusals arrive
 * as a UserError, and its message is compared word for word. Further tests cover the row that a
 * first entry creates, rollback by the caller's transaction, and concurrent exits on PostgreSQL.
 */
#include "data/stock.h"
#include "datafixture.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

// Stock entries and exits of one article in one warehouse.
class TestStock : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    QVariant column(const QString &articulo, const QString &name) const
    {
        return fx->scalar(QStringLiteral("select %1 from articulos_almacen where cia_codigo = '01'"
                                         " and alm_codigo = 'A1' and tpi_codigo = '01' and art_codigo = ?")
                              .arg(name),
                          {articulo});
    }
    // A missing row reads as 0 here, because a null QVariant converts to 0.0. This is why the row
    // for an unknown article expects 0 afterwards.
    double stock(const QString &articulo) const { return column(articulo, QStringLiteral("ara_existencia")).toDouble(); }

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<DataFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    // Runs before each test function and each data row, so every movement starts again from stock
    // 5.
    void init()
    {
        fx->exec(QStringLiteral("delete from articulos_almacen"));
        fx->exec(QStringLiteral("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo,"
                                " ara_existencia, ara_costo_estandar, ara_costo_promedio, ara_ultimo_costo)"
                                " values ('01', 'A1', '01', 'ART1', 5, 10, 10, 10)"));
        // the same article of another inventory type is never touched
        fx->exec(QStringLiteral("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo,"
                                " ara_existencia) values ('01', 'A1', '02', 'ART1', 5)"));
    }

    // tipo is the kind of movement, after is the article's expected stock, and refusal is the
    // expected UserError message, empty when the call must go through.
    void movements_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("articulo");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("exit of all the stock") << "S" << "ART1" << 5.0 << 0.0 << "";
        // 5.5 is more than the 5 in stock, so the exit is refused and the stock stays at 5.
        QTest::newRow("exit above the stock") << "S" << "ART1" << 5.5 << 5.0
                                              << "Cantidad mayor que existencia para el articulo: 'ART1'"
                                                 " en el almacen: 'A1'";
        QTest::newRow("exit of nothing") << "S" << "ART1" << 0.0 << 5.0 << "";
        // NADA has no row, so the call is refused and the stock reads 0 from the null value.
        QTest::newRow("exit of an article without stock row")
            << "S" << "NADA" << 1.0 << 0.0 << "Error buscando el articulo: 'NADA' en el almacen: 'A1'";
        QTest::newRow("entry") << "E" << "ART1" << 3.0 << 8.0 << "";
        // Only an upper-case S counts as an exit; lower-case s adds 1 to 5, giving 6.
        QTest::newRow("lower-case s is an entry") << "s" << "ART1" << 1.0 << 6.0 << "";
        QTest::newRow("negative exit") << "S" << "ART1" << -1.0 << 5.0
                                       << "Cantidad negativa para el articulo: 'ART1' en el almacen: 'A1'";
        QTest::newRow("negative entry") << "E" << "ART1" << -1.0 << 5.0
                                        << "Cantidad negativa para el articulo: 'ART1' en el almacen: 'A1'";
        // NaN is refused with the same message as a negative quantity.
        QTest::newRow("a quantity that is no number") << "S" << "ART1" << qQNaN() << 5.0
                                                      << "Cantidad negativa para el articulo: 'ART1' en el almacen: 'A1'";
    }

    void movements()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, articulo);
        QFETCH(double, cantidad);
        QFETCH(double, after);
        QFETCH(QString, refusal);

        // Stays empty when nothing is thrown, so comparing it with an empty refusal also asserts
        // that the call succeeded.
        QString refused;
        try {
            ActualizaExistencia(QStringLiteral("A1"), articulo, tipo, cantidad, 99);
        } catch (const UserError &error) {
            refused = error.message();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(stock(articulo), after);
        // For every row the cost argument of 99 leaves the average cost of the existing row at 10.
        QCOMPARE(column(QStringLiteral("ART1"), QStringLiteral("ara_costo_promedio")).toDouble(), 10.0);
        QCOMPARE(fx->scalar(QStringLiteral("select ara_existencia from articulos_almacen where tpi_codigo = '02'"))
                     .toDouble(),
                 5.0);
        // Refusals show no message box; they surface only as the exception.
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void firstEntryCreatesTheRow()
    {
        // A first entry inserts the row: the stock becomes the quantity, the three costs become
        // the given cost, and the limit, transit and backorder columns become 0.
        ActualizaExistencia(QStringLiteral("A1"), QStringLiteral("NUEVO"), QStringLiteral("E"), 3, 7.5);
        QCOMPARE(stock(QStringLiteral("NUEVO")), 3.0);
        for (const char *cost : {"ara_costo_estandar", "ara_costo_promedio", "ara_ultimo_costo"})
            QCOMPARE(column(QStringLiteral("NUEVO"), QString::fromLatin1(cost)).toDouble(), 7.5);
        for (const char *zero : {"ara_existencia_minima", "ara_existencia_maxima", "ara_entradas_transito",
                                 "ara_salidas_transito", "ara_backorder"})
            QCOMPARE(column(QStringLiteral("NUEVO"), QString::fromLatin1(zero)).toDouble(), 0.0);
        // The second entry adds 2 to 3, giving 5, and the last cost stays 7.5 even though 9 is
        // passed.
        ActualizaExistencia(QStringLiteral("A1"), QStringLiteral("NUEVO"), QStringLiteral("E"), 2, 9);
        QCOMPARE(stock(QStringLiteral("NUEVO")), 5.0);
        QCOMPARE(column(QStringLiteral("NUEVO"), QStringLiteral("ara_ultimo_costo")).toDouble(), 7.5);
    }

    void theCallersRollbackUndoesEveryMovement()
    {
        {
            // The block ends without a commit. The checks after it show that the exit of 2 from
            // ART1 and the new NUEVO row are both undone.
            Transaction tx(fx->connection());
            ActualizaExistencia(QStringLiteral("A1"), QStringLiteral("ART1"), QStringLiteral("S"), 2, 0);
            ActualizaExistencia(QStringLiteral("A1"), QStringLiteral("NUEVO"), QStringLiteral("E"), 1, 1);
            // Only 3 of the 5 remain after the exit of 2, so an exit of 9 is refused inside the
            // same transaction.
            QVERIFY_THROWS_EXCEPTION(UserError, ActualizaExistencia(QStringLiteral("A1"), QStringLiteral("ART1"),
                                                                    QStringLiteral("S"), 9, 0));
        }
        QCOMPARE(stock(QStringLiteral("ART1")), 5.0);
        QVERIFY(column(QStringLiteral("NUEVO"), QStringLiteral("ara_existencia")).isNull());
    }

    void concurrentExitsNeverOverdraw()
    {
        if (!TestDatabase::postgres())
            QSKIP("SQLite serves one workstation; concurrency is checked on PostgreSQL");
        // 150 units against 4 × 50 = 200 single exits: exactly 150 must succeed and 50 must be
        // refused.
        fx->exec(QStringLiteral("update articulos_almacen set ara_existencia = 150 where tpi_codigo = '01'"));
        constexpr int Workstations = 4;
        constexpr int ExitsEach = 50;
        std::atomic<int> done{0};
        std::atomic<int> refused{0};
        std::atomic<int> otherFailures{0};
        std::atomic<bool> negativeSeen{false};

        const auto workstation = [&](int n) {
            const QString name = QStringLiteral("stock_workstation_%1").arg(n);
            {
                // Each thread opens its own named connection. The QSqlDatabase handle goes out of
                // scope at the closing brace before removeDatabase is called.
                QSqlDatabase db = fx->db.connect(name);
                for (int i = 0; i < ExitsEach; ++i) {
                    db.transaction();
                    try {
                        ActualizaExistencia(db, QStringLiteral("A1"), QStringLiteral("ART1"), QStringLiteral("S"), 1, 0);
                        QSqlQuery check(db);
                        // Reads inside the thread's own uncommitted transaction, so any overdraw
                        // would be seen before the commit.
                        check.exec(QStringLiteral("select min(ara_existencia) from articulos_almacen"));
                        if (check.next() && check.value(0).toDouble() < 0)
                            negativeSeen = true;
                        db.commit();
                        ++done;
                    } catch (const UserError &error) {
                        db.rollback();
                        // Only the overdraw refusal is expected; any other UserError is counted
                        // and must stay at 0.
                        if (error.message().startsWith(QStringLiteral("Cantidad mayor que existencia")))
                            ++refused;
                        else
                            ++otherFailures;
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::vector<std::thread> threads;
        for (int n = 0; n < Workstations; ++n)
            threads.emplace_back(workstation, n);
        for (std::thread &t : threads)
            t.join();

        QCOMPARE(otherFailures.load(), 0);
        QCOMPARE(done.load(), 150);
        QCOMPARE(refused.load(), Workstations * ExitsEach - 150);
        QVERIFY(!negativeSeen);
        QCOMPARE(stock(QStringLiteral("ART1")), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestStock)
#include "tst_stock.moc"
