/*
 * Builds the project monitor: criteria boxes with their descriptions, three read-only grids over
 * three datasets (projects, their service requests and their phases), and a stack that shows
 * either the project list or the phase list. A search builds the project and request statements
 * from the criteria and opens the project list. Each move of the project cursor runs
 * proyectoMovido, which reads that project's requests and phases by company, location and project
 * code. Each move over the requests runs servicioMovido, which refills the memos. The session's
 * ClienteTraspaso field carries a client in through FormActivate and out through btnCRMClick, and
 * closing the window clears it.
 */
#include "conmonitoreoproyectos.h"
#include "ui_conmonitoreoproyectos.h"

#include "query_controls.h"

#include "data/datamodulo.h"

TFConMonitoreoProyectos::TFConMonitoreoProyectos(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFConMonitoreoProyectos>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConMonitoreoProyectos"));
    Ui::TFConMonitoreoProyectos &u = *ui_;
    // Each code box is paired with the box that shows its description, found through the given
    // describer or function.
    criteriaBox(this, u.editloc_codigo, u.editlocalidad, locationName);
    criteriaBox(this, u.editcodigo_projecto, u.editprojecto,
                describer(CodeKind::ProjectoCompania));
    criteriaBox(this, u.editclt_codigo, u.editcliente, clientFirstNames);
    criteriaBox(this, u.editcodigo_status_projecto, u.editstatusservicio,
                describer(CodeKind::StatusProjecto));
    // The four date criteria: estimated start from/to and close from/to.
    for (QLineEdit *box : {u.editfecha_iniciod, u.editfecha_inicioh, u.editfechacierred, u.editfechacierreh})
        criteriaDateBox(box);

    const QSqlDatabase db = FDataModulo().puntoventa();
    for (Dataset *d : {&qryProjectos_, &qryServicios_, &qryFases_})
        d->setDatabase(db);
    // Only the phases get a fixed statement here. Projects and requests get theirs at each search,
    // built from the criteria in btnImprimirClick.
    qryFases_.setSql(monitorPhasesSql());

    const auto col = [](const char *field, const char *title, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, true);
    };
    // Same as col, but with the hour flag set; used for the time-of-day columns.
    const auto hour = [&col](const char *field, const char *title, int width) {
        GridColumn c = col(field, title, width);
        c.hour = true;
        return c;
    };
    // The same eight columns sit between the code and the description in both the project grid and
    // the phase grid: estimated dates, estimated hours, then the actual dates and hours.
    const QList<GridColumn> fechas{col("fecha_inicio_estimada", "Inicio", 63), col("fecha_fin_estimada", "Fin", 63),
                                   hour("hora_inicio_estimada", "Inicio", 43), hour("hora_fin_estimada", "Fin", 44),
                                   col("fecha_inicio", "Inicio", 63),         col("fecha_fin", "Fin", 63),
                                   hour("hora_inicio", "Inicio", 47),          hour("hora_fin", "Fin", 47)};
    u.dbGridProyectos->setDataset(&qryProjectos_, QList<GridColumn>{col("codigo_proyecto", "Proyecto", 59)} + fechas
                                                       + QList<GridColumn>{col("descripcion", "Descripcion del Proyecto", 409),
                                                                           col("descripcion_status_projecto", "Status", 111)});
    u.dbGridFases->setDataset(&qryFases_, QList<GridColumn>{col("codigo_fase", "Fase", 59)} + fechas
                                              + QList<GridColumn>{col("descripcion_fase", "Descripcion Fase", 224),
                                                                  col("descripcion_recurso", "Responsable", 180),
                                                                  col("descripcion_status_fase", "Status", 111)});
    u.DBGrid1->setDataset(&qryServicios_, {col("codigo_tipo_documento", "Tipo", 48),
                                           col("numero_solicitud_servicio", "Numero", 62),
                                           col("numero_referencia", "Referencia", 70),
                                           col("fecha_inicio", "Fecha Inicio", 75), col("fecha_fin", "Fecha Fin", 61),
                                           hour("hora_inicio", "Hora Inicio", 73), hour("hora_fin", "Hora Fin", 60)});
    // All three grids are read-only, Enter does not move on as Tab would, and a click selects the
    // whole row.
    for (DataGrid *grid : {u.dbGridProyectos, u.dbGridFases, u.DBGrid1}) {
        grid->datasetModel()->setReadOnly(true);
        grid->setEnterAsTab(false);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // Opens on the project list; btnFasesClick swaps between the pages.
    u.pilaProyectos->setCurrentWidget(u.panelproyectos);

    // A move over projects re-reads both details; a move over requests refills the memos.
    qryProjectos_.onAfterScroll([this](Dataset &) { guarded([this] { proyectoMovido(); }); });
    qryServicios_.onAfterScroll([this](Dataset &) { guarded([this] { servicioMovido(); }); });

    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(u.btnFases, &QPushButton::clicked, this, [this] { guarded([this] { btnFasesClick(); }); });
    connect(u.btnCRM, &QPushButton::clicked, this, [this] { guarded([this] { btnCRMClick(); }); });

    // When no location has been typed, the criteria start with the session's location.
    if (u.editloc_codigo->text().trimmed().isEmpty())
        putCode(u.editloc_codigo, session().LocCodigo, u.editlocalidad, locationName);
}

TFConMonitoreoProyectos::~TFConMonitoreoProyectos() = default;

void TFConMonitoreoProyectos::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    // Only a client handed over through the session changes the criteria. The location box is
    // emptied, the client is set, and the field is cleared so a later activation does not apply it
    // again.
    if (s.ClienteTraspaso.trimmed().isEmpty())
        return;
    Ui::TFConMonitoreoProyectos &u = *ui_;
    putCode(u.editloc_codigo, QString(), u.editlocalidad, locationName);
    putCode(u.editclt_codigo, s.ClienteTraspaso, u.editcliente, clientFirstNames);
    s.ClienteTraspaso.clear();
}

void TFConMonitoreoProyectos::FormClose(QCloseEvent *)
{
    // Drops any client handed over and not yet taken, then closes the three lists.
    session().ClienteTraspaso.clear();
    for (Dataset *d : {&qryServicios_, &qryFases_, &qryProjectos_})
        d->close();
}

// The raw text of each box, untrimmed; the compose functions read and check it.
ProjectMonitorCriteria TFConMonitoreoProyectos::criteria() const
{
    const Ui::TFConMonitoreoProyectos &u = *ui_;
    ProjectMonitorCriteria c;
    c.localidad = u.editloc_codigo->text();
    c.projecto = u.editcodigo_projecto->text();
    c.descripcion = u.editprojecto->text();
    c.cliente = u.editclt_codigo->text();
    c.status = u.editcodigo_status_projecto->text();
    c.fechaInicioDesde = u.editfecha_iniciod->text();
    c.fechaInicioHasta = u.editfecha_inicioh->text();
    c.fechaFinDesde = u.editfechacierred->text();
    c.fechaFinHasta = u.editfechacierreh->text();
    return c;
}

void TFConMonitoreoProyectos::btnImprimirClick()
{
    const QSqlDatabase db = FDataModulo().puntoventa();
    const Dialect dialect(db);
    const ProjectMonitorCriteria c = criteria();
    const QString cia = session().CiaCodigo;
    // Both statements first, so that a refused criterion leaves the lists as they were.
    const QueryBuilder projects = composeMonitorProjects(c, dialect, cia);
    const QueryBuilder services = composeMonitorServices(c, dialect, cia);
    // The details are closed before the projects they hang on.
    for (Dataset *d : {&qryServicios_, &qryFases_, &qryProjectos_})
        d->close();
    setQuery(qryServicios_, services);
    // The phase statement takes the session's location on every search. Its per-project parameters
    // are set in proyectoMovido.
    qryFases_.setParam(QStringLiteral("localidad_sesion"), session().LocCodigo);
    setQuery(qryProjectos_, projects);
    qryProjectos_.open();
    // With no project found, nothing is under the cursor. proyectoMovido is run here so the
    // details stay closed and the memos end up empty.
    if (qryProjectos_.isEmpty())
        proyectoMovido();
    ui_->dbGridProyectos->setFocus();
}

// The requests and phases of the project under the cursor: one read of
// each, through the statements prepared for the search.
void TFConMonitoreoProyectos::proyectoMovido()
{
    const Dataset &p = qryProjectos_;
    // hay is false when the project list is closed or empty. Both details are then left closed and
    // the memos cleared.
    const bool hay = p.isActive() && !p.isEmpty();
    for (Dataset *detail : {&qryServicios_, &qryFases_}) {
        detail->close();
        if (!hay)
            continue;
        // The project row's codigo_proyecto feeds the parameter codigo_projecto of both detail
        // statements.
        detail->setParam(QStringLiteral("codigo_compania"), p.value(QStringLiteral("codigo_compania")));
        detail->setParam(QStringLiteral("codigo_localidad"), p.value(QStringLiteral("codigo_localidad")));
        detail->setParam(QStringLiteral("codigo_projecto"), p.value(QStringLiteral("codigo_proyecto")));
        detail->open(); // the requests' scroll fills the memos
    }
    if (!hay) {
        limpiaMemos();
        return;
    }
    // With no requests there is no request row to fill the memos. The client and project memos are
    // then built from the project row itself.
    if (qryServicios_.isEmpty()) {
        const ProjectMemos m = projectMemos(p.text(QStringLiteral("codigo_cliente")), p.text(QStringLiteral("clt_nombres")),
                                            p.text(QStringLiteral("clt_apellidos")),
                                            p.text(QStringLiteral("comentario_ventas")), p.text(QStringLiteral("observacion")));
        ui_->memcliente->setPlainText(m.cliente);
        ui_->memprojecto->setPlainText(m.projecto);
    }
}

// Empties all seven memos: the five request details and the two request notes.
void TFConMonitoreoProyectos::limpiaMemos()
{
    Ui::TFConMonitoreoProyectos &u = *ui_;
    for (QPlainTextEdit *memo : {u.memcliente, u.memprojecto, u.memfase, u.memRecurso, u.memstatus, u.DBMemo1, u.DBMemo2})
        memo->clear();
}

void TFConMonitoreoProyectos::servicioMovido()
{
    // Clears first, so an empty or closed request list leaves every memo blank.
    limpiaMemos();
    const Dataset &d = qryServicios_;
    if (!d.isActive() || d.isEmpty())
        return;
    Ui::TFConMonitoreoProyectos &u = *ui_;
    // The five detail memos take the texts serviceMemos builds from the request under the cursor.
    // The two notes take its observation and its technical comment.
    showServiceMemos({u.memcliente, u.memprojecto, u.memfase, u.memRecurso, u.memstatus},
                     serviceMemos(serviceRequestAt(d), session().CiaCodigo));
    u.DBMemo1->setPlainText(d.text(QStringLiteral("observacion")));
    u.DBMemo2->setPlainText(d.text(QStringLiteral("comentario_tecnico")));
}

void TFConMonitoreoProyectos::BitBtn1Click()
{
    // Limpiar closes the lists and empties the memos; the criteria keep what was typed.
    for (Dataset *d : {&qryServicios_, &qryFases_, &qryProjectos_})
        d->close();
    limpiaMemos();
}

void TFConMonitoreoProyectos::btnFasesClick()
{
    Ui::TFConMonitoreoProyectos &u = *ui_;
    // Swaps the page. The button's caption names the other page, and focus goes to the grid now
    // shown.
    if (u.pilaProyectos->currentWidget() == u.panelproyectos) {
        u.pilaProyectos->setCurrentWidget(u.panelfases);
        u.btnFases->setText(QStringLiteral("Mostrar Proyectos  F5"));
        u.dbGridFases->setFocus();
    } else {
        u.pilaProyectos->setCurrentWidget(u.panelproyectos);
        u.btnFases->setText(QStringLiteral("Mostrar Fases  F5"));
        u.dbGridProyectos->setFocus();
    }
}

void TFConMonitoreoProyectos::btnCRMClick()
{
    // Needs a project under the cursor. Its client code is handed over in ClienteTraspaso before
    // the CRM window opens.
    if (!qryProjectos_.isActive() || qryProjectos_.isEmpty()) {
        showInformation(QStringLiteral("No hay ningún proyecto seleccionado."));
        return;
    }
    session().ClienteTraspaso = qryProjectos_.text(QStringLiteral("codigo_cliente"));
    abreVentana(QStringLiteral("TFConsultaCRM"));
}
