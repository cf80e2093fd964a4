#pragma once

#include "project_process.h"

#include "data/window_lookups.h"
#include "platform/widgets/mdiform.h"

#include <memory>
#include <utility>

namespace Ui {
class TFproProcesoProjectos;
}
class DataGrid;

// The project process windows: planning, authorization, stop, cancellation,
// annulment and closing, one window configured by its member. A search page narrows
// the list to a project or a client; the list page shows the projects in the
// member's statuses (with their phases in planning and authorization) and
// changes them by typing (planning) or by a double click. "Aplicar" and
// "DesHacer" show while the window holds changes not yet applied.
class TFproProcesoProjectos : public MdiForm
{
    Q_OBJECT
public:
    explicit TFproProcesoProjectos(ProjectProcessKind kind, QWidget *parent = nullptr);
    ~TFproProcesoProjectos() override;

    ProjectProcess &proceso() { return *proceso_; }
    Ui::TFproProcesoProjectos &ui() { return *ui_; }

    void FormActivate() override;
    // Its own apply-or-undo question decides what it holds.
    QList<Dataset *> editedDatasets() const override { return {}; }
    void btnBuscarClick();
    void btnAplicarClick();
    void btnDeshacerClick();
    void Button2Click();

protected:
    bool saveOrDropHeldChanges() override;
    void FormClose(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preparaRejillas();
    void cambiaProyecto();
    void muestraBotones(bool visibles);

    std::unique_ptr<Ui::TFproProcesoProjectos> ui_;
    WindowLookups listas_;
    ProjectProcess *proceso_;
    // Closing: the project and phase of the phase last finished here.
    std::pair<int, int> faseTerminada_{0, 0};
};
