/*
 * Builds the 40-column work-order ticket and delivers it. workOrderPrintRow reads one project's
 * print row. ticketOf copies the columns the ticket prints out of that row and stamps the current
 * time. ticketLines turns the result into text lines cut to Width. writeTicketFiles stores the
 * lines as Latin-1 with CR LF line ends, next to a batch file that copies them to prn.
 * sendToPrinter gives a file to lp and waits for it within a time limit. Every failure reaches the
 * user as a UserError with a message.
 */
#include "workorders/work_order_ticket.h"

#include "data/hours_text.h"
#include "data/text_padding.h"
#include "platform/clock.h"
#include "platform/db/sqlrun.h"
#include "platform/paths.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringEncoder>

namespace {

// The ticket's column count; the header lines are padded to it and long texts are cut into slices
// of it.
constexpr int Width = 40;
// The spooler answers at once; a spooler that hangs must not hang the window.
constexpr int SpoolerTimeoutMs = 30000;

// A blank line holds one space, so it is never an empty string.
const QString Blank = QStringLiteral(" ");

QString centred(const QString &text)
{
    return RellenaTexto(u' ', text, 0, Width);
}

// The text in slices of the ticket's width, each slice that is not blank on
// its own line as it was cut.
void appendSlices(QStringList &lines, const QString &text)
{
    // The text is trimmed first, so outer blanks give no slice of their own. A 95-character text
    // gives slices at 0, 40 and 80, of 40, 40 and 15 characters. A slice made only of spaces is
    // dropped; a slice that has text keeps its inner spaces.
    const QString trimmed = text.trimmed();
    for (qsizetype from = 0; from < trimmed.size(); from += Width) {
        const QString slice = trimmed.mid(from, Width);
        if (!slice.trimmed().isEmpty())
            lines << slice;
    }
}

void writeFile(const QString &path, const QStringList &lines)
{
    // The whole content is encoded before the file is opened. QSaveFile writes to a temporary file
    // and replaces the target only on commit, so a failed write leaves the earlier file in place.
    QByteArray bytes;
    QStringEncoder latin1(QStringEncoder::Latin1);
    for (const QString &line : lines) {
        bytes += QByteArray(latin1(line));
        // CR LF follows every line, the last one included.
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all throw, naming the path and QSaveFile's
    // error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
}

} // namespace

std::optional<QSqlRecord> workOrderPrintRow(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                            int project)
{
    // The placeholders are bound in order: company, location, project.
    QSqlQuery q = execBound(
        db,
        QStringLiteral(
            "select cia.cia_descripcion, loc.loc_descripcion, loc.loc_direccion, loc.loc_telefono,"
            " loc.loc_rnc, loc.loc_fax, prj.*, clt.clt_nombres, clt.clt_apellidos, clt.clt_direccion,"
            " clt.clt_telefono, clt.clt_descripcion, clt.clt_fax, clt.clt_contacto, clt.clt_rnc,"
            " clt.pro_codigo, clt.sec_codigo, pro.pro_descripcion, sec.sec_descripcion,"
            " tpr.descripcion as descripcion_tipo_projecto, spr.descripcion as descripcion_status_projecto"
            " from companias cia"
            " join localidades loc on loc.cia_codigo = cia.cia_codigo"
            " join projecto prj on prj.codigo_compania = loc.cia_codigo and prj.codigo_localidad = loc.loc_codigo"
            " join clientes clt on clt.cia_codigo = prj.codigo_compania and clt.clt_codigo = prj.codigo_cliente"
            " join provincias_pueblos pro on pro.cia_codigo = clt.cia_codigo and pro.pro_codigo = clt.pro_codigo"
            " join sectores sec on sec.cia_codigo = clt.cia_codigo and sec.pro_codigo = clt.pro_codigo"
            " and sec.sec_codigo = clt.sec_codigo"
            " join tipo_projecto tpr on tpr.codigo_compania = prj.codigo_compania"
            " and tpr.codigo_tipo_projecto = prj.codigo_tipo_proyecto"
            " join status_projecto spr on spr.codigo_compania = prj.codigo_compania"
            " and spr.codigo_status_projecto = prj.codigo_status_projecto"
            " where cia.cia_codigo = ? and loc.loc_codigo = ? and prj.codigo_proyecto = ?"
            " order by prj.codigo_compania, prj.codigo_localidad, prj.codigo_proyecto"),
        {cia, loc, project});
    // Only the first row is used; no row gives nullopt.
    if (!q.next())
        return std::nullopt;
    return q.record();
}

WorkOrderTicket ticketOf(const QSqlRecord &row, const QString &nombreCliente)
{
    const auto text = [&](const char *field) { return row.value(QString::fromLatin1(field)).toString(); };
    WorkOrderTicket t;
    t.ciaDescripcion = text("cia_descripcion");
    t.locDireccion = text("loc_direccion");
    t.locTelefono = text("loc_telefono");
    t.codigoProyecto = row.value(QStringLiteral("codigo_proyecto")).toLongLong();
    t.fechaInicioEstimada = row.value(QStringLiteral("fecha_inicio_estimada")).toDate();
    // The time comes from the clock when the ticket is built, not from the row.
    t.printedAt = Clock::time();
    t.codigoCliente = text("codigo_cliente");
    // The name is taken from the caller; the row carries names and surnames only as separate
    // columns.
    t.nombreCliente = nombreCliente;
    t.cltDireccion = text("clt_direccion");
    t.cltTelefono = text("clt_telefono");
    t.fechaFinEstimada = row.value(QStringLiteral("fecha_fin_estimada")).toDate();
    t.horaFinEstimada = text("hora_fin_estimada");
    t.descripcion = text("descripcion");
    t.observacion = text("observacion");
    return t;
}

QStringList ticketLines(const WorkOrderTicket &t, TicketEnd end)
{
    const QString dashes(Width, u'-');
    QStringList lines{
        centred(t.ciaDescripcion),
        centred(t.locDireccion),
        centred(t.locTelefono),
        Blank,
        centred(QStringLiteral("Orden de Trabajo")),
        Blank,
        QStringLiteral("Numero: ") + QString::number(t.codigoProyecto),
        QStringLiteral("Fecha.: ") + dateText(t.fechaInicioEstimada) + QStringLiteral("   ") + hourText(t.printedAt),
        Blank,
    };
    // Code and name are trimmed and joined by two spaces. Characters 40 to 119 go on a second line
    // when they are not blank: a 100-character text gives a continuation of 60. Anything past 120
    // is not printed.
    const QString client = t.codigoCliente.trimmed() + QStringLiteral("  ") + t.nombreCliente.trimmed();
    lines << QStringLiteral("Cliente: ") + client.left(Width);
    if (!client.mid(Width, 80).trimmed().isEmpty())
        lines << client.mid(Width, 80);
    // The address and phone lines appear only when they have text; the phone line is cut to 40
    // with its "Telefono: " prefix counted.
    if (!t.cltDireccion.trimmed().isEmpty())
        lines << t.cltDireccion.left(Width);
    if (!t.cltTelefono.trimmed().isEmpty())
        lines << QString(QStringLiteral("Telefono: ") + t.cltTelefono).left(Width);
    lines << dashes << QStringLiteral("         Detalle de La Orden            ") << dashes
          << QStringLiteral("FECHA ENTREGA: ") + dateText(t.fechaFinEstimada)
          << QStringLiteral("HORA ENTREGA: ") + t.horaFinEstimada << Blank << QStringLiteral("Descripcion: ");
    // A blank description or comment adds no line after its heading.
    appendSlices(lines, t.descripcion);
    lines << Blank << QStringLiteral("Comentario: ");
    appendSlices(lines, t.observacion);
    lines << Blank << Blank << Blank << QStringLiteral("   ----------------------------------   ")
          << QStringLiteral("            Firma del Cliente           ");
    // Only the administration ticket ends with three more blank lines.
    if (end == TicketEnd::Administracion)
        lines << Blank << Blank << Blank;
    return lines;
}

TicketFiles writeTicketFiles(qlonglong project, const QStringList &lines)
{
    // mkpath also succeeds when the folder already exists.
    const QString folder = Paths::secondFolder();
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("No se pudo crear la carpeta %1.").arg(folder));
    // The ticket's name carries the project number, so project 57 writes "orden57.prn". The batch
    // file's name is fixed, so each ticket overwrites the last batch file.
    TicketFiles files{folder + QStringLiteral("orden%1.prn").arg(project), folder + QStringLiteral("orden.bat")};
    // The ticket is written before the batch file. If writing the ticket throws, no batch file is
    // written that points at it.
    writeFile(files.ticket, lines);
    writeFile(files.batch, {QStringLiteral("copy ") + files.ticket + QStringLiteral(" prn")});
    return files;
}

void sendToPrinter(const QString &file)
{
    QProcess lp;
    // lp gets the file path as its only argument, so the job goes to lp's default printer.
    lp.start(QStringLiteral("lp"), {file});
    // Fails when lp cannot be found or started within the time limit.
    if (!lp.waitForStarted(SpoolerTimeoutMs))
        throw UserError(QStringLiteral("No se pudo enviar el archivo a la impresora (lp): %1").arg(lp.errorString()));
    // On timeout the process is killed and waited for, so it has ended before the error is thrown.
    if (!lp.waitForFinished(SpoolerTimeoutMs)) {
        lp.kill();
        lp.waitForFinished();
        throw UserError(QStringLiteral("La impresora no respondió a tiempo (lp)."));
    }
    // Standard error is read before the exit is checked so its text can go into the message. A
    // crash and a non-zero exit code both count as a refused job.
    const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw UserError(QStringLiteral("La impresora rechazó el trabajo (lp terminó con el código %1): %2")
                            .arg(lp.exitCode())
                            .arg(said));
}
