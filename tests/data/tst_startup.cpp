/*
 * Checks start-up of TFDataModulo against TestDatabase and temporary configuration folders from
 * TestConfig, and the install routine that writes those folders. start runs DataModuleCreate and
 * turns a StartupAborted into its messages, so an empty list means the start succeeded. Most tests
 * write connection and defaults files, start a data module, then read the global session to see
 * which company, location and inventory type were picked and how moving the module's query rows
 * changes them. The installation tests expect a repeat install to keep the data and the user's
 * files, and expect owner-only permissions on files that hold passwords.
 */
#include "data/datamodulo.h"
#include "data/installation.h"
#include "data/mail.h"
#include "data/session.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Start-up: configuration files, connection fallback, defaults, session lists.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    using Folder = TestConfig::Folder;

    // A connection string expected to fail; its password text is searched for in the error
    // messages to check that none of them shows it.
    QString broken() const { return QStringLiteral("Provider=QPSQL;Host=127.0.0.1;Port=1;Database=x;Password=secreta"); }

    // Runs the data module's creation; returns the messages of an aborted start.
    QStringList start(TFDataModulo &dm)
    {
        try {
            // Any exception other than StartupAborted propagates and fails the calling test.
            dm.DataModuleCreate();
        } catch (const StartupAborted &aborted) {
            return aborted.messages();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { fixture = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { fixture.reset(); }
    // Clears the global session so one test's company or location cannot carry into the next.
    void init() { resetSession(); }

    void noConnectionFileAsksForTheInstallation()
    {
        TestConfig config;
        TFDataModulo dm;
        const QStringList shown = start(dm);
        // With no connection file in either folder, two messages are expected: the installation
        // notice, then one that names the install command with --demo.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), QStringLiteral("Antes de continuar, debe completar el proceso de instalación del sistema."));
        QVERIFY2(shown.last().contains(QStringLiteral("control-operaciones-instalar --demo")), qPrintable(shown.last()));
    }

    // Each column says whether a file exists in that folder and whether it holds the fixture's
    // working string or broken(). The rows fix the order: the first folder's text file, else the
    // second's, and if the text file found fails, the first folder's data link file, else the
    // second's. The first file of each kind found is the only one tried, so a bad one hides a good
    // one behind it.
    void connectionFallback_data()
    {
        QTest::addColumn<QString>("firstTxt");
        QTest::addColumn<QString>("secondTxt");
        QTest::addColumn<QString>("firstUdl");
        QTest::addColumn<QString>("secondUdl");
        QTest::addColumn<bool>("connects");
        // "good", "bad" or "" (no file)
        QTest::newRow("first folder wins") << "good" << "bad" << "" << "" << true;
        QTest::newRow("second used when first missing") << "" << "good" << "" << "" << true;
        QTest::newRow("bad first hides good second") << "bad" << "good" << "" << "" << false;
        // A text file that connects stops the search before any data link file is read.
        QTest::newRow("valid text file ignores data links") << "good" << "" << "bad" << "bad" << true;
        // A bad text file does not stop the search; it falls through to the data link files.
        QTest::newRow("first data link file wins") << "bad" << "" << "good" << "bad" << true;
        QTest::newRow("second data link file") << "bad" << "" << "" << "good" << true;
        QTest::newRow("bad first data link hides second") << "bad" << "" << "bad" << "good" << false;
    }

    void connectionFallback()
    {
        QFETCH(QString, firstTxt);
        QFETCH(QString, secondTxt);
        QFETCH(QString, firstUdl);
        QFETCH(QString, secondUdl);
        QFETCH(bool, connects);

        TestConfig config;
        const auto line = [&](const QString &which) {
            return which == u"good" ? fixture->connectionString() : broken();
        };
        if (!firstTxt.isEmpty())
            config.write(Folder::First, QStringLiteral("vazuzod.txt"), {line(firstTxt), QStringLiteral("ignored")});
        if (!secondTxt.isEmpty())
            config.write(Folder::Second, QStringLiteral("vazidozo.txt"), {line(secondTxt)});
        const auto udl = [&](const QString &which) {
            // The section header and comment line must be skipped to reach the string on the third
            // line.
            return QStringList{QStringLiteral("[oledb]"), QStringLiteral("; comment"), line(which)};
        };
        if (!firstUdl.isEmpty())
            config.write(Folder::First, QStringLiteral("vazuzod.udl"), udl(firstUdl));
        if (!secondUdl.isEmpty())
            config.write(Folder::Second, QStringLiteral("vazidozo.udl"), udl(secondUdl));

        TFDataModulo dm;
        const QStringList messages = start(dm);
        if (connects) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
            QVERIFY(dm.puntoventa().isOpen());
            // Expected for the fixture's database whichever provider it uses.
            QCOMPARE(session().TipoBaseDatos, QStringLiteral("INTRBASE"));
            QVERIFY(!session().CiaCodigo.isEmpty());
        } else {
            // Without a data link file no string was tried: no blank box before the error.
            const bool dataLink = !firstUdl.isEmpty() || !secondUdl.isEmpty();
            QCOMPARE(messages.size(), dataLink ? 2 : 1);
            QVERIFY(!messages.first().isEmpty());
            QCOMPARE(messages.last(), QStringLiteral("Error de conexion a la base de datos."));
            QVERIFY(!messages.join(u' ').contains(QStringLiteral("secreta")));
        }
    }

    // The first line of default.txt is a switch. Exactly "0" leaves all four defaults empty, but
    // "0 " is not "0", so the next four lines are read. A short file fills what it has and leaves
    // the rest empty.
    void defaultsFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("defaults"); // company, location, inventory type, user
        QTest::newRow("zero") << QStringList{"0", "02", "01", "01", "ADMIN"} << QStringList{"", "", "", ""};
        QTest::newRow("zero and a blank is not zero")
            << QStringList{"0 ", "01", "02", "01", "ADMIN"} << QStringList{"01", "02", "01", "ADMIN"};
        QTest::newRow("short file") << QStringList{"1", "01"} << QStringList{"01", "", "", ""};
        QTest::newRow("empty file") << QStringList{} << QStringList{"", "", "", ""};
    }

    void defaultsFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, defaults);
        TestConfig config;
        config.write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        config.write(Folder::First, QStringLiteral("default.txt"), lines);
        // A decoy with 99s and OTRO: every row expects the first folder's file to win, even when
        // that file is empty.
        config.write(Folder::Second, QStringLiteral("default.txt"), {"1", "99", "99", "99", "OTRO"});
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());
        const Session &s = session();
        // Order: company, location, inventory type, user.
        QCOMPARE((QStringList{s.CiaDefecto, s.LocDefecto, s.TpiDefecto, s.UsrDefecto}), defaults);
    }

    // With the connection and defaults only in the second folder, its default.txt is used, and its
    // location 02 reaches LocCodigo as well as LocDefecto.
    void secondFolderDefaultsWhenFirstHasNone()
    {
        TestConfig config;
        config.write(Folder::Second, QStringLiteral("vazidozo.txt"), {fixture->connectionString()});
        config.write(Folder::Second, QStringLiteral("default.txt"), {"1", "01", "02", "01", "TECNICO"});
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());
        QCOMPARE(session().LocCodigo, QStringLiteral("02"));
        QCOMPARE(session().UsrDefecto, QStringLiteral("TECNICO"));
    }

    // Blank defaults fall back to the first company and that company's first location. A company
    // that matches no row empties company, location and inventory type. A location or inventory
    // type that matches nothing empties only that field.
    void sessionFromDefaults_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("inventoryType");
        QTest::newRow("no defaults: first company, its first location")
            << QStringList{"0"} << "01" << "01" << "01";
        QTest::newRow("company and location") << QStringList{"1", "01", "02", "01", ""} << "01" << "02" << "01";
        QTest::newRow("second company") << QStringList{"1", "02", "", "", ""} << "02" << "01" << "01";
        QTest::newRow("company matching nothing empties the session")
            << QStringList{"1", "99", "", "", ""} << "" << "" << "";
        QTest::newRow("location matching nothing") << QStringList{"1", "01", "77", "", ""} << "01" << "" << "01";
        QTest::newRow("inventory type matching nothing") << QStringList{"1", "01", "01", "ZZ", ""} << "01" << "01" << "";
    }

    void sessionFromDefaults()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, company);
        QFETCH(QString, location);
        QFETCH(QString, inventoryType);
        TestConfig config;
        config.write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        config.write(Folder::First, QStringLiteral("default.txt"), lines);
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());
        QCOMPARE(session().CiaCodigo, company);
        QCOMPARE(session().LocCodigo, location);
        QCOMPARE(session().TpiCodigo, inventoryType);
        // Description and currency come from the chosen company row, so they are checked only when
        // a company was chosen.
        if (!company.isEmpty()) {
            QVERIFY(!session().CiaDescripcion.isEmpty());
            QVERIFY(!session().MonCodigo.isEmpty());
        }
    }

    // Moving the companies query to another row is expected to update the session and reopen the
    // locations for that company; moving the locations query updates only the location.
    void rowChangesFollowTheSession()
    {
        TestConfig config;
        config.write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());
        const QString tpi = session().TpiCodigo;

        QVERIFY(dm.qry_companias().locate({QStringLiteral("cia_codigo")}, {QStringLiteral("02")}));
        QCOMPARE(session().CiaCodigo, QStringLiteral("02"));
        QCOMPARE(session().LocCodigo, QStringLiteral("01")); // that company's first location
        // Only one location row is expected for company 02.
        QCOMPARE(dm.qryLocalidades().recordCount(), 1);
        QCOMPARE(session().TpiCodigo, tpi); // not reopened on a company change

        QVERIFY(dm.qry_companias().locate({QStringLiteral("cia_codigo")}, {QStringLiteral("01")}));
        QVERIFY(dm.qryLocalidades().locate({QStringLiteral("loc_codigo")}, {QStringLiteral("02")}));
        QCOMPARE(session().LocCodigo, QStringLiteral("02"));
        QCOMPARE(session().CiaItbis, 18.0);
    }

    // Moving the locations query runs the access check for the session's UsrCodigo and throws
    // UserError on refusal. qryLocalidad runs the same check when it opens a single location.
    // Switching back to ADMIN lets the same move through.
    void locationAccessCheck()
    {
        TestConfig config;
        config.write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());

        session().UsrCodigo = QStringLiteral("TECNICO"); // may use location 01 only
        QVERIFY(dm.qryLocalidades().locate({QStringLiteral("loc_codigo")}, {QStringLiteral("01")}));
        try {
            dm.qryLocalidades().locate({QStringLiteral("loc_codigo")}, {QStringLiteral("02")});
            QFAIL("refused location accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
        }
        QCOMPARE(session().LocCodigo, QStringLiteral("02")); // set before the check refused it

        QVERIFY_THROWS_EXCEPTION(UserError, dm.qryLocalidad(QStringLiteral("02")));
        QCOMPARE(dm.qryLocalidad(QStringLiteral("01"))->recordCount(), 1);

        session().UsrCodigo = QStringLiteral("ADMIN");
        QVERIFY(dm.qryLocalidades().locate({QStringLiteral("loc_codigo")}, {QStringLiteral("02")}));
    }

    // Each list is opened twice and every row must carry the session's company, read from
    // cia_codigo where that column exists and from codigo_compania otherwise.
    void lookupListsAreScopedToTheCompany()
    {
        TestConfig config;
        config.write(Folder::First, QStringLiteral("vazuzod.txt"), {fixture->connectionString()});
        TFDataModulo dm;
        QVERIFY(start(dm).isEmpty());
        for (LookupList list : {LookupList::Recursos, LookupList::Clientes, LookupList::Materiales,
                                LookupList::Servicios, LookupList::Almacenes, LookupList::StatusProjectos}) {
            auto one = dm.openLookup(list);
            auto other = dm.openLookup(list);
            // On failure, lookupSql shows the list's query text.
            QVERIFY2(one->recordCount() > 0, qPrintable(lookupSql(list)));
            const QString companyColumn = one->hasField(QStringLiteral("cia_codigo")) ? QStringLiteral("cia_codigo")
                                                                                      : QStringLiteral("codigo_compania");
            for (one->first(); !one->eof(); one->next())
                QCOMPARE(one->text(companyColumn), session().CiaCodigo);
            // Dropping one copy must not close the other, so the two copies may not share a query
            // that closing ends.
            one.reset();
            QVERIFY(other->recordCount() > 0); // closing one copy leaves the other
        }
    }

    // A demo install onto an empty database, then a second install with no connection string. The
    // second must reuse the connection file it wrote, keep the company count and a changed
    // description, and keep a mail file the user rewrote. A different connection is then refused,
    // while the same one written with other case and blanks is accepted.
    void installationRunsTwiceAndLosesNothing()
    {
        TestConfig config;
        TestDatabase empty(TestDatabase::Content::Empty);
        InstallRequest request{empty.connectionString(), true};
        const InstallReport first = install(request);
        QVERIFY(QFile::exists(first.connectionFile));
        const int companies = empty.scalar(QStringLiteral("select count(*) from companias")).toInt();
        QVERIFY(companies > 0);
        // Changes a row so the second install can be checked for keeping it.
        empty.exec(QStringLiteral("update companias set cia_descripcion = 'Cambiada' where cia_codigo = '01'"));
        // the demo's mail settings: an empty account and a port the board can read; a
        // file the user changed stays as it is
        QCOMPARE(IniFile::read(configuracionIniPath()).value(QStringLiteral("parameter"), QStringLiteral("puertoemail")),
                 QStringLiteral("587"));
        QVERIFY(configuracionIniPath().startsWith(Paths::secondFolder()));
        // it is where the account's password goes: its owner's only
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The mask holds every group and other bit; the ini file and its folder must have none of
        // them.
        QCOMPARE(QFile::permissions(configuracionIniPath()) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(Paths::secondFolder()) & others, QFileDevice::Permissions());
        {
            QFile ini(configuracionIniPath());
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Rewrites the demo's port 587 to 25, so the second install can be checked for leaving
            // the file alone.
            ini.write("[parameter]\npuertoemail=25\n");
        }

        // An empty connection string is expected to reuse the connection already installed.
        const InstallReport second = install(InstallRequest{QString(), true});
        QCOMPARE(second.connectionFile, first.connectionFile);
        QCOMPARE(IniFile::read(configuracionIniPath()).value(QStringLiteral("parameter"), QStringLiteral("puertoemail")),
                 QStringLiteral("25"));
        QCOMPARE(empty.scalar(QStringLiteral("select count(*) from companias")).toInt(), companies);
        QCOMPARE(empty.scalar(QStringLiteral("select cia_descripcion from companias where cia_codigo = '01'")).toString(),
                 QStringLiteral("Cambiada"));

        // another connection is refused while one is installed
        QVERIFY_THROWS_EXCEPTION(UserError, install(InstallRequest{QStringLiteral("Provider=QSQLITE;Data Source=/tmp/otra.db"), false}));
        // the same one, as the program reads it, is no other connection
        const QString same = QStringLiteral(" provider=QSQLITE; Data Source=%1 ")
                                 .arg(ConnectionString::parse(empty.connectionString()).value(QStringLiteral("Data Source")));
        // Checked only on SQLite, since the rebuilt string uses the QSQLITE provider.
        if (!TestDatabase::postgres())
            QCOMPARE(install(InstallRequest{same, false}).connectionFile, first.connectionFile);
    }

    // Every installation writes the empty mail settings the phase board
    // reads when there are none: a second workstation's, on a database that
    // already holds its companies, as well as a demo. Settings already there
    // are kept as they are.
    void installationWritesMissingMailSettings_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("existing");
        // CRLF line endings and the user's own values; the byte comparison shows the file was kept
        // as is, not parsed and rewritten.
        const QByteArray own("[parameter]\r\nemail=taller@empresa.com\r\npuertoemail=25\r\n");
        QTest::newRow("second workstation") << false << false << QByteArray();
        QTest::newRow("demo") << true << false << QByteArray();
        QTest::newRow("second workstation, own settings") << false << true << own;
        QTest::newRow("demo, own settings") << true << true << own;
        // An existing empty file counts as present: it stays empty and no mail line is reported.
        QTest::newRow("second workstation, empty file") << false << true << QByteArray();
    }
    void installationWritesMissingMailSettings()
    {
        QFETCH(bool, demo);
        QFETCH(bool, present);
        QFETCH(QByteArray, existing);
        TestConfig config;
        if (present)
            config.writeBytes(Folder::Second, QStringLiteral("configuracion.ini"), existing);
        TestDatabase companies(TestDatabase::Content::Demo);
        const InstallReport report = install(InstallRequest{companies.connectionString(), demo});

        QFile ini(configuracionIniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray empty("[parameter]\nemail=\nhostemail=\npasswordemail=\npuertoemail=587\n");
        // The written default has empty account fields, port 587 and LF endings.
        QCOMPARE(ini.readAll(), present ? existing : empty);
        // The report names the mail file only when the install wrote it.
        QCOMPARE(report.lines.contains(QStringLiteral("Archivo de correo escrito: ") + configuracionIniPath()),
                 !present);
    }

    // The database holds the password hashes: the file, and the folders made
    // for it, are their owner's only; a file left open to others is closed.
    void sqliteDatabaseIsTheOwnersOnly()
    {
        TestConfig config;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos/operaciones.db"));
        install(InstallRequest{sqliteConnectionString(path), false});
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // True when no group or other bit is set and every requested owner bit is set.
        const auto ownerOnly = [&](const QString &file, QFileDevice::Permissions owner) {
            const QFileDevice::Permissions p = QFile::permissions(file);
            return !(p & others) && (p & owner) == owner;
        };
        // A folder needs execute as well as read and write for its owner, so the owner can enter
        // it.
        const QFileDevice::Permissions folder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QVERIFY(ownerOnly(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(ownerOnly(QFileInfo(path).absolutePath(), folder));
        QVERIFY(ownerOnly(Paths::firstFolder(), folder));
        // The connection file only needs to be readable by its owner.
        QVERIFY(ownerOnly(Paths::firstFolder() + QStringLiteral("vazuzod.txt"), QFileDevice::ReadOwner));

        // Opens the database file to group and other reads; the repeat install is expected to take
        // them away again.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        install(InstallRequest{QString(), false});
        QVERIFY(ownerOnly(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // Two ways the first folder's connection file can block an install: something at that path
    // that cannot be read as a file, and a file whose only line is empty. Each expects its own
    // message, with the path filled in.
    void installationSaysWhyTheConnectionFileCannotBeUsed_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable") << true << "No se puede leer el archivo de conexión %1. "
                                               "Corrija sus permisos, o bórrelo si desea instalar otra conexión.";
        QTest::newRow("empty") << false << "El archivo de conexión %1 no indica ninguna conexión. "
                                           "Bórrelo y vuelva a instalar.";
    }

    void installationSaysWhyTheConnectionFileCannotBeUsed()
    {
        QFETCH(bool, unreadable);
        QFETCH(QString, message);
        TestConfig config;
        const QString path = config.folder(Folder::First) + QStringLiteral("vazuzod.txt");
        if (unreadable)
            QVERIFY(QDir().mkpath(path)); // a folder in its place: root reads any file
        else
            config.write(Folder::First, QStringLiteral("vazuzod.txt"), {QString()});
        try {
            // The install asks for a new SQLite database but is expected to stop at the existing
            // connection file first.
            install(InstallRequest{sqliteConnectionString(config.root() + QStringLiteral("/x.db")), false});
            QFAIL("installed");
        } catch (const UserError &error) {
            QCOMPARE(error.message(), message.arg(path));
        }
    }

    // A string without a provider gets Provider=QPSQL; in front of it. A string that already names
    // QPSQL, in any case, is kept exactly as given. Any other provider is refused.
    void postgresConnectionWithOrWithoutItsProvider_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        const QString server = QStringLiteral("Host=h;Port=5432;Database=d;User ID=u;Password=p");
        QTest::newRow("without") << server << "Provider=QPSQL;" + server;
        QTest::newRow("with") << "Provider=QPSQL;" + server << "Provider=QPSQL;" + server;
        QTest::newRow("any case") << "provider=qpsql;" + server << "provider=qpsql;" + server;
        QTest::newRow("another provider") << "Provider=QSQLITE;Data Source=x.db" << "";
    }

    void postgresConnectionWithOrWithoutItsProvider()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        if (written.isEmpty())
            QVERIFY_THROWS_EXCEPTION(UserError, postgresConnectionString(given));
        else
            QCOMPARE(postgresConnectionString(given), written);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
