#pragma once

#include <QSqlDatabase>
#include <QString>

// How a company gives codes to new clients: its client-code mode
// (companias.cia_secuencia_clt, the session's CiaSecuenciaClt).
enum class ModoCodigoCliente {
    SinDefinir, // blank: no client can be created
    Automatico, // 'A': numbered from the company's 'CLT' counter in secuencias
    Cedula,     // 'C': the cédula is the code
    Digitado,   // anything else: the user types the code
};

ModoCodigoCliente modoCodigoCliente(const QString &CiaSecuenciaClt);

// The code a new client is expected to get in mode 'A': the counter plus
// one, without taking it. Empty when the company has no 'CLT' counter.
QString ConsultaCodigoCliente(const QSqlDatabase &db, const QString &ciaCodigo);

// Takes the next code from the 'CLT' counter in one statement, so two
// workstations never get the same one. No transaction is opened here: inside
// the caller's transaction the number is given back when it rolls back.
// Throws UserError when the company has no counter.
QString TomaCodigoCliente(const QSqlDatabase &db, const QString &ciaCodigo);
