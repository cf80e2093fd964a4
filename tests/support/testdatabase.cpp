#include "testdatabase.h"

#include "data/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {

QString maintenanceString()
{
    const QString configured = qEnvironmentVariable("CO_TEST_PG");
    return configured.isEmpty()
               ? QStringLiteral("Provider=QPSQL;Host=127.0.0.1;Port=5432;Database=co_test;"
                                "User ID=co_test;Password=co_test")
               : configured;
}

QString withDatabase(const QString &connectionString, const QString &database)
{
    QStringList parts;
    for (const QString &part : connectionString.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0).trimmed();
        if (key.compare(u"Database", Qt::CaseInsensitive) != 0
            && key.compare(u"Initial Catalog", Qt::CaseInsensitive) != 0)
            parts << part;
    }
    parts << QStringLiteral("Database=") + database;
    return parts.join(u';');
}

void runOn(const QString &connectionName, const QString &sql)
{
    execBound(QSqlDatabase::database(connectionName, false), sql);
}

void openOrThrow(const QString &name, const QString &connectionString)
{
    QString error;
    if (!openDatabase(name, connectionString, &error))
        throw std::runtime_error(QString("cannot open test database: " + error).toStdString());
}

void drop(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace

bool TestDatabase::postgres()
{
    return qEnvironmentVariable("CO_TEST_ENGINE") == u"postgres";
}

TestDatabase::TestDatabase(Content content)
{
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    fixtureConnection_ = QStringLiteral("fixture_") + unique;
    if (postgres()) {
        name_ = QStringLiteral("co_t_") + unique;
        const QString admin = QStringLiteral("admin_") + unique;
        openOrThrow(admin, maintenanceString());
        runOn(admin, QStringLiteral("CREATE DATABASE ") + name_);
        drop(admin);
        connectionString_ = withDatabase(maintenanceString(), name_);
    } else {
        connectionString_ = QStringLiteral("Provider=QSQLITE;Data Source=") + dir_.filePath(QStringLiteral("co.db"));
    }
    openOrThrow(fixtureConnection_, connectionString_);
    const QSqlDatabase db = QSqlDatabase::database(fixtureConnection_, false);
    if (content != Content::Empty)
        Schema::create(db);
    if (content == Content::Demo)
        Schema::loadDemo(db);
}

TestDatabase::~TestDatabase()
{
    drop(fixtureConnection_);
    if (postgres() && !name_.isEmpty()) {
        const QString admin = QStringLiteral("admin_drop_") + name_;
        try {
            openOrThrow(admin, maintenanceString());
            runOn(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (...) {
        }
        drop(admin);
    }
}

QSqlDatabase TestDatabase::connect(const QString &name) const
{
    openOrThrow(name, connectionString_);
    return QSqlDatabase::database(name, false);
}

void TestDatabase::exec(const QString &sql, const QVariantList &values) const
{
    execBound(QSqlDatabase::database(fixtureConnection_, false), sql, values);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q = execBound(QSqlDatabase::database(fixtureConnection_, false), sql, values);
    return q.next() ? q.value(0) : QVariant();
}

TestConfig::TestConfig()
    : previous_(qgetenv("XDG_CONFIG_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

TestConfig::~TestConfig()
{
    if (hadPrevious_)
        qputenv("XDG_CONFIG_HOME", previous_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TestConfig::folder(Folder folder) const
{
    return dir_.path() + (folder == Folder::First ? QStringLiteral("/vazuzod/") : QStringLiteral("/rivuzo/"));
}

void TestConfig::writeBytes(Folder which, const QString &name, const QByteArray &bytes) const
{
    QDir().mkpath(folder(which));
    QFile file(folder(which) + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    file.write(bytes);
}

void TestConfig::write(Folder which, const QString &name, const QStringList &lines) const
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    writeBytes(which, name, bytes);
}
