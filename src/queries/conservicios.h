#pragma once

#include "service_queries.h"

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFConServicios;
}

// "Consulta de Servicios": the service requests that match the criteria,
// the details of the selected one, and its technician's comment printed on a
// half-letter form. Read-only.
class TFConServicios : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConServicios(QWidget *parent = nullptr);
    ~TFConServicios() override;

    void FormActivate() override;

    void btnImprimirClick(); // "Buscar"
    void BitBtn1Click();     // "Limpiar"
    void BitBtn2Click();     // "Comentario"

    ServiceCriteria criteria() const;
    Ui::TFConServicios &ui() const { return *ui_; }
    Dataset &qryImprimir() { return qryImprimir_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void muestraDetalle();

    std::unique_ptr<Ui::TFConServicios> ui_;
    Dataset qryImprimir_;
};
