#include "datafixture.h"
#include "mdiframe.h"
#include "pass_through.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "board/phase_actions.h"
#include "projects/project_editor.h"
#include "projects/project_process.h"
#include "quotations/quotation_document.h"
#include "projects/proprocesoprojectos.h"
#include "workstations.h"
#include "ui_proprocesoprojectos.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ProjectProcessKind)

namespace {

// The projects of each row: location, number, status and client.
void seed(const DataFixture &fx)
{
    fx.exec("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
            " fecha_inicio_estimada, fecha_fin_estimada, codigo_cliente, codigo_recurso, codigo_status_projecto)"
            " values ('01', '01', 1, 'Nuevo', '2026-05-01', '2026-05-10', 'C1', 5, 0),"
            " ('01', '01', 2, 'Planificado', '2026-05-01', '2026-05-10', 'C2', 5, 1),"
            " ('01', '01', 3, 'Autorizado', '2026-05-01', '2026-05-10', 'C1', 5, 2),"
            " ('01', '01', 4, 'Detenido', '2026-05-01', '2026-05-10', 'C2', 5, 3),"
            " ('01', '01', 5, 'Cancelado', '2026-05-01', '2026-05-10', 'C1', 5, 4),"
            " ('01', '01', 6, 'Anulado', '2026-05-01', '2026-05-10', 'C2', 5, 5),"
            " ('01', '01', 7, 'Cerrado', '2026-05-01', '2026-05-10', 'C1', 5, 6),"
            " ('01', '02', 8, 'Nuevo en otra localidad', '2026-05-01', '2026-05-10', 'C1', 5, 0),"
            " ('02', '01', 9, 'Nuevo de otra compania', '2026-05-01', '2026-05-10', 'C1', 5, 0)");
    fx.exec("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " codigo_recurso, fecha_fin_estimada, codigo_status_fase)"
            " values ('01', '01', 1, 1, 5, '2026-05-02', 1), ('01', '01', 1, 2, 5, '2026-05-03', 3),"
            " ('01', '01', 2, 1, 5, '2026-05-02', 1)");
}

// Project 3 (authorized, location 01) to close: phase 1 started, from
// warehouse 01, phase 2 finished, from warehouse 02, each with materials in
// stock; closings issue under type SI, numbered from 10.
void seedCierre(const DataFixture &fx)
{
    fx.exec("insert into fase (codigo_compania, codigo_fase, descripcion, codigo_almacen) values"
            " ('01', 1, 'CORTE', '01'), ('01', 2, 'PINTURA', '02')");
    fx.exec("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " codigo_recurso, codigo_status_fase) values ('01', '01', 3, 1, 5, 2), ('01', '01', 3, 2, 5, 4)");
    fx.exec("insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada, costo_unitario, costo_total_estimado)"
            " values ('01', '01', 3, 1, 1, '01', 'A', 2, 100, 200), ('01', '01', 3, 2, 1, '01', 'B', 3, 10, 30)");
    fx.exec("insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion, art_ind_ensamblado,"
            " art_factor_dimension, art_largo, art_ancho) values ('01', '01', 'A', 'TABLERO', 'N', 0, 0, 0),"
            " ('01', '01', 'B', 'TORNILLO', 'N', 0, 0, 0)");
    fx.exec("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, ara_existencia)"
            " values ('01', '01', '01', 'A', 10), ('01', '02', '01', 'B', 5)");
    fx.exec("insert into parametro_ope (cia_codigo, tdo_codigo_salida) values ('01', 'SI')");
    fx.exec("insert into secuencia_documentos_loc values ('01', '01', 'SI', 9)");
}

QString listed(Dataset &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, QStringLiteral("codigo_localidad")).toString() + u'-'
                + ds.valueAt(i, QStringLiteral("codigo_proyecto")).toString();
    return out.join(u' ');
}

bool locate(Dataset &ds, int proyecto)
{
    return ds.locate({QStringLiteral("codigo_localidad"), QStringLiteral("codigo_proyecto")},
                     {QStringLiteral("01"), proyecto});
}

} // namespace

// The project process windows: what each lists, what its change writes, and
// its one transaction from the first change to "Aplicar" or "DesHacer".
class TestProjectProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    std::unique_ptr<ProjectProcess> proceso(ProjectProcessKind kind)
    {
        auto p = std::make_unique<ProjectProcess>(fx->connection(), projectProcessMember(kind), QStringLiteral("01"), 7);
        p->open();
        return p;
    }
    QString status(int proyecto) const
    {
        return fx->scalar("select codigo_status_projecto from projecto where codigo_compania = '01'"
                          " and codigo_localidad = '01' and codigo_proyecto = ?", {proyecto}).toString();
    }
    std::unique_ptr<ProjectProcess> cierre()
    {
        seedCierre(*fx);
        auto p = std::make_unique<ProjectProcess>(fx->connection(), projectProcessMember(ProjectProcessKind::Cierre),
                                                  QStringLiteral("01"), 7, QStringLiteral("01"), QStringLiteral("01"));
        p->open();
        if (!locate(p->projecto(), 3))
            qFatal("project 3 not listed");
        return p;
    }
    // What the closing of project 3 left stored: its status and end date,
    // the exit lines (warehouse, article, quantity), and the stock.
    QStringList cierreGuardado() const
    {
        return fx->rows("select codigo_status_projecto, fecha_fin from projecto where codigo_compania = '01'"
                        " and codigo_proyecto = 3")
            + fx->rows("select tri_codigo, alm_codigo, tri_referencia, tri_costo_neto from transacciones_inv"
                       " order by tri_codigo")
            + fx->rows("select tri_codigo, dti_item, alm_codigo, art_codigo, dti_cantidad from transacciones_inv_detalle"
                       " order by tri_codigo, dti_item")
            + fx->rows("select alm_codigo, art_codigo, ara_existencia from articulos_almacen order by alm_codigo");
    }
    QString statusFase(int proyecto, int fase) const
    {
        return fx->scalar("select codigo_status_fase from projecto_fase where codigo_compania = '01'"
                          " and codigo_localidad = '01' and codigo_projecto = ? and codigo_fase = ?",
                          {proyecto, fase}).toString();
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15)));
        seed(*fx);
    }
    void cleanup() { fx.reset(); }

    void eachWindowListsItsStatusesAndChangesThem_data()
    {
        QTest::addColumn<ProjectProcessKind>("kind");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("cambiado");
        QTest::addColumn<int>("nuevo");
        // Every location of the company, never another company.
        QTest::newRow("planificación") << ProjectProcessKind::Planificacion << "01-1 02-8" << 0 << 0;
        QTest::newRow("autorización") << ProjectProcessKind::Autorizacion << "01-2" << 2 << 2;
        QTest::newRow("detención") << ProjectProcessKind::Detencion << "01-3" << 3 << 3;
        QTest::newRow("cancelación") << ProjectProcessKind::Cancelacion << "01-3" << 3 << 4;
        QTest::newRow("anulación") << ProjectProcessKind::Anulacion << "01-1 01-2 01-3 01-4 02-8" << 1 << 5;
        // Only the session location's open projects.
        QTest::newRow("cierre") << ProjectProcessKind::Cierre << "01-1 01-2 01-3" << 1 << 6;
    }
    void eachWindowListsItsStatusesAndChangesThem()
    {
        QFETCH(ProjectProcessKind, kind);
        QFETCH(QString, lista);
        QFETCH(int, cambiado);
        QFETCH(int, nuevo);
        auto p = std::make_unique<ProjectProcess>(fx->connection(), projectProcessMember(kind), QStringLiteral("01"),
                                                  7, QStringLiteral("01"), QStringLiteral("01"));
        p->open();
        QCOMPARE(listed(p->projecto()), lista);
        if (!cambiado) {
            p->changeProject(); // planning changes by typing only
            QVERIFY(!p->projecto().isEditing());
            return;
        }
        QSignalSpy spy(p.get(), &ProjectProcess::pendingChanged);
        p->changeProject();
        QVERIFY(p->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection())); // nothing is held open while the user works
        QCOMPARE(spy.size(), 1);
        QVERIFY(p->projecto().isEditing()); // the row stays being edited until applied
        p->apply();
        QVERIFY(!p->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(status(cambiado), QString::number(nuevo));
        p->open();
        QVERIFY(!listed(p->projecto()).contains(QStringLiteral("01-%1").arg(cambiado)));
    }

    void authorizationStartsWithTheUsersResourceAndTheTimeNow_data()
    {
        QTest::addColumn<int>("recurso");
        QTest::addColumn<int>("responsable");
        QTest::newRow("técnico") << 7 << 7;
        // A user without a resource keeps the responsible the rows had.
        QTest::newRow("usuario sin recurso") << 0 << 5;
    }
    void authorizationStartsWithTheUsersResourceAndTheTimeNow()
    {
        QFETCH(int, recurso);
        QFETCH(int, responsable);
        ProjectProcess p(fx->connection(), projectProcessMember(ProjectProcessKind::Autorizacion),
                         QStringLiteral("01"), recurso);
        p.open();
        p.changeProject();
        p.changePhase();
        p.apply(); // the phase row pending too
        QCOMPARE(fx->rows("select codigo_recurso, codigo_status_projecto, fecha_inicio, hora_inicio from projecto"
                          " where codigo_compania = '01' and codigo_proyecto = 2"),
                 QStringList{QStringLiteral("%1|2|2026-05-04|09:30").arg(responsable)});
        QCOMPARE(fx->rows("select codigo_recurso, codigo_status_fase, fecha_inicio, hora_inicio from projecto_fase"
                          " where codigo_compania = '01' and codigo_projecto = 2"),
                 QStringList{QStringLiteral("%1|2|2026-05-04|09:30").arg(responsable)});
    }

    // Until "Aplicar" nothing is seen outside the connection; "DesHacer"
    // restores every row the window changed, and nothing committed before
    // is lost either way; the connection is left without a transaction.
    void aplicarCommitsAndDeshacerRollsBack_data()
    {
        QTest::addColumn<bool>("aplicar");
        QTest::newRow("Aplicar") << true;
        QTest::newRow("DesHacer") << false;
    }
    void aplicarCommitsAndDeshacerRollsBack()
    {
        QFETCH(bool, aplicar);
        const QSqlDatabase db = fx->connection();
        auto p = proceso(ProjectProcessKind::Autorizacion);
        p->changeProject();
        p->changePhase();
        p->postPending();
        QCOMPARE(status(2), QStringLiteral("1")); // another connection sees the stored rows
        QCOMPARE(statusFase(2, 1), QStringLiteral("1"));
        QSignalSpy spy(p.get(), &ProjectProcess::pendingChanged);
        if (aplicar)
            p->apply();
        else
            p->undo();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toBool(), false);
        QVERIFY(!Transaction::isActive(db));
        QCOMPARE(status(2), aplicar ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(statusFase(2, 1), aplicar ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(status(1), QStringLiteral("0"));
        if (!aplicar) { // the list shows the stored rows again
            QCOMPARE(listed(p->projecto()), QStringLiteral("01-2"));
            QCOMPARE(p->projecto().integer(QStringLiteral("codigo_status_projecto")), 1);
            QCOMPARE(p->fases()->integer(QStringLiteral("codigo_status_fase")), 1);
        }
        // The next write on the connection commits as usual.
        Transaction tx(db);
        QSqlQuery(db).exec("update projecto set descripcion = 'Luego' where codigo_compania = '01'"
                           " and codigo_proyecto = 7");
        tx.commit();
        QCOMPARE(fx->scalar("select descripcion from projecto where codigo_proyecto = 7").toString(),
                 QStringLiteral("Luego"));
    }

    // Closing a project: "Aplicar" after the double click issues every
    // material of its phases from its phase's warehouse and commits once;
    // a typed change only ends it today; without an exit type nothing is
    // issued.
    void closingIssuesTheMaterialsAndCommits_data()
    {
        QTest::addColumn<bool>("doble");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QStringList>("guardado");
        const QString stock = QStringLiteral("1|A|8.00");
        QTest::newRow("doble clic y Aplicar")
            << true << "SI"
            << QStringList{"6|2026-05-04",       "10|1|Proyecto No.: 3|200", "11|2|Proyecto No.: 3|30",
                           "10|1|1|A|2",         "11|1|2|B|3",               "1|A|8",
                           "2|B|2"};
        QTest::newRow("sin tipo de salida")
            << true << " " << QStringList{"6|2026-05-04", "1|A|10", "2|B|5"};
        QTest::newRow("solo el precio") << false << "SI" << QStringList{"2|2026-05-04", "1|A|10", "2|B|5"};
    }
    void closingIssuesTheMaterialsAndCommits()
    {
        QFETCH(bool, doble);
        QFETCH(QString, salida);
        QFETCH(QStringList, guardado);
        auto p = cierre();
        fx->exec("update parametro_ope set tdo_codigo_salida = ?", {salida});
        QSignalSpy spy(p.get(), &ProjectProcess::pendingChanged);
        if (doble) {
            p->changeProject();
        } else {
            p->projecto().edit();
            p->projecto().setValue(QStringLiteral("precio_venta"), 1500);
        }
        p->apply();
        QCOMPARE(spy.size(), 2);
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(cierreGuardado(), guardado);
        p->open();
        QCOMPARE(listed(p->projecto()).contains(QStringLiteral("01-3")), !doble);
    }

    // A refused issue (too little stock) leaves no line or movement and the
    // closing pending; "DesHacer", like Esc on the row, then leaves
    // everything as it was.
    void aRefusedClosingLeavesNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("DesHacer") << false;
        QTest::newRow("Esc") << true;
    }
    void aRefusedClosingLeavesNothing()
    {
        QFETCH(bool, esc);
        auto p = cierre();
        fx->exec("update articulos_almacen set ara_existencia = 1 where art_codigo = 'B'");
        p->changeProject();
        QVERIFY_THROWS_EXCEPTION(UserError, p->apply());
        QVERIFY(p->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(fx->scalar("select count(*) from transacciones_inv_detalle").toInt(), 0);
        QCOMPARE(status(3), QStringLiteral("2"));
        if (esc) {
            p->projecto().edit();
            p->projecto().cancel();
        } else
            p->undo();
        QVERIFY(!p->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(cierreGuardado(), (QStringList{"2|null", "1|A|10", "2|B|1"}));
        QCOMPARE(fx->scalar("select tdo_secuencia from secuencia_documentos_loc").toInt(), 9);
    }

    // Closing is one unit: the project's row is written only while it is
    // still open as read, then its stock leaves, then everything commits.
    // Whichever of the two is refused, nothing is written or issued, the
    // closing stays pending, and the next "Aplicar" issues exactly once.
    void aRefusedClosingIssuesOnceWhenAppliedAgain_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<QString>("arregla");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("el projecto cambió en otra estación")
            << "update projecto set codigo_status_projecto = 1 where codigo_proyecto = 3"
            << "update projecto set codigo_status_projecto = 2 where codigo_proyecto = 3"
            << "El projecto 3 fue cambiado en otra estación desde que se listó; no se aplicó ningún cambio. "
               "Pulse \"DesHacer\" para verlo como está ahora.";
        QTest::newRow("falta existencia")
            << "update articulos_almacen set ara_existencia = 1 where art_codigo = 'B'"
            << "update articulos_almacen set ara_existencia = 5 where art_codigo = 'B'"
            << "Cantidad mayor que existencia para el articulo: 'B' en el almacen: '02'";
    }
    void aRefusedClosingIssuesOnceWhenAppliedAgain()
    {
        QFETCH(QString, falla);
        QFETCH(QString, arregla);
        QFETCH(QString, mensaje);
        auto p = cierre();
        p->changeProject();
        fx->exec(falla);
        try {
            p->apply();
            QFAIL("applied");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), mensaje);
        }
        QVERIFY(p->hasPending());
        QCOMPARE(fx->scalar("select count(*) from transacciones_inv").toInt(), 0);
        QCOMPARE(fx->scalar("select tdo_secuencia from secuencia_documentos_loc").toInt(), 9);
        QVERIFY(fx->scalar("select fecha_fin from projecto where codigo_compania = '01' and codigo_proyecto = 3")
                    .isNull());
        fx->exec(arregla);
        p->apply();
        QVERIFY(!p->hasPending());
        QCOMPARE(cierreGuardado(), (QStringList{"6|2026-05-04", "10|1|Proyecto No.: 3|200", "11|2|Proyecto No.: 3|30",
                                                "10|1|1|A|2", "11|1|2|B|3", "1|A|8", "2|B|2"}));
        p->apply(); // nothing pending: nothing issued again
        QCOMPARE(fx->scalar("select count(*) from transacciones_inv").toInt(), 2);
    }

    // Phases are finished one by one: end date, time and status 4; a
    // finished one is refused; the last finished is handed over for a
    // service request. Materials take new lines of the session inventory
    // type and lose none.
    void closingFinishesPhasesAndKeepsMaterials()
    {
        auto p = cierre();
        Dataset &fases = *p->fases();
        QSignalSpy terminada(p.get(), &ProjectProcess::phaseFinished);
        QVERIFY(fases.locate({QStringLiteral("codigo_fase")}, {2}));
        try {
            p->changePhase();
            QFAIL("finished phase edited");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("Esta fase no puede ser modificada por ya fue completada."));
        }
        QVERIFY(!p->hasPending()); // nothing to apply or undo
        QVERIFY_THROWS_EXCEPTION(UserError, fases.insert());
        QVERIFY(fases.locate({QStringLiteral("codigo_fase")}, {1}));
        p->changePhase();
        QVERIFY(p->hasPending());
        fases.post();
        QCOMPARE(terminada.size(), 1);
        QCOMPARE(terminada.first(), (QVariantList{3, 1}));
        QCOMPARE(statusFase(3, 1), QStringLiteral("2")); // held until "Aplicar"
        p->apply();
        QCOMPARE(fx->rows("select codigo_status_fase, fecha_fin, hora_fin from projecto_fase"
                          " where codigo_projecto = 3 and codigo_fase = 1"),
                 QStringList{QStringLiteral("4|2026-05-04|09:30")});

        Dataset &materiales = *p->materiales();
        QCOMPARE(materiales.recordCount(), 1);
        try {
            materiales.remove();
            QFAIL("material deleted");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("No se puede borrar ningun producto en esta pantalla."));
        }
        materiales.insert();
        materiales.setValue(QStringLiteral("codigo_articulo"), QStringLiteral("B"));
        materiales.setValue(QStringLiteral("cantidad_estimada"), 4);
        p->recalculateMaterial(); // the cost of any warehouse: none, so 0
        materiales.setValue(QStringLiteral("costo_unitario"), 2.5);
        p->recalculateMaterial();
        materiales.post();
        // Meanwhile another workstation adds item 2 to the phase: ours takes
        // the next item stored when it is written.
        fx->exec("insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
                 " item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada) values"
                 " ('01', '01', 3, 1, 2, '01', 'A', 1)");
        p->apply();
        QCOMPARE(fx->rows("select item, codigo_tipo_inventario, codigo_articulo, costo_total_estimado"
                          " from projecto_fase_material where codigo_projecto = 3 and codigo_fase = 1 order by item"),
                 (QStringList{"1|1|A|200", "2|1|A|null", "3|1|B|10"}));
    }

    // A phase cost typed in the closing window is summed into its project's
    // cost with the other phases' costs as stored, not as this window read them.
    void aPhaseCostTypedHereIsSummedIntoTheProject()
    {
        auto p = cierre();
        Dataset &fases = *p->fases();
        fx->exec("update projecto_fase set costo_estimado = 40 where codigo_projecto = 3 and codigo_fase = 2");
        QVERIFY(fases.locate({QStringLiteral("codigo_fase")}, {1}));
        p->changePhase();
        fases.setValue(QStringLiteral("costo_estimado"), 60.5);
        fases.post();
        p->apply();
        QCOMPARE(fx->rows("select costo_estimado from projecto where codigo_compania = '01'"
                          " and codigo_localidad = '01' and codigo_proyecto = 3"),
                 QStringList{QStringLiteral("100.5")});
    }

    // Each exit transaction's header totals its lines, whichever window
    // planned the materials: phase 1's in "Creación de Projectos" (its
    // total in costo_estimado), phase 2's in the closing window (in
    // costo_total_estimado).
    void theHeaderTotalsItsLinesWhicheverWindowPlannedThem()
    {
        auto p = cierre();
        fx->exec("delete from projecto_fase_material where codigo_projecto = 3 and codigo_fase = 1");
        {
            ProjectEditor creacion(fx->connection(), sessionProjectScope(), ProjectEditor::Options{false, true});
            creacion.open();
            QVERIFY(creacion.findProject(3));
            QVERIFY(creacion.fases().locate({QStringLiteral("codigo_fase")}, {1}));
            Dataset &material = creacion.materiales();
            material.insert();
            material.setValue(QStringLiteral("codigo_articulo"), QStringLiteral("A"));
            material.setValue(QStringLiteral("cantidad_estimada"), 2);
            material.setValue(QStringLiteral("costo_unitario"), 41);
            creacion.recalculateMaterial();
            material.post();
        }
        p->changeProject();
        p->apply();
        QCOMPARE(fx->rows("select tri_codigo, tri_costo_bruto, tri_costo_neto from transacciones_inv order by tri_codigo"),
                 (QStringList{"10|82|82", "11|30|30"}));
        QCOMPARE(fx->rows("select tri_codigo, sum(dti_costo_total), sum(dti_costo_neto) from transacciones_inv_detalle"
                          " group by tri_codigo order by tri_codigo"),
                 (QStringList{"10|82|82", "11|30|30"}));
    }

    // Another workstation adds a line to the phase while "Aplicar" writes
    // this one's: the key refuses the item both took, and this line is
    // written again under the next one.
    void aMaterialRefusedByTheKeyTakesTheNextItem()
    {
        if (!TestDatabase::postgres())
            QSKIP("SQLite serves one workstation; concurrency is checked on PostgreSQL");
        auto p = cierre();
        QVERIFY(p->fases()->locate({QStringLiteral("codigo_fase")}, {1}));
        Dataset &materiales = *p->materiales();
        materiales.insert();
        materiales.setValue(QStringLiteral("codigo_articulo"), QStringLiteral("B"));
        materiales.setValue(QStringLiteral("cantidad_estimada"), 4);
        materiales.post();

        const QString refused = whileAnotherWorkstationWrites(
            fx->db,
            "insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada) values"
            " ('01', '01', 3, 1, 2, '01', 'A', 1)", // while this workstation reads item 1 as the highest
            [&] { p->apply(); });
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QCOMPARE(fx->rows("select item, codigo_articulo, cantidad_estimada from projecto_fase_material"
                          " where codigo_projecto = 3 and codigo_fase = 1 order by item"),
                 (QStringList{"1|A|2", "2|A|1", "3|B|4"}));
    }

    // A line changed and left without moving through its cells is written
    // with the total of the values it is written with.
    void aMaterialLineIsTotalledWhenPosted()
    {
        auto p = cierre();
        QVERIFY(p->fases()->locate({QStringLiteral("codigo_fase")}, {1}));
        Dataset &materiales = *p->materiales();
        materiales.insert();
        materiales.setValue(QStringLiteral("codigo_articulo"), QStringLiteral("B"));
        materiales.setValue(QStringLiteral("cantidad_estimada"), 4);
        materiales.setValue(QStringLiteral("costo_unitario"), 2.5);
        materiales.post();
        p->apply();
        QCOMPARE(fx->rows("select codigo_articulo, cantidad_estimada, costo_total_estimado from projecto_fase_material"
                          " where codigo_projecto = 3 and codigo_fase = 1 and codigo_articulo = 'B'"),
                 QStringList{"B|4|10"});
    }

    // The closing window keeps "Aplicar" and "DesHacer" in sight, enabled
    // while a closing is pending; phases and materials have pages of their own.
    void theClosingWindowEnablesItsButtonsWithAChange()
    {
        seedCierre(*fx);
        session().TituloCierreProjecto.clear();
        auto *w = new TFproProcesoProjectos(ProjectProcessKind::Cierre);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(900, 500);
        w->show();
        Ui::TFproProcesoProjectos &ui = w->ui();
        QCOMPARE(w->windowTitle(), QStringLiteral("Cierre de Projectos"));
        QCOMPARE(ui.PageControl1->count(), 4);
        QVERIFY(!ui.btnAplicar->isHidden() && !ui.btnAplicar->isEnabled() && !ui.btnDeshacer->isEnabled());
        QVERIFY(!ui.Button2->isHidden());
        // Insert and Ctrl+Del are refused with the closing's own texts.
        fx->messages->shown.clear();
        ui.PageControl1->setCurrentWidget(ui.tabFases);
        ui.gridFases->setFocus();
        QTest::keyClick(ui.gridFases, Qt::Key_Insert);
        ui.PageControl1->setCurrentWidget(ui.tabArticulos);
        ui.DBGrid2->setFocus();
        QTest::keyClick(ui.DBGrid2, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fx->messages->texts(),
                 (QStringList{QStringLiteral("No se puede insertar ninguna fase en esta pantalla."),
                              QStringLiteral("No se puede borrar ningun producto en esta pantalla.")}));
        // Project 3 still has phase 1 started: the double click asks first,
        // and No leaves it open.
        ui.PageControl1->setCurrentWidget(ui.tabProjectos);
        QVERIFY(locate(w->proceso().projecto(), 3));
        // Its phase 2 is finished: a double click is refused and leaves the
        // buttons as they were.
        ui.PageControl1->setCurrentWidget(ui.tabFases);
        fx->messages->shown.clear();
        const QRect terminada = ui.gridFases->visualRect(ui.gridFases->model()->index(1, 1));
        QTest::mousePress(ui.gridFases->viewport(), Qt::LeftButton, {}, terminada.center());
        QTest::mouseDClick(ui.gridFases->viewport(), Qt::LeftButton, {}, terminada.center());
        QCOMPARE(fx->messages->texts(), QStringList{ProjectProcessText::FaseCompletada});
        QVERIFY(!ui.btnAplicar->isEnabled() && !ui.btnDeshacer->isEnabled());
        ui.PageControl1->setCurrentWidget(ui.tabProjectos);
        const int fila = w->proceso().projecto().currentIndex();
        const QRect cell = ui.gridProjectos->visualRect(ui.gridProjectos->model()->index(fila, 1));
        for (const bool si : {false, true}) {
            fx->messages->shown.clear();
            fx->messages->answer(si);
            QTest::mousePress(ui.gridProjectos->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(ui.gridProjectos->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(fx->messages->texts(),
                     QStringList{QStringLiteral("El projecto 3 tiene 1 fase(s) sin terminar, que quedarán en su status. "
                                                "¿Desea cerrar el projecto?")});
            QCOMPARE(w->proceso().projecto().integer(QStringLiteral("codigo_status_projecto")), si ? 6 : 2);
        }
        QVERIFY(ui.btnAplicar->isEnabled() && ui.btnDeshacer->isEnabled());
        ui.btnAplicar->click();
        QVERIFY(!ui.btnAplicar->isEnabled() && !ui.btnDeshacer->isEnabled());
        QCOMPARE(status(3), QStringLiteral("6"));
        session().ProyectoTraspaso = 3;
        QPointer<QWidget> alive(w);
        QVERIFY(w->close());
        QTRY_VERIFY(!alive);
        QCOMPARE(session().ProyectoTraspaso, 0);
    }

    // A row offered and dropped as it was is no change: a new material line
    // left untouched, or a phase finished and then undone with Esc, leave
    // the buttons off, and closing the window asks nothing and writes nothing.
    void aDroppedRowLeavesNothingToApply_data()
    {
        QTest::addColumn<bool>("material");
        QTest::newRow("new material left untouched") << true;
        QTest::newRow("phase finished, then Esc") << false;
    }
    void aDroppedRowLeavesNothingToApply()
    {
        QFETCH(bool, material);
        seedCierre(*fx);
        const QStringList before = databaseDigest(fx->connection());
        auto *w = new TFproProcesoProjectos(ProjectProcessKind::Cierre);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(900, 500);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Ui::TFproProcesoProjectos &ui = w->ui();
        QVERIFY(locate(w->proceso().projecto(), 3));
        QVERIFY(w->proceso().fases()->locate({QStringLiteral("codigo_fase")}, {1}));
        fx->messages->shown.clear();
        if (material) {
            ui.PageControl1->setCurrentWidget(ui.tabArticulos);
            ui.DBGrid2->setFocus();
            QTest::keyClick(ui.DBGrid2, Qt::Key_Insert);
            QCOMPARE(w->proceso().materiales()->state(), Dataset::State::Insert);
            QVERIFY(ui.btnAplicar->isEnabled());
            // Back to the projects: the untouched line goes.
            ui.PageControl1->setCurrentWidget(ui.tabProjectos);
            ui.gridProjectos->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(w->proceso().materiales()->state(), Dataset::State::Browse);
        } else {
            ui.PageControl1->setCurrentWidget(ui.tabFases);
            ui.gridFases->setFocus();
            w->proceso().changePhase();
            QVERIFY(ui.btnAplicar->isEnabled());
            QTest::keyClick(ui.gridFases, Qt::Key_Escape);
            QCOMPARE(w->proceso().fases()->state(), Dataset::State::Browse);
        }
        QVERIFY(!w->proceso().hasPending());
        QVERIFY(!ui.btnAplicar->isEnabled() && !ui.btnDeshacer->isEnabled());
        QPointer<QWidget> alive(w);
        QVERIFY(w->close());
        QTRY_VERIFY(!alive);
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(databaseDigest(fx->connection()), before);
    }

    // "Nuevo Servicio" starts a request for the phase last finished in the
    // closing window, and for no project while none was: a project another
    // window left in the hand-over (the phase board's last finish) is not
    // the clerk's choice here.
    void nuevoServicioHandsOverThePhaseFinishedHere()
    {
        seedCierre(*fx);
        QList<std::pair<int, int>> handedOver;
        MdiFrame marco([&handedOver] {
            Forms::registerForm(QStringLiteral("TFproCierreProjectos"),
                                [] { return new TFproProcesoProjectos(ProjectProcessKind::Cierre); });
            Forms::registerForm(QStringLiteral("TFProSolicitudServicio"), [&handedOver] {
                handedOver << std::pair{session().ProyectoTraspaso, session().FaseTraspaso};
                return new QWidget;
            });
        });
        auto *w = static_cast<TFproProcesoProjectos *>(AbreForma(QStringLiteral("TFproCierreProjectos")));
        QVERIFY(w);
        session().ProyectoTraspaso = 20; // the phase board finished a phase of project 20
        session().FaseTraspaso = 0;
        w->ui().Button2->click();
        QVERIFY(locate(w->proceso().projecto(), 3));
        QVERIFY(w->proceso().fases()->locate({QStringLiteral("codigo_fase")}, {1}));
        w->proceso().changePhase();
        w->proceso().fases()->post();
        QCOMPARE(session().ProyectoTraspaso, 0); // nothing left for other windows
        Forms::instance(QStringLiteral("TFProSolicitudServicio"))->parentWidget()->close();
        session().ProyectoTraspaso = 20;
        w->ui().Button2->click();
        QCOMPARE(handedOver, (QList<std::pair<int, int>>{{0, 0}, {3, 1}}));
        w->proceso().discard();
    }

    void closingTheWindowRollsBackWhatIsNotApplied()
    {
        {
            auto p = proceso(ProjectProcessKind::Detencion);
            p->changeProject();
            p->postPending();
        }
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(status(3), QStringLiteral("2"));
    }

    // A process window holding a change holds no transaction: what other
    // windows of the same program commit meanwhile (a quotation saved, a
    // phase started, the last phase of a project finished with its stock
    // issue) stays committed whether the change is then applied or undone.
    void aPendingChangeNeverUndoesOtherWindowsWork_data()
    {
        QTest::addColumn<bool>("aplicar");
        QTest::newRow("DesHacer") << false;
        QTest::newRow("Aplicar") << true;
    }
    void aPendingChangeNeverUndoesOtherWindowsWork()
    {
        QFETCH(bool, aplicar);
        seedCierre(*fx);
        const QSqlDatabase db = fx->connection();
        auto anulacion = proceso(ProjectProcessKind::Anulacion);
        QVERIFY(locate(anulacion->projecto(), 4));
        anulacion->changeProject();
        anulacion->postPending();
        QVERIFY(!Transaction::isActive(db));

        QuotationDocument cotizacion;
        cotizacion.key = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("CO"), 5};
        cotizacion.header.fecha = QDate(2026, 5, 4);
        cotizacion.header.monCodigo = QStringLiteral("RD");
        cotizacion.header.monTasa = 1;
        QCOMPARE(saveQuotation(db, cotizacion, QStringLiteral("01")).key.cot, 5);

        PhaseActionContext ctx{db, QStringLiteral("01"), 7, QDateTime(QDate(2026, 5, 4), QTime(10, 0))};
        PhaseBoardRow inicio;
        inicio.cia = inicio.loc = QStringLiteral("01");
        inicio.proyecto = 2;
        inicio.fase = 1;
        inicio.status = 1;
        startPhase(ctx, inicio);
        PhaseBoardRow fin = inicio;
        fin.proyecto = 3; // its last open phase
        fin.status = 2;
        fin.fechaInicioEstimada = QDate(2026, 5, 4);
        fin.horaInicioEstimada = QStringLiteral("08:00");
        QVERIFY(finishPhase(ctx, fin).projectClosed);

        if (aplicar)
            anulacion->apply();
        else
            anulacion->undo();
        QVERIFY(!Transaction::isActive(db));
        QCOMPARE(status(4), aplicar ? QStringLiteral("5") : QStringLiteral("3"));
        QCOMPARE(fx->scalar("select count(*) from cotizaciones where cot_codigo = 5").toInt(), 1);
        QCOMPARE(statusFase(2, 1), QStringLiteral("2"));
        QCOMPARE(statusFase(3, 1), QStringLiteral("4"));
        QCOMPARE(status(3), QStringLiteral("6"));
        QCOMPARE(fx->scalar("select count(*) from transacciones_inv").toInt(), 2);
    }

    // Two windows keep their changes apart: one's "DesHacer" never drops
    // the other's, one's "Aplicar" never writes the other's.
    void eachWindowAppliesOnlyItsOwnChanges()
    {
        auto detencion = proceso(ProjectProcessKind::Detencion);
        auto anulacion = proceso(ProjectProcessKind::Anulacion);
        detencion->changeProject(); // project 3
        QVERIFY(locate(anulacion->projecto(), 4));
        anulacion->changeProject();
        anulacion->postPending();
        QVERIFY(detencion->hasPending() && anulacion->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        detencion->undo();
        QCOMPARE(status(3), QStringLiteral("2"));
        QVERIFY(anulacion->hasPending());
        anulacion->apply();
        QCOMPARE(status(4), QStringLiteral("5"));
        QCOMPARE(status(3), QStringLiteral("2"));
    }

    // Every status change holds only while the row still has the status it
    // was read with: the first window to apply wins, the second is refused
    // as a whole, naming the project, and keeps its changes pending.
    void aStatusChangedElsewhereRefusesTheWholeApply_data()
    {
        QTest::addColumn<ProjectProcessKind>("primero");
        QTest::addColumn<ProjectProcessKind>("segundo");
        QTest::addColumn<int>("proyecto");
        QTest::addColumn<int>("queda");
        QTest::newRow("anulado antes de autorizar")
            << ProjectProcessKind::Anulacion << ProjectProcessKind::Autorizacion << 2 << 5;
        QTest::newRow("cancelado antes de detener")
            << ProjectProcessKind::Cancelacion << ProjectProcessKind::Detencion << 3 << 4;
        QTest::newRow("cerrado antes de anular")
            << ProjectProcessKind::Cierre << ProjectProcessKind::Anulacion << 1 << 6;
    }
    void aStatusChangedElsewhereRefusesTheWholeApply()
    {
        QFETCH(ProjectProcessKind, primero);
        QFETCH(ProjectProcessKind, segundo);
        QFETCH(int, proyecto);
        QFETCH(int, queda);
        const auto abre = [&](ProjectProcessKind kind) {
            auto p = std::make_unique<ProjectProcess>(fx->connection(), projectProcessMember(kind),
                                                      QStringLiteral("01"), 7, QStringLiteral("01"),
                                                      QStringLiteral("01"));
            p->open();
            if (!locate(p->projecto(), proyecto))
                qFatal("project not listed");
            return p;
        };
        auto a = abre(primero);
        auto b = abre(segundo);
        b->projecto().edit(); // another change of the same window goes nowhere either
        b->projecto().setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiada"));
        b->changeProject();
        a->changeProject();
        a->apply();
        try {
            b->apply();
            QFAIL("applied over another window's change");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(),
                     QStringLiteral("El projecto %1 fue cambiado en otra estación desde que se listó; no se aplicó "
                                    "ningún cambio. Pulse \"DesHacer\" para verlo como está ahora.")
                         .arg(proyecto));
        }
        QVERIFY(b->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(status(proyecto), QString::number(queda));
        QVERIFY(fx->scalar("select descripcion from projecto where codigo_compania = '01' and codigo_localidad = '01'"
                           " and codigo_proyecto = ?", {proyecto}).toString() != u"Cambiada");
        b->undo();
        QVERIFY(!locate(b->projecto(), proyecto));
    }

    // Any edit of a project plans it, inside the window's transaction; a
    // phase edit plans the phase and, with no transaction open, is written
    // as it is posted.
    void planningEditsPlanProjectsAndPhases()
    {
        auto p = proceso(ProjectProcessKind::Planificacion);
        Dataset &fases = *p->fases();
        QCOMPARE(fases.recordCount(), 2);
        QVERIFY(fases.locate({QStringLiteral("codigo_fase")}, {2}));
        fases.edit();
        fases.setValue(QStringLiteral("cantidad_estimada"), 3.5);
        fases.post();
        QVERIFY(p->hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(statusFase(1, 2), QStringLiteral("3")); // held until "Aplicar"

        Dataset &projecto = p->projecto();
        projecto.edit();
        projecto.setValue(QStringLiteral("fecha_fin_estimada"), QDate(2026, 6, 30));
        fases.first();
        fases.edit();
        fases.setValue(QStringLiteral("hora_fin_estimada"), QStringLiteral("18:00"));
        p->apply();
        QCOMPARE(fx->rows("select codigo_status_projecto, fecha_fin_estimada from projecto"
                          " where codigo_compania = '01' and codigo_localidad = '01' and codigo_proyecto = 1"),
                 QStringList{QStringLiteral("1|2026-06-30")});
        QCOMPARE(fx->scalar("select hora_fin_estimada from projecto_fase where codigo_compania = '01'"
                            " and codigo_projecto = 1 and codigo_fase = 1").toString(),
                 QStringLiteral("18:00"));
        QCOMPARE(statusFase(1, 2), QStringLiteral("1"));
        p->open();
        QCOMPARE(listed(projecto), QStringLiteral("02-8"));
    }

    void theSearchBoxesNarrowTheList_data()
    {
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("lista");
        QTest::newRow("todos") << "" << "  " << "01-1 01-2 01-3 01-4 02-8";
        QTest::newRow("proyecto") << " 3 " << "" << "01-3";
        QTest::newRow("proyecto de otro status") << "6" << "" << "";
        QTest::newRow("cliente") << "" << "C2" << "01-2 01-4";
        QTest::newRow("proyecto y cliente") << "8" << "C1" << "02-8";
        QTest::newRow("texto del cliente tal cual") << "" << "C1' or '1'='1" << "";
    }
    void theSearchBoxesNarrowTheList()
    {
        QFETCH(QString, proyecto);
        QFETCH(QString, cliente);
        QFETCH(QString, lista);
        auto p = proceso(ProjectProcessKind::Anulacion);
        p->setCriteria(proyecto, cliente);
        p->open();
        QCOMPARE(listed(p->projecto()), lista);
    }

    void refusalsChangeNothing()
    {
        auto p = proceso(ProjectProcessKind::Planificacion);
        p->setCriteria(QStringLiteral("1"), QString());
        try {
            p->setCriteria(QStringLiteral("1x"), QString());
            QFAIL("accepted");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("'1x' no es un número de projecto válido."));
        }
        p->open();
        QCOMPARE(listed(p->projecto()), QStringLiteral("01-1")); // the criteria stayed
        for (Dataset *ds : {&p->projecto(), p->fases()}) {
            QVERIFY_THROWS_EXCEPTION(UserError, ds->insert());
            QVERIFY_THROWS_EXCEPTION(UserError, ds->remove());
            QVERIFY(!ds->isEditing());
        }
        QCOMPARE(p->fases()->recordCount(), 2);
        QVERIFY(!Transaction::isActive(fx->connection()));
    }

    // The window as a user meets it: the buttons show with the first
    // change, Insert is refused, and closing asks what to do with the change.
    void theWindowAsksOnClosingWithChangesPending_data()
    {
        QTest::addColumn<bool>("aplicar");
        QTest::newRow("Sí aplica") << true;
        QTest::newRow("No deshace") << false;
    }
    void theWindowAsksOnClosingWithChangesPending()
    {
        QFETCH(bool, aplicar);
        session().TituloAutorizacionProjecto.clear();
        auto *w = new TFproProcesoProjectos(ProjectProcessKind::Autorizacion);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(900, 500);
        w->show();
        Ui::TFproProcesoProjectos &ui = w->ui();
        QCOMPARE(w->windowTitle(), QStringLiteral("Autorización de Projectos"));
        QCOMPARE(ui.gridProjectos->objectName(), QStringLiteral("DBGrid1"));
        QVERIFY(ui.btnAplicar->isHidden() && ui.btnDeshacer->isHidden());

        ui.editcodigo_projecto->setText(QStringLiteral("dos"));
        fx->messages->shown.clear();
        ui.btnBuscar->click();
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("'dos' no es un número de projecto válido.")});
        ui.editcodigo_projecto->clear();

        const QRect cell = ui.gridProjectos->visualRect(ui.gridProjectos->model()->index(0, 1));
        QTest::mousePress(ui.gridProjectos->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(ui.gridProjectos->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!ui.btnAplicar->isHidden() && !ui.btnDeshacer->isHidden());
        QCOMPARE(w->proceso().projecto().integer(QStringLiteral("codigo_status_projecto")), 2);

        fx->messages->shown.clear();
        ui.gridProjectos->setFocus();
        QTest::keyClick(ui.gridProjectos, Qt::Key_Insert);
        QTest::keyClick(ui.gridProjectos, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fx->messages->texts(), (QStringList{QStringLiteral("No se pueden adicionar registros en esta pantalla."),
                                                     QStringLiteral("No se pueden borrar registros en esta pantalla.")}));

        fx->messages->shown.clear();
        fx->messages->answer(aplicar);
        QPointer<QWidget> alive(w);
        QVERIFY(w->close());
        QCOMPARE(fx->messages->texts(), QStringList{ProjectProcessText::AplicarAlCerrar});
        QTRY_VERIFY(!alive);
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(status(2), aplicar ? QStringLiteral("2") : QStringLiteral("1"));
    }

    // Before the company or location changes, the main window asks every
    // window: the pending change is applied or dropped in the session it was
    // made in, and nothing is left to ask or write when the window then closes.
    void aCompanyChangeAppliesOrDropsTheChangesFirst_data()
    {
        QTest::addColumn<bool>("aplicar");
        QTest::newRow("Sí aplica") << true;
        QTest::newRow("No deshace") << false;
    }
    void aCompanyChangeAppliesOrDropsTheChangesFirst()
    {
        QFETCH(bool, aplicar);
        auto *w = new TFproProcesoProjectos(ProjectProcessKind::Autorizacion);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(locate(w->proceso().projecto(), 2));
        w->proceso().changeProject();
        QVERIFY(w->proceso().hasPending());

        fx->messages->shown.clear();
        fx->messages->answer(aplicar);
        QVERIFY(w->saveOrDropPending());
        QCOMPARE(fx->messages->texts(), QStringList{ProjectProcessText::AplicarAlCerrar});
        QVERIFY(!w->proceso().hasPending());
        QVERIFY(!Transaction::isActive(fx->connection()));
        QCOMPARE(status(2), aplicar ? QStringLiteral("2") : QStringLiteral("1"));

        const QString cia = std::exchange(session().CiaCodigo, QStringLiteral("02"));
        fx->messages->shown.clear();
        QPointer<QWidget> alive(w);
        QVERIFY(w->close());
        QTRY_VERIFY(!alive);
        QVERIFY(fx->messages->shown.isEmpty());
        QCOMPARE(status(2), aplicar ? QStringLiteral("2") : QStringLiteral("1"));
        session().CiaCodigo = cia;
    }
};

QTEST_MAIN(TestProjectProcess)
#include "tst_project_process.moc"
