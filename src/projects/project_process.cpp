/*
 * Drives the rows of one project process window. A six-entry table says which statuses each member
 * lists and which status its change gives. The constructor builds the project dataset, adds phases
 * for members that have them and phase materials for the closing, and hooks them all into one unit
 * of work. Those hooks stamp statuses and dates, track whether anything is pending, and record the
 * project being written so a refusal can name it. setCriteria and then open() rebuild the bound
 * list query. Changes wait in the unit until apply() saves them, or until discard() or undo()
 * drops them; applying_ and dropping_ stop the hooks from re-entering those two.
 */
#include "project_process.h"

#include "material_quantities.h"
#include "project_documents.h"
#include "projects/project_stock_issue.h"
#include "project_status.h"

#include "data/hours_text.h"
#include "data/next_key.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/masterdetail.h"

#include <array>

namespace {

using Kind = ProjectProcessKind;

// Fields in order: kind, window class, lowest status listed (nullopt for no lower bound), highest
// status listed, status the change gives, phases shown, closing. Planning lists from Nuevo to
// Nuevo, so only new projects, and moves them to Planificado.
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
// A phase row that writes this column triggers the lock and the store of its project's cost in the
// constructor.
const QString CostoFase = QStringLiteral("costo_estimado");

// Both hooks throw before the dataset acts, so any insert or delete on `ds` stops with the message
// and the rows stay as they are; the closing passes phase-specific messages for its phases.
void refusesInsertAndDelete(Dataset &ds, const QString &noAdicionar = ProjectProcessText::NoAdicionar,
                            const QString &noBorrar = ProjectProcessText::NoBorrar)
{
    ds.onBeforeInsert([noAdicionar](Dataset &) { throw UserError(noAdicionar); });
    ds.onDeleteCheck([noBorrar](Dataset &) { throw UserError(noBorrar); });
}

// The start the authorization writes on a project or a phase: the user's
// resource as responsible (a user without one keeps the responsible the row
// has), today and the time now.
void marcaInicio(Dataset &ds, int recursoUsuario)
{
    // Zero or a negative resource leaves codigo_recurso untouched, while the date and time are
    // always overwritten.
    if (recursoUsuario > 0)
        ds.setValue(QStringLiteral("codigo_recurso"), recursoUsuario);
    ds.setValue(QStringLiteral("fecha_inicio"), Clock::today());
    ds.setValue(QStringLiteral("hora_inicio"), hourText(Clock::time()));
}

} // namespace

std::span<const ProjectProcessMember> projectProcessMembers()
{
    return Members;
}

// Returns the first member (planning) when no entry has that kind.
const ProjectProcessMember &projectProcessMember(ProjectProcessKind kind)
{
    for (const ProjectProcessMember &m : Members)
        if (m.kind == kind)
            return m;
    return Members.front();
}

// Example: authorization has desde = hasta = Planificado, so it lists only planned projects; the
// closing has no lower bound, so it lists every status up to Autorizado.
bool listsStatus(const ProjectProcessMember &member, int status)
{
    return (!member.statusDesde || status >= *member.statusDesde) && status <= member.statusHasta;
}

ProjectProcess::ProjectProcess(const QSqlDatabase &db, const ProjectProcessMember &member, const QString &cia,
                               int recursoUsuario, const QString &loc, const QString &tpi, QObject *parent)
    : QObject(parent), db_(db), member_(member), cia_(cia), recursoUsuario_(recursoUsuario), loc_(loc), tpi_(tpi)
{
    // Attached to the before-edit hooks, so the first edit of a project or phase raises
    // pendingChanged(true).
    const auto startsPending = [this](Dataset &) { setPending(true); };
    // A row dropped as it was (a new one left untouched, Esc) leaves nothing
    // to apply unless other changes wait.
    const auto dropsPending = [this](Dataset &) { clearPendingAfterDrop(); };
    projecto_.setDatabase(db_);
    projecto_.setUpdateTable(QStringLiteral("projecto"),
                             {CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_proyecto")});
    // The project's status as read is checked when the row is written, so a project changed
    // elsewhere meanwhile makes the save refuse; apply() turns that refusal into a message.
    projecto_.setReadChecks({StatusProjecto});
    refusesInsertAndDelete(projecto_);
    projecto_.onBeforeEdit(startsPending);
    projecto_.onAfterCancel(dropsPending);
    // Only edits reach a post here, because inserts are refused, so any posted change of a project
    // sets statusNuevo.
    if (member_.kind == Kind::Planificacion) {
        // Whatever is changed in a project plans it.
        projecto_.onBeforePost([this](Dataset &ds) {
            if (ds.state() == Dataset::State::Edit)
                ds.setValue(StatusProjecto, member_.statusNuevo);
        });
    }
    unit_ = std::make_unique<UnitOfWork>(db_);
    unit_->add(projecto_);
    // Records which project is being written, so apply() can name it if the save is refused.
    unit_->onBeforeWrite(projecto_, [this](UnitOfWork::PendingRow &row) {
        writing_ = row.value(QStringLiteral("codigo_proyecto"));
    });

    // Members without phases stop here: fases_, link_, materiales_ and linkMateriales_ stay null,
    // and every method checks for that.
    if (!member_.conFases)
        return;
    // The phase table spells its project column codigo_projecto; the link below fills these
    // parameters from the current project.
    fases_ = std::make_unique<Dataset>(db_, QStringLiteral("select * from projecto_fase"
                                                           " where codigo_compania = :codigo_compania"
                                                           " and codigo_localidad = :codigo_localidad"
                                                           " and codigo_projecto = :codigo_projecto"
                                                           " order by codigo_fase"));
    fases_->setUpdateTable(QStringLiteral("projecto_fase"), {CodigoCompania, CodigoLocalidad,
                                                             QStringLiteral("codigo_projecto"),
                                                             QStringLiteral("codigo_fase")});
    fases_->setReadChecks({StatusFase});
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
    // Maps the project's codigo_proyecto to the phase's codigo_projecto, with company and location
    // on both sides.
    link_ = std::make_unique<MasterDetailLink>(
        projecto_, *fases_, QStringList{CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_proyecto")},
        QStringList{CodigoCompania, CodigoLocalidad, QStringLiteral("codigo_projecto")});
    unit_->add(*fases_);
    // A phase cost written here (the closing types it) leaves its project's
    // cost the sum of the phases as stored, as every phase save does.
    const auto projectOf = [this](const UnitOfWork::PendingRow &row) {
        return ProjectScope{row.value(CodigoCompania).toString(), row.value(CodigoLocalidad).toString(), tpi_};
    };
    // When a phase writes costo_estimado, its project's cost is locked before the write and stored
    // after it, inside the same save.
    unit_->onBeforeWrite(*fases_, [this, projectOf](UnitOfWork::PendingRow &row) {
        writing_ = row.value(QStringLiteral("codigo_projecto"));
        if (row.writes(CostoFase))
            lockProjectCost(db_, projectOf(row), writing_.toInt());
    });
    unit_->onAfterWrite(*fases_, [this, projectOf](UnitOfWork::PendingRow &row) {
        if (row.writes(CostoFase))
            storeProjectCost(db_, projectOf(row), row.value(QStringLiteral("codigo_projecto")).toInt());
    });
    // prepareClosing runs before the generic before-edit hook is added below, so its refusal of a
    // finished phase happens before anything is marked pending.
    if (member_.esCierre)
        prepareClosing();
    // After the closing's refusal of a finished phase: a refused edit leaves
    // nothing pending.
    fases_->onBeforeEdit(startsPending);
    fases_->onAfterCancel(dropsPending);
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

// Installs the closing's rules: project posts end the project and apply at once, finished phases
// cannot be edited, and the phase materials get their own dataset in the unit.
void ProjectProcess::prepareClosing()
{
    // Any change of a project ends it today, and its post applies what is
    // pending; the project that closes issues its materials right after its
    // row is written, in the same transaction.
    projecto_.onBeforePost([](Dataset &ds) {
        if (ds.state() == Dataset::State::Edit)
            ds.setValue(QStringLiteral("fecha_fin"), Clock::today());
    });
    // Each project post saves what is pending. applying_ stops the save inside apply() from
    // starting apply() again through this hook.
    projecto_.onAfterPost([this](Dataset &) {
        if (!applying_)
            apply();
    });
    // Runs after the project row is written in the same save. A status of Cerrado issues the
    // project's stock dated today, so an issue that throws also undoes the close.
    unit_->onAfterWrite(projecto_, [this](UnitOfWork::PendingRow &row) {
        if (row.value(StatusProjecto).toInt() == ProjectStatus::Cerrado)
            issueProjectStock(db_, row.value(CodigoCompania).toString(), row.value(CodigoLocalidad).toString(),
                              row.value(QStringLiteral("codigo_proyecto")).toInt(), Clock::today());
    });
    // Esc on a project row drops every pending change.
    projecto_.onAfterCancel([this](Dataset &) {
        if (pending_ && !dropping_)
            discard();
    });

    // The refusal throws before the edit starts, so a finished phase can never be changed or
    // finished a second time.
    fases_->onBeforeEdit([](Dataset &ds) {
        if (ds.integer(StatusFase) == PhaseStatus::Terminada)
            throw UserError(ProjectProcessText::FaseCompletada);
    });
    // Any posted phase edit, typed or started by changePhase(), ends the phase now and marks it
    // Terminada.
    fases_->onBeforePost([](Dataset &ds) {
        if (ds.state() == Dataset::State::Edit)
            marcaFinFase(ds);
    });
    fases_->onAfterPost([this](Dataset &ds) {
        Q_EMIT phaseFinished(ds.integer(QStringLiteral("codigo_projecto")), ds.integer(QStringLiteral("codigo_fase")));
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
    // A new line takes the window's inventory type; its other key columns come from the phase
    // link.
    materiales_->onNewRecord([this](Dataset &ds) {
        ds.setValue(QStringLiteral("codigo_tipo_inventario"), tpi_);
    });
    // Material lines, unlike projects and phases, accept inserts, so an insert marks the window
    // pending too.
    materiales_->onBeforeInsert([this](Dataset &) { setPending(true); });
    materiales_->onBeforeEdit([this](Dataset &) { setPending(true); });
    materiales_->onAfterCancel([this](Dataset &) { clearPendingAfterDrop(); });
    materiales_->onDeleteCheck([](Dataset &) { throw UserError(ProjectProcessText::NoBorrarProducto); });
    // A line is written with the totals of the values it is written with.
    materiales_->onBeforePost([this](Dataset &) { recalculateMaterial(); });
    linkMateriales_ = std::make_unique<MasterDetailLink>(*fases_, *materiales_, claveFase);
    unit_->add(*materiales_);
    // A new line takes the phase's next item as stored when it is written,
    // so lines added meanwhile elsewhere (the phase board, another
    // workstation) keep theirs.
    unit_->onBeforeWrite(*materiales_, [this, claveFase](UnitOfWork::PendingRow &row) {
        writing_ = row.value(QStringLiteral("codigo_projecto"));
        if (!row.isInsert())
            return;
        QVariantList fase;
        for (const QString &column : claveFase)
            fase << row.value(column);
        row.setValue(QStringLiteral("item"),
                     nextKeyNumber(db_, NextKey{QStringLiteral("projecto_fase_material"), claveFase, fase,
                                                QStringLiteral("item")}));
    });
    // Lets the unit retry the write of a new line that hits a duplicate key, up to five times.
    unit_->retryDuplicateInserts(*materiales_, 5);
}

// Does nothing unless a material line is being edited. A unit cost of zero or less is replaced by
// a cost from any warehouse, when one is found. The total is then rebuilt from the line's values,
// the article's dimensions and the line's dimension factor.
void ProjectProcess::recalculateMaterial()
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

// The unit holds changes of the datasets and the links join them, so both must go before the
// datasets are destroyed.
ProjectProcess::~ProjectProcess()
{
    // Pending changes go with the unit; the links before the datasets they join.
    unit_.reset();
    linkMateriales_.reset();
    link_.reset();
}

// The number is parsed before any member changes, so a refusal keeps both old criteria. Example: "
// 15 " gives 15, a blank box gives no filter, and "12a" is refused.
void ProjectProcess::setCriteria(const QString &proyecto, const QString &cliente)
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

void ProjectProcess::open()
{
    // Rows being typed are posted into the unit before the list closes, so reopening does not lose
    // them.
    postPending();
    // Only conditions of our own enter the text; every value is bound.
    QString sql = QStringLiteral("select * from projecto where codigo_compania = :compania"
                                 " and codigo_status_projecto <= :hasta");
    projecto_.close();
    projecto_.setParam(QStringLiteral("compania"), cia_);
    projecto_.setParam(QStringLiteral("hasta"), member_.statusHasta);
    // Example: the closing with location "01" and no number or client reads company = cia, status
    // <= Autorizado and localidad = "01", ordered by company, project and location.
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
    // Detail datasets are opened only on the first open; after that their links keep them
    // following the current project and phase.
    if (fases_ && !fases_->isActive())
        fases_->open();
    if (materiales_ && !materiales_->isActive())
        materiales_->open();
}

void ProjectProcess::changeProject()
{
    // Planning has no double-click change, because its status comes from any posted edit.
    if (member_.kind == Kind::Planificacion || projecto_.isEmpty())
        return;
    projecto_.edit();
    projecto_.setValue(StatusProjecto, member_.statusNuevo);
    if (member_.esCierre)
        projecto_.setValue(QStringLiteral("fecha_fin"), Clock::today());
    // Authorization also stamps the start, with the user's resource when there is one.
    if (member_.kind == Kind::Autorizacion)
        marcaInicio(projecto_, recursoUsuario_);
}

// Sets the end stamp at once so the window shows it; the before-post hook stamps it again with the
// post time. Members other than closing and authorization do nothing here.
void ProjectProcess::changePhase()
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

// Counts the unfinished phases among the rows loaded for the current project. Example: three
// phases with one Terminada give a count of 2 in the question; none left gives an empty text.
QString ProjectProcess::closingQuestion() const
{
    if (!member_.esCierre || projecto_.isEmpty() || !fases_)
        return {};
    int abiertas = 0;
    for (int i = 0; i < fases_->recordCount(); ++i)
        if (fases_->valueAt(i, StatusFase).toInt() != PhaseStatus::Terminada)
            ++abiertas;
    if (abiertas == 0)
        return {};
    return ProjectProcessText::FasesSinTerminar.arg(projecto_.text(QStringLiteral("codigo_proyecto")).trimmed())
        .arg(abiertas);
}

// The signal fires only when the value actually changes.
void ProjectProcess::setPending(bool pending)
{
    if (pending_ == pending)
        return;
    pending_ = pending;
    Q_EMIT pendingChanged(pending);
}

void ProjectProcess::clearPendingAfterDrop()
{
    // Pending stays set while anything else waits: changes already posted into the unit, a row
    // still being edited, or a save or drop in progress.
    if (dropping_ || applying_ || unit_->hasChanges() || projecto_.isEditing()
        || (fases_ && fases_->isEditing()) || (materiales_ && materiales_->isEditing()))
        return;
    setPending(false);
}

// Posts details first. In the closing a project post runs apply(), so materials and phases must
// already be in the unit at that point.
void ProjectProcess::postPending()
{
    if (materiales_)
        materiales_->checkBrowseMode();
    if (fases_)
        fases_->checkBrowseMode();
    projecto_.checkBrowseMode();
}

void ProjectProcess::apply()
{
    // Nothing to do when no change is pending, posted or being typed.
    if (!pending_ && !unit_->hasChanges() && !projecto_.isEditing())
        return;
    applying_ = true;
    // Cleared so a refusal names only the project whose row was being written.
    writing_.clear();
    try {
        unit_->save();
    } catch (const RowChanged &) {
        applying_ = false;
        throw UserError(ProjectProcessText::CambiadoEnOtraEstacion.arg(writing_.toString().trimmed()));
    } catch (...) {
        applying_ = false;
        throw;
    }
    applying_ = false;
    setPending(false);
}

void ProjectProcess::discard()
{
    // Set while the unit cancels, so the project's after-cancel hook and clearPendingAfterDrop do
    // not react to the drop itself.
    dropping_ = true;
    try {
        unit_->cancel();
    } catch (...) {
        dropping_ = false;
        throw;
    }
    dropping_ = false;
    setPending(false);
}

void ProjectProcess::undo()
{
    discard();
    open();
}
