#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <functional>

// The description of a code, for the session company, as the windows show it
// beside their code edits. Codes are always bound as parameters.
//
// BuscaDescripcion answers an empty text, silently, when nothing matches. The
// per-table routines either tell the user ("Cliente no encontrado.") and answer
// an empty text, or throw UserError with that text; each says which. A blank
// code runs no query and counts as not found.
//
// Every routine can hand back the row it found through `fila` (an empty
// record when none was found), for callers that read more of it.

// Any table keyed by a company column and a code column. On a numeric code
// column the code is read as a whole number (007 finds 7; a code that is not a
// number finds nothing); on a text column it is compared as written.
QString BuscaDescripcion(const QString &Tabla, const QString &CampoCompania, const QString &CampoCodigo,
                         const QString &CampoDescripcion, const QString &Compania, const QString &Codigo,
                         QSqlRecord *fila = nullptr);

// BuscaDescripcion for the session company, as a box that shows the
// description of the code beside it asks for it.
std::function<QString(const QString &code)>
describeIn(const QString &table, const QString &companyColumn, const QString &codeColumn,
           const QString &descriptionColumn = QStringLiteral("descripcion"));

// --- tell the user, answer empty
QString BuscaRecurso(const QString &Codigo, QSqlRecord *fila = nullptr);
// Also throws the refusal when the logged-in user has no access to the location.
QString BuscaLocalidad(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaProvinciaLocalidad(const QString &Localidad, const QString &Provincia, QSqlRecord *fila = nullptr);
QString BuscaProvincia(const QString &Provincia, QSqlRecord *fila = nullptr);
QString BuscaSector(const QString &Provincia, const QString &Sector, QSqlRecord *fila = nullptr);
QString BuscaSectorLocalidad(const QString &Localidad, const QString &Provincia, const QString &Sector,
                             QSqlRecord *fila = nullptr);
QString BuscaTipoCliente(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaVendedor(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaCobrador(const QString &Codigo, QSqlRecord *fila = nullptr);
// Active clients only; the description is the first names, a blank, the last names.
QString BuscaCliente(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaTipoInventario(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaStatusCliente(const QString &Codigo, QSqlRecord *fila = nullptr);

// --- throw UserError
QString BuscaFase(const QString &Codigo, QSqlRecord *fila = nullptr);
// The same for a phase of the given company, read on the given connection.
QString BuscaFase(const QSqlDatabase &db, const QString &Compania, const QString &Codigo, QSqlRecord *fila = nullptr);
// Projects of the session location.
QString BuscaProjecto(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaProjectoLocalidad(const QString &Localidad, const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaAlmacen(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaDocumento(const QString &Codigo, QSqlRecord *fila = nullptr);

// Product lines and sub-lines have no description here: both answer an empty
// text, which is what the report that calls them shows.
QString BuscaLinea(const QString &Codigo);
QString BuscaSublinea(const QString &Codigo);
