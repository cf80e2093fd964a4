#pragma once

#include "reports/inventory_transactions/inventory_transactions_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFRepTransaccionesInventario;
}

// "Reporte de Transacciones": the inventory entries and exits.
class TFRepTransaccionesInventario : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFRepTransaccionesInventario(QWidget *parent = nullptr);
    ~TFRepTransaccionesInventario() override;

    InventoryTransactionsCriteria criteria() const;

protected:
    void btnImprimirClick() override;
    // The session location, described; the document type takes the focus.
    void defaults() override;

private:
    std::unique_ptr<Ui::TFRepTransaccionesInventario> ui;
};
