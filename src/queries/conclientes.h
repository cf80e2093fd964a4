#pragma once

#include "client_search.h"

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFConClientes;
}

// "Consulta de Clientes": finds clients by a part of their code, names,
// surnames, identity number or telephone, and opens from the selected client
// its CRM notes, projects and services, a new project, a new service or a
// new client. It never writes.
class TFConClientes : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConClientes(QWidget *parent = nullptr);
    ~TFConClientes() override;

    void buscar(); // the search, as the radio items and the search box run it
    ClientSearchBy busqueda() const;

    // The buttons.
    void BitBtn1Click();     // "Ver CRM"
    void BitBtn2Click();     // "Ver Proyectos"
    void btnImprimirClick(); // "Ver Servicios"
    void Button1Click();     // "Nuevo Proyecto"
    void Button2Click();     // "Nuevo Servicio"
    void Button3Click();     // "Nuevo Cliente"

    Ui::TFConClientes &ui() const { return *ui_; }
    Dataset &qryBuscar() { return qryBuscar_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    // Hands the selected client over and opens the window; on an empty list
    // it says so and opens nothing.
    void abreConCliente(const QString &className);
    void abre(const QString &className);

    std::unique_ptr<Ui::TFConClientes> ui_;
    Dataset qryBuscar_;
};
