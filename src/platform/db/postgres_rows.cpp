/*
 * Reads a select through libpq directly, on the Qt PostgreSQL driver's open connection, into
 * DatasetRows. readPostgresRows first checks that the handle is a libpq one that is idle and uses
 * UTF8. It then renumbers the named placeholders, turns each bound value into text (or binary for
 * bytes), sends the statement with PQsendQueryParams and takes the results in single-row mode. The
 * first good result describes the columns through typeOf and recordOf. Each cell then goes through
 * appendValue, which parses common types straight from libpq's buffer and leaves the rest to
 * convert. Any error is thrown only after every result has been taken.
 */
#include "postgres_rows.h"

#include "dataset_rows.h"
#include "errors.h"
#include "sqlrun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

// Type numbers of the server's built-in types.
enum Oid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    RegprocOid = 24,
    OidOid = 26,
    XidOid = 28,
    CidOid = 29,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
};

// The type the Qt driver gives each server type.
QMetaType::Type typeOf(unsigned oid)
{
    // Types that are not listed, such as text or varchar, fall to QString and are read as UTF-8.
    switch (oid) {
    case BoolOid:
        return QMetaType::Bool;
    case Int8Oid:
        return QMetaType::LongLong;
    case Int2Oid:
    case Int4Oid:
    case RegprocOid:
    case OidOid:
    case XidOid:
    case CidOid:
        return QMetaType::Int;
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::Double;
    case DateOid:
        return QMetaType::QDate;
    case TimeOid:
    case TimeTzOid:
        return QMetaType::QTime;
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::QDateTime;
    case ByteaOid:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

PGconn *connectionOf(const QSqlDatabase &db)
{
    // A closed database, another driver, or a driver without a handle gives null, and the caller
    // reads through the driver instead.
    if (!db.isOpen() || !db.driver() || db.driverName() != u"QPSQL")
        return nullptr;
    // The driver's handle carries the client library's struct name.
    const QVariant handle = db.driver()->handle();
    // Both spellings of the struct name are accepted. A handle of any other type is never
    // dereferenced.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The connection stays the driver's: nothing here closes it.
    return *static_cast<PGconn *const *>(handle.constData());
}

struct ClearResult
{
    // Result frees each PGresult with PQclear on every path out of the read loop, including
    // continue and a throw.
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

QSqlError errorOf(PGconn *connection, const PGresult *result)
{
    // Without a result there is no SQLSTATE, and the connection's last message is used. The
    // SQLSTATE is passed as the QSqlError's native error code.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    return QSqlError(QCoreApplication::translate("QPSQLResult", "Unable to create query"),
                     QString::fromUtf8(message).trimmed(), QSqlError::StatementError,
                     QString::fromLatin1(state ? state : ""));
}

// A parameter as the text (or, for bytes, the binary value) the server reads.
struct Parameter
{
    QByteArray value;
    bool null = false;
    bool binary = false;
};

Parameter parameterOf(const QSqlDatabase &db, const QVariant &given)
{
    // boundValue and isNullParameter decide first what is bound and whether it goes as an SQL
    // null.
    const QVariant value = boundValue(db, given);
    if (isNullParameter(value))
        return {{}, true};
    switch (value.typeId()) {
    case QMetaType::QString:
        // Strings go as UTF-8, which matches the UTF8 client encoding that is checked before
        // sending.
        return {static_cast<const QString *>(value.constData())->toUtf8()};
    case QMetaType::QByteArray:
        // Bytes go in binary format (format 1), so the server reads them by length and they need
        // no escaping.
        return {value.toByteArray(), false, true};
    case QMetaType::Bool:
        return {value.toBool() ? "1" : "0"};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Special values are spelled the way the server's float input reads them.
        if (std::isnan(v))
            return {"NaN"};
        if (std::isinf(v))
            return {v > 0 ? "Infinity" : "-Infinity"};
        // The shortest text that reads back to the same double: 0.1 goes as "0.1".
        return {QByteArray::number(v, 'g', QLocale::FloatingPointShortest)};
    }
    default:
        // Every other type uses parameterText's text form, encoded as UTF-8.
        return {parameterText(value).toUtf8()};
    }
}

// The statement with $1, $2, ... for its placeholders (one number a name),
// and the names in number order.
QByteArray numbered(const QString &sql, QStringList &names)
{
    QString text;
    qsizetype copied = 0;
    // A name used twice keeps its first number, so its value is sent once. For example, "a = :x or
    // b = :x and c = :y" becomes "a = $1 or b = $1 and c = $2" with names {x, y}. The numbers
    // follow positions in names, which the caller passes in empty.
    for (const NamedPlaceholder &p : findPlaceholders(sql)) {
        qsizetype number = names.indexOf(p.name);
        if (number < 0) {
            names << p.name;
            number = names.size() - 1;
        }
        // Text between placeholders is copied unchanged. findPlaceholders decides what counts as a
        // placeholder.
        text += QStringView(sql).mid(copied, p.at - copied);
        text += u'$' + QString::number(number + 1);
        copied = p.at + p.length;
    }
    text += QStringView(sql).mid(copied);
    return text.toUtf8();
}

template<typename T>
bool parse(const char *text, int length, T &value)
{
    // The whole text must be consumed: "12a" and "" fail, and so does a value out of the type's
    // range.
    const auto [end, error] = std::from_chars(text, text + length, value);
    return error == std::errc() && end == text + length;
}

QDate dateOf(const char *text, int length)
{
    int year = 0, month = 0, day = 0;
    // Fast path for exactly "YYYY-MM-DD". Any other text, such as "infinity", goes to Qt's ISO
    // parser, which may give an invalid QDate.
    if (length == 10 && text[4] == '-' && text[7] == '-' && parse(text, 4, year) && parse(text + 5, 2, month)
        && parse(text + 8, 2, day))
        return QDate(year, month, day);
    return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

// A value of a kind read less often, as the Qt driver converts it.
QVariant convert(QMetaType::Type type, const char *text, int length)
{
    switch (type) {
    case QMetaType::Bool:
        // In text output the server writes booleans as 't' or 'f'.
        return QVariant(text[0] == 't');
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case QMetaType::QDateTime: {
        QString moment = QString::fromLatin1(text, length);
        // "+05" as the offset reads as "+05:00".
        if (moment.size() > 10 && (moment.at(moment.size() - 3) == u'+' || moment.at(moment.size() - 3) == u'-'))
            moment += QStringLiteral(":00");
        return QVariant(QDateTime::fromString(moment, Qt::ISODate));
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        // In text format the server sends bytea escaped. PQunescapeBytea decodes it into libpq
        // memory, which is copied into the QByteArray and then released with PQfreemem.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return value;
    }
    case QMetaType::Double:
        // A double that appendValue could not parse comes here. The special spellings are matched
        // without regard to case, and any other text gives a null.
        if (qstricmp(text, "NaN") == 0)
            return QVariant(qQNaN());
        if (qstricmp(text, "Infinity") == 0)
            return QVariant(qInf());
        if (qstricmp(text, "-Infinity") == 0)
            return QVariant(-qInf());
        return QVariant();
    default:
        // This also catches whole numbers that failed to parse in appendValue: they reach here
        // with Int or LongLong and are kept as text.
        return QVariant(QString::fromUtf8(text, length));
    }
}

void appendValue(QMetaType::Type type, const char *text, int length, DatasetRows &rows)
{
    // Int, LongLong, Double, QString and QDate go straight into typed columns. A failed parse
    // breaks out of the switch to convert.
    switch (type) {
    case QMetaType::Int: {
        qint64 value = 0;
        if (parse(text, length, value))
            return rows.appendInteger(value, type);
        break;
    }
    case QMetaType::LongLong: {
        // The driver gives a big whole number that is not negative unsigned.
        qint64 value = 0;
        // "-7" is appended as the integer -7. "7" becomes a general value holding qulonglong 7.
        if (text[0] == '-' && parse(text, length, value))
            return rows.appendInteger(value, type);
        quint64 unsignedValue = 0;
        if (parse(text, length, unsignedValue))
            return rows.appendValue(QVariant(qulonglong(unsignedValue)));
        break;
    }
    case QMetaType::Double: {
        double value = 0;
        if (parse(text, length, value))
            return rows.appendReal(value);
        break;
    }
    case QMetaType::QString:
        return rows.appendUtf8(text, length);
    case QMetaType::QDate:
        return rows.appendDate(dateOf(text, length));
    default:
        break;
    }
    rows.appendValue(convert(type, text, length));
}

QSqlRecord recordOf(const PGresult *result, std::vector<QMetaType::Type> &types)
{
    QSqlRecord record;
    // One type is pushed per column, and the caller indexes types by column number, so the vector
    // must arrive empty.
    for (int i = 0; i < PQnfields(result); ++i) {
        types.push_back(typeOf(PQftype(result, i)));
        record.append(QSqlField(QString::fromUtf8(PQfname(result, i)), QMetaType(types.back())));
    }
    return record;
}

} // namespace

std::optional<QSqlRecord> readPostgresRows(const QSqlDatabase &db, const QString &sql,
                                           const QHash<QString, QVariant> &params, DatasetRows &rows)
{
    PGconn *connection = connectionOf(db);
    if (!connection)
        return std::nullopt;
    // A statement the driver read row by row and left unfinished still holds
    // the connection: as the driver does before it sends, its rest is dropped.
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        while (PGresult *rest = PQgetResult(connection))
            PQclear(rest);
    // After the rest is dropped, a connection still inside a statement, or still busy, cannot take
    // this one. Nothing has been sent, so the driver can still run the select.
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE || PQisBusy(connection))
        return std::nullopt;
    // Text cells are decoded and parameters encoded as UTF-8, so any other client encoding is left
    // to the driver.
    if (std::strcmp(pg_encoding_to_char(PQclientEncoding(connection)), "UTF8") != 0)
        return std::nullopt;

    QStringList names;
    const QByteArray text = numbered(sql, names);
    std::vector<Parameter> parameters;
    for (const QString &name : names)
        parameters.push_back(parameterOf(db, params.value(name)));
    std::vector<const char *> values;
    std::vector<int> lengths, formats;
    for (const Parameter &p : parameters) {
        // A null parameter goes as a null pointer. libpq reads lengths only for binary values, so
        // text values rely on their terminating zero.
        values.push_back(p.null ? nullptr : p.value.constData());
        lengths.push_back(int(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    // Null parameter types let the server infer each type. Result format 0 asks for text cells,
    // which appendValue parses.
    if (!PQsendQueryParams(connection, text.constData(), int(parameters.size()), nullptr, values.data(),
                           lengths.data(), formats.data(), 0))
        return std::nullopt;
    // Row by row: a long list is never held twice, once here and once in the
    // client library.
    PQsetSingleRowMode(connection);

    // Every result is taken, so the connection is idle again whatever happens.
    QSqlRecord record;
    std::vector<QMetaType::Type> types;
    bool described = false;
    std::optional<QSqlError> failure;
    // The loop runs until PQgetResult returns null. In single-row mode each row comes as
    // PGRES_SINGLE_TUPLE, followed by an empty PGRES_TUPLES_OK, and a statement without columns
    // gives PGRES_COMMAND_OK.
    while (Result result{PQgetResult(connection)}) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // Only the first error is kept. Later results are still taken and freed.
            if (!failure)
                failure = errorOf(connection, result.get());
            continue;
        }
        // The first good result fixes the column list and resets rows to it. Later results reuse
        // the same types.
        if (!described) {
            record = recordOf(result.get(), types);
            rows.reset(record);
            described = true;
        }
        const int columns = int(types.size());
        for (int row = 0, count = PQntuples(result.get()); row < count; ++row) {
            for (int i = 0; i < columns; ++i) {
                if (PQgetisnull(result.get(), row, i))
                    rows.appendNull();
                else
                    appendValue(types[size_t(i)], PQgetvalue(result.get(), row, i),
                                PQgetlength(result.get(), row, i), rows);
            }
            // Each row is closed only after all of its cells are appended.
            rows.endRow();
        }
    }
    // The error carries the statement as the caller wrote it, with its ":name" placeholders, not
    // the numbered text that was sent.
    if (failure)
        throw DatabaseError(*failure, sql);
    // With no result at all, rows is still reset, here to an empty record.
    if (!described)
        rows.reset(record);
    return record;
}
