/*
 * The service request query window: the criteria boxes collect location, project, client, status,
 * resource, two date ranges and a number range, and a search turns them into one statement,
 * ordered by date, that reopens qryImprimir_ for the read-only grid. Every move of that dataset's
 * cursor runs muestraDetalle, which refills the five description memos and the two text memos from
 * the current row, or blanks them when there is none. On activation, a client or project handed
 * over through the session goes into the criteria and the search runs at once. The comment button
 * previews the current request's technician comment as a report.
 */
#include "conservicios.h"
#include "ui_conservicios.h"

#include "query_controls.h"

#include "data/datamodulo.h"
#include "platform/report/preview/reportjob.h"

TFConServicios::TFConServicios(QWidget *parent) : MdiForm(parent), ui_(std::make_unique<Ui::TFConServicios>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConServicios"));
    Ui::TFConServicios &u = *ui_;
    criteriaBox(this, u.editloc_codigo, u.editlocalidad, locationName);
    criteriaBox(this, u.editcodigo_projecto, u.editprojecto,
                describer(CodeKind::ProjectoCompania));
    criteriaBox(this, u.editclt_codigo, u.editcliente, clientFirstNames);
    criteriaBox(this, u.editcodigo_status_servicio, u.editstatusservicio,
                describer(CodeKind::StatusServicio));
    criteriaBox(this, u.editcodigo_recurso, u.editrecurso,
                describer(CodeKind::RecursoSinAviso));
    for (QLineEdit *box : {u.editfecha_iniciod, u.editfecha_inicioh, u.editfechacierred, u.editfechacierreh})
        criteriaDateBox(box);
    for (QLineEdit *box : {u.editdnumero, u.edithnumero})
        criteriaBox(this, box);

    // The grid's dataset reads the same puntoventa connection the search statements are composed
    // for.
    qryImprimir_.setDatabase(FDataModulo().puntoventa());
    const auto col = [](const char *field, const char *title, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, true);
    };
    u.DBAdvGrid1->setDataset(&qryImprimir_, {col("codigo_tipo_documento", "Tipo", 32),
                                             col("numero_solicitud_servicio", "Número", 50),
                                             col("numero_referencia", "Referencia", 68),
                                             col("fecha_inicio", "Fecha Inicio", 76), col("fecha_fin", "Fecha Fin", 60),
                                             col("hora_inicio", "Hora Inicio", 67), col("hora_fin", "Hora Fin", 64)});
    u.DBAdvGrid1->datasetModel()->setReadOnly(true);
    u.DBAdvGrid1->setEnterAsTab(false);
    u.DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 1 is the request number, right-aligned like the other numeric columns of these
    // windows.
    u.DBAdvGrid1->setColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The memos follow the request under the cursor.
    qryImprimir_.onAfterScroll([this](Dataset &) { guarded([this] { muestraDetalle(); }); });

    connect(u.btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { btnImprimirClick(); }); });
    connect(u.BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(u.BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });

    // Only an empty location box takes the session's location, so a code already in it after
    // setupUi stays.
    if (u.editloc_codigo->text().trimmed().isEmpty())
        putCode(u.editloc_codigo, session().LocCodigo, u.editlocalidad, locationName);
}

TFConServicios::~TFConServicios() = default;

void TFConServicios::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    Ui::TFConServicios &u = *ui_;
    bool taken = false;
    // A handed-over client is searched in every location: the location box is blanked before the
    // client code is put.
    if (!s.ClienteTraspaso.trimmed().isEmpty()) {
        putCode(u.editloc_codigo, QString(), u.editlocalidad, locationName);
        putCode(u.editclt_codigo, s.ClienteTraspaso, u.editcliente, clientFirstNames);
        // Cleared once taken, so a later activation does not put it again or search again.
        s.ClienteTraspaso.clear();
        taken = true;
    }
    // A project number of zero or less means none was handed over.
    if (s.ProyectoTraspaso > 0) {
        putCode(u.editcodigo_projecto, QString::number(s.ProyectoTraspaso), u.editprojecto,
                describer(CodeKind::ProjectoCompania));
        s.ProyectoTraspaso = 0;
        taken = true;
    }
    // The search runs only when something was taken, so coming back to the window otherwise leaves
    // the list as it was.
    if (taken)
        btnImprimirClick();
}

void TFConServicios::FormClose(QCloseEvent *)
{
    // Values handed over but never taken are dropped too, so they do not apply the next time the
    // window activates.
    session().ClienteTraspaso.clear();
    session().ProyectoTraspaso = 0;
    qryImprimir_.close();
}

ServiceCriteria TFConServicios::criteria() const
{
    // Each criterion is passed as typed, untrimmed; composeServiceRequests decides what a blank or
    // partial value means.
    const Ui::TFConServicios &u = *ui_;
    ServiceCriteria c;
    c.localidad = u.editloc_codigo->text();
    c.projecto = u.editcodigo_projecto->text();
    c.cliente = u.editclt_codigo->text();
    c.status = u.editcodigo_status_servicio->text();
    c.recurso = u.editcodigo_recurso->text();
    c.fechaInicioDesde = u.editfecha_iniciod->text();
    c.fechaInicioHasta = u.editfecha_inicioh->text();
    c.fechaFinDesde = u.editfechacierred->text();
    c.fechaFinHasta = u.editfechacierreh->text();
    c.numeroDesde = u.editdnumero->text();
    c.numeroHasta = u.edithnumero->text();
    return c;
}

void TFConServicios::btnImprimirClick()
{
    const QSqlDatabase db = FDataModulo().puntoventa();
    const QueryBuilder q = composeServiceRequests(criteria(), ServiceOrder::PorFecha, Dialect(db), session().CiaCodigo);
    // The dataset is closed, given the new statement and reopened; no matching request leaves an
    // empty grid.
    qryImprimir_.close();
    setQuery(qryImprimir_, q);
    qryImprimir_.open();
}

void TFConServicios::BitBtn1Click()
{
    // Clearing closes the list and blanks every memo but leaves the criteria boxes as typed, so
    // the same search can run again.
    qryImprimir_.close();
    Ui::TFConServicios &u = *ui_;
    for (QPlainTextEdit *memo : {u.memcliente, u.memprojecto, u.memfase, u.memRecurso, u.memstatus, u.DBMemo1, u.DBMemo2})
        memo->clear();
}

void TFConServicios::muestraDetalle()
{
    Ui::TFConServicios &u = *ui_;
    const Dataset &d = qryImprimir_;
    ServiceMemos m;
    // Without a row, m stays a default ServiceMemos, so the memos are blanked instead of keeping
    // the previous request's text.
    if (d.isActive() && !d.isEmpty()) {
        m = serviceMemos(serviceRequestAt(d), session().CiaCodigo);
    }
    showServiceMemos({u.memcliente, u.memprojecto, u.memfase, u.memRecurso, u.memstatus}, m);
    const bool row = d.isActive() && !d.isEmpty();
    u.DBMemo1->setPlainText(row ? d.text(QStringLiteral("observacion")) : QString());
    u.DBMemo2->setPlainText(row ? d.text(QStringLiteral("comentario_tecnico")) : QString());
}

void TFConServicios::BitBtn2Click()
{
    const Dataset &d = qryImprimir_;
    // Printing needs a current row: a closed or empty list only shows a notice.
    if (!d.isActive() || d.isEmpty()) {
        showInformation(QStringLiteral("No hay ningún servicio seleccionado."));
        return;
    }
    // The request printed is the one under the cursor, found by company, location, document type
    // and number.
    report::Document document = printServiceComment(
        FDataModulo().puntoventa(), d.text(QStringLiteral("codigo_compania")), d.text(QStringLiteral("codigo_localidad")),
        d.text(QStringLiteral("codigo_tipo_documento")), d.integer(QStringLiteral("numero_solicitud_servicio")));
    report::OutputOptions options;
    options.caption = QStringLiteral("Consulta de Servicios");
    report::present(std::make_shared<report::ReportJob>(std::move(document), options));
}
