/*
 * Parses ADO-style connection strings and opens Qt SQL connections from them. entries splits the
 * text into keys and values, handling quotes and recording positions. ConnectionString::parse uses
 * it to build a lower-case map, and maskPassword uses the positions to overwrite password values
 * in place. openDatabase first closes any connection of the same name and follows a "File Name"
 * data link file. It then lets configure choose the Qt driver by provider, opens the connection,
 * and adds per-engine setup: letter-aware upper() and lower() on SQLite, a statement timeout on
 * PostgreSQL. closeDatabase drops the name's prepared queries and transaction state before closing
 * and removing it.
 */
#include "connection.h"

#include "sqlite_rows.h"
#include "sqlrun.h"
#include "transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QStringDecoder>

#include <sqlite3.h>

namespace {

// One "key=value" of a connection string, with where its value stands in
// the text (quotes included).
struct Entry
{
    QString key;
    QString value;
    // Start of the value in the original text, at the opening quote for a quoted value.
    // maskPassword uses it together with valueEnd.
    qsizetype valueStart;
    // One past the value's end: past the closing quote, or at the ";" or the end of the text for
    // an unquoted value.
    qsizetype valueEnd;
};

// The entries in order. A value in double or single quotes runs to its
// closing quote, ";" included, and a doubled quote inside stands for one;
// any other value ends at the next ";" and is trimmed.
QList<Entry> entries(const QString &text)
{
    QList<Entry> result;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        const qsizetype eq = text.indexOf(u'=', at);
        const qsizetype semicolon = text.indexOf(u';', at);
        // When no "=" comes before the next ";", the part is skipped: in "a;b=1" the "a" is
        // dropped. With no ";" left either, parsing stops.
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            if (semicolon < 0)
                break;
            at = semicolon + 1; // a part without "=" holds nothing
            continue;
        }
        Entry entry{text.mid(at, eq - at).trimmed(), {}, eq + 1, size};
        qsizetype pos = eq + 1;
        // Spaces after "=" are skipped only to see whether the value opens with a quote.
        while (pos < size && text[pos].isSpace())
            ++pos;
        const QChar quote = pos < size ? text[pos] : QChar();
        qsizetype next;
        if (quote == u'"' || quote == u'\'') {
            qsizetype q = pos + 1;
            for (; q < size; ++q) {
                if (text[q] != quote) {
                    entry.value += text[q];
                } else if (q + 1 < size && text[q + 1] == quote) {
                    entry.value += quote;
                    ++q;
                } else {
                    break;
                }
            }
            // Without its closing quote the value takes the rest of the text;
            // after it, whatever stands before the next ";" is dropped.
            entry.valueStart = pos;
            // With a closing quote, q + 1 includes it in the span. Without one, q equals size and
            // the span runs to the end.
            entry.valueEnd = qMin(q + 1, size);
            // Searches for the ";" after the closing quote, so text between that quote and the ";"
            // is skipped. An unclosed quote ends the parse.
            next = q < size ? text.indexOf(u';', q + 1) : -1;
        } else {
            next = text.indexOf(u';', eq + 1);
            // An unquoted span includes the spaces around the value, while the stored value is
            // trimmed.
            entry.valueEnd = next < 0 ? size : next;
            entry.value = text.mid(eq + 1, entry.valueEnd - eq - 1).trimmed();
        }
        if (next < 0)
            next = size;
        // A part with nothing before "=", such as "=x", is dropped.
        if (!entry.key.isEmpty())
            result << entry;
        // When next was set to size, this moves past the end and ends the loop.
        at = next + 1;
    }
    return result;
}

bool isPasswordKey(const QString &key)
{
    return key.compare(u"password", Qt::CaseInsensitive) == 0 || key.compare(u"pwd", Qt::CaseInsensitive) == 0;
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    for (const Entry &entry : entries(text))
        result.values_.insert(entry.key.toLower(), entry.value);
    return result;
}

QString ConnectionString::value(const QString &key) const
{
    // An absent key gives an empty string, the same as a key given with no value.
    return values_.value(key.toLower());
}

bool ConnectionString::has(const QString &key) const
{
    return values_.contains(key.toLower());
}

QString maskPassword(const QString &connectionString)
{
    QString masked = connectionString;
    const QList<Entry> all = entries(connectionString);
    // From the end, so that the positions of the earlier values still hold.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (isPasswordKey(it->key))
            masked.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("****"));
    return masked;
}

QString dialectForProvider(const QString &provider)
{
    // "SQLOLEDB.1" gives MSSQL, but "sqloledb" or "QPSQL" give INTRBASE, since the comparison
    // keeps case.
    const QString prefix = provider.left(3);
    if (prefix == u"SQL")
        return QStringLiteral("MSSQL");
    if (prefix == u"ORA")
        return QStringLiteral("ORACLE");
    return QStringLiteral("INTRBASE");
}

QString readDataLinkFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QString text;
    // Windows writes data link files as UTF-16 with a byte order mark.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    text = decoder.decode(bytes);
    // A leading byte order mark that reaches the text is dropped, so the first line compares as
    // written.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splits on Windows, Unix or old Mac line endings alike.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Skips blank lines, ";" comments and the "[oledb]" header. The first other line is
        // returned trimmed, and any lines after it are ignored.
        if (trimmed.isEmpty() || trimmed.startsWith(u';')
            || trimmed.compare(u"[oledb]", Qt::CaseInsensitive) == 0)
            continue;
        return trimmed;
    }
    return {};
}

namespace {

bool isSqlServerProvider(const QString &provider)
{
    // A case-blind prefix, so versioned names such as "SQLNCLI11" or "MSOLEDBSQL.1" are accepted.
    const QString p = provider.toUpper();
    return p.startsWith(u"SQLOLEDB") || p.startsWith(u"SQLNCLI") || p.startsWith(u"MSOLEDBSQL");
}

// Builds the Qt connection. Returns an error text when the provider is unknown.
QString configure(QSqlDatabase &db, const QString &connectionName, const ConnectionString &cs)
{
    const QString provider = cs.provider();
    // Returns the first non-empty value among the aliases, in the order given, so "Data Source"
    // wins over "Database" when both are set.
    const auto first = [&cs](std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            const QString v = cs.value(QString::fromLatin1(key));
            if (!v.isEmpty())
                return v;
        }
        return QString();
    };

    // Provider names are compared here without regard to case, unlike dialectForProvider.
    if (provider.compare(u"QSQLITE", Qt::CaseInsensitive) == 0) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(first({"Data Source", "Database"}));
        // SQLite takes the busy timeout in milliseconds: 120 seconds gives 120000.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(CommandTimeoutSeconds * 1000));
        return {};
    }
    if (provider.compare(u"QPSQL", Qt::CaseInsensitive) == 0) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(first({"Host", "Server", "Data Source"}));
        const QString port = first({"Port"});
        // The port is set only when given, so the driver's default applies otherwise.
        if (!port.isEmpty())
            db.setPort(port.toInt());
        db.setDatabaseName(first({"Database", "Initial Catalog"}));
        db.setUserName(first({"User ID", "UID", "User"}));
        db.setPassword(first({"Password", "PWD"}));
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds));
        return {};
    }
    if (isSqlServerProvider(provider)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        QString server = first({"Data Source", "Server"});
        QString port = QStringLiteral("1433");
        // "host,1444" splits into the server "host" and port "1444". A comma at position 0 is left
        // in the server name, and without a comma the port is 1433.
        if (const qsizetype comma = server.indexOf(u','); comma > 0) {
            port = server.mid(comma + 1).trimmed();
            server = server.left(comma).trimmed();
        }
        QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;TDS_Version=7.4;")
                           .arg(server, port, first({"Initial Catalog", "Database"}));
        // Qt's ODBC driver takes a full ODBC connection string in place of a database name.
        db.setDatabaseName(odbc);
        db.setUserName(first({"User ID", "UID"}));
        db.setPassword(first({"Password", "PWD"}));
        // The same 15 seconds is given for logging in and for the connection.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                 .arg(ConnectTimeoutSeconds));
        return {};
    }
    // The provider is named in the error text, which openDatabase passes on to the caller.
    return QStringLiteral("Proveedor de base de datos no soportado: %1").arg(provider);
}

// SQLite's own upper() and lower() change ASCII letters only; these change
// every letter, as PostgreSQL and SQL Server do, so "josé" and "JOSÉ" fold
// alike in a case-blind search.
void changeCase(sqlite3_context *context, sqlite3_value *value, bool upper)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    // sqlite3_value_text gives null for an SQL NULL, and the result is then NULL as well.
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    // Read after the text pointer, so the length counts the UTF-8 bytes of that text.
    const int bytes = sqlite3_value_bytes(value);
    QByteArray changed(text, bytes);
    bool ascii = true;
    // ASCII bytes are changed in place. The first byte at 0x80 or above stops this pass, and the
    // whole original text is then converted again through QString.
    for (char &c : changed) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
        c = upper ? char(QChar::toUpper(uchar(c))) : char(QChar::toLower(uchar(c)));
    }
    if (!ascii) {
        const QString whole = QString::fromUtf8(text, bytes);
        changed = (upper ? whole.toUpper() : whole.toLower()).toUtf8();
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local array is freed.
    sqlite3_result_text(context, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
}

void unicodeUpper(sqlite3_context *context, int, sqlite3_value **values)
{
    changeCase(context, values[0], true);
}

void unicodeLower(sqlite3_context *context, int, sqlite3_value **values)
{
    changeCase(context, values[0], false);
}

bool registerSqliteFunctions(const QSqlDatabase &db)
{
    sqlite3 *sqlite = sqliteHandle(db);
    if (!sqlite)
        return false;
    // SQLITE_DETERMINISTIC tells SQLite that each result depends only on the argument.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registering under the built-in names replaces SQLite's upper() and lower() for this
    // connection only. Both must succeed for the open to go on.
    return sqlite3_create_function(sqlite, "upper", 1, flags, nullptr, unicodeUpper, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function(sqlite, "lower", 1, flags, nullptr, unicodeLower, nullptr, nullptr)
                  == SQLITE_OK;
}

} // namespace

void closeDatabase(const QString &connectionName)
{
    // Prepared queries and transaction state for the name are dropped before the connection goes,
    // whether or not it exists.
    forgetPreparedQueries(connectionName);
    Transaction::forgetConnection(connectionName);
    if (QSqlDatabase::contains(connectionName)) {
        // Passing false fetches the connection without opening it.
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

bool openDatabase(const QString &connectionName, const QString &connectionString,
                  QString *error, QString *provider)
{
    // Any earlier connection of this name is ended first, so reopening starts clean.
    closeDatabase(connectionName);

    ConnectionString cs = ConnectionString::parse(connectionString);
    // The data link is followed once: its inner string replaces the outer one, and a "File Name"
    // inside it is not followed.
    if (const QString udl = cs.dataLinkFile(); !udl.isEmpty()) {
        const QString inner = readDataLinkFile(udl);
        if (inner.isEmpty()) {
            if (error)
                *error = QStringLiteral("No se pudo leer el archivo de enlace de datos %1").arg(udl);
            return false;
        }
        cs = ConnectionString::parse(inner);
    }
    // The provider is reported even when configure or open then fail.
    if (provider)
        *provider = cs.provider();

    QSqlDatabase db;
    if (const QString problem = configure(db, connectionName, cs); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        // The local handle is released before removeDatabase, which Qt expects when no
        // QSqlDatabase still refers to the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return false;
    }
    if (db.driverName() == u"QSQLITE" && !registerSqliteFunctions(db)) {
        if (error)
            *error = QStringLiteral("No se pudieron registrar las funciones de texto en la base de datos");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return false;
    }
    if (db.driverName() == u"QPSQL") {
        // PostgreSQL takes statement_timeout in milliseconds: 120000 for this session.
        QSqlQuery(db).exec(QStringLiteral("SET statement_timeout = %1").arg(CommandTimeoutSeconds * 1000));
    }
    return true;
}
