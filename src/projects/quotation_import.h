#pragma once

#include "projects/project_rows.h"

#include <QSqlDatabase>
#include <QString>

// Turning a closed quotation the client accepted into the rows of a project.

namespace QuotationImportText {
inline const QString YaIncluida = QStringLiteral("Este cotizacion ya fue incluida en el projecto: ");
inline const QString NoEncontrada = QStringLiteral("Cotización no encontrada.");
inline const QString Rechazada = QStringLiteral("Esta Cotización está Nula o Rechazada.");
inline const QString NoCerrada = QStringLiteral("Esta Cotización no está Cerrada.");
inline const QString SinComentario = QStringLiteral("Sin comentario de ventas.");
} // namespace QuotationImportText

struct QuotationImport
{
    int articles = 0;         // proyecto_articulo rows written
    int services = 0;         // projecto_fase_servicio rows written
    double estimatedCost = 0; // sum of quantity x unit cost of every row written
};

// Whether the project's document type and number name a quotation to import:
// a type that is not blank and a number above 0.
bool namesQuotation(const QString &documentType, qint64 number);

// Whether the lines of quotation (type, number) were imported into project
// `project` (the record of imports says so).
bool quotationImportedInto(const QSqlDatabase &db, const ProjectScope &scope, int project,
                           const QString &documentType, qint64 number);

// The refusals of importQuotation, checked without writing anything (a
// project not saved yet is number 0). Run before the project row that names
// the quotation is saved.
void checkQuotationImport(const QSqlDatabase &db, const ProjectScope &scope, int project,
                          const QString &documentType, qint64 number);

// What an import writes into the project's own row.
enum class ImportHeader {
    Kept,      // nothing: a project row that was not being edited keeps its header
    Written,   // the quotation's client, comment, currency, type and number
    WithEmail, // as Written; a project without e-mail given another client takes its e-mail
};

// Imports quotation (type, number) of the scope's company and location into
// the saved project `project`: unless `header` keeps it, the project takes
// the quotation's client, comment ("Sin comentario de ventas." when it has
// none), currency and the quotation's type and number, which link the two
// (with WithEmail, a project without e-mail given another client also takes
// that client's, when it is active); every line becomes a project article
// costed at the article's average cost (in the line's warehouse when it names
// one) and every service line also becomes a service of phase `phase` (none
// when `phase` is 0), costed at the article's standard percentage of the
// quoted price or its standard cost.
//
// Refused with UserError, before anything is written, when the quotation's
// lines were imported before (into this project or another, whatever
// quotation that project names now: "Este cotizacion ya fue incluida en el
// projecto: " and its number), when another project of the company and
// location names the quotation, when the quotation does not exist or has no
// line, is rejected, or is not closed. A refused import leaves the
// quotation to be imported later.
// Runs in one Transaction (inside the caller's, when one is open): a failure
// part-way leaves nothing of the import.
QuotationImport importQuotation(const QSqlDatabase &db, const ProjectScope &scope, int project,
                                const QString &documentType, qint64 number, int phase,
                                ImportHeader header = ImportHeader::Written);
