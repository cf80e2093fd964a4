/*
 * Shared pieces for the project and stock reports: helpers that append joins, filters and date
 * ranges to a QueryBuilder, run it into TableRows, and add standard page headers to a layout. A
 * project statement is built in order: openProjectsStatement starts the select list, the caller
 * adds its own columns, addProjectTables writes the joins, and addProjectConditions adds the where
 * clause and fills rangoFecha. Stock statements follow the same pattern with openStockStatement,
 * addStockTables and addStockConditions. In both, the where clause begins in addCompanyCondition.
 */
#include "reports/common/report_common.h"

#include "data/hours_text.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QSqlRecord>
#include <QStringList>

using namespace report;

QString addDateRanges(QueryBuilder &query, const QString &alias, const DateRanges &ranges, DateRangeHeader header)
{
    struct Range
    {
        const DateBoxes &boxes;
        const char *column;
        bool showsInHeader;
        const char *label;
    };
    // The fin range appears in the header text only with DateRangeHeader::AllRanges, but it
    // filters the query either way.
    const Range all[] = {{ranges.proceso, "fecha_inicio_estimada", true, "Fecha Proceso"},
                         {ranges.inicio, "fecha_inicio", true, "Fecha Inicio"},
                         {ranges.fin, "fecha_fin", header == DateRangeHeader::AllRanges, "Fecha Fin"}};
    // All three ranges are checked before any condition is added, so a reversed range throws
    // before the query is changed.
    for (const Range &range : all)
        checkDateOrder(QLatin1String(range.label), range.boxes.desde, range.boxes.hasta);
    QString text;
    for (const Range &range : all) {
        const QString column = alias + u'.' + QLatin1String(range.column);
        if (hasMoreThanBlanks(range.boxes.desde)) {
            const QDate date = dateFromText(range.boxes.desde);
            // Each shown desde replaces the text, so the header keeps only the last range that has
            // a desde. For example, with proceso from A to B and inicio from C, the header reads
            // "Desde el : C". A range with only a hasta appends to the previous range's text.
            if (range.showsInHeader)
                text = QStringLiteral("Desde el : ") + range.boxes.desde;
            query.from(column, date);
        }
        if (hasMoreThanBlanks(range.boxes.hasta)) {
            const QDate date = dateFromText(range.boxes.hasta);
            if (range.showsInHeader)
                text = text + QStringLiteral("  Hasta el : ") + range.boxes.hasta;
            query.to(column, date);
        }
    }
    return text;
}

void checkDateOrder(const QString &range, const QString &desde, const QString &hasta)
{
    // Only two filled dates are compared; a blank end means there is no order to check.
    if (!hasMoreThanBlanks(desde) || !hasMoreThanBlanks(hasta))
        return;
    if (dateFromText(desde) > dateFromText(hasta))
        throw UserError(QStringLiteral("%1: la fecha desde (%2) es posterior a la fecha hasta (%3).")
                            .arg(range, desde.trimmed(), hasta.trimmed()));
}

// Tipo, projecto and status are numeric filters whose labels name them in messages. The client is
// compared as text or as a number written as text, as the caller's ProjectFilters chooses.
void addProjectFilters(QueryBuilder &q, const ProjectBoxes &boxes, const ProjectFilters &how)
{
    q.equalsText(how.locationColumn, boxes.localidad);
    q.equalsNumber(QStringLiteral("prj.codigo_tipo_proyecto"), boxes.tipoProjecto, QStringLiteral("Tipo Projecto"));
    q.equalsNumber(QStringLiteral("prj.codigo_proyecto"), boxes.projecto, QStringLiteral("Projecto"));
    if (how.client == ProjectFilters::Client::Text)
        q.equalsText(QStringLiteral("prj.codigo_cliente"), boxes.cliente);
    else
        q.equalsNumberAsText(QStringLiteral("prj.codigo_cliente"), boxes.cliente, QStringLiteral("Cliente"));
    q.equalsNumber(QStringLiteral("prj.codigo_status_projecto"), boxes.statusProjecto, QStringLiteral("Status Projecto"));
}

ProjectsStatement openProjectsStatement(const ProjectBoxes &boxes, const Dialect &dialect)
{
    // The location header text is settled here from the boxes; rangoFecha stays empty until
    // addProjectConditions fills it.
    ProjectsStatement st{QueryBuilder(dialect), {}, locationHeader(boxes.localidad, boxes.descripcionLocalidad)};
    // The select list ends with a comma, so the caller must append at least one more column before
    // addProjectTables.
    st.query.line(QStringLiteral("select cia.cia_descripcion,"))
        .line(QStringLiteral("       prj.codigo_compania,prj.codigo_localidad,prj.codigo_proyecto,prj.descripcion,"));
    return st;
}

void addProjectTables(QueryBuilder &q, ProjectTables tables)
{
    q.line(QStringLiteral("  from companias cia"))
        .line(QStringLiteral(" inner join projecto prj on prj.codigo_compania = cia.cia_codigo"))
        .line(QStringLiteral(" inner join clientes clt on clt.cia_codigo = prj.codigo_compania"))
        .line(QStringLiteral("   and clt.clt_codigo = prj.codigo_cliente"));
    // Phases join on company, location and project, then on to the phase table; status and type
    // are optional joins chosen by ProjectTables.
    if (tables.phases)
        q.line(QStringLiteral(" inner join projecto_fase prf on prf.codigo_compania = prj.codigo_compania"))
            .line(QStringLiteral("   and prf.codigo_localidad = prj.codigo_localidad"))
            .line(QStringLiteral("   and prf.codigo_projecto = prj.codigo_proyecto"))
            .line(QStringLiteral(" inner join fase fas on fas.codigo_compania = prf.codigo_compania"))
            .line(QStringLiteral("   and fas.codigo_fase = prf.codigo_fase"));
    if (tables.status)
        q.line(QStringLiteral(" inner join status_projecto spr on spr.codigo_compania = prj.codigo_compania"))
            .line(QStringLiteral("   and spr.codigo_status_projecto = prj.codigo_status_projecto"));
    if (tables.type)
        q.line(QStringLiteral(" inner join tipo_projecto tpr on tpr.codigo_compania = prj.codigo_compania"))
            .line(QStringLiteral("   and tpr.codigo_tipo_projecto = prj.codigo_tipo_proyecto"));
}

void addProjectConditions(ProjectsStatement &st, const ProjectBoxes &boxes, const QString &company,
                          const ProjectConditions &how)
{
    // Must come first, because it writes the where keyword that the following conditions extend.
    addCompanyCondition(st.query, company);
    addProjectFilters(st.query, boxes, how.filters);
    st.query.equalsNumber(how.alias + QStringLiteral(".codigo_recurso"), how.recurso, how.recursoLabel);
    st.rangoFecha = addDateRanges(st.query, how.alias, boxes.fechas);
}

QString locationHeader(const QString &code, const QString &description)
{
    // A blank code means no location filter, so the header names all locations; otherwise the
    // caller's description is shown as it is.
    return hasMoreThanBlanks(code) ? description : QStringLiteral("Todas las localidades");
}

void selectInSlices(const QSqlDatabase &db, const QString &sql, const QVariantList &leading, const QVariantList &keys,
                    const std::function<void(const QSqlQuery &)> &each)
{
    // Keys are bound in slices of 200, each run as its own statement whose %1 becomes that many ?
    // marks, with the leading values bound first. For example, 450 keys run three statements of
    // 200, 200 and 50 keys. An empty key list runs nothing.
    constexpr int Slice = 200;
    for (qsizetype at = 0; at < keys.size(); at += Slice) {
        const QVariantList part = keys.mid(at, Slice);
        QStringList marks;
        marks.fill(QStringLiteral("?"), part.size());
        QSqlQuery q = execBound(db, sql.arg(marks.join(u',')), leading + part);
        while (q.next())
            each(q);
    }
}

TableRows rowsOf(const QueryBuilder &query, const QSqlDatabase &db)
{
    QSqlQuery q = query.exec(db);
    return TableRows(q);
}

TableRows rowsOrRefuse(const QueryBuilder &query, const QSqlDatabase &db, const QString &nothingFound)
{
    TableRows rows = rowsOf(query, db);
    // Zero rows throws UserError with the caller's message, so the caller never lays out an empty
    // report.
    if (rows.rowCount() == 0)
        throw UserError(nothingFound);
    return rows;
}

void headerWithoutRows(Report &layout, const RowSource &rows, const QSqlDatabase &db, const QString &company,
                       const QString &location)
{
    // Only an empty result needs company and location values here; with any rows, nothing is done.
    if (rows.rowCount() > 0)
        return;
    // The location is bound first, matching the ? in the join, then the company for the where. The
    // left join keeps the company row even when the location is not found.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select cia.*, loc.* from companias cia"
                                           " left join localidades loc on loc.cia_codigo = cia.cia_codigo"
                                           " and loc.loc_codigo = ? where cia.cia_codigo = ?"),
                            {location, company});
    if (!q.next())
        return;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        if (!layout.valuesWithoutRows.contains(record.fieldName(i).toLower()))
            layout.valuesWithoutRows.insert(record.fieldName(i).toLower(), record.value(i));
}

void openStockStatement(QueryBuilder &q, LocationColumns location)
{
    q.line(QStringLiteral("select cia.cia_descripcion,cia.cia_rnc,"));
    // The Fax choice selects loc_fax; the other choice selects loc_responsable and
    // responsable_puesto. Either way the list ends with a comma for the caller's columns.
    if (location == LocationColumns::Fax)
        q.line(QStringLiteral("       loc.loc_descripcion,loc.loc_direccion,loc.loc_telefono,loc.loc_fax,"));
    else
        q.line(QStringLiteral("       loc.loc_descripcion,loc.loc_direccion,loc.loc_telefono,loc.loc_responsable,"))
            .line(QStringLiteral("       loc.responsable_puesto,"));
}

void addStockTables(QueryBuilder &q)
{
    q.line(QStringLiteral("  from companias cia, localidades loc,"));
}

void addStockConditions(QueryBuilder &q, const QString &company, const QString &location, LocationCode how)
{
    addCompanyCondition(q, company);
    q.line(QStringLiteral("   and loc.cia_codigo = cia.cia_codigo"));
    // Always binds the location even if it is blank; otherwise equalsText decides how a blank box
    // is treated.
    if (how == LocationCode::Always)
        q.bound(QStringLiteral("   and loc.loc_codigo = ?"), {location});
    else
        q.equalsText(QStringLiteral("loc.loc_codigo"), location);
}

void addCompanyCondition(QueryBuilder &query, const QString &company)
{
    query.bound(QStringLiteral(" where cia.cia_codigo = ?"), {company});
}

Element dateField(const QString &name, const QRectF &rect, const QString &field, const QFont &font)
{
    return dataText(name, rect, field, font, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/mm/yyyy"));
}

PageSetup landscapeLetter()
{
    return PageSetup::letter(true);
}

void addStandardHeader(Report &layout, const QString &title, const QList<ReportColumn> &columns, bool rangeAndLocation)
{
    const double width = layout.page.printableWidth();
    Band &header = layout.pageHeader;
    header.add(dataText(QStringLiteral("ppDBText1"), {0, 0, width, 6.5}, QStringLiteral("cia_descripcion"),
                        font(13, true), Qt::AlignCenter));
    header.add(label(QStringLiteral("ppLabel1"), {0, 6.5, width, 5.5}, title, font(11, true), Qt::AlignCenter));
    // y tracks the next free height; for example, with the range and location line the heading
    // band starts at 13 + 5 + 1 = 19.
    double y = 13;
    if (rangeAndLocation) {
        header.add(label(QStringLiteral("lblrangofecha"), {0, y, width, 4.5}, QString(), font(8), Qt::AlignCenter));
        header.add(label(QStringLiteral("lbllocalidad"), {0, y, 90, 4.5}, QString(), font(8, true)));
        y += 5;
    }
    y += 1;
    int rows = 1;
    for (const ReportColumn &c : columns)
        rows = std::max(rows, c.row + 1);
    // One heading row is 6 units high, while two or more rows are 4.5 each; for example, headings
    // on rows 0 and 1 give a 9-unit band.
    const double lineHeight = rows == 1 ? 6 : 4.5;
    const double band = rows * lineHeight;
    header.add(rectangle(QStringLiteral("ppShape1"), {0, y, width, band}, QColor(240, 240, 240), 1.8));
    // Headings keep a margin inside the band's rounded ends.
    constexpr double inset = 1.5;
    for (const ReportColumn &c : columns) {
        QRectF place(c.left, y + c.row * lineHeight, c.width, lineHeight);
        // Columns are moved, not resized, to stay inside the inset; the right edge is checked last
        // and wins.
        if (place.left() < inset)
            place.moveLeft(inset);
        if (place.right() > width - inset)
            place.moveRight(width - inset);
        header.add(label(c.headingName, place, c.heading, font(8, true), c.alignment | Qt::AlignVCenter));
    }
    // The height leaves 1.5 below the heading band; for example, 19 + 6 + 1.5 = 26.5 for one row
    // with the range line.
    header.height = y + band + 1.5;
}

void addStockHeader(Report &layout, const QString &title, const QList<ReportColumn> &columns, double between)
{
    const double width = layout.page.printableWidth();
    const QFont f = font(8);
    const QFont bold = font(8, true);
    Band &h = layout.pageHeader;
    h.add(label(QStringLiteral("lblTextoFecha"), {0, 0, 12, 4.5}, QStringLiteral("Fecha:"), bold));
    h.add(systemVariable(QStringLiteral("varFecha"), {13, 0, 25, 4.5}, SystemVariable::Date, f));
    h.add(label(QStringLiteral("lblTextoHora"), {0, 4.5, 12, 4.5}, QStringLiteral("Hora:"), bold));
    h.add(systemVariable(QStringLiteral("varHora"), {13, 4.5, 25, 4.5}, SystemVariable::Time, f));
    h.add(label(QStringLiteral("lblTextoPagina"), {width - 30, 0, 14, 4.5}, QStringLiteral("Pagina:"), bold));
    h.add(systemVariable(QStringLiteral("varPagina"), {width - 15, 0, 15, 4.5}, SystemVariable::PageNumber, f,
                         Qt::AlignRight | Qt::AlignVCenter));
    h.add(dataText(QStringLiteral("txtCompania"), {40, 0, width - 80, 6.5}, QStringLiteral("cia_descripcion"),
                   font(12, true), Qt::AlignCenter));
    h.add(label(QStringLiteral("lblTitulo"), {40, 6.5, width - 80, 5.5}, title, font(10, true), Qt::AlignCenter));
    const double y = stockHeaderGapTop + between + 0.5;
    h.add(line(QStringLiteral("lnArriba"), {0, y, width, 0.5}, LineStyle::Dotted, 0.3));
    for (const ReportColumn &c : columns)
        h.add(label(c.headingName, c.at(y + 0.7, 4.5), c.heading, bold, c.alignment | Qt::AlignVCenter));
    h.add(line(QStringLiteral("lnAbajo"), {0, y + 5.4, width, 0.5}, LineStyle::Dotted, 0.3));
    h.height = y + 7;
}
