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

    // Taking numbers and locking rows. Each answers the engine's form; the
    // rest of the program never asks which engine it runs on.

    // "update <table> set <sets><where>" answering the new value of <column>
    // in the same statement; the row stays locked until the transaction ends.
    QString updateReturning(const QString &table, const QString &sets, const QString &where,
                            const QString &column) const;
    // Appended to a select that reads rows about to be changed: they stay
    // locked until the transaction ends. SQLite locks the whole file on the
    // transaction's first write instead, so it needs nothing.
    QString lockRows() const;
    // A statement taking a lock on a name (bound as its one parameter) until
    // the transaction ends, so that writers of the same group of rows take
    // turns; empty where the engine serialises writers by itself or holds
    // the range read instead.
    QString lockNameStatement() const;
    // A table hint for a read whose range must stay locked until the
    // transaction ends (the highest key of a group read before inserting).
    QString lockRangeHint() const;
    // "<insert> on conflict (<key>) do update set <set>": an insert that
    // updates the existing row instead, in one statement; empty where the
    // engine has no such form (the caller then updates, and inserts when
    // nothing was updated).
    QString insertOrUpdate(const QString &insert, const QString &keyColumns, const QString &set) const;
    // Special orders and texts of one engine that the company's other
    // programs show too: codes ordered as numbers on Oracle, and the client
    // lookup's description with the last names on SQL Server.
    QString codeOrder(const QString &codeColumn) const;
    bool clientLookupShowsLastNames() const;

    QString savepoint(const QString &name) const;
    QString releaseSavepoint(const QString &name) const; // empty where the engine has none
    QString rollbackToSavepoint(const QString &name) const;

private:
    QString tipoBaseDatos_;
    Engine engine_;
};
