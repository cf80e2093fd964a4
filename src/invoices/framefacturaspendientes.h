#pragma once

#include "platform/db/dataset.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FrameFacturasPendientes;
}

// "Facturas Pendientes de Pago": a panel that hosts embed, hidden, and show
// with the unpaid invoices of a client; "Aceptar" and "Cerrar" both hide it.
class TFrameFacturasPendientes : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameFacturasPendientes(QWidget *parent = nullptr);
    ~TFrameFacturasPendientes() override;

    Ui::FrameFacturasPendientes &ui() { return *ui_; }
    Dataset *facturas() const { return facturas_.get(); }

    // Lists the client's pending invoices at the session location.
    void abre(const QString &cliente);
    // Lists the pending invoices a host has already read.
    void muestra(std::unique_ptr<Dataset> facturas);

private:
    std::unique_ptr<Ui::FrameFacturasPendientes> ui_;
    std::unique_ptr<Dataset> facturas_;
};
