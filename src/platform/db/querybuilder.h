#pragma once

#include "dialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Dataset;

// True when the text holds anything besides blanks: the test every filter
// box passes before it adds a condition.
bool hasMoreThanBlanks(const QString &text);

// A numeric code box read as a whole number; anything else throws UserError
// naming the box by its label (`what`): "Projecto: "1a" no es un código
// numérico válido."
qlonglong numericCode(const QString &typed, const QString &what);

// A select composed line by line: fixed text of our own, and conditions
// from what the user typed. Typed values never enter the text: each goes out
// as a bound parameter ('?', in the order the lines are added).
class QueryBuilder
{
public:
    explicit QueryBuilder(Dialect dialect) : dialect_(std::move(dialect)) {}

    const Dialect &dialect() const { return dialect_; }

    // Fixed SQL of our own.
    QueryBuilder &line(const QString &text);
    // A fragment of our own holding '?' once per value, in order.
    QueryBuilder &bound(const QString &fragment, const QVariantList &values);

    // " and <column> = ?" with the text as typed (blanks around it kept),
    // when the box holds more than blanks. True when the condition was added.
    bool equalsText(const QString &column, const QString &typed);
    // The typed text read as a whole number; a box holding anything else
    // throws UserError naming the box by its label (`what`), so nothing runs.
    bool equalsNumber(const QString &column, const QString &typed, const QString &what);
    // As equalsNumber, for a numeric code kept in a text column: compared as
    // the number's own text ("007" finds "7").
    bool equalsNumberAsText(const QString &column, const QString &typed, const QString &what);
    // " and <column> >= ?" / " and <column> <= ?" with the typed text read as
    // a whole number, refused as equalsNumber refuses it.
    bool numberFrom(const QString &column, const QString &typed, const QString &what);
    bool numberTo(const QString &column, const QString &typed, const QString &what);
    // " and <column> >= ?" / " and <column> <= ?".
    void from(const QString &column, const QDate &date);
    void to(const QString &column, const QDate &date);

    QString sql() const { return lines_.join(u'\n'); }
    const QStringList &lines() const { return lines_; }
    const QVariantList &values() const { return values_; }

    // Runs the select, forward only; a refusal by the database is thrown as
    // DatabaseError.
    QSqlQuery exec(const QSqlDatabase &db) const;

private:
    bool comparesNumber(const QString &column, QLatin1StringView op, const QString &typed, const QString &what);

    Dialect dialect_;
    QStringList lines_;
    QVariantList values_;
};

// Hands a composed select to a dataset: its marks become named parameters
// (":qb1", ":qb2", ...) holding the same values, so that the dataset can read
// it again and a grid can show it. Named parameters of the select's own stay.
void setQuery(Dataset &dataset, const QueryBuilder &query);
