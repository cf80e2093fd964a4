#pragma once

#include "platform/db/querybuilder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// The four steps that move service requests in batches: authorization
// (0 to 1, with start date and technician), cancellation (1 to 3), annulment
// (0 to 4) and closing (1 to 2, with end date and hours). One window serves
// them all, configured by its member.
enum class ServiceProcessKind { Autorizacion, Cancelacion, Anulacion, Cierre };

struct ServiceProcessMember
{
    ServiceProcessKind kind;
    const char *className;    // the window class the menu opens
    const char *designTitle;  // the caption when the status table gives none
    const char *tabTitle;     // the results tab
    const char *actionTitle;  // the action button
    const char *verb;         // as the two questions spell it: "AUTORIZAR", "Cerrar"...
    QStringList headings;     // the grid's visible columns
    QList<int> widths;
    int statusNuevo;          // the status the action gives a request
};

std::span<const ServiceProcessMember> serviceProcessMembers();
const ServiceProcessMember &serviceProcessMember(ServiceProcessKind kind);

// Grid cells the windows address by number.
namespace ServiceGrid {
constexpr int Seleccion = 0;
constexpr int Tipo = 1;
constexpr int Numero = 2;
// Authorization
constexpr int FechaInicio = 3;
constexpr int Tecnico = 6;
constexpr int NombreTecnico = 7;
// Closing
constexpr int FechaFin = 4;
constexpr int HoraInicio = 5;
constexpr int HoraFin = 6;
inline const QString Marca = QStringLiteral("#");
} // namespace ServiceGrid

namespace ServiceProcessText {
inline const QString Terminado = QStringLiteral("Proceso Terminado Satisfactoriamente.");
inline const QString Cancelado = QStringLiteral("Proceso Cancelado.");
inline const QString SinRegistros = QStringLiteral("No se encontraron registros.");
inline const QString NadaSeleccionado = QStringLiteral("No ha seleccionado ninguna solicitud de servicio.");
inline const QString TipoNoValido = QStringLiteral("Tipo de documento no válido.");
QString primeraPregunta(const ServiceProcessMember &member);
QString segundaPregunta(const ServiceProcessMember &member);
} // namespace ServiceProcessText

// The criteria tab as typed.
struct ServiceSearchCriteria
{
    QString tipoDocumento;
    QString numeroDesde;
    QString numeroHasta;
    QString fechaDesde; // dd/mm/yyyy
    QString fechaHasta;
    QString proyecto;
    QString cliente;
    bool reasignar = false; // authorization only
};

// The search of the member for the session company and location: every
// typed value bound, numbers and dates read first (a box that holds no
// number or date refuses the search with a message naming it).
QueryBuilder serviceSearchQuery(const Dialect &dialect, const ServiceProcessMember &member, const QString &cia,
                                const QString &loc, const ServiceSearchCriteria &criteria);

// The grid rows of a search: the cells the member shows, and beside each
// the request as it was read (its key, its status and the columns the
// actions write), for the batch to write with. A listed request whose
// project no longer exists ends the list with `stop` ("Projecto no
// encontrado."): the rows before it are kept.
struct ServiceSearchResult
{
    QList<QStringList> rows;
    QList<QList<QVariant>> read;
    QString stop;
};
ServiceSearchResult searchServiceRequests(const QSqlDatabase &db, const ServiceProcessMember &member,
                                          const QString &cia, const QString &loc,
                                          const ServiceSearchCriteria &criteria, const QDate &today);

// A row marked "#" that names a request.
bool isSelected(const QStringList &row);

// Checks the cells of the selected rows as the batch will (dates, hours,
// technicians), without writing anything: a refusal throws UserError naming
// the request ("Solicitud SS-41: ..."), so that the window says so before
// it asks for confirmation.
void checkServiceBatch(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                       const QString &usr, const QDateTime &now, const QList<QStringList> &rows,
                       const QList<QList<QVariant>> &read);

// Applies the member's change to the selected rows of the grid (cells as
// the window holds them, `read` the search's reading of each row), visiting
// them from the last to the first. Every row is checked before anything is
// written; then one transaction writes each request through the row writer,
// only while it still has the status it was listed with and the columns the
// action writes still hold what the search read, so that another
// workstation's change is never written over. A refusal anywhere (a check, a
// request changed since the search, the database) throws UserError and
// leaves every request as it was. Answers the grid rows updated, from the
// last to the first.
QList<int> processServiceBatch(const QSqlDatabase &db, const ServiceProcessMember &member, const QString &cia,
                               const QString &usr, const QDateTime &now, const QList<QStringList> &rows,
                               const QList<QList<QVariant>> &read);
