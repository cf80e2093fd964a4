/*
 * Checks saving and loading a quotation as one document made of header, detail lines and
 * attachments, keyed by two codes, a document type and a number. saveQuotation takes a connection,
 * the document, the code "01" and optionally the QuotationRead from an earlier load or save, and
 * returns the QuotationRead to pass to the next save. A number of 0 asks the CO counter for the
 * next number. The tests check that a refused or failed save, whether by UserError, DatabaseError
 * or SequenceNotFound, leaves the tables as they were. init empties the quotation tables and sets
 * the counter to 20 before every test, so handed-out numbers start at 21.
 */
#include "datafixture.h"
#include "quotations/quotation_document.h"

#include "data/numbering.h"
#include "platform/db/errors.h"
#include "workstations.h"

#include <QtTest>

#include <latch>
#include <memory>

// A quotation saves as one document: header, lines and attachments together.
class TestQuotationDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Builds a line with its amounts computed under default pricing terms. The total is quantity
    // times price, so the line for A3 (3 at 10.5) totals 31.5.
    static QuotationLine line(const QString &articulo, double cantidad, double precio)
    {
        QuotationLine l;
        l.articulo = articulo;
        l.descripcion = QStringLiteral("Artículo ") + articulo;
        l.unidad = QStringLiteral("UND");
        l.cantidad = cantidad;
        l.precio = precio;
        recomputeAmounts(l, PricingTerms{});
        return l;
    }

    // A number of 0 leaves the number box empty, so the save takes one from the counter. Line i
    // has quantity i at 10.5, so five lines give a gross of 15 × 10.5 = 157.5. The header totals
    // are computed from the lines before saving.
    static QuotationDocument document(int number, int lines)
    {
        QuotationDocument d;
        d.key = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("CO"), number};
        d.header.fecha = QDate(2026, 12, 1);
        d.header.cltNombres = QStringLiteral("JOSÉ PEÑA");
        d.header.venCodigo = QStringLiteral("V1");
        d.header.cpaCodigo = QStringLiteral("CO");
        d.header.monCodigo = QStringLiteral("RD");
        d.header.monTasa = 1;
        for (int i = 1; i <= lines; ++i)
            d.lines.append(line(QStringLiteral("A%1").arg(i), i, 10.5));
        d.header.totales = quotationTotals(d.lines);
        return d;
    }

    // Builds a key with the same first two codes as document(), for use as the read key of a later
    // save. The type defaults to CO.
    static QuotationKey saved(int number, const QString &type = QStringLiteral("CO"))
    {
        return {QStringLiteral("01"), QStringLiteral("01"), type, number};
    }

    // Counts the rows of the given table by quotation number alone, whatever their type.
    int count(const QString &table, int number) const
    {
        return fx->scalar(QStringLiteral("select count(*) from %1 where cot_codigo = ?").arg(table), {number})
            .toInt();
    }

    // Reads the CO counter. init leaves a single row in that table, so no further filter is
    // needed.
    int counter() const
    {
        return fx->scalar(QStringLiteral("select tdo_secuencia from secuencia_documentos_loc where tdo_codigo = 'CO'"))
            .toInt();
    }

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<DataFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    // Every test starts from no quotations and a CO counter of 20.
    void init()
    {
        for (const char *table : {"cotizaciones", "cotizaciones_detalle", "documento_cotizacion",
                                  "secuencia_documentos_loc"})
            fx->exec(QStringLiteral("delete from ") + QLatin1String(table));
        fx->exec(QStringLiteral("insert into secuencia_documentos_loc values ('01', '01', 'CO', 20)"));
    }

    void roundTrip()
    {
        QuotationDocument d = document(0, 3);
        // The size is passed explicitly because the literal starts with a NUL byte, which would
        // otherwise end it. Together with 0xFF and CR LF, it checks that bytes come back
        // unchanged. The 70000-byte attachment checks a large value.
        const QByteArray binary("\x00\x01\xff PDF\r\n", 9);
        d.attachments = {{QStringLiteral("/home/ana/plano.pdf"), binary},
                         {QStringLiteral("/home/ana/foto.jpg"), QByteArray(70000, 'x')}};
        const int number = saveQuotation(fx->connection(), d, QStringLiteral("01")).key.cot;
        QCOMPARE(number, 21); // the box was empty: the counter gave it
        QCOMPARE(counter(), 21);

        d.key.cot = number;
        const std::optional<QuotationDocument> back = loadQuotation(fx->connection(), d.key);
        QVERIFY(back);
        QCOMPARE(back->header.cltNombres, QStringLiteral("JOSÉ PEÑA"));
        // The loaded header is closed and in state P even though document() set neither field. The
        // save sets them, and a closed quotation then reports its lock.
        QCOMPARE(back->header.indCerrada, QStringLiteral("S"));
        QCOMPARE(back->header.estado, QStringLiteral("P"));
        QCOMPARE(back->header.totales.bruto, 63.0); // 10.50 + 21.00 + 31.50
        QCOMPARE(back->lines.size(), 3);
        QCOMPARE(back->lines[2].articulo, QStringLiteral("A3"));
        QCOMPARE(back->lines[2].total, 31.5);
        QCOMPARE(back->attachments.size(), 2);
        QCOMPARE(back->attachments[0].contenido, binary);
        QCOMPARE(back->attachments[1].nombre, QStringLiteral("/home/ana/foto.jpg"));
        QCOMPARE(back->attachments[1].contenido.size(), 70000);
        QCOMPARE(quotationLocks(back->header), QStringList{QStringLiteral("Esta cotización está Cerrada.")});
        // A number that was never saved loads as an empty optional rather than throwing.
        QVERIFY(!loadQuotation(fx->connection(), {QStringLiteral("01"), QStringLiteral("01"),
                                                  QStringLiteral("CO"), 99}));
    }

    void savingAgainKeepsOnlyTheLinesWithArticles()
    {
        // Number 7 is typed in, so the counter is left untouched.
        QuotationDocument d = document(7, 5);
        const QuotationRead first = saveQuotation(fx->connection(), d, QStringLiteral("01"));
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 7), 5);

        d.lines.resize(3);
        // The lines are now A1, an empty line, A2 and A3. The save drops the empty line and
        // numbers the rest 1 to 3 with no gap, so item 2 is A2. Passing the first save's read lets
        // this save replace quotation 7 instead of being refused as a number that already exists.
        d.lines.insert(1, QuotationLine{}); // an empty grid row between
        QCOMPARE(saveQuotation(fx->connection(), d, QStringLiteral("01"), first).key.cot, 7);
        QCOMPARE(count(QStringLiteral("cotizaciones"), 7), 1);
        QCOMPARE(fx->scalar(QStringLiteral("select max(dco_item) from cotizaciones_detalle where cot_codigo = 7"))
                     .toInt(),
                 3);
        QCOMPARE(fx->scalar(QStringLiteral("select art_codigo from cotizaciones_detalle"
                                           " where cot_codigo = 7 and dco_item = 2"))
                     .toString(),
                 QStringLiteral("A2"));
        QCOMPARE(counter(), 20); // a typed number takes nothing from the counter
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("ownType");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("message");
        // Every row expects a refusal, and the message tells which kind.
        const QString exists = QStringLiteral("La cotización número 7 ya existe; escriba otro número o deje el número vacío.");
        // Without a read key, this is a new quotation whose typed number is already taken.
        QTest::newRow("another quotation's number") << "P" << "" << 0 << exists;
        // Saved as CX-7, then the type box changed to CO: CO-7 is another quotation.
        QTest::newRow("the same number of another type") << "P" << "CX" << 7 << exists;
        // States A and R block saving over the quotation even when the save carries its own key.
        QTest::newRow("taken over by billing") << "A" << "CO" << 7 << "Esta cotización está actualizada.";
        QTest::newRow("rejected") << "R" << "CO" << 7 << "Esta cotización está Rechazada.";
    }

    void refusals()
    {
        QFETCH(QString, estado);
        QFETCH(QString, ownType);
        QFETCH(int, own);
        // Quotation 7 is saved with two lines and its state is then set. A four-line save must
        // then throw UserError with the row's message, and the detail count staying at 2 shows
        // that nothing was written.
        saveQuotation(fx->connection(), document(7, 2), QStringLiteral("01"));
        fx->exec(QStringLiteral("update cotizaciones set cot_estado = ?"), {estado});
        try {
            saveQuotation(fx->connection(), document(7, 4), QStringLiteral("01"),
                          QuotationRead{own ? saved(own, ownType) : QuotationKey{}, {}});
            QFAIL("saved over a quotation it must not touch");
        } catch (const UserError &e) {
            QTEST(e.message(), "message");
        }
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 7), 2);
    }

    void aFailedAttachmentLeavesTheEarlierVersion()
    {
        QuotationDocument d = document(7, 2);
        d.attachments = {{QStringLiteral("a.txt"), "uno"}};
        const QuotationRead read = saveQuotation(fx->connection(), d, QStringLiteral("01"));

        // The trigger raises on the insert of the attachment row with id 2, written in each
        // database's own syntax, so the next save fails on an attachment insert.
        if (TestDatabase::postgres()) {
            fx->exec(QStringLiteral("create function refuse_second() returns trigger as $$ begin"
                                    " if new.id = 2 then raise exception 'disco lleno'; end if; return new;"
                                    " end $$ language plpgsql"));
            fx->exec(QStringLiteral("create trigger refuse_second before insert on documento_cotizacion"
                                    " for each row execute function refuse_second()"));
        } else {
            fx->exec(QStringLiteral("create trigger refuse_second before insert on documento_cotizacion"
                                    " when new.id = 2 begin select raise(abort, 'disco lleno'); end"));
        }
        d.lines.append(line(QStringLiteral("A9"), 1, 1));
        d.attachments = {{QStringLiteral("b.txt"), "dos"}, {QStringLiteral("c.txt"), "tres"}};
        // This save adds line A9 and replaces the attachments, and it must fail with
        // DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveQuotation(fx->connection(), d, QStringLiteral("01"), read));
        // PostgreSQL needs the table named in drop trigger; SQLite does not.
        fx->exec(QStringLiteral("drop trigger refuse_second") +
                 (TestDatabase::postgres() ? QStringLiteral(" on documento_cotizacion") : QString()));

        // Only two lines and a.txt remain, so the header, lines and attachments of the failed save
        // were all undone.
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 7), 2);
        QCOMPARE(fx->scalar(QStringLiteral("select nombre_documento from documento_cotizacion")).toString(),
                 QStringLiteral("a.txt"));
    }

    // A new quotation's number is taken inside its save: a save refused
    // after the number was taken leaves the counter as it was.
    void aFailedNewQuotationLeavesItsCounter()
    {
        saveQuotation(fx->connection(), document(21, 1), QStringLiteral("01")); // typed ahead of the counter
        QCOMPARE(counter(), 20);
        try {
            // The blank number takes 21 from the counter, but 21 is already used. The save is
            // refused, the counter is back at 20, and quotation 21 keeps its single line.
            saveQuotation(fx->connection(), document(0, 3), QStringLiteral("01"));
            QFAIL("saved over quotation 21");
        } catch (const UserError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("La cotización número 21 ya existe; escriba otro número o deje el número vacío."));
        }
        QCOMPARE(counter(), 20);
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 21), 1);
    }

    // Two workstations read quotation 7; the first saves, then the second
    // saves what it read: refused, and the first one's quotation stays whole.
    void aStaleQuotationIsRefused_data()
    {
        QTest::addColumn<bool>("closedWhenRead");
        QTest::newRow("another field changed") << true;
        // Read open; the first save closes it, the rest of the header as read.
        QTest::newRow("closed meanwhile") << false;
    }

    void aStaleQuotationIsRefused()
    {
        QFETCH(bool, closedWhenRead);
        // Quotation 7 is saved closed. The "closed meanwhile" row reopens it so that both
        // workstations read it open.
        saveQuotation(fx->connection(), document(7, 2), QStringLiteral("01"));
        if (!closedWhenRead)
            fx->exec(QStringLiteral("update cotizaciones set cot_ind_cerrada = 'N'"));
        // bothRead holds each workstation until both have loaded, so both reads see the same
        // version. firstSaved holds workstation 1 until workstation 0's save has ended.
        std::latch bothRead(2);
        std::latch firstSaved(1);
        // The body runs once per workstation number, each on its own database connection. The
        // result is compared with the refusal text, showing that one save was refused.
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int n) {
            QuotationRead read;
            QuotationDocument d = *loadQuotation(db, saved(7), &read);
            bothRead.arrive_and_wait();
            if (n == 1)
                firstSaved.wait();
            // In the first row both workstations change the contact. In the second only
            // workstation 1 does, so workstation 0 saves the header as read and its save closes
            // the quotation, which alone makes workstation 1's read stale.
            if (closedWhenRead || n == 1)
                d.header.cltContacto = n == 0 ? QStringLiteral("ANA") : QStringLiteral("BEA");
            // Workstation 0 keeps one line and workstation 1 keeps three, so the number of lines
            // left afterwards shows whose save won.
            d.lines.resize(n == 0 ? 1 : 3);
            try {
                saveQuotation(db, d, QStringLiteral("01"), read);
            } catch (...) {
                // firstSaved is counted down whether workstation 0's save throws or not; otherwise
                // workstation 1 would wait forever.
                if (n == 0)
                    firstSaved.count_down();
                throw;
            }
            if (n == 0)
                firstSaved.count_down();
        });
        QCOMPARE(failures, QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        // The contact is ANA in the first row. In the second it stays empty as read, because only
        // the refused workstation changed it.
        QCOMPARE(fx->scalar(QStringLiteral("select clt_contacto from cotizaciones")).toString(),
                 closedWhenRead ? QStringLiteral("ANA") : QString());
        QCOMPARE(fx->scalar(QStringLiteral("select cot_ind_cerrada from cotizaciones")).toString(), QStringLiteral("S"));
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 7), 1);
    }

    // What a save wrote is what the window's next save finds: saving twice
    // in a row from one workstation writes both.
    void savingTwiceInARow()
    {
        QuotationDocument d = document(0, 2);
        QuotationRead read = saveQuotation(fx->connection(), d, QStringLiteral("01"));
        // The read returned by the save, not one from a fresh load, is passed to the next save.
        d.key = read.key;
        d.header.cltContacto = QStringLiteral("ANA");
        // 0.1 + 0.2 is not exactly 0.3 as a double. The next save must still match what this one
        // stored, and must not be judged stale.
        d.header.porcientoDescuento = 0.1 + 0.2;
        read = saveQuotation(fx->connection(), d, QStringLiteral("01"), read);
        d.header.cltContacto = QStringLiteral("BEA");
        d.lines.resize(1);
        // The third save succeeds on quotation 21, with contact BEA and a single line.
        QCOMPARE(saveQuotation(fx->connection(), d, QStringLiteral("01"), read).key.cot, 21);
        QCOMPARE(fx->scalar(QStringLiteral("select clt_contacto from cotizaciones")).toString(), QStringLiteral("BEA"));
        QCOMPARE(count(QStringLiteral("cotizaciones_detalle"), 21), 1);
    }

    void aMissingCounterSavesNothing()
    {
        // Without the CO counter, a blank-numbered save cannot get a number: it throws
        // SequenceNotFound and no lines are written.
        fx->exec(QStringLiteral("delete from secuencia_documentos_loc"));
        QVERIFY_THROWS_EXCEPTION(SequenceNotFound,
                                 saveQuotation(fx->connection(), document(0, 2), QStringLiteral("01")));
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from cotizaciones_detalle")).toInt(), 0);
    }
};

QTEST_MAIN(TestQuotationDocument)
#include "tst_quotation_document.moc"
