#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The materials of every phase of the project leave the stock: one exit
// transaction per warehouse, its header totalling its lines, assemblies as
// their components, each line under its own inventory type. Nothing when the
// module parameters name no exit type.
void issueProjectStock(const QSqlDatabase &db, const QString &cia, const QString &loc, int proyecto,
                       const QDate &today);
