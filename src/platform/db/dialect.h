#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The few places where the SQL of one engine differs from another's.
// Built from the session's TipoBaseDatos ("MSSQL", "ORACLE", "INTRBASE") and
// the driver actually connected, since SQLite and PostgreSQL both fall in the
// "INTRBASE" family yet cast numbers differently.
class Dialect
{
public:
    enum class Engine { SqlServer, Oracle, PostgreSql, Sqlite, Other };

    Dialect(const QString &tipoBaseDatos, const QString &driverName);
    explicit Dialect(const QSqlDatabase &db);

    Engine engine() const { return engine_; }
    const QString &tipoBaseDatos() const { return tipoBaseDatos_; }

    // a || b || c, or a + b + c on SQL Server.
    QString concat(const QStringList &expressions) const;
    // A text column read as a number.
    QString toNumber(const QString &expression) const;
    // A whole select limited to its first n rows.
    QString limit(const QString &select, int rows) const;
    // A date written into SQL text (only for dates our own code computes).
    QString dateLiteral(const QDate &date) const;
    // A text column trimmed on both sides.
    QString trim(const QString &expression) const;

    // The expression in capitals, every letter alike on every engine (on
    // SQLite, openDatabase() gives each connection an upper() that changes
    // letters beyond ASCII too).
    QString upper(const QString &expression) const;
    // The one way to search text without regard to case: the expression
    // matches the LIKE pattern, whose escape character is "!", in any case:
    // "josé" finds "JOSÉ PEÑA" and "DISEÑO" finds "Diseño" on every engine.
    QString likeCaseBlind(const QString &expression, const QString &pattern) const;
    // A computed amount or quantity (a sum, a difference) at its column's
    // scale, written around what is stored or compared. Engines with exact
    // decimals need nothing; SQLite keeps binary floating point and rounds.
    QString atScale(const QString &expression, int scale) const;

    QString savepoint(const QString &name) const;
    QString releaseSavepoint(const QString &name) const; // empty where the engine has none
    QString rollbackToSavepoint(const QString &name) const;

private:
    QString tipoBaseDatos_;
    Engine engine_;
};
