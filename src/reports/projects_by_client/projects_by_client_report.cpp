/*
 * Composes and prints the projects-by-client report: one two-line entry per project, with the
 * client's code and name, the description, supervisor, technician and estimated dates, and the
 * client's address under the name. composeProjectsByClient continues the shared project statement
 * with location, supervisor and technician joins and sorts by estimated start.
 * printProjectsByClient reads the rows before building the layout, then fills the address label
 * before each detail row through a ClientAddresses cache that lives for the call.
 */
#include "reports/projects_by_client/projects_by_client_report.h"


#include "data/lookups.h"

#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/report/engine.h"

#include <QHash>

using namespace report;

ProjectsStatement composeProjectsByClient(const ProjectsByClientCriteria &c, const Dialect &dialect,
                                          const QString &company)
{
    ProjectsStatement st = openProjectsStatement(c, dialect);
    QueryBuilder &q = st.query;
    // The recurso table is read twice under two aliases: rsu for the project's supervisor and rte
    // for its technician.
    q.line(QStringLiteral("       prj.fecha_inicio_estimada,prj.fecha_fin_estimada,prj.codigo_cliente,"))
        .line(QStringLiteral("       prj.codigo_recurso,prj.codigo_recurso_tecnico,"))
        .line(QStringLiteral("       loc.loc_descripcion,"))
        .line(QStringLiteral("       clt.clt_nombres,clt.clt_apellidos,clt.clt_direccion,clt.pro_codigo,clt.sec_codigo,"))
        .line(QStringLiteral("       rsu.descripcion descripcion_recurso,"))
        .line(QStringLiteral("       rte.descripcion descripcion_recurso_tecnico"));
    // The default project joins, then this report's own. The inner join drops a project whose
    // location row is missing. The left joins keep a project with no supervisor or technician,
    // printing an empty description instead.
    addProjectTables(q);
    q.line(QStringLiteral(" inner join localidades loc on loc.cia_codigo = prj.codigo_compania"))
        .line(QStringLiteral("   and loc.loc_codigo = prj.codigo_localidad"))
        .line(QStringLiteral("  left join recurso rsu on rsu.codigo_compania = prj.codigo_compania"))
        .line(QStringLiteral("   and rsu.codigo_recurso = prj.codigo_recurso"))
        .line(QStringLiteral("  left join recurso rte on rte.codigo_compania = prj.codigo_compania"))
        .line(QStringLiteral("   and rte.codigo_recurso = prj.codigo_recurso_tecnico"));
    // The location filter uses loc.loc_codigo because localidades is joined here. The resource
    // code filters the supervisor column and is labelled to match this report's heading.
    addProjectConditions(st, c, company,
                         {.filters = {.locationColumn = QStringLiteral("loc.loc_codigo")},
                          .recurso = c.recurso,
                          .recursoLabel = QStringLiteral("Supervisor")});
    // Projects that start on the same day keep one order on every engine.
    q.line(QStringLiteral(" order by prj.fecha_inicio_estimada,prj.codigo_localidad,prj.codigo_proyecto"));
    return st;
}

namespace {

// Each value is an index into columns() and must stay in the same order as that list.
enum Column { Cliente, Nombre, Proyecto, Supervisor, Tecnico, FechaInicio, FechaFin };

const QList<ReportColumn> &columns()
{
    static const QList<ReportColumn> all{
        {QStringLiteral("Cliente"), 0, 12, Qt::AlignLeft, QStringLiteral("lblcliente_titulo")},
        {QStringLiteral("Nombre del Cliente"), 14, 56, Qt::AlignLeft, QStringLiteral("lblnombre")},
        {QStringLiteral("Proyecto"), 72, 80, Qt::AlignLeft, QStringLiteral("lblproyecto")},
        {QStringLiteral("Supervisor"), 154, 32, Qt::AlignLeft, QStringLiteral("lblsupervisor")},
        {QStringLiteral("Tecnico"), 188, 32, Qt::AlignLeft, QStringLiteral("lbltecnico")},
        {QStringLiteral("Fecha Inicio"), 222, 21, Qt::AlignLeft, QStringLiteral("lblfechainicio")},
        {QStringLiteral("Fecha Fin"), 245, 21.7, Qt::AlignLeft, QStringLiteral("lblfechafin")},
    };
    return all;
}

// Every cell is 4.5 high, the first of the detail band's two lines.
QRectF at(Column column, double top = 0)
{
    return columns()[column].at(top, 4.5);
}

// The address line under a client's name: the street, then ", " and the
// sector's name when the client has a sector, then ", " and the province's
// name when it has a province. Each sector and province is looked up once,
// so a code the lookups do not find is told once, not on every line.
class ClientAddresses
{
public:
    // For example, street "Calle 1" with sector and province codes both set gives "Calle 1, " then
    // the sector's name, then ", " and the province's name. A code of only blanks adds nothing. A
    // sector with a blank province is still looked up with that blank province.
    QString line(const RowSource &rows, int row)
    {
        const QString provincia = rows.text(row, QStringLiteral("pro_codigo"));
        const QString sector = rows.text(row, QStringLiteral("sec_codigo"));
        QString text = rows.text(row, QStringLiteral("clt_direccion"));
        if (hasMoreThanBlanks(sector)) {
            // Sectors are keyed on the pair because BuscaSector takes both codes.
            const auto key = std::make_pair(provincia, sector);
            auto found = sectors_.constFind(key);
            if (found == sectors_.constEnd())
                found = sectors_.insert(key, BuscaSector(provincia, sector));
            text += QStringLiteral(", ") + *found;
        }
        if (hasMoreThanBlanks(provincia)) {
            auto found = provinces_.constFind(provincia);
            if (found == provinces_.constEnd())
                found = provinces_.insert(provincia, BuscaProvincia(provincia));
            text += QStringLiteral(", ") + *found;
        }
        return text;
    }

private:
    QHash<std::pair<QString, QString>, QString> sectors_;
    QHash<QString, QString> provinces_;
};

} // namespace

Report projectsByClientLayout()
{
    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, QStringLiteral("Reporte de Proyectos por Clientes"), columns(), true);
    const QFont f = font(8);

    // The band is 10 high to hold two lines: the fields at the top and the address label at 4.5.
    r.detail.name = QStringLiteral("ppDetailBand1");
    r.detail.add(dataText(QStringLiteral("txtCodigoCliente"), at(Cliente), QStringLiteral("CODIGO_CLIENTE"), f));
    r.detail.add(dataText(QStringLiteral("txtNombres"), at(Nombre), QStringLiteral("clt_nombres"), f));
    r.detail.add(dataText(QStringLiteral("txtDescripcion"), at(Proyecto), QStringLiteral("DESCRIPCION"), f));
    r.detail.add(dataText(QStringLiteral("txtSupervisor"), at(Supervisor), QStringLiteral("descripcion_recurso"), f));
    r.detail.add(
        dataText(QStringLiteral("txtTecnico"), at(Tecnico), QStringLiteral("descripcion_recurso_tecnico"), f));
    r.detail.add(dateField(QStringLiteral("txtFechaInicio"), at(FechaInicio),
                           QStringLiteral("FECHA_INICIO_ESTIMADA"), f));
    r.detail.add(dateField(QStringLiteral("txtFechaFin"), at(FechaFin), QStringLiteral("FECHA_FIN_ESTIMADA"), f));
    const ReportColumn &nombre = columns()[Nombre];
    const ReportColumn &proyecto = columns()[Proyecto];
    // The address spans from the name column's left to the project column's right edge: from 14 to
    // 72 + 80 = 152, a width of 138.
    r.detail.add(label(QStringLiteral("lbldireccion"),
                       {nombre.left, 4.5, proyecto.left + proyecto.width - nombre.left, 4.5}, QString(), f));
    r.detail.height = 10;

    const double width = r.page.printableWidth();
    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, width, 0.5}));
    // No group name is given, so the count covers every row of the report.
    r.summary.add(calc(QStringLiteral("ppDBCalc1"), {0, 2, 14, 5}, CalcKind::Count, QStringLiteral("CODIGO_PROYECTO"),
                       QString(), QStringLiteral("###,##0"), font(8, true)));
    r.summary.add(label(QStringLiteral("lblProyectosTotal"), {17, 2, 30, 5}, QStringLiteral("Projecto(s)"), font(8, true)));
    r.summary.height = 8;
    return r;
}

Document printProjectsByClient(const ProjectsByClientCriteria &criteria, const QSqlDatabase &db,
                               const QString &company)
{
    const ProjectsStatement st = composeProjectsByClient(criteria, Dialect(db), company);
    // Rows are read before the layout is built, so a refusal from rowsOrRefuse comes before any
    // layout work.
    const TableRows rows = rowsOrRefuse(st.query, db, QStringLiteral("No se encontraron registros segun el criterio especificado."));

    Report layout = projectsByClientLayout();
    layout.setText(QStringLiteral("lblrangofecha"), st.rangoFecha);
    layout.setText(QStringLiteral("lbllocalidad"), st.localidad);
    ClientAddresses addresses;
    // The hook captures the cache by reference, so it is valid only while addresses lives.
    // layoutReport is called before this function returns, and each detail row gets its own
    // address text before it prints.
    layout.detail.beforePrint = [&addresses](Report &r, const RowSource &rs, int row) {
        r.setText(QStringLiteral("lbldireccion"), addresses.line(rs, row));
    };
    return layoutReport(layout, rows, Clock::now());
}
