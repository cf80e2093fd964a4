/*
 * Tests the service-request batch functions with no window, against a fresh fixture database for
 * every test. searchServiceRequests lists the requests that an authorization, cancellation,
 * annulment or closing member may act on. processServiceBatch writes that member's change for the
 * marked rows, or throws a UserError whose message the tests compare. The helpers keep the last
 * search's reading of its rows and pass it to the batch with those rows. The tests show a batch
 * refused when a request no longer matches that reading, so a search has to come before each
 * process call.
 */
#include "services/service_process.h"

#include "service_fixture.h"

#include "platform/db/errors.h"

#include <QtTest>

#include <memory>

// Lets ServiceSearchCriteria travel through QVariant, which QTest::addColumn and QFETCH need for
// the criteria column of criteriaNarrowTheList.
Q_DECLARE_METATYPE(ServiceSearchCriteria)

// The service request batches without their window: what each member
// lists, and what an action writes or refuses.
class TestServiceProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> fx;
    // Each search overwrites this list, and process hands it to processServiceBatch beside the
    // rows, so a batch must use the rows of the search that filled it; entry i belongs to row i.
    QList<QList<QVariant>> read; // the last search's reading of its rows

    const ServiceProcessMember &member(ServiceProcessKind kind) { return serviceProcessMember(kind); }

    QList<QStringList> search(ServiceProcessKind kind, const ServiceSearchCriteria &c = {})
    {
        // Passes "01" as both leading keys, matching the fixture's requests, and Clock::today() as
        // the day; default criteria narrow nothing, so only the member's own rules decide what is
        // listed.
        const ServiceSearchResult r = searchServiceRequests(fx->connection(), member(kind), QStringLiteral("01"),
                                                            QStringLiteral("01"), c, Clock::today());
        // Stored before returning, so readText and process see the reading of exactly these rows.
        read = r.read;
        return r.rows;
    }

    // The first listed request as read, value by value.
    QString readText() const
    {
        QStringList values;
        // value(0) yields an empty list when nothing was listed, so the text is then empty; nulls
        // print as "null" and dates in ISO form, so the expectation does not depend on the locale.
        for (const QVariant &v : read.value(0))
            values << (v.isNull()                         ? QStringLiteral("null")
                       : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                        : v.toString());
        // Joined with "|": in "01|01|SS|2|…" the fourth value, index 3, is the request number.
        return values.join(u'|');
    }

    // Reduces each listed row to its number cell, so an expectation reads as a list of request
    // numbers; value() gives an empty string for a row too short to have that cell.
    static QStringList numbers(const QList<QStringList> &rows)
    {
        QStringList out;
        for (const QStringList &r : rows)
            out << r.value(ServiceGrid::Numero);
        return out;
    }

    QList<int> process(ServiceProcessKind kind, const QList<QStringList> &rows)
    {
        // Processes as user "ADMIN" at Clock::now() with the last search's reading; the tests
        // expect back the positions of the processed rows, e.g. {1} when only the second row was
        // marked.
        return processServiceBatch(fx->connection(), member(kind), QStringLiteral("01"), QStringLiteral("ADMIN"),
                                   Clock::now(), rows, read);
    }

    // Turns a UserError into its message and a batch that went through into an empty string; any
    // other exception escapes and fails the test.
    QString refusal(ServiceProcessKind kind, const QList<QStringList> &rows)
    {
        try {
            process(kind, rows);
        } catch (const UserError &e) {
            return e.message();
        }
        return {};
    }

    QString statuses() const
    {
        // Gives "number|status" pairs in number order, space-joined, e.g. "1|0 2|0 3|0" for three
        // untouched new requests, so one comparison proves that a whole batch wrote nothing.
        return fx->rows(QStringLiteral("select numero_solicitud_servicio, codigo_status_servicio from solicitud_servicio"
                                       " order by numero_solicitud_servicio"))
            .join(u' ');
    }

    // An authorization row as a clerk leaves it: selected, with a date and a technician.
    static QStringList authorized(QStringList row, const QString &fecha, const QString &tecnico)
    {
        // The row arrives by value, so the caller's list changes only when the result is assigned
        // back into it.
        row[ServiceGrid::Seleccion] = ServiceGrid::Marca;
        row[ServiceGrid::FechaInicio] = fecha;
        row[ServiceGrid::Tecnico] = tecnico;
        return row;
    }

private Q_SLOTS:
    // A new fixture for each test function and each data row, so requests inserted in one never
    // show in another; cleanup destroys it.
    void init() { fx = std::make_unique<ServiceFixture>(); }
    void cleanup() { fx.reset(); }

    void membersListTheirStatuses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reasignar");
        QTest::addColumn<QStringList>("listed");
        using K = ServiceProcessKind;
        // 1: new; 2: authorized; 3: generated (new, flagged authorized);
        // 4: new without project; 5: authorized without project; 6: closed;
        // 7: new, other location.
        QTest::newRow("autorizacion") << int(K::Autorizacion) << false << QStringList{"1", "4"};
        // Reassignment widens authorization to the authorized or flagged requests 2, 3 and 5; the
        // closed request 6 and request 7 at the other location stay out in every row.
        QTest::newRow("reasignar") << int(K::Autorizacion) << true << QStringList{"1", "2", "3", "4", "5"};
        // Plain authorization took 1 and 4 but not 3, new yet flagged; cancellation takes only 2,
        // the authorized request with a project.
        QTest::newRow("cancelacion") << int(K::Cancelacion) << false << QStringList{"2"};
        // Annulment takes the new requests 1 and 3 but not 4, the new one without a project.
        QTest::newRow("anulacion") << int(K::Anulacion) << false << QStringList{"1", "3"};
        // Closing takes both authorized requests, 2 and 5, with or without a project.
        QTest::newRow("cierre") << int(K::Cierre) << false << QStringList{"2", "5"};
    }
    void membersListTheirStatuses()
    {
        QFETCH(int, kind);
        QFETCH(bool, reasignar);
        QFETCH(QStringList, listed);
        // One request per case named in the data function's comment; after the number come the
        // status, the flag, the project (a null QVariant for none), a date and a location, as
        // those cases use them.
        fx->request(1, 0);
        fx->request(2, 1, QStringLiteral("S"));
        fx->request(3, 0, QStringLiteral("S"));
        fx->request(4, 0, QStringLiteral("N"), QVariant());
        fx->request(5, 1, QStringLiteral("S"), QVariant());
        fx->request(6, 2, QStringLiteral("S"));
        // Request 7 sits at location "02" while the search asks for "01".
        fx->request(7, 0, QStringLiteral("N"), 1, QStringLiteral("2026-03-05"), QStringLiteral("02"));
        ServiceSearchCriteria c;
        c.reasignar = reasignar;
        const QList<QStringList> rows = search(ServiceProcessKind(kind), c);
        QCOMPARE(numbers(rows), listed);
        // The grid shows the member's columns; the key, the listed status and
        // the columns the actions write ride along beside each row, as read.
        QCOMPARE(read.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Each grid row has exactly one cell per heading of its member, so a member with fewer
            // headings gives shorter rows.
            QCOMPARE(rows[i].size(), member(ServiceProcessKind(kind)).headings.size());
            // Index 3 of each reading is the request number, which ties every reading to the grid
            // row beside it.
            QCOMPARE(read[i].value(3).toString(), rows[i].value(ServiceGrid::Numero));
        }
    }

    void rowsShowWhatEachMemberShows()
    {
        // One authorized, flagged request, which both closing and cancellation list.
        fx->request(2, 1, QStringLiteral("S"));
        // Beside the cells, the request as read: its key, its status and the
        // columns the actions write, nulls as nulls.
        const QString asRead = "01|01|SS|2|1|S|2026-03-06|null|null|null|null";
        // value(0) turns a missing row into an empty one, so an empty listing fails the comparison
        // instead of indexing out of range.
        const QStringList cierre = search(ServiceProcessKind::Cierre).value(0);
        // Closing's cells: empty selection, type, number, start date, end date, two empty hour
        // cells, then two descriptive texts; cancellation keeps a single date.
        QCOMPARE(cierre, (QStringList{"", "SS", "2", "06/03/2026", "10/03/2026", "", "",
                                      "Ventanas corredizas residencia Rodríguez", "María Rodríguez Peña"}));
        QCOMPARE(readText(), asRead);
        const QStringList cancelacion = search(ServiceProcessKind::Cancelacion).value(0);
        QCOMPARE(cancelacion, (QStringList{"", "SS", "2", "05/03/2026", "Ventanas corredizas residencia Rodríguez",
                                           "María Rodríguez Peña"}));
        // The reading is the same for both members even though their cells differ.
        QCOMPARE(readText(), asRead);
    }

    void criteriaNarrowTheList_data()
    {
        QTest::addColumn<ServiceSearchCriteria>("criteria");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("refusal");
        // Applies a setter lambda to a default ServiceSearchCriteria, so each row states only the
        // field it narrows.
        const auto c = [](auto set) {
            ServiceSearchCriteria criteria;
            set(criteria);
            return criteria;
        };
        // Unnarrowed, annulment lists all three new requests.
        QTest::newRow("todo") << ServiceSearchCriteria{} << QStringList{"1", "8", "12"} << QString();
        // The space before 8 is ignored and the lower bound is inclusive, so 8 and 12 stay.
        QTest::newRow("desde 8") << c([](auto &x) { x.numeroDesde = " 8"; }) << QStringList{"8", "12"} << QString();
        // Numbers compare as numbers: "12" is above "8".
        QTest::newRow("hasta 9") << c([](auto &x) { x.numeroHasta = "9"; }) << QStringList{"1", "8"} << QString();
        // Day-first dates are taken with or without leading zeros; the range holds request 8's
        // day, the 4th, while 1 falls on the 1st and 12 on the 5th.
        QTest::newRow("fechas") << c([](auto &x) {
            x.fechaDesde = "02/03/2026";
            x.fechaHasta = "4/3/2026";
        }) << QStringList{"8"} << QString();
        // The project compares as a number, so "2" and "02" both find request 12, the only one
        // under project 2.
        QTest::newRow("projecto 2") << c([](auto &x) { x.proyecto = "2"; }) << QStringList{"12"} << QString();
        QTest::newRow("projecto 02") << c([](auto &x) { x.proyecto = "02"; }) << QStringList{"12"} << QString();
        // Client 1 lists all three and client 2 none, so every request here belongs to client 1.
        QTest::newRow("cliente") << c([](auto &x) { x.cliente = "1"; }) << QStringList{"1", "8", "12"} << QString();
        QTest::newRow("otro cliente") << c([](auto &x) { x.cliente = "2"; }) << QStringList{} << QString();
        // A document type other than the requests' "SS" lists nothing, with no refusal.
        QTest::newRow("tipo") << c([](auto &x) { x.tipoDocumento = "SSD"; }) << QStringList{} << QString();
        // A project that is no number is refused with a message quoting it as typed, and nothing
        // is listed.
        QTest::newRow("projecto no numerico")
            << c([](auto &x) { x.proyecto = "1 or 1=1"; }) << QStringList{}
            << QStringLiteral("Projecto: \"1 or 1=1\" no es un código numérico válido.");
        // A day the month does not have is refused with the text as typed.
        QTest::newRow("fecha no valida") << c([](auto &x) { x.fechaDesde = "31/02/2026"; }) << QStringList{}
                                         << QStringLiteral("'31/02/2026' no es una fecha válida.");
    }
    void criteriaNarrowTheList()
    {
        QFETCH(ServiceSearchCriteria, criteria);
        QFETCH(QStringList, listed);
        QFETCH(QString, refusal);
        // Three new requests on three days, 12 under project 2, so each criterion removes a
        // different subset.
        fx->request(1, 0, QStringLiteral("N"), 1, QStringLiteral("2026-03-01"));
        fx->request(8, 0, QStringLiteral("N"), 1, QStringLiteral("2026-03-04"));
        fx->request(12, 0, QStringLiteral("N"), 2, QStringLiteral("2026-03-05"));
        // A row without a refusal must list and not throw. A row with one must throw before
        // QVERIFY. So an expected refusal that never comes fails there, and an unexpected one
        // fails the comparison against an empty string.
        try {
            QCOMPARE(numbers(search(ServiceProcessKind::Anulacion, criteria)), listed);
            QVERIFY(refusal.isEmpty());
        } catch (const UserError &e) {
            QCOMPARE(e.message(), refusal);
        }
    }

    void aListedProjectThatIsGoneStopsTheList()
    {
        fx->request(1, 0);
        // Request 2 names project 99, which the fixture does not hold, as the stop text shows.
        fx->request(2, 0, QStringLiteral("N"), 99);
        fx->request(3, 0);
        // Called directly rather than through search, so the result's stop text can be read.
        const ServiceSearchResult r =
            searchServiceRequests(fx->connection(), member(ServiceProcessKind::Autorizacion), "01", "01", {},
                                  Clock::today());
        // Listing halts at request 2 without an exception: request 1 before it is kept, and
        // request 3 after it is never reached.
        QCOMPARE(numbers(r.rows), QStringList{"1"});
        // The reason travels back in the result's stop field, beside the rows gathered so far.
        QCOMPARE(r.stop, QStringLiteral("Projecto no encontrado."));
    }

    void authorizationWritesDateTechnicianAndStamp()
    {
        fx->request(1, 0);
        fx->request(2, 0);
        QList<QStringList> rows = search(ServiceProcessKind::Autorizacion);
        // Only the second row is marked, with a date and technician 2.
        rows[1] = authorized(rows[1], QStringLiteral("12/03/2026"), QStringLiteral("2"));
        QCOMPARE(process(ServiceProcessKind::Autorizacion, rows), QList<int>{1});
        // Request 2 gets status 1, flag S, the ISO date, technician 2, the user and the clock's
        // date and time; request 1 keeps status 0 and every stamp null.
        QCOMPARE(fx->rows(QStringLiteral("select numero_solicitud_servicio, codigo_status_servicio, ind_autorizado,"
                                         " fecha_inicio, codigo_recurso_tecnico, usr_codigo_autoriza, fecha_autoriza,"
                                         " hora_autoriza from solicitud_servicio order by 1")),
                 (QStringList{"1|0|N|null|null|null|null|null", "2|1|S|2026-03-12|2|ADMIN|2026-03-10|09:30:15"}));
    }

    void aFailedCheckWritesNothing_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("tecnico");
        QTest::addColumn<QString>("message");
        // The message names the request.
        QTest::newRow("sin fecha") << "" << "2" << "Solicitud SS-2: Debe especificar una fecha";
        // A technician of a single space counts as none at all.
        QTest::newRow("sin tecnico") << "12/03/2026" << " " << "Solicitud SS-2: Debe especificar un tecnico";
        QTest::newRow("fecha imposible") << "31/02/2026" << "2" << "Solicitud SS-2: '31/02/2026' no es una fecha válida.";
        // A code that is more than digits is refused, quoted as typed.
        QTest::newRow("tecnico no numerico") << "12/03/2026" << "2; drop"
                                             << "Solicitud SS-2: \"2; drop\" no es un código de técnico válido.";
        // A numeric code with no technician behind it.
        QTest::newRow("tecnico inexistente") << "12/03/2026" << "99" << "Solicitud SS-2: El técnico 99 no existe.";
    }
    void aFailedCheckWritesNothing()
    {
        QFETCH(QString, fecha);
        QFETCH(QString, tecnico);
        QFETCH(QString, message);
        // Three new requests; only the middle row carries this case's fault.
        fx->request(1, 0);
        fx->request(2, 0);
        fx->request(3, 0);
        QList<QStringList> rows = search(ServiceProcessKind::Autorizacion);
        // The rows after the faulty one are visited first, and still nothing stays.
        rows[0] = authorized(rows[0], QStringLiteral("12/03/2026"), QStringLiteral("1"));
        rows[1] = authorized(rows[1], fecha, tecnico);
        rows[2] = authorized(rows[2], QStringLiteral("12/03/2026"), QStringLiteral("1"));
        QCOMPARE(refusal(ServiceProcessKind::Autorizacion, rows), message);
        // All three stay at status 0, so the valid first and third rows were not written either:
        // the batch stands or falls as a whole.
        QCOMPARE(statuses(), QStringLiteral("1|0 2|0 3|0"));
    }

    // Another workstation moves request 2 on meanwhile: to another status,
    // or to the very status the batch gives it, with its own stamp. The
    // batch is refused and every request stays as that workstation left it.
    void aRequestChangedSinceTheSearchRefusesTheBatch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("listed"); // the status the requests are listed with
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("stamp"); // the batch's own stamp
        QTest::addColumn<QString>("after"); // number, status, stamp
        using K = ServiceProcessKind;
        // Request 2 is closed elsewhere, status 2, between this cancellation's search and its
        // batch.
        QTest::newRow("closed, then cancelled")
            << int(K::Cancelacion) << 1 << "codigo_status_servicio = 2, usr_codigo_cierre = 'OTRO'"
            << "usr_codigo_cancela" << "1|1|null 2|2|null 3|1|null";
        // Request 2 reaches status 3 elsewhere, stamped "OTRO", the very status this cancellation
        // gives; the batch is still refused and the other stamp survives.
        QTest::newRow("cancelled there, then here")
            << int(K::Cancelacion) << 1 << "codigo_status_servicio = 3, usr_codigo_cancela = 'OTRO'"
            << "usr_codigo_cancela" << "1|1|null 2|3|OTRO 3|1|null";
        // The same for annulment, status 4, from requests listed at 0.
        QTest::newRow("annulled there, then here")
            << int(K::Anulacion) << 0 << "codigo_status_servicio = 4, usr_codigo_anula = 'OTRO'"
            << "usr_codigo_anula" << "1|0|null 2|4|OTRO 3|0|null";
    }

    void aRequestChangedSinceTheSearchRefusesTheBatch()
    {
        QFETCH(int, kind);
        QFETCH(int, listed);
        QFETCH(QString, change);
        QFETCH(QString, stamp);
        QFETCH(QString, after);
        // Three requests at the listed status, flagged S, so each member lists all three.
        for (int numero = 1; numero <= 3; ++numero)
            fx->request(numero, listed, QStringLiteral("S"));
        QList<QStringList> rows = search(ServiceProcessKind(kind));
        QCOMPARE(rows.size(), 3);
        // Every row is marked, so request 2's change alone decides the outcome.
        for (QStringList &r : rows)
            r[ServiceGrid::Seleccion] = ServiceGrid::Marca;
        // The change stands in for the other workstation, made after the reading was taken;
        // requests 1 and 3 stay as read.
        fx->exec(QStringLiteral("update solicitud_servicio set %1 where numero_solicitud_servicio = 2").arg(change));
        QCOMPARE(refusal(ServiceProcessKind(kind), rows),
                 QStringLiteral("La solicitud SS-2 fue modificada por otro usuario después de la búsqueda."
                                " Búsquela de nuevo."));
        // The batch's own stamp column stays null on 1 and 3, proving neither was written before
        // the refusal.
        QCOMPARE(fx->rows(QStringLiteral("select numero_solicitud_servicio, codigo_status_servicio, %1"
                                         " from solicitud_servicio order by numero_solicitud_servicio")
                              .arg(stamp))
                     .join(u' '),
                 after);
    }

    void aReassignmentMadeSinceTheSearchIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("change");
        // Only the technician or the start date changes while the status stays 1, so the check
        // covers those columns and not the status alone.
        QTest::newRow("tecnico") << "codigo_recurso_tecnico = 2";
        QTest::newRow("fecha") << "fecha_inicio = '2026-03-20'";
    }
    void aReassignmentMadeSinceTheSearchIsNotWrittenOver()
    {
        QFETCH(QString, change);
        fx->request(1, 1, QStringLiteral("S"));
        // An earlier date and technician 1 are set on the only request before the search, so the
        // later change differs from what is read.
        fx->exec(QStringLiteral("update solicitud_servicio set fecha_inicio = '2026-03-11', codigo_recurso_tecnico = 1"));
        ServiceSearchCriteria c;
        // Reassignment lists the request even though it is already authorized.
        c.reasignar = true;
        QList<QStringList> rows = search(ServiceProcessKind::Autorizacion, c);
        rows[0] = authorized(rows[0], QStringLiteral("12/03/2026"), QStringLiteral("1"));
        // Another workstation reassigns the request meanwhile; its status stays.
        fx->exec(QStringLiteral("update solicitud_servicio set ") + change);
        // Taken after the other workstation's change, so the comparison below proves the refused
        // batch left that change in place.
        const QString before = fx->rows(QStringLiteral("select fecha_inicio, codigo_recurso_tecnico from solicitud_servicio")).join(u' ');
        QCOMPARE(refusal(ServiceProcessKind::Autorizacion, rows),
                 QStringLiteral("La solicitud SS-1 fue modificada por otro usuario después de la búsqueda."
                                " Búsquela de nuevo."));
        QCOMPARE(fx->rows(QStringLiteral("select fecha_inicio, codigo_recurso_tecnico from solicitud_servicio")).join(u' '),
                 before);
        // Listed again, the reassignment goes through.
        rows = search(ServiceProcessKind::Autorizacion, c);
        // The new search read the changed values, so the same marking now passes and writes its
        // own date and technician 1.
        rows[0] = authorized(rows[0], QStringLiteral("12/03/2026"), QStringLiteral("1"));
        QCOMPARE(process(ServiceProcessKind::Autorizacion, rows), QList<int>{0});
        QCOMPARE(fx->rows(QStringLiteral("select fecha_inicio, codigo_recurso_tecnico from solicitud_servicio")),
                 QStringList{"2026-03-12|1"});
    }

    void aClosingTypedSinceTheSearchIsNotWrittenOver()
    {
        fx->request(1, 1, QStringLiteral("S"));
        QList<QStringList> rows = search(ServiceProcessKind::Cierre);
        rows[0][ServiceGrid::Seleccion] = ServiceGrid::Marca;
        // Marked, with hours typed into the grid that differ from the ones the other window then
        // stores.
        rows[0][ServiceGrid::HoraInicio] = QStringLiteral("08:00");
        rows[0][ServiceGrid::HoraFin] = QStringLiteral("10:00");
        // The administration window stores the hours meanwhile.
        fx->exec(QStringLiteral("update solicitud_servicio set hora_inicio = '09:00', hora_fin = '11:00'"));
        // Only that a refusal came is checked, not its wording.
        QVERIFY(!refusal(ServiceProcessKind::Cierre, rows).isEmpty());
        // Still status 1, with the administration window's hours intact.
        QCOMPARE(fx->rows(QStringLiteral("select codigo_status_servicio, hora_inicio, hora_fin from solicitud_servicio")),
                 QStringList{"1|09:00|11:00"});
    }

    void closingWritesEndDateAndHoursOnly()
    {
        fx->request(1, 1, QStringLiteral("S"));
        QList<QStringList> rows = search(ServiceProcessKind::Cierre);
        rows[0][ServiceGrid::Seleccion] = ServiceGrid::Marca;
        rows[0][ServiceGrid::FechaInicio] = QStringLiteral("01/01/2000"); // shown only
        rows[0][ServiceGrid::FechaFin] = QStringLiteral("11/03/2026");
        // "8:00" typed without a leading zero.
        rows[0][ServiceGrid::HoraInicio] = QStringLiteral("8:00");
        rows[0][ServiceGrid::HoraFin] = QStringLiteral("16:30");
        QCOMPARE(process(ServiceProcessKind::Cierre, rows), QList<int>{0});
        // Status 2 with the typed end date, hours stored as "08:00" and "16:30", the stored start
        // date untouched by its cell, and the closing user and clock stamp.
        QCOMPARE(fx->rows(QStringLiteral("select codigo_status_servicio, fecha_inicio, fecha_fin, hora_inicio, hora_fin,"
                                         " usr_codigo_cierre, fecha_cierre, hora_cierre, cantidad_estimada,"
                                         " cantidad_ejecutada from solicitud_servicio")),
                 QStringList{"2|2026-03-06|2026-03-11|08:00|16:30|ADMIN|2026-03-10|09:30:15|2|2"});
    }

    void closingChecksItsCells_data()
    {
        QTest::addColumn<int>("blank");
        QTest::addColumn<QString>("message");
        // Each row clears one of closing's three required cells.
        QTest::newRow("fecha fin") << ServiceGrid::FechaFin << "Solicitud SS-1: La fecha fin no puede estar en blanco.";
        QTest::newRow("hora inicio") << ServiceGrid::HoraInicio
                                     << "Solicitud SS-1: La Hora de inicio no puede estar en blanco.";
        QTest::newRow("hora fin") << ServiceGrid::HoraFin << "Solicitud SS-1: La Hora de Fin no puede estar en blanco.";
    }
    void closingChecksItsCells()
    {
        QFETCH(int, blank);
        QFETCH(QString, message);
        fx->request(1, 1, QStringLiteral("S"));
        QList<QStringList> rows = search(ServiceProcessKind::Cierre);
        rows[0][ServiceGrid::Seleccion] = ServiceGrid::Marca;
        // Both hours filled, so the cell this row clears is the only thing missing.
        rows[0][ServiceGrid::HoraInicio] = QStringLiteral("08:00");
        rows[0][ServiceGrid::HoraFin] = QStringLiteral("09:00");
        // blank carries a ServiceGrid column index as an int.
        rows[0][blank].clear();
        QCOMPARE(refusal(ServiceProcessKind::Cierre, rows), message);
        // Still status 1: nothing was written.
        QCOMPARE(statuses(), QStringLiteral("1|1"));
    }

    void cancellationAndAnnulmentStampTheirColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("expected");
        // Cancellation moves an authorized request, status 1, to 3; annulment moves a new one,
        // status 0, to 4; each stamps its own user, date and time columns.
        QTest::newRow("cancelacion") << int(ServiceProcessKind::Cancelacion) << 1
                                     << "usr_codigo_cancela, fecha_cancela, hora_cancela"
                                     << "3|ADMIN|2026-03-10|09:30:15";
        QTest::newRow("anulacion") << int(ServiceProcessKind::Anulacion) << 0
                                   << "usr_codigo_anula, fecha_anula, hora_anula" << "4|ADMIN|2026-03-10|09:30:15";
    }
    void cancellationAndAnnulmentStampTheirColumns()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(QString, stamp);
        QFETCH(QString, expected);
        // Flagged S so that both members list the request.
        fx->request(1, from, QStringLiteral("S"));
        QList<QStringList> rows = search(ServiceProcessKind(kind));
        rows[0][ServiceGrid::Seleccion] = ServiceGrid::Marca;
        // The returned positions are not checked here, only the written columns.
        process(ServiceProcessKind(kind), rows);
        QCOMPARE(fx->rows(QStringLiteral("select codigo_status_servicio, %1 from solicitud_servicio").arg(stamp)),
                 QStringList{expected});
    }

    void aBatchWithoutSelectionSaysSo()
    {
        fx->request(1, 0);
        QList<QStringList> rows = search(ServiceProcessKind::Anulacion);
        // Any selection text other than the mark counts as not chosen.
        rows[0][ServiceGrid::Seleccion] = QStringLiteral("x");
        // The emptied last row left after a batch names no request.
        rows << QStringList{ServiceGrid::Marca, "", "", "", "", "", ""};
        // Neither row counts, so the batch answers NadaSeleccionado and request 1 stays at 0.
        QCOMPARE(refusal(ServiceProcessKind::Anulacion, rows), ServiceProcessText::NadaSeleccionado);
        QCOMPARE(statuses(), QStringLiteral("1|0"));
    }
};

// Creates the application object and runs every private slot, each data row separately.
QTEST_MAIN(TestServiceProcess)
#include "tst_service_process.moc"
