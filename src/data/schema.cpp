/*
 * Builds the database from SQL scripts kept in the program's resources. script reads one file.
 * statements adapts the text to the driver, fills the date placeholders and splits it into
 * statements. create and loadDemo each run a whole script inside one transaction. hasCompanies
 * counts companies, and describeHourColumns registers the rule that marks hour columns.
 */
#include "schema.h"

#include "platform/clock.h"
#include "platform/db/columns.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QSqlQuery>

namespace Schema {

QString script(const QString &name)
{
    // The ":/" prefix reads from the Qt resource system, so the scripts are built into the
    // program.
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se encontró la definición de la base de datos (%1).").arg(name));
    return QString::fromUtf8(file.readAll());
}

QStringList statements(const QString &script, const QSqlDatabase &db)
{
    // Any driver other than QPSQL gets the BLOB and IF NOT EXISTS forms.
    const bool postgres = db.driverName() == u"QPSQL";
    QString text = script;
    text.replace(QStringLiteral("@BLOB@"), postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    text.replace(QStringLiteral("@CREATE_VIEW@"), postgres ? QStringLiteral("CREATE OR REPLACE VIEW")
                                                           : QStringLiteral("CREATE VIEW IF NOT EXISTS"));
    // The demo's working day is the day it is loaded.
    const QDate today = Clock::today();
    text.replace(QStringLiteral("@HOY@"), today.toString(Qt::ISODate));
    text.replace(QStringLiteral("@MANANA@"), today.addDays(1).toString(Qt::ISODate));
    // "@MES@-05": a day of the month the demo is loaded in.
    text.replace(QStringLiteral("@MES@"), today.toString(QStringLiteral("yyyy-MM")));
    QStringList result;
    QString currentStatement;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Blank lines and lines that begin with "--" are dropped whole; a "--" after code on the
        // same line stays in the statement.
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        currentStatement += raw + u'\n';
        // A statement ends only at a line whose trimmed text ends in ';', so two statements on one
        // line stay one. The chop removes that final ';'.
        if (line.endsWith(u';')) {
            currentStatement = currentStatement.trimmed();
            currentStatement.chop(1);
            result << currentStatement;
            currentStatement.clear();
        }
    }
    // A last statement without a closing ';' is still kept.
    if (!currentStatement.trimmed().isEmpty())
        result << currentStatement.trimmed();
    return result;
}

static void runAll(const QSqlDatabase &db, const QStringList &list)
{
    for (const QString &sql : list)
        execBound(db, sql);
}

void create(const QSqlDatabase &db)
{
    // The commit is reached only after every statement has run without throwing.
    Transaction tx(db);
    runAll(db, statements(script(QStringLiteral("schema.sql")), db));
    tx.commit();
}

bool hasCompanies(const QSqlDatabase &db)
{
    QSqlQuery q = execBound(db, QStringLiteral("select count(*) from companias"));
    return q.next() && q.value(0).toInt() > 0;
}

void loadDemo(const QSqlDatabase &db)
{
    Transaction tx(db);
    runAll(db, statements(script(QStringLiteral("demo.sql")), db));
    tx.commit();
}

void describeHourColumns()
{
    // Any column whose name begins with "hora_", in any case and in any table, is treated as hour
    // text; the table name is ignored.
    setTextHourColumns([](const QString &, const QString &column) {
        return column.startsWith(QLatin1String("hora_"), Qt::CaseInsensitive);
    });
}

} // namespace Schema
