#include "testdatabase.h"

#include "data/password_hashing.h"
#include "data/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>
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

// Where the SQLite test databases go: a folder in memory where the machine
// has one, so that the commits' writes to disk do not set the pace of the
// tests.
QString scratchFolder()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString folder = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return folder + QStringLiteral("/co-test-XXXXXX");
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

// Drops PostgreSQL databases (those whose definitions a test changed) on
// threads and connections of their own: the server ends every drop with a
// checkpoint, which takes a good while, and no test has to wait for it. Drops
// that pile up run side by side, a few at a time, so that one checkpoint
// serves several.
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

QString quotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QVariant scalarOf(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = execBound(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// How the definitions of a database stand since a transaction: for each
// catalogue of the objects a test may create, alter or drop, the number of
// rows that describe objects made after the server's own ones, and how many of
// those a later transaction wrote. The counts show drops; every create, alter,
// rename or grant writes a catalogue row, so a definition changed after the
// transaction shows in the second number. ANALYZE and VACUUM write in place
// and change neither.
QString catalogueSince()
{
    // Each catalogue with the rows of the objects made after the server's own.
    const std::pair<const char *, const char *> catalogues[] = {
        {"pg_class", "oid >= 16384"},         {"pg_attribute", "attrelid >= 16384"},
        {"pg_attrdef", "oid >= 16384"},       {"pg_index", "indexrelid >= 16384"},
        {"pg_constraint", "oid >= 16384"},    {"pg_trigger", "oid >= 16384"},
        {"pg_proc", "oid >= 16384"},          {"pg_rewrite", "oid >= 16384"},
        {"pg_namespace", "true"}};
    QStringList counts;
    for (const auto &[catalogue, rows] : catalogues)
        counts << QStringLiteral("select '%1' catalogue,"
                                 " count(*) || ':' || count(*) filter (where age(xmin) < age($1::xid)) counts"
                                 " from %1 where %2")
                      .arg(QLatin1String(catalogue), QLatin1String(rows));
    return QStringLiteral("select string_agg(counts, ' ' order by catalogue) from (%1) catalogues")
        .arg(counts.join(QStringLiteral(" union all ")));
}

// A database as its template has it: the rows of its tables, and statements
// naming the tables whose rows differ from them since a transaction (a row
// count that differs, or a row written later), a few tables each: emptying a
// table makes the server plan again only the statement that names it.
struct Pristine
{
    QStringList changedTables; // of a parameter, the transaction
    QHash<QString, QString> rows; // table -> its rows as JSON, for tables that have rows
    QHash<QString, QString> digests; // table -> MD5 of its rows' JSON, in hex
};

// The rows of every table of a database no test has touched, as one JSON
// object: what a template's description holds.
QString describeRows(const QSqlDatabase &db)
{
    QStringList reads;
    QSqlQuery names = execBound(db, QStringLiteral("select c.relname from pg_class c"
                                                   " join pg_namespace n on n.oid = c.relnamespace"
                                                   " where n.nspname = current_schema() and c.relkind = 'r'"));
    while (names.next())
        reads << QStringLiteral("select %1 as name, coalesce((select json_agg(t) from %2 t), '[]') as rows")
                     .arg(quotedLiteral(names.value(0).toString()), quotedName(names.value(0).toString()));
    if (reads.isEmpty())
        return QStringLiteral("{}");
    return scalarOf(db, QStringLiteral("select json_object_agg(name, rows) from (%1) tables")
                            .arg(reads.join(QStringLiteral(" union all "))))
        .toString();
}

// Reads a template's description (see describeRows).
Pristine readPristine(const QSqlDatabase &maintenance, const QString &templateName)
{
    QSqlQuery tables = execBound(maintenance,
                                 QStringLiteral("select t.key, json_array_length(t.value), t.value::text,"
                                                " md5(t.value::text)"
                                                " from pg_database d,"
                                                " json_each(shobj_description(d.oid, 'pg_database')::json) t"
                                                " where d.datname = ? order by 1"),
                                 {templateName});
    Pristine pristine;
    QStringList checks;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        const int count = tables.value(1).toInt();
        checks << QStringLiteral("select %1 from (select count(*) total,"
                                 " count(*) filter (where age(xmin) < age($1::xid)) later from %2) t"
                                 " where total <> %3 or later > 0")
                      .arg(quotedLiteral(table), quotedName(table))
                      .arg(count);
        if (count > 0) {
            const QString rows = tables.value(2).toString();
            pristine.rows.insert(table, rows);
            pristine.digests.insert(table, tables.value(3).toString());
        }
    }
    constexpr int TablesPerStatement = 12;
    for (qsizetype i = 0; i < checks.size(); i += TablesPerStatement)
        pristine.changedTables << checks.mid(i, TablesPerStatement).join(QStringLiteral(" union all "));
    return pristine;
}

// A PostgreSQL test database and the connection of the fixture's own open on
// it, with what its catalogues showed when it was copied (see catalogueSince)
// and the transaction since which a change means a test made it.
struct Lease
{
    TestDatabase::Content content;
    QString database;
    QString connection;
    QString catalogue;
    QString since;
    bool comparesRows = false; // co_changed_tables_N prepared

    static Lease of(TestDatabase::Content content, const QString &database)
    {
        return {content, database, QStringLiteral("fixture_") + database, {}, {}};
    }

    // What a process that ends leaves on the database for the next one.
    QString mark() const { return since + u'|' + catalogue; }
};

// Opens the fixture's connection to a database. The checks that run before
// every reuse are statements of the connection's own with a plan made once;
// the one on the rows, only once the definitions are known to be the
// template's. A new copy starts watching from now.
void startWatching(Lease &lease, bool newCopy)
{
    const QSqlDatabase db = openOrThrow(lease.connection, withDatabase(maintenanceString(), lease.database));
    execBound(db, QStringLiteral("set plan_cache_mode = force_generic_plan"));
    // A connection may end on its own before it is ended: no warning for it.
    execBound(db, QStringLiteral("set client_min_messages = error"));
    execBound(db, QStringLiteral("prepare co_catalogue(xid) as ") + catalogueSince());
    if (newCopy) {
        lease.since = scalarOf(db, QStringLiteral("select pg_current_xact_id()::xid")).toString();
        lease.catalogue = scalarOf(db, QStringLiteral("execute co_catalogue('%1')").arg(lease.since)).toString();
    }
}

// Puts a used database back as its template has it: ends every other
// connection a test left open on it, and reloads the rows of the tables whose
// rows changed. False when a test changed the definitions: then only a new
// copy will do.
bool putBack(Lease &lease, const Pristine &pristine)
{
    const QSqlDatabase db = QSqlDatabase::database(lease.connection, false);
    // Waiting for each to be gone: a lock it holds lasts until then, and the
    // next test would meet it. An idle connection that holds nothing stays:
    // behind a pooler it is the next test's, already started. The server's
    // own workers (autovacuum) are not a test's, nor ours to end.
    QSqlQuery ended = execBound(db, QStringLiteral("select a.pid, pg_terminate_backend(a.pid, 10000)"
                                                   " from pg_stat_activity a"
                                                   " where a.datname = current_database() and a.pid <> pg_backend_pid()"
                                                   " and a.backend_type = 'client backend'"
                                                   " and (a.state is distinct from 'idle'"
                                                   " or a.pid in (select l.pid from pg_locks l"
                                                   " where l.locktype = 'advisory'))"));
    while (ended.next()) {
        // False also for one that ended on its own before it was told to.
        if (!ended.value(1).toBool()
            && scalarOf(db, QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {ended.value(0)})
                       .toInt()
                   > 0)
            throw std::runtime_error("a connection left on it did not end");
    }
    if (scalarOf(db, QStringLiteral("execute co_catalogue('%1')").arg(lease.since)).toString() != lease.catalogue)
        return false;
    if (pristine.changedTables.isEmpty())
        return true;
    if (!lease.comparesRows) {
        for (qsizetype i = 0; i < pristine.changedTables.size(); ++i)
            execBound(db, QStringLiteral("prepare co_changed_tables_%1(xid) as ").arg(i) + pristine.changedTables[i]);
        lease.comparesRows = true;
    }
    QStringList changed;
    for (qsizetype i = 0; i < pristine.changedTables.size(); ++i) {
        QSqlQuery q = execBound(db, QStringLiteral("execute co_changed_tables_%1('%2')").arg(i).arg(lease.since));
        while (q.next())
            changed << q.value(0).toString();
    }
    if (changed.isEmpty())
        return true;
    Transaction tx(db);
    execBound(db, QStringLiteral("set local lock_timeout = '5s'"));
    const auto refill = [&](const QStringList &tables) {
        for (const QString &table : tables) {
            const auto rows = pristine.rows.constFind(table);
            if (rows != pristine.rows.cend())
                execBound(db, QStringLiteral("insert into %1 select * from json_populate_recordset(null::%1, ?)")
                                  .arg(quotedName(table)),
                          {*rows});
        }
    };
    for (const QString &table : std::as_const(changed))
        execBound(db, QStringLiteral("delete from ") + quotedName(table));
    refill(changed);
    // The rows must also come out of a scan in the template's order, which
    // some statements lean on. They mostly do; where the free space of
    // earlier deletes scattered them, the table is emptied and filled anew.
    QStringList orderChecks;
    for (const QString &table : std::as_const(changed))
        if (pristine.rows.contains(table))
            orderChecks << QStringLiteral("select %1 where md5((select json_agg(t) from %2 t)::text) <> %3")
                               .arg(quotedLiteral(table), quotedName(table), quotedLiteral(pristine.digests[table]));
    QStringList scattered;
    if (!orderChecks.isEmpty()) {
        QSqlQuery q = execBound(db, orderChecks.join(QStringLiteral(" union all ")));
        while (q.next())
            scattered << q.value(0).toString();
    }
    if (!scattered.isEmpty()) {
        QStringList names;
        for (const QString &table : std::as_const(scattered))
            names << quotedName(table);
        execBound(db, QStringLiteral("truncate ") + names.join(QStringLiteral(", ")));
        refill(scattered);
    }
    // The rows just put back, and the catalogue rows an emptying rewrote,
    // are the template's: only later writes count.
    const QString since = scalarOf(db, QStringLiteral("select pg_current_xact_id()::xid")).toString();
    tx.commit();
    lease.since = since;
    return true;
}

// A name for what the statements that fill a kind of content make: its
// template and the databases copied from it carry it, so a change to the
// schema, the demo or the demo's date makes new ones.
QString contentKey(TestDatabase::Content content, const QSqlDatabase &db)
{
    QStringList scripts;
    if (content != TestDatabase::Content::Empty)
        scripts << QStringLiteral("schema.sql");
    if (content == TestDatabase::Content::Demo)
        scripts << QStringLiteral("demo.sql");
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const QString &script : std::as_const(scripts))
        for (const QString &sql : Schema::statements(Schema::script(script), db))
            hash.addData((sql + QStringLiteral("\n;\n")).toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Which process uses a database: a session advisory lock, on the maintenance
// connection, named after the database. The server ends it with the process,
// however the process ends.
bool tryLock(const QSqlDatabase &maintenance, const QString &database)
{
    return scalarOf(maintenance, QStringLiteral("select pg_try_advisory_lock(hashtextextended(?, 0))"), {database})
        .toBool();
}

// What the process keeps from one test database to the next: a template of
// each kind of content, built the first time a test asks for that kind. On
// SQLite each test database is a copy of the template file.
//
// On PostgreSQL the templates and the databases copied from them stay on the
// server for every test process to share (scripts/postgres.sh drops them all
// before a run). A database a test is done with goes back to the process's
// pool and is put back as the template has it when the next test asks for
// one: a fraction of the cost of a new copy and of dropping the old one. As a
// process ends it leaves its databases to the next process with a mark of
// where they stand; a database without a mark (its process did not end
// normally) is dropped by the process that finds it.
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

    Lease acquirePostgres(TestDatabase::Content content)
    {
        const Kind &kind = postgresKind(content);
        QList<Lease> &free = free_[content];
        std::optional<Lease> lease;
        while (!lease && !free.isEmpty())
            lease = reuse(free.takeLast(), kind);
        if (!lease)
            lease = claimLeftOver(kind, content);
        if (!lease)
            lease = copyPostgres(kind, content);
        leased_.insert(lease->database, *lease);
        return *lease;
    }

    void releasePostgres(const QString &database)
    {
        const Lease lease = leased_.take(database);
        if (finished_)
            discard(lease);
        else
            free_[lease.content] << lease;
    }

private:
    Templates() = default;

    struct Kind
    {
        QString key;
        QString templateName;
        Pristine pristine;
    };

    const Kind &postgresKind(TestDatabase::Content content)
    {
        auto found = kinds_.find(content);
        if (found == kinds_.end()) {
            Kind kind;
            kind.key = contentKey(content, maintenance());
            kind.templateName = QStringLiteral("co_t_tpl_") + kind.key;
            buildTemplate(kind.templateName, content);
            kind.pristine = readPristine(maintenance(), kind.templateName);
            found = kinds_.insert(content, kind);
        }
        return *found;
    }

    // Builds the template unless another process has: under a name of its
    // own, renamed once it is whole and described (see describeRows), so that
    // a template is never seen half built.
    void buildTemplate(const QString &name, TestDatabase::Content content)
    {
        const QSqlDatabase m = maintenance();
        execBound(m, QStringLiteral("select pg_advisory_lock(hashtextextended(?, 0))"), {name});
        const auto unlock = qScopeGuard(
            [&] { execBound(m, QStringLiteral("select pg_advisory_unlock(hashtextextended(?, 0))"), {name}); });
        if (exists(name))
            return;
        const QString building = name + QStringLiteral("_new");
        if (exists(building)) // left by a process that did not end normally
            execBound(m, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(building));
        execBound(m, QStringLiteral("CREATE DATABASE ") + building);
        const QString connectionString = withDatabase(maintenanceString(), building);
        fill(connectionString, content);
        const QString connection = QStringLiteral("describe_") + uniqueId();
        QString rows;
        try {
            rows = describeRows(openOrThrow(connection, connectionString));
        } catch (...) {
            closeConnection(connection);
            throw;
        }
        closeConnection(connection);
        execBound(m, QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(building, quotedLiteral(rows)));
        // A pooler may keep the connections that filled it: a database is
        // renamed, and copied, only with no one on it.
        execBound(m, QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = ?"),
                  {building});
        execBound(m, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }

    bool exists(const QString &database)
    {
        return scalarOf(maintenance(), QStringLiteral("select count(*) from pg_database where datname = ?"), {database})
                   .toInt()
               > 0;
    }

    std::optional<Lease> reuse(Lease lease, const Kind &kind)
    {
        try {
            if (putBack(lease, kind.pristine))
                return lease;
        } catch (const std::exception &e) {
            qWarning("test database %s not reused: %s", qPrintable(lease.database), e.what());
        }
        discard(lease);
        return std::nullopt;
    }

    // A database of the content that another process left behind.
    std::optional<Lease> claimLeftOver(const Kind &kind, TestDatabase::Content content)
    {
        const QSqlDatabase m = maintenance();
        QSqlQuery q = execBound(m, QStringLiteral("select datname from pg_database where datname like ?"),
                                {QString(QStringLiteral("co\\_t\\_") + kind.key + QStringLiteral("\\_%"))});
        while (q.next()) {
            Lease lease = Lease::of(content, q.value(0).toString());
            if (held_.contains(lease.database) || !tryLock(m, lease.database))
                continue;
            held_.insert(lease.database);
            const QString mark = scalarOf(m,
                                          QStringLiteral("select shobj_description(oid, 'pg_database')"
                                                         " from pg_database where datname = ?"),
                                          {lease.database})
                                     .toString();
            if (!mark.contains(u'|')) {
                discard(lease);
                continue;
            }
            lease.since = mark.section(u'|', 0, 0);
            lease.catalogue = mark.section(u'|', 1);
            execBound(m, QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(lease.database));
            try {
                startWatching(lease, false);
            } catch (const std::exception &e) {
                qWarning("test database %s not reused: %s", qPrintable(lease.database), e.what());
                discard(lease);
                continue;
            }
            if (std::optional<Lease> reused = reuse(lease, kind))
                return reused;
        }
        return std::nullopt;
    }

    Lease copyPostgres(const Kind &kind, TestDatabase::Content content)
    {
        Lease lease = Lease::of(content, QStringLiteral("co_t_%1_%2").arg(kind.key, uniqueId()));
        tryLock(maintenance(), lease.database);
        held_.insert(lease.database);
        execBound(maintenance(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(lease.database, kind.templateName));
        try {
            startWatching(lease, true);
        } catch (...) {
            discard(lease);
            throw;
        }
        return lease;
    }

    void discard(const Lease &lease)
    {
        closeConnection(lease.connection);
        dropper_.drop(lease.database); // still locked: no one claims it meanwhile
    }

    QString sqliteTemplate(TestDatabase::Content content)
    {
        QString &file = sqliteTemplates_[content];
        if (file.isEmpty()) {
            const QString path = sqliteFolder_.filePath(QStringLiteral("template-%1.db").arg(int(content)));
            QFile::remove(path);
            fill(sqliteString(path), content);
            file = path;
        }
        return file;
    }

    // The connection that creates databases and holds the locks on those the
    // process uses, open for the whole process and closed as the application
    // ends.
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

    // Leaves every database in use to the next process, marked with where it
    // stands, and ends the locks with the maintenance connection.
    void finish()
    {
        finished_ = true;
        QList<Lease> leases = leased_.values();
        for (const QList<Lease> &free : std::as_const(free_))
            leases += free;
        free_.clear();
        leased_.clear();
        for (const Lease &lease : std::as_const(leases)) {
            closeConnection(lease.connection);
            try {
                execBound(maintenance(), QStringLiteral("COMMENT ON DATABASE %1 IS %2")
                                             .arg(lease.database, quotedLiteral(lease.mark())));
            } catch (const std::exception &e) {
                qWarning("test database %s left unmarked: %s", qPrintable(lease.database), e.what());
            }
        }
        dropper_.finish();
        closeConnection(MaintenanceConnection);
    }

    static inline const QString MaintenanceConnection = QStringLiteral("test_maintenance");
    QTemporaryDir sqliteFolder_{scratchFolder()};
    QMap<TestDatabase::Content, QString> sqliteTemplates_; // files
    QMap<TestDatabase::Content, Kind> kinds_;
    QMap<TestDatabase::Content, QList<Lease>> free_;
    QHash<QString, Lease> leased_; // by database
    QSet<QString> held_; // the databases this process holds the lock on
    bool finished_ = false;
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

TestDatabase::TestDatabase(Content content) : dir_(scratchFolder())
{
    if (postgres()) {
        const Lease lease = Templates::instance().acquirePostgres(content);
        name_ = lease.database;
        fixtureConnection_ = lease.connection;
        connectionString_ = withDatabase(maintenanceString(), name_);
    } else {
        const QString file = dir_.filePath(QStringLiteral("co.db"));
        Templates::instance().copySqlite(content, file);
        connectionString_ = sqliteString(file);
        fixtureConnection_ = QStringLiteral("fixture_") + uniqueId();
        openOrThrow(fixtureConnection_, connectionString_);
    }
}

TestDatabase::~TestDatabase()
{
    if (name_.isEmpty())
        closeConnection(fixtureConnection_);
    else
        Templates::instance().releasePostgres(name_);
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
