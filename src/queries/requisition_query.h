#pragma once

#include "platform/db/querybuilder.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The requisitions of the session company and location found by their
// criteria: one row per requisition for the list, and the article lines
// read with them for the detail.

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

struct RequisitionQueryLine
{
    QString tipo;
    int numero = 0;
    QString articulo;
    QString descripcion;
    double cantidad = 0;
};

struct RequisitionQueryRow
{
    QString tipo;
    int numero = 0;
    QString fecha; // dd/mm/yyyy
    QString concepto;
    double costoNeto = 0;
};

struct RequisitionQueryResult
{
    QList<RequisitionQueryRow> requisitions; // one per requisition, in key order
    QList<RequisitionQueryLine> lines;       // every line read
};

RequisitionQueryResult findRequisitions(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                        const RequisitionQueryCriteria &criteria);

// The lines of one requisition among those read.
QList<RequisitionQueryLine> linesOf(const RequisitionQueryResult &result, const QString &tipo, int numero);
