#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// A company database for one test, as its content's template has it: an
// SQLite file in a temporary folder, or, when CO_TEST_ENGINE=postgres, a
// database on the local PostgreSQL server (CO_TEST_PG names the maintenance
// connection; the test command's own server is the default).
//
// Cheap enough for one per test function or data row: the process builds the
// tables (and the demo company) once per kind of content. SQLite copies the
// file for each test; PostgreSQL hands a database a test is done with to the
// next one, its rows and definitions put back first (a new copy when a test
// changed the definitions), and drops them all as the process ends. Passwords
// set while tests run are hashed at the lowest cost (see setPasswordHashCost).
class TestDatabase
{
public:
    enum class Content { Empty, Schema, Demo };

    explicit TestDatabase(Content content = Content::Demo);
    ~TestDatabase();

    static bool postgres();
    QString connectionString() const { return connectionString_; }

    // A connection of its own to the database, under the given name.
    QSqlDatabase connect(const QString &name) const;

    // Runs statements on a connection of the fixture's own (setting up rows).
    void exec(const QString &sql, const QVariantList &values = {}) const;
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

private:
    QTemporaryDir dir_;
    QString name_;
    QString connectionString_;
    QString fixtureConnection_;
};

// A configuration folder of the test's own: XDG_CONFIG_HOME points at a
// temporary folder for as long as the object lives.
class TestConfig
{
public:
    TestConfig();
    ~TestConfig();

    enum class Folder { First, Second };
    QString folder(Folder folder) const;
    // Writes a file with CRLF line ends, as the files come from Windows.
    void write(Folder folder, const QString &name, const QStringList &lines) const;
    void writeBytes(Folder folder, const QString &name, const QByteArray &bytes) const;
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
