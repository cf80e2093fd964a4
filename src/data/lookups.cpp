/*
 * Resolves codes to their descriptions through a single query engine. kindOf maps each CodeKind to
 * a Kind that names the table, the company column, the key columns, how the code compares and what
 * a miss does. find builds and runs the parameterised select for that Kind. The descriptionOf
 * overloads and the Busca wrappers only choose the kind and the keys, and by default the session
 * company on the point-of-sale connection. BuscaDescripcion builds a Kind on the spot for any
 * table, picking the comparison from the code column's type. Each path can fill an optional
 * QSqlRecord with the whole row found, and clears it on a miss.
 */
#include "lookups.h"

#include "datamodulo.h"
#include "session.h"
#include "platform/db/sqlrun.h"

#include "platform/db/errors.h"
#include "platform/messages.h"

#include <QSqlField>

#include <limits>
#include <optional>

namespace {

// Text codes are bound as typed, so leading zeros are kept. Both number kinds are parsed to
// qlonglong, and Number also rejects values outside 32 bits.
enum class Key { Text, Number, WideNumber }; // how the code column compares
// Silent answers empty. Tell shows the kind's message and answers empty. Raise throws UserError
// with that message.
enum class Missing { Silent, Tell, Raise };  // what not finding the code does

// One kind of code as its lookup reads it: the company column comes first,
// then the other key columns in the order the lookup takes them; the last one
// holds the code.
struct Kind
{
    QString table;
    QString companyColumn;
    // These must come in the same order and number as the keys passed to find, which asserts that
    // the sizes match.
    QStringList keyColumns;
    Key code;
    QStringList descriptionColumns; // joined by one blank
    QString condition;              // fixed extra condition, or empty
    Missing missing;
    QString message;
    // Only Localidad sets this. The loc_codigo of a row that is found then goes to the data
    // module's access check.
    bool checksLocationAccess = false;
};

// The same lookup with a code that names nothing silently empty, and nothing
// else checked.
Kind silent(Kind kind)
{
    // Each SinAviso kind copies its base kind through this, so the table and columns are written
    // once. The location access check is dropped as well.
    kind.missing = Missing::Silent;
    kind.message.clear();
    kind.checksLocationAccess = false;
    return kind;
}

// The catalogue, one line a kind: table, company column, key columns after it
// (the code last), how the code compares, the description columns, a fixed
// extra condition, and what not finding the code does.
Kind kindOf(CodeKind kind)
{
    const QString cia = QStringLiteral("cia_codigo");
    const QString compania = QStringLiteral("codigo_compania");
    const QStringList descripcion{QStringLiteral("descripcion")};
    // Every kind built here reads a codigo_compania column, one numeric code column and
    // descripcion, and stays silent on a miss.
    const auto master = [&](const char *table, const char *codeColumn) {
        return Kind{table, compania, {codeColumn}, Key::Number, descripcion, {}, Missing::Silent, {}};
    };
    const QString project = QStringLiteral("Projecto no encontrado.");
    const QString province = QStringLiteral("Provincia no encontrada.");
    const QString sector = QStringLiteral("Sector no encontrado.");
    switch (kind) {
    case CodeKind::Recurso:
        return {"recurso", compania, {"codigo_recurso"}, Key::Number, descripcion, {}, Missing::Tell,
                "Recurso no encontrado."};
    case CodeKind::Localidad:
        return {"localidades", cia, {"loc_codigo"}, Key::Text, {"loc_descripcion"}, {}, Missing::Tell,
                "Localidad no encontrada. Por favor verifique.", true};
    case CodeKind::ProvinciaLocalidad:
        return {"provincias_pueblos", cia, {"loc_codigo", "pro_codigo"}, Key::Text, {"pro_descripcion"}, {},
                Missing::Tell, province};
    case CodeKind::Provincia:
        return {"provincias_pueblos", cia, {"pro_codigo"}, Key::Text, {"pro_descripcion"}, {}, Missing::Tell, province};
    case CodeKind::Sector:
        return {"sectores", cia, {"pro_codigo", "sec_codigo"}, Key::Text, {"sec_descripcion"}, {}, Missing::Tell, sector};
    case CodeKind::SectorLocalidad:
        return {"sectores", cia, {"loc_codigo", "pro_codigo", "sec_codigo"}, Key::Text, {"sec_descripcion"}, {},
                Missing::Tell, sector};
    case CodeKind::TipoCliente:
        return {"tipos_clientes", cia, {"tcl_codigo"}, Key::Text, {"tcl_descripcion"}, {}, Missing::Tell,
                "Tipo de Cliente no encontrado."};
    case CodeKind::Vendedor:
        return {"vendedores", cia, {"ven_codigo"}, Key::Text, {"ven_nombre"}, {}, Missing::Tell,
                "Vendedor no encontrado."};
    case CodeKind::Cobrador:
        return {"cobradores", cia, {"cob_codigo"}, Key::Text, {"cob_nombre"}, {}, Missing::Tell,
                "Cobrador no encontrado."};
    case CodeKind::Cliente:
        // Only active clients (clt_estado 'A') are found. The description is the first names and
        // surnames joined by a blank.
        return {"clientes", cia, {"clt_codigo"}, Key::Text, {"clt_nombres", "clt_apellidos"}, "clt_estado = 'A'",
                Missing::Tell, "Cliente no encontrado."};
    case CodeKind::TipoInventario:
        return {"tipos_inventario", cia, {"tpi_codigo"}, Key::Text, {"tpi_descripcion"}, {}, Missing::Tell,
                "Tipo de Inventario no encontrado. Por favor verifique."};
    case CodeKind::StatusCliente:
        return {"status_clientes", cia, {"stc_codigo"}, Key::Text, {"stc_descripcion"}, {}, Missing::Tell,
                "Status de Cliente no encontrado. favor verifique."};

    // Fase, Projecto, Almacen and Documento throw UserError on a miss. Their SinAviso forms below
    // answer empty instead.
    case CodeKind::Fase:
        return {"fase", compania, {"codigo_fase"}, Key::Number, descripcion, {}, Missing::Raise,
                "Fase no encontrada."};
    // The location comes first and the project code second; only the project code is compared as a
    // number.
    case CodeKind::Projecto:
        return {"projecto", compania, {"codigo_localidad", "codigo_proyecto"}, Key::Number, descripcion, {},
                Missing::Raise, project};
    case CodeKind::Almacen:
        return {"almacenes", cia, {"alm_codigo"}, Key::Text, {"alm_descripcion"}, {}, Missing::Raise,
                "Almacén no encontrado."};
    case CodeKind::Documento:
        return {"tipos_documentos", cia, {"tdo_codigo"}, Key::Text, {"tdo_descripcion"}, {}, Missing::Raise,
                "Documento no encontrado."};

    // Each SinAviso case recurses once into a base kind that returns directly, so the recursion
    // ends.
    case CodeKind::RecursoSinAviso:
        return silent(kindOf(CodeKind::Recurso));
    case CodeKind::FaseSinAviso:
        return silent(kindOf(CodeKind::Fase));
    case CodeKind::AlmacenSinAviso:
        return silent(kindOf(CodeKind::Almacen));
    case CodeKind::DocumentoSinAviso:
        return silent(kindOf(CodeKind::Documento));
    case CodeKind::LocalidadSinAviso:
        return silent(kindOf(CodeKind::Localidad));
    // Finds a project by company and code alone, with no location key, unlike Projecto.
    case CodeKind::ProjectoCompania:
        return master("projecto", "codigo_proyecto");
    // Reads first names only and, unlike Cliente, has no status condition, so inactive clients are
    // found too.
    case CodeKind::NombresCliente:
        return {"clientes", cia, {"clt_codigo"}, Key::Text, {"clt_nombres"}, {}, Missing::Silent, {}};
    case CodeKind::Actividad:
        return master("actividad", "codigo_actividad");
    case CodeKind::Articulo:
        return {"articulos", cia, {"art_codigo"}, Key::Text, {"art_descripcion"}, {}, Missing::Silent, {}};
    case CodeKind::CondicionPago:
        return {"condiciones_pago", cia, {"cpa_codigo"}, Key::Text, {"cpa_descripcion"}, {}, Missing::Silent, {}};
    case CodeKind::GrupoCliente:
        return {"clientes_grupos", cia, {"cgr_codigo"}, Key::Text, {"cgr_descripcion"}, {}, Missing::Silent, {}};
    case CodeKind::OtroCostoGasto:
        return master("otro_costo_gasto", "codigo_otro_costo_gasto");
    case CodeKind::StatusCrm:
        return master("status_crm", "codigo");
    case CodeKind::StatusFase:
        return master("status_fase", "codigo_status_fase");
    case CodeKind::StatusProjecto:
        return master("status_projecto", "codigo_status_projecto");
    case CodeKind::StatusServicio:
        return master("status_servicio", "codigo_status_servicio");
    case CodeKind::TipoCrm:
        return master("tipo_crm", "codigo");
    case CodeKind::TipoProjecto:
        return master("tipo_projecto", "codigo_tipo_projecto");
    case CodeKind::TipoRecurso:
        return master("tipo_recurso", "codigo_tipo_recurso");
    }
    // Every enumerator returns above; these lines only satisfy the compiler's need for a return.
    Q_UNREACHABLE();
    return {};
}

QString notFound(const Kind &kind, QSqlRecord *fila)
{
    // The record is cleared before any throw, so a caller that catches the UserError does not keep
    // an earlier row.
    if (fila)
        *fila = QSqlRecord();
    switch (kind.missing) {
    case Missing::Silent:
        break;
    case Missing::Tell:
        showInformation(kind.message);
        break;
    case Missing::Raise:
        throw UserError(kind.message);
    }
    return {};
}

// The code read as a whole number that fits the key column, which holds
// 32-bit numbers unless `wide`: a code that is no such number names no row,
// and comparing it would be a database error on some engines.
std::optional<qlonglong> wholeNumber(const QString &code, bool wide)
{
    // The code is trimmed first, so " 42 " gives 42. "4.2" and "abc" give nothing, and so does
    // 3000000000 for a 32-bit column.
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    if (!ok || (!wide && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return n;
}

// The one engine every lookup runs on: the first row of the kind's table for
// the company and the keys, its description columns joined by one blank.
QString find(const QSqlDatabase &db, const QString &company, const Kind &kind, const QStringList &keys,
             QSqlRecord *fila)
{
    Q_ASSERT(keys.size() == kind.keyColumns.size());
    // values holds the company and then the keys, in the same order as the placeholders built
    // below. Any blank key is a miss, and no query runs.
    QVariantList values{company};
    for (const QString &key : keys) {
        if (key.trimmed().isEmpty())
            return notFound(kind, fila);
        values << key;
    }
    // Only the last key, the code, is converted; the other keys stay text. For Projecto with keys
    // 01 and 007, the bound values are the company, "01" and 7.
    if (kind.code != Key::Text) {
        const auto number = wholeNumber(keys.last(), kind.code == Key::WideNumber);
        if (!number)
            return notFound(kind, fila);
        values.last() = *number;
    }

    // Table and column names go into the text, while every value goes through a placeholder. The
    // fixed condition is appended as written.
    QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(kind.table, kind.companyColumn);
    for (const QString &column : kind.keyColumns)
        sql += QStringLiteral(" and %1 = ?").arg(column);
    if (!kind.condition.isEmpty())
        sql += QStringLiteral(" and ") + kind.condition;
    QSqlQuery q = execBound(db, sql, values);
    // Only the first row is used; any further matches are ignored.
    if (!q.next())
        return notFound(kind, fila);
    const QSqlRecord row = q.record();
    // The access check runs only on a row that is found, and before the record is handed back.
    if (kind.checksLocationAccess)
        FDataModulo().checkLocationAccess(row.value(QStringLiteral("loc_codigo")).toString());
    if (fila)
        *fila = row;
    QStringList parts;
    for (const QString &column : kind.descriptionColumns)
        parts << row.value(column).toString();
    // Columns are joined by one blank even when one is empty: "A" and "" give "A ".
    return parts.join(u' ');
}

// How a code column of any table compares, from the column's type: a number
// compares as a number only where the column holds numbers, so 007 finds 7
// there while a text code such as 01 keeps its leading zero.
Key keyOf(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // Unquoted names fold to lower case on every engine we use.
    switch (db.record(table.toLower()).field(column).metaType().id()) {
    // These are 32 bits or narrower and get the range check. 64-bit integers and Double skip it.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Key::Number;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return Key::WideNumber;
    // This also covers a table or column that is not found, whose field has no type, so its code
    // compares as text.
    default:
        return Key::Text;
    }
}

} // namespace

QString descriptionOf(const QSqlDatabase &db, const QString &company, CodeKind kind, const QStringList &keys,
                      QSqlRecord *fila)
{
    // The catalogue entry is built fresh on each call and holds no state between lookups.
    return find(db, company, kindOf(kind), keys, fila);
}

QString descriptionOf(CodeKind kind, const QStringList &keys, QSqlRecord *fila)
{
    // The session company and the point-of-sale connection are read at call time.
    return descriptionOf(FDataModulo().puntoventa(), session().CiaCodigo, kind, keys, fila);
}

std::function<QString(const QString &code)> describer(CodeKind kind)
{
    // The kind is captured by value. Each call of the returned function reads the session afresh,
    // so it follows a change of company.
    return [kind](const QString &code) { return descriptionOf(kind, {code}); };
}

QString BuscaDescripcion(const QString &Tabla, const QString &CampoCompania, const QString &CampoCodigo,
                         const QString &CampoDescripcion, const QString &Compania, const QString &Codigo,
                         QSqlRecord *fila)
{
    if (Codigo.trimmed().isEmpty()) { // no query, not even for the column's type
        if (fila)
            *fila = QSqlRecord();
        return {};
    }
    const QSqlDatabase db = FDataModulo().puntoventa();
    // A kind built on the spot: silent on a miss, with no extra condition and no access check.
    // keyOf picks the comparison from the column's type, which means one more read of the table's
    // metadata.
    const Kind kind{Tabla,       CampoCompania, {CampoCodigo}, keyOf(db, Tabla, CampoCodigo), {CampoDescripcion},
                    {},          Missing::Silent, {}};
    return find(db, Compania, kind, {Codigo}, fila);
}

QString BuscaRecurso(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Recurso, {Codigo}, fila);
}

QString BuscaFase(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Fase, {Codigo}, fila);
}

QString BuscaFase(const QSqlDatabase &db, const QString &Compania, const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(db, Compania, CodeKind::Fase, {Codigo}, fila);
}

QString BuscaProjecto(const QString &Codigo, QSqlRecord *fila)
{
    // The session location serves as the project's location key.
    return BuscaProjectoLocalidad(session().LocCodigo, Codigo, fila);
}

QString BuscaProjectoLocalidad(const QString &Localidad, const QString &Codigo, QSqlRecord *fila)
{
    // The location is the first key and the project code the second, in the order the Projecto
    // kind lists its key columns.
    return descriptionOf(CodeKind::Projecto, {Localidad, Codigo}, fila);
}

QString BuscaAlmacen(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Almacen, {Codigo}, fila);
}

QString BuscaDocumento(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Documento, {Codigo}, fila);
}

QString BuscaLocalidad(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Localidad, {Codigo}, fila);
}

QString BuscaProvinciaLocalidad(const QString &Localidad, const QString &Provincia, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::ProvinciaLocalidad, {Localidad, Provincia}, fila);
}

QString BuscaProvincia(const QString &Provincia, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Provincia, {Provincia}, fila);
}

QString BuscaSector(const QString &Provincia, const QString &Sector, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Sector, {Provincia, Sector}, fila);
}

QString BuscaSectorLocalidad(const QString &Localidad, const QString &Provincia, const QString &Sector,
                             QSqlRecord *fila)
{
    return descriptionOf(CodeKind::SectorLocalidad, {Localidad, Provincia, Sector}, fila);
}

QString BuscaTipoCliente(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::TipoCliente, {Codigo}, fila);
}

QString BuscaVendedor(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Vendedor, {Codigo}, fila);
}

QString BuscaCobrador(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Cobrador, {Codigo}, fila);
}

QString BuscaCliente(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::Cliente, {Codigo}, fila);
}

QString BuscaTipoInventario(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::TipoInventario, {Codigo}, fila);
}

QString BuscaStatusCliente(const QString &Codigo, QSqlRecord *fila)
{
    return descriptionOf(CodeKind::StatusCliente, {Codigo}, fila);
}

QString BuscaLinea(const QString &)
{
    return {};
}

QString BuscaSublinea(const QString &)
{
    return {};
}
