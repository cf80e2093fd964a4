/*
 * Shows one project and its service requests. The project number and the date are the criteria.
 * Leaving either box, or a project handed over through the session's ProyectoTraspaso on
 * activation, runs carga. carga fills in the project's description, reopens the request list and
 * refills the header boxes from the project's first row. Moving over the list shows the
 * observation and technical comment of the request under the cursor. Closing clears both hand-over
 * fields and closes the list.
 */
#include "conproyectosservicios.h"
#include "ui_conproyectosservicios.h"

#include "query_controls.h"
#include "service_queries.h"

#include "data/datamodulo.h"
#include "platform/widgets/leavenotice.h"

#include <QSqlQuery>

TFConproyectosservicios::TFConproyectosservicios(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFConproyectosservicios>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConproyectosservicios"));
    Ui::TFConproyectosservicios &u = *ui_;
    criteriaBox(this, u.editcodigo_projecto);
    criteriaDateBox(u.editfecha);
    criteriaBox(this, u.editcodigo_status_projecto, u.editstatusservicio,
                describer(CodeKind::StatusProjecto));
    // The services of the project from the date: either changed loads them
    // again when the clerk leaves either box.
    onLeave({u.editcodigo_projecto, u.editfecha}, {}, this, [this] { carga(); });

    qryServicios_.setDatabase(FDataModulo().puntoventa());
    const auto col = [](const char *field, const char *title, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, true);
    };
    u.DBGrid1->setDataset(&qryServicios_, {col("fecha_inicio", "Fecha Inicio", 75), col("hora_inicio", "Hora Inicio", 67),
                                           col("codigo_tipo_documento", "Tipo", 39),
                                           col("numero_solicitud_servicio", "Numero", 54),
                                           col("recurso_tecnico", "Responsable", 224)});
    u.DBGrid1->datasetModel()->setReadOnly(true);
    u.DBGrid1->setEnterAsTab(false);
    u.DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    qryServicios_.onAfterScroll([this](Dataset &) { muestraServicio(); });
}

TFConproyectosservicios::~TFConproyectosservicios() = default;

void TFConproyectosservicios::FormActivate()
{
    MdiForm::FormActivate();
    Session &s = session();
    // Only a positive number counts as a hand-over. It is set back to zero so a later activation
    // does not load the project again.
    if (s.ProyectoTraspaso > 0) {
        ui_->editcodigo_projecto->setText(QString::number(s.ProyectoTraspaso));
        s.ProyectoTraspaso = 0;
        carga();
    }
}

void TFConproyectosservicios::FormClose(QCloseEvent *)
{
    session().ClienteTraspaso.clear();
    session().ProyectoTraspaso = 0;
    qryServicios_.close();
}

void TFConproyectosservicios::carga()
{
    Ui::TFConproyectosservicios &u = *ui_;
    const QSqlDatabase db = FDataModulo().puntoventa();
    const QString cia = session().CiaCodigo;
    // The number goes untrimmed to the request statement; only the description lookup trims it.
    const QString numero = u.editcodigo_projecto->text();
    u.editprojecto->clear();
    if (!numero.trimmed().isEmpty())
        u.editprojecto->setText(descriptionOf(CodeKind::ProjectoCompania, {numero.trimmed()}));

    // The list is closed before its statement is replaced, then opened with the new one.
    qryServicios_.close();
    setQuery(qryServicios_, composeProjectServices(numero, Dialect(db), cia));
    qryServicios_.open();

    // The header from the project's first row (by location). The status of
    // the project shown before does not restrict the next one.
    for (QLineEdit *box : {u.editcliente, u.editfecha, u.editcodigo_status_projecto, u.editstatusservicio})
        box->clear();
    // The header comes from a second statement. When no row is found, the four boxes stay empty.
    QSqlQuery project = composeProjectHeader(numero, Dialect(db), cia).exec(db);
    if (project.next()) {
        u.editcliente->setText(project.value(QStringLiteral("clt_nombres")).toString() + u' '
                               + project.value(QStringLiteral("clt_apellidos")).toString());
        // The project's estimated start replaces whatever date was typed, shown as dd/MM/yyyy.
        u.editfecha->setText(
            project.value(QStringLiteral("fecha_inicio_estimada")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        u.editcodigo_status_projecto->setText(project.value(QStringLiteral("codigo_status_projecto")).toString());
        u.editstatusservicio->setText(project.value(QStringLiteral("descripcion_status_projecto")).toString());
    }
    LeaveNotice::settleAll(this); // the project as loaded
}

void TFConproyectosservicios::muestraServicio()
{
    const Dataset &d = qryServicios_;
    // A closed or empty list blanks both memos.
    const bool row = d.isActive() && !d.isEmpty();
    ui_->DBMemo1->setPlainText(row ? d.text(QStringLiteral("observacion")) : QString());
    ui_->DBMemo2->setPlainText(row ? d.text(QStringLiteral("comentario_tecnico")) : QString());
}
