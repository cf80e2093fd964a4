/*
 * Tests the phase board's actions against a fixture database: starting, stopping and finishing a
 * project phase, the pre-invoice a billable start writes, and the stock exits and project closing
 * that finishing the last open phase performs. They also cover the client mail text, the board
 * search and the barcode lookup. Before each test, init() empties the tables and seeds one
 * project, 123, with phases 1 and 2 planned, their materials, stock and document sequences. The
 * actions take a PhaseBoardRow by reference and update it as well as the database, so tests check
 * both and check that a refused action leaves neither changed.
 */
#include "datafixture.h"
#include "board/phase_actions.h"
#include "board/phase_colour.h"

#include "data/numbering.h"
#include "platform/clock.h"
#include "platform/db/transaction.h"

#include <QtTest>

#include <memory>
#include <thread>

// The phase board's actions on the database: start, stop, finish, with the
// pre-invoice, the stock issue and the client's mail.
class TestPhaseActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Both helpers pass straight through to the fixture's shared connection, so every statement
    // here runs outside any transaction an action opens.
    void exec(const QString &sql, const QVariantList &values = {}) { fx->exec(sql, values); }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) { return fx->scalar(sql, values); }

    // Builds the session every action runs under: company type "01", user resource 7, and a clock
    // fixed to the phases' planned day at the given time. An invalid default database means the
    // fixture's own connection; a second workstation passes its own.
    PhaseActionContext context(const QTime &time, const QSqlDatabase &db = {}) const
    {
        PhaseActionContext ctx;
        ctx.db = db.isValid() ? db : fx->connection();
        ctx.tpiCodigo = QStringLiteral("01");
        ctx.recursoUsuario = 7;
        ctx.now = QDateTime(QDate(2026, 12, 13), time);
        return ctx;
    }

    // Fetches phase 1 or 2 of company 01 as the board lists it. Anything but exactly one row
    // aborts the whole run, since every test after this point relies on the seeded phase being
    // listed.
    PhaseBoardRow row(int fase)
    {
        PhaseBoardCriteria criteria;
        criteria.cia = QStringLiteral("01");
        criteria.fase = QString::number(fase);
        const QVector<PhaseBoardRow> rows = searchPhaseBoard(fx->connection(), criteria);
        if (rows.size() != 1)
            qFatal("phase %d not on the board", fase);
        return rows.first();
    }

    // What a row shows of the phase's status and start: planned and
    // actual date and hour.
    static QStringList startShown(const PhaseBoardRow &r)
    {
        // Compared as strings so a mismatch between the row kept in memory and a fresh search
        // shows field by field.
        return {QString::number(r.status), r.fechaInicioEstimada.toString(Qt::ISODate), r.horaInicioEstimada,
                r.fechaInicio.toString(Qt::ISODate), r.horaInicio};
    }

    // Reads the status straight from the table, bypassing the board's search, to prove the action
    // reached the database.
    int phaseStatus(int fase)
    {
        return scalar(QStringLiteral("select codigo_status_fase from projecto_fase where codigo_fase = ?"), {fase})
            .toInt();
    }

    // Filters on warehouse and article only, so it is meant for pairs that exist under a single
    // inventory type; the test with a second type queries by type itself.
    double stock(const QString &almacen, const QString &articulo)
    {
        return scalar(QStringLiteral("select ara_existencia from articulos_almacen where alm_codigo = ?"
                                     " and art_codigo = ?"),
                      {almacen, articulo})
            .toDouble();
    }

private Q_SLOTS:
    // One fixture for the whole run; init() resets its data before each test.
    void initTestCase() { fx = std::make_unique<DataFixture>(); }
    void cleanupTestCase() { fx.reset(); }

    // Empties every table an action reads or writes so that no test sees another's pre-invoices,
    // exits or sequence numbers.
    void init()
    {
        for (const char *table :
             {"clientes", "fase", "status_fase", "recurso", "projecto", "projecto_fase", "projecto_fase_material",
              "proyecto_articulo", "articulos", "articulos_almacen", "articulos_ensamblados", "parametros_fac",
              "parametro_ope", "secuencia_documentos_loc", "prefacturas", "prefacturas_detalle", "transacciones_inv",
              "transacciones_inv_detalle"})
            exec(QStringLiteral("delete from ") + QLatin1String(table));
        exec(QStringLiteral("insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_estado)"
                            " values ('01', 'C1', 'ANA', 'PÉREZ', 'A')"));
        exec(QStringLiteral("insert into recurso (codigo_compania, codigo_recurso, descripcion) values"
                            " ('01', 7, 'TÉCNICO')"));
        // Phase 1 billable from warehouse 01, phase 2 from 02, phase 8 the scanner's.
        exec(QStringLiteral("insert into fase (codigo_compania, codigo_fase, descripcion, facturable, codigo_almacen,"
                            " enviar_email, ind_requiere_material) values"
                            " ('01', 1, 'CORTE', 'S', '01', 'S', 'N'), ('01', 2, 'PINTURA', 'N', '02', 'N', 'S'),"
                            " ('01', 8, 'ENTREGA', 'N', '01', 'N', 'N')"));
        // Only status 2 asks for mail, which clientMail relies on when it sets the row's status to
        // 2.
        exec(QStringLiteral("insert into status_fase (codigo_compania, codigo_status_fase, descripcion, enviar_email)"
                            " values ('01', 1, 'Planificada', 'N'), ('01', 2, 'Iniciado', 'S'),"
                            " ('01', 3, 'Detenido', 'N'), ('01', 4, 'Terminada', 'N')"));
        exec(QStringLiteral("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
                            " codigo_cliente, codigo_status_projecto, email) values"
                            " ('01', '01', 123, 'COCINA', 'C1', 2, 'ana@example.com')"));
        // Both phases are planned 08:00 to 12:00 on the context's day with status 1, so a search
        // lists them with those planned times.
        for (int fase : {1, 2})
            exec(QStringLiteral("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto,"
                                " codigo_fase, codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada,"
                                " fecha_fin_estimada, hora_fin_estimada, codigo_status_fase) values"
                                " ('01', '01', 123, ?, 7, ?, '08:00', ?, '12:00', 1)"),
                 {fase, QDate(2026, 12, 13), QDate(2026, 12, 13)});
        // Phase 1 uses A and B from type 01; phase 2 uses the kit K, whose components P and R are
        // set up below.
        exec(QStringLiteral("insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto,"
                            " codigo_fase, item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada,"
                            " costo_unitario, costo_total_estimado, precio_venta) values"
                            " ('01', '01', 123, 1, 1, '01', 'B', 0.5, 10, 5, 80),"
                            " ('01', '01', 123, 1, 2, '01', 'A', 2, 100, 200, 150),"
                            " ('01', '01', 123, 2, 1, '01', 'K', 2, 50, 100, 90)"));
        exec(QStringLiteral("insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion,"
                            " art_ind_ensamblado) values ('01', '01', 'A', 'TABLERO', 'N'),"
                            " ('01', '01', 'B', 'TORNILLO', 'N'), ('01', '01', 'K', 'KIT', 'S'),"
                            " ('01', '01', 'P', 'PANEL', 'N'), ('01', '01', 'R', 'RIEL', 'N')"));
        exec(QStringLiteral("insert into articulos_ensamblados (cia_codigo, art_codigo, art_codigo_componente,"
                            " art_cantidad) values ('01', 'K', 'P', 3), ('01', 'K', 'R', 1)"));
        exec(QStringLiteral("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo,"
                            " ara_existencia) values ('01', '01', '01', 'A', 10), ('01', '01', '01', 'B', 0.7),"
                            " ('01', '02', '01', 'P', 6), ('01', '02', '01', 'R', 5), ('01', '02', '01', 'K', 9)"));
        // The pre-invoice document type is PF and the stock exit type SI; their sequences start at
        // 40 and 9, so the first numbers issued are 41 and 10.
        exec(QStringLiteral("insert into parametros_fac (cia_codigo, tdo_prefactura) values ('01', 'PF')"));
        exec(QStringLiteral("insert into parametro_ope (cia_codigo, tdo_codigo_salida) values ('01', 'SI')"));
        exec(QStringLiteral("insert into secuencia_documentos_loc values ('01', '01', 'PF', 40), ('01', '01', 'SI', 9)"));
    }

    // Phase 1 is billable, so starting it writes one pre-invoice whose net is the sum of quantity
    // times sale price: A 2 x 150 = 300 plus B 0.5 x 80 = 40, giving 340.
    void startWritesThePreInvoiceOfABillablePhase()
    {
        PhaseBoardRow corte = row(1);
        QVERIFY(corte.facturable);
        startPhase(context(QTime(8, 0)), corte);
        QCOMPARE(corte.status, 2);
        QCOMPARE(phaseStatus(1), 2);
        QCOMPARE(scalar(QStringLiteral("select hora_inicio from projecto_fase where codigo_fase = 1")).toString(),
                 QStringLiteral("08:00:00"));
        // Sequence PF stood at 40, so the pre-invoice takes 41.
        QCOMPARE(scalar(QStringLiteral("select prf_codigo from prefacturas")).toInt(), 41);
        QCOMPARE(scalar(QStringLiteral("select prf_neto from prefacturas")).toDouble(), 340.0);
        QCOMPARE(scalar(QStringLiteral("select prf_concepto from prefacturas")).toString(), QStringLiteral("Orden: 123"));
        QCOMPARE(scalar(QStringLiteral("select art_codigo from prefacturas_detalle where dpf_item = 1")).toString(),
                 QStringLiteral("A")); // by article code
        QCOMPARE(scalar(QStringLiteral("select dpf_bruto from prefacturas_detalle where dpf_item = 2")).toDouble(),
                 40.0);

        PhaseBoardRow pintura = row(2);
        // Turns off the material requirement on every phase before phase 2 is started; phase 2 has
        // facturable 'N', so the pre-invoice count must stay at one.
        exec(QStringLiteral("update fase set ind_requiere_material = 'N'"));
        startPhase(context(QTime(8, 5)), pintura);
        QCOMPARE(scalar(QStringLiteral("select count(*) from prefacturas")).toInt(), 1); // not billable
    }

    // After each action the row shows its status as a search shows it: in
    // the words of the company's status table.
    void theRowShowsTheStatusTablesText()
    {
        // The status texts are changed first, so matching them proves the action reads the status
        // table rather than keeping fixed words.
        exec(QStringLiteral("update status_fase set descripcion = 'En curso' where codigo_status_fase = 2"));
        exec(QStringLiteral("update status_fase set descripcion = 'En pausa' where codigo_status_fase = 3"));
        PhaseBoardRow corte = row(1);
        startPhase(context(QTime(8, 0)), corte);
        QCOMPARE(corte.descripcionStatus, QStringLiteral("En curso"));
        // A fresh search must agree with the row the action updated in place.
        QCOMPARE(row(1).descripcionStatus, corte.descripcionStatus);
        stopPhase(context(QTime(9, 0)), corte);
        QCOMPARE(corte.descripcionStatus, QStringLiteral("En pausa"));
        QCOMPARE(row(1).descripcionStatus, corte.descripcionStatus);
    }

    void aFailedStartLeavesNothing()
    {
        // With no PF sequence the pre-invoice cannot be numbered, so the start fails after it has
        // begun changing the phase.
        exec(QStringLiteral("delete from secuencia_documentos_loc where tdo_codigo = 'PF'"));
        PhaseBoardRow corte = row(1);
        QVERIFY_THROWS_EXCEPTION(SequenceNotFound, startPhase(context(QTime(8, 0)), corte));
        // Neither the row in memory nor the database keeps the new status or the start hour: the
        // whole start is undone.
        QCOMPARE(corte.status, 1);
        QCOMPARE(phaseStatus(1), 1);
        QVERIFY(scalar(QStringLiteral("select hora_inicio from projecto_fase where codigo_fase = 1")).isNull());
    }

    void aRowThatChangedMeanwhileIsRefused()
    {
        // Two copies of the same listed row stand for two screens; once one has started the phase,
        // the other is stale.
        PhaseBoardRow shown = row(1);
        PhaseBoardRow again = shown;
        startPhase(context(QTime(8, 0)), shown);
        // The stale copy is refused before billing, so the pre-invoice is written once; stop is
        // refused the same way.
        QVERIFY_THROWS_EXCEPTION(PhaseChanged, startPhase(context(QTime(8, 1)), again));
        QCOMPARE(scalar(QStringLiteral("select count(*) from prefacturas")).toInt(), 1); // billed once
        QVERIFY_THROWS_EXCEPTION(PhaseChanged, stopPhase(context(QTime(8, 2)), again));
    }

    // The stopped hours of a phase are the time it stood still, from each
    // stop to the restart that follows it; the executed hours are the time
    // from its first start to its finish less those. After every step but
    // the finish the row shows the start a new search shows: a restart
    // keeps the phase's first start. Steps: an optional "+days", then I
    // (start or restart), D (stop) or T (finish) and the time.
    void stoppedHoursRunFromTheStopToTheRestart_data()
    {
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<double>("detenido");
        QTest::addColumn<double>("ejecutado");
        QTest::newRow("una detención") << QStringList{"I 08:00", "D 10:00", "I 11:00", "T 12:00"} << 1.0 << 3.0;
        QTest::newRow("dos detenciones") << QStringList{"I 08:00", "D 09:00", "I 10:00", "D 11:00", "I 12:00",
                                                        "T 13:00"}
                                         << 2.0 << 3.0;
        QTest::newRow("reanudada al momento") << QStringList{"I 08:00", "D 10:30", "I 10:30", "T 12:00"} << 0.0
                                              << 4.0;
        // Stopped from 17:00 to 08:00 the next day is 15 hours; from the first start at 16:00 to
        // the finish at 10:00 the next day is 18 hours, less 15 leaves 3.
        QTest::newRow("detenida de un día para otro")
            << QStringList{"I 16:00", "D 17:00", "+1 I 08:00", "+1 T 10:00"} << 15.0 << 3.0;
        // A stop before any start adds no stopped time; the executed hours run from the 10:00
        // start to 12:00, which is 2.
        QTest::newRow("detenida sin haber iniciado") << QStringList{"D 09:00", "I 10:00", "T 12:00"} << 0.0 << 2.0;
        QTest::newRow("sin detenerse") << QStringList{"I 08:00", "T 12:30"} << 0.0 << 4.5;
        // A third of an hour and a sixth add up to half an hour exactly.
        QTest::newRow("veinte y diez minutos") << QStringList{"I 08:00", "D 09:00", "I 09:20", "D 10:00", "I 10:10",
                                                              "T 11:00"}
                                               << 0.5 << 2.5;
        // Stops add up in whole minutes: a third of an hour is stored at four
        // decimals, and three or six stops make their hour exactly.
        QTest::newRow("veinte minutos") << QStringList{"I 08:00", "D 09:00", "I 09:20", "T 10:00"} << 0.3333 << 1.67;
        // Three 20-minute stops total 60 minutes, stored as 1.0 rather than 3 x 0.3333 = 0.9999;
        // 08:00 to 12:00 is 4 hours, less 1 leaves 3.
        QTest::newRow("tres de veinte minutos")
            << QStringList{"I 08:00", "D 09:00", "I 09:20", "D 10:00", "I 10:20", "D 11:00", "I 11:20", "T 12:00"}
            << 1.0 << 3.0;
        // Six 10-minute stops make 60 minutes; 08:00 to 12:00 less that is 3.
        QTest::newRow("seis de diez minutos")
            << QStringList{"I 08:00", "D 08:30", "I 08:40", "D 09:00", "I 09:10", "D 09:30", "I 09:40", "D 10:00",
                           "I 10:10", "D 10:30", "I 10:40", "D 11:00", "I 11:10", "T 12:00"}
            << 1.0 << 3.0;
    }
    // Runs the steps of one data row against phase 1, made non-billable so no pre-invoice is
    // needed; in "veinte minutos" the 20-minute stop stores 0.3333, and 2 hours less it is
    // expected as 1.67.
    void stoppedHoursRunFromTheStopToTheRestart()
    {
        QFETCH(QStringList, pasos);
        QFETCH(double, detenido);
        QFETCH(double, ejecutado);
        exec(QStringLiteral("update fase set facturable = 'N'"));
        PhaseBoardRow corte = row(1);
        for (const QString &paso : pasos) {
            QStringList parts = paso.split(u' ');
            // A leading "+n" is removed from the step and shifts that step's clock by n days, so
            // parts[0] is always the action letter and parts[1] the time.
            const int days = parts.first().startsWith(u'+') ? parts.takeFirst().mid(1).toInt() : 0;
            PhaseActionContext ctx = context(QTime::fromString(parts[1], QStringLiteral("hh:mm")));
            ctx.now = ctx.now.addDays(days);
            if (parts[0] == u"I")
                startPhase(ctx, corte);
            else if (parts[0] == u"D")
                stopPhase(ctx, corte);
            else
                finishPhase(ctx, corte);
            // After the finish the row is not compared, since a finished phase is not listed and
            // row(1) would abort.
            if (parts[0] != u"T")
                QCOMPARE(startShown(corte), startShown(row(1)));
        }
        QCOMPARE(scalar(QStringLiteral("select cantidad_hora_detenido from projecto_fase where codigo_fase = 1"))
                     .toDouble(),
                 detenido);
        QCOMPARE(scalar(QStringLiteral("select cantidad_ejecutada from projecto_fase where codigo_fase = 1"))
                     .toDouble(),
                 ejecutado);
    }

    // Finishing the last open phase closes only a project still open under
    // its lock: one the closing window closed meanwhile issues nothing
    // again, a cancelled or annulled one stays so; the phase finishes
    // either way.
    void theLastPhaseClosesOnlyAnOpenProject_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("autorizado") << 2 << true;
        QTest::newRow("detenido") << 3 << true;
        QTest::newRow("cancelado") << 4 << false;
        QTest::newRow("anulado") << 5 << false;
        QTest::newRow("ya cerrado") << 6 << false;
    }
    // Phase 1 is marked finished beforehand, so finishing phase 2 finishes the last open phase.
    // The project's status is changed after the start, standing for another window changing it
    // meanwhile.
    void theLastPhaseClosesOnlyAnOpenProject()
    {
        QFETCH(int, status);
        QFETCH(bool, cierra);
        exec(QStringLiteral("update fase set facturable = 'N', ind_requiere_material = 'N'"));
        exec(QStringLiteral("update projecto_fase set codigo_status_fase = 4 where codigo_fase = 1"));
        PhaseBoardRow pintura = row(2);
        startPhase(context(QTime(8, 0)), pintura);
        exec(QStringLiteral("update projecto set codigo_status_projecto = ?"), {status});
        QCOMPARE(finishPhase(context(QTime(9, 0)), pintura).projectClosed, cierra);
        QCOMPARE(phaseStatus(2), 4);
        // A closed project goes to status 6 and gets two exits, one per warehouse, and A drops
        // from 10 to 8. Otherwise the project keeps the status it was given, no exit is written
        // and the stock is untouched.
        QCOMPARE(scalar(QStringLiteral("select codigo_status_projecto from projecto")).toInt(), cierra ? 6 : status);
        QCOMPARE(scalar(QStringLiteral("select count(*) from transacciones_inv")).toInt(), cierra ? 2 : 0);
        QCOMPARE(stock(QStringLiteral("01"), QStringLiteral("A")), cierra ? 8.0 : 10.0);
    }

    // A material of another inventory type than the session's leaves the
    // stock of its own type, and its line says so.
    void materialsOfEveryInventoryTypeLeaveTheStock()
    {
        // Phase 2 is marked finished, so finishing phase 1 closes the project, and only phase 1's
        // materials go to warehouse 01.
        exec(QStringLiteral("update fase set facturable = 'N', ind_requiere_material = 'N'"));
        exec(QStringLiteral("update projecto_fase set codigo_status_fase = 4 where codigo_fase = 2"));
        exec(QStringLiteral("insert into articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion,"
                            " art_ind_ensamblado) values ('01', '02', 'C', 'CLAVO', 'N'),"
                            " ('01', '02', 'A', 'TABLERO DE OTRO TIPO', 'N')"));
        exec(QStringLiteral("insert into articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo,"
                            " ara_existencia) values ('01', '01', '02', 'C', 4), ('01', '01', '02', 'A', 3)"));
        exec(QStringLiteral("insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto,"
                            " codigo_fase, item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada,"
                            " costo_unitario, costo_total_estimado) values ('01', '01', 123, 1, 3, '02', 'C', 1.5, 2,"
                            " 3), ('01', '01', 123, 1, 4, '02', 'A', 1, 7, 7)"));
        PhaseBoardRow corte = row(1);
        startPhase(context(QTime(8, 0)), corte);
        QVERIFY(finishPhase(context(QTime(9, 0)), corte).projectClosed);
        // Each line is type|article|quantity in line order: the two type-01 materials, then the
        // two type-02 ones, each taken from its own type's stock.
        QCOMPARE(fx->rows(QStringLiteral("select tpi_codigo, art_codigo, dti_cantidad from transacciones_inv_detalle"
                                         " where alm_codigo = '01' order by dti_item")),
                 (QStringList{"1|B|0.5", "1|A|2", "2|C|1.5", "2|A|1"}));
        // Type 02's C goes from 4 to 2.5 and type 02's A from 3 to 2, while type 01's A loses only
        // its own 2.
        QCOMPARE(scalar(QStringLiteral("select ara_existencia from articulos_almacen where tpi_codigo = '02'"
                                       " and art_codigo = 'C'"))
                     .toDouble(),
                 2.5);
        QCOMPARE(scalar(QStringLiteral("select ara_existencia from articulos_almacen where tpi_codigo = '02'"
                                       " and art_codigo = 'A'"))
                     .toDouble(),
                 2.0);
        QCOMPARE(scalar(QStringLiteral("select ara_existencia from articulos_almacen where tpi_codigo = '01'"
                                       " and art_codigo = 'A'"))
                     .toDouble(),
                 8.0); // the session type's own A: 2 of 10
    }

    // Both phases are started; the project closes only when the second finish leaves no phase
    // open.
    void finishingTheLastOpenPhaseClosesTheProjectAndIssuesStock()
    {
        exec(QStringLiteral("update fase set facturable = 'N', ind_requiere_material = 'N'"));
        PhaseBoardRow corte = row(1);
        PhaseBoardRow pintura = row(2);
        startPhase(context(QTime(8, 0)), corte);
        startPhase(context(QTime(8, 0)), pintura);
        QVERIFY(!finishPhase(context(QTime(9, 0)), corte).projectClosed); // phase 2 is still open
        QCOMPARE(scalar(QStringLiteral("select count(*) from transacciones_inv")).toInt(), 0);
        QVERIFY(finishPhase(context(QTime(9, 30)), pintura).projectClosed);

        QCOMPARE(scalar(QStringLiteral("select codigo_status_projecto from projecto")).toInt(), 6);
        // One exit per warehouse, 01 first, with consecutive numbers.
        QCOMPARE(scalar(QStringLiteral("select tri_codigo from transacciones_inv where alm_codigo = '01'")).toInt(), 10);
        QCOMPARE(scalar(QStringLiteral("select tri_codigo from transacciones_inv where alm_codigo = '02'")).toInt(), 11);
        // Warehouse 01's cost is quantity times unit cost: A 2 x 100 = 200 plus B 0.5 x 10 = 5,
        // giving 205.
        QCOMPARE(scalar(QStringLiteral("select tri_costo_neto from transacciones_inv where alm_codigo = '01'"))
                     .toDouble(),
                 205.0);
        // Exact stock: 0.7 - 0.5 leaves 0.2; the kit leaves as its parts.
        QCOMPARE(stock(QStringLiteral("01"), QStringLiteral("A")), 8.0);
        QCOMPARE(stock(QStringLiteral("01"), QStringLiteral("B")), 0.2);
        // The kit K, 2 units, leaves as its components, 3 P and 1 R per kit: P 6 - 6 = 0 and R 5 -
        // 2 = 3, while K stays at 9; exit 11 holds those two lines.
        QCOMPARE(stock(QStringLiteral("02"), QStringLiteral("P")), 0.0);
        QCOMPARE(stock(QStringLiteral("02"), QStringLiteral("R")), 3.0);
        QCOMPARE(stock(QStringLiteral("02"), QStringLiteral("K")), 9.0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from transacciones_inv_detalle where tri_codigo = 11"))
                     .toInt(),
                 2);
        QCOMPARE(scalar(QStringLiteral("select dti_cantidad from transacciones_inv_detalle where tri_codigo = 11"
                                       " and art_codigo = 'P'"))
                     .toDouble(),
                 6.0);
    }

    // Each setup makes the phase-2 exit impossible: 5 P cannot cover 6, a kit with no components
    // cannot be broken down, and number 11, which the second exit would take, is already in use.
    void aRefusedStockIssueUndoesTheWholeFinish_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("too little stock") << "update articulos_almacen set ara_existencia = 5 where art_codigo = 'P'";
        QTest::newRow("kit without parts") << "delete from articulos_ensamblados";
        QTest::newRow("exit number already used")
            << "insert into transacciones_inv (cia_codigo, loc_codigo, tdo_codigo, tri_codigo) values"
               " ('01', '01', 'SI', 11)";
    }

    // Finishing phase 2 closes the project, so warehouse 01's exit, which would succeed alone,
    // must be undone with the failing one.
    void aRefusedStockIssueUndoesTheWholeFinish()
    {
        QFETCH(QString, setup);
        exec(QStringLiteral("update fase set facturable = 'N', ind_requiere_material = 'N'"));
        exec(QStringLiteral("update projecto_fase set codigo_status_fase = 4 where codigo_fase = 1"));
        exec(setup);
        PhaseBoardRow pintura = row(2);
        startPhase(context(QTime(8, 0)), pintura);
        QVERIFY_THROWS_EXCEPTION(UserError, finishPhase(context(QTime(9, 0)), pintura));
        // After the refusal the phase, the project and warehouse 01's stock are as before, and the
        // SI sequence is still 9, so no number was used up.
        QCOMPARE(pintura.status, 2);
        QCOMPARE(phaseStatus(2), 2);
        QCOMPARE(scalar(QStringLiteral("select codigo_status_projecto from projecto")).toInt(), 2);
        QCOMPARE(stock(QStringLiteral("01"), QStringLiteral("A")), 10.0);
        QCOMPARE(scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where tdo_codigo = 'SI'"))
                     .toInt(),
                 9);
    }

    // Two workstations finish the last two open phases at the same time; only one finish may see
    // no other phase open, so the project closes once with one pair of exits.
    void twoWorkstationsCloseTheProjectOnce()
    {
        if (!TestDatabase::postgres())
            QSKIP("row locks across connections: PostgreSQL");
        exec(QStringLiteral("update fase set facturable = 'N', ind_requiere_material = 'N'"));
        // Both phases are marked started in the database; the rows fetched next show that status.
        exec(QStringLiteral("update projecto_fase set codigo_status_fase = 2"));
        PhaseBoardRow corte = row(1);
        PhaseBoardRow pintura = row(2);
        const QString connection = fx->db.connectionString();
        FinishResult second;
        {
            // This transaction finishes phase 1 without committing, so phase 2 is still open for
            // it and the project is not closed.
            Transaction first(fx->connection());
            QVERIFY(!finishPhase(context(QTime(9, 0)), corte).projectClosed);
            // The other workstation waits for the project row until this one commits.
            std::thread other([&] {
                // A second, named connection is needed because the other thread must not share
                // this transaction.
                QSqlDatabase db = fx->db.connect(QStringLiteral("otra"));
                second = finishPhase(context(QTime(9, 1), db), pintura);
                db.close();
            });
            // Gives the other thread time to reach and wait on the locked project row before the
            // first commit releases it.
            QThread::msleep(300);
            first.commit();
            other.join();
        }
        // The named connection is removed only after its thread has joined and closed it.
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
        // The waiting finish, once released, sees phase 1 finished and closes the project; a count
        // of two exits shows no second pair was written.
        QVERIFY(second.projectClosed);
        QCOMPARE(scalar(QStringLiteral("select count(*) from transacciones_inv")).toInt(), 2);
        QCOMPARE(stock(QStringLiteral("02"), QStringLiteral("P")), 0.0);
    }

    void materialsRequiredBeforeTheStart()
    {
        PhaseBoardRow pintura = row(2);
        // Phase 2 asks for materials; a line whose article code is empty counts as missing, as
        // does having no lines at all.
        QVERIFY(!lacksRequiredMaterials(fx->connection(), pintura)); // it has a line with an article
        exec(QStringLiteral("update projecto_fase_material set codigo_articulo = '' where codigo_fase = 2"));
        QVERIFY(lacksRequiredMaterials(fx->connection(), pintura));
        exec(QStringLiteral("delete from projecto_fase_material where codigo_fase = 2"));
        QVERIFY(lacksRequiredMaterials(fx->connection(), pintura));
        QVERIFY(!lacksRequiredMaterials(fx->connection(), row(1))); // phase 1 does not ask
    }

    void clientMail()
    {
        // The mail lists these project articles, quantity then description.
        exec(QStringLiteral("insert into proyecto_articulo (codigo_compania, codigo_localidad, codigo_proyecto, item,"
                            " codigo_tipo_inventario, codigo_articulo, cantidad_dimension) values"
                            " ('01', '01', 123, 1, '01', 'A', 2), ('01', '01', 123, 2, '01', 'B', 1)"));
        PhaseBoardRow corte = row(1);
        // Set only in memory; status 2 is the one whose status row asks for mail.
        corte.status = 2;
        ClientMail mail = clientMailFor(fx->connection(), corte);
        QCOMPARE(mail.outcome, ClientMail::Outcome::Ready);
        QCOMPARE(mail.subject, QStringLiteral("Orden No. 123"));
        QCOMPARE(mail.body,
                 (QStringList{"Estimado Cliente: ", "", "Su orden: 123:  COCINA se encuenta en CORTE.", "",
                              "El detalle de su orden es el siguiente:", "2  TABLERO", "1  TORNILLO", "", "",
                              "Por favor, tan pronto le sea posible pase por nuestra empresa.", "",
                              "Gracias por preferirnos!!!"}));

        exec(QStringLiteral("delete from proyecto_articulo"));
        // With no project articles the body has nine lines instead of twelve.
        QCOMPARE(clientMailFor(fx->connection(), corte).body.size(), 9);
        // A recipient of only spaces counts as none.
        corte.email = QStringLiteral("  ");
        QCOMPARE(clientMailFor(fx->connection(), corte).outcome, ClientMail::Outcome::NoRecipient);
        // Phase 2's row in the phase table has mail turned off, which yields NotWanted here, while
        // the blank recipient is still set.
        corte.fase = 2; // the phase does not ask for mail
        QCOMPARE(clientMailFor(fx->connection(), corte).outcome, ClientMail::Outcome::NotWanted);
    }

    void search()
    {
        PhaseBoardCriteria c;
        c.cia = QStringLiteral("01");
        // With only the company given, both open phases of project 123 are listed.
        QCOMPARE(searchPhaseBoard(fx->connection(), c).size(), 2);
        // A value too large for the project number does not raise an error; it just finds nothing.
        c.proyecto = QStringLiteral("99999999999"); // no such number: nothing, no error
        QVERIFY(searchPhaseBoard(fx->connection(), c).isEmpty());
        c.proyecto = QStringLiteral("12X"); // no number at all: refused, naming the box
        try {
            searchPhaseBoard(fx->connection(), c);
            QFAIL("a code that is no number was searched");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("Projecto: \"12X\" no es un código numérico válido."));
        }
        c.proyecto.clear();
        // Combining phase and resource requires a resource; the error names the missing field so
        // the screen can point to it.
        c.combinarFaseRecurso = true;
        c.fase = QStringLiteral("2");
        try {
            searchPhaseBoard(fx->connection(), c);
            QFAIL("searched without a resource");
        } catch (const MissingCriterion &e) {
            QCOMPARE(e.message(), QStringLiteral("Debe especificar un recurso."));
            QCOMPARE(e.campo, QStringLiteral("recurso"));
        }
        c.recurso = QStringLiteral("99");
        const QVector<PhaseBoardRow> rows = searchPhaseBoard(fx->connection(), c);
        // The combined criteria match either the phase or the resource, so phase 2 is listed
        // although resource 99 does not exist.
        QCOMPARE(rows.size(), 1); // phase 2, or resource 99
        QCOMPARE(rows[0].loc, QStringLiteral("01"));
        // The client's name joins first and last names with one space.
        QCOMPARE(rows[0].nombreCliente, QStringLiteral("ANA PÉREZ"));
        exec(QStringLiteral("update projecto_fase set codigo_status_fase = 4 where codigo_fase = 2"));
        QVERIFY(searchPhaseBoard(fx->connection(), c).isEmpty()); // finished phases never listed
    }

    // Builds three rows of project 123 by hand: one in phase 5 and two in phase 8, all with status
    // 2, then searches them by code.
    void barcode()
    {
        QVector<PhaseBoardRow> rows(3);
        rows[0].proyecto = 123;
        rows[0].fase = 5;
        rows[0].status = 2;
        rows[1] = rows[0];
        rows[1].fase = 8;
        rows[2] = rows[1];
        // The code is matched as given, so a trailing space or a blank code finds nothing and
        // returns -1; "123" returns 1, the first phase-8 row.
        QCOMPARE(barcodeRow(rows, QStringLiteral("123")), 1);
        QCOMPARE(barcodeRow(rows, QStringLiteral("123 ")), -1);
        QCOMPARE(barcodeRow(rows, QStringLiteral(" ")), -1);
        // With row 1 at status 4, the lookup passes it by and returns the other phase-8 row.
        rows[1].status = 4;
        QCOMPARE(barcodeRow(rows, QStringLiteral("123")), 2);
    }
};

// Expands to a main() that runs every private slot above in order, calling init() before each
// test.
QTEST_MAIN(TestPhaseActions)
#include "tst_phase_actions.moc"
