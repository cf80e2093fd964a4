/*
 * Sets users' passwords for the installer. The user code is trimmed and upper-cased, and the
 * stored value is CodificaClave of the upper-cased password. Demo users get their fixed passwords
 * only while they still hold the placeholder. Passwords come from standard input; at a terminal
 * they are asked twice with echo off. cambiaClaveInstalada starts the program's data module to
 * reach the installed database before setting one user's password.
 */
#include "user_passwords.h"

#include "datamodulo.h"
#include "password_hashing.h"
#include "platform/db/sqlrun.h"

#include "platform/db/errors.h"

#include <QSqlQuery>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

const QString Placeholder = QStringLiteral("SIN-CLAVE");

// The passwords the README names for the demo company.
constexpr ClaveDemo Demo[] = {
    {"ADMIN", "ADMIN2025"},
    {"TECNICO", "TECNICO2025"},
};

// One line of standard input without its line end.
QString leeLinea()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    // A line ended by CR LF keeps the CR after getline; it is dropped so it never becomes part of
    // the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Asks on the terminal with echo off, restoring it whatever happens.
QString preguntaSinEco(const QString &pregunta)
{
    // The prompt goes to standard error, leaving standard output free of it.
    std::fputs(pregunta.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios before{};
    // When standard input is not a terminal, tcgetattr fails and the echo settings are never
    // touched.
    const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards any input typed before the change.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const QString answer = leeLinea();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    std::fputs("\n", stderr);
    return answer;
}

} // namespace

void ponClaveUsuario(const QSqlDatabase &db, const QString &usuario, const QString &clave)
{
    const QString codigo = usuario.trimmed().toUpper();
    if (codigo.isEmpty())
        throw UserError(QStringLiteral("Debe especificar el usuario"));
    if (clave.isEmpty())
        throw UserError(QStringLiteral("La clave no puede estar vacía."));
    QSqlQuery found = execBound(db, QStringLiteral("select 1 from usuarios where usr_codigo = ?"), {codigo});
    if (!found.next())
        throw UserError(QStringLiteral("Usuario no encontrado."));
    execBound(db, QStringLiteral("update usuarios set usr_password = ? where usr_codigo = ?"),
              {CodificaClave(clave.toUpper()), codigo});
}

std::span<const ClaveDemo> clavesDemo()
{
    return Demo;
}

void ponClavesDemo(const QSqlDatabase &db)
{
    // The where clause matches only the placeholder, so running this again never overwrites a
    // password that was set since.
    for (const ClaveDemo &demo : Demo)
        execBound(db, QStringLiteral("update usuarios set usr_password = ? where usr_codigo = ? and usr_password = ?"),
                  {CodificaClave(QString::fromLatin1(demo.clave)), QString::fromLatin1(demo.usuario), Placeholder});
}

QString leeClaveEntrada(const QString &usuario)
{
    QString clave;
    if (isatty(STDIN_FILENO)) {
        clave = preguntaSinEco(QStringLiteral("Clave de %1: ").arg(usuario.trimmed().toUpper()));
        // An empty first answer skips the repeat question and is refused below.
        if (!clave.isEmpty() && preguntaSinEco(QStringLiteral("Repita la clave: ")) != clave)
            throw UserError(QStringLiteral("Las claves no coinciden."));
    } else {
        clave = leeLinea();
    }
    if (clave.isEmpty())
        throw UserError(QStringLiteral("La clave no puede estar vacía."));
    return clave;
}

QString cambiaClaveInstalada(const QString &usuario, const QString &clave)
{
    TFDataModulo dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (const StartupAborted &aborted) {
        // A start-up that aborts is reported as one UserError, with its messages joined by spaces.
        throw UserError(aborted.messages().join(u' '));
    }
    ponClaveUsuario(dataModule.puntoventa(), usuario, clave);
    return QStringLiteral("Clave del usuario %1 cambiada.").arg(usuario.trimmed().toUpper());
}
