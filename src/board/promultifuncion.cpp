#include "board/promultifuncion.h"
#include "ui_promultifuncion.h"

#include "board/phase_actions.h"
#include "board/phase_colour.h"
#include "board/phase_materials.h"
#include "projects/project_status.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/mail.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/sqlrun.h"
#include "platform/ini.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fieldrules.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/stringgrid.h"
#include "platform/widgets/waitnote.h"
#include "invoices/framehistorico.h"
#include "board/phase_grid.h"
#include "board/phase_criteria_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

namespace {

const int ColumnWidths[BoardVisibleColumns] = {65, 63, 40, 40, 255, 154, 158, 99, 177};

// The board's rows as its grid shows them: every text and colour is read
// from the list when painted.
class BoardRows final : public PhaseRows
{
public:
    using PhaseRows::PhaseRows;
    QString text(int column, int row) const override { return list_.cell(column, row); }
    QString comment(int column, int row) const override
    {
        if (column != 14)
            return {};
        return list_.requiresMaterial(row) ? QStringLiteral("S") : QStringLiteral("N");
    }
};

// The session's view of an action, taken when it starts.
PhaseActionContext contexto()
{
    PhaseActionContext ctx;
    ctx.db = FDataModulo().puntoventa();
    ctx.tpiCodigo = session().TpiCodigo;
    ctx.recursoUsuario = qMax(0, session().RecursoUsuario); // a negative resource means none
    ctx.now = Clock::now();
    return ctx;
}

} // namespace

TFpromultifuncion::TFpromultifuncion(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFpromultifuncion>()), shown_(std::make_unique<BoardRows>(rows_))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Fpromultifuncion"));
    const QSqlDatabase db = FDataModulo().puntoventa();

    Ui::TFpromultifuncion &u = *ui_;
    for (QLineEdit *box : {u.editloc_codigo, u.editcodigo_projecto, u.editcodigo_fase, u.editcodigo_status_fase,
                           u.editclt_codigo, u.editcodigo_recurso, u.editfecha_iniciod, u.editfecha_inicioh})
        box->setStyleSheet(QStringLiteral("background: rgb(255, 255, 217);"));
    u.editorden->setStyleSheet(QStringLiteral("background: rgb(192, 220, 192);"));
    u.BitBtn3->setIcon(pictureIcon(QStringLiteral("pausa.png")));

    // The invoice history of the selected row's project and client. Its own
    // "Buscar" runs its search; "Cerrar" hides it again.
    FrameHistorico1_ = new TFrameHistorico(this);
    FrameHistorico1_->move(64, 24);
    FrameHistorico1_->setAutoFillBackground(true);
    QPalette silver = FrameHistorico1_->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    FrameHistorico1_->setPalette(silver);
    FrameHistorico1_->hide();

    setUpPhaseCriteria(this, phaseCriteriaBoxes(u));
    const QString cia = session().CiaCodigo;

    StringGrid *grid = u.Grid;
    setUpPhaseGrid(grid, BoardColumns, std::span(ColumnWidths, BoardVisibleColumns));
    grid->setStyleSheet(QStringLiteral("QTableView { background: rgb(255, 255, 217); }"));

    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(u.btn1, &QPushButton::clicked, this, [this] { guarded([this] { btn1Click(); }); });
    connect(u.btnServicio, &QPushButton::clicked, this, [this] { guarded([this] { btnServicioClick(); }); });
    connect(u.BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });
    connect(u.BitBtn3, &QToolButton::clicked, this, [this] { guarded([this] { BitBtn3Click(); }); });
    connect(grid, &StringGrid::cellDoubleClicked, this, [this] { guarded([this] { GridDblClick(); }); });
    onLeave(u.editorden, this, [this] { guarded([this] { editordenExit(); }); });
    connect(u.PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { PageControl1Change(index); }); });

    // Materials of the selected phase.
    articulos_.setDatabase(db);
    articulos_.setSql(QStringLiteral("select art_codigo, art_descripcion from articulos"
                                     " where cia_codigo = :cia and tpi_codigo = :tpi order by art_descripcion"));
    articulos_.setParam(QStringLiteral("cia"), cia);
    articulos_.setParam(QStringLiteral("tpi"), session().TpiCodigo);
    materiales_ = boardMaterialLines(db, cia, session().TpiCodigo);
    GridColumn descripcion = GridColumn::lookup(QStringLiteral("codigo_articulo"),
                                                QStringLiteral("Descripcion del Articulo"), &articulos_,
                                                QStringLiteral("art_codigo"), QStringLiteral("art_descripcion"));
    descripcion.readOnly = true;
    // Pieces and dimensions show the decimals they have ("2", "1.5"); every
    // column is as wide as its heading and its values, and the description
    // takes the rest of the tab.
    for (const char *field : {"cantidad_dimension", "largo", "ancho", "alto", "cantidad_desperdiciada", "cantidad_danada"})
        FieldRules::of(*materiales_).setPattern(QLatin1String(field), QStringLiteral("#,##0.####"));
    u.DBAdvGrid10->horizontalHeader()->setDefaultSectionSize(60);
    u.DBAdvGrid10->setDataset(materiales_.get(),
                              {{QStringLiteral("codigo_articulo"), QStringLiteral("Articulo")},
                               descripcion,
                               {QStringLiteral("cantidad_dimension"), QStringLiteral("Unidades")},
                               {QStringLiteral("largo"), QStringLiteral("Largo")},
                               {QStringLiteral("ancho"), QStringLiteral("Ancho")},
                               {QStringLiteral("alto"), QStringLiteral("Alto")},
                               {QStringLiteral("cantidad_estimada"), QStringLiteral("Cantidad")},
                               {QStringLiteral("costo_unitario"), QStringLiteral("Costo Unitario")},
                               {QStringLiteral("cantidad_desperdiciada"), QStringLiteral("Desperdicio")},
                               {QStringLiteral("cantidad_danada"), QStringLiteral("Danadas")}});
    u.DBAdvGrid10->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    u.DBAdvGrid10->setEnterAsTab(false);
    u.DBAdvGrid10->installEventFilter(this);
    connect(u.DBAdvGrid10, &DataGrid::committed, this,
            [this](const QString &field) { guarded([this, &field] { calculaMaterial(field); }); });
    Controls::setLookupCapable(u.DBAdvGrid10);
    bindNavigatorToGrid(u.DBAdvGrid10, materiales_.get());
    // A click on another page's tab first leaves the line being typed, while
    // its cell is still there to take a refused text back.
    u.PageControl1->tabBar()->installEventFilter(this);

    leeConfiguracion();
    aConfirmar_ = true;
    putSessionLocation(phaseCriteriaBoxes(u));
}

TFpromultifuncion::~TFpromultifuncion() = default;

// The mail account comes from configuracion.ini. The port must be a whole
// number; the board works without it and only says so.
void TFpromultifuncion::leeConfiguracion()
{
    const IniFile ini = IniFile::read(configuracionIniPath());
    const QString section = QStringLiteral("parameter");
    gsEmail_ = ini.value(section, QStringLiteral("email"));
    gsHostEmail_ = ini.value(section, QStringLiteral("hostemail"));
    gsPasswordEmail_ = ini.value(section, QStringLiteral("passwordemail"));
    bool ok = false;
    giPuerto_ = ini.value(section, QStringLiteral("puertoemail")).trimmed().toInt(&ok);
    if (!ok)
        showError(QStringLiteral("'%1' no es un valor entero válido para puertoemail en configuracion.ini.")
                      .arg(ini.value(section, QStringLiteral("puertoemail"))));
}

void TFpromultifuncion::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    s.FormaActiva = QStringLiteral("fpromultifuncion");
    activatePhaseCriteria(phaseCriteriaBoxes(*ui_), !abierta_);
    abierta_ = true;
    if (s.MinutoRefresco == 0)
        btnImprimirClick();
}

void TFpromultifuncion::FormClose(QCloseEvent *)
{
    Session &s = session();
    s.MinutoRefresco = 0;
    s.ClienteTraspaso.clear();
    s.FormaActiva.clear();
    materiales_->close();
    articulos_.close();
}

void TFpromultifuncion::btnImprimirClick()
{
    aConfirmar_ = true;
    Ui::TFpromultifuncion &u = *ui_;
    if (u.editfecha_iniciod->text().trimmed().isEmpty() && u.editfecha_inicioh->text().trimmed().isEmpty()) {
        u.editfecha_iniciod->setText(dateText(Clock::today()));
        u.editfecha_inicioh->setText(dateText(Clock::today()));
    }
    session().MinutoRefresco = Clock::time().minute();
    vaciaGrid();

    try {
        rows_ = listPhaseBoard(FDataModulo().puntoventa(), readPhaseCriteria(phaseCriteriaBoxes(u)));
    } catch (const MissingCriterion &missing) {
        showInformation(missing.message());
        (missing.campo == u"fase" ? u.editcodigo_fase : u.editcodigo_recurso)->setFocus();
        return;
    }
    if (rows_.isEmpty()) {
        showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }
    u.Grid->setRows(shown_.get());
    widenColumnsToFit(*u.Grid);
    u.Grid->setCurrentCell(0, 0);
    u.PageControl1->setCurrentWidget(u.tsDatos);
}

// One empty row, as the grid rests; the previous search's rows go at once.
void TFpromultifuncion::vaciaGrid()
{
    ui_->Grid->clearRows();
    rows_ = PhaseBoardList();
    ui_->Grid->setRowCount(1);
}

void TFpromultifuncion::BitBtn1Click()
{
    vaciaGrid();
}

// "Agregar Comenario": a new service request for the selected row's project
// and phase.
void TFpromultifuncion::btnServicioClick()
{
    const int r = filaActual();
    if (r < 0 || !dejaMateriales())
        return;
    const PhaseBoardRow row = rows_.at(r);
    Session &s = session();
    s.ProyectoTraspaso = row.proyecto;
    s.FaseTraspaso = row.fase;
    s.AbiertoDesdeForma = true;
    if (!AbreForma(QStringLiteral("TFProSolicitudServicio")))
        s.AbiertoDesdeForma = false;
}

void TFpromultifuncion::btn1Click()
{
    const StringGrid *grid = ui_->Grid;
    const int r = grid->currentRow();
    FrameHistorico1_->muestra(r >= 0 ? grid->cell(9, r) : QString(), r >= 0 ? grid->cell(15, r) : QString());
}

// On an empty board there is no project to show: nothing opens.
void TFpromultifuncion::BitBtn2Click()
{
    const int r = filaActual();
    if (r < 0)
        return;
    session().ProyectoTraspaso = rows_.at(r).proyecto;
    if (!AbreForma(QStringLiteral("TFConproyectosservicios")))
        showInformation(QStringLiteral("La ventana TFConproyectosservicios no está disponible en este sistema."));
}

int TFpromultifuncion::filaActual() const
{
    const int r = ui_->Grid->currentRow();
    return r >= 0 && r < rows_.size() ? r : -1;
}

// Keeps an action's outcome in the row and shows it; the row keeps its colour.
void TFpromultifuncion::muestraFila(int r, const PhaseBoardRow &values)
{
    rows_.replace(r, values);
    ui_->Grid->rowsChanged(r, r);
}

void TFpromultifuncion::GridDblClick()
{
    const int r = filaActual();
    if (r < 0 || !dejaMateriales())
        return;
    const int status = rows_.at(r).status;
    if (status < PhaseStatus::Iniciada || status == PhaseStatus::Detenida)
        inicia(r);
    else if (status == PhaseStatus::Iniciada)
        termina(r);
}

void TFpromultifuncion::BitBtn3Click()
{
    const int r = filaActual();
    if (r >= 0 && dejaMateriales())
        detiene(r);
}

void TFpromultifuncion::inicia(int r)
{
    const bool yes = !aConfirmar_ || askYesNo(QStringLiteral("Desea iniciar esta fase ?"));
    const PhaseBoardRow row = rows_.at(r);
    if (BuscaFase(FDataModulo().puntoventa(), row.cia, QString::number(row.fase)).isEmpty())
        return; // "Fase no encontrada." was shown
    if (lacksRequiredMaterials(FDataModulo().puntoventa(), row)) {
        showInformation(QStringLiteral(
            "STOP!!! Antes de continuar, debe indicar los productos o materiales a ser descontados."));
        return;
    }
    if (!yes)
        return;
    PhaseBoardRow started = row;
    try {
        startPhase(contexto(), started);
    } catch (const UserError &e) {
        showError(QStringLiteral("Ocurrio un error al iniciar la fase: ") + e.message());
        return;
    }
    muestraFila(r, started);
    avisaCliente(started);
}

// After the start is committed: a failure here leaves the phase started.
void TFpromultifuncion::avisaCliente(const PhaseBoardRow &row)
{
    try {
        const ClientMail mail = clientMailFor(FDataModulo().puntoventa(), row);
        if (mail.outcome == ClientMail::Outcome::NoRecipient)
            showInformation(
                QStringLiteral("No existen destinatarios para enviar el EMAIL de confirmacion al cliente."));
        if (mail.outcome != ClientMail::Outcome::Ready)
            return;
        // Everything the mail needs was read above: the server is talked to
        // on a thread of its own while the board keeps painting.
        EnviaCorreo(gsEmail_, mail.recipients, mail.body.join(u'\n'), gsHostEmail_, gsEmail_, gsPasswordEmail_,
                    mail.subject, QStringLiteral("N"), QString(), [this](const std::function<void()> &send) {
                        runWithNote(this, QStringLiteral("Enviando correo…"), send);
                    });
    } catch (const UserError &e) {
        showError(QStringLiteral("La fase fue iniciada, pero no se pudo enviar el correo al cliente: ")
                  + e.message());
    }
}

void TFpromultifuncion::detiene(int r)
{
    if (!askYesNo(QStringLiteral("Desea detener la fase seleccionada?"))
        || !askYesNo(QStringLiteral("Esta seguro(a) que desea detener la fase seleccionada?")))
        return;
    PhaseBoardRow stopped = rows_.at(r);
    try {
        stopPhase(contexto(), stopped);
    } catch (const UserError &e) {
        showError(QStringLiteral("Proceso cancelado al detener la fase: ") + e.message());
        return;
    }
    rows_.setColour(r, PhaseColour::Lime);
    muestraFila(r, stopped);
}

void TFpromultifuncion::termina(int r)
{
    if (!askYesNo(QStringLiteral("Desea Finalizar o Terminar esta fase ?")))
        return;
    PhaseBoardRow finished = rows_.at(r);
    try {
        finishPhase(contexto(), finished);
    } catch (const UserError &e) {
        showError(QStringLiteral("Ocurrio un error al finalizar o terminar la fase: ") + e.message());
        return;
    }
    // The row leaves the board only once the finish is committed.
    ui_->Grid->removeRow(r);
    if (rows_.isEmpty())
        vaciaGrid();
}

void TFpromultifuncion::editordenExit()
{
    Ui::TFpromultifuncion &u = *ui_;
    const int r = rows_.barcodeRow(u.editorden->text());
    if (r < 0)
        return;
    // A scanned order starts without the question; whatever happens, the
    // next double click asks again.
    aConfirmar_ = false;
    const auto asksAgain = qScopeGuard([this] { aConfirmar_ = true; });
    u.editorden->clear();
    u.Grid->setCurrentCell(r, 0);
    GridDblClick();
}

void TFpromultifuncion::PageControl1Change(int index)
{
    Ui::TFpromultifuncion &u = *ui_;
    if (u.PageControl1->widget(index) != u.tsMateriales && !dejaMateriales())
        return;
    const bool criterios = u.PageControl1->widget(index) == u.tsCriterio;
    // After the current event: a search run while the window opens must not
    // be undone by the opening's own sizing. Wider still where the page's
    // lists and descriptions need it to read whole.
    QTimer::singleShot(0, this, [this, criterios, page = u.PageControl1->widget(index)] {
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
        frame->resize((criterios ? QSize(528, 369) : QSize(1096, 618)) + (frame->size() - size()));
        widenWindowForPage(*page);
    });
    if (u.PageControl1->widget(index) == u.tsDatos)
        u.editorden->setFocus();
    else if (u.PageControl1->widget(index) == u.tsMateriales)
        cargaMateriales();
}

void TFpromultifuncion::cargaMateriales()
{
    if (!articulos_.isActive())
        articulos_.open();
    const int r = filaActual();
    Ui::TFpromultifuncion &u = *ui_;
    materiales_->close();
    if (r < 0) {
        u.lblproyectofase->clear();
        return;
    }
    const PhaseBoardRow &fase = rows_.at(r);
    u.lblproyectofase->setText(QStringLiteral("Proyecto: ") + fase.proyectoTexto() + QStringLiteral("   Fase: ")
                               + fase.descripcionFase);
    openBoardMaterials(*materiales_, fase);
}

// Whatever leaves the materials page (another page, an action on a phase, a
// service request, the window closing) first leaves the line being typed
// there, as the lines' readers take them from the database: what its open
// cell holds goes in, a changed line is posted and a new one nobody typed
// into is dropped. A refusal is told once and the clerk is back on the line
// with what was typed; false then.
bool TFpromultifuncion::dejaMateriales()
{
    Ui::TFpromultifuncion &u = *ui_;
    DataGrid *grid = u.DBAdvGrid10;
    const QModelIndex cell = grid->currentIndex();
    QWidget *editor = cell.isValid() ? grid->indexWidget(cell) : nullptr;
    bool refused = false;
    if (editor && FocusTracker::inside(QApplication::focusWidget(), editor)) {
        // Still being typed in: a text its column refuses is told once and
        // stays in the open cell.
        refused = !guarded([grid] { grid->flushEditor(); });
    } else if (editor) {
        // The cell lost the focus before (a click on the tab puts it in the
        // window's frame first), which ended it: a refused text was told
        // then and is in it again. It is not told twice.
        try {
            grid->flushEditor();
        } catch (const UserError &) {
            refused = true;
        }
    }
    if (!refused && guarded([grid] { grid->leaveRow(); }))
        return true;
    if (u.PageControl1->currentWidget() != u.tsMateriales) {
        const QSignalBlocker back(u.PageControl1); // the line stays as it is: nothing is loaded again
        u.PageControl1->setCurrentWidget(u.tsMateriales);
    }
    if (!FocusTracker::inside(focusWidget(), grid))
        grid->setFocus(Qt::OtherFocusReason);
    return false;
}

// A value typed or chosen in a material line fills its price (the article's),
// cost and quantity, whatever key or click ended the typing.
void TFpromultifuncion::calculaMaterial(const QString &field)
{
    workOutBoardMaterial(*materiales_, session().CiaCodigo, session().TpiCodigo,
                         field == u"codigo_articulo"      ? BoardMaterialStep::ArticleLeft
                         : field == u"cantidad_dimension" ? BoardMaterialStep::UnitsLeft
                                                          : BoardMaterialStep::CellLeft);
}

bool TFpromultifuncion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->PageControl1->tabBar() && ui_->PageControl1->currentWidget() == ui_->tsMateriales) {
        const QTabBar *tabs = ui_->PageControl1->tabBar();
        const int pressed = event->type() == QEvent::MouseButtonPress
                                ? tabs->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint())
                                : -1;
        const bool otherTab = (pressed >= 0 && pressed != tabs->currentIndex()) || event->type() == QEvent::Wheel;
        if (otherTab && !dejaMateriales())
            return true;
    }
    if (watched == ui_->DBAdvGrid10 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // On to the next cell of the line that takes typing; the last one keeps the cursor.
            DataGrid *grid = ui_->DBAdvGrid10;
            const QModelIndex current = grid->currentIndex();
            if (current.isValid()) {
                int next = current.column() + 1;
                while (next < grid->model()->columnCount() && !grid->isEditableColumn(next))
                    ++next;
                if (next < grid->model()->columnCount())
                    grid->setCurrentIndex(current.sibling(current.row(), next));
            }
            return true;
        }
    }
    return MdiForm::eventFilter(watched, event);
}
