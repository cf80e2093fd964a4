#pragma once

#include "requisition_query.h"

#include "platform/widgets/mdiform.h"

#include <memory>
#include <optional>
#include <utility>

namespace Ui {
class TfConRequisiciones;
}

// "Consulta Requisiciones de Mercancías": finds the requisitions of the
// session location, lists one row per requisition, shows the lines of the
// one chosen, and opens it for reading in the requisition window on a
// double click. It never writes.
class TfConRequisiciones : public MdiForm
{
    Q_OBJECT
public:
    explicit TfConRequisiciones(QWidget *parent = nullptr);
    ~TfConRequisiciones() override;

    Ui::TfConRequisiciones &ui() { return *ui_; }

    void btnBuscarClick();
    void btnLimpiarClick();
    // Leaving the list: the detail shows the lines of its current row.
    void sgTransaccionesExit();
    void sgTransaccionesDblClick();

    QString tdocodigo;
    int tricodigo = 0;

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void edittdo_codigoExit();
    void editcodigo_clienteExit();
    void editart_codigoExit();
    void muestraDetalle(const QList<RequisitionQueryLine> &lines);
    void ajustaTamano();

    std::unique_ptr<Ui::TfConRequisiciones> ui_;
    RequisitionQueryResult resultado_;
    std::optional<std::pair<QString, int>> detalleDe_; // the requisition whose lines the detail shows
};
