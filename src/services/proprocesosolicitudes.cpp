/*
 * One form serves four processes on service requests, chosen by the kind passed to the
 * constructor. serviceProcessMember supplies the titles, grid headings and widths for that kind.
 * Buscar turns the criteria into a search for the session company and location and fills the grid.
 * Rows are marked in column 0 by double click, by entering the grid, or all at once through
 * cbSeleccionar. Actualizar checks the marked rows, asks twice, processes them and deletes the
 * rows done. llenando_ is raised around the code's own grid writes, so the technician lookup runs
 * only for other changes.
 */
#include "proprocesosolicitudes.h"
#include "ui_proprocesosolicitudes.h"

#include "data/datamodulo.h"
#include "data/grid_models.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/criteriabox.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/flushtyping.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QCloseEvent>
#include <QSqlRecord>

namespace {

using Kind = ServiceProcessKind;

// Returns the session field that holds the title for each kind. Cierre, and any value outside the
// enum, falls through to the closing title.
QString Session::*tituloDe(Kind kind)
{
    switch (kind) {
    case Kind::Autorizacion:
        return &Session::TituloAutorizacionServicio;
    case Kind::Cancelacion:
        return &Session::TituloCancelacionServicio;
    case Kind::Anulacion:
        return &Session::TituloAnulacionServicio;
    case Kind::Cierre:
        break;
    }
    return &Session::TituloCierreServicio;
}

} // namespace

TFproProcesoSolicitudes::TFproProcesoSolicitudes(ServiceProcessKind kind, QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFproProcesoSolicitudes>()), member_(serviceProcessMember(kind))
{
    ui_->setupUi(this);
    Ui::TFproProcesoSolicitudes &u = *ui_;
    // The object name is the member's class name without its first character.
    setObjectName(QString::fromLatin1(member_.className).mid(1));
    setWindowTitle(QString::fromUtf8(member_.designTitle));
    u.PageControl1->setTabText(1, QString::fromUtf8(member_.tabTitle));
    u.btnActualizar->setText(QString::fromUtf8(member_.actionTitle));
    // The reassign box is shown only for authorization.
    u.cbReasignar->setVisible(kind == Kind::Autorizacion);

    for (QLineEdit *box : {u.edittri_Fechad, u.edittri_fechah}) {
        // Each date box is sized to fit text such as 00/00/0000.
        fitBoxTo(*box, QStringLiteral("00/00/0000"));
        acceptWholeDates(box);
    }
    for (QLineEdit *box : {u.edittdo_codigo, u.editcodigo_projecto, u.editclt_codigo})
        criteriaBox(this, box);

    StringGrid *grid = u.sgTransacciones;
    grid->setTitles(member_.headings);
    for (int c = 0; c < member_.widths.size(); ++c)
        grid->setColumnWidth(c, member_.widths[c]);
    widenColumnsToFit(*grid);
    grid->verticalHeader()->setDefaultSectionSize(17);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only authorization and closing allow typing in the grid; permiteEscribir then picks which
    // columns.
    grid->setEditable(kind == Kind::Autorizacion || kind == Kind::Cierre);
    permiteEscribir();
    if (kind == Kind::Autorizacion) {
        // For authorization, clicking any cell sets the session's CampoBusquedaGrid to
        // codigo_recurso.
        Controls::setTag(grid, Controls::LookupTag);
        Controls::setLookupCapable(grid);
        connect(grid, &StringGrid::cellClicked, this,
                [] { session().CampoBusquedaGrid = QStringLiteral("codigo_recurso"); });
        connect(grid, &StringGrid::cellChanged, this, [this](int row, int col) {
            // Only a change in the technician column that the code did not make runs the name
            // lookup.
            if (!llenando_ && col == ServiceGrid::Tecnico)
                guarded([&] { tecnicoCambia(row); });
        });
    }
    // Entering the grid marks or unmarks its current row, as a double click does.
    connect(grid, &StringGrid::entered, this, [this] { sgTransaccionesDblClick(); });
    connect(grid, &StringGrid::cellDoubleClicked, this, [this] { sgTransaccionesDblClick(); });

    // A code that names nothing is refused: its message is shown and the
    // focus stays in the box (a blank box is quiet).
    onLeave(u.edittdo_codigo, this, [this] { edittdo_codigoExit(); });
    onLeave(u.editcodigo_projecto, this, [this] { editcodigo_projectoExit(); });
    onLeave(u.editclt_codigo, this, [this] { editclt_codigoExit(); });
    connect(u.btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });
    connect(u.btnActualizar, &QPushButton::clicked, this, [this] { guarded([this] { btnActualizarClick(); }); });
    connect(u.cbSeleccionar, &QCheckBox::clicked, this, [this] { cbSeleccionarClick(); });

    // Closing opens on the results tab, and the other kinds open on the criteria tab.
    u.PageControl1->setCurrentWidget(kind == Kind::Cierre ? u.TabSheet2 : u.TabSheet1);
}

TFproProcesoSolicitudes::~TFproProcesoSolicitudes() = default;

void TFproProcesoSolicitudes::FormActivate()
{
    MdiForm::FormActivate();
    // Every kind names the active form FproActualizacionMovimientos, and FormClose clears that
    // name.
    session().FormaActiva = QStringLiteral("FproActualizacionMovimientos");
    const QString titulo = session().*tituloDe(member_.kind);
    // A blank session title falls back to the member's design title.
    setWindowTitle(titulo.trimmed().isEmpty() ? QString::fromUtf8(member_.designTitle) : titulo);
}

void TFproProcesoSolicitudes::FormClose(QCloseEvent *)
{
    session().FormaActiva.clear();
}

void TFproProcesoSolicitudes::edittdo_codigoExit()
{
    Ui::TFproProcesoSolicitudes &u = *ui_;
    const QString codigo = u.edittdo_codigo->text().trimmed();
    // For authorization the description is cleared even when the code is blank.
    if (member_.kind == Kind::Autorizacion)
        u.editDocumento->clear();
    if (codigo.isEmpty())
        return;
    QSqlRecord fila;
    u.editDocumento->setText(BuscaDocumento(codigo, &fila));
    // Authorization accepts only documents whose tdo_tipo is SS. Any other type throws after its
    // description has been shown.
    if (member_.kind == Kind::Autorizacion && fila.value(QStringLiteral("tdo_tipo")).toString().trimmed() != u"SS")
        throw UserError(ServiceProcessText::TipoNoValido);
}

void TFproProcesoSolicitudes::editcodigo_projectoExit()
{
    Ui::TFproProcesoSolicitudes &u = *ui_;
    // The name is cleared first, so a blank code leaves the box empty.
    u.editprojecto->clear();
    if (!u.editcodigo_projecto->text().trimmed().isEmpty())
        u.editprojecto->setText(BuscaProjecto(u.editcodigo_projecto->text().trimmed()));
}

void TFproProcesoSolicitudes::editclt_codigoExit()
{
    Ui::TFproProcesoSolicitudes &u = *ui_;
    u.editcliente->clear();
    if (!u.editclt_codigo->text().trimmed().isEmpty())
        u.editcliente->setText(BuscaCliente(u.editclt_codigo->text().trimmed()));
}

void TFproProcesoSolicitudes::tecnicoCambia(int row)
{
    StringGrid *grid = ui_->sgTransacciones;
    const QString codigo = grid->cell(ServiceGrid::Tecnico, row).trimmed();
    // A blank technician code clears the name without a lookup.
    const QString nombre = codigo.isEmpty() ? QString() : BuscaRecurso(codigo);
    llenando_ = true;
    grid->setCell(ServiceGrid::NombreTecnico, row, nombre);
    llenando_ = false;
}

void TFproProcesoSolicitudes::btnBuscarClick()
{
    Ui::TFproProcesoSolicitudes &u = *ui_;
    ServiceSearchCriteria c;
    c.tipoDocumento = u.edittdo_codigo->text();
    c.numeroDesde = u.edittri_codigod->text();
    c.numeroHasta = u.edittri_codigoh->text();
    c.fechaDesde = u.edittri_Fechad->text();
    c.fechaHasta = u.edittri_fechah->text();
    c.proyecto = u.editcodigo_projecto->text();
    c.cliente = u.editclt_codigo->text();
    // The reassign box is read only for authorization, so a checked box under another kind has no
    // effect.
    c.reasignar = member_.kind == Kind::Autorizacion && u.cbReasignar->isChecked();
    const Session &s = session();
    const ServiceSearchResult result =
        searchServiceRequests(FDataModulo().puntoventa(), member_, s.CiaCodigo, s.LocCodigo, c, Clock::today());
    // An empty result with no stop message sends the user back to the criteria tab. A stop message
    // with no rows still shows the grid and then the message.
    if (result.rows.isEmpty() && result.stop.isEmpty()) {
        u.PageControl1->setCurrentWidget(u.TabSheet1);
        showInformation(ServiceProcessText::SinRegistros);
        return;
    }
    muestraFilas(result);
    u.PageControl1->setCurrentWidget(u.TabSheet2);
    if (!result.stop.isEmpty())
        showError(result.stop);
}

// The rows of a search, in place of the grid's; column 0 holds the
// selection sign and is never typed into.
void TFproProcesoSolicitudes::muestraFilas(const ServiceSearchResult &result)
{
    const QList<QStringList> &rows = result.rows;
    // leidas_ keeps the search's read data beside the grid, indexed like its rows, for the later
    // check and processing.
    leidas_ = result.read;
    StringGrid *grid = ui_->sgTransacciones;
    llenando_ = true;
    grid->clearRows();
    grid->setFixedColumns(1);
    // At least one row is kept, so an empty result shows one blank row.
    grid->setRowCount(std::max<int>(1, rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setCell(c, r, rows[r][c]);
    // The columns are widened after filling so they fit the new text.
    widenColumnsToFit(*grid);
    llenando_ = false;
}

// Authorization takes a start date and a technician; closing takes the end
// date and the hours. The type and number name the request and stay as
// listed.
void TFproProcesoSolicitudes::permiteEscribir()
{
    StringGrid *grid = ui_->sgTransacciones;
    const auto escribible = [this](int col) {
        switch (member_.kind) {
        case Kind::Autorizacion:
            return col == ServiceGrid::FechaInicio || col == ServiceGrid::Tecnico;
        case Kind::Cierre:
            return col > ServiceGrid::Numero;
        default:
            return false;
        }
    };
    // This runs once, from the constructor, for every column the grid has at that point.
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnEditable(c, escribible(c));
}

QList<QStringList> TFproProcesoSolicitudes::filas() const
{
    // Collects every row and column as text in grid order, including the selection column and any
    // blank row.
    const StringGrid *grid = ui_->sgTransacciones;
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cell(c, r);
        rows << cells;
    }
    return rows;
}

void TFproProcesoSolicitudes::sgTransaccionesDblClick()
{
    StringGrid *grid = ui_->sgTransacciones;
    const int row = grid->currentRow();
    // With no current row, for example before any search, nothing changes.
    if (row < 0 || row >= grid->rowCount())
        return;
    llenando_ = true;
    // Toggles the mark: an empty sign becomes Marca, and any other sign becomes empty.
    grid->setCell(ServiceGrid::Seleccion, row,
                  grid->cell(ServiceGrid::Seleccion, row).isEmpty() ? ServiceGrid::Marca : QString());
    llenando_ = false;
}

void TFproProcesoSolicitudes::cbSeleccionarClick()
{
    StringGrid *grid = ui_->sgTransacciones;
    // Checking marks every row and unchecking clears every row, replacing marks that were set one
    // at a time.
    const QString sign = ui_->cbSeleccionar->isChecked() ? ServiceGrid::Marca : QString();
    llenando_ = true;
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setCell(ServiceGrid::Seleccion, r, sign);
    llenando_ = false;
}

void TFproProcesoSolicitudes::btnActualizarClick()
{
    // When flushTyping returns false, nothing is checked, asked or written.
    if (!flushTyping(*this))
        return;
    StringGrid *grid = ui_->sgTransacciones;
    const QList<QStringList> rows = filas();
    // When no row is marked, there is a message and no database work.
    if (std::none_of(rows.begin(), rows.end(), [](const QStringList &r) { return isSelected(r); })) {
        showInformation(ServiceProcessText::NadaSeleccionado);
        return;
    }
    const Session &s = session();
    // What was typed is checked before the questions: nothing to confirm
    // when a row cannot be processed.
    try {
        // The check and the processing receive the same rows, leidas_ and session values, but each
        // reads the clock on its own.
        checkServiceBatch(FDataModulo().puntoventa(), member_, s.CiaCodigo, s.UsrCodigo, Clock::now(), rows,
                          leidas_);
    } catch (const UserError &e) {
        showError(e.message());
        showInformation(ServiceProcessText::Cancelado);
        return;
    }
    // Either refusal cancels, and nothing has been written at that point.
    if (!askOkCancel(ServiceProcessText::primeraPregunta(member_))
        || !askOkCancel(ServiceProcessText::segundaPregunta(member_))) {
        showInformation(ServiceProcessText::Cancelado);
        return;
    }
    QList<int> hechas;
    try {
        hechas = processServiceBatch(FDataModulo().puntoventa(), member_, s.CiaCodigo, s.UsrCodigo, Clock::now(),
                                     rows, leidas_);
    } catch (const UserError &e) {
        showError(e.message());
        showInformation(ServiceProcessText::Cancelado);
        return;
    }
    llenando_ = true;
    for (int row : hechas) { // from the last to the first
        // Going from the last row to the first leaves the rows still to delete at their original
        // indexes. leidas_ drops the same index when it has one.
        BorraFilaGrid(*grid->model(), row, false);
        if (row < leidas_.size())
            leidas_.removeAt(row);
    }
    llenando_ = false;
    showInformation(ServiceProcessText::Terminado);
}
