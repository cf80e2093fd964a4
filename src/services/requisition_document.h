#pragma once

#include "platform/report/document.h"
#include "platform/report/rows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// A material requisition: a header asking the warehouse for materials for a
// project, and its article lines. Recorded only: no stock moves, every
// amount is 0, and this program writes only the pending state 'P'.

struct RequisitionKey
{
    QString cia;
    QString loc;
    QString tdo;
    int rem = 0; // 0: not numbered yet
};

struct RequisitionLine
{
    QString articulo;
    QString descripcion;
    QString referencia;
    QString cantidad; // as typed
};

struct Requisition
{
    RequisitionKey key;
    QDate fecha;
    QString almacen;
    QString proyecto; // as typed: a number
    QString cliente;  // as typed: client codes are text
    QString concepto;
    QString tipoServicio;
    int numeroServicio = 0;
    QList<RequisitionLine> lines;
    // As stored (loaded requisitions): 'P' pending, 'A' updated, 'R' rejected.
    QString estado;
};

// The stored requisition a window works on, as it last read or saved it:
// its key, its header row and its lines as stored then. No number: a new
// requisition.
struct RequisitionRead
{
    RequisitionKey key;
    QList<QVariant> header;
    QStringList lines; // item|article|description|reference|quantity
};

namespace RequisitionText {
inline const QString Terminado = QStringLiteral("Proceso terminado satisfactoriamente.");
inline const QString Cancelado = QStringLiteral("Proceso Cancelado.");
inline const QString NoEncontrada = QStringLiteral("Transacción no encontrada.");
inline const QString Actualizada = QStringLiteral("Esta transacción está actualizada.");
inline const QString Rechazada = QStringLiteral("Esta transacción está Rechazada.");
inline const QString TipoNoValido = QStringLiteral("Tipo de Documento no Valido.");
} // namespace RequisitionText

// Why a stored requisition in that state cannot be saved again; empty for a
// pending one.
QString requisitionLock(const QString &estado);

// Whether a grid line is saved: it holds a description and a quantity above 0.
bool isSavedLine(const RequisitionLine &line);

// Saves the requisition in one transaction (begun unless the caller has one
// open) and answers what it wrote: its number (the typed one, or the next
// of the document type when none was typed, which always makes a new
// requisition: one already stored under it is refused, not written over)
// and its header row as stored now, the `read` of the next save. Only saved
// lines are written, numbered 1, 2, 3... and any stored item beyond them is
// deleted. A new requisition stores its service type as typed; saved again,
// a blank service type or number keeps the stored one. Refused, nothing
// written: a stored requisition no longer pending (UserError), or one whose
// header or lines no longer hold what `read` holds, or that was never read
// (RowChanged: another workstation saved it since).
RequisitionRead saveRequisition(const QSqlDatabase &db, const Requisition &requisition, const QString &tpiCodigo,
                                const RequisitionRead &read = {});

// The print rows of a requisition (company, location, document type,
// warehouse, header and lines, in item order); none when it does not exist,
// has no lines, or its type or warehouse row is missing.
report::TableRows requisitionPrintRows(const QSqlDatabase &db, const RequisitionKey &key);

// The stored requisition as the window shows it, or nothing; `read`, when
// given, receives its header row and lines as stored.
std::optional<Requisition> loadRequisition(const QSqlDatabase &db, const RequisitionKey &key,
                                           RequisitionRead *read = nullptr);

// What a service request gives a new requisition: its project, client,
// technician's name and materials (article, description, reference,
// quantity). A request without a material line of a known article is not
// found: an empty project and no lines.
struct ServiceRequestMaterials
{
    QString proyecto;
    QString cliente;
    QString tecnico; // the technician's name; empty when none
    QList<RequisitionLine> lines;
    bool found = false;
};
ServiceRequestMaterials serviceRequestMaterials(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                                const QString &tipo, int numero);

// The description and reference of an article of the company and inventory
// type; nothing when there is no such article.
std::optional<RequisitionLine> requisitionArticle(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                                  const QString &articulo);

// The comment a requisition made from a request starts with:
// "SS-15", then "  Tecnico: " and the technician's name when there is one.
QString requisitionComment(const QString &tipo, int numero, const QString &tecnico);

// The printed requisition: letter paper, one group per requisition.
report::Report requisitionLayout(const QString &proyecto, const QString &cliente);
report::Document requisitionDocument(const report::RowSource &rows, const QString &proyecto,
                                     const QString &cliente, const QDateTime &now);
