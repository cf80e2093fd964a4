/*
 * Exercises the service-request editor and its free helpers against a fresh demo database, with
 * the clock fixed at 2 June 2025 10:45:30. Each test builds a RequestsFixture in init and drops it
 * in cleanup, so no test sees another test's rows or counter changes. Tests drive a
 * ServiceRequestEditor the way the window does: newRequest or moveTo, then field writes through
 * types, the leave hooks and post. They then read the stored row, its material lines and the SS
 * counter back with plain SQL. A message stub records every text shown and answers queued
 * questions.
 */
#include "datafixture.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "services/service_request.h"

#include <QTest>

#include <memory>

namespace {

// Every stamped value below comes from this instant: dates become 2025-06-02, the creation hour
// keeps 10:45:30, and the closing and start hours become 10:45 with the seconds dropped.
const QDateTime Ahora(QDate(2025, 6, 2), QTime(10, 45, 30));

// The demo company at its main office, with the clock fixed.
struct RequestsFixture : DataFixture
{
    const FixedClock clock{Ahora}; // fixed once the demo is loaded

    // Logs the session in as ADMIN with resource 0; firstSave expects usr_codigo_crea to be ADMIN
    // from here, and the hand-over test overrides RecursoUsuario per row.
    RequestsFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        Session &s = session();
        s.UsrCodigo = QStringLiteral("ADMIN");
        s.RecursoUsuario = 0;
    }

    // Returns the last number taken for type SS at company 01, location 01. A save of an SS
    // request is expected to raise it by one, so tests read it before and after.
    int counter() const
    {
        return scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where cia_codigo = '01'"
                                     " and loc_codigo = '01' and tdo_codigo = 'SS'"))
            .toInt();
    }
    // Reads the chosen columns of one request in company 01, location 01. The column list is
    // spliced in unquoted as %1. Results are compared as pipe-joined rows in which a null shows as
    // null.
    QStringList request(const QString &tdo, int numero, const QString &columns) const
    {
        return rows(QStringLiteral("select %1 from solicitud_servicio where codigo_compania = '01'"
                                   " and codigo_localidad = '01' and codigo_tipo_documento = '%2'"
                                   " and numero_solicitud_servicio = %3")
                        .arg(columns, tdo)
                        .arg(numero));
    }
    // Returns the material lines of one SS request in item order, with the seven columns that
    // firstSave compares; an empty list means the request has no lines.
    QStringList lines(int numero) const
    {
        return rows(QStringLiteral("select item, codigo_articulo, cantidad, costo_unitario, costo_total,"
                                   " cantidad_solicitada, cantidad_pendiente_solicitar from solicitud_servicio_material"
                                   " where codigo_compania = '01' and codigo_localidad = '01'"
                                   " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = %1 order by item")
                        .arg(numero));
    }
};

// What a clerk types, field by field, as the window's controls write it.
void types(Dataset &ds, const QString &field, const QVariant &value)
{
    // Calls edit() only when the dataset is not already editing, so several fields typed into one
    // record share a single edit() call, as on screen.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(field, value);
}

// Scans the loaded rows for the type and number and makes that row current. Returns false when the
// row is not listed, so callers wrap the call in QVERIFY.
bool moveTo(Dataset &ds, const QString &tdo, int numero)
{
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("codigo_tipo_documento")).toString() == tdo
            && ds.valueAt(i, QStringLiteral("numero_solicitud_servicio")).toInt() == numero) {
            ds.moveTo(i);
            return true;
        }
    return false;
}

} // namespace

// Editors are local to each test, so they are destroyed at the end of the test, before cleanup
// drops the fixture and its database.
class TestServiceRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<RequestsFixture> fx;

    // Opens an editor on the fixture's connection. administracion selects the administration
    // window's rules, which the tests expect to edit closed or printed requests without questions
    // and to refuse new requests.
    std::unique_ptr<ServiceRequestEditor> editor(bool administracion = false)
    {
        auto e = std::make_unique<ServiceRequestEditor>(fx->connection(), ServiceRequestEditor::Options{administracion});
        e->open();
        return e;
    }

private Q_SLOTS:
    // A new fixture per test reloads the demo data, so request 41 and the counters start the same
    // in every test.
    void init()
    {
        fx = std::make_unique<RequestsFixture>();
    }
    void cleanup() { fx.reset(); }

    void warrantyFlag_data()
    {
        QTest::addColumn<QVariant>("fin");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QString>("flag");
        // The flag stays S up to 00:00 of the warranty's last day and turns N from 00:01. With fin
        // 2025-05-10, 23:59 on the 9th and 00:00 on the 10th give S, while 00:01 on the 10th gives
        // N. A null date gives N.
        const QDate fin(2025, 5, 10);
        QTest::newRow("the day before") << QVariant(fin) << QDateTime(fin.addDays(-1), QTime(23, 59)) << "S";
        QTest::newRow("the very start of the day") << QVariant(fin) << QDateTime(fin, QTime(0, 0)) << "S";
        QTest::newRow("a minute into the day") << QVariant(fin) << QDateTime(fin, QTime(0, 1)) << "N";
        QTest::newRow("the day after") << QVariant(fin) << QDateTime(fin.addDays(1), QTime(8, 0)) << "N";
        QTest::newRow("no warranty date") << QVariant() << QDateTime(fin, QTime(0, 0)) << "N";
    }
    void warrantyFlag()
    {
        QFETCH(QVariant, fin);
        QFETCH(QDateTime, ahora);
        QFETCH(QString, flag);
        QCOMPARE(::warrantyFlag(fin, ahora), flag);
    }

    // An end before its start is refused, naming both hours (with their
    // dates when both are given); an end at the start, or at midnight of the
    // start's day, or a blank hour, is not.
    void endBeforeStart_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QDate>("fechaInicio");
        QTest::addColumn<QDate>("fechaFin");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // Dates count only when the end date is given. 22:00 on the 20th to 01:30 on the 21st
        // passes, while 11:30 on the 19th is refused even though its hour is later. A blank or
        // whitespace-only hour skips the check.
        const QDate dia(2025, 3, 20);
        QTest::newRow("a minute before")
            << "09:00" << "08:59" << dia << dia
            << "La hora fin 08:59 del 20/03/2025 es anterior a la hora inicio 09:00 del 20/03/2025.";
        QTest::newRow("at the start") << "09:00" << "09:00" << dia << dia << "";
        QTest::newRow("midnight of the day") << "09:00" << "00:00" << dia << dia << "";
        QTest::newRow("the day before, later hour")
            << "09:00" << "11:30" << dia << dia.addDays(-1)
            << "La hora fin 11:30 del 19/03/2025 es anterior a la hora inicio 09:00 del 20/03/2025.";
        QTest::newRow("the next day, earlier hour") << "22:00" << "01:30" << dia << dia.addDays(1) << "";
        QTest::newRow("no end date: the hours alone")
            << "09:00" << "07:05" << dia << QDate() << "La hora fin 07:05 es anterior a la hora inicio 09:00.";
        QTest::newRow("no end hour") << "09:00" << "" << dia << dia << "";
        QTest::newRow("no start hour") << " " << "07:05" << dia << dia << "";
    }
    void endBeforeStart()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fin);
        QFETCH(QDate, fechaInicio);
        QFETCH(QDate, fechaFin);
        QFETCH(QString, refusal);
        // Stays empty unless refuseEndBeforeStart throws UserError, so an accepted row compares
        // equal to its empty refusal column.
        QString refused;
        try {
            refuseEndBeforeStart(inicio, fin, fechaInicio, fechaFin);
        } catch (const UserError &e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
    }

    // The number shown while typing is a preview; the save takes the
    // counter's number then, and the project's materials of every phase
    // become lines 1, 2, 3...
    void firstSaveTakesTheNumberAndCopiesTheMaterials()
    {
        auto e = editor();
        Dataset &ds = e->solicitud();
        // Worked numbers: with the counter at taken, the preview shows taken+1. The other
        // workstation then lifts the counter to taken+2, so post takes taken+3 and the counter
        // ends there, not at the preview.
        const int taken = fx->counter();
        e->newRequest();
        QCOMPARE(ds.text("codigo_tipo_documento"), QStringLiteral("SS"));
        QCOMPARE(ds.integer("numero_solicitud_servicio"), taken + 1); // the preview
        // Leaving the project box returns project 1's description and fills codigo_cliente and
        // codigo_recurso_supervisor from that project.
        types(ds, "codigo_projecto", 1);
        QCOMPARE(e->leaveProject(), QStringLiteral("Ventanas corredizas residencia Rodríguez"));
        QCOMPARE(ds.text("codigo_cliente"), QStringLiteral("1"));
        QCOMPARE(ds.integer("codigo_recurso_supervisor"), 3);
        // Another workstation takes two numbers meanwhile.
        fx->exec("update secuencia_documentos_loc set tdo_secuencia = tdo_secuencia + 2 where cia_codigo = '01'"
                 " and loc_codigo = '01' and tdo_codigo = 'SS'");
        ds.post();

        const int numero = taken + 3;
        QCOMPARE(ds.integer("numero_solicitud_servicio"), numero);
        QCOMPARE(fx->counter(), numero);
        QCOMPARE(fx->request("SS", numero, "codigo_status_servicio, ind_autorizado, ind_impreso, usr_codigo_crea, hora_crea,"
                                      " codigo_projecto"),
                 QStringList{"0|N|N|ADMIN|10:45:30|1"});
        // Project 1's materials become items 1 to 5, with costo_total equal to cantidad times
        // costo_unitario (for example 4 × 1210 = 4840). The requested and pending quantities both
        // start at 0.
        QCOMPARE(fx->lines(numero), (QStringList{"1|AL-001|4|1210|4840|0|0", "2|CR-001|36|82|2952|0|0",
                                             "3|AC-001|8|41|328|0|0", "4|AC-002|3|92|276|0|0",
                                             "5|AC-003|1|425|425|0|0"}));
        // A later edit copies nothing again.
        types(ds, "contacto", "Sra. Rodríguez");
        ds.post();
        QCOMPARE(fx->lines(numero).size(), 5);
    }

    void requestWithoutProjectGetsNoLine()
    {
        auto e = editor();
        Dataset &ds = e->solicitud();
        e->newRequest();
        types(ds, "observacion", "Visita de cortesía");
        ds.post();
        // With no other workstation involved, the saved number equals the counter read after the
        // save.
        const int numero = fx->counter();
        QCOMPARE(fx->request("SS", numero, "observacion"), QStringList{"Visita de cortesía"});
        QVERIFY(fx->lines(numero).isEmpty());
    }

    // One refused line: no request, no line and the counter as it was; the
    // clerk's request stays on screen to be saved again.
    void refusedLineLeavesNothing()
    {
        // Each article once per company: the project's last material collides
        // with a line already stored.
        fx->exec("delete from solicitud_servicio_material");
        // Project 1's fifth material is AC-003. Because this index is unique on company and
        // article, inserting the fifth line collides with the stored location-02 line.
        fx->exec("create unique index ux_una_vez on solicitud_servicio_material (codigo_compania, codigo_articulo)");
        fx->exec("insert into solicitud_servicio_material (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                 " numero_solicitud_servicio, item, codigo_articulo) values ('01', '02', 'SS', 1, 1, 'AC-003')");
        const int counter = fx->counter();
        const int stored = fx->scalar("select count(*) from solicitud_servicio").toInt();
        auto e = editor();
        Dataset &ds = e->solicitud();
        e->newRequest();
        types(ds, "codigo_projecto", 1);
        types(ds, "observacion", "Revisión");
        // The failure surfaces from post as DatabaseError. The checks below expect the counter,
        // the request table and the line table to be as before, with only the seeded line left.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
        QCOMPARE(fx->counter(), counter);
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio").toInt(), stored);
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio_material").toInt(), 1);
        // The dataset stays in Insert with the typed values, so the clerk can save again without
        // retyping.
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.text("observacion"), QStringLiteral("Revisión"));

        // Removing the colliding line lets the same pending insert succeed: it takes counter+1 and
        // stores all five lines.
        fx->exec("delete from solicitud_servicio_material");
        ds.post();
        QCOMPARE(fx->counter(), counter + 1);
        QCOMPARE(fx->lines(counter + 1).size(), 5);
    }

    // A type that needs no authorization closes the request at save, with
    // today's dates and the hour as hh:mm; the entry window then refuses to
    // edit it.
    void typeWithoutAuthorizationClosesAtSave()
    {
        const int counter = fx->counter();
        auto e = editor();
        Dataset &ds = e->solicitud();
        e->newRequest();
        // SSD is numbered by hand: leaveType reports the number and date boxes as editable, and
        // the test types number 7 itself.
        types(ds, "codigo_tipo_documento", "SSD");
        const ServiceRequestEditor::TypeRules rules = e->leaveType();
        QVERIFY(rules.numberEditable);
        QVERIFY(rules.datesEditable);
        types(ds, "numero_solicitud_servicio", 7);
        types(ds, "observacion", "Cambio de cerradura");
        ds.post();
        // The request is saved with status 2, and every date and hour comes from the fixed clock:
        // 2025-06-02 and 10:45, dropping the seconds of 10:45:30. ADMIN is stored as the closing
        // user.
        QCOMPARE(fx->request("SSD", 7, "codigo_status_servicio, ind_autorizado, fecha_inicio, fecha_fin, fecha_cierre,"
                                       " hora_inicio, hora_fin, hora_cierre, usr_codigo_cierre"),
                 QStringList{"2|N|2025-06-02|2025-06-02|2025-06-02|10:45|10:45|10:45|ADMIN"});
        QCOMPARE(fx->counter(), counter); // a type numbered by hand takes no number

        // In the entry window, editing the closed request throws UserError after NoModificable is
        // shown, and the dataset stays in Browse.
        QVERIFY_THROWS_EXCEPTION(UserError, ds.edit());
        QCOMPARE(fx->messages->texts(), QStringList{ServiceText::NoModificable});
        QCOMPARE(ds.state(), Dataset::State::Browse);
    }

    void handNumberedTypeNeedsANumber()
    {
        auto e = editor();
        Dataset &ds = e->solicitud();
        e->newRequest();
        types(ds, "codigo_tipo_documento", "SSD");
        e->leaveType();
        // Clearing the number after leaveType leaves a hand-numbered type with nothing to save
        // under. post refuses with NumeroRequerido and keeps the record in Insert.
        types(ds, "numero_solicitud_servicio", QVariant());
        types(ds, "observacion", "x");
        try {
            ds.post();
            QFAIL("saved without a number");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), ServiceText::NumeroRequerido);
        }
        QCOMPARE(ds.state(), Dataset::State::Insert);
    }

    void printedRequestAsksBeforeEditing_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("state");
        // A No answer adds ModificacionAbortada after the ImpresoAntes question and keeps the
        // dataset in Browse. A Yes answer shows only the question and enters Edit.
        QTest::newRow("No") << false << QStringList{ServiceText::ImpresoAntes, ServiceText::ModificacionAbortada}
                            << int(Dataset::State::Browse);
        QTest::newRow("Yes") << true << QStringList{ServiceText::ImpresoAntes} << int(Dataset::State::Edit);
    }
    void printedRequestAsksBeforeEditing()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, texts);
        QFETCH(int, state);
        // This update has no location filter, so request 41 is marked printed in every location,
        // and edit() in the entry window asks before editing.
        fx->exec("update solicitud_servicio set ind_impreso = 'S' where numero_solicitud_servicio = 41");
        auto e = editor();
        Dataset &ds = e->solicitud();
        QVERIFY(moveTo(ds, "SS", 41));
        // Queues the answer the message stub gives to the next question.
        fx->messages->answer(yes);
        try {
            // Any refusal is expected to carry an empty message, because its text was already
            // shown. The recorded texts and the final state decide each row.
            ds.edit();
        } catch (const UserError &refusal) {
            QVERIFY(refusal.message().isEmpty()); // the message was shown already
        }
        QCOMPARE(fx->messages->texts(), texts);
        QCOMPARE(int(ds.state()), state);
    }

    // The administration window reopens a closed request; the entry window
    // may then edit it, and a type without authorization closes it again.
    void administrationReopensAClosedRequest()
    {
        // The request is both closed and printed, so the entry window would refuse and ask; the
        // administration window is expected to do neither.
        fx->exec("update solicitud_servicio set codigo_status_servicio = 2, ind_impreso = 'S'"
                 " where numero_solicitud_servicio = 41 and codigo_localidad = '01'");
        auto admin = editor(true);
        Dataset &a = admin->solicitud();
        QVERIFY(moveTo(a, "SS", 41));
        a.edit(); // no question, no refusal
        a.setValue("codigo_status_servicio", 1);
        a.post();
        QVERIFY(fx->messages->shown.isEmpty());
        // Reopening stores status 1, stamps the modification user, date and full hour, and leaves
        // fecha_cierre null.
        QCOMPARE(fx->request("SS", 41, "codigo_status_servicio, usr_codigo_modifica, fecha_modifica, hora_modifica,"
                                       " fecha_cierre"),
                 QStringList{"1|ADMIN|2025-06-02|10:45:30|null"});

        // Clearing the printed flag stops the entry window from asking, so this half checks that
        // status 1 can be edited and is still 1 after the save.
        fx->exec("update solicitud_servicio set ind_impreso = 'N' where numero_solicitud_servicio = 41");
        auto entrada = editor();
        Dataset &ds = entrada->solicitud();
        QVERIFY(moveTo(ds, "SS", 41));
        ds.edit();
        ds.setValue("contacto", "Otra persona");
        ds.post();
        QCOMPARE(fx->request("SS", 41, "codigo_status_servicio, contacto"), QStringList{"1|Otra persona"});
    }

    void neitherWindowDeletesAndAdministrationInsertsNothing()
    {
        const QVariant stored = fx->scalar("select count(*) from solicitud_servicio");
        // Both windows are expected to refuse remove() with NoBorrar and keep every listed row.
        for (bool administracion : {false, true}) {
            auto e = editor(administracion);
            Dataset &ds = e->solicitud();
            const int before = ds.recordCount();
            try {
                ds.remove();
                QFAIL("deleted");
            } catch (const UserError &refusal) {
                QCOMPARE(refusal.message(), ServiceText::NoBorrar);
            }
            QCOMPARE(ds.recordCount(), before);
        }
        auto admin = editor(true);
        // The administration window refuses newRequest with NoInsertar; it stays in Browse and the
        // table count is unchanged.
        try {
            admin->newRequest();
            QFAIL("inserted");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), ServiceText::NoInsertar);
        }
        QCOMPARE(admin->solicitud().state(), Dataset::State::Browse);
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio"), stored);
    }

    void search_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("found"); // the number then current
        // found is the current number after the search. A value of 7 means the current record
        // stayed on the SSD 7 row the test moves to first.
        QTest::newRow("found") << "SS" << "41" << "" << 41;
        // A partial type S still lands on SS 41.
        QTest::newRow("the start of the type") << "S" << "41" << "" << 41;
        QTest::newRow("not found") << "SS" << "40" << ServiceText::ServicioNoEncontrado << 7;
        QTest::newRow("another location's request") << "SS" << "2" << ServiceText::ServicioNoEncontrado << 7;
        QTest::newRow("no SS 1 here: the longer type's") << "SS" << "1" << "" << 1;
        QTest::newRow("blank type") << "  " << "41" << ServiceText::EspecificarTipo << 7;
        // A blank number returns without error and without moving the current record.
        QTest::newRow("blank number ends the search") << "SS" << " " << "" << 7;
    }
    void search()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, error);
        QFETCH(int, found);
        // A closed SSD 7 in location 01 gives every row a known starting record whose number
        // differs from those searched for.
        fx->exec("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                 " numero_solicitud_servicio, codigo_status_servicio) values ('01', '01', 'SSD', 7, 2)");
        auto e = editor();
        Dataset &ds = e->solicitud();
        QVERIFY(moveTo(ds, "SSD", 7));
        try {
            e->findRequest(tipo, numero);
            QVERIFY(error.isEmpty());
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), error);
        }
        QCOMPARE(ds.integer("numero_solicitud_servicio"), found);
    }

    // Closing the window, another new request, a company change: a new
    // request the clerk typed nothing into is dropped, never saved.
    void untouchedNewRequestIsNeverSaved()
    {
        const QVariant stored = fx->scalar("select count(*) from solicitud_servicio");
        const int counter = fx->counter();
        auto e = editor();
        Dataset &ds = e->solicitud();
        const int listed = ds.recordCount();
        e->newRequest();
        // The untouched new request is expected to be dropped, not saved, whether by postPending,
        // by starting another new request, or by the post a company change issues.
        e->postPending();
        e->newRequest();
        e->newRequest();
        ds.post(); // what a company change does to every window's rows
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // The dropped inserts leave the list, the table count and the counter where they were.
        QCOMPARE(ds.recordCount(), listed);
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio"), stored);
        QCOMPARE(fx->counter(), counter);

        e->newRequest();
        types(ds, "contacto", "Alguien");
        // Once contacto has been typed, starting another request first saves the changed one under
        // counter+1.
        e->newRequest(); // the changed one is saved first
        QCOMPARE(fx->request("SS", counter + 1, "contacto"), QStringList{"Alguien"});
    }

    // The phase board hands a project and phase over once: one new request,
    // however often the window is activated afterwards.
    void handOverStartsOneRequest_data()
    {
        QTest::addColumn<int>("recurso");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("supervisor");
        QTest::addColumn<int>("tecnico");
        QTest::newRow("a user without a resource keeps the project's") << 0 << false << 3 << 2;
        QTest::newRow("a technician is both") << 4 << true << 4 << 4;
    }
    void handOverStartsOneRequest()
    {
        QFETCH(int, recurso);
        QFETCH(bool, locked);
        QFETCH(int, supervisor);
        QFETCH(int, tecnico);
        // The warranty ends 2025-06-30, after the fixed 2025-06-02, so the handed-over request is
        // expected to get ind_garantia S.
        fx->exec("update projecto set fecha_fin_garantia = '2025-06-30' where codigo_compania = '01'"
                 " and codigo_localidad = '01' and codigo_proyecto = 2");
        Session &s = session();
        // With RecursoUsuario 0, project 2's supervisor 3 and technician 2 are kept and left
        // unlocked. Resource 4 sets both to 4 and locks them.
        s.RecursoUsuario = recurso;
        s.AbiertoDesdeForma = true;
        s.ProyectoTraspaso = 2;
        s.FaseTraspaso = 3;
        const QVariant stored = fx->scalar("select count(*) from solicitud_servicio");
        auto e = editor();
        Dataset &ds = e->solicitud();
        // takeHandOver is expected to clear AbiertoDesdeForma, so a second call on a later
        // activation starts nothing.
        const ServiceRequestEditor::HandOver h = e->takeHandOver();
        QVERIFY(h.started);
        QCOMPARE(h.resourcesLocked, locked);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.integer("codigo_projecto"), 2);
        QCOMPARE(ds.integer("codigo_fase"), 3);
        QCOMPARE(ds.text("codigo_cliente"), QStringLiteral("3"));
        QCOMPARE(ds.text("ind_garantia"), QStringLiteral("S"));
        QCOMPARE(ds.integer("codigo_recurso_supervisor"), supervisor);
        QCOMPARE(ds.integer("codigo_recurso_tecnico"), tecnico);
        QCOMPARE(e->projectDescription(), QStringLiteral("Mantenimiento de ventanas apartamento Fernández"));
        QVERIFY(e->newRequestTouched()); // the hand-over is the clerk's start
        QVERIFY(!s.AbiertoDesdeForma);

        QVERIFY(!e->takeHandOver().started); // a later activation
        e->postPending();                  // saved as handed over
        QCOMPARE(fx->scalar("select count(*) from solicitud_servicio").toInt(), stored.toInt() + 1);
        // After postPending, fx->counter() holds the number just taken, so this reads back the
        // saved hand-over request.
        QCOMPARE(fx->request("SS", fx->counter(), "codigo_projecto, codigo_fase"), QStringList{"2|3"});
    }

    // A location without any request yet: the type starts empty and the
    // clerk chooses it.
    void firstRequestOfALocation()
    {
        // Switching the session to location 02 and deleting its requests and lines gives a
        // location with no default type.
        session().LocCodigo = QStringLiteral("02");
        fx->exec("delete from solicitud_servicio_material where codigo_localidad = '02'");
        fx->exec("delete from solicitud_servicio where codigo_localidad = '02'");
        auto e = editor();
        Dataset &ds = e->solicitud();
        QVERIFY(e->defaultType().isEmpty());
        e->newRequest();
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QVERIFY(ds.isNull("codigo_tipo_documento"));
        types(ds, "codigo_tipo_documento", "SS");
        // The expected number is location 02's SS counter plus one, read before the save takes it.
        const int next = fx->scalar("select tdo_secuencia + 1 from secuencia_documentos_loc where cia_codigo = '01'"
                                    " and loc_codigo = '02' and tdo_codigo = 'SS'").toInt();
        e->leaveType();
        QCOMPARE(ds.integer("numero_solicitud_servicio"), next);
        types(ds, "observacion", "Primera");
        ds.post();
        QCOMPARE(fx->rows("select codigo_localidad, numero_solicitud_servicio from solicitud_servicio"
                          " where codigo_compania = '01' and codigo_localidad = '02'"),
                 QStringList{QStringLiteral("2|%1").arg(next)}); // "02" reads as a number
    }

    void theListHoldsTheSessionLocationOnly()
    {
        // Inserts one row each for another location, another company and another type. Only the
        // SSD 9 row belongs to company 01, location 01, so only that one may join the list.
        fx->exec("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                 " numero_solicitud_servicio) values ('01', '02', 'SS', 9), ('02', '01', 'SS', 9), ('01', '01', 'SSD', 9)");
        auto e = editor();
        Dataset &ds = e->solicitud();
        QStringList listed;
        for (int i = 0; i < ds.recordCount(); ++i)
            listed << ds.valueAt(i, "codigo_compania").toString() + ds.valueAt(i, "codigo_localidad").toString();
        QCOMPARE(listed.size(), fx->scalar("select count(*) from solicitud_servicio where codigo_compania = '01'"
                                           " and codigo_localidad = '01'").toInt());
        // Every listed row must concatenate to 0101, that is, company 01 and location 01.
        QCOMPARE(listed.count("0101"), listed.size());
        // In key order: type, then number.
        QCOMPARE(ds.valueAt(0, "numero_solicitud_servicio").toInt(), 41);
        // SS sorts before SSD, so SS 41 comes first and the inserted SSD 9 comes last.
        QCOMPARE(ds.valueAt(listed.size() - 1, "numero_solicitud_servicio").toInt(), 9);
        QVERIFY(!ds.isFiltered());
    }

    // Another workstation closed the request after this one read it.
    void staleEditIsRefused()
    {
        auto e = editor();
        Dataset &ds = e->solicitud();
        QVERIFY(moveTo(ds, "SS", 41));
        // The record is edited from the list as it was read, and then the stored row changes
        // underneath it to status 2.
        types(ds, "contacto", "Tarde");
        fx->exec("update solicitud_servicio set codigo_status_servicio = 2 where numero_solicitud_servicio = 41"
                 " and codigo_localidad = '01'");
        try {
            ds.post();
            QFAIL("saved over a closed request");
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), ServiceText::ModificadoPorOtro);
        }
        // The refused post writes nothing: contacto keeps its demo value and the status stays 2.
        QCOMPARE(fx->request("SS", 41, "contacto, codigo_status_servicio"), QStringList{"María Rodríguez|2"});
    }

    // The printed flag, once a printer took the sheet: through the entry
    // window's guard, without questions in the administration window.
    void printedFlag_data()
    {
        QTest::addColumn<bool>("administracion");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("impreso");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("stored"); // ind_impreso and the modification user
        // In the entry window, a new request is marked and stamped, and a closed one shows
        // NoModificable and stays unmarked. A printed one asks first; on No it shows
        // ModificacionAbortada and stamps nothing. The administration window marks a closed,
        // printed request without any text.
        QTest::newRow("new request") << false << 0 << "N" << QList<bool>{} << QStringList{} << "S|ADMIN";
        QTest::newRow("closed request") << false << 2 << "N" << QList<bool>{} << QStringList{ServiceText::NoModificable}
                                        << "N|null";
        QTest::newRow("printed before, No") << false << 0 << "S" << QList<bool>{false}
                                            << QStringList{ServiceText::ImpresoAntes, ServiceText::ModificacionAbortada}
                                            << "S|null";
        QTest::newRow("printed before, Yes") << false << 0 << "S" << QList<bool>{true}
                                             << QStringList{ServiceText::ImpresoAntes} << "S|ADMIN";
        QTest::newRow("administration, closed") << true << 2 << "S" << QList<bool>{} << QStringList{} << "S|ADMIN";
    }
    void printedFlag()
    {
        QFETCH(bool, administracion);
        QFETCH(int, status);
        QFETCH(QString, impreso);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, stored);
        fx->exec("update solicitud_servicio set codigo_status_servicio = ?, ind_impreso = ?"
                 " where numero_solicitud_servicio = 41 and codigo_localidad = '01'",
                 {status, impreso});
        // Queues one answer per expected question; rows without a question queue none.
        for (bool a : answers)
            fx->messages->answer(a);
        const ServiceRequestKey key{"01", "01", "SS", 41};
        try {
            // markRequestPrinted must return true whenever it does not throw. A throw must carry
            // an empty message, leaving the stored flag and user to show the outcome.
            QVERIFY(markRequestPrinted(fx->connection(), key, administracion, QStringLiteral("ADMIN"), Ahora));
        } catch (const UserError &refusal) {
            QVERIFY(refusal.message().isEmpty());
        }
        QCOMPARE(fx->messages->texts(), texts);
        QCOMPARE(fx->request("SS", 41, "ind_impreso, usr_codigo_modifica"), QStringList{stored});
    }

    void hoursBetweenStartAndEnd()
    {
        auto e = editor(true);
        Dataset &ds = e->solicitud();
        QVERIFY(moveTo(ds, "SS", 41));
        // Worked hours: 22:00 on 14/03 to 01:30 on 15/03 spans 3.5 hours, which both
        // cantidad_estimada and cantidad_ejecutada are expected to hold.
        types(ds, "fecha_inicio", QDate(2025, 3, 14));
        types(ds, "fecha_fin", QDate(2025, 3, 15));
        types(ds, "hora_inicio", "22:00");
        types(ds, "hora_fin", "01:30");
        types(ds, "cantidad_ejecutada", 99); // typed over: computed again on leaving the box
        e->leaveHours();
        ds.post();
        QCOMPARE(fx->request("SS", 41, "cantidad_estimada, cantidad_ejecutada"), QStringList{"3.5|3.5"});
    }
};

QTEST_MAIN(TestServiceRequests)
#include "tst_service_requests.moc"
