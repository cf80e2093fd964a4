#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// A column of a table as the database declares it: what kind of value it
// holds, how long a text may be, how many digits and decimals a number has,
// whether it must have a value.
struct ColumnInfo
{
    enum class Kind { Text, Integer, Decimal, Date, Time, Timestamp, Binary, Other };

    QString name;
    Kind kind = Kind::Other;
    int length = 0;      // characters a text holds; 0 without a limit
    int precision = 0;   // digits of a decimal; 0 when not declared
    int scale = 0;       // decimals of a decimal
    double maxAbs = 0;   // the largest magnitude a number holds; 0 without a limit
    bool required = false;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Decimal; }
};

// A column described by its declared type ("VARCHAR(4)", "NUMERIC(15,2)",
// "INTEGER", "character varying", ...), with the length, precision and scale
// given apart where the database gives them so.
ColumnInfo columnFromType(const QString &name, const QString &type, int length = 0, int precision = 0,
                          int scale = 0);

// The columns of a table, read once per database from the database's own
// catalogue: SQLite's table_info of each table, elsewhere every table of
// information_schema in one statement when the first is asked for. Empty for
// a table the database does not have.
const QList<ColumnInfo> &tableColumns(const QSqlDatabase &db, const QString &table);
// One column of it, null when there is none of that name.
const ColumnInfo *tableColumn(const QSqlDatabase &db, const QString &table, const QString &column);

// Whether the column holds an hour of the day: a time column, or a text
// column in which the schema keeps hours as "hh:mm" (the schema's rule,
// given once with setTextHourColumns; none by default).
bool holdsHour(const QString &table, const ColumnInfo &column);
void setTextHourColumns(std::function<bool(const QString &table, const QString &column)> rule);
