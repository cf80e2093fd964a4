/*
 * Checks the invoice-history panel TFrameHistorico, searched by project, client and date range,
 * and the pending-invoices panel TFrameFacturasPendientes. Each test gets a fresh DataFixture
 * filled by init with clients, document types, invoices, invoice lines, receivables and one
 * applied receipt. busca drives the history panel through its edit fields and search button.
 * columna flattens one field of a dataset into strings, so comparisons check both the values and
 * their order.
 */
#include "datafixture.h"
#include "platform/widgets/datagrid.h"
#include "invoices/framefacturaspendientes.h"
#include "invoices/framehistorico.h"
#include "ui_framefacturaspendientes.h"
#include "ui_framehistorico.h"

#include <QtTest>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The invoice history and pending-invoices panels on a small set of
// invoices, receivables and receipts.
class TestFrames : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Walks the records by index in dataset order, independent of the current record.
    static QStringList columna(Dataset &ds, const QString &campo)
    {
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.valueAt(i, campo).toString();
        return values;
    }

    // Dates are passed as dd/MM/yyyy text, exactly as typed into the edits; empty strings leave a
    // filter unset.
    void busca(TFrameHistorico &f, const QString &proyecto, const QString &cliente = {},
               const QString &desde = {}, const QString &hasta = {})
    {
        f.ui().editcodigo_proyecto->setText(proyecto);
        f.ui().editclt_codigo->setText(cliente);
        f.ui().editFechaInicio->setText(desde);
        f.ui().editFechaFin->setText(hasta);
        f.btnbuscarClick();
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for each test function, so changes made by one test never reach the next.
        fx = std::make_unique<DataFixture>();
        const QStringList rows{
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos) values"
            " ('01', '1', 'Ana', 'Peña'), ('01', '2', 'Luis', 'Gil')",
            "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, tdo_debito_credito)"
            " values ('01', 'FT', 'Factura', 'FT', 'D'), ('01', 'RC', 'Recibo', 'RC', 'C')",
            "insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha, clt_codigo, fac_neto,"
            " fac_estado, fac_orden, fac_orden_delimitada) values"
            " ('01', '01', 'FT', 1, '2025-03-15', '1', 1000, 'A', '12', '12'),"
            " ('01', '01', 'FT', 2, '2025-03-16', '2', 500, 'A', '112', '112'),"
            " ('01', '01', 'FT', 3, '2025-03-17', '2', 700, 'A', '120', '120'),"
            " ('01', '01', 'FT', 4, '2025-03-18', '2', 900, 'A', '13', '13'),"
            " ('01', '02', 'FT', 5, '2025-03-18', '1', 300, 'A', '12', '12')",
            "insert into facturas_detalle (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, dfa_item, art_codigo,"
            " dfa_cantidad, dfa_precio, dfa_subtotal) values ('01', '01', 'FT', 1, 2, 'B', 1, 400, 400),"
            " ('01', '01', 'FT', 1, 1, 'A', 2, 300, 600)",
            "insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, clt_codigo, cxc_fecha,"
            " cxc_fecha_vence, cxc_monto_original, cxc_balance, cxc_estado, cxc_referencia) values"
            " ('01', '01', 'FT', 1, '1', '2025-03-15', '2025-04-15', 1000, 250, 'A', ''),"
            " ('01', '01', 'RC', 1, '1', '2025-03-20', '2025-03-20', 700, 0, 'A', ''),"
            " ('01', '01', 'RC', 2, '1', '2025-03-10', '2025-03-10', 300, 0, 'A', '12'),"
            " ('01', '01', 'RC', 3, '2', '2025-03-01', '2025-03-01', 150, 0, 'A', '77'),"
            " ('01', '01', 'FT', 4, '2', '2025-03-18', '2025-04-18', 900, 0.10, 'A', ''),"
            " ('01', '01', 'FT', 3, '2', '2025-03-17', '2025-04-17', 700, 0.11, 'A', '')",
            "insert into transacciones_cxc_detalle (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo,"
            " tdo_codigo_referencia, cxc_codigo_referencia, dcc_monto, dcc_descuento) values"
            " ('01', '01', 'RC', 1, 'FT', 1, 700, 50)",
        };
        for (const QString &row : rows)
            fx->exec(row);
    }
    void cleanup() { fx.reset(); }

    void projectSearch_data()
    {
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QStringList>("facturas");
        // Orders 12, 112 and 120 contain "12", but 13 does not. Invoice 5 also has order 12, yet
        // it belongs to location 02 and is never listed.
        QTest::newRow("12 finds 112 and 120") << "12" << "" << QStringList{"1", "2", "3"};
        QTest::newRow("and the client") << "12" << "2" << QStringList{"2", "3"};
        QTest::newRow("everything of the location") << "" << "" << QStringList{"1", "2", "3", "4"};
        // Quotes in the project text match nothing and produce no error.
        QTest::newRow("a quote is only text") << "1' or '1'='1" << "" << QStringList{};
    }
    void projectSearch()
    {
        QFETCH(QString, proyecto);
        QFETCH(QString, cliente);
        QFETCH(QStringList, facturas);
        TFrameHistorico f;
        // The panel is never shown; searching works on a hidden frame.
        QVERIFY(f.isHidden());
        busca(f, proyecto, cliente);
        QCOMPARE(columna(f.historico().qryfactura(), "fac_codigo"), facturas);
    }

    void balancesLinesAndReceipts()
    {
        TFrameHistorico f;
        // The date range 15/03 to 17/03 drops invoice 4 of 18/03 and keeps invoices 1, 2 and 3.
        busca(f, "12", "", "15/03/2025", "17/03/2025");
        Dataset &facturas = f.historico().qryfactura();
        QList<double> balances;
        for (int i = 0; i < facturas.recordCount(); ++i)
            balances << facturas.valueAt(i, "fac_balance").toDouble();
        // Invoice 1 takes the 250 balance of its receivable, invoice 2 has no receivable and shows
        // 0, and invoice 3 shows 0.11.
        QCOMPARE(balances, (QList<double>{250, 0, 0.11}));
        // Lines come in item order: item 1 is A, even though it was inserted after item 2.
        QCOMPARE(columna(f.historico().qryfactura_detalle(), "art_codigo"), (QStringList{"A", "B"}));
        // The advance that names the invoice's project, then the receipt applied to it.
        QCOMPARE(columna(f.historico().qryRecibos(), "cxc_codigo"), (QStringList{"2", "1"}));
        // The receipt shows 750: the 700 applied to the invoice plus the 50 discount, not the
        // receipt's own original 700.
        QCOMPARE(f.historico().qryRecibos().valueAt(1, "cxc_monto_original").toDouble(), 750.0);
        // Moving to invoice 2 reloads its lines and receipts, and it has neither.
        facturas.next();
        QVERIFY(f.historico().qryfactura_detalle().isEmpty());
        QVERIFY(f.historico().qryRecibos().isEmpty());
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void anUnbilledProjectShowsItsAdvance()
    {
        TFrameHistorico f;
        // No invoice carries project 77, but receipt 3 references it. The advance is still listed,
        // together with a single notice.
        busca(f, "77");
        QVERIFY(f.historico().qryfactura().isEmpty());
        QCOMPARE(columna(f.historico().qryRecibos(), "cxc_codigo"), QStringList{"3"});
        QCOMPARE(fx->messages->texts(), QStringList{"ESTE PROYECTO NO HA SIDO FACTURADO!!!"});
    }

    void anInvalidDateSearchesNothing()
    {
        TFrameHistorico f;
        busca(f, "12");
        // 31/02/2025 is no date: one error message appears and the previous search's three
        // invoices remain.
        busca(f, "", "", "31/02/2025");
        QCOMPARE(fx->messages->shown.size(), 1);
        QCOMPARE(fx->messages->shown.first().kind, QStringLiteral("error"));
        QCOMPARE(f.historico().qryfactura().recordCount(), 3); // the last search stays
        f.show();
        // btn2 hides the panel.
        f.ui().btn2->click();
        QVERIFY(f.isHidden());
    }

    void pendingInvoices()
    {
        TFrameFacturasPendientes f;
        // Client 1's only open receivable is invoice 1 with 250; its receipts have balance 0.
        f.abre("1");
        QCOMPARE(columna(*f.facturas(), "cxc_codigo"), QStringList{"1"});
        f.abre("2"); // the same panel for another client
        // Client 2 has invoice 4 with 0.10 and invoice 3 with 0.11, and only the 0.11 balance is
        // listed as pending.
        QCOMPARE(columna(*f.facturas(), "cxc_codigo"), QStringList{"3"}); // 0.10 does not count, 0.11 does
        QCOMPARE(f.ui().dbgrd1->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("BALANCE"));
        // Both buttons hide the panel; it is shown again before each click.
        for (QPushButton *boton : {f.ui().btn1, f.ui().btn2}) {
            f.show();
            boton->click();
            QVERIFY(f.isHidden());
        }
    }
};

QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
