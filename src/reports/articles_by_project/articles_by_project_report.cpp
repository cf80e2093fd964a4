/*
 * Builds the articles-by-project report. composeArticlesByProject extends a shared projects
 * statement with material, phase and article columns and joins, ordered by article, project and
 * phase. printArticlesByProject runs it against one of two layouts, chosen by the dimensions flag.
 * The dimensions layout lists each phase's material with quantity, length, width, factor, and
 * total, damaged and wasted amounts, summing the last three per article. The list layout lists
 * each article's projects with date and technician and counts them; in both the detail band prints
 * only in the Detallado format.
 */
#include "reports/articles_by_project/articles_by_project_report.h"

#include "platform/clock.h"
#include "platform/report/engine.h"

using namespace report;

// Appends to the query text in sequence, so the order is fixed: select columns first, then the
// shared tables from addProjectTables, this report's joins, the conditions, and the ordering last.
ProjectsStatement composeArticlesByProject(const ArticlesByProjectCriteria &c, const Dialect &dialect,
                                           const QString &company)
{
    ProjectsStatement st = openProjectsStatement(c, dialect);
    QueryBuilder &q = st.query;
    // Without dimensions the project's technician is listed, so only projects
    // whose technician is a resource are.
    const bool tecnico = !c.dimensiones;
    // The trailing comma here and on the optional technician column keeps the select list valid
    // with or without that column.
    q.line(QStringLiteral("       prj.fecha_inicio_estimada,prj.codigo_cliente,prj.codigo_recurso_tecnico,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,"));
    // The alias is the field the list layout's txtTecnico2 prints; the list layout is chosen
    // exactly when tecnico is true.
    if (tecnico)
        q.line(QStringLiteral(" rte.descripcion descripcion_recurso_tecnico,"));
    q.line(QStringLiteral("       pra.codigo_projecto,pra.codigo_fase,pra.item,pra.codigo_articulo,"))
        .line(QStringLiteral("       pra.cantidad_dimension,pra.largo,pra.ancho,pra.factor_dimension,"))
        .line(QStringLiteral("       pra.cantidad_danada,pra.cantidad_desperdiciada,"))
        .line(QStringLiteral("       pra.cantidad_estimada cantidad_estimada_articulo,"))
        .line(QStringLiteral("       fas.descripcion descripcion_fase,"))
        .line(QStringLiteral("       art.art_descripcion,art.art_referencia"));
    addProjectTables(q);
    // Inner join, so a project whose technician code has no recurso row is dropped from the list
    // report.
    if (tecnico)
        q.line(QStringLiteral(" inner join recurso rte on rte.codigo_compania = prj.codigo_compania"))
            .line(QStringLiteral(" and rte.codigo_recurso  = prj.codigo_recurso_tecnico"));
    // Inner joins keep only projects with material rows whose phase and article both exist.
    q.line(QStringLiteral(" inner join projecto_fase_material pra on pra.codigo_compania = prj.codigo_compania"))
        .line(QStringLiteral("   and pra.codigo_localidad = prj.codigo_localidad"))
        .line(QStringLiteral("   and pra.codigo_projecto = prj.codigo_proyecto"))
        .line(QStringLiteral(" inner join fase fas on fas.codigo_compania = pra.codigo_compania"))
        .line(QStringLiteral("   and fas.codigo_fase = pra.codigo_fase"))
        .line(QStringLiteral(" inner join articulos art on art.cia_codigo = pra.codigo_compania"))
        .line(QStringLiteral("   and art.art_codigo = pra.codigo_articulo"));
    // Shared conditions come after all joins so they follow the from clause.
    addProjectConditions(st, c, company);
    q.equalsText(QStringLiteral("pra.codigo_articulo"), c.articulo);
    // Article first, because both layouts group on CODIGO_ARTICULO and a group breaks on each
    // change of that value; project and phase order the rows within an article.
    q.line(QStringLiteral(" order by pra.codigo_articulo,pra.codigo_projecto,pra.codigo_fase"));
    return st;
}

namespace {

using Formato = ProjectsCriteria::Formato;

enum Column { Producto, Descripcion, Fecha, Cantidad, Largo, Ancho, Tamano, CantidadTotal, Danadas, Desperdicio };

// The ten columns in the order of the Column enum, which indexes them; Desperdicio starts at 246
// and is 20.7 wide, ending at 266.7.
const QList<ReportColumn> &dimensionColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Producto"), 0, 22, Qt::AlignLeft, QStringLiteral("lblproducto")},
        {QStringLiteral("Descripcion del Producto"), 24, 74, Qt::AlignLeft, QStringLiteral("lbldescripcion")},
        {QStringLiteral("Fecha"), 100, 19, Qt::AlignLeft, QStringLiteral("lblfecha")},
        {QStringLiteral("Cantidad"), 120, 18, Qt::AlignRight, QStringLiteral("lblcantidad")},
        {QStringLiteral("Largo"), 140, 18, Qt::AlignRight, QStringLiteral("lbllargo")},
        {QStringLiteral("Ancho"), 160, 18, Qt::AlignRight, QStringLiteral("lblancho")},
        {QStringLiteral("Tamaño"), 180, 18, Qt::AlignRight, QStringLiteral("lbltamano")},
        {QStringLiteral("Cantidad Total"), 200, 24, Qt::AlignRight, QStringLiteral("lblcantidadtotal")},
        {QStringLiteral("Danadas"), 226, 18, Qt::AlignRight, QStringLiteral("lbldanadas")},
        {QStringLiteral("Desperdicio"), 246, 20.7, Qt::AlignRight, QStringLiteral("lbldesperdicio")},
    };
    return all;
}

// The given column's cell at a band-relative top, 4.5 high.
QRectF at(const QList<ReportColumn> &columns, int column, double top = 0)
{
    return columns[column].at(top, 4.5);
}

// The article group's header: the article's code and description.
Group &addArticleGroup(Report &r, const QString &name, const QString &suffix)
{
    // name and suffix keep each layout's group and band names apart ("ppGroup2"/"2" versus
    // "ppGroup1"/"1"); the footer is named here but filled by the caller.
    Group &articulo = r.addGroup(name, QStringLiteral("CODIGO_ARTICULO"));
    articulo.header.name = QStringLiteral("ppGroupHeaderBand") + suffix;
    articulo.header.add(dataText(QStringLiteral("txtArticulo") + suffix, {0, 1, 22, 4.5},
                                 QStringLiteral("CODIGO_ARTICULO"), font(8, true)));
    articulo.header.add(dataText(QStringLiteral("txtArtDescripcion") + suffix, {24, 1, 120, 4.5},
                                 QStringLiteral("art_descripcion"), font(8, true)));
    articulo.header.height = 6;
    articulo.footer.name = QStringLiteral("ppGroupFooterBand") + suffix;
    return articulo;
}

// Right-aligned number field in 8 point unless another font is given.
Element number(const QString &name, const QRectF &rect, const QString &field, const QString &format,
               const QFont &f = font(8))
{
    return dataText(name, rect, field, f, Qt::AlignRight | Qt::AlignVCenter, format);
}

} // namespace

// Layout used when the criteria ask for dimensions.
Report articlesWithDimensionsLayout(Formato formato)
{
    Report r;
    r.page = landscapeLetter();
    const QList<ReportColumn> &cols = dimensionColumns();
    addStandardHeader(r, QStringLiteral("Reporte de Articulos por Proyectos"), cols, true);
    const QFont f = font(8);
    const QFont bold = font(8, true);

    // The header grows to 10.5 to fit the project code and description on a second line at 5.5.
    Group &articulo = addArticleGroup(r, QStringLiteral("ppGroup2"), QStringLiteral("2"));
    // The group's first project on a second line.
    articulo.header.add(dataText(QStringLiteral("txtProyectoArticulo"), {0, 5.5, 22, 4.5},
                                 QStringLiteral("CODIGO_PROYECTO"), f, Qt::AlignRight | Qt::AlignVCenter));
    articulo.header.add(dataText(QStringLiteral("txtDescripcionProyecto"), at(cols, Descripcion, 5.5),
                                 QStringLiteral("DESCRIPCION"), f));
    articulo.header.height = 10.5;
    // Three column sums per article; n numbers their lines and calcs 1 to 3.
    const std::pair<Column, const char *> sums[] = {
        {CantidadTotal, "cantidad_estimada_articulo"}, {Danadas, "CANTIDAD_DANADA"}, {Desperdicio, "CANTIDAD_DESPERDICIADA"}};
    int n = 0;
    for (const auto &[column, field] : sums) {
        ++n;
        const ReportColumn &c = cols[column];
        // A short rule over the right two thirds of the column: Cantidad Total (200, width 24)
        // gets a line from 208, 16 wide.
        articulo.footer.add(line(QStringLiteral("ppLine%1").arg(n), {c.left + c.width / 3, 0.5, c.width * 2 / 3, 0.3}));
        // A Sum calc of the field tied to group ppGroup2, formatted to two decimals in bold.
        articulo.footer.add(calc(QStringLiteral("ppDBCalc%1").arg(n), at(cols, column, 1), CalcKind::Sum,
                                 QLatin1String(field), QStringLiteral("ppGroup2"), QStringLiteral("###,##0.00"), bold));
    }
    articulo.footer.height = 7;

    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    d.add(dataText(QStringLiteral("txtFase"), at(cols, Descripcion), QStringLiteral("descripcion_fase"), f));
    d.add(dateField(QStringLiteral("txtFecha"), at(cols, Fecha), QStringLiteral("FECHA_INICIO_ESTIMADA"), f));
    d.add(number(QStringLiteral("txtCantidad"), at(cols, Cantidad), QStringLiteral("CANTIDAD_DIMENSION"),
                 QStringLiteral("#,##0.00")));
    d.add(number(QStringLiteral("txtLargo"), at(cols, Largo), QStringLiteral("LARGO"), QStringLiteral("#,##0.00")));
    d.add(number(QStringLiteral("txtAncho"), at(cols, Ancho), QStringLiteral("ANCHO"), QStringLiteral("#,##0.00")));
    d.add(number(QStringLiteral("txtTamano"), at(cols, Tamano), QStringLiteral("FACTOR_DIMENSION"),
                 QStringLiteral("#,##0.0000")));
    d.add(number(QStringLiteral("txtCantidadTotal"), at(cols, CantidadTotal), QStringLiteral("cantidad_estimada_articulo"),
                 QStringLiteral("##,##0.00")));
    d.add(number(QStringLiteral("txtDanadas"), at(cols, Danadas), QStringLiteral("CANTIDAD_DANADA"),
                 QStringLiteral("##,##0.00")));
    d.add(number(QStringLiteral("txtDesperdicio"), at(cols, Desperdicio), QStringLiteral("CANTIDAD_DESPERDICIADA"),
                 QStringLiteral("##,##0.00")));
    d.height = 4.5;

    const bool detallado = formato == Formato::Detallado;
    // In a summary print the rules over the sums and the detail band are hidden, but the article
    // header and its sums still print.
    for (const char *name : {"ppLine1", "ppLine2", "ppLine3"})
        r.setVisible(QLatin1String(name), detallado);
    d.visible = detallado;
    return r;
}

namespace {

enum ListColumn { LProducto, LDescripcion, LFecha, LTecnico };

// Four columns indexed by ListColumn; the technician column is 80 wide.
const QList<ReportColumn> &listColumns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Producto"), 0, 22, Qt::AlignLeft, QStringLiteral("lblproducto2")},
        {QStringLiteral("Descripcion del Producto"), 24, 110, Qt::AlignLeft, QStringLiteral("lbldescripcion2")},
        {QStringLiteral("Fecha"), 136, 20, Qt::AlignLeft, QStringLiteral("lblfecha2")},
        {QStringLiteral("Tecnico"), 158, 80, Qt::AlignLeft, QStringLiteral("lbltecnico2")},
    };
    return all;
}

} // namespace

// Layout used without dimensions, where the query also joins the technician.
Report articlesByProjectListLayout(Formato formato)
{
    Report r;
    r.page = landscapeLetter();
    const QList<ReportColumn> &cols = listColumns();
    addStandardHeader(r, QStringLiteral("Reporte de Articulos por Proyectos"), cols, true);
    const QFont f = font(8);
    const QFont bold = font(8, true);

    Group &articulo = addArticleGroup(r, QStringLiteral("ppGroup1"), QStringLiteral("1"));
    articulo.footer.add(label(QStringLiteral("lblCantidad"), {0, 1, 22, 4.5}, QStringLiteral("Cantidad:"), bold));
    // Counts CODIGO_PROYECTO within ppGroup1 and prints the count left aligned after "Cantidad:".
    articulo.footer.add(calc(QStringLiteral("ppDBCalc4"), {24, 1, 14, 4.5}, CalcKind::Count,
                             QStringLiteral("CODIGO_PROYECTO"), QStringLiteral("ppGroup1"), QStringLiteral("###,##0"), bold,
                             Qt::AlignLeft | Qt::AlignVCenter));
    articulo.footer.height = 7;

    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand2");
    d.add(dataText(QStringLiteral("txtProyecto2"), at(cols, LProducto), QStringLiteral("CODIGO_PROYECTO"), f,
                   Qt::AlignRight | Qt::AlignVCenter));
    d.add(dataText(QStringLiteral("txtDescripcion2"), at(cols, LDescripcion), QStringLiteral("DESCRIPCION"), f));
    d.add(dateField(QStringLiteral("txtFecha2"), at(cols, LFecha), QStringLiteral("FECHA_INICIO_ESTIMADA"), f));
    d.add(dataText(QStringLiteral("txtTecnico2"), at(cols, LTecnico), QStringLiteral("descripcion_recurso_tecnico"), f));
    d.height = 4.5;
    // In a summary print only each article's header and its project count print.
    d.visible = formato == Formato::Detallado;
    return r;
}

Document printArticlesByProject(const ArticlesByProjectCriteria &criteria, const QSqlDatabase &db,
                                const QString &company)
{
    // The statement's Dialect comes from the same connection it runs on.
    const ProjectsStatement st = composeArticlesByProject(criteria, Dialect(db), company);
    // The same dimensiones flag decides the technician join, so the chosen layout's fields exist
    // in the rows.
    Report layout = criteria.dimensiones ? articlesWithDimensionsLayout(criteria.formato)
                                         : articlesByProjectListLayout(criteria.formato);
    // The rows are fetched with the layout already chosen, together with the company and the
    // criteria's localidad.
    const TableRows rows = runProjectsStatement(st, db, layout, company, criteria.localidad);
    // The layout is filled with the rows and stamped with the current time.
    return layoutReport(layout, rows, Clock::now());
}
