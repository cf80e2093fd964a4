#pragma once

#include <QString>
#include <QStringList>

// What the installation step does: writes the configuration folder, the
// connection file and, when there is none, the mail settings with an empty
// account; creates the company database's tables and, when asked, loads the
// demo company. Run again it changes nothing and loses nothing.
struct InstallRequest
{
    // ADO-style string; empty means "keep the installed one, else the
    // embedded SQLite file in the configuration folder".
    QString connectionString;
    bool demo = false;
};

struct InstallReport
{
    QString connectionFile;
    QStringList lines; // what was done, in Spanish, one line a step
};

// The SQLite file used when no connection is named.
QString defaultSqliteFile();
QString sqliteConnectionString(const QString &file);
// A PostgreSQL connection as given, with or without its "Provider=QPSQL;":
// the provider once. Another provider is refused (UserError).
QString postgresConnectionString(const QString &text);

// Throws UserError with the reason when the installation cannot go on.
InstallReport install(const InstallRequest &request);
