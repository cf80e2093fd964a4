#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

#include <memory>

// Links between the billing module's invoices and this module's projects, for
// the session company and location.
//
// For every active invoice dated Desde..Hasta ("dd/mm/yyyy" texts) not yet
// processed, one proyecto_facturado row per project number written on a line
// of its fac_orden (created or refreshed with the invoice's date, net amount
// and state), then the invoice is flagged as processed (tri_referencia 'S'),
// with or without project lines. All of it in one transaction: its own, or a
// savepoint inside the caller's, which is left open. On any failure nothing of
// the run remains and the user is told why ("Proceso cancelado debido al
// siguiente mensaje: ..." naming the invoice); the answer is then false.
bool ActualizaProyectosFacturados(const QString &Desde, const QString &Hasta);

// The client's receivables at the session location still owing more than 0.10
// on invoice-type documents (tdo_tipo 'FT', debit), opened.
std::unique_ptr<Dataset> qryFacturasPendientesCliente(const QString &CodigoCliente, QObject *parent = nullptr);

// Whether the client has at least one such pending invoice. The list stays
// open in the data module (qryFacturasPendientesCliente) for the frame that
// shows it.
bool TieneFacturasPendientes(const QString &CodigoCliente);
