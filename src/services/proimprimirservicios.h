#pragma once

#include "service_batch.h"

#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFproimprimirservicios;
}

// "Imprimir Servicios": the request sheets of every request the criteria
// pick, one after another in the preview or straight to the default printer.
class TFproimprimirservicios : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFproimprimirservicios(QWidget *parent = nullptr);
    ~TFproimprimirservicios() override;

    Ui::TFproimprimirservicios &ui() { return *ui_; }
    ServiceBatchCriteria criteria() const;

protected:
    void btnImprimirClick() override;

private:
    std::unique_ptr<Ui::TFproimprimirservicios> ui_;
};
