#pragma once

#include "platform/db/dataset.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

// Files kept with a client in the company database (template_cliente): the
// list of a client's documents, storing a file, writing one back for this
// user to open, and deleting one.

// The documents of a client, by id, without their content: the list only
// shows their names, and a document is read when it is opened.
std::unique_ptr<Dataset> qrytemplate_cliente(const QSqlDatabase &db, const QString &cia, const QString &clt,
                                             QObject *parent = nullptr);

// The largest file the program stores: PostgreSQL's driver sends a document
// as text of twice its size, within the server's limit of 1 GB per value.
inline constexpr qint64 TamanoMaximoDocumento = 500LL * 1024 * 1024;

// Stores the file for the client and answers its id: the row and its content
// in one statement, numbered after the client's highest id (a number taken
// meanwhile by another workstation is skipped), inside one transaction. A
// file that cannot be read or is larger than `maximo` is refused with a
// Spanish message and nothing is written. The name kept is the full name of
// the file as given.
int GuardaDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, const QString &archivo,
                           qint64 maximo = TamanoMaximoDocumento);

// Writes the document's bytes into a new folder of its own inside `carpeta`,
// under the base name of the file it was stored from (whatever workstation
// or system that path came from), and answers the full path written. A
// document that no longer exists under that number and name (`nombre`, as
// the list showed it) is refused with RowChanged (gone).
QString DescargaDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, int id,
                                 const QString &nombre, const QString &carpeta);

// This user's private folder for documents written back to be opened
// (inside the runtime folder, which only the user can read).
QString carpetaDocumentosDescargados();

// The last part of a stored file name, for a file of this system: "contrato.pdf"
// for "C:\clientes\contrato.pdf" or "/home/ana/contrato.pdf"; "documento"
// when nothing usable is left.
QString nombreBaseDocumento(const QString &nombreDocumento);

// Deletes the document the list showed as number `id` named `nombre`. One
// deleted meanwhile, or stored meanwhile under that number with another name
// (which stays), is refused with RowChanged.
void BorraDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, int id,
                           const QString &nombre);
