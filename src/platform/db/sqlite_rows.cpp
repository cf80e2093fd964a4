/*
 * Reads a select straight through SQLite's C API on the handle under a Qt connection.
 * readSqliteRows prepares the text and binds each parameter from the hash the way the Qt driver
 * would. It steps once so recordOf can name and type the columns, then steps through every row,
 * handing each cell to DatasetRows by the storage class it has in that row. The prepared statement
 * sits in a unique_ptr with Finalize, so it is finalized on every way out, throws included.
 * Failures of prepare, bind or step become DatabaseError carrying SQLite's message and result
 * code.
 */
#include "sqlite_rows.h"

#include "dataset_rows.h"
#include "errors.h"
#include "sqlrun.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <memory>
#include <sqlite3.h>

namespace {

struct Finalize
{
    // The deleter for the statement's unique_ptr.
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

QSqlError errorOf(sqlite3 *handle, const char *what, int code)
{
    // Built the way the Qt driver builds its errors: the context is translated under the driver's
    // context name, SQLite's last message is the text, and the result code is the native code.
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what),
                     QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))), QSqlError::StatementError,
                     QString::number(code));
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    // The length is in bytes, not characters: 5 characters give 10. SQLITE_TRANSIENT makes SQLite
    // copy the text, because the QString passed in may be a temporary that is gone before the
    // statement steps.
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

// As the Qt driver binds each kind of value.
int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // Catches typed nulls as well, so a null QString binds NULL rather than ''.
    if (isNullParameter(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    // A bool binds as the integer 0 or 1.
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // Unsigned values go as 64-bit, since one such as 4000000000 is past int's range.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    default:
        // Dates, times, moments and anything else go as text through parameterText, for example a
        // time 9:05 as "09:05:00.000".
        return bindText(statement, index, parameterText(value));
    }
}

QMetaType::Type typeOfDeclared(const QString &declared)
{
    // The whole declared type is matched after lowercasing, with numeric as the only prefix match:
    // "NUMERIC(10,2)" is Double, while any other declared type with a size, such as "varchar(20)",
    // falls through to text.
    const QString type = declared.toLower();
    if (type == u"integer" || type == u"int")
        return QMetaType::Int;
    if (type == u"double" || type == u"float" || type == u"real" || type.startsWith(u"numeric"))
        return QMetaType::Double;
    if (type == u"blob")
        return QMetaType::QByteArray;
    if (type == u"boolean" || type == u"bool")
        return QMetaType::Bool;
    return QMetaType::QString;
}

QString text16(const void *text)
{
    // SQLite answers NUL-terminated UTF-16, read up to the terminator. A null pointer (no declared
    // type or table, as for an expression) gives an empty string.
    return QString(reinterpret_cast<const QChar *>(text));
}

// The columns named and typed as the Qt driver types them: by the declared
// type of a table's column, else by the first row's value.
QSqlRecord recordOf(sqlite3_stmt *statement, bool empty)
{
    QSqlRecord record;
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
        // Quotes are dropped, then everything up to the last dot, so both "t"."name" and t.name
        // give name.
        QString name = text16(sqlite3_column_name16(statement, i)).remove(u'"');
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name = name.mid(dot + 1);
        const QString declared = text16(sqlite3_column_decltype16(statement, i));
        // Stays unknown for an expression column when the result has no rows, since a value's
        // storage class can only be read while a row is current.
        QMetaType::Type type = QMetaType::UnknownType;
        if (!declared.isEmpty()) {
            type = typeOfDeclared(declared);
        } else if (!empty) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                type = QMetaType::Int;
                break;
            case SQLITE_FLOAT:
                type = QMetaType::Double;
                break;
            case SQLITE_BLOB:
                type = QMetaType::QByteArray;
                break;
            case SQLITE_TEXT:
                type = QMetaType::QString;
                break;
            default:
                break;
            }
        }
        // The table name is empty for columns that are not a table's.
        record.append(QSqlField(name, QMetaType(type), text16(sqlite3_column_table_name16(statement, i)).remove(u'"')));
    }
    return record;
}

void appendRow(sqlite3_stmt *statement, int columns, DatasetRows &rows)
{
    // Each cell goes by its own storage class in this row, not by the record's type, so one column
    // may mix integers and text across rows.
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            rows.appendInteger(sqlite3_column_int64(statement, i));
            break;
        case SQLITE_FLOAT:
            rows.appendReal(sqlite3_column_double(statement, i));
            break;
        case SQLITE_NULL:
            rows.appendNull();
            break;
        case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(statement, i);
            // The blob is copied now, because SQLite's pointer is good only until the next step.
            rows.appendValue(QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(statement, i)));
            break;
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            // The default case covers SQLITE_TEXT. The UTF-8 bytes go over with their byte count,
            // and no QString is made per cell.
            rows.appendUtf8(text, sqlite3_column_bytes(statement, i));
            break;
        }
        }
    }
    rows.endRow();
}

} // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // A closed connection, or a driver whose handle is not typed sqlite3*, gives null. That is how
    // any other engine is told apart.
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds the pointer itself, so it is copied out of its storage.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QSqlRecord readSqliteRows(const QSqlDatabase &db, const QString &sql, const QHash<QString, QVariant> &params,
                          DatasetRows &rows)
{
    sqlite3 *handle = sqliteHandle(db);
    // No SQLite handle is reported with the connection's own last error.
    if (!handle)
        throw DatabaseError(db.lastError(), sql);
    sqlite3_stmt *prepared = nullptr;
    const QByteArray text = sql.toUtf8();
    int code = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &prepared, nullptr);
    // Wrapped before the check, so every throw below finalizes the statement.
    const std::unique_ptr<sqlite3_stmt, Finalize> statement(prepared);
    // SQL holding no statement, empty or only a comment, prepares as OK with a null statement and
    // is refused here too.
    if (code != SQLITE_OK || !statement)
        throw DatabaseError(errorOf(handle, "Unable to execute statement", code), sql);

    // Parameters count from 1. The name SQLite gives includes its prefix, so name + 1 turns
    // ":client" into "client". Names missing from the hash, and unnamed "?" parameters, get an
    // invalid QVariant and bind NULL.
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement.get()); ++index) {
        const char *name = sqlite3_bind_parameter_name(statement.get(), index);
        const QVariant value = name ? params.value(QString::fromUtf8(name + 1)) : QVariant();
        if ((code = bind(statement.get(), index, value)) != SQLITE_OK)
            throw DatabaseError(errorOf(handle, "Unable to bind parameters", code), sql);
    }

    // The first step comes before the record is built, so the record knows whether there is a row
    // and can type untyped columns by the first row's values.
    code = sqlite3_step(statement.get());
    const QSqlRecord record = recordOf(statement.get(), code != SQLITE_ROW);
    // The rows are reset to the record before any row is appended.
    rows.reset(record);
    const int columns = record.count();
    while (code == SQLITE_ROW) {
        appendRow(statement.get(), columns, rows);
        code = sqlite3_step(statement.get());
    }
    // The loop ends at DONE or at an error. An error after some rows throws, and the rows already
    // appended stay in `rows`.
    if (code != SQLITE_DONE)
        throw DatabaseError(errorOf(handle, "Unable to fetch row", code), sql);
    return record;
}
