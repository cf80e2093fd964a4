#pragma once

#include "project_monitor.h"

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFConMonitoreoProyectos;
}

// "Consulta de Monitoreo de Proyectos": the projects that match the
// criteria and, for the project under the cursor, its phases and its service
// requests, with the details of the request under the cursor. Read-only.
class TFConMonitoreoProyectos : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConMonitoreoProyectos(QWidget *parent = nullptr);
    ~TFConMonitoreoProyectos() override;

    void FormActivate() override;

    void btnImprimirClick(); // "Buscar"
    void BitBtn1Click();     // "Limpiar"
    void btnFasesClick();    // "Mostrar Fases" / "Mostrar Proyectos"
    void btnCRMClick();      // "Mostrar CRM"

    ProjectMonitorCriteria criteria() const;
    Ui::TFConMonitoreoProyectos &ui() const { return *ui_; }
    Dataset &qryProjectos() { return qryProjectos_; }
    Dataset &qryServicios() { return qryServicios_; }
    Dataset &qryFases() { return qryFases_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void proyectoMovido();
    void servicioMovido();
    void limpiaMemos();

    std::unique_ptr<Ui::TFConMonitoreoProyectos> ui_;
    Dataset qryProjectos_;
    Dataset qryServicios_;
    Dataset qryFases_;
};
