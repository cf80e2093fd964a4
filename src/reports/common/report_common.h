#pragma once

#include "platform/db/querybuilder.h"
#include "platform/report/layout.h"
#include "platform/report/rows.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <functional>

// What the report windows share: the date ranges and the header texts they
// give, and the header most layouts print.

// One pair of date boxes as typed.
struct DateBoxes
{
    QString desde;
    QString hasta;
};

// The three ranges of the first-family windows, in the order they apply.
struct DateRanges
{
    DateBoxes proceso; // "Fecha Proceso": fecha_inicio_estimada
    DateBoxes inicio;  // "Fecha Inicio": fecha_inicio
    DateBoxes fin;     // "Fecha Fin": fecha_fin
};

// The project boxes the project reports filter by, as typed.
struct ProjectBoxes
{
    QString localidad, tipoProjecto, projecto, cliente, statusProjecto;
    QString descripcionLocalidad; // the location's description box
    DateRanges fechas;
};

// The filters of the filled project boxes on `prj`, in the windows' order:
// location, project type, project, client, project status. Letters in a
// numeric box throw UserError naming the box.
// How a report compares the project boxes: where the location is, and
// whether the client code is a number ("007" finds "7") or any text.
struct ProjectFilters
{
    QString locationColumn = QStringLiteral("prj.codigo_localidad");
    enum class Client { Number, Text } client = Client::Number;
};

void addProjectFilters(QueryBuilder &query, const ProjectBoxes &boxes, const ProjectFilters &how = {});

// A report's statement and the texts its header gives for the criteria.
struct ProjectsStatement
{
    QueryBuilder query;
    QString rangoFecha; // lblrangofecha
    QString localidad;  // lbllocalidad
};

// Opens a project report's statement: "select" with the company's name and
// the project's key and description; the report's own columns follow. The
// location text is the boxes' (locationHeader).
ProjectsStatement openProjectsStatement(const ProjectBoxes &boxes, const Dialect &dialect);

// The tables of a project report: the company's projects (prj) and their
// clients (clt), then, as asked, each project's phases (prf) with the phase
// (fas), the project's status (spr) and its type (tpr), all inner joins on
// their keys. The report joins its own tables after these.
struct ProjectTables
{
    bool phases = false;
    bool status = false;
    bool type = false;
};
void addProjectTables(QueryBuilder &query, ProjectTables tables = {});

// The conditions every project report starts its where with: the company,
// the filled project boxes, the resource box (`recurso`, refused under
// `recursoLabel`) on `<alias>.codigo_recurso`, and the three date ranges on
// `alias`, whose header text goes to the statement.
struct ProjectConditions
{
    ProjectFilters filters = {};
    QString recurso;
    QString recursoLabel = QStringLiteral("Recurso");
    QString alias = QStringLiteral("prj");
};
void addProjectConditions(ProjectsStatement &statement, const ProjectBoxes &boxes, const QString &company,
                          const ProjectConditions &how = {});

// Adds the filled ends of the three ranges on the driving table's alias, in
// order, and answers the text of the header's date-range line: "Desde el : "
// and "  Hasta el : " as the first two ranges are filled; "Fecha Fin" limits
// the rows but leaves the text alone. A date that does not read as
// dd/mm/yyyy, or a range that starts after it ends, throws before anything runs.
// The service reports write the "Fecha Fin" range into the header as well.
enum class DateRangeHeader { FirstTwo, AllRanges };
QString addDateRanges(QueryBuilder &query, const QString &alias, const DateRanges &ranges,
                      DateRangeHeader header = DateRangeHeader::FirstTwo);

// Refuses a range whose start is after its end, both typed: UserError naming
// the range (its label on the window) before anything runs.
void checkDateOrder(const QString &range, const QString &desde, const QString &hasta);

// The location line of the header: the description box's text, or "Todas
// las localidades" when the location box holds only blanks.
QString locationHeader(const QString &code, const QString &description);

// Runs a statement over many keys a few hundred at a time, within every
// engine's limit of bound values: `sql` holds %1 where the keys' marks go
// ("?,?,?"), `leading` the values bound before them; `each` sees every row.
void selectInSlices(const QSqlDatabase &db, const QString &sql, const QVariantList &leading, const QVariantList &keys,
                    const std::function<void(const QSqlQuery &)> &each);

// Runs a report's statement and reads its rows.
report::TableRows rowsOf(const QueryBuilder &query, const QSqlDatabase &db);
// The same; no rows throws UserError with `nothingFound`.
report::TableRows rowsOrRefuse(const QueryBuilder &query, const QSqlDatabase &db, const QString &nothingFound);

// A report that prints without rows still names the company (and the
// location) in its page header: when `rows` is empty, the company's and the
// location's columns become the values the header's fields print.
void headerWithoutRows(report::Report &layout, const report::RowSource &rows, const QSqlDatabase &db,
                       const QString &company, const QString &location);

// The company condition every statement carries.
void addCompanyCondition(QueryBuilder &query, const QString &company);

// The stock statements (client list, warehouse materials, inventory
// transactions, quotations) start alike. Opens one: "select" with the
// company's name and tax number and the location's description, address,
// telephone and either its fax or who signs for it (loc_responsable,
// responsable_puesto); the report's own columns follow.
enum class LocationColumns { Fax, Signer };
void openStockStatement(QueryBuilder &query, LocationColumns location = LocationColumns::Fax);

// Their tables: "from" the company (cia) and its locations (loc), and a
// comma; the report's own tables follow on the next lines.
void addStockTables(QueryBuilder &query);

// Their conditions start with the company and its location: the session's
// (`Always`) or the location box's when it is filled (`WhenTyped`).
enum class LocationCode { Always, WhenTyped };
void addStockConditions(QueryBuilder &query, const QString &company, const QString &location, LocationCode how);

// A column heading of a layout, and the column's place in the detail band.
struct ReportColumn
{
    QString heading;
    double left;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString headingName; // the heading label's name, when a window switches it
    int row = 0;         // the heading's line in a header of two: 0 above, 1 below

    // The column's place in a band.
    QRectF at(double top, double height) const { return {left, top, width, height}; }
};

// The header of the project, service and master-list layouts: the company
// name (`ppDBText1`) centred, the title (`ppLabel1`) below it, optionally the
// date range (`lblrangofecha`) and location (`lbllocalidad`) line, then the
// headings over a grey rounded band (`ppShape1`) across the page, on one
// line or, where a column's heading says so, on two.
void addStandardHeader(report::Report &layout, const QString &title, const QList<ReportColumn> &columns,
                       bool rangeAndLocation);

// The header of the stock and inventory-transaction layouts: "Fecha:" with
// the date and "Hora:" with the time at the left, "Pagina:" with the page
// number at the right, the company name (`cia_descripcion`) and the title
// centred, then, `between` millimetres lower, the upper-case headings
// between two dotted lines. The caller's own lines go in that gap, from
// `stockHeaderGapTop` down.
constexpr double stockHeaderGapTop = 12;
void addStockHeader(report::Report &layout, const QString &title, const QList<ReportColumn> &columns,
                    double between = 0);

// A date of the rows as the layouts print it: "dd/mm/yyyy", to the left.
report::Element dateField(const QString &name, const QRectF &rect, const QString &field, const QFont &font);

// Letter landscape with the usual margins.
report::PageSetup landscapeLetter();
