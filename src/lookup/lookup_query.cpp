/*
 * Turns a field name into the table its lookup searches, and builds the select that lists that
 * table's codes and descriptions. tablaBusquedaDe scans the field-name map row by row.
 * componeBusqueda picks the company condition from two name lists, adds each condition row of the
 * table whose required context value is present, adds a LIKE on the searched column when the text
 * is not blank, and orders by that column. A value is bound only for a placeholder that ends up in
 * the SQL text. All the tables here are constant arrays read in order, and nothing is shared or
 * changed.
 */
#include "lookup/lookup_query.h"

#include "data/session.h"

#include <utility>

namespace {

// The field names each table answers for, first row first: the first row
// that holds a name decides.
struct FilaMapa
{
    // Upper-case names with one blank between them: tablaBusquedaDe splits on single blanks and
    // compares each piece with the upper-cased field name, so a lower-case entry here would never
    // match.
    const char *campos; // separated by blanks
    const char *tabla;
    const char *codigo;
    const char *descripcion;
};

// Where a name could stand in two rows, the first row wins. tablasBusqueda returns one entry per
// row, in this order.
const FilaMapa Mapa[] = {
    {"TDO_CODIGO TDO_CODIGO_REFERENCIA CODIGO_TIPO_DOCUMENTO TDO_CODIGO_ORDEN TDO_CODIGO_ENTRADA",
     "tipos_documentos", "tdo_codigo", "tdo_descripcion"},
    {"CODIGO_RECURSO", "recurso", "codigo_recurso", "descripcion"},
    {"USR_CODIGO", "usuarios", "usr_codigo", "usr_nombre"},
    {"VEN_CODIGO VEN_CODIGOD VEN_CODIGOH", "vendedores", "ven_codigo", "ven_nombre"},
    {"CPA_CODIGO", "condiciones_pago", "cpa_codigo", "cpa_descripcion"},
    {"HCO_CODIGO", "hojas_costos", "hco_codigo", "hco_descripcion"},
    {"CAJ_CODIGO", "caja", "caj_codigo", "caj_descripcion"},
    {"OFC_CODIGO", "oficial_cobro", "ofc_codigo", "ofc_nombre"},
    {"CCG_CODIGO", "clasificacion_costos_gastos", "ccg_codigo", "ccg_descripcion"},
    {"CGR_CODIGO", "clientes_grupos", "cgr_codigo", "cgr_descripcion"},
    {"NCF_CODIGO", "comprobantes_fiscales", "ncf_codigo", "ncf_descripcion"},
    {"IFI_CODIGO", "indicadores_financieros", "ifi_codigo", "ifi_descripcion"},
    {"AFG_CODIGO", "activos_fijos_grupos", "afg_codigo", "afg_descripcion"},
    {"AFS_CODIGO", "activos_fijos_subgrupos", "afs_codigo", "afs_descripcion"},
    {"CDC_CODIGO", "conceptos_debitos_creditos", "cdc_codigo", "cdc_descripcion"},
    {"STC_CODIGO", "status_clientes", "stc_codigo", "stc_descripcion"},
    {"PRY_CODIGO", "proyectos_clientes", "pcl_codigo", "pcl_descripcion"},
    {"CODIGO_PROJECTO", "projecto", "codigo_proyecto", "descripcion"},
    {"CODIGO_STATUS_SERVICIO", "status_servicio", "codigo_status_servicio", "descripcion"},
    {"CODIGO_STATUS_PROJECTO", "status_projecto", "codigo_status_projecto", "descripcion"},
    {"CODIGO_STATUS_FASE", "status_fase", "codigo_status_fase", "descripcion"},
    {"CODIGO_FASE", "fase", "codigo_fase", "descripcion"},
    {"INM_CODIGO", "INMUEBLES", "inm_codigo", "inm_descripcion"},
    {"ELG_CODIGO", "elementos_garantias", "elg_codigo", "elg_descripcion"},
    {"ACF_CODIGO", "activos_fijos", "acf_codigo", "acf_descripcion"},
    {"CAF_CODIGO", "categorias_activos_fijos", "caf_codigo", "caf_descripcion"},
    {"ALM_CODIGO ALM_CODIGO_DESTINO", "almacenes", "alm_codigo", "alm_descripcion"},
    {"CLT_CODIGO CODIGO_CLIENTE", "clientes", "clt_codigo", "clt_nombres"},
    {"ART_CODIGO_COMPONENTE ART_CODIGO CODIGO_ARTICULO", "articulos", "art_codigo", "art_descripcion"},
    {"MON_CODIGO MON_CODIGO_BASE", "monedas", "mon_codigo", "mon_descripcion"},
    {"TPI_CODIGO", "tipos_inventario", "tpi_codigo", "tpi_descripcion"},
    {"FPA_CODIGO", "formas_pago", "fpa_codigo", "fpa_descripcion"},
    {"MAR_CODIGO", "marcas", "mar_codigo", "mar_descripcion"},
    {"MOD_CODIGO", "modelos", "mod_codigo", "mod_descripcion"},
    {"LIN_CODIGO", "lineas", "lin_codigo", "lin_descripcion"},
    {"SBL_CODIGO", "sublineas", "sbl_codigo", "sbl_descripcion"},
    {"SUP_CODIGO", "suplidores", "sup_codigo", "sup_nombre"},
    {"LOC_CODIGO", "localidades", "loc_codigo", "loc_descripcion"},
    {"COB_CODIGO", "cobradores", "cob_codigo", "cob_nombre"},
    {"BAN_CODIGO", "bancos", "ban_codigo", "ban_descripcion"},
    {"CTA_NUMERO", "bancos_cuentas", "cta_numero", "cta_descripcion"},
    {"TCL_CODIGO", "tipos_clientes", "tcl_codigo", "tcl_descripcion"},
    {"UNM_CODIGO", "unidades_medidas", "unm_codigo", "unm_descripcion"},
    {"CDI_CODIGO", "codigos_diario", "cdi_codigo", "cdi_descripcion"},
    {"CAT_CODIGO CAT_VALOR_ORIGINAL CAT_DEP_ACUMULADA CAT_GASTO_DEP CAT_INGRESOS CAT_COSTO",
     "catalogo_cuentas", "cat_codigo", "cat_descripcion"},
    {"CCO_CODIGO", "centros_costos", "cco_codigo", "cco_descripcion"},
    {"TTR_CODIGO TTR_CODIGO_PRESTAMOS", "tipos_transacciones", "ttr_codigo", "ttr_descripcion"},
    {"TNO_CODIGO", "tipos_nominas", "tno_codigo", "tno_descripcion"},
    {"ARE_CODIGO", "areas", "are_codigo", "are_descripcion"},
    {"DEP_CODIGO", "departamentos", "dep_codigo", "dep_descripcion"},
    {"POS_CODIGO", "posiciones", "pos_codigo", "pos_descripcion"},
    {"EMP_CODIGO", "empleados", "emp_codigo", "emp_nombres"},
    {"TSU_CODIGO", "tipos_suplidores", "tsu_codigo", "tsu_descripcion"},
    {"PRO_CODIGO", "provincias_pueblos", "pro_codigo", "pro_descripcion"},
    {"APT_CODIGO", "acciones_personal_tipos", "apt_codigo", "apt_descripcion"},
};

// Tables keyed by codigo_compania, and tables of every company; the rest of
// the suite's tables are keyed by cia_codigo.
const char *const TablasCodigoCompania[] = {"projecto", "fase", "recurso", "status_servicio", "status_projecto",
                                             "status_fase"};
// A table listed here gets no company condition at all, so the rows of every company are shown.
const char *const TablasSinCompania[] = {"unidades_medidas", "monedas", "usuarios"};

// The context value that must not be blank for a condition to apply.
enum class Requiere { Nada, Usuario, TipoInventario };

// One extra where-clause of a table. It is added only when aplica finds the context value it
// requires.
struct Condicion
{
    const char *tabla;
    const char *condicion;
    Requiere requiere;
};

// Conditions of particular tables, in order. Document types are those the
// logged-in user may use, active, and of this module's kind (service
// requests); the keyed lists show the rows of their parent.
const Condicion Condiciones[] = {
    {"tipos_documentos",
     "tdo_codigo in (select tdo_codigo from usuarios_tipos_documentos"
     " where cia_codigo = :cia_codigo and usr_codigo = :usr_codigo)",
     Requiere::Usuario},
    {"tipos_documentos", "tdo_estado = 'A'", Requiere::Nada},
    {"tipos_documentos", "tdo_tipo = 'SS'", Requiere::Nada},
    {"catalogo_cuentas", "cat_tipo = 'D'", Requiere::Nada},
    {"departamentos", "are_codigo = :are_codigo", Requiere::Nada},
    {"sublineas", "lin_codigo = :lin_codigo", Requiere::Nada},
    {"modelos", "mar_codigo = :mar_codigo", Requiere::Nada},
    {"activos_fijos_subgrupos", "afg_codigo = :afg_codigo", Requiere::Nada},
    {"bancos_cuentas", "ban_codigo = :ban_codigo", Requiere::Nada},
    {"articulos", "tpi_codigo = :tpi_codigo", Requiere::TipoInventario},
};

// Case-blind test of whether a table name is in one of the name arrays. The array size comes from
// the type, so the arrays need no end marker.
template <std::size_t N>
bool unaDe(const QString &tabla, const char *const (&tablas)[N])
{
    for (const char *t : tablas)
        if (tabla.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Table names are compared without case, because the map holds "INMUEBLES" in upper case beside
// lower-case names.
bool esTabla(const QString &tabla, const char *nombre)
{
    return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// The description expression of the select. Employees join first names and last names with one
// blank through the dialect's concatenation. Clients add their last names only where the dialect
// says so. Every other table uses its description column unchanged.
QString descripcion(const TablaBusqueda &t, const Dialect &dialect)
{
    if (esTabla(t.tabla, "empleados"))
        return dialect.concat({QStringLiteral("emp_nombres"), QStringLiteral("' '"), QStringLiteral("emp_apellidos")});
    // Only SQL Server shows the last names of a client, after two blanks.
    if (esTabla(t.tabla, "clientes") && dialect.clientLookupShowsLastNames())
        return dialect.concat({QStringLiteral("clt_nombres"), QStringLiteral("'  '"), QStringLiteral("clt_apellidos")});
    return t.campoDescripcion;
}

// A condition that needs the user or the inventory type is dropped when that value is blank or
// only spaces, so with no user the document types are not narrowed to the user's list.
// Requiere::Nada always applies.
bool aplica(Requiere requiere, const ContextoBusquedaSql &c)
{
    switch (requiere) {
    case Requiere::Usuario:
        return !c.usrCodigo.trimmed().isEmpty();
    case Requiere::TipoInventario:
        return !c.tpiCodigo.trimmed().isEmpty();
    case Requiere::Nada:
        break;
    }
    return true;
}

TablaBusqueda aTabla(const FilaMapa &fila)
{
    return {QString::fromLatin1(fila.tabla), QString::fromLatin1(fila.codigo), QString::fromLatin1(fila.descripcion)};
}

} // namespace

// The name is trimmed and upper-cased first, so " codigo_recurso " finds recurso. A blank name and
// a name found in no row both give an empty TablaBusqueda, whose vacia() is true.
TablaBusqueda tablaBusquedaDe(const QString &campo)
{
    const QString nombre = campo.trimmed().toUpper();
    if (nombre.isEmpty())
        return {};
    for (const FilaMapa &fila : Mapa) {
        const QStringList campos = QString::fromLatin1(fila.campos).split(u' ');
        // contains compares whole names, so "CAT_COD" does not match the catalogo_cuentas row.
        if (campos.contains(nombre))
            return aTabla(fila);
    }
    return {};
}

// One entry per map row, so a table reached by several field names still appears only once.
QList<TablaBusqueda> tablasBusqueda()
{
    QList<TablaBusqueda> tablas;
    for (const FilaMapa &fila : Mapa)
        tablas << aTabla(fila);
    return tablas;
}

// Only the four session values are filled. area, marca, grupoActivo and banco stay empty, so their
// conditions bind empty strings unless a caller sets them.
ContextoBusquedaSql ContextoBusquedaSql::deSesion()
{
    const Session &s = session();
    ContextoBusquedaSql c;
    c.ciaCodigo = s.CiaCodigo;
    c.usrCodigo = s.UsrCodigo;
    c.tpiCodigo = s.TpiCodigo;
    c.linea = s.LineaBusqueda;
    return c;
}

// Example: "10%_A" becomes "%10!%!_A%". Each '%', '_', '!' and '[' gets a '!' before it, and the
// whole is wrapped in '%' so the text may stand anywhere in the column. An empty text gives "%%".
QString patronContiene(const QString &texto)
{
    QString patron;
    // Two extra characters for the wrapping wildcards; the escapes may still make the string grow.
    patron.reserve(texto.size() + 2);
    patron += u'%';
    for (const QChar c : texto) {
        // A NUL would end the pattern early on SQLite ("C1\0X" finding C1);
        // as the replacement character it matches no code, as on PostgreSQL.
        if (c.isNull()) {
            patron += QChar(QChar::ReplacementCharacter);
            continue;
        }
        // '[' only matters to SQL Server, and escaping it is harmless elsewhere.
        if (c == u'%' || c == u'_' || c == u'!' || c == u'[')
            patron += u'!';
        patron += c;
    }
    patron += u'%';
    return patron;
}

// The where clauses are collected in this order: company, table conditions, text. The first is
// joined with "where" and the rest with "and", so a table of every company searched with no text
// gives a select with no where clause.
SentenciaBusqueda componeBusqueda(const TablaBusqueda &t, const ContextoBusquedaSql &c, BuscarPor por,
                                  const QString &texto, const Dialect &dialect)
{
    QStringList condiciones;
    // A table in the codigo_compania list gets that column. Every other table not in the
    // no-company list gets cia_codigo. Both bind the same :cia_codigo value.
    if (unaDe(t.tabla, TablasCodigoCompania))
        condiciones << QStringLiteral("codigo_compania = :cia_codigo");
    else if (!unaDe(t.tabla, TablasSinCompania))
        condiciones << QStringLiteral("cia_codigo = :cia_codigo");
    // Several rows may match one table (three for tipos_documentos). Every row that applies is
    // added, in array order.
    for (const Condicion &condicion : Condiciones)
        if (esTabla(t.tabla, condicion.tabla) && aplica(condicion.requiere, c))
            condiciones << QString::fromLatin1(condicion.condicion);

    // Codes may be numbers: read as text they can be searched as text.
    const QString columna = por == BuscarPor::Codigo
                                ? QStringLiteral("cast(%1 as varchar(100))").arg(t.campoCodigo)
                                : t.campoDescripcion;
    // Blank text adds no LIKE, so every row is listed. The bound pattern is still built from the
    // untrimmed text.
    if (!texto.trimmed().isEmpty())
        condiciones << dialect.likeCaseBlind(columna, QStringLiteral(":texto"));

    // By description the rows are ordered by the description column; by code they follow the
    // dialect's code ordering.
    QString orden = t.campoDescripcion;
    if (por == BuscarPor::Codigo)
        orden = dialect.codeOrder(t.campoCodigo);

    SentenciaBusqueda s;
    // The columns are aliased codigo and descripcion so the reader gets the same names for every
    // table.
    s.sql = QStringLiteral("select %1 codigo, %2 descripcion\n  from %3")
                .arg(t.campoCodigo, descripcion(t, dialect), t.tabla);
    for (qsizetype i = 0; i < condiciones.size(); ++i)
        s.sql += (i == 0 ? QStringLiteral("\n where ") : QStringLiteral("\n   and ")) + condiciones[i];
    s.sql += QStringLiteral("\n order by ") + orden;

    // Every placeholder the select can hold, with its value. texto gets the escaped pattern, not
    // the raw text.
    const std::pair<const char *, QString> valores[] = {
        {"cia_codigo", c.ciaCodigo}, {"usr_codigo", c.usrCodigo}, {"tpi_codigo", c.tpiCodigo},
        {"lin_codigo", c.linea},     {"are_codigo", c.area},      {"mar_codigo", c.marca},
        {"afg_codigo", c.grupoActivo}, {"ban_codigo", c.banco},   {"texto", patronContiene(texto)},
    };
    for (const auto &[nombre, valor] : valores) {
        const QString marcador = u':' + QString::fromLatin1(nombre);
        // Only names that occur in the SQL are bound. The test is a substring search, so
        // ":cia_codigo" is found both in the company condition and in the user subquery of
        // tipos_documentos.
        if (s.sql.contains(marcador))
            s.valores.insert(QString::fromLatin1(nombre), valor);
    }
    return s;
}
