#pragma once

#include "service_process.h"

#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFproProcesoSolicitudes;
}

// The service request process windows: authorization, cancellation,
// annulment and closing, one window configured by its member. The criteria
// page searches the requests in the member's statuses; the results page
// lists them with a selection sign ("#") that a double click, entering the
// grid or "Seleccionar Todo" sets and clears; the action button changes the
// selected ones after two questions.
class TFproProcesoSolicitudes : public MdiForm
{
    Q_OBJECT
public:
    explicit TFproProcesoSolicitudes(ServiceProcessKind kind, QWidget *parent = nullptr);
    ~TFproProcesoSolicitudes() override;

    const ServiceProcessMember &member() const { return member_; }
    Ui::TFproProcesoSolicitudes &ui() { return *ui_; }

    void FormActivate() override;
    void btnBuscarClick();
    void btnActualizarClick();
    void sgTransaccionesDblClick();
    void cbSeleccionarClick();

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void edittdo_codigoExit();
    void editcodigo_projectoExit();
    void editclt_codigoExit();
    void tecnicoCambia(int row);
    void muestraFilas(const ServiceSearchResult &result);
    void permiteEscribir();
    QList<QStringList> filas() const;

    std::unique_ptr<Ui::TFproProcesoSolicitudes> ui_;
    const ServiceProcessMember &member_;
    bool llenando_ = false;
    // Each grid row's request as the search read it, row by row.
    QList<QList<QVariant>> leidas_;
};
