#pragma once

#include "quotations/quotation_document.h"

#include "platform/report/document.h"
#include "platform/report/rows.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The printed quotation the quotation window previews: the location's
// letterhead, the client and seller, the lines (in item order, or by product
// line) and the totals with their currency, with or without prices.

struct QuotationPrintOptions
{
    bool agrupar = false;        // by product line (the company's par_agrupar_ct_linea = 'S')
    bool imprimirPrecio = true;  // "Imprimir Precio": prices, amounts and totals
    QString moneda;              // the currency the total captions name ("RD" gives "Impuesto RD$")
    QString asesorCodigo;        // "Referido por", as the window's boxes hold it
    QString asesorNombre;
};

// The quotation with its lines, as the print reads them: in item order, or
// ordered by product line when grouped. Seller, terms, article, line and
// sub-line are looked up beside the lines, so a code missing from its table
// prints empty instead of dropping the line. No rows when the quotation does
// not exist or has no lines.
report::TableRows quotationPrintRows(const QSqlDatabase &db, const QuotationKey &key, bool agrupar);

// The unit price a line prints: the price as entered (tax included when
// prices are), or, in the grouped print of a company that does not show tax
// on quotations, the net amount over the quantity (the net amount itself
// when the quantity is not positive).
double quotationPrintedPrice(const report::RowSource &rows, int row, bool netPrices);

// The layout for the rows (the discount percent and the company's
// quotation flags are read from the first row) and the options.
report::Report quotationLayout(const report::RowSource &rows, const QuotationPrintOptions &options);

// The quotation laid out on Letter pages.
report::Document quotationDocument(const report::RowSource &rows, const QuotationPrintOptions &options,
                                   const QDateTime &now);
