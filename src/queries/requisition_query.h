#pragma once

#include "platform/db/dataset.h"
#include "platform/db/querybuilder.h"

#include <QVector>
#include <QSqlDatabase>
#include <QString>

// The requisitions of the session company and location found by their
// criteria: the article lines read once, and one row per requisition for the
// list taken from its first line.

enum class RequisitionState { Todas, Pendientes, Actualizadas, Nulas };

struct RequisitionQueryCriteria
{
    QString tipoDocumento;
    QString numeroDesde;
    QString numeroHasta;
    QString fechaDesde; // dd/mm/yyyy, both always given
    QString fechaHasta;
    QString cliente;
    QString concepto;
    QString articulo;
    RequisitionState estado = RequisitionState::Pendientes;
};

// The statement: every typed value bound; a number or date box that holds
// no number or date refuses with a message naming it. "Todas" leaves out
// the rejected ones; the concept is found in any case.
QueryBuilder requisitionQuery(const Dialect &dialect, const QString &cia, const QString &loc,
                              const RequisitionQueryCriteria &criteria);

// One requisition as the list shows it, read from its first line.
struct RequisitionQueryRow
{
    QString tipo;
    int numero = 0;
    QString fecha; // dd/mm/yyyy
    QString concepto;
    double costoNeto = 0;
};

// Opens `lines` (closed first) over the statement: one row per requisition
// line, in key order, each with its requisition's columns. Answers the
// stored row of each requisition's first line, one per requisition in the
// same order: the list reads its rows from there, so every line is kept
// once, in the dataset the detail grid shows.
QVector<int> findRequisitions(Dataset &lines, const QString &cia, const QString &loc,
                              const RequisitionQueryCriteria &criteria);

// The requisition whose first line is the stored row `firstLine`.
RequisitionQueryRow requisitionAt(const Dataset &lines, int firstLine);

// One column of that requisition as the list shows it: the date
// dd/mm/yyyy, the amount "###,###,##0.00". A list paints a few cells at a
// time, each read when painted.
enum class RequisitionColumn { Tipo, Numero, Fecha, Concepto, Monto };
QString requisitionText(const Dataset &lines, int firstLine, RequisitionColumn column);

// Leaves visible only the lines of one requisition.
void showLinesOf(Dataset &lines, const QString &tipo, int numero);
