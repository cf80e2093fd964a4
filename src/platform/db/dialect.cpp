/*
 * Maps a database type name and a Qt driver name to one Engine, then writes small pieces of SQL
 * text in that engine's form. Each method depends only on engine_ and its arguments and inserts
 * the given fragments as they are, so callers pass SQL text rather than values. The QSqlDatabase
 * constructor derives the type name from the driver itself.
 */
#include "dialect.h"

namespace {

// The driver name decides first, so ("ORACLE", "QPSQL") gives PostgreSql, and QODBC always means
// SQL Server. The type name counts only for drivers not listed, and an unknown pair gives Other.
Dialect::Engine engineOf(const QString &tipoBaseDatos, const QString &driverName)
{
    if (driverName == u"QSQLITE")
        return Dialect::Engine::Sqlite;
    if (driverName == u"QPSQL")
        return Dialect::Engine::PostgreSql;
    if (driverName == u"QOCI")
        return Dialect::Engine::Oracle;
    if (driverName == u"QODBC" || tipoBaseDatos == u"MSSQL")
        return Dialect::Engine::SqlServer;
    if (tipoBaseDatos == u"ORACLE")
        return Dialect::Engine::Oracle;
    return Dialect::Engine::Other;
}

// Every driver except QODBC and QOCI, including SQLite and PostgreSQL, falls in "INTRBASE".
QString tipoOf(const QString &driverName)
{
    if (driverName == u"QODBC")
        return QStringLiteral("MSSQL");
    if (driverName == u"QOCI")
        return QStringLiteral("ORACLE");
    return QStringLiteral("INTRBASE");
}

} // namespace

Dialect::Dialect(const QString &tipoBaseDatos, const QString &driverName)
    : tipoBaseDatos_(tipoBaseDatos), engine_(engineOf(tipoBaseDatos, driverName))
{
}

// A QSQLITE connection, for example, gets type "INTRBASE" and engine Sqlite.
Dialect::Dialect(const QSqlDatabase &db)
    : Dialect(tipoOf(db.driverName()), db.driverName())
{
}

QString Dialect::concat(const QStringList &expressions) const
{
    return expressions.join(engine_ == Engine::SqlServer ? QStringLiteral(" + ")
                                                         : QStringLiteral(" || "));
}

QString Dialect::toNumber(const QString &expression) const
{
    switch (engine_) {
    case Engine::SqlServer:
        return QStringLiteral("CAST(%1 AS FLOAT)").arg(expression);
    case Engine::Oracle:
        return QStringLiteral("to_number(%1)").arg(expression);
    case Engine::Sqlite:
        return QStringLiteral("CAST(%1 AS REAL)").arg(expression);
    // PostgreSQL and any other engine share the NUMERIC cast below the switch.
    case Engine::PostgreSql:
    case Engine::Other:
        break;
    }
    return QStringLiteral("CAST(%1 AS NUMERIC)").arg(expression);
}

QString Dialect::limit(const QString &select, int rows) const
{
    switch (engine_) {
    // TOP goes right after the first "select" found in any case, and at + 6 skips the keyword's
    // six letters. "select a from t" with 10 rows becomes "select TOP 10 a from t".
    case Engine::SqlServer: {
        QString s = select.trimmed();
        const qsizetype at = s.indexOf(QStringLiteral("select"), 0, Qt::CaseInsensitive);
        return s.insert(at + 6, QStringLiteral(" TOP %1").arg(rows));
    }
    case Engine::Oracle:
        // Oracle wraps the whole select and filters on ROWNUM; every other engine appends LIMIT.
        return QStringLiteral("SELECT * FROM (%1) WHERE ROWNUM <= %2").arg(select).arg(rows);
    default:
        return QStringLiteral("%1 LIMIT %2").arg(select).arg(rows);
    }
}

QString Dialect::dateLiteral(const QDate &date) const
{
    // Every form carries the ISO yyyy-MM-dd text. SQL Server's style 23 reads that form, and
    // SQLite keeps it as plain text.
    const QString iso = date.toString(Qt::ISODate);
    switch (engine_) {
    case Engine::Oracle:
        return QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD')").arg(iso);
    case Engine::SqlServer:
        return QStringLiteral("CONVERT(DATETIME, '%1', 23)").arg(iso);
    case Engine::Sqlite:
        return QStringLiteral("'%1'").arg(iso);
    default:
        return QStringLiteral("DATE '%1'").arg(iso);
    }
}

QString Dialect::trim(const QString &expression) const
{
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("LTRIM(RTRIM(%1))").arg(expression);
    return QStringLiteral("TRIM(%1)").arg(expression);
}

QString Dialect::upper(const QString &expression) const
{
    return QStringLiteral("upper(%1)").arg(expression);
}

QString Dialect::likeCaseBlind(const QString &expression, const QString &pattern) const
{
    // Both sides go through upper(), so the pattern needs no case of its own.
    return QStringLiteral("%1 like %2 escape '!'").arg(upper(expression), upper(pattern));
}

QString Dialect::atScale(const QString &expression, int scale) const
{
    // For example, scale 2 gives round(expr, 2) on SQLite.
    if (engine_ == Engine::Sqlite)
        return QStringLiteral("round(%1, %2)").arg(expression).arg(scale);
    return expression;
}

QString Dialect::updateReturning(const QString &table, const QString &sets, const QString &where,
                                 const QString &column) const
{
    // where is inserted as given, so it must carry its own leading " where ...". SQL Server's
    // output clause comes between set and where: table t, sets "n = n + 1", where " where id = ?"
    // and column n give "update t set n = n + 1 output inserted.n where id = ?", while other
    // engines give "update t set n = n + 1 where id = ? returning n".
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("update %1 set %2 output inserted.%3%4").arg(table, sets, column, where);
    return QStringLiteral("update %1 set %2%4 returning %3").arg(table, sets, column, where);
}

QString Dialect::lockRows() const
{
    return engine_ == Engine::PostgreSql || engine_ == Engine::Oracle ? QStringLiteral(" for update") : QString();
}

QString Dialect::lockNameStatement() const
{
    // hashtext() turns the bound name into the advisory lock's key.
    return engine_ == Engine::PostgreSql ? QStringLiteral("select pg_advisory_xact_lock(hashtext(?))") : QString();
}

QString Dialect::lockRangeHint() const
{
    return engine_ == Engine::SqlServer ? QStringLiteral(" with (updlock, holdlock)") : QString();
}

QString Dialect::insertOrUpdate(const QString &insert, const QString &keyColumns, const QString &set) const
{
    if (engine_ != Engine::Sqlite && engine_ != Engine::PostgreSql)
        return {};
    return insert + QStringLiteral(" on conflict (%1) do update set %2").arg(keyColumns, set);
}

QString Dialect::codeOrder(const QString &codeColumn) const
{
    // On Oracle this yields to_number(code), so codes sort as numbers.
    return engine_ == Engine::Oracle ? toNumber(codeColumn) : codeColumn;
}

bool Dialect::clientLookupShowsLastNames() const
{
    return engine_ == Engine::SqlServer;
}

QString Dialect::savepoint(const QString &name) const
{
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("SAVE TRANSACTION %1").arg(name);
    return QStringLiteral("SAVEPOINT %1").arg(name);
}

QString Dialect::releaseSavepoint(const QString &name) const
{
    if (engine_ == Engine::SqlServer || engine_ == Engine::Oracle)
        return {};
    return QStringLiteral("RELEASE SAVEPOINT %1").arg(name);
}

QString Dialect::rollbackToSavepoint(const QString &name) const
{
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("ROLLBACK TRANSACTION %1").arg(name);
    return QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(name);
}
