/*
 * Tests the requisition query, first through its functions and then through its window. In
 * `findRequisitions`, a `Dataset` is filled with the matching requisition lines and the row where
 * each requisition starts is returned. `requisitionAt` reads one list row from such a start, and
 * `showLinesOf` narrows the same dataset to one requisition's lines. Each test gets a fresh
 * fixture from `init`, with the clock at 10 March 2026, demo content, emptied requisition tables
 * and six known requisitions. `cleanup` destroys the fixture, so no test sees another's rows or
 * session.
 */
#include "queries/conrequisiciones.h"
#include "queries/requisition_query.h"
#include "ui_conrequisiciones.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"

#include <QtTest>
#include <QApplication>
#include <QLineEdit>

#include <memory>

// Lets the criteria struct serve as a QTest data column, so the `_data` rows can carry whole
// criteria for QFETCH.
Q_DECLARE_METATYPE(RequisitionQueryCriteria)

// The requisition query: what each criterion finds, one list row per
// requisition, the lines of the one chosen, and the hand-over to the
// requisition window.
class TestRequisitionQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Inserts one requisition of company '01', type 'RM' and warehouse '01', with net cost numero
    // times 1000.5 (number 1 gives 1000.5). It also inserts one detail line per article, with
    // items numbered from 1. Dates go in as ISO text, while the criteria use dd/MM/yyyy.
    void requisition(const QString &loc, int numero, const QString &fecha, const QString &estado,
                     const QString &cliente, const QString &concepto, const QStringList &articulos)
    {
        fx->exec(QStringLiteral("insert into requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo,"
                                " rem_fecha, rem_concepto, alm_codigo, rem_costo_neto, rem_estado, codigo_cliente)"
                                " values ('01', ?, 'RM', ?, ?, ?, '01', ?, ?, ?)"),
                 {loc, numero, fecha, concepto, numero * 1000.5, estado, cliente});
        // A braced list is evaluated left to right, so each quantity uses the already incremented
        // item: item 5 gets quantity 10, which the window test later reads as "10.00".
        int item = 0;
        for (const QString &a : articulos)
            fx->exec(QStringLiteral("insert into requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo,"
                                    " rem_codigo, rmd_item, tpi_codigo, art_codigo, rmd_cantidad)"
                                    " values ('01', ?, 'RM', ?, ?, '01', ?, ?)"),
                     {loc, numero, ++item, a, item * 2});
    }

    // Criteria covering all of March 2026 with every other field at its default; the "pendientes"
    // row shows the default state finds only pending requisitions.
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
        // The fixture's clock sets the window's default start date, and the demo content supplies
        // the document types and article descriptions that the tests expect.
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), TestDatabase::Content::Demo);
        fx->exec(QStringLiteral("delete from requisicion_mercancia_detalle"));
        fx->exec(QStringLiteral("delete from requisicion_mercancia"));
        // Of these six, only 1 and 2 are pending, in March and at location 01. Number 10 is
        // updated and 11 rejected, 12 falls in April, and 3 belongs to location 02. Only 2 has
        // client '2' or a percent sign, and CR-001 appears in both 1 and 2.
        requisition("01", 1, "2026-03-02", "P", "1", "Materiales SS-41 urgente", {"AL-001", "AC-001", "AC-002",
                                                                                  "AC-003", "CR-001"});
        requisition("01", 2, "2026-03-10", "P", "2", "Cristales 50% fachada", {"CR-001"});
        requisition("01", 10, "2026-03-10", "A", "1", "Actualizada por almacén", {"AL-001"});
        requisition("01", 11, "2026-03-10", "R", "1", "Rechazada", {"AC-001"});
        requisition("01", 12, "2026-04-01", "P", "1", "Del mes siguiente", {"AC-001"});
        requisition("02", 3, "2026-03-10", "P", "1", "Otra localidad", {"AC-001"});
    }
    void cleanup() { fx.reset(); }

    void criteriaFindTheirRequisitions_data()
    {
        QTest::addColumn<RequisitionQueryCriteria>("criteria");
        QTest::addColumn<QStringList>("found");
        // Builds a row's criteria by applying one setter to the March criteria.
        const auto c = [](auto set) {
            RequisitionQueryCriteria r = march();
            set(r);
            return r;
        };
        QTest::newRow("pendientes") << march() << QStringList{"1", "2"};
        // "Todas" covers pending and updated but still leaves out rejected 11.
        QTest::newRow("todas sin rechazadas") << c([](auto &x) { x.estado = RequisitionState::Todas; })
                                              << QStringList{"1", "2", "10"};
        QTest::newRow("actualizadas") << c([](auto &x) { x.estado = RequisitionState::Actualizadas; })
                                      << QStringList{"10"};
        QTest::newRow("nulas") << c([](auto &x) { x.estado = RequisitionState::Nulas; }) << QStringList{"11"};
        // Moving the start to the 10th drops 1 (2 March); 10 and 11 stay out because they are not
        // pending.
        QTest::newRow("hoy") << c([](auto &x) { x.fechaDesde = "10/03/2026"; }) << QStringList{"2"};
        // The number range is inclusive at both ends: 2 and 10 are found, 1 is below it and 11 is
        // rejected.
        QTest::newRow("numeros") << c([](auto &x) {
            x.estado = RequisitionState::Todas;
            x.numeroDesde = "2";
            x.numeroHasta = "10";
        }) << QStringList{"2", "10"};
        QTest::newRow("cliente") << c([](auto &x) { x.cliente = "2"; }) << QStringList{"2"};
        QTest::newRow("concepto sin mayusculas") << c([](auto &x) { x.concepto = "urgente"; }) << QStringList{"1"};
        // Only requisition 2 contains a percent sign, so "%" must match literally and not as an
        // SQL wildcard.
        QTest::newRow("concepto con comodin") << c([](auto &x) { x.concepto = "50%"; }) << QStringList{"2"};
        QTest::newRow("comodin literal") << c([](auto &x) { x.concepto = "%"; }) << QStringList{"2"};
        // CR-001 is on lines of both 1 and 2, yet each requisition appears once.
        QTest::newRow("articulo") << c([](auto &x) { x.articulo = "CR-001"; }) << QStringList{"1", "2"};
        QTest::newRow("tipo") << c([](auto &x) { x.tipoDocumento = "XX"; }) << QStringList{};
    }
    void criteriaFindTheirRequisitions()
    {
        QFETCH(RequisitionQueryCriteria, criteria);
        QFETCH(QStringList, found);
        // The dataset starts empty; `findRequisitions` fills it with lines.
        Dataset lines(fx->connection(), {});
        QStringList numbers;
        // Each returned value is the row of a requisition's first line, and the expected lists
        // show the starts come in ascending number order.
        for (int first : findRequisitions(lines, "01", "01", criteria))
            numbers << QString::number(requisitionAt(lines, first).numero);
        QCOMPARE(numbers, found);
    }

    // Each bad box must throw a UserError with exactly this text. The empty date mask is reported
    // with its outer blanks trimmed: "  /  /    " becomes '/  /'.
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
            Dataset lines(fx->connection(), {});
            findRequisitions(lines, "01", "01", criteria);
            // Reached only if no exception was thrown.
            QFAIL("accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Requisition 1 has five lines (rows 0 to 4), so 2 starts at row 5, giving six rows in all.
    void oneRowPerRequisitionAndItsLines()
    {
        Dataset lines(fx->connection(), {});
        const QVector<int> starts = findRequisitions(lines, "01", "01", march());
        QCOMPARE(starts, (QVector<int>{0, 5}));
        QCOMPARE(lines.recordCount(), 6);
        const RequisitionQueryRow first = requisitionAt(lines, starts[0]);
        // The stored ISO date comes back in dd/MM/yyyy form, and the cost is 1 × 1000.5.
        QCOMPARE(first.fecha, QStringLiteral("02/03/2026"));
        QCOMPARE(first.costoNeto, 1000.5);
        QCOMPARE(first.concepto, QStringLiteral("Materiales SS-41 urgente"));
        // Narrowing keeps the item order, so CR-001, inserted fifth, is at row 4.
        showLinesOf(lines, "RM", 1);
        QCOMPARE(lines.recordCount(), 5);
        QCOMPARE(lines.valueAt(4, QStringLiteral("art_codigo")).toString(), QStringLiteral("CR-001"));
        showLinesOf(lines, "RM", 2);
        QCOMPARE(lines.recordCount(), 1);
        // The description is not stored on the line; it comes from the demo article CR-001.
        QCOMPARE(lines.text(QStringLiteral("art_descripcion")), QStringLiteral("Cristal claro de 5 mm (por pie cuadrado)"));
        // The list keeps reading its rows from the lines while the detail
        // shows one requisition.
        QCOMPARE(requisitionAt(lines, starts[0]).numero, 1);
        // A new search shows every line again.
        RequisitionQueryCriteria article = march();
        article.articulo = QStringLiteral("CR-001");
        // With an article set, only the matching lines are read, so each requisition has a single
        // row and 2 starts at row 1.
        QCOMPARE(findRequisitions(lines, "01", "01", article), (QVector<int>{0, 1}));
        QCOMPARE(lines.recordCount(), 2);
    }

    // Two requisitions of one number and different types are two rows.
    void aTypeChangeStartsARequisition()
    {
        // Adds a second requisition type 'RX' of kind 'RM', then a requisition RX 2 that shares
        // number 2 with RM 2.
        fx->exec(QStringLiteral("insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo)"
                                " values ('01', 'RX', 'Otra requisición', 'RM')"));
        fx->exec(QStringLiteral("insert into requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo,"
                                " rem_fecha, rem_concepto, alm_codigo, rem_costo_neto, rem_estado, codigo_cliente)"
                                " values ('01', '01', 'RX', 2, '2026-03-10', 'Otro tipo', '01', 5, 'P', '1')"));
        fx->exec(QStringLiteral("insert into requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo,"
                                " rem_codigo, rmd_item, tpi_codigo, art_codigo, rmd_cantidad)"
                                " values ('01', '01', 'RX', 2, 1, '01', 'AC-001', 1)"));
        Dataset lines(fx->connection(), {});
        const QVector<int> starts = findRequisitions(lines, "01", "01", march());
        // RM 1, RM 2 and RX 2 give three starts, so a change of type alone begins a new row.
        QCOMPARE(starts.size(), 3);
        QCOMPARE(requisitionAt(lines, starts[2]).tipo, QStringLiteral("RX"));
        QCOMPARE(requisitionAt(lines, starts[2]).numero, 2);
    }

    void theWindowListsShowsLinesAndHandsOver()
    {
        TfConRequisiciones w;
        auto &u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The start date defaults to the fixture's today.
        QCOMPARE(u.editrem_fechad->text(), QStringLiteral("10/03/2026"));
        u.editrem_fechad->setText(QStringLiteral("01/03/2026"));
        // A search switches to the list page.
        w.btnBuscarClick();
        QCOMPARE(u.PageControl1->currentWidget(), u.tsTransacciones);
        StringGrid *lista = u.sgTransacciones;
        QCOMPARE(lista->rowCount(), 2);
        // Column 6 holds the cost with thousands separator and two decimals; column 5 holds the
        // concept.
        QCOMPARE(lista->cell(6, 0), QStringLiteral("1,000.50"));
        QCOMPARE(lista->cell(5, 1), QStringLiteral("Cristales 50% fachada"));
        // Before the list is left the detail shows every line read.
        QCOMPARE(lista->cell(2, 1), QStringLiteral("2"));
        QCOMPARE(lista->cell(3, 0), QStringLiteral("02/03/2026"));
        QVERIFY(lista->cell(0, 0).isEmpty());
        QVERIFY(lista->cell(4, 0).isEmpty());
        // After the search, the window's current requisition is the last one listed.
        QCOMPARE(w.tricodigo, 2); // the last listed
        // Before the list is left the detail shows every line read.
        QCOMPARE(u.dbgDetalle->model()->rowCount(), 6);
        lista->setFocus(Qt::MouseFocusReason);
        // Choosing a cell alone does not narrow the detail.
        lista->setCurrentCell(0, 1);
        QCOMPARE(u.dbgDetalle->model()->rowCount(), 6);
        // Moving focus off the list narrows the detail to requisition 1's five lines. The fifth
        // line shows quantity 10 in column 4, and `tricodigo` follows the chosen row.
        u.btnGrabar->setFocus(Qt::MouseFocusReason); // the list left
        QCOMPARE(u.dbgDetalle->model()->rowCount(), 5);
        QCOMPARE(u.dbgDetalle->cellText(u.dbgDetalle->model()->index(4, 4)), QStringLiteral("10.00"));
        QCOMPARE(w.tricodigo, 1);
        QCOMPARE(lista->rowCount(), 2); // the list stays whole

        // A double-click hands the chosen requisition to the session by type and number, for the
        // requisition window to open.
        w.sgTransaccionesDblClick();
        const Session &s = session();
        QVERIFY(s.ConsultaRequisicion);
        QCOMPARE(s.TipoDocumentoTraspaso, QStringLiteral("RM"));
        QCOMPARE(s.NumeroDocumentoTraspaso, 1);

        // "Limpiar" keeps the dates and the state.
        u.rbTodas->setChecked(true);
        u.editconcepto->setText(QStringLiteral("x"));
        // Clearing empties the criteria boxes and the list, leaving one blank row, but the dates
        // and the chosen state survive.
        w.btnLimpiarClick();
        QVERIFY(u.editconcepto->text().isEmpty());
        QCOMPARE(lista->rowCount(), 1);
        QVERIFY(lista->cell(1, 0).isEmpty());
        QCOMPARE(u.editrem_fechad->text(), QStringLiteral("01/03/2026"));
        QVERIFY(u.rbTodas->isChecked());
    }

    void theWindowKeepsOneWidthOnEveryPage()
    {
        // Runs the form inside an MDI frame of 1400×900 and opens it by its registered name.
        MdiFrame frame([] { Forms::registerForm<TfConRequisiciones>(); }, QSize(1400, 900));
        auto *w = qobject_cast<TfConRequisiciones *>(AbreForma(QStringLiteral("TfConRequisiciones")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto &u = w->ui();
        const int opening = w->width();
        u.editrem_fechad->setText(QStringLiteral("01/03/2026"));
        w->btnBuscarClick();
        QCOMPARE(u.PageControl1->currentWidget(), u.tsTransacciones);
        // Every page, including a return to the list, must keep the width the window opened with;
        // `processEvents` lets each page change lay out first.
        for (QWidget *page : {u.tsTransacciones, u.tsDetalle, u.tsCriterio, u.tsTransacciones}) {
            u.PageControl1->setCurrentWidget(page);
            QCoreApplication::processEvents();
            QCOMPARE(w->width(), opening);
        }
        // The list is the tall page; the criteria are low.
        u.PageControl1->setCurrentWidget(u.tsCriterio);
        const int low = w->height();
        u.PageControl1->setCurrentWidget(u.tsTransacciones);
        // Only the height follows the page.
        QVERIFY(w->height() > low);
    }

    // 'SS' exists in the demo data as "Solicitud de Servicio" but is not a requisition type.
    void aTypeThatIsNoRequisitionIsRefused()
    {
        TfConRequisiciones w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *tipo = w.ui().edittdo_codigo;
        tipo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(tipo, QStringLiteral("SS"));
        // Tab leaves the box; `processEvents` lets the check run. It must warn, still show the
        // type's description and keep focus in the box.
        QTest::keyClick(tipo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(fx->messages->texts(), QStringList{"Este documento no es válido.!"});
        QCOMPARE(w.ui().editDocumento->text(), QStringLiteral("Solicitud de Servicio"));
        QCOMPARE(QApplication::focusWidget(), tipo);
    }
};

// The `.moc` include is needed because the Q_OBJECT test class is declared in this `.cpp`.
QTEST_MAIN(TestRequisitionQuery)
#include "tst_requisition_query.moc"
