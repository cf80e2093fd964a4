/*
 * Tests the printed service sheet and batch printing against one demo database shared by every
 * test, with the clock fixed at 20 March 2025 09:00. serviceSheetRow loads a request's row by key
 * and serviceSheetDocument lays it out as a report Document, whose text or PDF text the tests read
 * back. serviceBatchKeys turns the batch window's text boxes into keys; each key's row is loaded,
 * and serviceSheetsDocument prints them one per page. Because the fixture lives across tests, rows
 * inserted by one test remain for the next, and the slots run in declaration order.
 */
#include "datafixture.h"
#include "report_texts.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "services/service_batch.h"
#include "services/service_sheet.h"

#include <QTest>

#include <memory>

using namespace report;

namespace {

const QDateTime Ahora(QDate(2025, 3, 20), QTime(9, 0));
// A run of 110 dashes, looked for as one of the whole sheet's texts in reading order.
const QString Rayas(110, u'-');

// The lines of a text made of dashes only: the handwriting lines.
int dashedLines(const QString &text)
{
    // Counts lines that, once trimmed, are at least 40 characters long and made only of dashes. A
    // 110-dash line counts; a short rule or a caption containing a dash does not.
    int n = 0;
    for (const QString &line : text.split(u'\n'))
        if (line.trimmed().size() >= 40 && line.trimmed().count(u'-') == line.trimmed().size())
            ++n;
    return n;
}

struct SheetFixture : DataFixture
{
    const FixedClock clock{Ahora}; // fixed once the demo is loaded

    SheetFixture()
        : DataFixture(TestDatabase::Content::Demo)
    {
        session().UsrCodigo = QStringLiteral("ADMIN");
    }

    // Returns an empty Document when no request matches the key; otherwise lays out the row at the
    // fixed time.
    Document sheet(const ServiceRequestKey &key, bool piezas)
    {
        const std::optional<QSqlRecord> row = serviceSheetRow(connection(), key);
        if (!row)
            return {};
        return serviceSheetDocument(*row, piezas, Ahora);
    }
};

const ServiceRequestKey Request41{"01", "01", "SS", 41};

} // namespace

class TestServiceSheet : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetFixture> fx;

private Q_SLOTS:
    // One fixture serves the whole class, so the SS 90 and SSD 5 rows inserted below stay for
    // later tests; batchCriteria's type row depends on SSD 5.
    void initTestCase() { fx = std::make_unique<SheetFixture>(); }
    // Only the recorded messages are reset between tests.
    void init() { fx->messages->shown.clear(); }

    // The whole sheet, in reading order, on one half-letter page.
    void sheetOfARequestWithProjectAndClient()
    {
        const Document d = fx->sheet(Request41, true);
        QCOMPARE(d.pageCount(), 1);
        // A half-letter page in millimetres: 215.9 by 139.7.
        QCOMPARE(d.setup.size(), QSizeF(215.9, 139.7));
        const QString text = textOf(d);
        QVERIFY(inOrder(text, {"Oficina Principal", "Telefono:", "Fax:", "Solicitud de Servicio", "CLiente:",
                               "1  María Rodríguez Peña", "Orden No.:", "41", "Direccion:", "Calle Las Flores No. 12",
                               "Fecha:", "14/03/2025", "Casa de dos niveles, portón verde", "Grupo: Residencial",
                               "Sector:", "Contacto:", "María Rodríguez", "Telefono:", "809-555-1001",
                               "Hora Inicio:", "Hora Fin:", "Projecto:", "1",
                               "Ventanas corredizas residencia Rodríguez", "Descripcion:",
                               "Revisar filtración de agua en la ventana de la sala.", "Piezas:", "Cantidad",
                               "Descripcion", "Cantidad", "Descripcion", "Comentario del Técnico:", Rayas,
                               "Recibido Por", "Firma del Técnico"}));
        // Four handwriting rows are printed when comentario_tecnico holds no report.
        QCOMPARE(dashedLines(text), 4);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // The technician's report replaces the dashed lines; "Imprimir Piezas"
    // unticked leaves the pieces section out. Read from the PDF a reader gets.
    void technicianReportAndPieces_data()
    {
        QTest::addColumn<QString>("comentario");
        QTest::addColumn<bool>("piezas");
        QTest::addColumn<int>("rayas");
        QTest::newRow("no report, pieces") << "" << true << 4;
        QTest::newRow("blanks only count as no report") << "   " << false << 4;
        QTest::newRow("a report, no pieces") << "Cambio de felpa y limpieza de rieles." << false << 0;
        QTest::newRow("a report and pieces") << "Cambio de felpa y limpieza de rieles." << true << 0;
    }
    void technicianReportAndPieces()
    {
        QFETCH(QString, comentario);
        QFETCH(bool, piezas);
        QFETCH(int, rayas);
        fx->exec("update solicitud_servicio set comentario_tecnico = ? where codigo_compania = '01'"
                 " and codigo_localidad = '01' and numero_solicitud_servicio = 41",
                 {comentario});
        // A whitespace-only report still prints the four dashed rows, and the report's text
        // appears only when those rows are absent.
        const QString pdf = pdfOf(fx->sheet(Request41, piezas));
        QCOMPARE(dashedLines(pdf), rayas);
        QCOMPARE(pdf.contains(QStringLiteral("Cambio de felpa")), rayas == 0);
        QCOMPARE(pdf.contains(QStringLiteral("Piezas:")), piezas);
        QVERIFY(pdf.contains(QStringLiteral("Comentario del Técnico:")));
    }

    // Only the request, its type, company and location are required.
    void requestWithoutProjectSupervisorOrClientStillPrints()
    {
        // References project 777, client 999 and supervisor 55, none of them in the demo data,
        // with a date inside the batch range and the number 90.
        fx->exec("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                 " numero_solicitud_servicio, fecha_inicio_estimada, codigo_projecto, codigo_cliente,"
                 " codigo_recurso_supervisor, observacion) values ('01', '01', 'SS', 90, '2025-03-21', 777, '999', 55,"
                 " 'Sin referencias')");
        const Document d = fx->sheet({"01", "01", "SS", 90}, true);
        QCOMPARE(d.pageCount(), 1);
        const QString text = textOf(d);
        QVERIFY(inOrder(text, {"CLiente:", "999  ", "Orden No.:", "90", "Grupo: ", "Sector:", "\n, \n", "Projecto:",
                               "777", "Sin referencias"}));
        // The client is not there: told once, printed without a name.
        QCOMPARE(fx->messages->texts(), QStringList{"Cliente no encontrado."});
        // Both a number with no request and a location without request 41 give no row.
        QVERIFY(!serviceSheetRow(fx->connection(), {"01", "01", "SS", 91}));
        QVERIFY(!serviceSheetRow(fx->connection(), {"01", "02", "SS", 41}));
    }

    void clientWithoutGroupPrintsTheCaptionAlone()
    {
        fx->exec("update clientes set cgr_codigo = null where cia_codigo = '01' and clt_codigo = '1'");
        const QString text = textOf(fx->sheet(Request41, true));
        // Restores the group before asserting, so a failing check does not carry the ungrouped
        // client into later tests.
        fx->exec("update clientes set cgr_codigo = '01' where cia_codigo = '01' and clt_codigo = '1'");
        QVERIFY(text.contains(QStringLiteral("\nGrupo: \n")));
    }

    // ------------------------------------------------------ batch printing

    // Emptying the location box lists every location, by location, type
    // and number; each sheet shows its own location's request.
    void batchAcrossTwoLocationsInListOrder()
    {
        ServiceBatchCriteria c;
        c.fechaDesde = QStringLiteral("01/03/2025");
        c.fechaHasta = QStringLiteral("30/04/2025");
        c.numeroHasta = QStringLiteral("41");
        const QList<ServiceRequestKey> keys = serviceBatchKeys(fx->connection(), "01", c);
        // numeroHasta 41 keeps SS 90 out; the keys come sorted by location, type and number.
        QCOMPARE(keys, (QList<ServiceRequestKey>{{"01", "01", "SS", 41}, {"01", "02", "SS", 1}}));

        fx->exec("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                 " numero_solicitud_servicio, fecha_inicio_estimada, codigo_cliente, observacion)"
                 " values ('01', '01', 'SSD', 5, '2025-04-01', '3', 'Directo')");
        QList<QSqlRecord> rows;
        for (const ServiceRequestKey &key : serviceBatchKeys(fx->connection(), "01", c))
            rows << *serviceSheetRow(fx->connection(), key);
        const Document d = serviceSheetsDocument(rows, true, Ahora);
        // One page per key: SSD 5 sorts after SS 41 in location 01, and location 02's request
        // comes last. The outline has one entry per sheet, the third on page index 2.
        QCOMPARE(d.pageCount(), 3);
        QVERIFY(inOrder(d.pageText(0), {"Oficina Principal", "41", "Revisar filtración"}));
        QVERIFY(inOrder(d.pageText(1), {"Oficina Principal", "Servicio Directo", "5", "Directo"}));
        QVERIFY(inOrder(d.pageText(2), {"Sucursal", "1", "Levantamiento de medidas"}));
        QCOMPARE(d.outline.size(), 3);
        QCOMPARE(d.outline[2].page, 2);
    }

    void batchCriteria_data()
    {
        QTest::addColumn<QVariantMap>("boxes");
        QTest::addColumn<QStringList>("keys");  // loc/type/number
        QTest::addColumn<QString>("error");
        QTest::newRow("location") << QVariantMap{{"loc", "02"}} << QStringList{"02/SS/1"} << "";
        QTest::newRow("project") << QVariantMap{{"projecto", "1"}, {"loc", "01"}} << QStringList{"01/SS/41"} << "";
        QTest::newRow("client code as text") << QVariantMap{{"cliente", "6"}} << QStringList{"02/SS/1"} << "";
        // The quoted text is expected to match no client and to raise no error.
        QTest::newRow("a client code with letters finds nothing, safely")
            << QVariantMap{{"cliente", "6' or '1'='1"}} << QStringList{} << "";
        QTest::newRow("numbers") << QVariantMap{{"desde", "41"}, {"hasta", "41"}} << QStringList{"01/SS/41"} << "";
        QTest::newRow("type") << QVariantMap{{"tipo", "SSD"}} << QStringList{"01/SSD/5"} << "";
        // The date and project boxes are checked, and a bad value is refused with a UserError that
        // quotes it.
        QTest::newRow("a date that does not convert")
            << QVariantMap{{"fpd", "31/02/2025"}} << QStringList{} << "'31/02/2025' no es una fecha válida.";
        QTest::newRow("letters in the project")
            << QVariantMap{{"projecto", "1x"}} << QStringList{} << "Projecto: \"1x\" no es un código numérico válido.";
    }
    void batchCriteria()
    {
        QFETCH(QVariantMap, boxes);
        QFETCH(QStringList, keys);
        QFETCH(QString, error);
        const auto box = [&](const char *name) { return boxes.value(QLatin1String(name)).toString(); };
        ServiceBatchCriteria c;
        c.localidad = box("loc");
        c.projecto = box("projecto");
        c.cliente = box("cliente");
        c.tipo = box("tipo");
        c.fechaDesde = box("fpd");
        c.numeroDesde = box("desde");
        c.numeroHasta = box("hasta");
        // Every row uses the same fechaHasta; boxes a row does not set stay empty.
        c.fechaHasta = QStringLiteral("30/04/2025");
        try {
            QStringList found;
            for (const ServiceRequestKey &k : serviceBatchKeys(fx->connection(), "01", c))
                found << QStringLiteral("%1/%2/%3").arg(k.loc, k.tdo).arg(k.numero);
            QVERIFY(error.isEmpty());
            QCOMPARE(found, keys);
        } catch (const UserError &refusal) {
            QCOMPARE(refusal.message(), error);
        }
    }
};

QTEST_MAIN(TestServiceSheet)
#include "tst_service_sheet.moc"
