/*
 * Shows the phase monitor: criteria boxes, a grid of the phases found, a history frame and the
 * selected phase's materials. search either starts over (Buscar) or refreshes, keeping the
 * selection. It reads the list into rows_, which the grid shows through shown_. Each swap of rows_
 * goes through muestra or vaciaGrid, which clear the grid, reset the row cache and then set it
 * again. Refreshes wait until the first activation has run. Switching tabs resizes the window and
 * loads the materials.
 */
#include "conmonitoreofases.h"
#include "ui_conmonitoreofases.h"

#include "phase_monitor.h"
#include "query_controls.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "board/phase_criteria_boxes.h"
#include "board/phase_grid.h"
#include "invoices/framehistorico.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fieldrules.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"

#include <QHeaderView>
#include <QStyle>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>

namespace {

// One width per shown column, passed to setUpPhaseGrid in column order.
const int ColumnWidths[MonitorVisibleColumns] = {78, 75, 55, 49, 373, 154, 158, 99, 177};

const QString NoInsert = QStringLiteral("No se puede insertar ningun registro en esta pantalla.");

// Each shown column grows, never shrinks, to its heading and to the texts
// `text(column, row)` of its first `rows` rows.
template <class Text>
void widenToTexts(QTableView *grid, int rows, Text text)
{
    const int columns = grid->model()->columnCount();
    const QFontMetrics metrics = grid->fontMetrics();
    // Two focus-frame margins plus 8 pixels keep a cell's text off its borders.
    const int padding = 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 8;
    QList<int> widths(columns);
    for (int c = 0; c < columns; ++c)
        widths[c] = qMax(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (!grid->isColumnHidden(c))
                widths[c] = qMax(widths[c], metrics.horizontalAdvance(text(c, r)) + padding);
    for (int c = 0; c < columns; ++c)
        if (!grid->isColumnHidden(c) && widths[c] != grid->columnWidth(c))
            grid->setColumnWidth(c, widths[c]);
}

} // namespace

// The monitor's rows as its grid shows them, read from the list when
// painted; the row being painted is read once for all its cells.
class MonitorRows final : public PhaseRows
{
public:
    using PhaseRows::PhaseRows;
    QString text(int column, int row) const override { return monitorCell(rowAt(row), column); }
    QString comment(int column, int row) const override
    {
        // Only column 5 carries a comment: the row's phase number.
        return column == 5 ? QString::number(rowAt(row).fase) : QString();
    }
    // Must follow every replacement of the list. Otherwise rowAt may hand back the old row cached
    // at the same index.
    void listChanged() { cached_ = -1; }

private:
    const PhaseBoardRow &rowAt(int row) const
    {
        // A row's cells are painted one after another, so the row is copied from the list once and
        // reused until another row is asked for.
        if (row != cached_) {
            value_ = list_.at(row);
            cached_ = row;
        }
        return value_;
    }

    mutable int cached_ = -1;
    mutable PhaseBoardRow value_;
};

TFConMonitoreoFases::TFConMonitoreoFases(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFConMonitoreoFases>()), shown_(std::make_unique<MonitorRows>(rows_))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConMonitoreoFases"));
    Ui::TFConMonitoreoFases &u = *ui_;
    // The history frame sits over the form's top-left corner and stays hidden until btn1 shows a
    // project.
    FrameHistorico1_ = new TFrameHistorico(this);
    FrameHistorico1_->move(3, 1);
    FrameHistorico1_->setAutoFillBackground(true);
    FrameHistorico1_->hide();

    setUpPhaseCriteria(this, phaseCriteriaBoxes(u));
    for (QLineEdit *box : {u.editfechacierred, u.editfechacierreh})
        criteriaDateBox(box);

    StringGrid *grid = u.Grid;
    setUpPhaseGrid(grid, MonitorColumns, ColumnWidths);
    // At rest the grid holds one empty row.
    grid->setRowCount(1);

    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(u.btn1, &QPushButton::clicked, this, [this] { guarded([this] { btn1Click(); }); });
    connect(grid, &StringGrid::cellClicked, this, [this] { guarded([this] { GridClick(); }); });
    connect(grid, &StringGrid::cellDoubleClicked, this, [this] { guarded([this] { GridDblClick(); }); });
    connect(u.PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { PageControl1Change(index); }); });

    // The planned materials of the selected phase, read-only: quantities and
    // amounts show as their columns keep them.
    materiales_.setDatabase(FDataModulo().puntoventa());
    materiales_.setSql(phaseMaterialsSql());
    materiales_.setReadOnly(true);
    FieldRules::of(materiales_).setFormatTable(QStringLiteral("projecto_fase_material"));
    // The grid is read-only, and any insert is refused with NoInsert.
    materiales_.onBeforeInsert([](Dataset &) { throw UserError(NoInsert); });
    const auto col = [](const char *field, const char *title, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, true);
    };
    u.DBAdvGrid10->setDataset(&materiales_,
                              {col("codigo_articulo", "Articulo", 68),
                               col("descripcion_articulo", "Descripcion del Articulo", 330),
                               col("cantidad_dimension", "Unidades", 51), col("largo", "Largo", 48),
                               col("ancho", "Ancho", 42), col("alto", "Alto", 37),
                               col("cantidad_estimada", "Cantidad", 52), col("costo_unitario", "Costo Unitario", 76),
                               col("costo_total_linea", "Costo Total Est", 93),
                               col("cantidad_desperdiciada", "Desperdicio", 64),
                               col("cantidad_danada", "Danadas", 68)});
    u.DBAdvGrid10->datasetModel()->setReadOnly(true);
    // The line's total is no column of the table: it shows as the amounts beside it.
    FieldRules::of(materiales_).setPattern(QStringLiteral("costo_total_linea"), QStringLiteral("#,##0.00"));
    // Column 8 is costo_total_linea, aligned right like the amounts beside it.
    u.DBAdvGrid10->setColumnAlignment(8, Qt::AlignRight | Qt::AlignVCenter);

    // The criteria start at the session's location.
    putSessionLocation(phaseCriteriaBoxes(u));
}

TFConMonitoreoFases::~TFConMonitoreoFases()
{
    ui_->Grid->clearRows(); // the grid lets go of rows_ before they go
}

void TFConMonitoreoFases::FormActivate()
{
    MdiForm::FormActivate();
    session().FormaActiva = QStringLiteral("fconmonitoreofases");
    // The hook's refresh waits for this: a refresh now would read the
    // criteria before they are filled and take the place of the first search.
    const auto opened = qScopeGuard([this] { opened_ = true; });
    // opened_ is set when this returns, even by an exception. Only the first activation passes
    // true.
    activatePhaseCriteria(phaseCriteriaBoxes(*ui_), !opened_);
    // MinutoRefresco is 0 until a search stamps it, and FormClose sets it back to 0. Activation
    // then searches afresh.
    if (session().MinutoRefresco == 0)
        btnImprimirClick();
}

void TFConMonitoreoFases::FormClose(QCloseEvent *)
{
    Session &s = session();
    s.MinutoRefresco = 0;
    s.ClienteTraspaso.clear();
    s.FormaActiva.clear();
    materiales_.close();
}

void TFConMonitoreoFases::setClock(const QString &time)
{
    ui_->edithora->setText(time);
}

void TFConMonitoreoFases::btnImprimirClick()
{
    search(Mode::Buscar);
}

void TFConMonitoreoFases::refresh()
{
    // Refresh calls before the first activation are ignored.
    if (opened_)
        search(Mode::Refresco);
}

// The phases the criteria find, coloured by the monitor's rule.
PhaseBoardList TFConMonitoreoFases::listed() const
{
    PhaseBoardCriteria c = readPhaseCriteria(phaseCriteriaBoxes(*ui_));
    // Closed phases are listed too, whatever the boxes say.
    c.soloAbiertas = false;
    return listPhaseBoard(FDataModulo().puntoventa(), c, ColourRule::Monitor);
}

void TFConMonitoreoFases::search(Mode mode)
{
    // Every search, refreshes included, stamps the current minute.
    session().MinutoRefresco = Clock::time().minute();
    Ui::TFConMonitoreoFases &u = *ui_;
    if (mode == Mode::Buscar) {
        vaciaGrid();
        PhaseBoardList found;
        try {
            found = listed();
        } catch (const MissingCriterion &missing) {
            showInformation(missing.message());
            (missing.campo == u"fase" ? u.editcodigo_fase : u.editcodigo_recurso)->setFocus();
            return;
        }
        if (found.isEmpty()) {
            showInformation(QStringLiteral("No se encontraron registros."));
            return;
        }
        muestra(std::move(found));
        u.Grid->setCurrentCell(0, 0);
        // When the data page is already current, no tab change fires, so the handler is called
        // directly.
        if (u.PageControl1->currentWidget() == u.tsDatos)
            PageControl1Change(u.PageControl1->currentIndex());
        else
            u.PageControl1->setCurrentWidget(u.tsDatos);
        return;
    }

    // The refresh keeps what is shown until the new list is read.
    const int selectedRow = filaActual();
    // The selected row is copied before muestra replaces rows_, so the same phase can be selected
    // again afterwards.
    const std::optional<PhaseBoardRow> selected =
        selectedRow >= 0 ? std::optional<PhaseBoardRow>(rows_.at(selectedRow)) : std::nullopt;
    PhaseBoardList found;
    try {
        found = listed();
    } catch (const MissingCriterion &) {
        vaciaGrid();
        return;
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &) {
        return; // a criterion still being typed
    }
    if (found.isEmpty()) {
        vaciaGrid();
        return;
    }
    muestra(std::move(found));
    // The new current row is chosen by sameRowAfterRefresh from the old selection, its index and
    // the new list.
    u.Grid->setCurrentCell(sameRowAfterRefresh(selected, selectedRow, rows_), 0);
    // Only an open materials page is reloaded by a refresh.
    if (u.PageControl1->currentWidget() == u.tsMateriales)
        cargaMateriales();
}

void TFConMonitoreoFases::muestra(PhaseBoardList rows)
{
    StringGrid *grid = ui_->Grid;
    // The grid lets go of the rows before the list is replaced and the cache reset; only then is
    // it given the view again.
    grid->clearRows();
    rows_ = std::move(rows);
    shown_->listChanged();
    grid->setRows(shown_.get());
    // The first rows are read to fit the columns, never all of a long list.
    widenToTexts(grid, qMin(grid->rowCount(), 50), [grid](int c, int r) { return grid->cell(c, r); });
    widenColumnsToFit(*grid);
}

// One empty row, as the grid rests; the previous search's rows go at once.
void TFConMonitoreoFases::vaciaGrid()
{
    ui_->Grid->clearRows();
    rows_ = PhaseBoardList();
    shown_->listChanged();
    ui_->Grid->setRowCount(1);
    // The materials of a phase no longer listed are closed with the list.
    materiales_.close();
}

void TFConMonitoreoFases::BitBtn1Click()
{
    vaciaGrid();
}

int TFConMonitoreoFases::filaActual() const
{
    const int r = ui_->Grid->currentRow();
    // -1 for no current row, or for the resting empty row when rows_ is empty.
    return r >= 0 && r < rows_.size() ? r : -1;
}

void TFConMonitoreoFases::GridClick()
{
    const int r = filaActual();
    if (r >= 0)
        ui_->lblejecucion->setText(executionText(rows_.at(r)));
}

void TFConMonitoreoFases::GridDblClick()
{
    const int r = filaActual();
    if (r < 0)
        return;
    // The project is handed over in the session. A window that does not open is reported.
    session().ProyectoTraspaso = rows_.at(r).proyecto;
    if (!AbreForma(QStringLiteral("TFConproyectosservicios")))
        showInformation(QStringLiteral("La consulta de servicios del proyecto no está disponible."));
}

void TFConMonitoreoFases::btn1Click()
{
    const int r = filaActual();
    if (r < 0)
        return;
    // Shows the project's history in the frame by its number as text, with an empty second value.
    FrameHistorico1_->muestra(QString::number(rows_.at(r).proyecto), QString());
}

void TFConMonitoreoFases::PageControl1Change(int index)
{
    Ui::TFConMonitoreoFases &u = *ui_;
    const bool criterios = u.PageControl1->widget(index) == u.tsCriterio;
    // The resize waits for the tab change to finish. Inside an MDI frame, the frame grows by the
    // form size plus its own border. For example, a frame 10 wider than the form becomes 538 wide
    // on the criteria page.
    QTimer::singleShot(0, this, [this, criterios] {
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
        frame->resize((criterios ? QSize(528, 369) : QSize(1253, 633)) + (frame->size() - size()));
    });
    if (u.PageControl1->widget(index) == u.tsMateriales)
        cargaMateriales();
}

// The materials of the selected phase, in the phase's own location.
void TFConMonitoreoFases::cargaMateriales()
{
    const int r = filaActual();
    Ui::TFConMonitoreoFases &u = *ui_;
    materiales_.close();
    // With no phase selected, the label is cleared and the materials stay closed.
    if (r < 0) {
        u.lblproyectofase->clear();
        return;
    }
    const PhaseBoardRow row = rows_.at(r);
    u.lblproyectofase->setText(QStringLiteral("Proyecto: ") + row.proyectoTexto() + QStringLiteral("   Fase: ")
                               + row.descripcionFase);
    materiales_.setParam(QStringLiteral("cia"), row.cia);
    materiales_.setParam(QStringLiteral("loc"), row.loc);
    materiales_.setParam(QStringLiteral("proyecto"), row.proyecto);
    materiales_.setParam(QStringLiteral("fase"), row.fase);
    materiales_.open();
    DataGrid *grid = u.DBAdvGrid10;
    // The materials list is short, so every row is measured.
    widenToTexts(grid, grid->model()->rowCount(),
                 [grid](int c, int r) { return grid->cellText(grid->model()->index(r, c)); });
}
