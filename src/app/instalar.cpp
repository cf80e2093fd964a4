// The installation step: configuration folder, connection file, tables and,
// with --demo, the demo company; with --clave, a user's password.
#include "data/installation.h"
#include "data/user_passwords.h"
#include "platform/db/errors.h"
#include "platform/translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("control-operaciones-instalar"));
    installQtSpanish(); // "Uso:", "Opciones:" and the parser's own errors

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Instala la base de datos de Control de Operaciones y su archivo de conexión."));
    // Our own help option: Qt's describes itself in English and adds Qt's options.
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Muestra esta ayuda."));
    parser.addOption(ayuda);
    const QCommandLineOption sqlite(QStringLiteral("sqlite"),
                                    QStringLiteral("Base de datos SQLite en ARCHIVO."), QStringLiteral("ARCHIVO"));
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral("Servidor PostgreSQL: \"[Provider=QPSQL;]Host=...;Port=...;Database=...;User ID=...;Password=...\"."),
        QStringLiteral("CONEXION"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Carga la compañía de demostración."));
    const QCommandLineOption clave(
        QStringLiteral("clave"),
        QStringLiteral("Cambia la clave de USUARIO en la base de datos instalada. La clave se lee de la entrada "
                       "estándar: en una terminal se pide dos veces sin mostrarla; si no, se toma la primera línea."),
        QStringLiteral("USUARIO"));
    parser.addOption(sqlite);
    parser.addOption(postgres);
    parser.addOption(demo);
    parser.addOption(clave);
    // Options the parser does not know end the program here with the parser's own error message.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Help is checked before anything else, so --help with any other options prints the help and
    // returns 0.
    if (parser.isSet(ayuda)) {
        out << parser.helpText();
        return 0;
    }
    // Exit code 2 marks misuse of the command line; 1 marks a failure while doing the work.
    if (parser.isSet(sqlite) && parser.isSet(postgres)) {
        err << "Indique --sqlite o --postgres, no ambos." << Qt::endl;
        return 2;
    }

    // With neither --sqlite nor --postgres the connection string stays empty, and the request goes
    // on that way.
    InstallRequest request;
    request.demo = parser.isSet(demo);
    try {
        // Building the connection string may throw UserError for a bad argument, which is reported
        // as misuse, with code 2.
        if (parser.isSet(sqlite))
            request.connectionString = sqliteConnectionString(parser.value(sqlite));
        else if (parser.isSet(postgres))
            request.connectionString = postgresConnectionString(parser.value(postgres));
    } catch (const UserError &error) {
        err << error.message() << Qt::endl;
        return 2;
    }

    if (parser.isSet(clave)) {
        // A non-empty connection string means --sqlite or --postgres was given, so --clave with
        // either of them or with --demo is refused.
        if (request.demo || !request.connectionString.isEmpty()) {
            err << "La opción --clave se usa sola, sobre la base de datos instalada." << Qt::endl;
            return 2;
        }
        try {
            const QString usuario = parser.value(clave);
            // The new password is read before anything is changed. The line printed after it is
            // whatever cambiaClaveInstalada returns.
            const QString nueva = leeClaveEntrada(usuario);
            out << cambiaClaveInstalada(usuario, nueva) << Qt::endl;
        } catch (const UserError &error) {
            err << error.message() << Qt::endl;
            return 1;
        }
        return 0;
    }

    try {
        // Each line of the report goes to standard output on a line of its own.
        const InstallReport report = install(request);
        for (const QString &line : report.lines)
            out << line << Qt::endl;
    } catch (const UserError &error) {
        err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
