#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The client list: code, name, address, telephone and contact of every client
// of the company, optionally one client or one client group.
struct ClientListCriteria
{
    QString cliente;
    QString grupo;
    QString descripcionGrupo; // the group's description box (lblGrupo)
    enum class Orden { Codigo, Nombre, Apellido } orden = Orden::Nombre;
};

QueryBuilder composeClientList(const ClientListCriteria &criteria, const Dialect &dialect, const QString &company,
                               const QString &location);
report::Report clientListLayout();

// Runs the statement and lays the list out; no rows throws UserError
// "No se encontraron registros.".
report::Document printClientList(const ClientListCriteria &criteria, const QSqlDatabase &db, const QString &company,
                                 const QString &location);
