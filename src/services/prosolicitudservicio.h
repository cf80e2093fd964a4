#pragma once

#include "service_request.h"

#include "data/window_lookups.h"
#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFProSolicitudServicio;
}
class Binder;

// "Solicitud de Servicio": service requests entered, looked up, edited and
// printed one at a time; configured for administration, "Administracion de
// Servicios", where a supervisor corrects any stored request, its status
// included. The request and its rules live in ServiceRequestEditor; the
// window binds controls to it and prints the request sheet.
class TFProSolicitudServicio : public MdiForm
{
    Q_OBJECT
public:
    enum class Modo { Entrada, Administracion };

    explicit TFProSolicitudServicio(Modo modo = Modo::Entrada, QWidget *parent = nullptr);
    ~TFProSolicitudServicio() override;

    ServiceRequestEditor &editor() { return *editor_; }
    Ui::TFProSolicitudServicio &ui() { return *ui_; }
    bool searching() const;

    void FormActivate() override;
    void btnBuscarClick();
    // "Imprimir": the current request's sheet in the preview.
    void btnImprimirClick();
    // "Imprimir/Limpiar": prints, then starts a new request.
    void BitBtn2Click();
    // "Generar Requisición": hands the request over to the requisition window.
    void BitBtn1Click();

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void tipoSale();
    void aplicaTipo(const ServiceRequestEditor::TypeRules &rules);
    void projectoSale();
    void clienteSale();
    void alMover();
    void ajustaControles();
    void terminaBusqueda();
    bool editcodigoExit();
    void setEditable(QWidget *control, bool editable);

    Modo modo_;
    std::unique_ptr<Ui::TFProSolicitudServicio> ui_;
    ServiceRequestEditor *editor_;
    Binder *binder_;
    WindowLookups listas_;
};
