/*
 * Builds a select as lines of text plus a list of bound values, one value per '?' in the order
 * they are added. Each condition helper tests the typed box with hasMoreThanBlanks, adds " and
 * ..." text through bound, and reports whether it added anything. The numeric helpers go through
 * numericCode, which throws before anything is added. exec binds the values by position to a
 * forward-only QSqlQuery. setQuery instead turns each '?' into a :qbN name, so a Dataset can hold
 * the select together with its values.
 */
#include "querybuilder.h"

#include "dataset.h"
#include "errors.h"

#include <QSqlError>

bool hasMoreThanBlanks(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QueryBuilder &QueryBuilder::line(const QString &text)
{
    lines_ << text;
    return *this;
}

QueryBuilder &QueryBuilder::bound(const QString &fragment, const QVariantList &values)
{
    lines_ << fragment;
    values_ << values;
    return *this;
}

bool QueryBuilder::equalsText(const QString &column, const QString &typed)
{
    if (!hasMoreThanBlanks(typed))
        return false;
    // The condition begins with " and", so it has to follow a where clause already among the
    // lines.
    bound(QStringLiteral(" and %1 = ?").arg(column), {typed});
    return true;
}

qlonglong numericCode(const QString &typed, const QString &what)
{
    bool ok = false;
    // Surrounding blanks are dropped: " 12 " reads as 12. "1a", "1.5" and numbers beyond qlonglong
    // throw the message naming the box.
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw UserError(QStringLiteral("%1: \"%2\" no es un código numérico válido.").arg(what, typed.trimmed()));
    return number;
}

bool QueryBuilder::comparesNumber(const QString &column, QLatin1StringView op, const QString &typed,
                                  const QString &what)
{
    if (!hasMoreThanBlanks(typed))
        return false;
    // The qlonglong is bound, not the typed text, so the column is compared as a number.
    bound(QStringLiteral(" and %1 %2 ?").arg(column, op), {numericCode(typed, what)});
    return true;
}

bool QueryBuilder::equalsNumber(const QString &column, const QString &typed, const QString &what)
{
    return comparesNumber(column, QLatin1StringView("="), typed, what);
}

bool QueryBuilder::equalsNumberAsText(const QString &column, const QString &typed, const QString &what)
{
    if (!hasMoreThanBlanks(typed))
        return false;
    // Turning the number back into text drops leading zeros, so "007" binds "7".
    bound(QStringLiteral(" and %1 = ?").arg(column), {QString::number(numericCode(typed, what))});
    return true;
}

bool QueryBuilder::numberFrom(const QString &column, const QString &typed, const QString &what)
{
    return comparesNumber(column, QLatin1StringView(">="), typed, what);
}

bool QueryBuilder::numberTo(const QString &column, const QString &typed, const QString &what)
{
    return comparesNumber(column, QLatin1StringView("<="), typed, what);
}

void QueryBuilder::from(const QString &column, const QDate &date)
{
    // from and to always add their condition: a date has no blank test.
    bound(QStringLiteral(" and %1 >= ?").arg(column), {date});
}

void QueryBuilder::to(const QString &column, const QDate &date)
{
    bound(QStringLiteral(" and %1 <= ?").arg(column), {date});
}

QSqlQuery QueryBuilder::exec(const QSqlDatabase &db) const
{
    // Read once, front to back: the driver keeps no second copy of the rows.
    QSqlQuery q(db);
    // Forward-only is set before prepare and exec, as QSqlQuery requires.
    q.setForwardOnly(true);
    if (!q.prepare(sql()))
        throw DatabaseError(q.lastError(), sql());
    // Binding is positional, so values_ must match the '?' marks across all lines in order.
    for (const QVariant &value : values_)
        q.addBindValue(value);
    if (!q.exec())
        throw DatabaseError(q.lastError(), sql());
    return q;
}
void setQuery(Dataset &dataset, const QueryBuilder &query)
{
    const QString sql = query.sql();
    QString named;
    // Leaves room for each '?' to grow into ":qbN".
    named.reserve(sql.size() + 8 * query.values().size());
    int mark = 0;
    bool quoted = false;
    for (const QChar c : sql) {
        // A '?' inside a quoted literal stays as it is. A doubled quote toggles the state twice,
        // so '' inside a literal keeps it quoted.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted)
            named += QStringLiteral(":qb") + QString::number(++mark);
        else
            named += c;
    }
    dataset.setSql(named);
    for (int i = 0; i < query.values().size(); ++i)
        dataset.setParam(QStringLiteral("qb") + QString::number(i + 1), query.values()[i]);
}
