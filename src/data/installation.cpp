#include "installation.h"

#include "datamodulo.h"
#include "mail.h"
#include "schema.h"
#include "user_passwords.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {

const QString InstallConnection = QStringLiteral("instalacion");

void writeConnectionFile(const QString &path, const QString &connectionString)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError(QStringLiteral("No se pudo escribir %1: %2").arg(path, file.errorString()));
    file.write(connectionString.toUtf8() + "\r\n");
    file.close();
    // It may hold a server password: only its owner reads it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A folder the installer makes is its owner's alone.
void makeOwnFolder(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return;
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("No se pudo crear la carpeta %1.").arg(folder));
    QFile::setPermissions(folder, OwnerOnlyFolder);
}

// Every installation gets a mail settings file with an empty account and the
// usual port, so the phase board opens without a conversion error on any
// workstation. The file is where the account's password is written, so it
// and its folder are the owner's only. An existing file is never touched.
void writeMailTemplate(InstallReport &report)
{
    const QString path = configuracionIniPath();
    if (QFileInfo::exists(path))
        return;
    makeOwnFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw UserError(QStringLiteral("No se pudo escribir %1: %2").arg(path, file.errorString()));
    file.write("[parameter]\nemail=\nhostemail=\npasswordemail=\npuertoemail=587\n");
    file.close();
    report.lines << QStringLiteral("Archivo de correo escrito: %1").arg(path);
}


// The SQLite database holds the users' password hashes: it is created, or
// left, readable by its owner only (SQLite gives its journal the same rights).
void protectSqliteFile(const QString &path)
{
    makeOwnFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw UserError(QStringLiteral("No se pudo crear la base de datos %1: %2").arg(path, file.errorString()));
    file.close();
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw UserError(QStringLiteral("No se pudieron limitar los permisos de %1 a su dueño.").arg(path));
}

} // namespace

QString defaultSqliteFile()
{
    return Paths::firstFolder() + QStringLiteral("operaciones.db");
}

QString sqliteConnectionString(const QString &file)
{
    return QStringLiteral("Provider=QSQLITE;Data Source=") + file;
}

QString postgresConnectionString(const QString &text)
{
    const QString provider = ConnectionString::parse(text).provider();
    if (provider.isEmpty())
        return QStringLiteral("Provider=QPSQL;") + text;
    if (provider.compare(u"QPSQL", Qt::CaseInsensitive) != 0)
        throw UserError(QStringLiteral("La conexión de --postgres es de otro proveedor (%1).").arg(provider));
    return text;
}

InstallReport install(const InstallRequest &request)
{
    InstallReport report;
    const QString existing = Paths::firstExisting(QStringLiteral("vazuzod.txt"), QStringLiteral("vazidozo.txt"));
    bool readable = true;
    const QString installed = existing.isEmpty() ? QString() : firstLineOf(existing, &readable);
    if (!readable)
        throw UserError(QStringLiteral("No se puede leer el archivo de conexión %1. "
                                       "Corrija sus permisos, o bórrelo si desea instalar otra conexión.")
                            .arg(existing));
    if (!existing.isEmpty() && installed.trimmed().isEmpty())
        throw UserError(QStringLiteral("El archivo de conexión %1 no indica ninguna conexión. "
                                       "Bórrelo y vuelva a instalar.")
                            .arg(existing));

    QString connectionString = request.connectionString;
    if (connectionString.isEmpty())
        connectionString = installed.isEmpty() ? sqliteConnectionString(defaultSqliteFile()) : installed;

    // Compared as the program reads the file: a trailing blank, the case of
    // a key or the order of the keys make no other connection.
    if (!existing.isEmpty() && !(ConnectionString::parse(installed) == ConnectionString::parse(connectionString)))
        throw UserError(QStringLiteral("Ya existe el archivo de conexión %1 con otra conexión (%2). "
                                       "Bórrelo si desea instalar otra.")
                            .arg(existing, maskPassword(installed)));

    // The configuration folder holds the connection file and, by default, the database.
    makeOwnFolder(Paths::firstFolder());

    const ConnectionString parsed = ConnectionString::parse(connectionString);
    if (parsed.provider().compare(u"QSQLITE", Qt::CaseInsensitive) == 0) {
        const QString file = parsed.value(QStringLiteral("Data Source"));
        if (!file.isEmpty() && file != u":memory:")
            protectSqliteFile(file);
    }

    QString error;
    if (!openDatabase(InstallConnection, connectionString, &error))
        throw UserError(QStringLiteral("No se pudo conectar con la base de datos (%1): %2")
                            .arg(maskPassword(connectionString), error));

    struct Closer {
        ~Closer()
        {
            QSqlDatabase::database(InstallConnection, false).close();
            QSqlDatabase::removeDatabase(InstallConnection);
        }
    } closer;
    {
        const QSqlDatabase db = QSqlDatabase::database(InstallConnection, false);
        Schema::create(db);
        report.lines << QStringLiteral("Tablas de la base de datos verificadas.");

        if (request.demo) {
            if (Schema::hasCompanies(db)) {
                report.lines << QStringLiteral(
                    "La base de datos ya tiene compañías: no se cargan los datos de demostración.");
            } else {
                Schema::loadDemo(db);
                ponClavesDemo(db);
                report.lines << QStringLiteral("Compañía de demostración cargada.");
            }
        }
    }

    if (existing.isEmpty()) {
        report.connectionFile = Paths::firstFolder() + QStringLiteral("vazuzod.txt");
        writeConnectionFile(report.connectionFile, connectionString);
        report.lines << QStringLiteral("Archivo de conexión escrito: %1").arg(report.connectionFile);
    } else {
        report.connectionFile = existing;
        report.lines << QStringLiteral("Archivo de conexión existente: %1").arg(existing);
    }
    writeMailTemplate(report);
    return report;
}
