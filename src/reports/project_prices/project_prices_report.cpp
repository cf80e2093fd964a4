/*
 * Lays out the project prices report over the projects statement, grouped by project type and then
 * by project. Each detail row shows a project's price and status. A services sub-report sits in
 * the detail band and a materials sub-report in the project footer, each shown only when asked
 * for. printProjectPrices runs the statement, reads each shown sub-report's rows for all listed
 * projects in one pass, and indexes them by location and project. It then lays the report out with
 * client names and keeps that step as the document's relayout, so folding services never queries
 * again.
 */
#include "reports/project_prices/project_prices_report.h"

#include "reports/common/client_names.h"

#include <QHash>
#include <QSqlRecord>
#include <QSet>

using namespace report;

ProjectsStatement composeProjectPrices(const ProjectPricesCriteria &c, const Dialect &dialect, const QString &company)
{
    ProjectsCriteria projects;
    // Copies only the ProjectBoxes part of c. The other ProjectsCriteria members keep their
    // defaults, except the two set next.
    static_cast<ProjectBoxes &>(projects) = c;
    projects.recurso = c.recurso;
    projects.grupo = ProjectsCriteria::Grupo::TipoProjecto; // by type, then project
    return composeProjects(projects, dialect, company);
}

namespace {

// The enumerators index columns() in the same order, so at(Precio) means the sixth column.
enum Column { Projecto, Descripcion, Cliente, FechaInicio, FechaFin, Precio, Status };

const QList<ReportColumn> &columns()
{
    // Built once, on the first call. The fifth member names each heading's label.
    static const QList<ReportColumn> all{
        {QStringLiteral("Projecto"), 0, 14, Qt::AlignRight, QStringLiteral("lblprojecto")},
        {QStringLiteral("Descripcion del Projecto"), 17, 82, Qt::AlignLeft, QStringLiteral("lbldescripcion")},
        {QStringLiteral("Cliente"), 101, 58, Qt::AlignLeft, QStringLiteral("lblcliente_titulo")},
        {QStringLiteral("Fecha Inicio"), 161, 21, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Fecha Fin"), 183, 19, Qt::AlignLeft, QStringLiteral("lblfechafin")},
        {QStringLiteral("Precio"), 203, 26, Qt::AlignRight, QStringLiteral("lblprecio")},
        {QStringLiteral("Status"), 233, 33.7, Qt::AlignLeft, QStringLiteral("lblstatus")},
    };
    return all;
}

// For example, at(Precio) is the Precio column (left 203, width 26) at the given top, 4.5 high.
QRectF at(Column column, double top = 0)
{
    return columns()[column].at(top, 4.5);
}

// A sub-report's heading: its caption, with a line under it.
void addHeading(Band &band, const QString &name, const QRectF &rect, const QString &text,
                Qt::Alignment alignment = Qt::AlignLeft)
{
    band.add(label(name, rect, text, font(8, true), alignment | Qt::AlignVCenter));
    // The underline sits at the caption's bottom, just as wide and 0.3 thick. The Numero heading
    // at {0, 5, 23, 4.5} gets its line at 9.5, inside the 10.5-high title band.
    band.add(line(name + QStringLiteral("Linea"), {rect.left(), rect.bottom(), rect.width(), 0.3}));
}

// The request's number: its document type, a short line and the number.
void addRequestNumber(Band &band, const QString &suffix)
{
    // The suffix keeps control names apart between the two sub-reports, as in txtNumeroServicio
    // and txtNumeroMaterial.
    const QFont f = font(8);
    band.add(dataText(QStringLiteral("txtTipoDocumento") + suffix, {0, 0, 8, 4.5},
                      QStringLiteral("codigo_tipo_documento"), f));
    // The dash runs from 8.5 to 10.5, between the document type ending at 8 and the number
    // starting at 11.
    band.add(line(QStringLiteral("lnNumero") + suffix, {8.5, 2.2, 2, 0.3}));
    band.add(dataText(QStringLiteral("txtNumero") + suffix, {11, 0, 12, 4.5},
                      QStringLiteral("numero_solicitud_servicio"), f, Qt::AlignRight | Qt::AlignVCenter));
}

// Services heading: a "Servicios:" caption, then four underlined column headings at top 5, then
// one row per service request.
std::shared_ptr<Report> servicesLayout()
{
    auto r = std::make_shared<Report>();
    r->title.name = QStringLiteral("ppTitleBand2");
    r->title.add(label(QStringLiteral("lblServicios"), {0, 0.5, 30, 4.5}, QStringLiteral("Servicios:"), font(8, true)));
    addHeading(r->title, QStringLiteral("lblNumeroServicio"), {0, 5, 23, 4.5}, QStringLiteral("Numero"));
    addHeading(r->title, QStringLiteral("lblFechaInicioServicio"), {25, 5, 20, 4.5}, QStringLiteral("Fecha Inicio"));
    addHeading(r->title, QStringLiteral("lblFechaFinServicio"), {47, 5, 20, 4.5}, QStringLiteral("Fecha Fin"));
    addHeading(r->title, QStringLiteral("lblDescripcionServicio"), {69, 5, 130, 4.5}, QStringLiteral("Descripcion"));
    r->title.height = 10.5;
    r->detail.name = QStringLiteral("ppDetailBand2");
    addRequestNumber(r->detail, QStringLiteral("Servicio"));
    const QFont f = font(8);
    r->detail.add(dateField(QStringLiteral("txtFechaInicioServicio"), {25, 0, 20, 4.5},
                            QStringLiteral("FECHA_INICIO"), f));
    r->detail.add(dateField(QStringLiteral("txtFechaFinServicio"), {47, 0, 20, 4.5}, QStringLiteral("FECHA_FIN"), f));
    r->detail.add(memo(QStringLiteral("mmObservacion"), {69, 0, 130, 4.5}, QStringLiteral("OBSERVACION"), f));
    r->detail.height = 4.5;
    return r;
}

// Materials: one row per article of each request, with its quantity formatted to two decimals.
std::shared_ptr<Report> materialsLayout()
{
    auto r = std::make_shared<Report>();
    r->title.name = QStringLiteral("ppTitleBand1");
    addHeading(r->title, QStringLiteral("lblNumeroMaterial"), {0, 0.5, 23, 4.5}, QStringLiteral("Numero"));
    addHeading(r->title, QStringLiteral("lblMaterial"), {25, 0.5, 24, 4.5}, QStringLiteral("Material"));
    addHeading(r->title, QStringLiteral("lblDescripcionMaterial"), {51, 0.5, 100, 4.5},
               QStringLiteral("Descripción del Material"));
    addHeading(r->title, QStringLiteral("lblCantidadMaterial"), {153, 0.5, 22, 4.5}, QStringLiteral("Cantidad"),
               Qt::AlignRight);
    r->title.height = 6;
    r->detail.name = QStringLiteral("ppDetailBand3");
    addRequestNumber(r->detail, QStringLiteral("Material"));
    const QFont f = font(8);
    r->detail.add(dataText(QStringLiteral("txtArticulo"), {25, 0, 24, 4.5}, QStringLiteral("codigo_articulo"), f));
    r->detail.add(dataText(QStringLiteral("txtDescripcionArticulo"), {51, 0, 100, 4.5},
                           QStringLiteral("art_descripcion"), f));
    r->detail.add(dataText(QStringLiteral("txtCantidad"), {153, 0, 22, 4.5}, QStringLiteral("cantidad"), f,
                           Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")));
    r->detail.height = 4.5;
    return r;
}

// The layout is shared, so printProjectPrices can later find this element by name and give it its
// rows.
Element subReport(const QString &name, const QRectF &rect, std::shared_ptr<Report> layout)
{
    Element e;
    e.kind = ElementKind::SubReport;
    e.name = name;
    e.rect = rect;
    e.subReport = std::move(layout);
    return e;
}

// The rows of a statement for each project (location and number) of the
// report's rows, read in one pass.
class RowsByProject
{
public:
    // `sql` selects codigo_localidad and codigo_projecto among its columns
    // and holds %1 where the project numbers go; the company is bound first.
    RowsByProject(const QSqlDatabase &db, const QString &company, const QString &sql, const RowSource &projects)
    {
        // The set drops repeated project numbers, so each is sent once however many rows the
        // project has.
        QSet<qlonglong> numbers;
        const int field = projects.fieldIndex(QStringLiteral("codigo_projecto"));
        for (int row = 0; row < projects.rowCount(); ++row)
            numbers.insert(projects.value(row, field).toLongLong());
        QVariantList keys;
        for (const qlonglong n : numbers)
            keys << n;
        // The company fills the first placeholder and the project numbers fill %1. Each result row
        // reaches the callback. Only numbers are sent, so a project with the same number at
        // another location may be read too, and the location in the key keeps the two apart.
        selectInSlices(db, sql, {company}, keys, [this](const QSqlQuery &q) {
            const QSqlRecord record = q.record();
            // A row at location "1" for project 25 gets the key "1|25".
            const QString key = record.value(QStringLiteral("codigo_localidad")).toString() + u'|' +
                                record.value(QStringLiteral("codigo_projecto")).toString();
            // The first row of a project inserts a null pointer. Its table is then created with
            // that record's field names, and later rows of the project are appended to it.
            std::shared_ptr<TableRows> &rows = byProject_[key];
            if (!rows) {
                QStringList fields;
                for (int i = 0; i < record.count(); ++i)
                    fields << record.fieldName(i);
                rows = std::make_shared<TableRows>(fields);
            }
            QVariantList values;
            for (int i = 0; i < record.count(); ++i)
                values << record.value(i);
            rows->append(values);
        });
    }

    // The rows of the project of a report row; none when it has none.
    std::shared_ptr<RowSource> of(const RowSource &projects, int row) const
    {
        // A project with no rows is not in the hash, so value() returns a null pointer.
        return byProject_.value(projects.text(row, QStringLiteral("codigo_localidad")) + u'|' +
                                projects.text(row, QStringLiteral("codigo_projecto")));
    }

private:
    QHash<QString, std::shared_ptr<TableRows>> byProject_;
};

} // namespace

Report projectPricesLayout(bool servicios, bool materiales)
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Projectos"), columns(), true);

    // The project-type group comes before the location break and the project group.
    addProjectTypeGroup(r, 2); // always shown
    addLocationBreak(r);

    Group &projecto = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_PROYECTO"));
    projecto.header.name = QStringLiteral("ppGroupHeaderBand1");
    projecto.footer.name = QStringLiteral("ppGroupFooterBand1");
    // In the project footer, the materials print once per project, after its detail row.
    projecto.footer.add(subReport(QStringLiteral("ppSubReport1"), {17, 0, 180, 0}, materialsLayout()));

    const QFont f = font(8);
    Band &d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    // Clicking a project's number folds or unfolds its services sub-report.
    d.add(dataText(QStringLiteral("txtCodigoProyecto"), at(Projecto), QStringLiteral("CODIGO_PROYECTO"), f,
                   Qt::AlignRight | Qt::AlignVCenter))
        .folds = QStringLiteral("ppSubReport2"); // a click on the number folds the project's services
    d.add(dataText(QStringLiteral("txtDescripcion"), at(Descripcion), QStringLiteral("DESCRIPCION"), f));
    // Left empty here: printProjectPrices names lblCliente in ppDetailBand1 to
    // layoutWithClientNames.
    d.add(label(QStringLiteral("lblCliente"), at(Cliente), QString(), f));
    d.add(dateField(QStringLiteral("txtFechaInicio"), at(FechaInicio), QStringLiteral("FECHA_INICIO_ESTIMADA"), f));
    d.add(dateField(QStringLiteral("txtFechaFin"), at(FechaFin), QStringLiteral("FECHA_FIN"), f));
    d.add(dataText(QStringLiteral("txtPrecio"), at(Precio), QStringLiteral("PRECIO_VENTA"), f,
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("###,###,##0.00")));
    d.add(dataText(QStringLiteral("txtStatus"), at(Status), QStringLiteral("descripcion_status_projecto"), f));
    // The services sit at top 5, just under the detail line, inside the 5-high band.
    d.add(subReport(QStringLiteral("ppSubReport2"), {17, 5, 200, 0}, servicesLayout()));
    d.height = 5;

    addProjectsSummary(r);

    // Visibility is set last, once both sub-reports have been added to the layout.
    r.setVisible(QStringLiteral("ppSubReport2"), servicios);
    r.setVisible(QStringLiteral("ppSubReport1"), materiales);
    return r;
}

Document printProjectPrices(const ProjectPricesCriteria &criteria, const QSqlDatabase &db, const QString &company)
{
    const ProjectsStatement st = composeProjectPrices(criteria, Dialect(db), company);

    auto layout = std::make_shared<Report>(projectPricesLayout(criteria.servicios, criteria.materiales));
    // The layout and rows are shared pointers so the relayout below keeps them alive after this
    // function returns.
    auto rows = std::make_shared<const TableRows>(runProjectsStatement(st, db, *layout, company, criteria.localidad));

    // Only what prints is read.
    const struct
    {
        bool shown;
        const char *subReport;
        QString sql;
    } subReports[] = {
        {criteria.servicios, "ppSubReport2",
         QStringLiteral("select ser.*"
                        "  from solicitud_servicio ser"
                        " where ser.codigo_compania = ?"
                        "   and ser.codigo_projecto in (%1)"
                        " order by ser.codigo_localidad,ser.numero_solicitud_servicio")},
        {criteria.materiales, "ppSubReport1",
         QStringLiteral("select ser.codigo_localidad,ser.codigo_projecto,ser.observacion,ser.comentario_tecnico,"
                        "       sma.codigo_tipo_documento,sma.numero_solicitud_servicio,sma.cantidad,"
                        "       sma.costo_unitario,sma.costo_total,sma.codigo_articulo,"
                        "       art.art_descripcion,art.art_referencia"
                        "  from solicitud_servicio ser,"
                        "       solicitud_servicio_material sma,"
                        "       articulos art"
                        " where ser.codigo_compania = ?"
                        "   and ser.codigo_projecto in (%1)"
                        "   and sma.codigo_compania = ser.codigo_compania"
                        "   and sma.codigo_localidad = ser.codigo_localidad"
                        "   and sma.codigo_tipo_documento = ser.codigo_tipo_documento"
                        "   and sma.numero_solicitud_servicio = ser.numero_solicitud_servicio"
                        "   and art.cia_codigo = sma.codigo_compania"
                        "   and art.art_codigo = sma.codigo_articulo"
                        " order by sma.codigo_tipo_documento,sma.numero_solicitud_servicio,sma.codigo_articulo")},
    };
    // Only shown sub-reports are read. A hidden one gets no query and no subRows.
    for (const auto &sub : subReports) {
        if (!sub.shown)
            continue;
        // One RowsByProject per shown sub-report. The callback shares it, so the rows read here
        // serve the first layout and every later relayout.
        auto byProject = std::make_shared<RowsByProject>(db, company, sub.sql, *rows);
        layout->at(QLatin1String(sub.subReport)).subRows = [byProject](const RowSource &rs, int row) {
            return byProject->of(rs, row);
        };
    }
    // The services of a project fold and unfold in the preview: the report is
    // laid out again over the rows already read.
    const auto relayout = [layout, rows, db, company](const QSet<QString> &folded) {
        layout->folded = folded;
        return layoutWithClientNames(*layout, *rows, QStringLiteral("ppDetailBand1"), {QStringLiteral("lblCliente")}, db,
                                     company);
    };
    // The first layout has nothing folded. The same function is stored on the document, so later
    // folds go the same path.
    Document d = relayout({});
    d.relayout = relayout;
    return d;
}
