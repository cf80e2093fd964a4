#include "queries/conrequisiciones.h"
#include "queries/requisition_query.h"
#include "ui_conrequisiciones.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/widgets/leavenotice.h"

#include <QtTest>
#include <QApplication>
#include <QLineEdit>

#include <memory>

Q_DECLARE_METATYPE(RequisitionQueryCriteria)

// The requisition query: what each criterion finds, one list row per
// requisition, the lines of the one chosen, and the hand-over to the
// requisition window.
class TestRequisitionQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    void requisition(const QString &loc, int numero, const QString &fecha, const QString &estado,
                     const QString &cliente, const QString &concepto, const QStringList &articulos)
    {
        fx->exec(QStringLiteral("insert into requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo,"
                                " rem_fecha, rem_concepto, alm_codigo, rem_costo_neto, rem_estado, codigo_cliente)"
                                " values ('01', ?, 'RM', ?, ?, ?, '01', ?, ?, ?)"),
                 {loc, numero, fecha, concepto, numero * 1000.5, estado, cliente});
        int item = 0;
        for (const QString &a : articulos)
            fx->exec(QStringLiteral("insert into requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo,"
                                    " rem_codigo, rmd_item, tpi_codigo, art_codigo, rmd_cantidad)"
                                    " values ('01', ?, 'RM', ?, ?, '01', ?, ?)"),
                     {loc, numero, ++item, a, item * 2});
    }

    static RequisitionQueryCriteria march()
    {
        RequisitionQueryCriteria c;
        c.fechaDesde = QStringLiteral("01/03/2026");
        c.fechaHasta = QStringLiteral("31/03/2026");
        return c;
    }

private Q_SLOTS:
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        fx->exec(QStringLiteral("delete from requisicion_mercancia_detalle"));
        fx->exec(QStringLiteral("delete from requisicion_mercancia"));
        requisition("01", 1, "2026-03-02", "P", "1", "Materiales SS-41 urgente", {"AL-001", "AC-001", "AC-002",
                                                                                  "AC-003", "CR-001"});
        requisition("01", 2, "2026-03-10", "P", "2", "Cristales 50% fachada", {"CR-001"});
        requisition("01", 10, "2026-03-10", "A", "1", "Actualizada por almacén", {"AL-001"});
        requisition("01", 11, "2026-03-10", "R", "1", "Rechazada", {"AC-001"});
        requisition("01", 12, "2026-04-01", "P", "1", "Del mes siguiente", {"AC-001"});
        requisition("02", 3, "2026-03-10", "P", "1", "Otra localidad", {"AC-001"});
    }
    void cleanup()
    {
        fx.reset();
        Clock::setFixed(QDateTime());
    }

    void criteriaFindTheirRequisitions_data()
    {
        QTest::addColumn<RequisitionQueryCriteria>("criteria");
        QTest::addColumn<QStringList>("found");
        const auto c = [](auto set) {
            RequisitionQueryCriteria r = march();
            set(r);
            return r;
        };
        QTest::newRow("pendientes") << march() << QStringList{"1", "2"};
        QTest::newRow("todas sin rechazadas") << c([](auto &x) { x.estado = RequisitionState::Todas; })
                                              << QStringList{"1", "2", "10"};
        QTest::newRow("actualizadas") << c([](auto &x) { x.estado = RequisitionState::Actualizadas; })
                                      << QStringList{"10"};
        QTest::newRow("nulas") << c([](auto &x) { x.estado = RequisitionState::Nulas; }) << QStringList{"11"};
        QTest::newRow("hoy") << c([](auto &x) { x.fechaDesde = "10/03/2026"; }) << QStringList{"2"};
        QTest::newRow("numeros") << c([](auto &x) {
            x.estado = RequisitionState::Todas;
            x.numeroDesde = "2";
            x.numeroHasta = "10";
        }) << QStringList{"2", "10"};
        QTest::newRow("cliente") << c([](auto &x) { x.cliente = "2"; }) << QStringList{"2"};
        QTest::newRow("concepto sin mayusculas") << c([](auto &x) { x.concepto = "urgente"; }) << QStringList{"1"};
        QTest::newRow("concepto con comodin") << c([](auto &x) { x.concepto = "50%"; }) << QStringList{"2"};
        QTest::newRow("comodin literal") << c([](auto &x) { x.concepto = "%"; }) << QStringList{"2"};
        QTest::newRow("articulo") << c([](auto &x) { x.articulo = "CR-001"; }) << QStringList{"1", "2"};
        QTest::newRow("tipo") << c([](auto &x) { x.tipoDocumento = "XX"; }) << QStringList{};
    }
    void criteriaFindTheirRequisitions()
    {
        QFETCH(RequisitionQueryCriteria, criteria);
        QFETCH(QStringList, found);
        const RequisitionQueryResult r = findRequisitions(fx->connection(), "01", "01", criteria);
        QStringList numbers;
        for (const RequisitionQueryRow &row : r.requisitions)
            numbers << QString::number(row.numero);
        QCOMPARE(numbers, found);
    }

    void badBoxesRefuse_data()
    {
        QTest::addColumn<RequisitionQueryCriteria>("criteria");
        QTest::addColumn<QString>("message");
        RequisitionQueryCriteria numero = march();
        numero.numeroDesde = QStringLiteral("1'");
        QTest::newRow("numero") << numero << "Desde Número: \"1'\" no es un código numérico válido.";
        RequisitionQueryCriteria fecha = march();
        fecha.fechaHasta = QStringLiteral("  /  /    ");
        QTest::newRow("mascara vacia") << fecha << "'/  /' no es una fecha válida.";
    }
    void badBoxesRefuse()
    {
        QFETCH(RequisitionQueryCriteria, criteria);
        QFETCH(QString, message);
        try {
            findRequisitions(fx->connection(), "01", "01", criteria);
            QFAIL("accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void oneRowPerRequisitionAndItsLines()
    {
        const RequisitionQueryResult r = findRequisitions(fx->connection(), "01", "01", march());
        QCOMPARE(r.requisitions.size(), 2);
        QCOMPARE(r.requisitions[0].fecha, QStringLiteral("02/03/2026"));
        QCOMPARE(r.requisitions[0].costoNeto, 1000.5);
        QCOMPARE(r.lines.size(), 6);
        QCOMPARE(linesOf(r, "RM", 1).size(), 5);
        QCOMPARE(linesOf(r, "RM", 2).value(0).descripcion, QStringLiteral("Cristal claro de 5 mm (por pie cuadrado)"));
    }

    void theWindowListsShowsLinesAndHandsOver()
    {
        TfConRequisiciones w;
        auto &u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(u.editrem_fechad->text(), QStringLiteral("10/03/2026"));
        u.editrem_fechad->setText(QStringLiteral("01/03/2026"));
        w.btnBuscarClick();
        QCOMPARE(u.PageControl1->currentWidget(), u.tsTransacciones);
        StringGrid *lista = u.sgTransacciones;
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->cell(6, 0), QStringLiteral("1,000.50"));
        QCOMPARE(lista->cell(5, 1), QStringLiteral("Cristales 50% fachada"));
        // Before the list is left the detail shows every line read.
        QCOMPARE(u.dbgDetalle->rowCount(), 6);
        lista->setFocus(Qt::MouseFocusReason);
        lista->setCurrentCell(0, 1);
        QCOMPARE(u.dbgDetalle->rowCount(), 6);
        u.btnGrabar->setFocus(Qt::MouseFocusReason); // the list left
        QCOMPARE(u.dbgDetalle->rowCount(), 5);
        QCOMPARE(w.tricodigo, 1);

        w.sgTransaccionesDblClick();
        const Session &s = session();
        QVERIFY(s.ConsultaRequisicion);
        QCOMPARE(s.TipoDocumentoTraspaso, QStringLiteral("RM"));
        QCOMPARE(s.NumeroDocumentoTraspaso, 1);

        // "Limpiar" keeps the dates and the state.
        u.rbTodas->setChecked(true);
        u.editconcepto->setText(QStringLiteral("x"));
        w.btnLimpiarClick();
        QVERIFY(u.editconcepto->text().isEmpty());
        QCOMPARE(u.editrem_fechad->text(), QStringLiteral("01/03/2026"));
        QVERIFY(u.rbTodas->isChecked());
    }

    void theWindowKeepsOneWidthOnEveryPage()
    {
        MdiFrame frame([] { Forms::registerForm<TfConRequisiciones>(); }, QSize(1400, 900));
        auto *w = qobject_cast<TfConRequisiciones *>(AbreForma(QStringLiteral("TfConRequisiciones")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto &u = w->ui();
        const int opening = w->width();
        u.editrem_fechad->setText(QStringLiteral("01/03/2026"));
        w->btnBuscarClick();
        QCOMPARE(u.PageControl1->currentWidget(), u.tsTransacciones);
        for (QWidget *page : {u.tsTransacciones, u.tsDetalle, u.tsCriterio, u.tsTransacciones}) {
            u.PageControl1->setCurrentWidget(page);
            QCoreApplication::processEvents();
            QCOMPARE(w->width(), opening);
        }
        // The list is the tall page; the criteria are low.
        u.PageControl1->setCurrentWidget(u.tsCriterio);
        const int low = w->height();
        u.PageControl1->setCurrentWidget(u.tsTransacciones);
        QVERIFY(w->height() > low);
    }

    void aTypeThatIsNoRequisitionIsRefused()
    {
        TfConRequisiciones w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *tipo = w.ui().edittdo_codigo;
        tipo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(tipo, QStringLiteral("SS"));
        QTest::keyClick(tipo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(fx->messages->texts(), QStringList{"Este documento no es válido.!"});
        QCOMPARE(w.ui().editDocumento->text(), QStringLiteral("Solicitud de Servicio"));
        QCOMPARE(QApplication::focusWidget(), tipo);
    }
};

QTEST_MAIN(TestRequisitionQuery)
#include "tst_requisition_query.moc"
