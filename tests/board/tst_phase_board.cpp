/*
 * Checks the phase board list that listPhaseBoard builds from a fixture database whose clock
 * stands at 13:00 on 14/12/2026. initTestCase seeds four phases of two projects once, and every
 * test reads them again through list(), so the tests share only the seeded rows and never each
 * other's changes. Rows are read as the grid's cell texts, as single row values, as colours, and
 * by a scanned barcode. The colour tests expect the colours fixed at search time to survive
 * replace and removeAt and to come out the same in any order asked. The code-box tests expect a
 * UserError naming the box.
 */
#include "datafixture.h"
#include "board/phase_board.h"


#include <QtTest>

#include <memory>

// The board's list as the grid reads it: texts of every column, colours
// worked out on demand but as the search found them.
class TestPhaseBoard : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    void exec(const QString &sql, const QVariantList &values = {}) { fx->exec(sql, values); }

    // Sets only the company, so every seeded row of company 01 comes back. The tests rely on the
    // order 123/1, 123/2, 123/3, 124/8: for example, row 1 is PINTURA, the one phase that requires
    // material.
    PhaseBoardList list()
    {
        PhaseBoardCriteria c;
        c.cia = QStringLiteral("01");
        return listPhaseBoard(fx->connection(), c);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixed moment drives every colour below: project 123's phases were planned to end at
        // 12:00 on 14/12, an hour before it, and project 124's starts at 14:00, an hour after it.
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
        // Emptying each table first makes counts such as the four rows in cellsOfEveryColumn count
        // only what this method inserts.
        for (const char *table : {"clientes", "fase", "status_fase", "recurso", "projecto", "projecto_fase"})
            exec(QStringLiteral("delete from ") + QLatin1String(table));
        // C2 has a null surname; the board is expected to show it as "LUIS " with a trailing
        // blank.
        exec(QStringLiteral("insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_estado)"
                            " values ('01', 'C1', 'ANA', 'PÉREZ', 'A'), ('01', 'C2', 'LUIS', null, 'A')"));
        exec(QStringLiteral("insert into recurso (codigo_compania, codigo_recurso, descripcion) values"
                            " ('01', 7, 'TÉCNICO')"));
        exec(QStringLiteral("insert into fase (codigo_compania, codigo_fase, descripcion, facturable,"
                            " ind_requiere_material) values ('01', 1, 'CORTE', 'S', 'N'),"
                            " ('01', 2, 'PINTURA', 'N', 'S'), ('01', 3, 'ARMADO', 'N', 'N'),"
                            " ('01', 8, 'ENTREGA', 'N', 'N')"));
        // Only codes 1 and 2 are seeded as phase statuses; the Detenido text matters only for the
        // action test, which sets status 3 by hand.
        exec(QStringLiteral("insert into status_fase (codigo_compania, codigo_status_fase, descripcion) values"
                            " ('01', 1, 'Planificada'), ('01', 2, 'Iniciado'), ('01', 3, 'Detenido')"));
        exec(QStringLiteral("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
                            " codigo_cliente, codigo_status_projecto, email) values"
                            " ('01', '01', 123, 'COCINA', 'C1', 2, 'ana@example.com'),"
                            " ('01', '01', 124, 'BAÑO', 'C2', 2, null)"));
        // Project 123: three phases from yesterday overdue at 13:00; project
        // 124: one to come this afternoon.
        const QDate yesterday(2026, 12, 13);
        // One entry per seeded phase: project, phase code, planned start day, planned start and
        // end hours, and status code.
        const struct
        {
            int proyecto, fase;
            QDate dia;
            const char *desde, *hasta;
            int status;
        } phases[] = {{123, 1, yesterday, "08:00", "12:00", 2}, {123, 2, yesterday, "09:00", "12:00", 1},
                      {123, 3, yesterday, "10:00", "12:00", 1}, {124, 8, yesterday.addDays(1), "14:00", "16:00", 2}};
        // Every phase's planned end date is 14/12. The actual start date 13/12, start hour 08:05
        // and end hour 11:45 are filled only for status 2. So 123/1 and 124/8 carry them, while
        // 123/2 and 123/3 get nulls.
        for (const auto &p : phases)
            exec(QStringLiteral("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto,"
                                " codigo_fase, codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada,"
                                " fecha_fin_estimada, hora_fin_estimada, codigo_status_fase, fecha_inicio,"
                                " hora_inicio, hora_fin) values ('01', '01', ?, ?, 7, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.proyecto, p.fase, p.dia, QLatin1String(p.desde), yesterday.addDays(1), QLatin1String(p.hasta),
                  p.status, p.status == 2 ? QVariant(yesterday) : QVariant(),
                  p.status == 2 ? QVariant("08:05") : QVariant(), p.status == 2 ? QVariant("11:45") : QVariant()});
    }
    void cleanupTestCase() { fx.reset(); }

    void cellsOfEveryColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        // Cells in column order: planned dates with two-digit years, planned hours, "project:
        // description" with two blanks, phase, resource, status text, client, project, status
        // code, phase code, actual start with a four-digit year and its hour, billable flag,
        // client code and mail. Each list holds 17 cells, so the comparison passes only while
        // BoardColumns is 17.
        QTest::newRow("started, billable") << 0
            << QStringList{"13/12/26", "14/12/26", "08:00", "12:00", "123:  COCINA", "CORTE", "TÉCNICO", "Iniciado",
                           "ANA PÉREZ", "123", "2", "1", "13/12/2026", "08:05", "S", "C1", "ana@example.com"};
        // Row 3 shows a null mail as an empty cell, and a status 2 row's actual start even though
        // its plan lies ahead.
        QTest::newRow("planned, client without surname or mail") << 3
            << QStringList{"14/12/26", "14/12/26", "14:00", "16:00", "124:  BAÑO", "ENTREGA", "TÉCNICO", "Iniciado",
                           "LUIS ", "124", "2", "8", "13/12/2026", "08:05", "N", "C2", ""};
    }

    void cellsOfEveryColumn()
    {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        const PhaseBoardList l = list();
        QCOMPARE(l.size(), 4);
        QStringList shown;
        for (int c = 0; c < BoardColumns; ++c)
            shown << l.cell(c, row);
        QCOMPARE(shown, cells);
        // Row 1 is phase 2, seeded with ind_requiere_material 'S'. Rows 0 and 3 are phases 1 and
        // 8, seeded with 'N'.
        QCOMPARE(l.requiresMaterial(1), true);
        QCOMPARE(l.requiresMaterial(row), false);
        // The same row as one value, as the actions take it.
        const PhaseBoardRow r = l.at(row);
        QCOMPARE(r.nombreCliente, cells[8]);
        QCOMPARE(QString::number(r.proyecto), cells[9]);
        QCOMPARE(r.fechaFinEstimada, QDate(2026, 12, 14));
        QCOMPARE(r.horaInicio, cells[13]);
        // The actual end hour has no column of its own and is reached only through the row value.
        QCOMPARE(r.horaFin, QStringLiteral("11:45"));
    }

    // A row's colour needs only the row before it, so asking in any order
    // gives the colours of a pass from the top.
    void coloursDoNotDependOnTheOrderAsked_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("top down") << QList<int>{0, 1, 2, 3};
        QTest::newRow("bottom up") << QList<int>{3, 2, 1, 0};
        QTest::newRow("third first") << QList<int>{2, 0, 3, 1};
    }

    void coloursDoNotDependOnTheOrderAsked()
    {
        QFETCH(QList<int>, order);
        const PhaseBoardList l = list();
        // Rows 0 and 1 are overdue since 12:00 and red. Row 2 is just as overdue but purple, being
        // the third in a run of its project. Row 3 starts at 14:00 and is lime.
        const PhaseColour expected[] = {PhaseColour::Red, PhaseColour::Red, PhaseColour::Purple, PhaseColour::Lime};
        for (int r : order)
            QCOMPARE(l.colour(r), expected[r]);
    }

    // After a search the grid is a snapshot: an action changes the row's
    // texts, not its colour; a removed row leaves the others as they were.
    void actionsKeepTheColoursOfTheSearch()
    {
        PhaseBoardList l = list();
        PhaseBoardRow stopped = l.at(1);
        stopped.status = 3;
        stopped.descripcionStatus = QStringLiteral("Detenido");
        stopped.horaFin = QStringLiteral("10:30");
        // Status 3 on the board rule would be lime when worked out afresh (see tst_phase_colour).
        // The row keeps the red it was given at search time.
        l.replace(1, stopped);
        QCOMPARE(l.at(1).horaFin, QStringLiteral("10:30"));
        QCOMPARE(l.at(1).nombreCliente, QStringLiteral("ANA PÉREZ"));
        QCOMPARE(l.cell(7, 1), QStringLiteral("Detenido"));
        QCOMPARE(l.cell(10, 1), QStringLiteral("3"));
        QCOMPARE(l.colour(1), PhaseColour::Red);
        // setColour is the way shown here to change a stored colour.
        l.setColour(1, PhaseColour::Lime);
        QCOMPARE(l.colour(1), PhaseColour::Lime);

        l.removeAt(1); // the purple row follows a row of its project no more, and stays purple
        QCOMPARE(l.size(), 3);
        // Column 11 is the phase code; phase 3 has moved up from row 2.
        QCOMPARE(l.cell(11, 1), QStringLiteral("3"));
        QCOMPARE(l.colour(1), PhaseColour::Purple);
        // The former row 3, project 124, is now at index 2 and keeps its lime.
        QCOMPARE(l.colour(2), PhaseColour::Lime);
    }

    // A numeric code box that holds no whole number is refused, naming the
    // box; a number finds its phases.
    void numericCodesMustBeWholeNumbers_data()
    {
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("fase");
        QTest::addColumn<QString>("recurso");
        QTest::addColumn<bool>("combinar");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        // The messages name the boxes Projecto, Status Fase, Fase and Recurso. An error row's row
        // count is never compared, because the call throws first.
        QTest::newRow("project") << "12a" << "" << "" << "" << false
                                 << "Projecto: \"12a\" no es un código numérico válido." << 0;
        QTest::newRow("status") << "" << "dos" << "" << "" << false
                                << "Status Fase: \"dos\" no es un código numérico válido." << 0;
        QTest::newRow("phase") << "" << "" << "1.5" << "" << false
                               << "Fase: \"1.5\" no es un código numérico válido." << 0;
        QTest::newRow("resource") << "" << "" << "" << "x7" << false
                                  << "Recurso: \"x7\" no es un código numérico válido." << 0;
        // With combinarFaseRecurso set, both the phase and the resource box are still checked.
        QTest::newRow("combined, phase") << "" << "" << "a" << "7" << true
                                         << "Fase: \"a\" no es un código numérico válido." << 0;
        QTest::newRow("combined, resource") << "" << "" << "8" << "b" << true
                                            << "Recurso: \"b\" no es un código numérico válido." << 0;
        // Blanks around a code are accepted. Project 123 with status 1 and resource 7 matches
        // 123/2 and 123/3.
        QTest::newRow("numbers with blanks") << " 123 " << "1" << "" << " 7" << false << "" << 2;
        // The only phase 8 row has resource 7, yet one row comes back. So with combinar set, a
        // resource that matches nothing does not drop the phase's row.
        QTest::newRow("combined numbers") << "" << "" << "8" << "99" << true << "" << 1;
        // A number too large for any stored code is not an error; it simply finds no rows.
        QTest::newRow("beyond every code") << "99999999999" << "" << "" << "" << false << "" << 0;
        QTest::newRow("combined, resource beyond every code") << "" << "" << "8" << "99999999999" << true << "" << 1;
    }

    void numericCodesMustBeWholeNumbers()
    {
        QFETCH(QString, proyecto);
        QFETCH(QString, status);
        QFETCH(QString, fase);
        QFETCH(QString, recurso);
        QFETCH(bool, combinar);
        QFETCH(QString, message);
        QFETCH(int, rows);
        PhaseBoardCriteria c;
        c.cia = QStringLiteral("01");
        c.proyecto = proyecto;
        c.status = status;
        c.fase = fase;
        c.recurso = recurso;
        c.combinarFaseRecurso = combinar;
        // A row that expects a message passes only by throwing UserError. If the call returns
        // instead, the empty-message check fails.
        try {
            QCOMPARE(listPhaseBoard(fx->connection(), c).size(), rows);
            QVERIFY(message.isEmpty());
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void scannedProjectFindsItsDeliveryPhase_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("row");
        // The scan is compared as typed: a trailing blank finds nothing, unlike the code boxes
        // above. Project 123 has no phase 8, so it gives -1 as well.
        QTest::newRow("project with phase 8") << "124" << 3;
        QTest::newRow("project without phase 8") << "123" << -1;
        QTest::newRow("trailing blank") << "124 " << -1;
        QTest::newRow("blank") << " " << -1;
    }

    void scannedProjectFindsItsDeliveryPhase()
    {
        QFETCH(QString, scanned);
        QFETCH(int, row);
        const PhaseBoardList l = list();
        QCOMPARE(l.barcodeRow(scanned), row);
        // The free function over the list's rows must give the same row as the member.
        QCOMPARE(barcodeRow(l.toVector(), scanned), row);
    }
};

QTEST_GUILESS_MAIN(TestPhaseBoard)
#include "tst_phase_board.moc"
