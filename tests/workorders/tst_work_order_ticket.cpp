/*
 * Checks the work order's printing path: a print row read from the demo database becomes a
 * WorkOrderTicket, the ticket becomes 40-column lines, and the lines go to a file pair in the
 * second configuration folder, to the lp spooler and to report documents. ticket() feeds padded,
 * blank and over-long values so the expected lines show trimming, centring, dropping and wrapping.
 * Tests that use the database open a named connection inside a block and remove it once the block
 * has closed it.
 */
#include "fixedclock.h"
#include "platform/db/errors.h"
#include "workorders/work_order_report.h"
#include "workorders/work_order_ticket.h"
#include "../platform/report/pdftext.h"
#include "testdatabase.h"

#include "platform/report/paint.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The work order: its print row, the 40-column ticket, the two files and the
// spooler.
class TestWorkOrderTicket : public QObject
{
    Q_OBJECT

    static WorkOrderTicket ticket()
    {
        WorkOrderTicket t;
        // Fifty characters, so the first line shows the cut at 40: "Aluminios " and then 30 of the
        // x's.
        t.ciaDescripcion = QString(5 * 10, u'x').replace(0, 10, QStringLiteral("Aluminios ")); // 50 characters
        t.locDireccion = QStringLiteral("Av. Duarte");
        t.locTelefono = QStringLiteral("809-555-0101");
        t.codigoProyecto = 15;
        t.fechaInicioEstimada = QDate(2026, 3, 9);
        // The seconds are dropped on the ticket: 08:05:42 prints as 08:05.
        t.printedAt = QTime(8, 5, 42);
        // The code's trailing blank and the name's leading blank still give exactly two blanks
        // between them on the client line.
        t.codigoCliente = QStringLiteral("C001 ");
        t.nombreCliente = QStringLiteral(" JOSÉ PEÑA");
        t.cltDireccion = QStringLiteral("Calle Las Flores No. 12");
        // A phone of blanks only prints no phone line at all.
        t.cltTelefono = QStringLiteral("   ");
        t.fechaFinEstimada = QDate(2026, 3, 20);
        t.horaFinEstimada = QStringLiteral("17:00");
        // The outer blanks are trimmed and the 85 characters left wrap into lines of 40, 40 and 5.
        t.descripcion = QStringLiteral("  ") + QString(40, u'a') + QString(40, u'b') + QStringLiteral("ccccc  ");
        return t;
    }

    // The closing lines every Creacion ticket shares; each blank line is a single space, as in the
    // body.
    static QStringList ending()
    {
        return {" ", "Comentario: ", " ", " ", " ", "   ----------------------------------   ",
                "            Firma del Cliente           "};
    }

private Q_SLOTS:
    void ticketLines()
    {
        // Centring puts equal blanks on both sides to reach 40: "Av. Duarte" has 10 characters, so
        // 15 and 15.
        const QStringList expected = QStringList{
            QStringLiteral("Aluminios ") + QString(30, u'x'),
            QString(15, u' ') + QStringLiteral("Av. Duarte") + QString(15, u' '),
            QString(14, u' ') + QStringLiteral("809-555-0101") + QString(14, u' '),
            " ",
            QString(12, u' ') + QStringLiteral("Orden de Trabajo") + QString(12, u' '),
            " ",
            "Numero: 15",
            "Fecha.: 09/03/2026   08:05",
            " ",
            QStringLiteral("Cliente: C001  JOSÉ PEÑA"),
            "Calle Las Flores No. 12",
            QString(40, u'-'),
            "         Detalle de La Orden            ",
            QString(40, u'-'),
            "FECHA ENTREGA: 20/03/2026",
            "HORA ENTREGA: 17:00",
            " ",
            "Descripcion: ",
            QString(40, u'a'),
            QString(40, u'b'),
            "ccccc",
        } + ending();
        QCOMPARE(::ticketLines(ticket(), TicketEnd::Creacion), expected);
        // The Administracion ending differs only by three extra single-space lines.
        QCOMPARE(::ticketLines(ticket(), TicketEnd::Administracion), expected + QStringList({" ", " ", " "}));
    }

    void aLongClientContinuesWithoutPrefix()
    {
        WorkOrderTicket t = ticket();
        t.codigoCliente = QStringLiteral("CLIENTE-0000000001");
        // Forty characters of name: the first 20 share the Cliente line, which runs past 40
        // columns, and the other 20 follow on a line without a prefix.
        t.nombreCliente = QString(40, u'N');
        t.cltDireccion.clear();
        t.cltTelefono = QStringLiteral("809-555-1001");
        t.descripcion.clear();
        t.observacion = QStringLiteral("Llamar antes");
        const QStringList lines = ::ticketLines(t, TicketEnd::Creacion);
        const qsizetype client = lines.indexOf(QStringLiteral("Cliente: CLIENTE-0000000001  ") + QString(20, u'N'));
        QVERIFY(client > 0);
        QCOMPARE(lines.at(client + 1), QString(20, u'N'));
        QCOMPARE(lines.at(client + 2), QStringLiteral("Telefono: 809-555-1001"));
        // With no description a single blank line follows its heading, then the Comentario heading
        // and the observation.
        QCOMPARE(lines.mid(lines.indexOf("Descripcion: "), 5),
                 QStringList({"Descripcion: ", " ", "Comentario: ", "Llamar antes", " "}));
    }

    void filesAreWrittenInTheSecondFolder()
    {
        TestConfig config;
        const TicketFiles files = writeTicketFiles(15, {QStringLiteral("Cliente: C001  JOSÉ PEÑA"), " "});
        const QString folder = config.folder(TestConfig::Folder::Second);
        QCOMPARE(files.ticket, folder + QStringLiteral("orden15.prn"));
        QFile ticketFile(files.ticket);
        QVERIFY(ticketFile.open(QIODevice::ReadOnly));
        // Latin-1 bytes with CRLF ends; the literal is split after \xD1 so the A is not read as
        // part of the hex escape.
        QCOMPARE(ticketFile.readAll(), QByteArray("Cliente: C001  JOS\xC9 PE\xD1" "A\r\n \r\n"));
        QFile batch(folder + QStringLiteral("orden.bat"));
        QVERIFY(batch.open(QIODevice::ReadOnly));
        // The batch copies the ticket file to the prn device, written in the same encoding and
        // line ends.
        QCOMPARE(batch.readAll(), ("copy " + folder + "orden15.prn prn\r\n").toLatin1());
    }

    void theSpoolerIsHeard_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("refusal"); // empty: printed
        QTest::newRow("printed") << "echo 'request id is Oficina-7 (1 file(s))'" << "";
        QTest::newRow("refused") << "echo 'lp: The printer or class does not exist.' >&2; exit 1"
                                 << "La impresora rechazó el trabajo (lp terminó con el código 1):"
                                    " lp: The printer or class does not exist.";
        QTest::newRow("no spooler") << QString() << "No se pudo enviar el archivo a la impresora (lp):";
    }

    void theSpoolerIsHeard()
    {
        QFETCH(QString, script);
        QFETCH(QString, refusal);
        QTemporaryDir bin;
        const QString arguments = bin.filePath(QStringLiteral("arguments"));
        if (!script.isNull()) {
            QFile lp(bin.filePath(QStringLiteral("lp")));
            QVERIFY(lp.open(QIODevice::WriteOnly));
            // The fake lp writes each argument it gets on a line of its own to the arguments file,
            // then runs the row's script.
            lp.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n").arg(arguments, script).toUtf8());
            lp.close();
            lp.setPermissions(lp.permissions() | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // With no script, PATH holds only the empty folder, so lp cannot be found; otherwise the
        // fake comes first and the shell's other commands still resolve.
        qputenv("PATH", bin.path().toLocal8Bit() + (script.isNull() ? QByteArray() : ":" + path));
        QString said;
        try {
            sendToPrinter(QStringLiteral("/tmp/rivuzo/orden15.prn"));
        } catch (const UserError &error) {
            said = error.message();
        }
        // PATH is put back before any check, since a failing QVERIFY returns at once and would
        // leave the fake in place.
        qputenv("PATH", path);
        QVERIFY2(refusal.isEmpty() ? said.isEmpty() : said.startsWith(refusal), qPrintable(said));
        if (!script.isNull()) {
            QFile args(arguments);
            QVERIFY(args.open(QIODevice::ReadOnly));
            // sendToPrinter hands lp the file path as its one argument.
            QCOMPARE(args.readAll(), QByteArray("/tmp/rivuzo/orden15.prn\n"));
        }
    }

    void thePrintRowNeedsEveryJoin()
    {
        TestDatabase demo(TestDatabase::Content::Demo);
        {
            QSqlDatabase db = demo.connect(QStringLiteral("print"));
            const std::optional<QSqlRecord> row = workOrderPrintRow(db, "01", "01", 1);
            QVERIFY(row.has_value());
            QCOMPARE(row->value("codigo_cliente").toString(), "1");
            QCOMPARE(row->value("sec_descripcion").toString(), "Los Prados");
            QVERIFY(!row->value("descripcion_status_projecto").toString().isEmpty());
            // The fixed clock sets printedAt to 14:30, while fechaInicioEstimada comes from the
            // row.
            const FixedClock printing(QDateTime(QDate(2026, 3, 9), QTime(14, 30)));
            const WorkOrderTicket t = ticketOf(*row, QStringLiteral("María Rodríguez Peña"));
            QCOMPARE(t.fechaInicioEstimada, QDate(2025, 3, 10));
            QCOMPARE(t.printedAt, QTime(14, 30));
            QCOMPARE(t.codigoProyecto, 1);

            QVERIFY(!workOrderPrintRow(db, "01", "01", 9999).has_value());
            // A project without a client gives no print row at all, just like a project that does
            // not exist.
            demo.exec("update projecto set codigo_cliente = null where codigo_compania = '01'"
                      " and codigo_localidad = '01' and codigo_proyecto = 1");
            QVERIFY(!workOrderPrintRow(db, "01", "01", 1).has_value());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("print"));
    }

    void theGrandeOrderPrintsTheProject()
    {
        TestDatabase demo(TestDatabase::Content::Demo);
        {
            QSqlDatabase db = demo.connect(QStringLiteral("grande"));
            const std::optional<QSqlRecord> row = workOrderPrintRow(db, "01", "01", 1);
            QVERIFY(row.has_value());
            const report::Document doc = workOrderDocument(*row, QDateTime(QDate(2026, 3, 9), QTime(14, 30)));
            QCOMPARE(doc.pageCount(), 1);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("orden.pdf"));
            report::writePdf(doc, pdf);
            // The extracted text may hold the ligature where the PDF shows "fi", which would hide
            // fields spelled with it.
            const QString text = pdfText(pdf).replace(QChar(0xFB01), QStringLiteral("fi")); // the "fi" ligature
            const auto field = [&](const char *name) { return row->value(QString::fromLatin1(name)).toString(); };
            const QStringList shown{field("cia_descripcion"), field("loc_descripcion"), field("descripcion_tipo_projecto"),
                  QStringLiteral("CLiente:"), field("clt_nombres"), QStringLiteral("Projecto:"),
                  QStringLiteral("10/03/2025"), field("sec_descripcion") + QStringLiteral(", ") + field("pro_descripcion"),
                  field("descripcion_status_projecto"), QStringLiteral("Asesor/Responsable:"), QStringLiteral("Asesor"),
                  QStringLiteral("Descripción:"), field("descripcion"), QStringLiteral("Tecnico Instalador"),
                  QStringLiteral("Supervisor")};
            // An empty expected value would pass trivially, since every text contains the empty
            // string, so it fails instead.
            for (const QString &expected : shown)
                QVERIFY2(!expected.isEmpty() && text.contains(expected), qPrintable(expected + " in:\n" + text));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("grande"));
    }

    void theTicketReportCarriesTheLinesAndTheBarCode()
    {
        const QStringList lines = ::ticketLines(ticket(), TicketEnd::Creacion);
        const report::Document doc = ticketDocument(15, lines, QDateTime(QDate(2026, 3, 9), QTime(8, 5)));
        QCOMPARE(doc.pageCount(), 1);
        QStringList texts;
        int barcodes = 0;
        for (const report::DrawOp &op : doc.pages.front().ops()) {
            if (op.type == report::DrawOp::Type::Barcode) {
                ++barcodes;
                QCOMPARE(op.text, QStringLiteral("15"));
            } else if (op.type == report::DrawOp::Type::Text) {
                texts << op.text.split(u'\n');
            }
        }
        QCOMPARE(barcodes, 1);
        // Every line prints as written: the centring blanks, the two blanks
        // after the client code and the blank lines of one space.
        QCOMPARE(texts, lines);
        // These checks prove that the lines compared above really have leading blanks and the
        // double blank after the client code, so the equality shows nothing was trimmed.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QStringLiteral("  ")); }));
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
            return l.startsWith(QStringLiteral("Cliente: ")) && l.contains(QStringLiteral("  "));
        }));
    }
};

QTEST_MAIN(TestWorkOrderTicket)
#include "tst_work_order_ticket.moc"
