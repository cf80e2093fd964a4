#include "project_process.h"

#include "project_status.h"

#include "data/hours_text.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/masterdetail.h"

#include <array>

namespace {

using Kind = ProjectProcessKind;

const std::array<ProjectProcessMember, 5> Members{{
    {Kind::Planificacion, "TFproPlanificacionProjectos", ProjectStatus::Nuevo, ProjectStatus::Nuevo,
     ProjectStatus::Planificado, true},
    {Kind::Autorizacion, "TFproAutorizacionProjectos", ProjectStatus::Planificado, ProjectStatus::Planificado,
     ProjectStatus::Autorizado, true},
    {Kind::Detencion, "TFproDetencionProjectos", ProjectStatus::Autorizado, ProjectStatus::Autorizado,
     ProjectStatus::Detenido, false},
    {Kind::Cancelacion, "TFproCancelacionProjectos", ProjectStatus::Autorizado, ProjectStatus::Autorizado,
     ProjectStatus::Cancelado, false},
    // Everything before a cancellation: new, planned, authorized and stopped.
    {Kind::Anulacion, "TFproanulacionProjectos", std::nullopt, ProjectStatus::Cancelado - 1,
     ProjectStatus::Anulado, false},
}};

const QString CodigoCompania = QStringLiteral("codigo_compania");
const QString CodigoLocalidad = QStringLiteral("codigo_localidad");
const QString StatusProjecto = QStringLiteral("codigo_status_projecto");
const QString StatusFase = QStringLiteral("codigo_status_fase");

void refusesInsertAndDelete(Dataset &ds)
{
    ds.onBeforeInsert([](Dataset &) { throw UserError(ProjectProcessText::NoAdicionar); });
    ds.onBeforeDelete([](Dataset &) { throw UserError(ProjectProcessText::NoBorrar); });
}

// The start the authorization writes on a project or a phase: the user's
// resource as responsible, today and the time now.
void marcaInicio(Dataset &ds, int recursoUsuario)
{
    ds.setValue(QStringLiteral("codigo_recurso"), recursoUsuario);
    ds.setValue(QStringLiteral("fecha_inicio"), Clock::today());
    ds.setValue(QStringLiteral("hora_inicio"), hourText(Clock::time()));
}

} // namespace

std::span<const ProjectProcessMember> projectProcessMembers()
{
    return Members;
}

const ProjectProcessMember &projectProcessMember(ProjectProcessKind kind)
{
    for (const ProjectProcessMember &m : Members)
        if (m.kind == kind)
            return m;
    return Members.front();
}

bool listsStatus(const ProjectProcessMember &member, int status)
{
    return (!member.statusDesde || status >= *member.statusDesde) && status <= member.statusHasta;
}

ProjectProcess::ProjectProcess(const QSqlDatabase &db, const ProjectProcessMember &member, const QString &cia,
                               int recursoUsuario, QObject *parent)
    : QObject(parent), db_(db), member_(member), cia_(cia), recursoUsuario_(recursoUsuario)
{
    projecto_.setDatabase(db_);
    projecto_.setUpdateTable(QStringLiteral("projecto"),
                             {CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_proyecto")});
    refusesInsertAndDelete(projecto_);
    projecto_.onBeforeEdit([this](Dataset &) { comienzaSiNoHay(); });
    if (member_.kind == Kind::Planificacion) {
        // Whatever is changed in a project plans it.
        projecto_.onBeforePost([this](Dataset &ds) {
            if (ds.state() == Dataset::State::Edit)
                ds.setValue(StatusProjecto, member_.statusNuevo);
        });
    }

    if (!member_.conFases)
        return;
    fases_ = std::make_unique<Dataset>(db_, QStringLiteral("select * from projecto_fase"
                                                           " where codigo_compania = :codigo_compania"
                                                           " and codigo_localidad = :codigo_localidad"
                                                           " and codigo_projecto = :codigo_projecto"
                                                           " order by codigo_fase"));
    fases_->setUpdateTable(QStringLiteral("projecto_fase"), {CodigoCompania, CodigoLocalidad,
                                                             QStringLiteral("codigo_projecto"),
                                                             QStringLiteral("codigo_fase")});
    refusesInsertAndDelete(*fases_);
    if (member_.kind == Kind::Planificacion) {
        fases_->onBeforePost([](Dataset &ds) {
            if (ds.state() == Dataset::State::Edit)
                ds.setValue(StatusFase, PhaseStatus::Planificada);
        });
    }
    link_ = std::make_unique<MasterDetailLink>(
        projecto_, *fases_, QStringList{CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_proyecto")},
        QStringList{CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_projecto")});
}

ProjectProcess::~ProjectProcess()
{
    // The link goes before the datasets it joins; an owned transaction
    // still open rolls back with tx_.
    link_.reset();
}

void ProjectProcess::setCriterio(const QString &proyecto, const QString &cliente)
{
    std::optional<qlonglong> numero;
    if (const QString texto = proyecto.trimmed(); !texto.isEmpty()) {
        bool ok = false;
        numero = texto.toLongLong(&ok);
        if (!ok)
            throw UserError(ProjectProcessText::ProyectoNoNumerico.arg(texto));
    }
    proyecto_ = numero;
    cliente_ = cliente.trimmed();
}

void ProjectProcess::abre()
{
    guardaPendientes();
    // Only conditions of our own enter the text; every value is bound.
    QString sql = QStringLiteral("select * from projecto where codigo_compania = :compania"
                                 " and codigo_status_projecto <= :hasta");
    projecto_.close();
    projecto_.setParam(QStringLiteral("compania"), cia_);
    projecto_.setParam(QStringLiteral("hasta"), member_.statusHasta);
    if (member_.statusDesde) {
        sql += QStringLiteral(" and codigo_status_projecto >= :desde");
        projecto_.setParam(QStringLiteral("desde"), *member_.statusDesde);
    }
    if (proyecto_) {
        sql += QStringLiteral(" and codigo_proyecto = :proyecto");
        projecto_.setParam(QStringLiteral("proyecto"), *proyecto_);
    }
    if (!cliente_.isEmpty()) {
        sql += QStringLiteral(" and codigo_cliente = :cliente");
        projecto_.setParam(QStringLiteral("cliente"), cliente_);
    }
    sql += QStringLiteral(" order by codigo_compania, codigo_proyecto, codigo_localidad");
    projecto_.setSql(sql);
    projecto_.open();
    if (fases_ && !fases_->isActive())
        fases_->open();
}

void ProjectProcess::cambiaProyecto()
{
    if (member_.kind == Kind::Planificacion || projecto_.isEmpty())
        return;
    projecto_.edit();
    projecto_.setValue(StatusProjecto, member_.statusNuevo);
    if (member_.kind == Kind::Autorizacion)
        marcaInicio(projecto_, recursoUsuario_);
}

void ProjectProcess::cambiaFase()
{
    if (member_.kind != Kind::Autorizacion || !fases_ || fases_->isEmpty())
        return;
    fases_->edit();
    fases_->setValue(StatusFase, PhaseStatus::Iniciada);
    marcaInicio(*fases_, recursoUsuario_);
}

void ProjectProcess::comienzaSiNoHay()
{
    if (Transaction::isActive(db_))
        return;
    tx_ = std::make_unique<Transaction>(db_);
    Q_EMIT transaccionCambia(true);
}

void ProjectProcess::guardaPendientes()
{
    if (fases_)
        fases_->checkBrowseMode();
    projecto_.checkBrowseMode();
}

void ProjectProcess::cancelaPendientes()
{
    if (fases_)
        fases_->cancel();
    projecto_.cancel();
}

void ProjectProcess::termina()
{
    tx_.reset();
    Q_EMIT transaccionCambia(false);
}

void ProjectProcess::aplica()
{
    if (!tieneTransaccion())
        return;
    // A refused post leaves the row being edited and the transaction open.
    guardaPendientes();
    try {
        tx_->commit();
    } catch (...) {
        termina(); // a failed commit has rolled back
        throw;
    }
    termina();
}

void ProjectProcess::descarta()
{
    cancelaPendientes();
    if (!tieneTransaccion())
        return;
    tx_->rollback();
    termina();
}

void ProjectProcess::deshace()
{
    descarta();
    abre();
}
