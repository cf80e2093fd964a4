#include "lookups.h"

#include "datamodulo.h"
#include "session.h"
#include "platform/db/sqlrun.h"

#include "platform/db/errors.h"
#include "platform/messages.h"

#include <QSqlField>
#include <QStringList>

#include <limits>
#include <optional>

namespace {

enum class Key { Number, Text };             // how the code column compares
enum class Missing { Tell, Raise };          // what not finding the code does

// One master table as its routine looks it up: the company column comes
// first, then the other key columns in the order the routine takes them; the
// last one holds the code.
struct Lookup
{
    QString table;
    QString companyColumn;
    QStringList keyColumns;
    Key code;
    QStringList descriptionColumns; // joined by one blank
    QString condition;              // fixed extra condition, or empty
    Missing missing;
    QString message;
};

QString notFound(const Lookup &lookup, QSqlRecord *fila)
{
    if (fila)
        *fila = QSqlRecord();
    if (lookup.missing == Missing::Raise)
        throw UserError(lookup.message);
    showInformation(lookup.message);
    return {};
}

// The code read as a whole number that fits the key column, which holds
// 32-bit numbers unless `wide`: a code that is no such number names no row,
// and comparing it would be a database error on some engines.
std::optional<qlonglong> wholeNumber(const QString &code, bool wide = false)
{
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    if (!ok || (!wide && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return n;
}

// The first matching row, or an empty record.
QSqlRecord firstRow(const QSqlDatabase &db, const QString &table, const QString &companyColumn,
                    const QString &company, const QStringList &keyColumns, const QVariantList &keys,
                    const QString &condition)
{
    QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(table, companyColumn);
    for (const QString &column : keyColumns)
        sql += QStringLiteral(" and %1 = ?").arg(column);
    if (!condition.isEmpty())
        sql += QStringLiteral(" and ") + condition;
    QSqlQuery q = execBound(db, sql, QVariantList{company} + keys);
    return q.next() ? q.record() : QSqlRecord();
}

QString find(const QSqlDatabase &db, const QString &cia, const Lookup &lookup, const QStringList &codes,
             QSqlRecord *fila)
{
    QVariantList keys;
    for (const QString &code : codes) {
        if (code.trimmed().isEmpty())
            return notFound(lookup, fila);
        keys << code;
    }
    if (lookup.code == Key::Number) {
        const auto number = wholeNumber(codes.last());
        if (!number)
            return notFound(lookup, fila);
        keys.last() = *number;
    }

    const QSqlRecord row = firstRow(db, lookup.table, lookup.companyColumn, cia, lookup.keyColumns, keys,
                                    lookup.condition);
    if (row.isEmpty())
        return notFound(lookup, fila);
    if (fila)
        *fila = row;
    QStringList parts;
    for (const QString &column : lookup.descriptionColumns)
        parts << row.value(column).toString();
    return parts.join(u' ');
}

// The same in the session's company, on the data module's connection.
QString find(const Lookup &lookup, const QStringList &codes, QSqlRecord *fila)
{
    return find(FDataModulo().puntoventa(), session().CiaCodigo, lookup, codes, fila);
}

// The master tables, one line each: table, company column, key columns after
// it (the code last), how the code compares, the description columns, a fixed
// extra condition, and what not finding the code does.
enum class Table {
    Recurso, Fase, Projecto, Almacen, Documento, Localidad, ProvinciaLocalidad, Provincia, Sector,
    SectorLocalidad, TipoCliente, Vendedor, Cobrador, Cliente, TipoInventario, StatusCliente,
};

const Lookup &lookup(Table table)
{
    const QString cia = QStringLiteral("cia_codigo");
    const QString compania = QStringLiteral("codigo_compania");
    const QString project = QStringLiteral("Projecto no encontrado.");
    const QString province = QStringLiteral("Provincia no encontrada.");
    const QString sector = QStringLiteral("Sector no encontrado.");
    static const QHash<Table, Lookup> lookups{
        {Table::Recurso, {"recurso", compania, {"codigo_recurso"}, Key::Number, {"descripcion"}, {},
                          Missing::Tell, "Recurso no encontrado."}},
        {Table::Fase, {"fase", compania, {"codigo_fase"}, Key::Number, {"descripcion"}, {},
                       Missing::Raise, "Fase no encontrada."}},
        {Table::Projecto, {"projecto", compania, {"codigo_localidad", "codigo_proyecto"}, Key::Number,
                           {"descripcion"}, {}, Missing::Raise, project}},
        {Table::Almacen, {"almacenes", cia, {"alm_codigo"}, Key::Text, {"alm_descripcion"}, {},
                          Missing::Raise, "Almacén no encontrado."}},
        {Table::Documento, {"tipos_documentos", cia, {"tdo_codigo"}, Key::Text, {"tdo_descripcion"}, {},
                            Missing::Raise, "Documento no encontrado."}},
        {Table::Localidad, {"localidades", cia, {"loc_codigo"}, Key::Text, {"loc_descripcion"}, {},
                            Missing::Tell, "Localidad no encontrada. Por favor verifique."}},
        {Table::ProvinciaLocalidad, {"provincias_pueblos", cia, {"loc_codigo", "pro_codigo"}, Key::Text,
                                     {"pro_descripcion"}, {}, Missing::Tell, province}},
        {Table::Provincia, {"provincias_pueblos", cia, {"pro_codigo"}, Key::Text, {"pro_descripcion"}, {},
                            Missing::Tell, province}},
        {Table::Sector, {"sectores", cia, {"pro_codigo", "sec_codigo"}, Key::Text, {"sec_descripcion"}, {},
                         Missing::Tell, sector}},
        {Table::SectorLocalidad, {"sectores", cia, {"loc_codigo", "pro_codigo", "sec_codigo"}, Key::Text,
                                  {"sec_descripcion"}, {}, Missing::Tell, sector}},
        {Table::TipoCliente, {"tipos_clientes", cia, {"tcl_codigo"}, Key::Text, {"tcl_descripcion"}, {},
                              Missing::Tell, "Tipo de Cliente no encontrado."}},
        {Table::Vendedor, {"vendedores", cia, {"ven_codigo"}, Key::Text, {"ven_nombre"}, {},
                           Missing::Tell, "Vendedor no encontrado."}},
        {Table::Cobrador, {"cobradores", cia, {"cob_codigo"}, Key::Text, {"cob_nombre"}, {},
                           Missing::Tell, "Cobrador no encontrado."}},
        {Table::Cliente, {"clientes", cia, {"clt_codigo"}, Key::Text, {"clt_nombres", "clt_apellidos"},
                          "clt_estado = 'A'", Missing::Tell, "Cliente no encontrado."}},
        {Table::TipoInventario, {"tipos_inventario", cia, {"tpi_codigo"}, Key::Text, {"tpi_descripcion"}, {},
                                 Missing::Tell, "Tipo de Inventario no encontrado. Por favor verifique."}},
        {Table::StatusCliente, {"status_clientes", cia, {"stc_codigo"}, Key::Text, {"stc_descripcion"}, {},
                                Missing::Tell, "Status de Cliente no encontrado. favor verifique."}},
    };
    return *lookups.constFind(table);
}

} // namespace

QString BuscaDescripcion(const QString &Tabla, const QString &CampoCompania, const QString &CampoCodigo,
                         const QString &CampoDescripcion, const QString &Compania, const QString &Codigo,
                         QSqlRecord *fila)
{
    if (fila)
        *fila = QSqlRecord();
    if (Codigo.trimmed().isEmpty())
        return {};

    // A number compares as a number only where the column holds numbers, so
    // 007 finds 7 there while a text code such as 01 keeps its leading zero.
    // Unquoted names fold to lower case on every engine we use.
    const QSqlField column = FDataModulo().puntoventa().record(Tabla.toLower()).field(CampoCodigo);
    QVariant code = Codigo;
    const int type = column.metaType().id();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double: {
        const auto number = wholeNumber(Codigo, type != QMetaType::Int && type != QMetaType::UInt
                                                    && type != QMetaType::Short);
        if (!number)
            return {};
        code = *number;
        break;
    }
    default:
        break;
    }

    const QSqlRecord row = firstRow(FDataModulo().puntoventa(), Tabla, CampoCompania, Compania, {CampoCodigo}, {code}, {});
    if (fila)
        *fila = row;
    return row.isEmpty() ? QString() : row.value(CampoDescripcion).toString();
}

std::function<QString(const QString &code)> describeIn(const QString &table, const QString &companyColumn,
                                                       const QString &codeColumn, const QString &descriptionColumn)
{
    return [=](const QString &code) {
        return BuscaDescripcion(table, companyColumn, codeColumn, descriptionColumn, session().CiaCodigo, code);
    };
}

QString BuscaRecurso(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Recurso), {Codigo}, fila);
}

QString BuscaFase(const QString &Codigo, QSqlRecord *fila)
{
    return BuscaFase(FDataModulo().puntoventa(), session().CiaCodigo, Codigo, fila);
}

QString BuscaFase(const QSqlDatabase &db, const QString &Compania, const QString &Codigo, QSqlRecord *fila)
{
    return find(db, Compania, lookup(Table::Fase), {Codigo}, fila);
}

QString BuscaProjecto(const QString &Codigo, QSqlRecord *fila)
{
    return BuscaProjectoLocalidad(session().LocCodigo, Codigo, fila);
}

QString BuscaProjectoLocalidad(const QString &Localidad, const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Projecto), {Localidad, Codigo}, fila);
}

QString BuscaAlmacen(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Almacen), {Codigo}, fila);
}

QString BuscaDocumento(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Documento), {Codigo}, fila);
}

QString BuscaLocalidad(const QString &Codigo, QSqlRecord *fila)
{
    QSqlRecord row;
    const QString description = find(lookup(Table::Localidad), {Codigo}, &row);
    if (!row.isEmpty())
        FDataModulo().checkLocationAccess(row.value(QStringLiteral("loc_codigo")).toString());
    if (fila)
        *fila = row;
    return description;
}

QString BuscaProvinciaLocalidad(const QString &Localidad, const QString &Provincia, QSqlRecord *fila)
{
    return find(lookup(Table::ProvinciaLocalidad), {Localidad, Provincia}, fila);
}

QString BuscaProvincia(const QString &Provincia, QSqlRecord *fila)
{
    return find(lookup(Table::Provincia), {Provincia}, fila);
}

QString BuscaSector(const QString &Provincia, const QString &Sector, QSqlRecord *fila)
{
    return find(lookup(Table::Sector), {Provincia, Sector}, fila);
}

QString BuscaSectorLocalidad(const QString &Localidad, const QString &Provincia, const QString &Sector,
                             QSqlRecord *fila)
{
    return find(lookup(Table::SectorLocalidad), {Localidad, Provincia, Sector}, fila);
}

QString BuscaTipoCliente(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::TipoCliente), {Codigo}, fila);
}

QString BuscaVendedor(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Vendedor), {Codigo}, fila);
}

QString BuscaCobrador(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Cobrador), {Codigo}, fila);
}

QString BuscaCliente(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::Cliente), {Codigo}, fila);
}

QString BuscaTipoInventario(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::TipoInventario), {Codigo}, fila);
}

QString BuscaStatusCliente(const QString &Codigo, QSqlRecord *fila)
{
    return find(lookup(Table::StatusCliente), {Codigo}, fila);
}

QString BuscaLinea(const QString &)
{
    return {};
}

QString BuscaSublinea(const QString &)
{
    return {};
}
