#pragma once

#include "reports/quotations/quotation_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFRepCotizaciones;
}

// "Reporte de Cotizaciones": the company's quotations, one line each, with
// their article lines, or by concept.
class TFRepCotizaciones : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFRepCotizaciones(QWidget *parent = nullptr);
    ~TFRepCotizaciones() override;

    QuotationCriteria criteria() const;
    // Becoming the active window puts the session location back.
    void FormActivate() override;

protected:
    void btnImprimirClick() override;
    // "Limpiar" only puts the state back to "Todas".
    void btnLimpiarClick() override;

private:
    std::unique_ptr<Ui::TFRepCotizaciones> ui;
};
