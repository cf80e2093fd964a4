/*
 * Builds and prints the four master lists. tableOf maps each list to its alias, table, code column
 * and label, and composeMasterList writes from it a select filtered by company and, optionally, by
 * one numeric code, ordered by code. Resources are the exception: the statement also joins their
 * resource type, and the layout groups them by that type. masterListLayout chooses the title,
 * columns and fields for each list, sets one text per column in the detail band and counts the
 * codes in the summary. printMasterList chains composing, running with a refusal on no rows, and
 * laying out.
 */
#include "reports/master_lists/master_lists_report.h"

#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/report/engine.h"

using namespace report;

namespace {

// The alias serves both as the table's alias in the from clause and as the prefix of the code
// column.
struct ListTable
{
    const char *alias;
    const char *table;
    const char *codeColumn;
    const char *what; // the code box's label
};

// OtrosCostosGastos breaks out of the switch to the final return, which also answers any value
// outside the enum, so every call returns a table.
ListTable tableOf(MasterList list)
{
    switch (list) {
    case MasterList::Recursos:
        return {"rec", "recurso", "codigo_recurso", "Recurso"};
    case MasterList::Fases:
        return {"fas", "fase", "codigo_fase", "Fase"};
    case MasterList::Actividades:
        return {"act", "actividad", "codigo_actividad", "Actividad"};
    case MasterList::OtrosCostosGastos:
        break;
    }
    return {"ocg", "otro_costo_gasto", "codigo_otro_costo_gasto", "Codigo"};
}

} // namespace

QueryBuilder composeMasterList(MasterList list, const MasterListCriteria &criteria, const Dialect &dialect,
                               const QString &company)
{
    QueryBuilder q(dialect);
    const ListTable t = tableOf(list);
    const QString alias = QLatin1String(t.alias);
    // For example, Fases gives the code column "fas.codigo_fase", which is both the filter column
    // and the second sort key.
    const QString code = alias + u'.' + QLatin1String(t.codeColumn);
    const QString what = QLatin1String(t.what);
    // Resources are written by hand because they join tipo_recurso and can be filtered by resource
    // type as well as by code.
    if (list == MasterList::Recursos) {
        q.line(QStringLiteral("select cia.cia_descripcion,"))
            .line(QStringLiteral("       tre.descripcion descripcion_tipo_recurso,"))
            .line(QStringLiteral("       rec.*"))
            .line(QStringLiteral("  from companias cia,"))
            .line(QStringLiteral("       tipo_recurso tre,"))
            .line(QStringLiteral("       recurso rec"));
        // Every condition after this one starts with "and", following the company condition.
        addCompanyCondition(q, company);
        q.line(QStringLiteral("   and tre.codigo_compania = cia.cia_codigo"));
        // The label "Tipo Projecto" names the box in the UserError that letters in it raise, as
        // the header states for code boxes.
        q.equalsNumber(QStringLiteral("tre.codigo_tipo_recurso"), criteria.tipoRecurso, QStringLiteral("Tipo Projecto"));
        q.line(QStringLiteral("   and rec.codigo_compania     = tre.codigo_compania"))
            .line(QStringLiteral("   and rec.codigo_tipo_recurso = tre.codigo_tipo_recurso"));
        q.equalsNumber(code, criteria.codigo, what);
        // Sorting by company, then type, then code keeps each type's rows together, which the
        // ppGroup1 group on CODIGO_TIPO_RECURSO in masterListLayout needs to break once per type.
        q.line(QStringLiteral(" order by rec.codigo_compania,rec.codigo_tipo_Recurso,rec.codigo_Recurso"));
        return q;
    }
    // For Actividades this gives "select cia.cia_descripcion, act.* from companias cia, actividad
    // act", then the company and code conditions.
    q.line(QStringLiteral("select cia.cia_descripcion,"))
        .line(QStringLiteral("       %1.*").arg(alias))
        .line(QStringLiteral("  from companias cia,"))
        .line(QStringLiteral("       %1 %2").arg(QLatin1String(t.table), alias));
    addCompanyCondition(q, company);
    q.line(QStringLiteral("   and %1.codigo_compania = cia.cia_codigo").arg(alias));
    q.equalsNumber(code, criteria.codigo, what);
    // For Actividades the order is "act.codigo_compania,act.codigo_actividad".
    q.line(QStringLiteral(" order by %1.codigo_compania,%2").arg(alias, code));
    return q;
}

Report masterListLayout(MasterList list)
{
    // columns and fields run in parallel: field i is printed in column i's rectangle, so both
    // lists must have the same length.
    struct Layout
    {
        QString title;
        QList<ReportColumn> columns;
        QStringList fields;
        QString summaryLabel;
    };
    // Headings are left-aligned unless told otherwise, and the fifth ReportColumn member is left
    // empty.
    const auto col = [](const char16_t *heading, double left, double width, Qt::Alignment a = Qt::AlignLeft) {
        return ReportColumn{QString::fromUtf16(heading), left, width, a, {}};
    };
    Layout shape;
    switch (list) {
    case MasterList::Recursos:
        // Every list's last column ends at 266.7; here 136 + 130.7 = 266.7, and Actividades gives
        // 124 + 142.7 = 266.7.
        shape = {QStringLiteral("Reporte de Recursos"),
                {col(u"Recurso", 0, 18, Qt::AlignRight), col(u"Descripcion de la Recurso", 22, 90),
                 col(u"Disponible", 114, 20), col(u"Comentario", 136, 130.7)},
                {QStringLiteral("CODIGO_RECURSO"), QStringLiteral("DESCRIPCION"), QStringLiteral("DISPONIBLE"),
                 QStringLiteral("COMENTARIO")},
                QStringLiteral("Recurso(s)")};
        break;
    case MasterList::Fases:
        shape = {QStringLiteral("Reporte de Fases"),
                {col(u"Fase", 0, 18, Qt::AlignRight), col(u"Descripcion de la fase", 22, 90), col(u"Facturable", 114, 20),
                 col(u"Comentario", 136, 130.7)},
                {QStringLiteral("CODIGO_FASE"), QStringLiteral("DESCRIPCION"), QStringLiteral("FACTURABLE"),
                 QStringLiteral("COMENTARIO")},
                QStringLiteral("Fase(s)")};
        break;
    case MasterList::Actividades:
        shape = {QStringLiteral("Reporte de Actividad"),
                {col(u"Actividad", 0, 18, Qt::AlignRight), col(u"Descripcion de la Actividad", 22, 100),
                 col(u"Comentario", 124, 142.7)},
                {QStringLiteral("CODIGO_ACTIVIDAD"), QStringLiteral("DESCRIPCION"), QStringLiteral("COMENTARIO")},
                QStringLiteral("Actividad(s)")};
        break;
    case MasterList::OtrosCostosGastos:
        shape = {QStringLiteral("Reporte de Otros Costos y Gastos"),
                {col(u"Codigo", 0, 18, Qt::AlignRight), col(u"Descripcion", 22, 100), col(u"Comentario", 124, 142.7)},
                {QStringLiteral("CODIGO_OTRO_COSTO_GASTO"), QStringLiteral("DESCRIPCION"), QStringLiteral("COMENTARIO")},
                QString()};
        break;
    }

    Report r;
    r.page = landscapeLetter();
    addStandardHeader(r, shape.title, shape.columns, false);
    // The printable width lets the group and summary lines span the whole page.
    const double width = r.page.printableWidth();
    // Each list supplies as many fields as columns (4, 4, 3 and 3), so indexing fields by the
    // column index stays in range.
    for (int i = 0; i < shape.columns.size(); ++i) {
        const ReportColumn &c = shape.columns[i];
        // Each control is named "txt" plus its field, for example "txtCODIGO_RECURSO".
        r.detail.add(dataText(QStringLiteral("txt") + shape.fields[i], {c.left, 0, c.width, 4.5}, shape.fields[i], font(8),
                              c.alignment | Qt::AlignVCenter));
    }
    r.detail.height = 4.5;
    // The code is the first field in every list, and both counts count it.
    const QString codeField = shape.fields.first();

    if (list == MasterList::Recursos) {
        Group &tipo = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_TIPO_RECURSO"));
        tipo.outlineField = QStringLiteral("descripcion_tipo_recurso");
        tipo.header.name = QStringLiteral("ppGroupHeaderBand1");
        tipo.header.add(dataText(QStringLiteral("txtTipoRecurso"), {0, 1, 120, 5},
                                 QStringLiteral("descripcion_tipo_recurso"), font(9, true)));
        tipo.header.height = 6.5;
        tipo.footer.name = QStringLiteral("ppGroupFooterBand1");
        tipo.footer.add(line(QStringLiteral("lnTipo"), {0, 0.5, width, 0.5}));
        // The count is reset by ppGroup1, so each type's footer shows the number of resources of
        // that type, followed by the type's description.
        tipo.footer.add(calc(QStringLiteral("ppDBCalc1"), {0, 1.5, 18, 4.5}, CalcKind::Count, codeField,
                             QStringLiteral("ppGroup1"), QStringLiteral("###,##0"), font(8, true)));
        tipo.footer.add(label(QStringLiteral("lblRecursosTipo"), {22, 1.5, 22, 4.5}, shape.summaryLabel, font(8, true)));
        tipo.footer.add(dataText(QStringLiteral("txtTipoRecursoPie"), {46, 1.5, 120, 4.5},
                                 QStringLiteral("descripcion_tipo_recurso"), font(8, true)));
        tipo.footer.height = 8;
    }

    r.summary.add(line(QStringLiteral("lnResumen"), {0, 1, width, 0.5}));
    // An empty group name gives a count over the whole report.
    r.summary.add(calc(QStringLiteral("ppDBCalc2"), {0, 2, 18, 5}, CalcKind::Count, codeField, QString(),
                       QStringLiteral("###,##0"), font(8, true)));
    if (!shape.summaryLabel.isEmpty())
        r.summary.add(label(QStringLiteral("lblTotal"), {22, 2, 30, 5}, shape.summaryLabel, font(8, true)));
    r.summary.height = 8;
    return r;
}

Document printMasterList(MasterList list, const MasterListCriteria &criteria, const QSqlDatabase &db,
                         const QString &company)
{
    // The Dialect is built from the same database the statement then runs on.
    const QueryBuilder q = composeMasterList(list, criteria, Dialect(db), company);
    const TableRows rows = rowsOrRefuse(q, db, QStringLiteral("No se encontraron registros."));
    Report layout = masterListLayout(list);
    // The current time from Clock::now is passed to layoutReport along with the rows.
    return layoutReport(layout, rows, Clock::now());
}
