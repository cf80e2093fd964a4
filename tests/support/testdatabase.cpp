#include "testdatabase.h"

#include "data/password_hashing.h"
#include "data/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QUuid>

#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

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

QString sqliteString(const QString &file)
{
    return QStringLiteral("Provider=QSQLITE;Data Source=") + file;
}

QString uniqueId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QSqlDatabase openOrThrow(const QString &name, const QString &connectionString)
{
    QString error;
    if (!openDatabase(name, connectionString, &error))
        throw std::runtime_error(QString("cannot open test database: " + error).toStdString());
    return QSqlDatabase::database(name, false);
}

void closeConnection(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// Creates the tables (and the demo company) in an existing, empty database,
// on a connection closed again before returning.
void fill(const QString &connectionString, TestDatabase::Content content)
{
    const QString name = QStringLiteral("fill_") + uniqueId();
    try {
        const QSqlDatabase db = openOrThrow(name, connectionString);
        if (content != TestDatabase::Content::Empty)
            Schema::create(db);
        if (content == TestDatabase::Content::Demo)
            Schema::loadDemo(db);
    } catch (...) {
        closeConnection(name);
        throw;
    }
    closeConnection(name);
}

// Drops PostgreSQL databases on threads and connections of their own: the
// server ends every drop with a checkpoint, which takes a good while, and no
// test has to wait for it. Drops that pile up run side by side, a few at a
// time, so that one checkpoint serves several. A database left behind by a
// process that did not end normally goes with the next run of
// scripts/postgres.sh (every name starts with "co_t_").
class Dropper
{
public:
    ~Dropper() { finish(); }

    void drop(const QString &database)
    {
        const std::lock_guard lock(mutex_);
        queue_ << database;
        if (workers_ < MaxWorkers && workers_ < queue_.size()) {
            ++workers_;
            threads_.emplace_back([this] { work(); });
        }
    }

    // Returns once every database queued is gone.
    void finish()
    {
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (std::thread &thread : threads)
            thread.join();
    }

private:
    static constexpr int MaxWorkers = 3; // connections are shared with every other test run

    // Drops until the queue is empty, then ends with its connection.
    void work()
    {
        const QString connection = QStringLiteral("dropper_") + uniqueId();
        QSqlDatabase db;
        try {
            db = openOrThrow(connection, maintenanceString());
        } catch (const std::exception &e) {
            qWarning("test databases not dropped: %s", e.what());
            closeConnection(connection);
            const std::lock_guard lock(mutex_);
            --workers_;
            return;
        }
        while (const std::optional<QString> database = next()) {
            // The server's own autovacuum may be on a fresh database for a
            // moment, and a test's role cannot end it: try again shortly.
            for (int attempt = 1;; ++attempt) {
                try {
                    execBound(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(*database));
                    break;
                } catch (const std::exception &e) {
                    if (attempt == 5) {
                        qWarning("test database %s not dropped: %s", qPrintable(*database), e.what());
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
            }
        }
        db = QSqlDatabase();
        closeConnection(connection);
    }

    std::optional<QString> next()
    {
        const std::lock_guard lock(mutex_);
        if (queue_.isEmpty()) {
            --workers_;
            return std::nullopt;
        }
        return queue_.takeFirst();
    }

    std::mutex mutex_;
    QStringList queue_;
    int workers_ = 0;
    std::vector<std::thread> threads_;
};

// What the process keeps from one test database to the next: a template of
// each kind of content, built the first time a test asks for that kind; each
// test database is a copy of it (a file copy on SQLite, CREATE DATABASE ...
// TEMPLATE on PostgreSQL).
class Templates
{
public:
    static Templates &instance()
    {
        static Templates templates;
        return templates;
    }

    // Makes the SQLite file with the content.
    void copySqlite(TestDatabase::Content content, const QString &file)
    {
        if (content == TestDatabase::Content::Empty)
            return; // SQLite makes the file when it opens it
        const QString source = sqliteTemplate(content);
        if (!QFile::copy(source, file))
            throw std::runtime_error("cannot copy the test database template");
    }

    // Makes the PostgreSQL database with the content.
    void createPostgres(TestDatabase::Content content, const QString &database)
    {
        QString sql = QStringLiteral("CREATE DATABASE ") + database;
        if (content != TestDatabase::Content::Empty)
            sql += QStringLiteral(" TEMPLATE ") + postgresTemplate(content);
        execBound(maintenance(), sql);
    }

    void dropPostgres(const QString &database) { dropper_.drop(database); }

private:
    Templates() = default;

    QString sqliteTemplate(TestDatabase::Content content)
    {
        QString &file = templates_[content];
        if (file.isEmpty()) {
            const QString path = sqliteFolder_.filePath(QStringLiteral("template-%1.db").arg(int(content)));
            QFile::remove(path);
            fill(sqliteString(path), content);
            file = path;
        }
        return file;
    }

    // No connection may be open on a template while it is copied: the one
    // that fills it closes before the first copy.
    QString postgresTemplate(TestDatabase::Content content)
    {
        QString &database = templates_[content];
        if (database.isEmpty()) {
            const QString name = QStringLiteral("co_t_tpl_%1_%2").arg(processId_).arg(int(content));
            execBound(maintenance(), QStringLiteral("CREATE DATABASE ") + name);
            try {
                fill(withDatabase(maintenanceString(), name), content);
            } catch (...) {
                dropper_.drop(name);
                throw;
            }
            database = name;
        }
        return database;
    }

    // The connection that creates databases, open for the whole process and
    // closed, after the templates are dropped, as the application ends.
    QSqlDatabase maintenance()
    {
        if (!QSqlDatabase::contains(MaintenanceConnection)) {
            if (!QCoreApplication::instance())
                throw std::runtime_error("PostgreSQL test databases need an application object: "
                                         "QTEST_MAIN or QTEST_GUILESS_MAIN");
            openOrThrow(MaintenanceConnection, maintenanceString());
            qAddPostRoutine([] { instance().finish(); });
        }
        return QSqlDatabase::database(MaintenanceConnection, false);
    }

    void finish()
    {
        for (const QString &name : std::as_const(templates_))
            if (!name.isEmpty())
                dropper_.drop(name);
        templates_.clear();
        dropper_.finish();
        closeConnection(MaintenanceConnection);
    }

    static inline const QString MaintenanceConnection = QStringLiteral("test_maintenance");
    QTemporaryDir sqliteFolder_;
    QString processId_ = uniqueId();
    QMap<TestDatabase::Content, QString> templates_; // SQLite: file; PostgreSQL: database
    Dropper dropper_;
};

// Tests set hundreds of passwords: hash them at the lowest cost.
void lowerPasswordHashCost()
{
    setPasswordHashCost(PasswordHashCost::Minimum);
}
Q_COREAPP_STARTUP_FUNCTION(lowerPasswordHashCost)

} // namespace

bool TestDatabase::postgres()
{
    return qEnvironmentVariable("CO_TEST_ENGINE") == u"postgres";
}

TestDatabase::TestDatabase(Content content)
{
    const QString unique = uniqueId();
    fixtureConnection_ = QStringLiteral("fixture_") + unique;
    if (postgres()) {
        name_ = QStringLiteral("co_t_") + unique;
        Templates::instance().createPostgres(content, name_);
        connectionString_ = withDatabase(maintenanceString(), name_);
    } else {
        const QString file = dir_.filePath(QStringLiteral("co.db"));
        Templates::instance().copySqlite(content, file);
        connectionString_ = sqliteString(file);
    }
    openOrThrow(fixtureConnection_, connectionString_);
}

TestDatabase::~TestDatabase()
{
    closeConnection(fixtureConnection_);
    if (!name_.isEmpty())
        Templates::instance().dropPostgres(name_);
}

QSqlDatabase TestDatabase::connect(const QString &name) const
{
    return openOrThrow(name, connectionString_);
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
