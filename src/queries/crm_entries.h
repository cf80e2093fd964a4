#pragma once

#include "platform/db/querybuilder.h"

#include <QDate>
#include <QStringList>

// The CRM notes a company keeps about its clients and projects.

// The columns of crm a note is written with; everything else the list
// shows is read only.
const QStringList &crmColumns();

// The notes of a company with their type and state descriptions, for a
// client and a project (codes as the lists hold them; blank: any) and a
// range of estimated start dates (invalid: open on that side). Notes whose
// type or state has no row are left out.
QueryBuilder composeCrmSearch(const QString &cliente, const QString &proyecto, const QDate &desde, const QDate &hasta,
                              const Dialect &dialect, const QString &company);
