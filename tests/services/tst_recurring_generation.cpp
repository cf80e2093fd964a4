/*
 * Tests the generation of service requests from recurring templates: selectDueTemplates picks
 * templates from servicio_recurrente by typed criteria, and generateRecurringServices turns the
 * picked list into rows of solicitud_servicio and moves each template's dates by its frequency.
 * init empties the templates and sets the SS counter to 100, so the first request generated in a
 * test is number 101. Helpers insert a template, build the criteria as typed text and build the
 * context with a fixed creation time, and generate chains selection and generation on one
 * connection. The tests cover date arithmetic, selection filters, refused input, unknown
 * frequencies, repeated and failing runs, and two workstations at once.
 */
#include "services/recurring_generation.h"

#include "service_fixture.h"
#include "workstations.h"

#include "data/hours_text.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(RecurringCriteria)

// Service requests generated from the recurring templates.
class TestRecurringGeneration : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> fx;

    // Inserts one template for company 01, location 01 with project 2, phase 3, status 0,
    // supervisor 3 and technician 2; vence becomes fecha_siguiente_servicio, dia becomes
    // dia_generacion, and the description "Plantilla <cliente>-<numero>" is what
    // theRequestCarriesTheTemplate expects as the request's observacion.
    void tmpl(const QString &cliente, int numero, const QString &vence, int dia, const QString &frecuencia,
              const QString &tipo = QStringLiteral("SS"))
    {
        fx->exec(QStringLiteral("insert into servicio_recurrente (codigo_compania, codigo_localidad,"
                                " codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio, codigo_proyecto,"
                                " codigo_fase, descripcion, codigo_status_servicio, codigo_recurso_supervisor,"
                                " codigo_recurso_tecnico, fecha_siguiente_servicio, dia_generacion, frecuencia)"
                                " values ('01', '01', ?, ?, ?, 2, 3, ?, 0, 3, 2, ?, ?, ?)"),
                 {tipo, cliente, numero, QStringLiteral("Plantilla %1-%2").arg(cliente).arg(numero), vence, dia,
                  frecuencia});
    }

    static RecurringCriteria criteria(const QString &desde, const QString &hasta, int dia,
                                      const QString &frecuencia = QStringLiteral("T-Todos"))
    {
        RecurringCriteria c;
        c.desde = desde;
        c.hasta = hasta;
        c.dia = QString::number(dia);
        c.frecuencia = frecuencia;
        return c;
    }

    // The creation moment is fixed at 2026-03-10 09:30:15, and theRequestCarriesTheTemplate
    // expects fecha_crea 2026-03-10 and hora_crea 09:30, so the seconds are not kept;
    // tipoBaseDatos picks the transaction behaviour that aFailureLeavesNothingOfTheRun compares.
    GenerationContext context(int dia, const QString &tipoBaseDatos = QStringLiteral("INTRBASE")) const
    {
        return {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("ADMIN"), tipoBaseDatos, dia,
                QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15))};
    }

    GenerationSummary generate(const RecurringCriteria &c, const QSqlDatabase &db)
    {
        const QList<DueTemplate> due = selectDueTemplates(db, QStringLiteral("01"), QStringLiteral("01"), c);
        return generateRecurringServices(db, context(c.dia.toInt()), due);
    }

    GenerationSummary generate(const RecurringCriteria &c) { return generate(c, fx->connection()); }

    QStringList requests() const
    {
        return fx->rows(QStringLiteral("select codigo_cliente, numero_solicitud_servicio, fecha_inicio_estimada,"
                                       " fecha_fin_estimada from solicitud_servicio order by 2"));
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ServiceFixture>();
        fx->exec(QStringLiteral("delete from servicio_recurrente"));
        // With the SS counter at 100, each request number in the expectations is 100 plus the
        // count generated so far, e.g. 101 for the first.
        fx->exec(QStringLiteral("update secuencia_documentos_loc set tdo_secuencia = 100"
                                " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'SS'"));
    }
    void cleanup() { fx.reset(); }

    // Each row gives a frequency code (its row name says which, from "1" diario to "7" anual), the
    // template's due date and day, and the expected request start and next due date.
    void datesMoveByFrequency_data()
    {
        QTest::addColumn<QString>("frecuencia");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("dia");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("next");
        QTest::newRow("diario") << "1" << QDate(2024, 12, 31) << 31 << QDate(2024, 12, 31) << QDate(2025, 1, 1);
        QTest::newRow("semanal") << "2" << QDate(2024, 2, 28) << 28 << QDate(2024, 2, 28) << QDate(2024, 3, 6);
        QTest::newRow("quincenal") << "3" << QDate(2024, 2, 20) << 20 << QDate(2024, 2, 20) << QDate(2024, 3, 6);
        QTest::newRow("mensual") << "4" << QDate(2024, 12, 15) << 15 << QDate(2024, 12, 15) << QDate(2025, 1, 15);
        QTest::newRow("trimestral") << "5" << QDate(2024, 11, 15) << 15 << QDate(2024, 11, 15) << QDate(2025, 2, 15);
        QTest::newRow("semestral") << "6" << QDate(2024, 7, 15) << 15 << QDate(2024, 7, 15) << QDate(2025, 1, 15);
        QTest::newRow("anual") << "7" << QDate(2024, 2, 29) << 29 << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        // The start takes the template's day inside the due month, so 2024-03-10 with day 15 gives
        // 2024-03-15, but the next date moves from the due date itself: one month after 2024-03-10
        // is 2024-04-10.
        QTest::newRow("dia distinto") << "4" << QDate(2024, 3, 10) << 15 << QDate(2024, 3, 15) << QDate(2024, 4, 10);
        QTest::newRow("31 de enero") << "4" << QDate(2025, 1, 31) << 31 << QDate(2025, 1, 31) << QDate(2025, 2, 28);
        // Day 31 in April is cut to the month's last day, 2025-04-30, for the start only; the next
        // date is one month after the due 2025-04-10.
        QTest::newRow("dia 31 en abril") << "4" << QDate(2025, 4, 10) << 31 << QDate(2025, 4, 30) << QDate(2025, 5, 10);
        // Semiannual from 2024-02-01 with day 30: February 2024 ends on the 29th, so the start is
        // 2024-02-29, and the next date is six months after the due date, 2024-08-01.
        QTest::newRow("dia 30 en febrero bisiesto")
            << "6" << QDate(2024, 2, 1) << 30 << QDate(2024, 2, 29) << QDate(2024, 8, 1);
        QTest::newRow("31 de agosto trimestral")
            << "5" << QDate(2025, 8, 31) << 31 << QDate(2025, 8, 31) << QDate(2025, 11, 30);
        // A due date a shorter month shortened goes back to the template's day.
        QTest::newRow("del 31, acortada en febrero")
            << "4" << QDate(2025, 2, 28) << 31 << QDate(2025, 2, 28) << QDate(2025, 3, 31);
        // Quarterly from 2025-11-30 with day 31: three months ahead is February 2026, which has no
        // 31st, so the day is cut to 2026-02-28.
        QTest::newRow("del 31, acortada en noviembre")
            << "5" << QDate(2025, 11, 30) << 31 << QDate(2025, 11, 30) << QDate(2026, 2, 28);
        QTest::newRow("del 30 en febrero") << "4" << QDate(2026, 2, 28) << 30 << QDate(2026, 2, 28) << QDate(2026, 3, 30);
        // A template of day 28 whose due date falls on February's last day stays on the 28th in
        // March instead of moving to month end.
        QTest::newRow("fin de mes de una plantilla del 28")
            << "4" << QDate(2025, 2, 28) << 28 << QDate(2025, 2, 28) << QDate(2025, 3, 28);
        // Annual from 2025-02-28 for a template of the 29th: 2026 is not a leap year, so the next
        // date is again 2026-02-28.
        QTest::newRow("anual del 29 de febrero")
            << "7" << QDate(2025, 2, 28) << 29 << QDate(2025, 2, 28) << QDate(2026, 2, 28);
    }
    void datesMoveByFrequency()
    {
        QFETCH(QString, frecuencia);
        QFETCH(QDate, due);
        QFETCH(int, dia);
        QFETCH(QDate, start);
        QFETCH(QDate, next);
        QCOMPARE(serviceStartDate(due, dia), start);
        QCOMPARE(nextServiceDate(due, frecuencia, dia), std::optional<QDate>(next));

        // The same through the database: the request and the template's dates.
        tmpl(QStringLiteral("3"), 1, due.toString(Qt::ISODate), dia, frecuencia);
        // The criteria cover only the due day, and dateText gives the typed form of that date, so
        // only this template is due.
        const GenerationSummary s = generate(criteria(dateText(due), dateText(due), dia));
        QCOMPARE(s.generadas, 1);
        // One request, number 101, with estimated start and end both on the start date.
        QCOMPARE(requests(), QStringList{QStringLiteral("3|101|%1|%1").arg(start.toString(Qt::ISODate))});
        // Generation writes the start into the template's fecha_ultimo_servicio and the next date
        // into fecha_siguiente_servicio.
        QCOMPARE(fx->rows(QStringLiteral("select fecha_ultimo_servicio, fecha_siguiente_servicio from servicio_recurrente")),
                 QStringList{start.toString(Qt::ISODate) + u'|' + next.toString(Qt::ISODate)});
    }

    // A monthly template of the 31st, generated month after month, stays on
    // each month's last day.
    void aMonthEndTemplateKeepsItsDay()
    {
        tmpl(QStringLiteral("3"), 1, QStringLiteral("2025-01-31"), 31, QStringLiteral("4"));
        QStringList dues;
        // Each pass selects one calendar month and generates once, then reads back the template's
        // new due date, so every run depends on the date the previous run wrote.
        for (const char *month : {"01", "02", "03", "04"}) {
            const QString desde = QStringLiteral("01/%1/2025").arg(QLatin1String(month));
            // The range ends on the month's last day: 01/02/2025 plus one month less one day gives
            // 28/02/2025.
            const QString hasta = dateText(dateFromText(desde).addMonths(1).addDays(-1));
            QCOMPARE(generate(criteria(desde, hasta, 31)).generadas, 1);
            dues << fx->scalar(QStringLiteral("select fecha_siguiente_servicio from servicio_recurrente"))
                        .toDate()
                        .toString(Qt::ISODate);
        }
        // After February's 28th the next due date is 2025-03-31, not 2025-03-28, because the
        // template's day 31 is used again instead of the shortened date.
        QCOMPARE(dues, (QStringList{"2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31"}));
        QCOMPARE(fx->rows(QStringLiteral("select fecha_inicio_estimada from solicitud_servicio order by 1")),
                 (QStringList{"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30"}));
    }

    void theRequestCarriesTheTemplate()
    {
        tmpl(QStringLiteral("3"), 1, QStringLiteral("2026-03-15"), 15, QStringLiteral("4"));
        generate(criteria(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), 15));
        QCOMPARE(fx->rows(QStringLiteral("select codigo_compania, codigo_localidad, codigo_tipo_documento,"
                                         " codigo_projecto, codigo_fase, codigo_status_servicio,"
                                         " codigo_recurso_supervisor, codigo_recurso_tecnico, observacion,"
                                         " ind_autorizado, usr_codigo_crea, fecha_crea, hora_crea"
                                         " from solicitud_servicio")),
                 QStringList{"1|1|SS|2|3|0|3|2|Plantilla 3-1|S|ADMIN|2026-03-10|09:30"});
        // The single generated request took its number from the SS counter, moving it from 100 to
        // 101.
        QCOMPARE(fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where cia_codigo = '01'"
                                           " and loc_codigo = '01' and tdo_codigo = 'SS'"))
                     .toInt(),
                 101);
    }

    void selectionFollowsTheCriteria_data()
    {
        QTest::addColumn<RecurringCriteria>("criteria");
        QTest::addColumn<QStringList>("clients");
        const auto c = [](auto set) {
            RecurringCriteria r = criteria(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), 10);
            set(r);
            return r;
        };
        // Of the six templates the test inserts, client 4's day 20 and client 6's due date
        // 2026-04-01, outside March, leave four.
        QTest::newRow("todos") << c([](auto &) {}) << QStringList{"1", "2", "3", "5"};
        QTest::newRow("quincenal") << c([](auto &x) { x.frecuencia = "3-Quincenal"; }) << QStringList{"2"};
        // A text typed that is no item narrows by its first character.
        QTest::newRow("texto escrito") << c([](auto &x) { x.frecuencia = "Mensual"; }) << QStringList{};
        // Code "4" matches clients 1, 4 and 6, but client 4 has another day and client 6 is not
        // due in March, leaving client 1.
        QTest::newRow("numero escrito") << c([](auto &x) { x.frecuencia = "4"; }) << QStringList{"1"};
        QTest::newRow("cliente") << c([](auto &x) { x.cliente = "3"; }) << QStringList{"3"};
        QTest::newRow("tipo cliente") << c([](auto &x) { x.tipoCliente = "02"; }) << QStringList{"2"};
        QTest::newRow("dia") << c([](auto &x) { x.dia = "20"; }) << QStringList{"4"};
        // With the range ending on 09/03/2026, only clients 1 and 2, due on 2026-03-01 and
        // 2026-03-09, are in range.
        QTest::newRow("hasta") << c([](auto &x) { x.hasta = "09/03/2026"; }) << QStringList{"1", "2"};
        QTest::newRow("tipo documento") << c([](auto &x) { x.tipoDocumento = "SSD"; }) << QStringList{"5"};
    }
    void selectionFollowsTheCriteria()
    {
        QFETCH(RecurringCriteria, criteria);
        QFETCH(QStringList, clients);
        tmpl(QStringLiteral("1"), 1, QStringLiteral("2026-03-01"), 10, QStringLiteral("4"));
        tmpl(QStringLiteral("2"), 1, QStringLiteral("2026-03-09"), 10, QStringLiteral("3"));
        tmpl(QStringLiteral("3"), 1, QStringLiteral("2026-03-31"), 10, QStringLiteral("2"));
        tmpl(QStringLiteral("4"), 1, QStringLiteral("2026-03-20"), 20, QStringLiteral("4"));
        tmpl(QStringLiteral("5"), 1, QStringLiteral("2026-03-20"), 10, QStringLiteral("7"), QStringLiteral("SSD"));
        tmpl(QStringLiteral("6"), 1, QStringLiteral("2026-04-01"), 10, QStringLiteral("4"));
        QStringList found;
        for (const DueTemplate &t : selectDueTemplates(fx->connection(), QStringLiteral("01"), QStringLiteral("01"),
                                                       criteria))
            found << t.cliente;
        QCOMPARE(found, clients);
    }

    void badTypedValuesRefuseBeforeAnyRead_data()
    {
        QTest::addColumn<RecurringCriteria>("criteria");
        QTest::addColumn<QString>("message");
        RecurringCriteria dia = criteria(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), 1);
        dia.dia = QStringLiteral("1 or 1=1");
        QTest::newRow("dia") << dia << "Día: \"1 or 1=1\" no es un número válido.";
        QTest::newRow("desde") << criteria(QStringLiteral("30/02/2026"), QStringLiteral("31/03/2026"), 1)
                               << "'30/02/2026' no es una fecha válida.";
    }
    // Both rows expect a UserError with the exact message shown to the user: a day typed as "1 or
    // 1=1" is not a number, and 30/02/2026 is no real date.
    void badTypedValuesRefuseBeforeAnyRead()
    {
        QFETCH(RecurringCriteria, criteria);
        QFETCH(QString, message);
        try {
            selectDueTemplates(fx->connection(), QStringLiteral("01"), QStringLiteral("01"), criteria);
            QFAIL("accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void anUnknownFrequencyIsSkippedAndCounted()
    {
        tmpl(QStringLiteral("1"), 1, QStringLiteral("2026-03-10"), 10, QStringLiteral("9"));
        tmpl(QStringLiteral("2"), 1, QStringLiteral("2026-03-10"), 10, QStringLiteral("4"));
        const GenerationSummary s = generate(criteria(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), 10));
        QCOMPARE(s.generadas, 1);
        QCOMPARE(s.frecuenciaNoValida, 1);
        // The skipped template takes no number, so client 2's request is 101, and client 1's due
        // date stays at 2026-03-10.
        QCOMPARE(requests(), QStringList{"2|101|2026-03-10|2026-03-10"});
        QCOMPARE(fx->scalar(QStringLiteral("select fecha_siguiente_servicio from servicio_recurrente"
                                           " where codigo_cliente = '1'"))
                     .toDate(),
                 QDate(2026, 3, 10));
        // With one template skipped, the text adds a line with that count; the summary {3, 0, 0}
        // below gives the success sentence alone.
        QCOMPARE(generationSummaryText(s),
                 QStringLiteral("Proceso terminado satisfactoriamente.\n"
                                "Plantillas omitidas por tener una frecuencia no válida: 1."));
        QCOMPARE(generationSummaryText({3, 0, 0}), QStringLiteral("Proceso terminado satisfactoriamente."));
    }

    void aSecondRunOverTheSameSelectionGeneratesNothing()
    {
        for (int n = 1; n <= 3; ++n)
            tmpl(QStringLiteral("1"), n, QStringLiteral("2026-03-10"), 10, QStringLiteral("4"));
        const RecurringCriteria c = criteria(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), 10);
        // Both lists are taken before either run, so the second is stale: it still lists the three
        // templates the first run generates.
        const QList<DueTemplate> first = selectDueTemplates(fx->connection(), "01", "01", c);
        const QList<DueTemplate> second = selectDueTemplates(fx->connection(), "01", "01", c);
        QCOMPARE(generateRecurringServices(fx->connection(), context(10), first).generadas, 3);
        const GenerationSummary s = generateRecurringServices(fx->connection(), context(10), second);
        QCOMPARE(s.generadas, 0);
        // The second run generates none and counts all three as already generated, leaving exactly
        // three requests.
        QCOMPARE(s.yaGeneradas, 3);
        QCOMPARE(requests().size(), 3);
    }

    void aFailureLeavesNothingOfTheRun_data()
    {
        QTest::addColumn<QString>("tipoBaseDatos");
        QTest::addColumn<int>("kept");
        QTest::newRow("una transaccion") << "INTRBASE" << 0;
        // SQL Server keeps each template as it goes.
        QTest::newRow("sql server") << "MSSQL" << 1;
    }
    void aFailureLeavesNothingOfTheRun()
    {
        QFETCH(QString, tipoBaseDatos);
        QFETCH(int, kept);
        // The kept count of 1 for MSSQL shows that client 1's template is generated before client
        // 2's fails.
        tmpl(QStringLiteral("1"), 1, QStringLiteral("2026-03-10"), 10, QStringLiteral("4"));
        // A type without a counter: its number cannot be taken.
        tmpl(QStringLiteral("2"), 1, QStringLiteral("2026-03-10"), 10, QStringLiteral("4"), QStringLiteral("XX"));
        const RecurringCriteria c = criteria(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), 10);
        const QList<DueTemplate> due = selectDueTemplates(fx->connection(), "01", "01", c);
        QVERIFY_THROWS_EXCEPTION(UserError, generateRecurringServices(fx->connection(), context(10, tipoBaseDatos), due));
        // In one transaction (INTRBASE) nothing stays: there is no request, both templates are
        // still due 2026-03-10 and the counter is back at 100. With MSSQL, client 1's request, its
        // moved date and the counter at 101 remain.
        QCOMPARE(requests().size(), kept);
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from servicio_recurrente"
                                           " where fecha_siguiente_servicio = '2026-03-10'"))
                     .toInt(),
                 2 - kept);
        QCOMPARE(fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where cia_codigo = '01'"
                                           " and loc_codigo = '01' and tdo_codigo = 'SS'"))
                     .toInt(),
                 100 + kept);
        // Either way, the failure leaves no transaction open on the connection.
        QVERIFY(!Transaction::isActive(fx->connection()));
    }

    void twoWorkstationsGenerateEachTemplateOnce()
    {
        if (!TestDatabase::postgres())
            QSKIP("one workstation writes at a time on SQLite");
        constexpr int Templates = 40;
        // Forty templates numbered 1 to 40, spread over clients 1 to 7 by 1 + n % 7 (n = 7 gives
        // client 1), all due 2026-03-10 with day 10.
        for (int n = 1; n <= Templates; ++n)
            tmpl(QString::number(1 + n % 7), n, QStringLiteral("2026-03-10"), 10, QStringLiteral("4"));
        const RecurringCriteria c = criteria(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), 10);
        QAtomicInt generated = 0;
        QAtomicInt skipped = 0;
        // Both workstations select the same templates and generate them at the same time on their
        // own connections; onTwoWorkstations returns the failures as text, which must be empty.
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int) {
            const QList<DueTemplate> due = selectDueTemplates(db, "01", "01", c);
            const GenerationSummary s = generateRecurringServices(db, context(10), due);
            generated.fetchAndAddOrdered(s.generadas);
            skipped.fetchAndAddOrdered(s.yaGeneradas);
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
        // The counts from both workstations add up to 40, and there are 40 requests with 40
        // distinct numbers, so no template was generated twice and no number was given twice; the
        // skipped count is gathered but not checked.
        QCOMPARE(generated.loadRelaxed(), Templates);
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from solicitud_servicio")).toInt(), Templates);
        QCOMPARE(fx->scalar(QStringLiteral("select count(distinct numero_solicitud_servicio) from solicitud_servicio"))
                     .toInt(),
                 Templates);
    }
};

QTEST_MAIN(TestRecurringGeneration)
#include "tst_recurring_generation.moc"
