#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The work order of a project: the row both print formats read, and the
// 40-column ticket for a small printer with its one-line batch file.

// The print row of a project: company, location, the project's columns, its
// client with province and sector, its type and status descriptions. Nothing
// when any of them is missing (all joins are inner).
std::optional<QSqlRecord> workOrderPrintRow(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                            int project);

// What the ticket prints.
struct WorkOrderTicket
{
    QString ciaDescripcion;
    QString locDireccion;
    QString locTelefono;
    qlonglong codigoProyecto = 0;
    QDate fechaInicioEstimada;
    QTime printedAt; // the time printed beside the date
    QString codigoCliente;
    QString nombreCliente; // as the editor shows it beside the client code
    QString cltDireccion;
    QString cltTelefono;
    QDate fechaFinEstimada;
    QString horaFinEstimada;
    QString descripcion;
    QString observacion;
};

// The ticket of a print row, printed now.
WorkOrderTicket ticketOf(const QSqlRecord &printRow, const QString &nombreCliente);

// Which editor prints: the administration window adds three blank lines at
// the end, which push the paper past the tear bar of its printer.
enum class TicketEnd { Creacion, Administracion };

// The ticket's lines, each at most 40 characters except the continuation of
// a long client text; a blank line holds one space.
QStringList ticketLines(const WorkOrderTicket &ticket, TicketEnd end);

struct TicketFiles
{
    QString ticket; // orden<number>.prn
    QString batch;  // orden.bat: "copy <ticket> prn"
};

// Writes the ticket and then the batch file in the second configuration
// folder (created when missing), overwriting both: Windows line ends, the
// Latin-1 characters a ticket printer takes. Throws UserError naming the file
// that could not be written.
TicketFiles writeTicketFiles(qlonglong project, const QStringList &lines);

// Sends a file to the default printer through the print spooler (lp).
// Throws UserError with the spooler's own message when it cannot be run or
// refuses the job.
void sendToPrinter(const QString &file);
