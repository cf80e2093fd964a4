#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The quotation report: the company's quotations one line each ("Resumido"),
// with their article lines ("Detallado"), or by quotation concept ("Concepto").

struct QuotationCriteria
{
    QString localidad, tipoDocumento;
    QString numeroDesde, numeroHasta;
    QString fechaDesde, fechaHasta;       // dd/mm/yyyy
    QString vendedorDesde, vendedorHasta; // "Vendedor/Asesor"
    QString asesorDesde, asesorHasta;     // "Referido por"
    QString cliente;                      // the client code
    QString nombreCliente;                // the name box, a criterion when no code is given
    QString moneda;                       // blank: every currency, header amounts at each quotation's rate
    enum class Tipo { Resumido, Detallado, Concepto } tipo = Tipo::Resumido;
    enum class Estado { Todas, Pendientes, Actualizadas, Nulas } estado = Estado::Todas;
    enum class Cerrada { Todas, Abiertas, Cerradas } cerrada = Cerrada::Todas;
};

struct QuotationStatement
{
    QueryBuilder query;
    QString estado; // lblestado
    QString moneda; // lblmoneda
    QString fecha;  // lblfecha
    // The seller and advisor codes whose names the header shows
    // (lblvendedor, lblasesor); empty when the box was.
    QString vendedor, asesor;
};

// The statement for the criteria; letters in a number box or a date that
// does not read throw UserError before anything runs.
QuotationStatement composeQuotations(const QuotationCriteria &criteria, const Dialect &dialect, const QString &company);

// The layouts: reporteDocumento, switched for "Resumido" or "Detallado", and
// repConcepto.
report::Report quotationDocumentLayout(QuotationCriteria::Tipo tipo);
report::Report quotationConceptLayout();

// Runs the statement and lays the chosen layout out. A seller or advisor code
// that names no seller is told ("Vendedor no encontrado.") and prints an
// empty name; no row throws UserError "No se encontraron registros.".
report::Document printQuotations(const QuotationCriteria &criteria, const QSqlDatabase &db, const QString &company);
