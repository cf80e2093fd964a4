#include "conmonitoreofases.h"
#include "ui_conmonitoreofases.h"

#include "phase_monitor.h"
#include "query_controls.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/session.h"
#include "board/phase_grid.h"
#include "invoices/framehistorico.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/guard.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

const int ColumnWidths[MonitorVisibleColumns] = {78, 75, 55, 49, 373, 154, 158, 99, 177};

QDate fechaDe(const QLineEdit *box)
{
    return box->text().trimmed().isEmpty() ? QDate() : dateFromText(box->text().trimmed());
}

const QString NoInsert = QStringLiteral("No se puede insertar ningun registro en esta pantalla.");

} // namespace

TFConMonitoreoFases::TFConMonitoreoFases(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFConMonitoreoFases>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConMonitoreoFases"));
    Ui::TFConMonitoreoFases &u = *ui_;
    FrameHistorico1_ = new TFrameHistorico(this);
    FrameHistorico1_->move(3, 1);
    FrameHistorico1_->setAutoFillBackground(true);
    FrameHistorico1_->hide();

    criteriaBox(this, u.editloc_codigo, u.editlocalidad, [](const QString &c) { return BuscaLocalidad(c); });
    criteriaBox(this, u.editcodigo_projecto, u.editprojecto,
                masterDescription(QStringLiteral("projecto"), QStringLiteral("codigo_proyecto")));
    criteriaBox(this, u.editcodigo_fase, u.editcliente,
                masterDescription(QStringLiteral("fase"), QStringLiteral("codigo_fase")));
    criteriaBox(this, u.editcodigo_status_fase, u.editstatusservicio,
                masterDescription(QStringLiteral("status_fase"), QStringLiteral("codigo_status_fase")));
    criteriaBox(this, u.editclt_codigo, u.editnombrecliente, [](const QString &c) { return BuscaCliente(c); });
    criteriaBox(this, u.editcodigo_recurso, u.editrecurso,
                masterDescription(QStringLiteral("recurso"), QStringLiteral("codigo_recurso")));
    for (QLineEdit *box : {u.editfecha_iniciod, u.editfecha_inicioh, u.editfechacierred, u.editfechacierreh})
        criteriaBox(this, box);

    StringGrid *grid = u.Grid;
    setUpPhaseGrid(grid, MonitorColumns, ColumnWidths);
    grid->setRowCount(1);

    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(u.btn1, &QPushButton::clicked, this, [this] { guarded([this] { btn1Click(); }); });
    connect(grid, &StringGrid::cellClicked, this, [this] { guarded([this] { GridClick(); }); });
    connect(grid, &StringGrid::cellDoubleClicked, this, [this] { guarded([this] { GridDblClick(); }); });
    connect(u.PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { PageControl1Change(index); }); });

    // The planned materials of the selected phase, read-only.
    const QSqlDatabase db = FDataModulo().puntoventa();
    articulos_.setDatabase(db);
    articulos_.setSql(QStringLiteral("select art_codigo, art_descripcion from articulos where cia_codigo = :cia"
                                     " and tpi_codigo = :tpi order by art_descripcion"));
    articulos_.setParam(QStringLiteral("cia"), session().CiaCodigo);
    articulos_.setParam(QStringLiteral("tpi"), session().TpiCodigo);
    materiales_.setDatabase(db);
    materiales_.setSql(QStringLiteral("select * from projecto_fase_material where codigo_compania = :cia"
                                      " and codigo_localidad = :loc and codigo_projecto = :proyecto"
                                      " and codigo_fase = :fase order by item"));
    materiales_.onBeforeInsert([](Dataset &) { throw UserError(NoInsert); });
    GridColumn descripcion = GridColumn::lookup(QStringLiteral("codigo_articulo"),
                                                QStringLiteral("Descripcion del Articulo"), &articulos_,
                                                QStringLiteral("art_codigo"), QStringLiteral("art_descripcion"));
    descripcion.width = 330;
    descripcion.readOnly = true;
    const auto col = [](const char *field, const char *title, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, true);
    };
    u.DBAdvGrid10->setDataset(&materiales_,
                              {col("codigo_articulo", "Articulo", 68), descripcion,
                               col("cantidad_dimension", "Unidades", 51), col("largo", "Largo", 48),
                               col("ancho", "Ancho", 42), col("alto", "Alto", 37),
                               col("cantidad_estimada", "Cantidad", 52), col("costo_unitario", "Costo Unitario", 76),
                               col("costo_total_estimado", "Costo Total Est", 93),
                               col("cantidad_desperdiciada", "Desperdicio", 64),
                               col("cantidad_danada", "Danadas", 68)});
    u.DBAdvGrid10->datasetModel()->setReadOnly(true);

    if (u.editloc_codigo->text().trimmed().isEmpty())
        u.editloc_codigo->setText(session().LocCodigo);
}

TFConMonitoreoFases::~TFConMonitoreoFases() = default;

void TFConMonitoreoFases::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    s.FormaActiva = QStringLiteral("fconmonitoreofases");
    Ui::TFConMonitoreoFases &u = *ui_;
    if (!s.ClienteTraspaso.trimmed().isEmpty())
        u.editloc_codigo->clear();
    for (QLineEdit *box : {u.editfecha_iniciod, u.editfecha_inicioh})
        if (box->text().trimmed().isEmpty())
            box->setText(dateText(Clock::today()));
    if (s.RecursoUsuario < 1) {
        u.editcodigo_recurso->setEnabled(true);
    } else {
        u.editcodigo_recurso->setEnabled(false);
        u.editcodigo_recurso->setText(QString::number(s.RecursoUsuario));
        describeNow(u.editcodigo_recurso);
    }
    if (s.MinutoRefresco == 0)
        btnImprimirClick();
}

void TFConMonitoreoFases::FormClose(QCloseEvent *)
{
    Session &s = session();
    s.MinutoRefresco = 0;
    s.ClienteTraspaso.clear();
    s.FormaActiva.clear();
    materiales_.close();
    articulos_.close();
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
    search(Mode::Refresco);
}

void TFConMonitoreoFases::search(Mode mode)
{
    session().MinutoRefresco = Clock::time().minute();
    Ui::TFConMonitoreoFases &u = *ui_;
    const QVector<PhaseBoardRow> before = rows_;
    const int selected = filaActual();
    rows_.clear();
    u.Grid->clearRows();
    u.Grid->setRowCount(1);
    materiales_.close();

    PhaseBoardCriteria c;
    c.cia = session().CiaCodigo;
    c.loc = u.editloc_codigo->text();
    c.proyecto = u.editcodigo_projecto->text();
    c.fase = u.editcodigo_fase->text();
    c.status = u.editcodigo_status_fase->text();
    c.cliente = u.editclt_codigo->text().trimmed();
    c.recurso = u.editcodigo_recurso->text();
    c.desde = fechaDe(u.editfecha_iniciod);
    c.hasta = fechaDe(u.editfecha_inicioh);
    c.incluirCerradas = u.cbCerradas->isChecked();
    c.combinarFaseRecurso = u.cbFaseRecurso->isChecked();
    c.soloAbiertas = false;
    try {
        rows_ = searchPhaseBoard(FDataModulo().puntoventa(), c);
    } catch (const MissingCriterion &missing) {
        if (mode == Mode::Buscar) {
            showInformation(missing.message());
            (missing.campo == u"fase" ? u.editcodigo_fase : u.editcodigo_recurso)->setFocus();
        }
        return;
    }
    if (rows_.isEmpty()) {
        if (mode == Mode::Buscar)
            showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }
    fillGrid();
    if (mode == Mode::Buscar) {
        u.Grid->setCurrentCell(0, 0);
        if (u.PageControl1->currentWidget() == u.tsDatos)
            PageControl1Change(u.PageControl1->currentIndex());
        else
            u.PageControl1->setCurrentWidget(u.tsDatos);
    } else {
        const int r = sameRowAfterRefresh(before, selected, rows_);
        u.Grid->setCurrentCell(r, 0);
        if (u.PageControl1->currentWidget() == u.tsMateriales)
            cargaMateriales();
    }
}

void TFConMonitoreoFases::fillGrid()
{
    StringGrid *grid = ui_->Grid;
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(rows_.size()));
    const QVector<PhaseColour> colours = monitorColours(rows_, Clock::now());
    for (int r = 0; r < rows_.size(); ++r) {
        grid->setRowColors(r, background(colours[r]), foreground(colours[r]));
        const QStringList cells = monitorCells(rows_[r]);
        for (int c = 0; c < MonitorColumns; ++c)
            grid->setCell(c, r, cells[c]);
        grid->setCellComment(5, r, QString::number(rows_[r].fase));
    }
    grid->setUpdatesEnabled(true);
}

void TFConMonitoreoFases::BitBtn1Click()
{
    rows_.clear();
    ui_->Grid->clearRows();
    ui_->Grid->setRowCount(1);
    materiales_.close();
}

int TFConMonitoreoFases::filaActual() const
{
    const int r = ui_->Grid->currentRow();
    return r >= 0 && r < rows_.size() ? r : -1;
}

void TFConMonitoreoFases::GridClick()
{
    const int r = filaActual();
    if (r >= 0)
        ui_->lblejecucion->setText(executionText(rows_[r]));
}

void TFConMonitoreoFases::GridDblClick()
{
    const int r = filaActual();
    if (r < 0)
        return;
    session().ProyectoTraspaso = rows_[r].proyecto;
    if (!AbreForma(QStringLiteral("TFConproyectosservicios")))
        showInformation(QStringLiteral("La consulta de servicios del proyecto no está disponible."));
}

void TFConMonitoreoFases::btn1Click()
{
    const int r = filaActual();
    if (r < 0)
        return;
    FrameHistorico1_->muestra(QString::number(rows_[r].proyecto), QString());
}

void TFConMonitoreoFases::PageControl1Change(int index)
{
    Ui::TFConMonitoreoFases &u = *ui_;
    const bool criterios = u.PageControl1->widget(index) == u.tsCriterio;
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
    if (!articulos_.isActive())
        articulos_.open();
    const int r = filaActual();
    Ui::TFConMonitoreoFases &u = *ui_;
    materiales_.close();
    if (r < 0) {
        u.lblproyectofase->clear();
        return;
    }
    const PhaseBoardRow &row = rows_[r];
    u.lblproyectofase->setText(QStringLiteral("Proyecto: ") + row.proyectoTexto() + QStringLiteral("   Fase: ")
                               + row.descripcionFase);
    materiales_.setParam(QStringLiteral("cia"), row.cia);
    materiales_.setParam(QStringLiteral("loc"), row.loc);
    materiales_.setParam(QStringLiteral("proyecto"), row.proyecto);
    materiales_.setParam(QStringLiteral("fase"), row.fase);
    materiales_.open();
}
