/*
 * Declares the client list window, which owns its generated form through a unique_ptr and
 * overrides the print handler to build and preview the report.
 */
#pragma once

#include "reports/client_list/client_list_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFCxcRepClientes;
}

// "Reporte de Clientes": the company's clients, one line each.
class TFCxcRepClientes : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFCxcRepClientes(QWidget *parent = nullptr);
    ~TFCxcRepClientes() override;

    ClientListCriteria criteria() const;

protected:
    void btnImprimirClick() override;

private:
    std::unique_ptr<Ui::TFCxcRepClientes> ui;
};
