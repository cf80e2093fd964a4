#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// The checks of the client window that read the database or decide on
// values, without the window.

// The three rights of a user over clients ('S' allows).
struct DerechosCliente
{
    bool crea = false;
    bool modifica = false;
    bool borra = false;
};

// With no user logged in every right is granted; a logged-in user gets the
// rights of his row in usuarios, and none when the row does not exist.
DerechosCliente leeDerechosCliente(const QSqlDatabase &db, const QString &usrCodigo);

// A field the save refuses to leave empty and the refusal's text.
struct CampoObligatorio
{
    QString campo;
    QString mensaje;
};

// The fields a client must have, in the order the save checks them.
const QList<CampoObligatorio> &camposObligatoriosCliente();
// The first of them that `valor` gives blank, or none.
std::optional<CampoObligatorio> primerCampoVacio(const std::function<QString(const QString &)> &valor);

// The code of another client of the company (not `excepto`) whose column
// holds the value; empty when there is none. `columna` is one of
// clt_telefono, clt_rnc and clt_cedula.
QString otroClienteCon(const QSqlDatabase &db, const QString &cia, const QString &columna, const QString &valor,
                       const QString &excepto);

// Whether the client has any receivables row, whatever its balance.
bool tieneCuentasPorCobrar(const QSqlDatabase &db, const QString &cia, const QString &clt);

// What of the company still refers to the client by its code (projects,
// receivables, documents...), in words for a message; empty when nothing.
// The client's own documents count only where they would be left behind:
// a delete takes them with the client.
enum class DocumentosDelCliente { Cuentan, SeVanConEl };
QString usoDelCliente(const QSqlDatabase &db, const QString &cia, const QString &clt,
                      DocumentosDelCliente documentos = DocumentosDelCliente::Cuentan);
