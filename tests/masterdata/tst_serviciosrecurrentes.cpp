/*
 * Tests recurring-service templates through PlantillasRecurrentes and their window
 * TFdefserviciosrecurrentes. init fixes the fixture clock at 2 June 2025 10:30 and seeds six
 * templates spread over companies, locations, document types and clients, along with the
 * locations, clients and document types they name. The data-level tests cover per-group numbering,
 * value checks that surface as UserError on post, a retry when another writer takes a number, and
 * filtering by location and client. The window tests open the form either in an MdiFrame, to drive
 * real focus changes, or directly, calling its handlers. They cover leaving the criteria boxes,
 * the types list, hand-over activation and the names shown beside the codes.
 */
#include "datafixture.h"
#include "mdiframe.h"
#include "data/next_key.h"
#include "masterdata/defserviciosrecurrentes.h"
#include "masterdata/recurring_templates.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "ui_defserviciosrecurrentes.h"

#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QLineEdit>

#include <memory>

// Recurring-service templates: numbering per company, location, document
// type and client; the location and client criteria; the window's lists.
class TestServiciosRecurrentes : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // The condition is appended raw to the SQL text. A group with no rows gives a null max, which
    // toInt turns into 0.
    int numeros(const QString &condicion)
    {
        return fx->scalar(QStringLiteral("select max(numero_solicitud_servicio) from servicio_recurrente where ")
                          + condicion)
            .toInt();
    }

    // Only the type, client and description are set here; the location comes from the filter in
    // force, and the number and audit fields are left for the post to fill, which the callers then
    // check.
    static void nueva(PlantillasRecurrentes &p, const QString &tipo, const QString &cliente)
    {
        Dataset &ds = p.tblSOLICITUD_SERVICIO();
        ds.insert();
        ds.setValue("codigo_tipo_documento", tipo);
        ds.setValue("codigo_cliente", cliente);
        ds.setValue("descripcion", QStringLiteral("Limpieza mensual"));
        ds.post();
    }

private Q_SLOTS:
    void init()
    {
        // The fixed clock makes the stored fecha_add predictable as "02/06/2025".
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2025, 6, 2), QTime(10, 30)));
        // Group 01/01/SS/1 holds numbers 1 and 2, location 02 holds 7, type SSD holds 4, company
        // 02 holds 9, and client 3 holds 1.
        const QStringList rows{
            "insert into servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento,"
            " codigo_cliente, numero_solicitud_servicio, descripcion) values"
            " ('01', '01', 'SS', '1', 1, 'a'), ('01', '01', 'SS', '1', 2, 'b'), ('01', '02', 'SS', '1', 7, 'c'),"
            " ('01', '01', 'SSD', '1', 4, 'd'), ('02', '01', 'SS', '1', 9, 'e'), ('01', '01', 'SS', '3', 1, 'f')",
            "insert into localidades (cia_codigo, loc_codigo, loc_descripcion) values ('01', '01', 'Principal'),"
            " ('01', '02', 'Santiago')",
            "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_estado) values"
            " ('01', '1', 'Ana', 'Peña', 'A'), ('01', '3', 'Luis', 'Gil', 'A')",
            "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo) values"
            " ('01', 'SS', 'Solicitud de Servicio', 'SS'), ('01', 'SSD', 'Servicio Directo', 'SS'),"
            " ('01', 'FT', 'Factura', 'FT'), ('02', 'SS', 'Otra compañía', 'SS')",
        };
        for (const QString &row : rows)
            fx->exec(row);
    }
    void cleanup() { fx.reset(); }

    // The next number is the group's max plus one, traced on the seed: client 1 in 01/SS has max
    // 2, giving 3; client 3 has 1, giving 2; client 5 has none, giving 1; SSD has 4, giving 5;
    // location 02 has 7, giving 8. Company 02's 9 never counts.
    void numberingPerGroup_data()
    {
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("numero");
        QTest::newRow("after the client's 2") << "01" << "SS" << "1" << 3;
        QTest::newRow("another client") << "01" << "SS" << "3" << 2;
        QTest::newRow("first of a client") << "01" << "SS" << "5" << 1;
        QTest::newRow("another type") << "01" << "SSD" << "1" << 5;
        QTest::newRow("another location") << "02" << "SS" << "1" << 8;
    }
    void numberingPerGroup()
    {
        QFETCH(QString, localidad);
        QFETCH(QString, tipo);
        QFETCH(QString, cliente);
        QFETCH(int, numero);
        // The arguments are the connection, company "01" and user "ADMIN", which is the user
        // expected in usr_codigo_add.
        PlantillasRecurrentes p(fx->connection(), "01", "ADMIN");
        // The filter's location is what the new template takes; the empty client filter lists
        // every client.
        p.filtra(localidad, QString());
        nueva(p, tipo, cliente);
        Dataset &ds = p.tblSOLICITUD_SERVICIO();
        QCOMPARE(ds.integer("numero_solicitud_servicio"), numero);
        QCOMPARE(ds.text("codigo_localidad"), localidad);
        QCOMPARE(ds.integer("codigo_status_servicio"), 0);
        QCOMPARE(ds.text("usr_codigo_add"), QStringLiteral("ADMIN"));
        // Reading the group's max back from the table shows that the number was stored as well as
        // shown in the dataset.
        QCOMPARE(numeros(QStringLiteral("codigo_compania = '01' and codigo_localidad = '%1' and"
                                        " codigo_tipo_documento = '%2' and codigo_cliente = '%3'")
                             .arg(localidad, tipo, cliente)),
                 numero);
        // fecha_add is compared as text, in day/month/year form, against the fixture's clock.
        QCOMPARE(fx->scalar(QStringLiteral("select fecha_add from servicio_recurrente where codigo_compania = '01'"
                                           " and codigo_localidad = '%1' and codigo_tipo_documento = '%2' and"
                                           " codigo_cliente = '%3' and numero_solicitud_servicio = %4")
                                .arg(localidad, tipo, cliente)
                                .arg(numero))
                     .toString(),
                 QStringLiteral("02/06/2025"));

        // Editing keeps the number.
        ds.edit();
        ds.setValue("descripcion", QStringLiteral("Cambiada"));
        // Posting an edit must not draw a new number for the row.
        ds.post();
        QCOMPARE(ds.integer("numero_solicitud_servicio"), numero);
    }

    // A billing day is a day of the month and the agreement ends after it
    // starts; blank values are allowed.
    void templateValuesAreChecked_data()
    {
        // Each row gives the billing day, the start and end dates, and the expected refusal text.
        QTest::addColumn<QVariant>("dia");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("refusal"); // empty: saved
        const QString dia = QStringLiteral("El día de facturación debe ser un día del mes, de 1 a 31.");
        const QString fechas = QStringLiteral("La fecha fin no puede ser anterior a la fecha inicio.");
        QTest::newRow("day 1") << QVariant(1) << QDate(2025, 1, 1) << QDate(2025, 12, 31) << "";
        // Both bounds are inclusive: day 31 passes, and an end equal to the start passes.
        QTest::newRow("day 31, one-day agreement") << QVariant(31) << QDate(2025, 1, 1) << QDate(2025, 1, 1) << "";
        QTest::newRow("all blank") << QVariant() << QDate() << QDate() << "";
        // Days 0, 32 and -5 fall outside 1 to 31 and get the same refusal.
        QTest::newRow("day 0") << QVariant(0) << QDate() << QDate() << dia;
        QTest::newRow("day 32") << QVariant(32) << QDate() << QDate() << dia;
        QTest::newRow("negative day") << QVariant(-5) << QDate() << QDate() << dia;
        // An end one day before the start is the smallest gap that is refused.
        QTest::newRow("end the day before the start") << QVariant(15) << QDate(2025, 6, 2) << QDate(2025, 6, 1)
                                                      << fechas;
    }
    void templateValuesAreChecked()
    {
        QFETCH(QVariant, dia);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(QString, refusal);
        PlantillasRecurrentes p(fx->connection(), "01", "ADMIN");
        p.filtra(QStringLiteral("01"), QString());
        Dataset &ds = p.tblSOLICITUD_SERVICIO();
        ds.insert();
        ds.setValue("codigo_tipo_documento", QStringLiteral("SS"));
        // Client 7 has no seeded template, so numeros over it gives 1 when this one is saved and 0
        // when it is refused.
        ds.setValue("codigo_cliente", QStringLiteral("7"));
        ds.setValue("dia_generacion", dia);
        // An invalid QDate is passed as a null QVariant, so blank dates reach the dataset as null.
        ds.setValue("fecha_inicio", inicio.isValid() ? QVariant(inicio) : QVariant());
        ds.setValue("fecha_fin", fin.isValid() ? QVariant(fin) : QVariant());
        QString got;
        // A refused post throws UserError; got stays empty when the template is saved, which
        // matches an empty refusal.
        try {
            ds.post();
        } catch (const UserError &e) {
            got = e.message();
        }
        QCOMPARE(got, refusal);
        QCOMPARE(numeros(QStringLiteral("codigo_cliente = '7'")), refusal.isEmpty() ? 1 : 0);
    }

    void aNumberTakenMeanwhileIsSkipped()
    {
        // The case needs a second concurrent writer, which the test runs only on PostgreSQL.
        if (!TestDatabase::postgres())
            QSKIP("Two writers at once are a PostgreSQL case; SQLite serves one workstation.");
        const QSqlDatabase db = fx->connection();
        // The group is company, location, document type and client, and the number column is
        // numbered within it.
        const NextKey grupo{"servicio_recurrente",
                            {"codigo_compania", "codigo_localidad", "codigo_tipo_documento", "codigo_cliente"},
                            {"01", "01", "SS", "1"},
                            "numero_solicitud_servicio"};
        QList<int> intentos;
        // The callback gets a candidate number; on its first call it stores that number itself, as
        // another workstation would, so its own insert collides. The test expects 3 (the group's
        // max 2 plus one) and then 4, and 4 to be returned.
        const int numero = insertWithNextKey(db, grupo, [&](int n) {
            intentos << n;
            if (intentos.size() == 1) // another workstation saves number n first
                fx->exec(QStringLiteral("insert into servicio_recurrente (codigo_compania, codigo_localidad,"
                                        " codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio)"
                                        " values ('01', '01', 'SS', '1', %1)")
                             .arg(n));
            execBound(db,
                      "insert into servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                      " codigo_cliente, numero_solicitud_servicio, descripcion) values ('01', '01', 'SS', '1', ?, 'x')",
                      {n});
        });
        QCOMPARE(intentos, (QList<int>{3, 4}));
        QCOMPARE(numero, 4);
        QCOMPARE(numeros("codigo_compania = '01' and codigo_localidad = '01' and codigo_tipo_documento = 'SS'"
                         " and codigo_cliente = '1'"),
                 4);
    }

    // Location 01 with no client lists a, b, f, d: c is at location 02 and e belongs to company
    // 02. Client 3 narrows the list to f.
    void criteria_data()
    {
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QStringList>("descripciones");
        QTest::newRow("the location, every client") << "01" << "" << QStringList{"a", "b", "f", "d"};
        QTest::newRow("one client") << "01" << "3" << QStringList{"f"};
        QTest::newRow("another location") << "02" << "" << QStringList{"c"};
    }
    void criteria()
    {
        QFETCH(QString, localidad);
        QFETCH(QString, cliente);
        QFETCH(QStringList, descripciones);
        PlantillasRecurrentes p(fx->connection(), "01", "ADMIN");
        // An empty client criterion lists the templates of every client at the location.
        p.filtra(localidad, cliente);
        Dataset &ds = p.tblSOLICITUD_SERVICIO();
        QStringList vistas;
        for (int i = 0; i < ds.recordCount(); ++i)
            vistas << ds.valueAt(i, "descripcion").toString();
        QCOMPARE(vistas, descripciones);
    }

    // The window as a clerk has it in the frame, on the session's location.
    static TFdefserviciosrecurrentes *abreEnMarco()
    {
        // The session location is set before the window opens so it starts on location 01; focus
        // goes to the location box with a Tab reason, as a clerk arriving there would.
        session().LocCodigo = QStringLiteral("01");
        auto *w = AbreForma<TFdefserviciosrecurrentes>();
        if (w)
            w->ui().editloc_codigo->setFocus(Qt::TabFocusReason);
        return w;
    }

    // Leaving the criteria filters the templates when the criteria changed,
    // and never over a template being added: the clerk is told and the
    // criteria boxes show the filter in force again, also once the template
    // is cancelled with the navigator's ✗.
    void theCriteriaFilterWhenTheyChanged_data()
    {
        QTest::addColumn<bool>("nueva");        // "+" pressed first
        QTest::addColumn<QString>("localidad"); // typed into "Localidad"; empty: passed through
        // The messages shown while leaving the criteria.
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QStringList>("listadas"); // the stored templates listed
        // The four stored templates of location 01, which is the list whenever the filter stays on
        // location 01.
        const QStringList principal{"a", "b", "f", "d"};
        // Leaving the criteria unchanged after "+" neither warns nor filters, and the new template
        // stays in insert.
        QTest::newRow("'+', then a click on Tipo") << true << "" << QStringList{} << principal;
        QTest::newRow("another location") << false << "02" << QStringList{} << QStringList{"c"};
        QTest::newRow("another location over a new template")
            << true << "02"
            << QStringList{"Grabe o cancele la plantilla en edición antes de cambiar el filtro."} << principal;
    }
    void theCriteriaFilterWhenTheyChanged()
    {
        QFETCH(bool, nueva);
        QFETCH(QString, localidad);
        QFETCH(QStringList, mensajes);
        QFETCH(QStringList, listadas);
        // The frame registers only this form.
        MdiFrame marco([] { Forms::registerForm<TFdefserviciosrecurrentes>(); });
        // Focus events are only delivered once the frame window is active.
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        TFdefserviciosrecurrentes *w = abreEnMarco();
        QVERIFY(w);
        QLineEdit *box = w->ui().editloc_codigo;
        QCOMPARE(QApplication::focusWidget(), box);
        Dataset &ds = w->plantillas().tblSOLICITUD_SERVICIO();
        // The row being inserted has no description yet, so skipping null descriptions leaves only
        // stored templates.
        const auto stored = [&ds] {
            QStringList d;
            for (int i = 0; i < ds.recordCount(); ++i)
                if (!ds.valueAt(i, "descripcion").isNull())
                    d << ds.valueAt(i, "descripcion").toString();
            return d;
        };
        if (nueva)
            QTest::mouseClick(marco.nav.button(Navigator::Insert), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box); // the toolbar takes no focus
        if (!localidad.isEmpty()) {
            // selectAll makes the typed keys replace "01" instead of adding to it.
            box->selectAll();
            QTest::keyClicks(box, localidad);
        }
        fx->messages->shown.clear();
        w->ui().cmbTipo->setFocus(Qt::MouseFocusReason); // a click on "Tipo"
        QCOMPARE(fx->messages->texts(), mensajes);
        // A refused filter change leaves the new template in insert rather than dropping it.
        QCOMPARE(ds.state(), nueva ? Dataset::State::Insert : Dataset::State::Browse);
        QCOMPARE(stored(), listadas);

        // The boxes change only when a location was typed and nothing was refused; a refusal
        // restores "01" and "Principal".
        const bool filtered = mensajes.isEmpty() && !localidad.isEmpty();
        QCOMPARE(box->text(), QString::fromUtf8(filtered ? "02" : "01"));
        QCOMPARE(w->ui().editlocalidad->text(), QString::fromUtf8(filtered ? "Santiago" : "Principal"));
        if (nueva) {
            // Cancelling the new template brings the boxes back to location 01 and leaves the list
            // unchanged.
            QTest::mouseClick(marco.nav.button(Navigator::Cancel), Qt::LeftButton);
            QCOMPARE(ds.state(), Dataset::State::Browse);
            QCOMPARE(box->text(), QStringLiteral("01"));
            QCOMPARE(stored(), listadas);
            // The boxes are the filter the list follows: leaving them again filters nothing.
            box->setFocus(Qt::MouseFocusReason);
            // The Tab leaves the box again without any change, so nothing is filtered and no
            // message is added.
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(stored(), listadas);
            QCOMPARE(fx->messages->texts(), mensajes);
        }
        // No template is left in edit when the frame closes.
        if (ds.isEditing())
            ds.cancel();
        MdiFrame::cierra();
    }

    // A location left blank is refused and told once; closing the window
    // with the box still blank says nothing more.
    void aRefusedCriterionIsNotToldAgainOnClosing()
    {
        MdiFrame marco([] { Forms::registerForm<TFdefserviciosrecurrentes>(); });
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        TFdefserviciosrecurrentes *w = abreEnMarco();
        QVERIFY(w);
        QLineEdit *box = w->ui().editloc_codigo;
        box->selectAll();
        // Delete on the fully selected text leaves the location box blank.
        QTest::keyClick(box, Qt::Key_Delete);
        fx->messages->shown.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        // processEvents runs any handling queued by the focus change before the messages are read.
        QCoreApplication::processEvents();
        const QStringList refusal{"Debe especificar una localidad."};
        QCOMPARE(fx->messages->texts(), refusal);
        // Focus is held in the blank box after the refusal.
        QCOMPARE(QApplication::focusWidget(), box);
        MdiFrame::cierra();
        QCoreApplication::processEvents();
        // The window closes with the box still blank, and the refusal is still the only message.
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->messages->texts(), refusal);
    }

    void theWindow()
    {
        // The window is built directly, without a frame, and its exit handlers are called by hand.
        session().LocCodigo = QStringLiteral("01");
        TFdefserviciosrecurrentes w;
        Ui::Fdefserviciosrecurrentes &ui = w.ui();
        QCOMPARE(ui.editlocalidad->text(), QStringLiteral("Principal"));
        // Four templates stored at location 01 for company 01: a, b, d and f.
        QCOMPARE(w.plantillas().tblSOLICITUD_SERVICIO().recordCount(), 4);
        QStringList tipos;
        for (int i = 0; i < ui.cmbTipo->count(); ++i)
            tipos << ui.cmbTipo->itemText(i);
        // Only company 01 types whose tdo_tipo is SS are listed, so FT and company 02's SS are
        // left out.
        QCOMPARE(tipos, (QStringList{"Solicitud de Servicio", "Servicio Directo"}));

        // A new template takes the criteria's location, not the session's.
        ui.editloc_codigo->setText(QStringLiteral("02"));
        // Calling the exit handler applies the new criterion, leaving one template, c, at location
        // 02.
        w.editloc_codigoExit();
        QCOMPARE(ui.editlocalidad->text(), QStringLiteral("Santiago"));
        Dataset &ds = w.plantillas().tblSOLICITUD_SERVICIO();
        QCOMPARE(ds.recordCount(), 1);
        ds.insert();
        QCOMPARE(ds.text("codigo_localidad"), QStringLiteral("02"));
        ui.cmbTipo->setCurrentIndex(0);
        // QComboBox emits activated only on user interaction, so the test emits it after
        // setCurrentIndex to run the window's handler.
        Q_EMIT ui.cmbTipo->activated(0);
        ui.dbcodigo_cliente->setText(QStringLiteral("3"));
        QCOMPARE(ui.editnombre_cliente->text(), QStringLiteral("Luis"));
        // Frequency entry 3 is expected to be stored as "4", which the query below checks.
        ui.DBComboBox1->setCurrentIndex(3);
        Q_EMIT ui.DBComboBox1->activated(3);
        ds.post();
        QCOMPARE(fx->scalar("select frecuencia from servicio_recurrente where codigo_localidad = '02'"
                            " and codigo_cliente = '3'")
                     .toString(),
                 QStringLiteral("4"));

        // A client without a location asks for the location.
        ui.editloc_codigo->clear();
        ui.editclt_codigo->setText(QStringLiteral("1"));
        w.editclt_codigoExit();
        QCOMPARE(fx->messages->texts().last(), QStringLiteral("Debe especificar una localidad."));
    }

    // A hand-over starts one new template; coming back to the window later
    // neither saves the template being changed nor starts another.
    void aHandOverStartsOneNewTemplate()
    {
        // AbiertoDesdeForma marks a hand-over from another form; the first activation starts one
        // new template and clears the flag.
        session().LocCodigo = QStringLiteral("01");
        session().AbiertoDesdeForma = true;
        TFdefserviciosrecurrentes w;
        Dataset &ds = w.plantillas().tblSOLICITUD_SERVICIO();
        w.FormActivate();
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QVERIFY(!session().AbiertoDesdeForma);
        ds.cancel();
        ds.edit();
        ds.setValue("descripcion", QStringLiteral("Limpieza semanal"));
        // A later activation with a template in edit neither saves it nor starts another: the edit
        // stays, nothing is written, and the table still holds the six seeded rows.
        w.FormActivate();
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.text("descripcion"), QStringLiteral("Limpieza semanal"));
        QCOMPARE(fx->scalar("select count(*) from servicio_recurrente where descripcion = 'Limpieza semanal'").toInt(),
                 0);
        QCOMPARE(fx->scalar("select count(*) from servicio_recurrente").toInt(), 6);
    }

    // The names beside the codes describe the current template: a new one
    // starts with none, and the one moved to or gone back to shows its own.
    void theNamesAreTheCurrentTemplates()
    {
        // Project 5 belongs to client 1, and the update puts it on the location 01 templates of
        // client 1, a, b and d; client 3's template gets no project.
        fx->exec("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion,"
                 " codigo_cliente) values ('01', '01', 5, 'Torre Norte', '1')");
        fx->exec("update servicio_recurrente set codigo_proyecto = 5 where codigo_compania = '01'"
                 " and codigo_localidad = '01' and codigo_cliente = '1'");
        session().LocCodigo = QStringLiteral("01");
        TFdefserviciosrecurrentes w;
        Ui::Fdefserviciosrecurrentes &ui = w.ui();
        Dataset &ds = w.plantillas().tblSOLICITUD_SERVICIO();
        // The cursor walks from the first row until the client matches, at most recordCount steps,
        // and the compare fails if the client is never found.
        const auto aCliente = [&ds](const char *cliente) {
            ds.first();
            for (int i = 0; i < ds.recordCount() && ds.text("codigo_cliente") != QLatin1String(cliente); ++i)
                ds.next();
            QCOMPARE(ds.text("codigo_cliente"), QLatin1String(cliente));
        };
        aCliente("1");
        QCOMPARE(ui.editnombre_cliente->text(), QStringLiteral("Ana"));
        QCOMPARE(ui.editdescripcion_projecto->text(), QStringLiteral("Torre Norte"));
        // A new template clears both names, and cancelling brings back the names of the row
        // returned to.
        ds.insert();
        QCOMPARE(ui.editnombre_cliente->text(), QString());
        QCOMPARE(ui.editdescripcion_projecto->text(), QString());
        ds.cancel();
        QCOMPARE(ui.editnombre_cliente->text(), QStringLiteral("Ana"));
        QCOMPARE(ui.editdescripcion_projecto->text(), QStringLiteral("Torre Norte"));
        aCliente("3");
        QCOMPARE(ui.editnombre_cliente->text(), QStringLiteral("Luis"));
        // Client 3's template has no project, so the project description is blank.
        QCOMPARE(ui.editdescripcion_projecto->text(), QString());
    }
};

// QTEST_MAIN builds the test's main, and the .moc include supplies the meta-object code for this
// file's Q_OBJECT class.
QTEST_MAIN(TestServiciosRecurrentes)
#include "tst_serviciosrecurrentes.moc"
