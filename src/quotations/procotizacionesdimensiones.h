#pragma once

#include "quotations/quotation_document.h"
#include "quotations/quotation_lines.h"

#include "platform/widgets/mdiform.h"
#include "platform/widgets/pendingcells.h"

#include <memory>

class QLineEdit;
namespace report {
class TableRows;
}
namespace Ui {
class TFProCotizacionesDimensiones;
}

// "Cotizaciones": a quotation priced by dimensions. The header names the
// client, seller, terms, warehouse and currency; each grid row is priced
// from its article as the user leaves its cells; "Grabar" saves the header,
// the lines and the attached files together.
class TFProCotizacionesDimensiones : public MdiForm
{
    Q_OBJECT
public:
    explicit TFProCotizacionesDimensiones(QWidget *parent = nullptr);
    ~TFProCotizacionesDimensiones() override;

    void FormActivate() override;

    void btnGrabarClick();
    void btnLimpiarClick();
    void btnsubirClick();
    void btndescargarClick();
    void btnImprimirClick();
    void editTdo_codigoExit();
    bool editcot_codigoExit(); // false: no such quotation
    void editclt_codigoExit();
    // The computation of the cell the cursor leaves.
    void sgDetalleCellLeft(int row, int column);
    void sgDetalleEnter();
    void sgDetalleCtrlDelete();

    Ui::TFProCotizacionesDimensiones &ui() const { return *ui_; }
    QuotationLines &lines() { return *lines_; }

protected:
    void FormClose(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ParametrosDefecto();
    void editven_codigoExit();
    void editcpa_codigoExit();
    void editalm_codigoExit();
    bool editmon_codigoExit(); // false: no such currency
    void fechaExit();
    // Whether the type and number in the boxes are those of the quotation
    // this window loaded or saved last.
    bool showsQuotationRead() const;
    void termsFromHeader();
    // The header's terms read again after the clerk changed one: every line
    // is priced with them when they changed.
    void headerTermsLeft();
    // The computations of the cells the clerk changed and has not left yet.
    void readRow(int row);
    void showRow(int row);
    void showTotals();
    void showDocument(const QuotationDocument &document);
    QuotationDocument document() const;

    std::unique_ptr<Ui::TFProCotizacionesDimensiones> ui_;
    std::unique_ptr<QuotationCatalog> catalog_;
    std::unique_ptr<QuotationLines> lines_;
    QVector<QuotationAttachment> attachments_;
    bool preciosConItbis_ = false;
    QString agruparLinea_;
    bool clientePagaItbis_ = true;
    QString clienteLlenado_; // the client whose data fills the boxes
    QuotationRead guardada_; // the quotation this window saved or loaded last (number 0: none)
    bool refilling_ = false;
    bool filling_ = false;   // the window itself fills its boxes
    bool sinGrabar_ = false; // changes on screen that are not saved
    // The cells whose computation waits for the clerk to leave them.
    PendingCells *pendingCells_ = nullptr;
    std::shared_ptr<report::TableRows> printed_; // the quotation printed last
    bool printedGrouped_ = false;
};
