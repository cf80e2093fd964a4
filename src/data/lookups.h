#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

// The description of a code, as the windows show it beside their code edits,
// from one catalogue of the kinds of code the system describes. Each kind
// holds its table, its company column, its key columns, its description and
// what a code that names nothing does: the clerk is told (a message, and an
// empty description), the work is refused (UserError with the message), or
// the description is silently empty. Windows name the kind, never a table or
// a column. Codes are always bound as parameters; a blank code runs no query
// and counts as not found.
//
// Every lookup can hand back the row it found through `fila` (an empty
// record when none was found), for callers that read more of it.
enum class CodeKind {
    // Told, then empty.
    Recurso,
    Localidad, // also refuses a location the logged-in user has no access to
    ProvinciaLocalidad, // keys: location, province
    Provincia,
    Sector,          // keys: province, sector
    SectorLocalidad, // keys: location, province, sector
    TipoCliente,
    Vendedor,
    Cobrador,
    Cliente, // active clients only; the first names, a blank, the last names
    TipoInventario,
    StatusCliente,

    // Refused.
    Fase,
    Projecto, // keys: location, project
    Almacen,
    Documento,

    // Silently empty.
    RecursoSinAviso,
    FaseSinAviso,
    AlmacenSinAviso,
    DocumentoSinAviso,
    LocalidadSinAviso, // nor is the user's access checked
    ProjectoCompania,  // a project of any location of the company
    NombresCliente,    // the first names only, whatever the client's state
    Actividad,
    Articulo,
    CondicionPago,
    GrupoCliente,
    OtroCostoGasto,
    StatusCrm,
    StatusFase,
    StatusProjecto,
    StatusServicio,
    TipoCrm,
    TipoProjecto,
    TipoRecurso,
};

// The description of the code of that kind for the session company, on the
// data module's connection. A kind keyed by more than the code takes its keys
// in the order given above, the code last.
QString descriptionOf(CodeKind kind, const QStringList &keys, QSqlRecord *fila = nullptr);
// The same for the given company, on the given connection.
QString descriptionOf(const QSqlDatabase &db, const QString &company, CodeKind kind, const QStringList &keys,
                      QSqlRecord *fila = nullptr);

// What a description box beside a code box of that kind shows, for the
// session company.
std::function<QString(const QString &code)> describer(CodeKind kind);

// The generic lookup, for any table keyed by a company column and a code
// column; a code that names nothing describes as empty, silently. On a
// numeric code column the code is read as a whole number (007 finds 7; a code
// that is not a number finds nothing); on a text column it is compared as
// written.
QString BuscaDescripcion(const QString &Tabla, const QString &CampoCompania, const QString &CampoCodigo,
                         const QString &CampoDescripcion, const QString &Compania, const QString &Codigo,
                         QSqlRecord *fila = nullptr);

// The system's own names for the kinds above.
QString BuscaRecurso(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaLocalidad(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaProvinciaLocalidad(const QString &Localidad, const QString &Provincia, QSqlRecord *fila = nullptr);
QString BuscaProvincia(const QString &Provincia, QSqlRecord *fila = nullptr);
QString BuscaSector(const QString &Provincia, const QString &Sector, QSqlRecord *fila = nullptr);
QString BuscaSectorLocalidad(const QString &Localidad, const QString &Provincia, const QString &Sector,
                             QSqlRecord *fila = nullptr);
QString BuscaTipoCliente(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaVendedor(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaCobrador(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaCliente(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaTipoInventario(const QString &Codigo, QSqlRecord *fila = nullptr);
QString BuscaStatusCliente(const QString &Codigo, QSqlRecord *fila = nullptr);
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
