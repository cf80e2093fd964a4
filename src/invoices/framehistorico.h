#pragma once

#include "data/invoice_history.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FrameHistorico;
}

// "HISTORICO DE FACTURAS": a panel that hosts embed, hidden, to show the
// invoices of a project or a client with their balance, the lines of the
// chosen invoice and the receipts applied to it. The host fills "Proyecto"
// (and "Cliente"), runs the search and shows the panel; "Cerrar" hides it.
class TFrameHistorico : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameHistorico(QWidget *parent = nullptr);
    ~TFrameHistorico() override;

    Ui::FrameHistorico &ui() { return *ui_; }
    HistoricoFacturas &historico() { return *historico_; }

    // The search of "Buscar": a date that is not one is refused with a
    // message and nothing is searched.
    void btnbuscarClick();

    // What a host does: fills "Proyecto" and "Cliente", searches and shows
    // the panel above its siblings.
    void muestra(const QString &proyecto, const QString &cliente);

private:
    std::unique_ptr<Ui::FrameHistorico> ui_;
    HistoricoFacturas *historico_;
};
