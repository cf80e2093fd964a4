#include "project_process.h"

#include "material_quantities.h"
#include "projects/project_stock_issue.h"
#include "project_status.h"

#include "data/hours_text.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/masterdetail.h"

#include <array>

namespace {

using Kind = ProjectProcessKind;

const std::array<ProjectProcessMember, 6> Members{{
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
    // Open projects: new, planned and authorized, of the session location.
    {Kind::Cierre, "TFproCierreProjectos", std::nullopt, ProjectStatus::Autorizado, ProjectStatus::Cerrado, true,
     true},
}};

const QString CodigoCompania = QStringLiteral("codigo_compania");
const QString CodigoLocalidad = QStringLiteral("codigo_localidad");
const QString StatusProjecto = QStringLiteral("codigo_status_projecto");
const QString StatusFase = QStringLiteral("codigo_status_fase");

void refusesInsertAndDelete(Dataset &ds, const QString &noAdicionar = ProjectProcessText::NoAdicionar,
                            const QString &noBorrar = ProjectProcessText::NoBorrar)
{
    ds.onBeforeInsert([noAdicionar](Dataset &) { throw UserError(noAdicionar); });
    ds.onBeforeDelete([noBorrar](Dataset &) { throw UserError(noBorrar); });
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
                               int recursoUsuario, const QString &loc, const QString &tpi, QObject *parent)
    : QObject(parent), db_(db), member_(member), cia_(cia), recursoUsuario_(recursoUsuario), loc_(loc), tpi_(tpi)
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
    if (member_.esCierre)
        refusesInsertAndDelete(*fases_, ProjectProcessText::NoInsertarFase, ProjectProcessText::NoBorrarFase);
    else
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
    if (member_.esCierre)
        preparaCierre();
}

namespace {

// The end a closing writes: today, and on a phase the time now and finished.
void marcaFinFase(Dataset &fase)
{
    fase.setValue(QStringLiteral("fecha_fin"), Clock::today());
    fase.setValue(QStringLiteral("hora_fin"), hourText(Clock::time()));
    fase.setValue(StatusFase, PhaseStatus::Terminada);
}

} // namespace

void ProjectProcess::preparaCierre()
{
    // Any change of a project ends it today; the one that closes it issues
    // its materials first, and the post commits the window's transaction.
    projecto_.onBeforePost([this](Dataset &ds) {
        if (ds.state() != Dataset::State::Edit)
            return;
        ds.setValue(QStringLiteral("fecha_fin"), Clock::today());
        if (ds.integer(StatusProjecto) == ProjectStatus::Cerrado
            && ds.oldValue(StatusProjecto).toInt() != ProjectStatus::Cerrado)
            cierraProyecto(ds);
    });
    projecto_.onAfterPost([this](Dataset &) {
        if (!tieneTransaccion())
            return;
        try {
            tx_->commit();
        } catch (...) {
            termina();
            throw;
        }
        termina();
    });
    // Esc on a project row drops the whole change.
    projecto_.onAfterCancel([this](Dataset &) {
        if (!tieneTransaccion())
            return;
        tx_->rollback();
        termina();
        if (fases_->isActive()) {
            fases_->close();
            fases_->open();
        }
    });

    fases_->onBeforeEdit([](Dataset &ds) {
        if (ds.integer(StatusFase) == PhaseStatus::Terminada)
            throw UserError(ProjectProcessText::FaseCompletada);
    });
    fases_->onBeforePost([](Dataset &ds) {
        if (ds.state() == Dataset::State::Edit)
            marcaFinFase(ds);
    });
    fases_->onAfterPost([this](Dataset &ds) {
        Q_EMIT faseTerminada(ds.integer(QStringLiteral("codigo_projecto")), ds.integer(QStringLiteral("codigo_fase")));
    });

    const QStringList claveFase{CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_projecto"),
                                QStringLiteral("codigo_fase")};
    materiales_ = std::make_unique<Dataset>(db_, QStringLiteral("select * from projecto_fase_material"
                                                                " where codigo_compania = :codigo_compania"
                                                                " and codigo_localidad = :codigo_localidad"
                                                                " and codigo_projecto = :codigo_projecto"
                                                                " and codigo_fase = :codigo_fase order by item"));
    materiales_->setUpdateTable(QStringLiteral("projecto_fase_material"),
                                claveFase + QStringList{QStringLiteral("item")});
    materiales_->onNewRecord([this](Dataset &ds) {
        int item = 0;
        for (int i = 0; i < ds.recordCount(); ++i)
            item = qMax(item, ds.valueAt(i, QStringLiteral("item")).toInt());
        ds.setValue(QStringLiteral("item"), item + 1);
        ds.setValue(QStringLiteral("codigo_tipo_inventario"), tpi_);
    });
    materiales_->onBeforeDelete([](Dataset &) { throw UserError(ProjectProcessText::NoBorrarProducto); });
    linkMateriales_ = std::make_unique<MasterDetailLink>(*fases_, *materiales_, claveFase);
}

void ProjectProcess::cierraProyecto(Dataset &ds)
{
    // The issue is one write: refused (no stock, no sequence), it leaves
    // no line or stock movement behind and the row stays being edited.
    writeUnderSavepoint(db_, [&] {
        issueProjectStock(db_, ds.text(CodigoCompania), ds.text(CodigoLocalidad),
                          ds.integer(QStringLiteral("codigo_proyecto")), Clock::today(), tpi_);
    });
}

void ProjectProcess::recalculaMaterial()
{
    if (!materiales_ || !materiales_->isEditing())
        return;
    Dataset &linea = *materiales_;
    const QString articulo = linea.text(QStringLiteral("codigo_articulo"));
    if (linea.number(QStringLiteral("costo_unitario")) <= 0) {
        if (const std::optional<double> costo = costoCualquierAlmacen(db_, cia_, tpi_, articulo))
            linea.setValue(QStringLiteral("costo_unitario"), *costo);
    }
    const QString total = QStringLiteral("costo_total_estimado");
    writeMaterialLine(linea,
                      ::recalculaMaterial(materialLineOf(linea, total), articleDimensions(db_, cia_, articulo),
                                          linea.scale(QStringLiteral("factor_dimension"))),
                      total);
}

ProjectProcess::~ProjectProcess()
{
    // The links go before the datasets they join; an owned transaction
    // still open rolls back with tx_.
    linkMateriales_.reset();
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
    if (member_.esCierre) {
        sql += QStringLiteral(" and codigo_localidad = :localidad");
        projecto_.setParam(QStringLiteral("localidad"), loc_);
    }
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
    if (materiales_ && !materiales_->isActive())
        materiales_->open();
}

void ProjectProcess::cambiaProyecto()
{
    if (member_.kind == Kind::Planificacion || projecto_.isEmpty())
        return;
    projecto_.edit();
    projecto_.setValue(StatusProjecto, member_.statusNuevo);
    if (member_.esCierre)
        projecto_.setValue(QStringLiteral("fecha_fin"), Clock::today());
    if (member_.kind == Kind::Autorizacion)
        marcaInicio(projecto_, recursoUsuario_);
}

void ProjectProcess::cambiaFase()
{
    if (!fases_ || fases_->isEmpty())
        return;
    if (member_.esCierre) {
        fases_->edit();
        marcaFinFase(*fases_);
        return;
    }
    if (member_.kind != Kind::Autorizacion)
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
    if (materiales_)
        materiales_->checkBrowseMode();
    if (fases_)
        fases_->checkBrowseMode();
    projecto_.checkBrowseMode();
}

void ProjectProcess::cancelaPendientes()
{
    if (materiales_)
        materiales_->cancel();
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
    // A refused post leaves the row being edited and the transaction open;
    // the post of a closing commits by itself.
    guardaPendientes();
    if (!tieneTransaccion())
        return;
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
