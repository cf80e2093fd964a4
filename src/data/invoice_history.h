#pragma once

#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

// The invoice history of a project or a client at one company and location:
// the invoices with their balance, the lines of the current invoice and the
// receipts applied to it, read from the billing and receivables views.
class HistoricoFacturas : public QObject
{
    Q_OBJECT
public:
    struct Criterio
    {
        QString proyecto; // matches every invoice whose project list holds it as text
        QString cliente;
        QDate desde;      // null: no lower bound
        QDate hasta;      // null: no upper bound
    };

    HistoricoFacturas(const QSqlDatabase &db, const QString &ciaCodigo, const QString &locCodigo,
                      QObject *parent = nullptr);

    Dataset &qryfactura() { return facturas_; }
    Dataset &qryfactura_detalle() { return detalle_; }
    Dataset &qryRecibos() { return recibos_; }

    // Lists the invoices that meet the criterion, oldest first; the lines and
    // receipts follow the current invoice. When no invoice is found for a
    // project, the receipts list the documents that name the project as their
    // reference (advances) and the answer is false: the project was never
    // billed. True otherwise.
    bool busca(const Criterio &criterio);

private:
    void abreRecibos(const QString &referencia, const QString &tipo, const QVariant &numero);

    QString cia_;
    QString loc_;
    Dataset facturas_;
    Dataset detalle_;
    Dataset recibos_;
};
