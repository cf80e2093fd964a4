/*
 * A quotation window whose lines are priced by their dimensions: header boxes for document type,
 * number, client, seller, payment terms, warehouse, currency, date and discount, over a grid of
 * article lines. A cell the clerk leaves is read into the QuotationLines model by readRow, priced
 * through lines_->leave, and written back by showRow and showTotals. Header changes reach the
 * model as PricingTerms through termsFromHeader, and headerTermsLeft reprices every row when those
 * terms differ. The flags filling_ and refilling_ mark the window's own writes, so those writes
 * neither set sinGrabar_ nor trigger cell computations. guardada_ holds the quotation last loaded
 * or saved, which drives reloading, saving, attachments and the unsaved-change check before
 * printing.
 */
#include "quotations/procotizacionesdimensiones.h"
#include "quotations/quotation_print.h"
#include "ui_procotizacionesdimensiones.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/number_parsing.h"
#include "data/lookups.h"
#include "data/module_parameters.h"
#include "platform/numbertext.h"
#include "data/rates.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/fieldrules.h"
#include "platform/widgets/flushtyping.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "lookup/consultaestandar.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The grid has 23 columns. Only the first nine have titles and are visible. The rest hold a line's
// computed fields as showRow writes them, with the comment in column 22.
constexpr int Columns = 23;
// readRow also passes these titles to typedNumber to name a refused number cell, so each index
// must match its grid column.
const QStringList Titles = {QStringLiteral("Artículo"), QStringLiteral("Descripción del Artículo"), QStringLiteral("UNM"),
                            QStringLiteral("Unidades"), QStringLiteral("Ancho"), QStringLiteral("Largo"),
                            QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Total")};
// Money formats line amounts and the currency rate. Totals has wider grouping and is used for the
// footer totals.
const QString Money = QStringLiteral("###,##0.00");
const QString Totals = QStringLiteral("###,###,##0.00");

// Text for the unit and dimension cells and the hidden columns, which use no money pattern.
QString plain(double value)
{
    return NumberText::format(value, QString());
}

// Header boxes such as the discount and rate are parsed through ValorNumerico. An unparsable text
// gives whatever that function returns, not an exception.
double numberIn(const QString &text)
{
    return ValorNumerico(text);
}

} // namespace

// lines_ is built over *catalog_, so the catalog is created first. The catalog uses the point of
// sale together with the session's company and TpiCodigo.
TFProCotizacionesDimensiones::TFProCotizacionesDimensiones(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFProCotizacionesDimensiones>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FProCotizacionesDimensiones"));
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    catalog_ = std::make_unique<QuotationCatalog>(FDataModulo().puntoventa(), session().CiaCodigo,
                                                  session().TpiCodigo);
    lines_ = std::make_unique<QuotationLines>(*catalog_);

    // These boxes are marked as lookup-capable, so a lookup can fill them.
    for (QLineEdit *box : {u.editTdo_codigo, u.editclt_codigo, u.editven_codigo, u.asesven_codigo, u.editcpa_codigo,
                           u.editalm_codigo, u.editmon_codigo, u.editmon_tasa, u.editcoc_codigo}) {
        Controls::setTag(box, Controls::LookupTag);
        Controls::setLookupCapable(box);
    }
    StringGrid *grid = u.sgDetalle;
    QStringList titles = Titles;
    // The titles are padded with empty strings so setTitles gets one title for each of the 23
    // columns.
    while (titles.size() < Columns)
        titles << QString();
    grid->setTitles(titles);
    grid->setEditable(true);
    // The grid starts with one row. readRow grows the line vector to match whatever row it reads.
    grid->setRowCount(1);
    // Every visible column, price and total included, fits the window's width.
    const int widths[] = {90, 260, 55, 75, 75, 75, 75, 95, 105};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c]);
    // Columns 9 to 22 are data the clerk never edits directly.
    for (int c = 9; c < Columns; ++c)
        grid->setColumnHidden(c, true);
    // Only Cantidad, Precio and Total are right-aligned. Unidades, Ancho and Largo keep the
    // default alignment.
    for (int c : {6, 7, 8})
        grid->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Controls::setTag(grid, Controls::LookupTag);
    Controls::setLookupCapable(grid);
    // Enter inside a cell editor goes through the same guarded sgDetalleEnter as the key filter,
    // so both paths show refusals the same way.
    grid->setItemDelegate(new EnterMovesDelegate(grid, [this] { guarded([this] { sgDetalleEnter(); }); }));
    // The filter handles Enter and Ctrl+Delete when no editor is open; see eventFilter.
    grid->installEventFilter(this);
    // A cell left after the clerk changed it (typed, or chose in a lookup)
    // runs its computation once; a cell passed through runs nothing.
    // A refusal (a number cell holding no number) is checked again when left.
    pendingCells_ = new PendingCells(*grid, [this] { return filling_ || refilling_; },
                                     [this](int row, int column) { sgDetalleCellLeft(row, column); });
    // A click forgets the remembered article and unit, then remembers the one under the click.
    // Column 2 sets the grid lookup to search units; every other column searches articles.
    connect(grid, &StringGrid::cellClicked, this, [this](int row, int column) {
        lines_->articuloRecordado.clear();
        lines_->unidadRecordada.clear();
        {
            const QScopedValueRollback<bool> filling(filling_, true);
            // Shows the clicked row's comment from hidden column 22. filling_ keeps this write
            // from counting as a change or from storing the text into the row.
            ui_->editdco_comentario->setText(ui_->sgDetalle->cell(22, row));
        }
        if (column == 2) {
            lines_->unidadRecordada = ui_->sgDetalle->cell(2, row);
            session().CampoBusquedaGrid = QStringLiteral("unm_codigo");
        } else {
            lines_->articuloRecordado = ui_->sgDetalle->cell(0, row);
            session().CampoBusquedaGrid = QStringLiteral("art_codigo");
        }
    });

    // A rule that throws refuses the box's value: the message is shown and
    // the focus stays in the box.
    const auto onExit = [this](QLineEdit *box, std::function<void()> handler) { onLeave(box, this, handler); };
    onExit(u.editTdo_codigo, [this] { editTdo_codigoExit(); });
    // A quotation is its type and number: another type left in the type box
    // makes the number on screen another quotation's, loaded when the number
    // is left. What is typed on the way (a letter erased and typed again)
    // changes nothing: the quotation read stays the one shown until a load,
    // a save or "Limpiar" replaces it.
    onLeave({u.editcot_codigo}, {u.editTdo_codigo}, this, [this] { return editcot_codigoExit(); });
    onExit(u.editclt_codigo, [this] { editclt_codigoExit(); });
    onExit(u.editven_codigo, [this] { editven_codigoExit(); });
    onExit(u.editcpa_codigo, [this] { editcpa_codigoExit(); });
    onExit(u.editalm_codigo, [this] { editalm_codigoExit(); });
    // The currency's rate is the one of the quotation's date.
    onLeave({u.editmon_codigo}, {u.editcot_fecha}, this, [this] { return editmon_codigoExit(); });
    // acceptWholeDates makes the date box take only a complete date, showing "Fecha no válida."
    // otherwise.
    acceptWholeDates(u.editcot_fecha, QStringLiteral("Fecha no válida."));
    onExit(u.editcot_fecha, [this] { fechaExit(); });
    // The discount box reuses fechaExit: it checks the date, then runs headerTermsLeft, which
    // picks up the new discount and reprices the lines.
    onExit(u.editcot_porciento_descuento, [this] { fechaExit(); });
    // Leaving the comment box stores its text in the current row's line and in column 22. When the
    // cursor is on a row with no line yet, nothing is stored.
    onExit(u.editdco_comentario, [this] {
        const int row = ui_->sgDetalle->currentRow();
        if (row >= 0 && row < lines_->lines().size()) {
            lines_->lines()[row].comentario = ui_->editdco_comentario->text();
            ui_->sgDetalle->setCell(22, row, ui_->editdco_comentario->text());
        }
    });
    // What the user changes on screen (typed, or chosen in a lookup) until it
    // is saved, loaded over or cleared; the window's own filling is no change.
    const auto changed = [this] {
        if (!filling_ && !refilling_)
            sinGrabar_ = true;
    };
    // Only editable boxes count as changes. The type and number boxes are left out because
    // changing them selects another quotation rather than editing this one.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (!box->isReadOnly() && box != u.editTdo_codigo && box != u.editcot_codigo)
            connect(box, &QLineEdit::textChanged, this, changed);
    connect(u.editcot_concepto, &QPlainTextEdit::textChanged, this, changed);
    connect(u.rbDetalle, &QRadioButton::toggled, this, changed);
    connect(grid, &StringGrid::cellChanged, this, changed);
    connect(u.btnGrabar, &QPushButton::clicked, this, [this] { guarded([this] { btnGrabarClick(); }); });
    connect(u.btnLimpiar, &QPushButton::clicked, this, [this] { guarded([this] { btnLimpiarClick(); }); });
    connect(u.btnsubir, &QPushButton::clicked, this, [this] { guarded([this] { btnsubirClick(); }); });
    connect(u.btndescargar, &QPushButton::clicked, this, [this] { guarded([this] { btndescargarClick(); }); });
    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });

    // Everything filled during construction (today's date, zero totals, module defaults) is the
    // window's own filling, not a change.
    const QScopedValueRollback<bool> filling(filling_, true);
    u.editcot_fecha->setText(dateText(Clock::today()));
    showTotals();
    ParametrosDefecto();
}

TFProCotizacionesDimensiones::~TFProCotizacionesDimensiones() = default;

void TFProCotizacionesDimensiones::ParametrosDefecto()
{
    // Reads the FAC module parameters. If none are found, the boxes and both flags keep what they
    // had.
    const std::unique_ptr<Dataset> fac = AbreParametrosModulo(QStringLiteral("FAC"));
    if (fac->isEmpty())
        return;
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    u.editclt_codigo->setText(fac->text(QStringLiteral("par_clt_codigo")));
    u.editven_codigo->setText(fac->text(QStringLiteral("par_ven_codigo")));
    u.editcpa_codigo->setText(fac->text(QStringLiteral("par_cpa_codigo")));
    u.editalm_codigo->setText(fac->text(QStringLiteral("par_alm_codigo")));
    // Prices include ITBIS only when the parameter is exactly "S" after trimming.
    preciosConItbis_ = fac->text(QStringLiteral("par_transparentar_itbis")).trimmed() == u"S";
    // Kept as raw text; btnImprimirClick compares it with "S" each time it prints.
    agruparLinea_ = fac->text(QStringLiteral("par_agrupar_ct_linea"));
}

void TFProCotizacionesDimensiones::FormActivate()
{
    // Each activation re-runs the four describing exits under filling_, so descriptions refresh
    // without marking the quotation changed. editclt_codigoExit skips a client already filled, so
    // typed client data survives.
    MdiForm::FormActivate();
    session().FormaActiva = QStringLiteral("FProCotizaciones");
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    const QScopedValueRollback<bool> filling(filling_, true);
    editclt_codigoExit();
    editven_codigoExit();
    editcpa_codigoExit();
    editalm_codigoExit();
    for (QLineEdit *box : {u.editclt_codigo, u.editven_codigo, u.editcpa_codigo, u.editalm_codigo})
        LeaveNotice::settle(box); // acted on: leaving them looks up nothing again
    // In view mode (ConsultaRequisicion) the price checkbox, save and print are hidden. The
    // document type and number passed through the session are then loaded as if typed.
    const bool vista = session().ConsultaRequisicion;
    for (QWidget *w : {static_cast<QWidget *>(u.cbPrecio), static_cast<QWidget *>(u.btnGrabar),
                       static_cast<QWidget *>(u.btnImprimir)})
        w->setVisible(!vista);
    if (vista) {
        u.editTdo_codigo->setText(session().TipoDocumentoTraspaso);
        u.editcot_codigo->setText(QString::number(session().NumeroDocumentoTraspaso));
        editTdo_codigoExit();
        editcot_codigoExit();
    }
}

// Clears the session values that FormActivate and the grid lookup read, so the next window opened
// does not inherit view mode or the passed document.
void TFProCotizacionesDimensiones::FormClose(QCloseEvent *)
{
    Session &s = session();
    s.ConsultaRequisicion = false;
    s.FormaActiva.clear();
    s.ContextoBusqueda.clear();
    s.TipoDocumentoTraspaso.clear();
    s.NumeroDocumentoTraspaso = 0;
}

// The client's name, address, telephone and discount fill the boxes when
// the client changes; coming back to the window keeps what the user typed.
void TFProCotizacionesDimensiones::editclt_codigoExit()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    // An empty client means ITBIS is charged and no client is remembered. The terms are still
    // refreshed, so lines reprice if that flag changed.
    const QString codigo = u.editclt_codigo->text().trimmed();
    if (codigo.isEmpty()) {
        clientePagaItbis_ = true;
        clienteLlenado_.clear();
        headerTermsLeft();
        return;
    }
    // Leaving the box with the client already filled does nothing more. This keeps any name,
    // address or discount the clerk changed by hand.
    if (codigo == clienteLlenado_)
        return;
    QSqlRecord fila;
    const QString nombre = BuscaCliente(codigo, &fila);
    clienteLlenado_ = codigo;
    u.editclt_nombres->setText(nombre);
    u.editclt_nombres->setCursorPosition(0);
    u.editclt_direccion->setText(fila.value(QStringLiteral("clt_direccion")).toString());
    u.editclt_telefono->setText(fila.value(QStringLiteral("clt_telefono")).toString());
    clientePagaItbis_ = fila.value(QStringLiteral("clt_paga_itbis")).toString().trimmed() == u"S";
    // The client's stored discount replaces the box's text, for example 5 becomes "5.00".
    // headerTermsLeft then reads it into the terms.
    u.editcot_porciento_descuento->setText(NumberText::format(fila.value(QStringLiteral("clt_descuento")).toDouble(),
                                                        QStringLiteral("#0.00")));
    headerTermsLeft();
}

void TFProCotizacionesDimensiones::editven_codigoExit()
{
    // The seller's description goes to editvendedor. The payment-term and warehouse exits below
    // follow the same pattern with their own kinds and description boxes.
    describeNow(ui_->editven_codigo, ui_->editvendedor, describer(CodeKind::Vendedor));
}

void TFProCotizacionesDimensiones::editcpa_codigoExit()
{
    describeNow(ui_->editcpa_codigo, ui_->editcondicionpago, describer(CodeKind::CondicionPago));
}

void TFProCotizacionesDimensiones::editalm_codigoExit()
{
    describeNow(ui_->editalm_codigo, ui_->editAlmacen, describer(CodeKind::Almacen));
}

// Returns false to keep the focus in the box when the currency does not exist. An empty code is
// accepted and leaves the rate alone.
bool TFProCotizacionesDimensiones::editmon_codigoExit()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    const QString codigo = u.editmon_codigo->text().trimmed();
    if (codigo.isEmpty())
        return true;
    if (!currencyExists(codigo)) {
        showInformation(QStringLiteral("Esta moneda no existe."));
        u.editmon_codigo->setFocus();
        return false;
    }
    // The rate converts this currency to the session's currency at the date text on screen, which
    // is why the date box is this box's dependency.
    u.editmon_tasa->setText(
        NumberText::format(TasaConversion(codigo, session().MonCodigo, u.editcot_fecha->text()), Money));
    return true;
}

void TFProCotizacionesDimensiones::fechaExit()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    // An empty date is accepted here; saving refuses it. A text that dateFromText cannot convert
    // becomes a UserError with the focus back on the date.
    if (!u.editcot_fecha->text().trimmed().isEmpty()) {
        try {
            dateFromText(u.editcot_fecha->text().trimmed());
        } catch (const ConversionError &) {
            u.editcot_fecha->setFocus();
            throw UserError(QStringLiteral("Fecha no válida."));
        }
    }
    headerTermsLeft();
}

void TFProCotizacionesDimensiones::termsFromHeader()
{
    // Copies the company tax rate, the ITBIS-in-price parameter, the NCF flag, the client's ITBIS
    // flag and the typed discount into the model's terms.
    PricingTerms &t = lines_->terms;
    t.tasaItbis = session().CiaItbis;
    t.preciosConItbis = preciosConItbis_;
    t.emiteNcf = session().LocIndNcf;
    t.clientePagaItbis = clientePagaItbis_;
    t.porcientoDescuento = numberIn(ui_->editcot_porciento_descuento->text());
    // The price kind goes to lines_->detalle, outside PricingTerms, so headerTermsLeft's
    // comparison does not see it.
    lines_->detalle = ui_->rbDetalle->isChecked();
}

void TFProCotizacionesDimensiones::headerTermsLeft()
{
    const PricingTerms before = lines_->terms;
    termsFromHeader();
    // Lines are repriced only when a term really differs, for example a discount going from 0.00
    // to 5.00. Leaving a box unchanged recomputes nothing.
    if (before == lines_->terms)
        return;
    lines_->recomputeAll();
    // Bounded by both the line count and the grid's row count, since either can be longer.
    for (int row = 0; row < lines_->lines().size() && row < ui_->sgDetalle->rowCount(); ++row)
        showRow(row);
    showTotals();
}

void TFProCotizacionesDimensiones::editTdo_codigoExit()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    const QString codigo = u.editTdo_codigo->text().trimmed();
    if (codigo.isEmpty()) {
        u.editdocumento->clear();
        return;
    }
    QSqlRecord tipo;
    // The description is shown before the checks, so a refused type still shows its name while the
    // focus returns to the box.
    u.editdocumento->setText(BuscaDocumento(codigo, &tipo));
    // Each refusal puts the focus back on the type box and throws, so only the first matching rule
    // is reported.
    const auto refuse = [&](const QString &message) {
        u.editTdo_codigo->setFocus();
        throw UserError(message);
    };
    if (tipo.value(QStringLiteral("tdo_tipo")).toString().trimmed() == u"CO")
        refuse(QStringLiteral("Este documento no debe ser tipo compra."));
    if (tipo.value(QStringLiteral("tdo_afecta_existencia")).toString().trimmed() == u"S")
        refuse(QStringLiteral("Este documento no debe afectar la existencia de artículos."));
    if (tipo.value(QStringLiteral("tdo_afecta_cxc")).toString().trimmed() == u"S")
        refuse(QStringLiteral("Este documento no debe afectar Cuentas por Cobrar."));
    if (tipo.value(QStringLiteral("tdo_afecta_costo")).toString().trimmed() == u"S")
        refuse(QStringLiteral("Este documento no debe afectar Costos."));
}

// The texts of a row into its line, before the line is computed.
void TFProCotizacionesDimensiones::readRow(int row)
{
    StringGrid *g = ui_->sgDetalle;
    QVector<QuotationLine> &lines = lines_->lines();
    while (lines.size() <= row)
        lines.append(QuotationLine{});
    // A number cell holding anything but a number is refused, and the
    // cursor goes back to it with what was typed.
    const auto number = [&](int column) {
        try {
            // An empty cell gives an empty optional, taken as 0. A text that is not a number
            // throws UserError.
            return typedNumber(Titles[column], g->cell(column, row)).value_or(0);
        } catch (const UserError &) {
            const bool wasRefilling = refilling_;
            // The move back to the refused cell is the window's own, so no pending-cell
            // computation runs. The previous flag value is restored because readRow can run while
            // refilling_ is already set.
            refilling_ = true;
            g->setCurrentCell(row, column);
            refilling_ = wasRefilling;
            throw;
        }
    };
    // All five numbers are read before any field is assigned, so a refused cell leaves the whole
    // line as it was.
    const double unidades = number(3);
    const double ancho = number(4);
    const double largo = number(5);
    const double cantidad = number(6);
    const double precio = number(7);
    QuotationLine &l = lines[row];
    l.articulo = g->cell(0, row).trimmed();
    l.descripcion = g->cell(1, row);
    l.unidad = g->cell(2, row).trimmed();
    l.unidades = unidades;
    l.ancho = ancho;
    l.largo = largo;
    l.cantidad = cantidad;
    l.precio = precio;
}

void TFProCotizacionesDimensiones::showRow(int row)
{
    const QuotationLine &l = lines_->lines()[row];
    StringGrid *g = ui_->sgDetalle;
    // Quantity shows four decimals when it does not fit two. For example, 1.125 shows as "1.1250"
    // and 1.5 as "1.50".
    const bool fourDecimals = atScale(l.cantidad, 2) != l.cantidad;
    // A line with no article, no description, no quantity and no price shows all 23 cells empty,
    // so an unused row shows no zeros.
    const bool blank = l.articulo.isEmpty() && l.descripcion.isEmpty() && l.cantidad == 0 && l.precio == 0;
    // The order follows the grid's columns: the nine visible ones, then the hidden computed
    // fields, with the comment last in column 22.
    const QStringList cells = blank ? QStringList(Columns, QString()) : QStringList{l.articulo,
                               l.descripcion,
                               l.unidad,
                               plain(l.unidades),
                               plain(l.ancho),
                               plain(l.largo),
                               NumberText::format(l.cantidad, fourDecimals ? QStringLiteral("###,##0.0000") : Money),
                               NumberText::format(l.precio, Money),
                               NumberText::format(l.total, Money),
                               plain(l.impuesto),
                               l.gravado ? QStringLiteral("S") : QStringLiteral("N"),
                               plain(l.precioSinImpuesto),
                               plain(l.descuento),
                               l.linea,
                               l.sublinea,
                               plain(l.costoUnitario),
                               plain(l.costoTotal),
                               plain(l.factorUnidad),
                               plain(l.pies),
                               plain(l.factorDimension),
                               plain(l.largoArticulo),
                               plain(l.anchoArticulo),
                               l.comentario};
    // The window's own writes must not mark the quotation changed or queue cell computations. The
    // saved flag value is put back so nested callers keep theirs.
    const bool wasRefilling = refilling_;
    refilling_ = true;
    for (int c = 0; c < Columns; ++c)
        g->setCell(c, row, cells[c]);
    refilling_ = wasRefilling;
}

void TFProCotizacionesDimensiones::showTotals()
{
    const QuotationTotals t = lines_->totals();
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    u.totalBruto->setText(NumberText::format(t.bruto, Totals));
    u.totalDescuento->setText(NumberText::format(t.descuento, Totals));
    u.totalSubTotal->setText(NumberText::format(t.subtotal, Totals));
    u.totalImpuesto->setText(NumberText::format(t.impuesto, Totals));
    u.totalNeto->setText(NumberText::format(t.neto, Totals));
}

void TFProCotizacionesDimensiones::sgDetalleCellLeft(int row, int column)
{
    // A row outside the grid can arrive after a row was deleted, and is ignored.
    if (row < 0 || row >= ui_->sgDetalle->rowCount())
        return;
    // The terms and the row's texts are refreshed on every cell leave, so columns that are not
    // computed (such as the description) still reach the line.
    termsFromHeader();
    readRow(row);
    using Column = QuotationLines::Column;
    // Only these columns trigger pricing. The column number is cast straight to
    // QuotationLines::Column, so those enum values follow the grid's column numbers.
    const QList<int> computed = {0, 2, 3, 4, 5, 6, 7, 12};
    if (!computed.contains(column))
        return;
    try {
        // leave returns false when the typed article code is not found, which opens the article
        // lookup for that code.
        if (column == 0 && !lines_->leave(row, Column::Articulo)) {
            // Not found: the lookup offers the articles for the code typed and
            // puts the one chosen into the cell left, which is read again.
            StringGrid *g = ui_->sgDetalle;
            // The cursor is moved to the article cell for the lookup and put back afterwards.
            // refilling_ keeps both moves from running the cell handler again.
            const int backRow = g->currentRow();
            const int backColumn = g->currentColumn();
            refilling_ = true;
            g->setCurrentCell(row, 0);
            session().ControlActivo = g;
            session().ContextoBusqueda = lines_->lines()[row].articulo;
            BuscaGeneral(QStringLiteral("art_codigo"));
            session().ContextoBusqueda.clear();
            g->setCurrentCell(backRow, backColumn);
            refilling_ = false;
            // The lookup may have written the chosen code into the cell, so the row is read again
            // before the article is priced.
            readRow(row);
            lines_->leave(row, Column::Articulo, true);
        } else if (column != 0) {
            lines_->leave(row, static_cast<Column>(column));
        }
    } catch (const UnitRefused &) {
        showRow(row);
        refilling_ = true;
        ui_->sgDetalle->setCurrentCell(row, 2);
        refilling_ = false;
        throw;
    }
    showRow(row);
    showTotals();
}

void TFProCotizacionesDimensiones::sgDetalleEnter()
{
    StringGrid *g = ui_->sgDetalle;
    const int row = g->currentRow();
    const int column = g->currentColumn();
    if (row < 0)
        return;
    // Columns 0 to 6 move right. In the price column (7) the row is checked and the cursor goes to
    // the next row. Enter in column 8 or beyond does nothing.
    if (column < 7) {
        g->setCurrentCell(row, column + 1);
        return;
    }
    if (column == 7) {
        readRow(row);
        // A quantity or price of zero or less is only reported; the cursor still moves on.
        if (lines_->lines()[row].cantidad <= 0)
            showInformation(QStringLiteral("No ha especificado ninguna Cantidad."));
        if (lines_->lines()[row].precio <= 0)
            showInformation(QStringLiteral("No ha especificado ningún precio."));
        // Enter on the last row adds a new empty row to the grid.
        if (row == g->rowCount() - 1)
            g->setRowCount(g->rowCount() + 1);
        g->setCurrentCell(row + 1, 0);
    }
}

void TFProCotizacionesDimensiones::sgDetalleCtrlDelete()
{
    StringGrid *g = ui_->sgDetalle;
    const int row = g->currentRow();
    if (row < 0)
        return;
    // Every other row was read when its cells were left; the rows below
    // move up with their texts, and only the row that takes the deleted
    // one's place is priced and shown again.
    readRow(row);
    lines_->removeRow(row);
    refilling_ = true;
    // The grid always keeps at least one row. When the deleted row is the only one, its pending
    // computation is dropped instead of the row being removed.
    if (g->rowCount() > 1)
        g->removeRow(row);
    else
        pendingCells_->forgetRow(row); // the only row, emptied
    // The row now in the deleted one's place. For example, deleting row 4 of 5 leaves 4 rows, so
    // row 3 is shown and gets the cursor.
    const int replaced = qMin(row, g->rowCount() - 1);
    if (replaced < lines_->lines().size())
        showRow(replaced);
    g->setCurrentCell(replaced, 0);
    refilling_ = false;
    showTotals();
}

bool TFProCotizacionesDimensiones::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->sgDetalle && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter and Return are consumed here, so the grid does not also handle them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { sgDetalleEnter(); });
            return true;
        }
        // The modifiers must be exactly Ctrl; Ctrl+Shift+Delete passes through.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            guarded([this] { sgDetalleCtrlDelete(); });
            return true;
        }
    }
    return MdiForm::eventFilter(watched, event);
}

QuotationDocument TFProCotizacionesDimensiones::document() const
{
    const Ui::TFProCotizacionesDimensiones &u = *ui_;
    QuotationDocument d;
    // An empty or non-integer number box becomes 0 in the key.
    d.key = {session().CiaCodigo, session().LocCodigo, u.editTdo_codigo->text().trimmed(),
             u.editcot_codigo->text().trimmed().toInt()};
    QuotationHeader &h = d.header;
    // dateFromText can throw on a date that is not valid.
    h.fecha = dateFromText(u.editcot_fecha->text().trimmed());
    h.cltCodigo = u.editclt_codigo->text().trimmed();
    h.cltNombres = u.editclt_nombres->text();
    h.cltDireccion = u.editclt_direccion->text();
    h.cltTelefono = u.editclt_telefono->text();
    h.cltContacto = u.editclt_contacto->text();
    h.venCodigo = u.editven_codigo->text().trimmed();
    h.venCodigoAsesor = u.asesven_codigo->text().trimmed();
    h.cpaCodigo = u.editcpa_codigo->text().trimmed();
    h.almCodigo = u.editalm_codigo->text().trimmed();
    h.cocCodigo = u.editcoc_codigo->text().trimmed();
    h.concepto = u.editcot_concepto->toPlainText();
    h.porcientoDescuento = numberIn(u.editcot_porciento_descuento->text());
    h.monCodigo = u.editmon_codigo->text().trimmed();
    h.monTasa = numberIn(u.editmon_tasa->text());
    // '2' for detail prices, '1' for wholesale; showDocument reads the same codes back.
    h.tipoPrecio = u.rbDetalle->isChecked() ? u'2' : u'1';
    h.totales = lines_->totals();
    for (const QuotationLine &l : lines_->lines())
        h.costoTotal = atScale(h.costoTotal + l.costoTotal, 2);
    d.lines = lines_->lines();
    d.attachments = attachments_;
    return d;
}

void TFProCotizacionesDimensiones::btnGrabarClick()
{
    // Any edit still open is committed first. A refusal there stops the save.
    if (!flushTyping(*this))
        return;
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    // Blocking problems throw UserError, which guarded shows. The others show a notice and return.
    // The focus goes to the box, or to focus when given.
    const auto missing = [](QLineEdit *box, const QString &message, bool error, QLineEdit *focus = nullptr) {
        (focus ? focus : box)->setFocus();
        if (error)
            throw UserError(message);
        showInformation(message);
    };
    if (u.editven_codigo->text().trimmed().isEmpty())
        return missing(u.editven_codigo, QStringLiteral("Debe especificar un vendedor"), false);
    if (u.editcpa_codigo->text().trimmed().isEmpty())
        return missing(u.editcpa_codigo, QStringLiteral("Debe especificar una condicion de pago"), false);
    if (u.editTdo_codigo->text().trimmed().isEmpty())
        return missing(u.editTdo_codigo, QStringLiteral("Debe especificar un tipo de documento"), true);
    if (u.editcot_fecha->text().trimmed().isEmpty())
        return missing(u.editcot_fecha, QStringLiteral("Debe especificar una fecha."), true);
    if (u.editmon_codigo->text().trimmed().isEmpty())
        return missing(u.editmon_codigo, QStringLiteral("Debe especificar una moneda."), false);
    // A missing rate puts the focus on the currency box, whose exit fills the rate.
    if (numberIn(u.editmon_tasa->text()) <= 0)
        return missing(u.editmon_tasa, QStringLiteral("Debe especificar una tasa."), false, u.editmon_codigo);
    // An empty number is allowed: the number stored is taken from the saved result and shown in
    // the box.
    const bool typed = !u.editcot_codigo->text().trimmed().isEmpty();
    bool ok = true;
    u.editcot_codigo->text().trimmed().toInt(&ok);
    if (typed && !ok)
        return missing(u.editcot_codigo, QStringLiteral("El número de la cotización debe ser un número entero."), false);

    StringGrid *g = u.sgDetalle;
    // Every grid row is read again so the lines saved match the texts on screen.
    for (int r = 0; r < g->rowCount(); ++r)
        readRow(r);
    try {
        // The quotation last read or saved goes in, and what was saved comes back as the new
        // guardada_.
        guardada_ = saveQuotation(FDataModulo().puntoventa(), document(), session().TpiCodigo, guardada_);
        u.editcot_codigo->setText(QString::number(guardada_.key.cot));
        sinGrabar_ = false;
    } catch (const RowChanged &e) {
        // Another workstation saved or closed it since it was read: the
        // clerk's edit stays on screen.
        showError(e.message());
        return;
    } catch (const UserError &e) {
        showError(QStringLiteral("Proceso Cancelado debido al siguiente mensaje: ") + e.message());
        return;
    }
    showInformation(QStringLiteral("Proceso terminado satisfactoriamente."));
}

bool TFProCotizacionesDimensiones::showsQuotationRead() const
{
    const Ui::TFProCotizacionesDimensiones &u = *ui_;
    bool ok = false;
    const int numero = u.editcot_codigo->text().trimmed().toInt(&ok);
    // True only when a quotation was read or saved and both the integer number and the type on
    // screen match its key.
    return guardada_.key.cot != 0 && ok && numero == guardada_.key.cot
           && u.editTdo_codigo->text().trimmed() == guardada_.key.tdo;
}

bool TFProCotizacionesDimensiones::editcot_codigoExit()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    const QString numero = u.editcot_codigo->text().trimmed();
    // An empty number starts a new quotation, so saving is enabled again.
    if (numero.isEmpty()) {
        u.btnGrabar->setEnabled(true);
        return true;
    }
    if (showsQuotationRead())
        return true; // the quotation on screen
    bool ok = false;
    const int number = numero.toInt(&ok);
    // The type and its description are kept across the clear. The type box is settled so leaving
    // it does not count as a change and reload.
    const QString tipo = u.editTdo_codigo->text();
    const QString documento = u.editdocumento->text();
    btnLimpiarClick();
    u.editTdo_codigo->setText(tipo);
    u.editdocumento->setText(documento);
    LeaveNotice::settle(u.editTdo_codigo);
    u.editcot_codigo->setText(numero);
    u.editclt_codigo->setFocus();
    QuotationRead read;
    // A number that is not an integer is not looked up and is reported as not found.
    const std::optional<QuotationDocument> loaded =
        ok ? loadQuotation(FDataModulo().puntoventa(),
                           {session().CiaCodigo, session().LocCodigo, tipo.trimmed(), number}, &read)
           : std::nullopt;
    if (!loaded) {
        showInformation(QStringLiteral("Transacción no encontrada."));
        u.editcot_codigo->setFocus();
        return false;
    }
    // Each lock is shown in turn, and any lock disables saving.
    for (const QString &lock : quotationLocks(loaded->header)) {
        showInformation(lock);
        u.btnGrabar->setEnabled(false);
    }
    // Set before showDocument, so showsQuotationRead already matches while the quotation is being
    // shown.
    guardada_ = read;
    showDocument(*loaded);
    return true;
}

void TFProCotizacionesDimensiones::showDocument(const QuotationDocument &d)
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    // The whole load is the window's own filling, so nothing in it counts as a change.
    const QScopedValueRollback<bool> filling(filling_, true);
    const QuotationHeader &h = d.header;
    u.editcot_fecha->setText(dateText(h.fecha));
    u.editclt_codigo->setText(h.cltCodigo);
    // Marks the client as already filled, so editclt_codigoExit keeps the stored name, address and
    // telephone instead of fetching the client again.
    clienteLlenado_ = h.cltCodigo.trimmed(); // the stored client data stays as typed
    u.editclt_nombres->setText(h.cltNombres);
    u.editclt_nombres->setCursorPosition(0);
    u.editclt_telefono->setText(h.cltTelefono);
    u.editclt_direccion->setText(h.cltDireccion);
    u.editven_codigo->setText(h.venCodigo);
    // The seller, payment-term and warehouse exits run only to show their descriptions.
    editven_codigoExit();
    u.asesven_codigo->setText(h.venCodigoAsesor);
    u.editcpa_codigo->setText(h.cpaCodigo);
    editcpa_codigoExit();
    u.editalm_codigo->setText(h.almCodigo);
    editalm_codigoExit();
    u.editclt_contacto->setText(h.cltContacto);
    u.editcot_concepto->setPlainText(h.concepto);
    u.editcot_porciento_descuento->setText(NumberText::format(h.porcientoDescuento, QStringLiteral("##0.00")));
    u.editmon_codigo->setText(h.monCodigo);
    u.editmon_tasa->setText(NumberText::format(h.monTasa, QStringLiteral("##0.00")));
    (h.tipoPrecio == u'1' ? u.rbPorMayor : u.rbDetalle)->setChecked(true);
    u.editcoc_codigo->setText(h.cocCodigo);

    lines_->lines() = d.lines;
    lines_->lines().append(QuotationLine{}); // a loaded quotation ends with an empty row
    refilling_ = true;
    u.sgDetalle->setRowCount(int(lines_->lines().size()));
    for (int r = 0; r < lines_->lines().size(); ++r)
        showRow(r);
    refilling_ = false;
    // The totals shown are the stored ones, not recomputed from the lines.
    u.totalBruto->setText(NumberText::format(h.totales.bruto, Totals));
    u.totalDescuento->setText(NumberText::format(h.totales.descuento, Totals));
    u.totalSubTotal->setText(NumberText::format(h.totales.subtotal, Totals));
    u.totalImpuesto->setText(NumberText::format(h.totales.impuesto, Totals));
    u.totalNeto->setText(NumberText::format(h.totales.neto, Totals));
    attachments_ = d.attachments;
    QStringList names;
    for (const QuotationAttachment &a : attachments_)
        names << a.nombre;
    u.lbdocumento->setPlainText(names.join(u'\n'));
    // Loads the terms from the header as shown. A later header leave then reprices only if a term
    // really changes.
    termsFromHeader(); // the terms its lines were priced with
    sinGrabar_ = false;
    LeaveNotice::settleAll(this); // the quotation as loaded
}

void TFProCotizacionesDimensiones::btnLimpiarClick()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    const QScopedValueRollback<bool> filling(filling_, true);
    attachments_.clear();
    u.lbdocumento->clear();
    // Every line edit is cleared, including the type and number, so any quotation read is
    // forgotten along with guardada_ below.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    u.editcot_concepto->clear();
    u.editcot_fecha->setText(dateText(Clock::today()));
    refilling_ = true;
    u.sgDetalle->clearRows();
    u.sgDetalle->setRowCount(1);
    refilling_ = false;
    lines_->lines() = {QuotationLine{}};
    guardada_ = {};
    // Forgotten so the default client is looked up and filled again.
    clienteLlenado_.clear();
    u.btnGrabar->setEnabled(true);
    u.editTdo_codigo->setFocus();
    showTotals();
    ParametrosDefecto();
    // A failing client lookup is shown by guarded without stopping the rest of the clear.
    guarded([this] { editclt_codigoExit(); });
    editven_codigoExit();
    editcpa_codigoExit();
    editalm_codigoExit();
    sinGrabar_ = false;
    LeaveNotice::settleAll(this); // cleared, with the defaults looked up
}

// A file chosen joins the list; a saved quotation stores its files at once.
void TFProCotizacionesDimensiones::btnsubirClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Subir documento"));
    // A cancelled dialog adds nothing.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se puede leer el archivo %1.").arg(path));
    QVector<QuotationAttachment> attachments = attachments_;
    // The whole file is read into memory, and its full path is the name it is listed and stored
    // under.
    attachments.append({path, file.readAll()});
    // When the quotation on screen is the one read or saved, the new list is stored at once. If
    // storing fails, the list on screen stays as it was. Otherwise the file goes in with the next
    // save, through document().
    if (showsQuotationRead()) {
        try {
            storeQuotationAttachments(FDataModulo().puntoventa(), guardada_.key, attachments);
        } catch (const UserError &e) {
            showError(QStringLiteral("Documento no subido debido al siguiente mensaje: ") + e.message());
            return;
        }
    }
    attachments_ = attachments;
    ui_->lbdocumento->appendPlainText(path);
}

// Stored files open from a private folder of this user, under their own names.
void TFProCotizacionesDimensiones::btndescargarClick()
{
    // One folder per user under the temporary location, limited to its owner.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                           + QStringLiteral("/cotizaciones-") + session().UsrCodigo.toLower();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QuotationAttachment &a : attachments_) {
        // Backslashes become slashes so a Windows path keeps only its file name. For example,
        // C:\docs\plano.pdf becomes plano.pdf.
        const QString name = QFileInfo(QString(a.nombre).replace(u'\\', u'/')).fileName();
        if (name.isEmpty())
            continue;
        const QString target = folder + u'/' + name;
        QFile file(target);
        // A file with the same name in the folder is overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(a.contenido) != a.contenido.size())
            throw UserError(QStringLiteral("No se pudo escribir el archivo %1.").arg(target));
        file.close();
        // Each file opens in its desktop default application, one after another.
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    }
}

// The printed quotation in the preview. With the number box empty the
// quotation printed last prints again (an empty form before any).
void TFProCotizacionesDimensiones::btnImprimirClick()
{
    Ui::TFProCotizacionesDimensiones &u = *ui_;
    QuotationPrintOptions options;
    options.asesorCodigo = u.asesven_codigo->text();
    options.asesorNombre = u.editasesor->text();
    options.imprimirPrecio = u.cbPrecio->isChecked();
    options.moneda = u.editmon_codigo->text().trimmed();
    const QString numero = u.editcot_codigo->text().trimmed();
    if (!numero.isEmpty()) {
        bool ok = false;
        const int number = numero.toInt(&ok);
        if (!ok)
            throw UserError(QStringLiteral("El número de la cotización debe ser un número entero."));
        // The report prints the stored quotation, never the edit on screen.
        if (sinGrabar_
            && !askYesNo(QStringLiteral("Los cambios hechos a esta cotización no han sido grabados. ¿Desea imprimir"
                                        " la cotización tal como está grabada?")))
            return;
        const bool agrupar = agruparLinea_.trimmed() == u"S";
        auto rows = std::make_shared<report::TableRows>(quotationPrintRows(
            FDataModulo().puntoventa(), {session().CiaCodigo, session().LocCodigo, u.editTdo_codigo->text().trimmed(),
                                         number},
            agrupar));
        // When nothing is found, the quotation printed before stays kept for the next print.
        if (rows->rowCount() == 0) {
            showInformation(QStringLiteral("Transacción no encontrada."));
            return;
        }
        // Kept together with its grouping, so a print with the number box empty repeats it.
        printed_ = std::move(rows);
        printedGrouped_ = agrupar;
    }
    options.agrupar = printedGrouped_;
    // An empty table for when nothing has been printed yet.
    const report::TableRows none;
    report::OutputOptions preview;
    preview.caption = windowTitle();
    report::present(std::make_shared<report::ReportJob>(
        quotationDocument(printed_ ? *printed_ : none, options, Clock::now()), preview));
}
