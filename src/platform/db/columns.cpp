#include "columns.h"

#include "errors.h"
#include "sqlrun.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <map>

ColumnInfo columnFromType(const QString &name, const QString &type, int length, int precision, int scale)
{
    // Captures the base name lazily, without trailing spaces, then an optional "(n)" or "(n,m)":
    // "numeric(15,2)" gives "numeric", 15 and 2, and "character varying(20)" gives "character
    // varying" and 20. Names with digits such as "int8" or "float4" do not match, because the name
    // part allows only letters and spaces, so they fall back to the whole trimmed text.
    static const QRegularExpression sized(QStringLiteral(R"(^\s*([a-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    ColumnInfo c;
    c.name = name;
    const QRegularExpressionMatch m = sized.match(type.toLower());
    const QString base = m.hasMatch() ? m.captured(1) : type.toLower().trimmed();
    // Sizes written in the type text override the arguments. Length and precision take the same
    // number, and a missing scale captures empty, which toInt reads as 0: "varchar(4)" gives
    // length 4 and scale 0.
    if (m.hasMatch() && !m.captured(2).isEmpty()) {
        length = precision = m.captured(2).toInt();
        scale = m.captured(3).toInt();
    }
    // The "char" test covers varchar, nchar and "character varying". Plain text has no limit, so
    // its length stays 0 even when the catalogue reported one.
    if (base.contains(u"char") || base == u"text" || base == u"clob" || base.contains(u"string")) {
        c.kind = ColumnInfo::Kind::Text;
        c.length = base == u"text" ? 0 : length;
    } else if (base == u"smallint" || base == u"int2") {
        c.kind = ColumnInfo::Kind::Integer;
        c.maxAbs = 32767;
    } else if (base == u"bigint" || base == u"int8") {
        c.kind = ColumnInfo::Kind::Integer;
        // As a double this literal rounds to 2^63, the nearest value it can hold.
        c.maxAbs = 9223372036854775807.0;
    } else if (base == u"integer" || base == u"int" || base == u"int4") {
        c.kind = ColumnInfo::Kind::Integer;
        c.maxAbs = 2147483647;
    } else if (base == u"numeric" || base == u"decimal" || base == u"money") {
        // A numeric without decimals is treated as an integer. With precision 15 and scale 2 the
        // bound is 10^13 - 0.01, that is 9999999999999.99. With no declared precision, maxAbs
        // stays 0, meaning no limit.
        c.kind = scale > 0 ? ColumnInfo::Kind::Decimal : ColumnInfo::Kind::Integer;
        c.precision = precision;
        c.scale = scale;
        if (precision > 0)
            c.maxAbs = std::pow(10.0, precision - scale) - std::pow(10.0, -scale);
    } else if (base == u"real" || base == u"float" || base == u"double" || base == u"double precision"
               || base == u"float8" || base == u"float4") {
        c.kind = ColumnInfo::Kind::Decimal;
    } else if (base == u"date") {
        c.kind = ColumnInfo::Kind::Date;
    } else if (base.startsWith(u"time ") || base == u"time") {
        c.kind = ColumnInfo::Kind::Time;
    } else if (base.startsWith(u"timestamp") || base == u"datetime") {
        c.kind = ColumnInfo::Kind::Timestamp;
    } else if (base == u"blob" || base == u"bytea" || base.contains(u"binary") || base == u"image") {
        c.kind = ColumnInfo::Kind::Binary;
    }
    // A type no branch recognises keeps Kind::Other.
    return c;
}

namespace {

using Catalogue = std::map<QString, QList<ColumnInfo>>; // by table name in lower case

// table_info returns the column name in field 1, the declared type in field 2 and the not-null
// flag in field 3. The declared type carries its own sizes, so the default arguments of
// columnFromType are enough.
QList<ColumnInfo> readSqliteColumns(const QSqlDatabase &db, const QString &table)
{
    QList<ColumnInfo> columns;
    QSqlQuery q(db);
    // The table name is one of our own, never typed by a user; the pragma takes no parameters.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch() || !q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return columns;
    while (q.next()) {
        ColumnInfo c = columnFromType(q.value(1).toString(), q.value(2).toString());
        c.required = q.value(3).toInt() != 0;
        columns << c;
    }
    return columns;
}

// Every table's columns in one statement: a server is asked once, not once
// per table. An engine without the standard catalogue describes nothing.
Catalogue readCatalogue(const QSqlDatabase &db)
{
    Catalogue catalogue;
    // Ordering by table and then ordinal position appends each table's columns in declaration
    // order.
    QString sql = QStringLiteral(
        "select table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale,"
        " is_nullable from information_schema.columns order by table_name, ordinal_position");
    // PostgreSQL's own catalogue answers as the standard view does for the
    // current schema, without the view's joins and privilege checks over
    // every object of a shared database: a fifth of the time.
    if (db.driverName() == u"QPSQL")
        sql = QStringLiteral(
            "select c.relname, a.attname, format_type(information_schema._pg_truetypid(a.*, t.*), null),"
            " information_schema._pg_char_max_length(information_schema._pg_truetypid(a.*, t.*),"
            "                                        information_schema._pg_truetypmod(a.*, t.*)),"
            " information_schema._pg_numeric_precision(information_schema._pg_truetypid(a.*, t.*),"
            "                                          information_schema._pg_truetypmod(a.*, t.*)),"
            " information_schema._pg_numeric_scale(information_schema._pg_truetypid(a.*, t.*),"
            "                                      information_schema._pg_truetypmod(a.*, t.*)),"
            " case when a.attnotnull or (t.typtype = 'd' and t.typnotnull) then 'NO' else 'YES' end"
            " from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_type t on t.oid = a.atttypid"
            " where c.relnamespace = current_schema()::regnamespace and c.relkind in ('r', 'v', 'f', 'p')"
            " and a.attnum > 0 and not a.attisdropped order by c.relname, a.attnum");
    // A DatabaseError while running the statement leaves the catalogue as filled so far, possibly
    // empty. tableColumns then finds nothing and answers with its empty list.
    try {
        QSqlQuery described = execBound(db, sql);
        while (described.next()) {
            ColumnInfo c = columnFromType(described.value(1).toString(), described.value(2).toString(),
                                          described.value(3).toInt(), described.value(4).toInt(),
                                          described.value(5).toInt());
            // Only "NO", in any case, makes a column required. "YES", null or anything else counts
            // as optional.
            c.required = described.value(6).toString().compare(u"NO", Qt::CaseInsensitive) == 0;
            // Keys are lower case because tableColumns lowers the asked name before looking it up.
            catalogue[described.value(0).toString().toLower()] << c;
        }
    } catch (const DatabaseError &) {
    }
    return catalogue;
}

} // namespace

const QList<ColumnInfo> &tableColumns(const QSqlDatabase &db, const QString &table)
{
    // The schema does not change while the program runs. Maps keep the
    // lists where they are, so the columns handed out stay valid.
    static std::map<QString, Catalogue> catalogues; // by connection
    // Holds table names already asked for once after the catalogue was read. A second miss for the
    // same name does not reread the whole catalogue.
    static std::map<QString, QSet<QString>> missing; // tables looked for again once
    static const QList<ColumnInfo> none;
    // Both parts form the key, so a connection name reopened on another database gets its own
    // catalogue.
    const QString connection = db.connectionName() + u'|' + db.databaseName();
    Catalogue &catalogue = catalogues[connection];
    const QString name = table.toLower();
    if (auto it = catalogue.find(name); it != catalogue.end())
        return it->second;
    // SQLite is read per table, and a list is kept only when non-empty, so a missing table is
    // looked for again on each call.
    if (db.driverName() == u"QSQLITE") {
        QList<ColumnInfo> columns = readSqliteColumns(db, table);
        if (columns.isEmpty()) // not there, or not readable now: asked again next time
            return none;
        return catalogue.emplace(name, std::move(columns)).first->second;
    }
    // Read when first needed, and once more for a table created since.
    if (!catalogue.empty() && !missing[connection].contains(name))
        missing[connection].insert(name);
    else if (!catalogue.empty())
        return none;
    // try_emplace leaves lists already stored untouched, so references handed out earlier keep
    // pointing at live lists.
    for (auto &[read, columns] : readCatalogue(db))
        catalogue.try_emplace(read, std::move(columns));
    const auto it = catalogue.find(name);
    return it == catalogue.end() ? none : it->second;
}

// Returns a pointer into the cached list, so it stays valid as long as the cache keeps that list.
// The first name that matches without regard to case wins.
const ColumnInfo *tableColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    for (const ColumnInfo &c : tableColumns(db, table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

std::function<bool(const QString &, const QString &)> &textHourColumns()
{
    // Empty until setTextHourColumns is called; holdsHour checks it before calling.
    static std::function<bool(const QString &, const QString &)> rule;
    return rule;
}

} // namespace

bool holdsHour(const QString &table, const ColumnInfo &column)
{
    if (column.kind == ColumnInfo::Kind::Time)
        return true;
    const auto &rule = textHourColumns();
    // The rule is consulted only for text columns, and only once one has been set.
    return column.kind == ColumnInfo::Kind::Text && rule && rule(table, column.name);
}

void setTextHourColumns(std::function<bool(const QString &table, const QString &column)> rule)
{
    textHourColumns() = std::move(rule);
}
