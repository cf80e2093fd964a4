/*
 * Tests material requisitions of type RM as one document: saveRequisition writes the header and
 * its lines, loadRequisition reads them back along with a RequisitionRead, and
 * requisitionPrintRows with requisitionDocument make the printed page. init empties both
 * requisition tables and sets the RM counter to 1, so a requisition saved with number 0 becomes
 * number 2. Writing over a stored requisition needs the RequisitionRead of an earlier load or
 * save. A save without one is refused, and so is one whose read predates another workstation's
 * save; the two-workstation test orders its steps with latches to show this. Other tests cover
 * which lines are kept, refusals that write nothing, and a service request's materials.
 */
#include "services/requisition_document.h"

#include "service_fixture.h"

#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "workstations.h"

#include <QtTest>

#include <latch>
#include <memory>

// Material requisitions saved, loaded and printed as one document.
class TestRequisitions : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> fx;

    // Builds an RM requisition for company 01, location 01, dated 2026-03-10, with warehouse 01,
    // project 1 and client 1; number 0 asks the save for a new number. Each line is given as
    // article, description, reference and quantity, all as text.
    static Requisition requisition(int numero, const QList<RequisitionLine> &lines)
    {
        Requisition r;
        r.key = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("RM"), numero};
        r.fecha = QDate(2026, 3, 10);
        r.almacen = QStringLiteral("01");
        r.proyecto = QStringLiteral("1");
        r.cliente = QStringLiteral("1");
        r.concepto = QStringLiteral("Materiales de la ventana");
        r.lines = lines;
        return r;
    }

    // Returns the number the requisition was stored under; the default empty RequisitionRead is
    // what a requisition never read on this screen passes.
    int save(const Requisition &r, const RequisitionRead &read = {})
    {
        return saveRequisition(fx->connection(), r, QStringLiteral("01"), read).key.rem;
    }

    // Gives the UserError message of a refused save, or an empty string when the save went
    // through.
    QString refusal(const Requisition &r)
    {
        try {
            save(r);
        } catch (const UserError &e) {
            return e.message();
        }
        return {};
    }

    // One row per line, ordered by item: item, article, description, reference, quantity, state
    // and tpi_codigo.
    QStringList lines(int numero) const
    {
        return fx->rows(QStringLiteral("select rmd_item, art_codigo, art_descripcion, art_referencia, rmd_cantidad,"
                                       " rmd_estado, tpi_codigo from requisicion_mercancia_detalle"
                                       " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'RM'"
                                       " and rem_codigo = %1 order by rmd_item")
                            .arg(numero));
    }

    int counter() const
    {
        return fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where cia_codigo = '01'"
                                         " and loc_codigo = '01' and tdo_codigo = 'RM'"))
            .toInt();
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ServiceFixture>();
        fx->exec(QStringLiteral("delete from requisicion_mercancia_detalle"));
        fx->exec(QStringLiteral("delete from requisicion_mercancia"));
        // With the RM counter at 1, the next new requisition takes number 2, and a refused one
        // must leave the counter at 1.
        fx->exec(QStringLiteral("update secuencia_documentos_loc set tdo_secuencia = 1"
                                " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'RM'"));
    }
    void cleanup() { fx.reset(); }

    void onlyLinesWithDescriptionAndQuantityAreSaved()
    {
        // The first save of number 7 creates it with three lines and returns the read the second
        // save needs to write over it.
        const RequisitionRead read = saveRequisition(
            fx->connection(),
            requisition(7, {{"AL-001", "Perfil", "P20", "1"}, {"AC-001", "Rodamiento", "ROD", "2"},
                            {"AC-002", "Cerradura", "CER", "3"}}),
            QStringLiteral("01"));
        // Of these four lines only Goma is kept: a description of one blank, a quantity of 0 and
        // an all-empty line are dropped. The three lines saved before are gone too, so Goma
        // becomes item 1.
        const int numero = save(requisition(7, {{"AC-003", "Goma", "GOM", "5"},
                                                {"AC-001", " ", "ROD", "4"},
                                                {"AC-002", "Cerradura", "CER", "0"},
                                                {"", "", "", ""}}),
                                read);
        QCOMPARE(numero, 7);
        QCOMPARE(lines(7), QStringList{"1|AC-003|Goma|GOM|5|P|1"});
    }

    void aNewRequisitionTakesTheNextNumber()
    {
        // The quantity is typed with a thousands separator, "1,250.5", and is stored as 1250.5.
        Requisition r = requisition(0, {{"AL-001", "Perfil", "P20-BL", "1,250.5"}});
        r.cliente = QStringLiteral("C12");
        r.tipoServicio = QStringLiteral("SS");
        r.numeroServicio = 15;
        // Number 0 takes the counter's 1 plus one, so the requisition is number 2 and the counter
        // is left at 2.
        QCOMPARE(save(r), 2);
        QCOMPARE(counter(), 2);
        // The client code is text: "C12" stays "C12".
        QCOMPARE(fx->rows(QStringLiteral("select rem_codigo, tdo_codigo_servicio, numero_solicitud_servicio, rem_fecha,"
                                         " rem_concepto, alm_codigo, rem_costo_bruto, rem_itbis, rem_costo_neto,"
                                         " rem_estado, rem_ind_autorizada, codigo_proyecto, codigo_cliente"
                                         " from requisicion_mercancia")),
                 QStringList{"2|SS|15|2026-03-10|Materiales de la ventana|1|0|0|0|P|S|1|C12"});
        QCOMPARE(lines(2), QStringList{"1|AL-001|Perfil|P20-BL|1250.5|P|1"});
        // The line takes the header's date and warehouse; no costs are given, so unit and net cost
        // are 0, as are the header's three totals above.
        QCOMPARE(fx->rows(QStringLiteral("select rmd_fecha, alm_codigo, rmd_costo_unitario, rmd_costo_neto"
                                         " from requisicion_mercancia_detalle")),
                 QStringList{"2026-03-10|1|0|0"});
    }

    // The service type is stored as typed, blank as blank; no number is no number.
    void noServiceNumberIsWrittenWhenNoneIsGiven()
    {
        save(requisition(3, {{"AL-001", "Perfil", "", "1"}}));
        QCOMPARE(fx->rows(QStringLiteral("select tdo_codigo_servicio, numero_solicitud_servicio from requisicion_mercancia")),
                 QStringList{"|null"});
        // The service type is an empty string rather than null, as this count of rows with
        // tdo_codigo_servicio = '' shows.
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from requisicion_mercancia where tdo_codigo_servicio = ''"))
                     .toInt(),
                 1);
    }

    void aRequisitionNoLongerPendingIsNotSaved_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("message");
        // States A and R each have their own refusal text in RequisitionText.
        QTest::newRow("actualizada") << "A" << RequisitionText::Actualizada;
        QTest::newRow("rechazada") << "R" << RequisitionText::Rechazada;
    }
    void aRequisitionNoLongerPendingIsNotSaved()
    {
        QFETCH(QString, estado);
        QFETCH(QString, message);
        save(requisition(2, {{"AL-001", "Perfil", "P20", "1"}}));
        // The warehouse takes it over after it was loaded.
        fx->exec(QStringLiteral("update requisicion_mercancia set rem_estado = ?"), {estado});
        // Saving number 2 again is refused with that state's message, and its stored line is
        // untouched.
        QCOMPARE(refusal(requisition(2, {{"AC-001", "Rodamiento", "ROD", "9"}})), message);
        QCOMPARE(lines(2), QStringList{"1|AL-001|Perfil|P20|1|P|1"});
        // A new requisition whose counter gives that number is refused too, and the number is not used up.
        QCOMPARE(refusal(requisition(0, {{"AC-001", "Rodamiento", "ROD", "9"}})),
                 QStringLiteral("La requisición número 2 ya existe: la secuencia del tipo de documento RM debe"
                                " corregirse antes de grabar una requisición sin número."));
        QCOMPARE(counter(), 1);
        // Neither refusal leaves a transaction open on the connection.
        QVERIFY(!Transaction::isActive(fx->connection()));
    }

    void badValuesRefuseBeforeWriting_data()
    {
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("message");
        QTest::newRow("projecto") << "1 or 1=1" << "1" << "\"1 or 1=1\" no es un número de projecto válido.";
        QTest::newRow("cantidad") << "1" << "1-2" << "'1-2' no es un valor numérico válido.";
    }
    // Each bad value is refused with its message before anything is stored: the counter stays at 1
    // and there is no header row.
    void badValuesRefuseBeforeWriting()
    {
        QFETCH(QString, proyecto);
        QFETCH(QString, cantidad);
        QFETCH(QString, message);
        Requisition r = requisition(0, {{"AL-001", "Perfil", "", cantidad}});
        r.proyecto = proyecto;
        QCOMPARE(refusal(r), message);
        QCOMPARE(counter(), 1);
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from requisicion_mercancia")).toInt(), 0);
    }

    void aLoadedRequisitionSavedAgainKeepsItsLines()
    {
        save(requisition(4, {{"AL-001", "Perfil blanco", "P20-BL", "2.5"}, {"CR-001", "Cristal", "CRC-5", "36"}}));
        RequisitionRead read;
        // Loading fills read, which the save below passes back; the quantity comes back as the
        // text "2.5".
        const std::optional<Requisition> loaded = loadRequisition(fx->connection(), {"01", "01", "RM", 4}, &read);
        QVERIFY(loaded);
        QCOMPARE(loaded->estado, QStringLiteral("P"));
        QCOMPARE(loaded->proyecto, QStringLiteral("1"));
        QCOMPARE(loaded->lines.size(), 2);
        QCOMPARE(loaded->lines[0].cantidad, QStringLiteral("2.5"));
        // Saving the loaded requisition unchanged keeps both lines with their order, items and
        // values.
        save(*loaded, read);
        QCOMPARE(lines(4), (QStringList{"1|AL-001|Perfil blanco|P20-BL|2.5|P|1", "2|CR-001|Cristal|CRC-5|36|P|1"}));
    }

    // Two workstations read requisition 4: the first changes its comment or
    // its lines and saves; the second changes the first line's quantity and
    // saves what it read. Refused: the first one's change stays. A
    // requisition never read is not saved over either.
    void aStaleRequisitionIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("comentario") << "comentario"
                                    << QStringList{"1|AL-001|Perfil|P20|3|P|1", "2|CR-001|Cristal|CRC|5|P|1"};
        QTest::newRow("otra línea") << "cantidad" << QStringList{"1|AL-001|Perfil|P20|3|P|1", "2|CR-001|Cristal|CRC|6|P|1"};
        QTest::newRow("línea borrada") << "borrada" << QStringList{"1|AL-001|Perfil|P20|3|P|1"};
        QTest::newRow("línea agregada") << "agregada"
                                        << QStringList{"1|AL-001|Perfil|P20|3|P|1", "2|CR-001|Cristal|CRC|5|P|1",
                                                       "3|AC-001|Rodamiento|ROD|1|P|1"};
    }
    void aStaleRequisitionIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, stored);
        // Number 4 starts with AL-001 at 2 and CR-001 at 5.
        save(requisition(4, {{"AL-001", "Perfil", "P20", "2"}, {"CR-001", "Cristal", "CRC", "5"}}));
        // bothRead makes both workstations finish loading before either changes anything;
        // firstSaved keeps workstation 1 from saving until workstation 0's save has ended.
        std::latch bothRead(2);
        std::latch firstSaved(1);
        Requisition first;
        RequisitionRead firstRead;
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int n) {
            RequisitionRead read;
            Requisition r = *loadRequisition(db, {"01", "01", "RM", 4}, &read);
            bothRead.arrive_and_wait();
            if (n == 1)
                r.lines[0].cantidad = QStringLiteral("7");
            else if (change == u"comentario")
                r.concepto = QStringLiteral("Llevar al almacén 2");
            else if (change == u"cantidad")
                r.lines[1].cantidad = QStringLiteral("6");
            else if (change == u"borrada")
                r.lines.removeLast();
            else
                r.lines << RequisitionLine{"AC-001", "Rodamiento", "ROD", "1"};
            if (n == 1)
                firstSaved.wait();
            // Workstation 0 counts down firstSaved on failure too, so workstation 1 is released
            // even then, and rethrows for onTwoWorkstations to report.
            try {
                read = saveRequisition(db, r, QStringLiteral("01"), read);
            } catch (...) {
                if (n == 0)
                    firstSaved.count_down();
                throw;
            }
            // Workstation 0 keeps what it saved and the read its save returned, for the second
            // save after both threads end.
            if (n == 0) {
                first = r;
                firstRead = read;
                firstSaved.count_down();
            }
        });
        // Only workstation 1's save fails, with the message for a record changed by another user,
        // and its quantity 7 does not appear in the stored rows.
        QCOMPARE(failures, QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        first.lines[0].cantidad = QStringLiteral("3");
        save(first, firstRead); // the first one's own second save
        QCOMPARE(fx->scalar(QStringLiteral("select rem_concepto from requisicion_mercancia")).toString(),
                 change == u"comentario" ? QStringLiteral("Llevar al almacén 2") : QStringLiteral("Materiales de la ventana"));
        QCOMPARE(lines(4), stored);
        // A save that never read it is told so, and blames nobody.
        QCOMPARE(refusal(requisition(4, {{"AC-001", "Rodamiento", "ROD", "9"}})),
                 QStringLiteral("La requisición RM número 4 no es la que se muestra: no fue leída en esta pantalla. "
                                "Léala con su número, o deje el número vacío para grabar una nueva."));
        QCOMPARE(lines(4), stored);
    }

    // The same lines written meanwhile lose nothing: the save goes through.
    void theSameLinesWrittenElsewhereAreNoChange()
    {
        // The read sees AL-001 at 2; the direct update below sets 3, which is just what r is about
        // to save.
        save(requisition(4, {{"AL-001", "Perfil", "P20", "2"}}));
        RequisitionRead read;
        Requisition r = *loadRequisition(fx->connection(), {"01", "01", "RM", 4}, &read);
        r.lines[0].cantidad = QStringLiteral("3");
        fx->exec(QStringLiteral("update requisicion_mercancia_detalle set rmd_cantidad = 3"));
        save(r, read);
        QCOMPARE(lines(4), QStringList{"1|AL-001|Perfil|P20|3|P|1"});
    }

    void aRequisitionMissingAJoinIsNotFound_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("sin lineas") << "delete from requisicion_mercancia_detalle";
        QTest::newRow("sin almacen") << "update requisicion_mercancia set alm_codigo = '99'";
    }
    void aRequisitionMissingAJoinIsNotFound()
    {
        QFETCH(QString, change);
        save(requisition(5, {{"AL-001", "Perfil", "", "1"}}));
        // The requisition is found before the change, so the change alone makes load give no value
        // and the print query give no rows.
        QVERIFY(loadRequisition(fx->connection(), {"01", "01", "RM", 5}));
        fx->exec(change);
        QVERIFY(!loadRequisition(fx->connection(), {"01", "01", "RM", 5}));
        QCOMPARE(requisitionPrintRows(fx->connection(), {"01", "01", "RM", 5}).rowCount(), 0);
    }

    void aServiceRequestGivesItsMaterials()
    {
        // Service request 15 with technician 1 and three materials whose quantities are (i + 1) ×
        // 1.5: 1.5, 3 and 4.5 for items 1 to 3.
        fx->request(15, 1, QStringLiteral("S"));
        fx->exec(QStringLiteral("update solicitud_servicio set codigo_recurso_tecnico = 1"));
        const char *articulos[] = {"AL-001", "CR-001", "AC-001"};
        for (int i = 0; i < 3; ++i)
            fx->exec(QStringLiteral("insert into solicitud_servicio_material (codigo_compania, codigo_localidad,"
                                    " codigo_tipo_documento, numero_solicitud_servicio, item, codigo_tipo_inventario,"
                                    " codigo_articulo, cantidad) values ('01', '01', 'SS', 15, ?, '01', ?, ?)"),
                     {i + 1, QString::fromLatin1(articulos[i]), (i + 1) * 1.5});
        const ServiceRequestMaterials m = serviceRequestMaterials(fx->connection(), "01", "01", "SS", 15);
        QVERIFY(m.found);
        QCOMPARE(m.proyecto, QStringLiteral("1"));
        QCOMPARE(requisitionComment(QStringLiteral("SS"), 15, m.tecnico), QStringLiteral("SS-15  Tecnico: Juan Pérez"));
        QCOMPARE(m.lines.size(), 3);
        QCOMPARE(m.lines[1].articulo, QStringLiteral("CR-001"));
        QCOMPARE(m.lines[1].descripcion, QStringLiteral("Cristal claro de 5 mm (por pie cuadrado)"));
        QCOMPARE(m.lines[1].referencia, QStringLiteral("CRC-5"));
        // CR-001 is item 2, so its quantity is 2 × 1.5 = 3, returned as the text "3".
        QCOMPARE(m.lines[1].cantidad, QStringLiteral("3"));
        // With no technician, the comment is only the type and number joined by a dash.
        QCOMPARE(requisitionComment(QStringLiteral("SS"), 15, QString()), QStringLiteral("SS-15"));
    }

    void thePrintShowsTheRequisition()
    {
        // The quantity 1234.5 must print as "1,234.50", with a thousands separator and two
        // decimals.
        save(requisition(6, {{"AL-001", "Perfil de aluminio", "P20-BL", "1234.5"}}));
        const report::TableRows rows = requisitionPrintRows(fx->connection(), {"01", "01", "RM", 6});
        const report::Document d = requisitionDocument(rows, QStringLiteral("1 Ventanas"), QStringLiteral("1 María"),
                                                       QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // The whole requisition fits on one page, and each part is looked for in that page's text,
        // naming the missing part when the check fails.
        QCOMPARE(d.pageCount(), 1);
        const QString text = d.pageText(0);
        for (const QString &part : {QStringLiteral("Requisición de Materiales"), QStringLiteral("Numero:"),
                                    QStringLiteral("10/03/2026"), QStringLiteral("Almacén Principal Santo Domingo"),
                                    QStringLiteral("1 Ventanas"), QStringLiteral("1 María"),
                                    QStringLiteral("Perfil de aluminio"), QStringLiteral("1,234.50"),
                                    QStringLiteral("Realizado Por"), QStringLiteral("Recibido Por")})
            QVERIFY2(text.contains(part), qPrintable(part));
    }
};

QTEST_MAIN(TestRequisitions)
#include "tst_requisitions.moc"
