#pragma once

#include "board/phase_board.h"

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

class MonitorRows;
class TFrameHistorico;
namespace Ui {
class TFConMonitoreoFases;
}

// "Monitoreo de Fases por Proyectos": the phases that match the criteria,
// coloured by how they stand against their plan, with the materials of the
// selected phase. Read-only. While it is open the main window's hook keeps
// its clock running and searches again every three minutes of the hour
// (refresh()).
class TFConMonitoreoFases : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConMonitoreoFases(QWidget *parent = nullptr);
    ~TFConMonitoreoFases() override;

    void FormActivate() override;

    // The handlers, as the buttons and the grid run them.
    void btnImprimirClick(); // "Buscar": tells the user when nothing is found
    void BitBtn1Click();     // "Limpiar"
    void GridClick();
    void GridDblClick();
    void btn1Click(); // "Ver Histórico"

    // The hook's refresh: the search again, keeping the selected phase and
    // the page in front, without a message when nothing is found or a
    // criterion is missing. Criteria still being typed (a date or a code
    // that does not read) leave the list, the selection and the focus as
    // they are. Nothing until the window has finished opening: its own
    // first search, with its criteria filled, comes first.
    void refresh();
    // The hook writes the time here.
    void setClock(const QString &time);

    Ui::TFConMonitoreoFases &ui() const { return *ui_; }
    const PhaseBoardList &rows() const { return rows_; }
    Dataset &materiales() { return materiales_; }
    TFrameHistorico &FrameHistorico1() const { return *FrameHistorico1_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    enum class Mode { Buscar, Refresco };
    void search(Mode mode);
    PhaseBoardList listed() const;
    void muestra(PhaseBoardList rows);
    void vaciaGrid();
    int filaActual() const;
    void PageControl1Change(int index);
    void cargaMateriales();

    std::unique_ptr<Ui::TFConMonitoreoFases> ui_;
    TFrameHistorico *FrameHistorico1_;
    PhaseBoardList rows_;
    std::unique_ptr<MonitorRows> shown_; // rows_ as the grid reads them
    Dataset materiales_;
    bool opened_ = false; // the first activation, with its search, is over
};
