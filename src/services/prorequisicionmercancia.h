#pragma once

#include "requisition_document.h"

#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFProRequisicionMercancia;
}

// "Requisición de Materiales": enters, loads, saves and prints material
// requisitions. Opened from the menu (a new requisition), from a service
// request (a new requisition with the request's materials) or from the
// requisition query (that requisition, for reading only). What an opener
// hands over is taken once, on the activation that follows; coming back to
// the window later keeps what is on it.
class TFProRequisicionMercancia : public MdiForm
{
    Q_OBJECT
public:
    explicit TFProRequisicionMercancia(QWidget *parent = nullptr);
    ~TFProRequisicionMercancia() override;

    Ui::TFProRequisicionMercancia &ui() { return *ui_; }

    void FormActivate() override;
    void btnGrabarClick();
    void btnImprimirClick();
    void btnLimpiarClick();
    void sgDetalleEnter();

protected:
    void FormClose(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A requisition changed and not saved asks "¿Desea guardar los cambios?"
    // before it is left (the window closed, another one loaded).
    bool saveOrDropHeldChanges() override;

private:
    void editTdo_codigoExit();
    bool editrem_codigoExit();
    void editalm_codigoExit();
    bool editcodigo_projectoExit();
    void editcodigo_clienteExit();
    void edittdo_codigo_servicioExit();
    void articuloExit(int row);
    void desdeSolicitud(const QString &tipo, int numero);
    // The stored requisition of the type and number in the boxes; throws
    // "Transacción no encontrada." when there is none.
    Requisition busca(RequisitionRead &read) const;
    void muestra(const Requisition &r, const RequisitionRead &read);
    // Saves what the window shows; false when the save was refused (said).
    bool graba();
    void llenaRejilla(const QList<RequisitionLine> &lines);
    QList<RequisitionLine> lineas() const;
    void muestraBotones(bool visibles);
    // What the clerk can change and save, but the type and number that name
    // the requisition: compared with what was loaded, saved or cleared last.
    QStringList contenido() const;
    // What the window shows now is loaded, saved or cleared: nothing unsaved.
    void asentado();
    bool hayCambios() const;

    std::unique_ptr<Ui::TFProRequisicionMercancia> ui_;
    bool llenando_ = false;
    RequisitionRead leida_; // the requisition loaded or saved last
    bool soloLectura_ = false; // opened from the requisition query: no "Grabar", no "Imprimir"
    QStringList asentado_;     // contenido() when nothing was unsaved
    QString tipoAsentado_;     // the key of the requisition shown, as loaded or saved
    QString numeroAsentado_;
    // The article codes the clerk typed whose article is still to look up.
};
