#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The company database's definition (db/schema.sql) and demo company
// (db/demo.sql), built into the program.
namespace Schema {

// Statements of a script with the engine's type names put in.
QStringList statements(const QString &script, const QSqlDatabase &db);
QString script(const QString &name); // "schema.sql" or "demo.sql"

// Creates every table, index and view that is missing; never drops or alters.
void create(const QSqlDatabase &db);

// Whether the database already holds companies (then no demo is loaded).
bool hasCompanies(const QSqlDatabase &db);

// Loads the demo company in one transaction.
void loadDemo(const QSqlDatabase &db);

// Tells the platform which text columns hold an hour of the day: the company
// keeps its hours as texts "hh:mm" in columns named hora_... (never
// cantidad_hora_..., a number of hours).
void describeHourColumns();

} // namespace Schema
