/*
 * Checks ActualizaProyectosFacturados, which reads a date range's invoices and links each one to
 * the project numbers written one per line in its fac_orden text. It writes proyecto_facturado
 * rows and marks each handled invoice's tri_referencia with S. init empties the tables and seeds
 * five invoices before every test and every data row, so no test sees another's links. A failed
 * run is expected to return false, show one message through the fixture and leave nothing of
 * itself behind, even inside a caller's transaction. The pending-invoice checks cover a client's
 * receivables.
 */
#include "data/invoices.h"
#include "datafixture.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Invoices linked to the projects written on them; pending invoices of a client.
class TestInvoices : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Every invoice is company 01 and document type FT; neto is 100 unless given.
    void invoice(const QString &loc, int number, const QDate &date, const QString &estado, const QString &orden,
                 double neto = 100) const
    {
        fx->exec(QStringLiteral("insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha,"
                                " fac_neto, fac_estado, fac_orden) values ('01', ?, 'FT', ?, ?, ?, ?, ?)"),
                 {loc, number, date, neto, estado, orden});
    }

    // "project:invoice" of every link, in order.
    QStringList links() const
    {
        QStringList found;
        QSqlQuery q(fx->connection());
        q.exec(QStringLiteral("select codigo_proyecto, fac_codigo from proyecto_facturado"
                              " order by fac_codigo, codigo_proyecto"));
        while (q.next())
            found << q.value(0).toString() + u':' + q.value(1).toString();
        return found;
    }

    // A null tri_referencia reads as an empty QString.
    QString flag(int number) const
    {
        return fx->scalar(QStringLiteral("select tri_referencia from facturas where fac_codigo = ?"), {number})
            .toString();
    }

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<DataFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        for (const char *table : {"facturas", "proyecto_facturado", "transacciones_cxc", "tipos_documentos"})
            fx->exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
        fx->messages->shown.clear();
        // Invoice 1's order text has blank lines and blanks around numbers, yet yields projects 12
        // and 15.
        invoice(QStringLiteral("01"), 1, QDate(2024, 5, 10), QStringLiteral("A"), QStringLiteral("12\r\n\r\n 15 "), 250);
        invoice(QStringLiteral("01"), 2, QDate(2024, 5, 11), QStringLiteral("A"), QString());
        invoice(QStringLiteral("01"), 3, QDate(2024, 5, 12), QStringLiteral("N"), QStringLiteral("12"));
        invoice(QStringLiteral("01"), 4, QDate(2024, 6, 2), QStringLiteral("A"), QStringLiteral("12"));
        invoice(QStringLiteral("02"), 5, QDate(2024, 5, 10), QStringLiteral("A"), QStringLiteral("12"));
    }

    void linksTheInvoicesOfTheRange()
    {
        // In May only invoices 1 and 2 count: 3 is cancelled, 4 is dated June and 5 is location
        // 02.
        QVERIFY(ActualizaProyectosFacturados(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024")));
        QCOMPARE(links(), (QStringList{"12:1", "15:1"}));
        // Each link carries the invoice's whole neto, 250 here, not a share of it.
        QCOMPARE(fx->scalar(QStringLiteral("select fac_neto from proyecto_facturado where codigo_proyecto = 15"))
                     .toDouble(),
                 250.0);
        QCOMPARE(flag(1), QStringLiteral("S"));
        QCOMPARE(flag(2), QStringLiteral("S")); // no project lines, flagged all the same
        QCOMPARE(flag(3), QString());             // cancelled
        QCOMPARE(flag(4), QString());             // out of the range
        QCOMPARE(flag(5), QString());             // another location
        QVERIFY(fx->messages->shown.isEmpty());

        // A second run over the same range adds no duplicate links.
        QVERIFY(ActualizaProyectosFacturados(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024")));
        QCOMPARE(links(), (QStringList{"12:1", "15:1"}));
    }

    void refreshesALinkThatExists()
    {
        // A stale link with a null neto and estado X is expected to be refreshed to 250 and A. A
        // single-day range covers only invoice 1 in location 01.
        fx->exec(QStringLiteral("insert into proyecto_facturado values ('01', '01', 12, 'FT', 1, null, 1, 'X')"));
        QVERIFY(ActualizaProyectosFacturados(QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024")));
        QCOMPARE(links(), (QStringList{"12:1", "15:1"}));
        QCOMPARE(fx->scalar(QStringLiteral("select fac_neto from proyecto_facturado where codigo_proyecto = 12"))
                     .toDouble(),
                 250.0);
        QCOMPARE(fx->scalar(QStringLiteral("select fac_estado from proyecto_facturado where codigo_proyecto = 12"))
                     .toString(),
                 QStringLiteral("A"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("orden"); // of a new invoice 6, after invoices 1 and 2
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("message");
        const QString cancelled = QStringLiteral("Proceso cancelado debido al siguiente mensaje: ");
        // The message quotes the refused line and names the invoice as type and number.
        QTest::newRow("a line that is no number")
            << "12\nabc" << "01/05/2024" << cancelled + "'abc' no es un número de projecto válido. Factura: 'FT'-6";
        // The whole line is refused as one value; nothing after the semicolon is run, and facturas
        // keeps its rows.
        QTest::newRow("a statement in a line")
            << "12; delete from facturas" << "01/05/2024"
            << cancelled + "'12; delete from facturas' no es un número de projecto válido. Factura: 'FT'-6";
        QTest::newRow("a date that is no date") << "12" << "32/05/2024"
                                                << cancelled + "'32/05/2024' no es una fecha válida.";
    }

    void failures()
    {
        QFETCH(QString, orden);
        QFETCH(QString, desde);
        QFETCH(QString, message);
        invoice(QStringLiteral("01"), 6, QDate(2024, 5, 20), QStringLiteral("A"), orden);
        // Invoice 1 comes before the bad invoice 6 in the range, yet it is neither linked nor
        // flagged afterwards.
        QVERIFY(!ActualizaProyectosFacturados(desde, QStringLiteral("31/05/2024")));
        QCOMPARE(fx->messages->texts(), QStringList{message});
        QCOMPARE(links(), QStringList());
        QCOMPARE(flag(1), QString());
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from facturas")).toInt(), 6);
    }

    void insideTheCallersTransaction()
    {
        const QSqlDatabase db = fx->connection();
        {
            // The transaction is never committed; leaving the block ends it.
            Transaction caller(db);
            QVERIFY(ActualizaProyectosFacturados(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024")));
            QVERIFY(Transaction::isActive(db));
            QCOMPARE(links().size(), 2);
            // the caller gives up: nothing of the run remains
        }
        QCOMPARE(links(), QStringList());
        QCOMPARE(flag(1), QString());

        // The order text "x" makes the next run fail.
        invoice(QStringLiteral("01"), 6, QDate(2024, 5, 20), QStringLiteral("A"), QStringLiteral("x"));
        Transaction caller(db);
        QSqlQuery own(db);
        // The caller writes a link of its own before the run, to show that a failing run keeps the
        // caller's work and transaction.
        QVERIFY(own.exec(QStringLiteral("insert into proyecto_facturado values ('01', '01', 99, 'FT', 9, null, 0, 'A')")));
        QVERIFY(!ActualizaProyectosFacturados(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024")));
        QVERIFY(Transaction::isActive(db));
        QCOMPARE(links(), QStringList{"99:9"}); // the caller's own work stays
        caller.commit();
        QCOMPARE(links(), QStringList{"99:9"});
    }

    void pendingInvoices_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("debitoCredito");
        QTest::addColumn<QString>("loc");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("pending");
        // A balance must exceed 0.10 to count as pending.
        QTest::newRow("owing 0.11") << "FT" << "D" << "01" << 0.11 << true;
        QTest::newRow("owing exactly 0.10") << "FT" << "D" << "01" << 0.10 << false;
        // Only a debit document whose type is FT, at location 01, counts as a pending invoice.
        QTest::newRow("not an invoice") << "ND" << "D" << "01" << 50.0 << false;
        QTest::newRow("a credit") << "FT" << "C" << "01" << 50.0 << false;
        QTest::newRow("another location") << "FT" << "D" << "02" << 50.0 << false;
    }

    void pendingInvoices()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, debitoCredito);
        QFETCH(QString, loc);
        QFETCH(double, balance);
        QFETCH(bool, pending);
        fx->exec(QStringLiteral("insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_tipo, tdo_debito_credito)"
                                " values ('01', 'DOC', ?, ?)"),
                 {tipo, debitoCredito});
        fx->exec(QStringLiteral("insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo,"
                                " clt_codigo, cxc_balance) values ('01', ?, 'DOC', 1, 'C001', ?)"),
                 {loc, balance});
        QCOMPARE(TieneFacturasPendientes(QStringLiteral("C001")), pending);
        // The module's query keeps the result of the last TieneFacturasPendientes call for C001.
        QCOMPARE(FDataModulo().qryFacturasPendientesCliente()->recordCount(), pending ? 1 : 0); // left open
        QCOMPARE(TieneFacturasPendientes(QStringLiteral("C002")), false);
        // The free function returns the client's pending rows directly.
        QCOMPARE(qryFacturasPendientesCliente(QStringLiteral("C001"))->recordCount(), pending ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestInvoices)
#include "tst_invoices.moc"
