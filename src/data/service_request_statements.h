#pragma once

#include "platform/db/querybuilder.h"

#include <QString>

// What the statements over service requests share, the query windows' and
// the printed reports' alike.

// "select" with the company's name, every column of the request (ser), the
// client's names and the service status's description, from those four
// tables, where the company is `company` and the requests are its own. The
// caller adds its filters, then addServiceRequestJoins, then its order.
void openServiceRequestsStatement(QueryBuilder &query, const QString &company);

// Joins each request to its client (clt) and its status (sse).
void addServiceRequestJoins(QueryBuilder &query);
