#pragma once

#include "report_common.h"

// The filters the project reports put on the project (alias prj), in this
// order: location, project type, project, client, project status, resource,
// then the three date ranges. Answers the header's date-range text. The
// reports differ in where the location is compared, whether the client code
// is a number or any text, and what the resource box is called.
struct ProjectFilters
{
    QString locationColumn = QStringLiteral("prj.codigo_localidad");
    enum class Client { Number, Text } client = Client::Number;
    QString resourceLabel = QStringLiteral("Recurso");
};

template <class Criteria>
QString addProjectFilters(QueryBuilder &q, const Criteria &c, const ProjectFilters &how = {})
{
    q.equalsText(how.locationColumn, c.localidad);
    q.equalsNumber(QStringLiteral("prj.codigo_tipo_proyecto"), c.tipoProjecto, QStringLiteral("Tipo Projecto"));
    q.equalsNumber(QStringLiteral("prj.codigo_proyecto"), c.projecto, QStringLiteral("Projecto"));
    if (how.client == ProjectFilters::Client::Text)
        q.equalsText(QStringLiteral("prj.codigo_cliente"), c.cliente);
    else
        q.equalsNumberAsText(QStringLiteral("prj.codigo_cliente"), c.cliente, QStringLiteral("Cliente"));
    q.equalsNumber(QStringLiteral("prj.codigo_status_projecto"), c.statusProjecto, QStringLiteral("Status Projecto"));
    q.equalsNumber(QStringLiteral("prj.codigo_recurso"), c.recurso, how.resourceLabel);
    return addDateRanges(q, QStringLiteral("prj"), c.fechas);
}
