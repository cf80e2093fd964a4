#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The inventory transactions report: the company's inventory entries and
// exits, article by article per warehouse and document type, or one line per
// transaction with its net cost.
struct InventoryTransactionsCriteria
{
    QString localidad, tipoDocumento;
    QString desdeNumero, hastaNumero; // whole numbers
    QString desdeFecha, hastaFecha;   // dd/mm/yyyy
    QString articulo, almacen;
    enum class Formato { Resumido, Detallado } formato = Formato::Resumido;
};

struct InventoryTransactionsStatement
{
    QueryBuilder query;
    QString rangoFecha; // lblfecha, and lblFechaResumen of the summary
};

// The statement; letters in a number box or a date that does not read throw
// UserError before anything runs.
InventoryTransactionsStatement composeInventoryTransactions(const InventoryTransactionsCriteria &criteria,
                                                            const Dialect &dialect, const QString &company);

// One line per article moved, by warehouse and document type with quantity totals.
report::Report inventoryTransactionsDetailLayout();
// One line per transaction with its net cost, totals per document type.
report::Report inventoryTransactionsSummaryLayout();

// Runs the statement and lays out the chosen layout; no rows throws
// UserError "No se encontraron transacciones.".
report::Document printInventoryTransactions(const InventoryTransactionsCriteria &criteria, const QSqlDatabase &db,
                                            const QString &company);
