#pragma once

#include "board/phase_board.h"

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

class GridRows;
class QLineEdit;
class TFrameHistorico;
namespace Ui {
class TFpromultifuncion;
}

// "MultiFunción": the phase board. It lists the open phases that match its
// criteria, coloured by how they stand against their plan, and starts,
// stops and finishes them (double click, the stop button, or a scanned
// project number); its third page keeps the materials of the selected phase.
class TFpromultifuncion : public MdiForm
{
    Q_OBJECT
public:
    explicit TFpromultifuncion(QWidget *parent = nullptr);
    ~TFpromultifuncion() override;

    void FormActivate() override;

    // The handlers, as the buttons and the grid run them.
    void btnImprimirClick(); // "Buscar"
    void BitBtn1Click();     // "Limpiar"
    void GridDblClick();
    void BitBtn3Click(); // stop
    void editordenExit();
    void btn1Click(); // "Ver Histórico"
    void btnServicioClick(); // "Agregar Comenario"
    void BitBtn2Click(); // "Ver Comentario": the selected project's services

    Ui::TFpromultifuncion &ui() const { return *ui_; }
    const PhaseBoardList &rows() const { return rows_; }
    Dataset &materiales() { return *materiales_; }
    TFrameHistorico &FrameHistorico1() const { return *FrameHistorico1_; }

protected:
    // The material line being typed is left when the window closes: posted
    // as leaving the materials page posts it, without a question.
    QList<Dataset *> editedDatasets() const override { return {}; }
    bool saveOrDropHeldChanges() override { return dejaMateriales(); }
    void FormClose(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leeConfiguracion();
    void muestraFila(int row, const PhaseBoardRow &values);
    void vaciaGrid();
    int filaActual() const;
    void inicia(int row);
    void detiene(int row);
    void termina(int row);
    void avisaCliente(const PhaseBoardRow &row);
    void PageControl1Change(int index);
    void cargaMateriales();
    bool dejaMateriales();
    void calculaMaterial(const QString &field);

    std::unique_ptr<Ui::TFpromultifuncion> ui_;
    TFrameHistorico *FrameHistorico1_; // lies over the board, hidden until asked for
    PhaseBoardList rows_;
    std::unique_ptr<GridRows> shown_; // rows_ as the grid reads them
    QString gsEmail_;
    QString gsHostEmail_;
    QString gsPasswordEmail_;
    int giPuerto_ = 0;
    bool aConfirmar_ = false;
    bool abierta_ = false; // the activation that opened the window is over
    std::unique_ptr<Dataset> materiales_; // the lines of the phase the third page shows
    Dataset articulos_;
};
