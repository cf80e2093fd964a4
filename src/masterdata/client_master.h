#pragma once

#include "client_checks.h"
#include "client_codes.h"

#include "platform/db/dataset.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <functional>

// The clients of one company as the client window keeps them: read in code
// order, a new client filled from the company's parameters and numbered by
// its client-code mode, the save checks in their order, the rights of the
// user, and the receivables check before a delete. A save (with the code it
// takes) and a delete (with the client's documents) are one transaction each,
// written by the dataset: a client changed or deleted meanwhile by another
// workstation is refused, and after a save the row shows what is stored.
class MaestroClientes : public QObject
{
    Q_OBJECT
public:
    // The company, its client-code mode and the user whose rights apply.
    MaestroClientes(const QSqlDatabase &db, const QString &ciaCodigo, const QString &ciaSecuenciaClt,
                    const QString &usrCodigo, QObject *parent = nullptr);

    Dataset &tblclientes() { return table_; }
    const DerechosCliente &derechos() const { return rights_; }
    ModoCodigoCliente modo() const { return codeMode_; }
    const QSqlRecord &parametroCia() const { return parameters_; }

    // Opens the clients of the company, unless open.
    void abre();
    void cierra();

    // The client whose code begins with the text, first in code order; false
    // leaves the current client.
    bool posicionaEn(const QString &inicioCodigo);

    // The description of every code of the current row, by the name of its
    // description box (editlocalidad, editprovincia, ...), in one statement
    // and without messages: for moving between clients.
    QHash<QString, QString> descripciones() const;
    // The description of one code field of the current row through its
    // lookup routine, which tells the user when the code does not exist: for
    // leaving that field. The field names the box it fills through `caja`.
    QString describe(const QString &campo, QString *caja = nullptr) const;
    // The code fields with a description box, and their boxes.
    static const QList<std::pair<QString, QString>> &camposConDescripcion();

    // Called with the field a refused save wants the user to correct.
    std::function<void(const QString &campo)> enfoca;

private:
    void newRecord(Dataset &ds);
    void beforePost(Dataset &ds);
    void onWrite(Dataset &ds); // inside the save's transaction
    void checkDelete(Dataset &ds); // refuses, writes nothing
    void beforeDelete(Dataset &ds);
    void refuse(const QString &campo, const QString &mensaje) const;

    QSqlDatabase db_;
    QString company_;
    ModoCodigoCliente codeMode_;
    DerechosCliente rights_;
    QSqlRecord parameters_;
    Dataset table_;
};

// The columns of clientes that the client window shows and writes.
const QStringList &columnasCliente();
