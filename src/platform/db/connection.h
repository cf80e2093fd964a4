#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>

// An ADO-style connection string ("Provider=...;Data Source=...;User ID=...").
// Keys compare without regard to case, as they do on Windows.
class ConnectionString
{
public:
    static ConnectionString parse(const QString &text);

    QString value(const QString &key) const;
    bool has(const QString &key) const;
    QString provider() const { return value(QStringLiteral("Provider")); }

    // "FILE NAME=...udl": the real string lives in that data link file.
    QString dataLinkFile() const { return value(QStringLiteral("File Name")); }

    // The same keys with the same values, as the connection reads them.
    bool operator==(const ConnectionString &) const = default;

private:
    QMap<QString, QString> values_; // lower-case key -> value
};

// The text as the user may see it: every password value replaced by "****".
QString maskPassword(const QString &connectionString);

// The database dialect named after the first three letters of the provider,
// compared exactly: "SQL" -> "MSSQL", "ORA" -> "ORACLE", anything else "INTRBASE".
QString dialectForProvider(const QString &provider);

// Reads the connection string out of an OLE DB data link file (UTF-16 with BOM
// as Windows writes it, or UTF-8): the first line that is neither the
// "[oledb]" header nor a "; comment". Empty when the file cannot be read.
QString readDataLinkFile(const QString &path);

// Seconds, not hours: a dead server must not hang the program.
inline constexpr int ConnectTimeoutSeconds = 15;
inline constexpr int CommandTimeoutSeconds = 120;

// Opens (or reopens) the named Qt connection from an ADO-style string.
// SQLite and PostgreSQL are native; the SQL Server providers go through ODBC
// with the FreeTDS driver. Returns false with a reason in *error on failure.
// The provider actually used (after following a data link file) is stored in
// *provider when given. On SQLite, upper() and lower() change every letter,
// not only ASCII ones, as on the other engines.
bool openDatabase(const QString &connectionName, const QString &connectionString,
                  QString *error, QString *provider = nullptr);

// Ends the named connection: forgets its prepared statements and open
// Transactions, closes it and removes it. Nothing happens for an unknown name.
void closeDatabase(const QString &connectionName);
