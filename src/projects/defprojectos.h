#pragma once

#include "project_editor.h"

#include "data/datamodulo.h"
#include "platform/widgets/mdiform.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace Ui {
class TFdefprojectos;
}
class Binder;
class DataGrid;
class TFrameFacturasPendientes;

// "Creación de Orden/Projectos" and, configured for administration,
// "Administración de Orden/Projectos": a project's general data, its phases,
// the activities, materials, services and other costs of the current phase
// and (administration) the project's articles. The rows and their rules live
// in ProjectEditor; the window binds controls to them and prints.
class TFdefprojectos : public MdiForm
{
    Q_OBJECT
public:
    enum class Modo { Creacion, Administracion };

    explicit TFdefprojectos(Modo modo = Modo::Creacion, QWidget *parent = nullptr);
    ~TFdefprojectos() override;

    ProjectEditor &editor() { return *editor_; }
    Ui::TFdefprojectos &ui() { return *ui_; }
    // The client's pending invoices, shown when the user declines to go on
    // with that client; none in the administration window.
    TFrameFacturasPendientes *FrameFacturasPendientes1 = nullptr;

    void FormActivate() override;
    // "Imprimir" in the chosen format.
    void btnImprimirClick();

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void preparaRejillas();
    void btnBuscarClick();
    bool buscaProjecto();
    bool clienteSale();
    bool cotizacionSale();
    void habilitaFases();
    void focoCambia(QWidget *antes, QWidget *ahora);
    Dataset *lista(LookupList which);

    Modo modo_;
    std::unique_ptr<Ui::TFdefprojectos> ui_;
    ProjectEditor *editor_;
    Binder *binder_;
    std::vector<std::unique_ptr<Dataset>> listas_;
    std::vector<std::pair<DataGrid *, Dataset *>> rejillas_;
    // The control of this window the focus was last in: the focus coming
    // back to it (a message box closed, the window active again) is no move.
    QPointer<QWidget> ultimoFoco_;
    // The quotation number in the box is the one the project was read with,
    // its quotation still to be imported; the clerk has not typed over it.
    bool cotizacionLeida_ = false;
};
