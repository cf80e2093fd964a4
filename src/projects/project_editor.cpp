#include "project_editor.h"

#include "material_quantities.h"
#include "project_documents.h"
#include "project_status.h"

#include "data/invoices.h"
#include "data/lookups.h"
#include "data/next_key.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"
#include "platform/messages.h"

#include <QSqlQuery>

#include <utility>

namespace {

const QString Compania = QStringLiteral("compania");
const QString Localidad = QStringLiteral("localidad");
const QString Proyecto = QStringLiteral("proyecto");
const QString Fase = QStringLiteral("fase");

QString detailSql(const QString &table)
{
    return QStringLiteral("select * from %1 where codigo_compania = :compania and codigo_projecto = :proyecto"
                          " and codigo_fase = :fase and codigo_localidad = :localidad")
        .arg(table);
}

void reopen(Dataset &ds, const QString &param, const QVariant &value)
{
    ds.close();
    ds.setParam(param, value);
    ds.open();
}

// How many times a new line is written, each under the next item stored,
// while other workstations take the item it chose.
constexpr int ItemAttempts = 5;

// The next item of a new line, as stored now: lines another workstation
// added since this one read the parent's keep theirs. The line's key is the
// parent's key and the item.
int nextItem(const QSqlDatabase &db, const Dataset &line)
{
    QStringList parent = line.keyFields();
    parent.removeAll(QStringLiteral("item"));
    QVariantList values;
    for (const QString &column : std::as_const(parent))
        values << line.value(column);
    return nextKeyNumber(db, NextKey{line.updateTable(), parent, values, QStringLiteral("item")});
}

// Dimensions and total of a line being edited; pieces that do not fit throw.
void calculateLine(const QSqlDatabase &db, const QString &cia, Dataset &line, const QString &totalField)
{
    if (!line.isEditing())
        return;
    const ArticleDimensions article = articleDimensions(db, cia, line.text(QStringLiteral("codigo_articulo")));
    writeMaterialLine(line,
                      recalculaMaterial(materialLineOf(line, totalField), article,
                                        line.scale(QStringLiteral("factor_dimension"))),
                      totalField);
}

} // namespace

ProjectEditor::ProjectEditor(const QSqlDatabase &db, const ProjectScope &scope, Options options, QObject *parent)
    : QObject(parent), db_(db), scope_(scope), options_(options)
{
    const QString cia = QStringLiteral("codigo_compania");
    const QString loc = QStringLiteral("codigo_localidad");
    const QString prj = QStringLiteral("codigo_projecto");
    const QString fase = QStringLiteral("codigo_fase");
    projecto_.setSql(QStringLiteral("select * from projecto where codigo_compania = :compania"
                                    " and codigo_localidad = :localidad and codigo_proyecto = :proyecto"));
    prepare(projecto_, QStringLiteral("projecto"), {cia, loc, QStringLiteral("codigo_proyecto")});
    fases_.setSql(QStringLiteral("select * from projecto_fase where codigo_compania = :compania"
                                 " and codigo_localidad = :localidad and codigo_projecto = :proyecto"
                                 " order by codigo_fase"));
    prepare(fases_, QStringLiteral("projecto_fase"), {cia, loc, prj, fase});
    actividades_.setSql(detailSql(QStringLiteral("projecto_fase_actividad")));
    prepare(actividades_, QStringLiteral("projecto_fase_actividad"), {cia, loc, prj, fase, QStringLiteral("codigo_actividad")});
    materiales_.setSql(detailSql(QStringLiteral("projecto_fase_material")));
    prepare(materiales_, QStringLiteral("projecto_fase_material"), {cia, loc, prj, fase, QStringLiteral("item")});
    servicios_.setSql(detailSql(QStringLiteral("projecto_fase_servicio")));
    prepare(servicios_, QStringLiteral("projecto_fase_servicio"), {cia, loc, prj, fase, QStringLiteral("item")});
    otrosCostos_.setSql(detailSql(QStringLiteral("projecto_fase_otro_costo_gasto")));
    prepare(otrosCostos_, QStringLiteral("projecto_fase_otro_costo_gasto"),
            {cia, loc, prj, fase, QStringLiteral("codigo_otro_costo_gasto")});
    articulos_.setSql(QStringLiteral("select * from proyecto_articulo where codigo_compania = :compania"
                                     " and codigo_localidad = :localidad and codigo_proyecto = :proyecto"));
    prepare(articulos_, QStringLiteral("proyecto_articulo"), {cia, loc, QStringLiteral("codigo_proyecto"), QStringLiteral("item")});

    // --- the project
    projecto_.onNewRecord([this](Dataset &ds) {
        const QVariantMap defaults =
            projectDefaults(scope_, nextProjectNumber(db_, scope_.cia, scope_.loc));
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            ds.setValue(it.key(), it.value());
        if (!options_.administracion)
            ds.setValue(QStringLiteral("email"), QString());
        reopen(fases_, Proyecto, -1);
        reopen(articulos_, Proyecto, -1);
        if (!clienteTraspaso_.trimmed().isEmpty()) {
            ds.setValue(QStringLiteral("codigo_cliente"), clienteTraspaso_);
            // A "No" to the open-projects question keeps the new row: it
            // still takes the client's name. Pending invoices drop the row.
            if (checkClient() != ClientCheck::PendingInvoices && ds.isEditing())
                ds.setValue(QStringLiteral("descripcion"), clientName_);
        }
    });
    projecto_.onBeforeEdit([this](Dataset &ds) { statusWhenEdited_ = ds.value(QStringLiteral("codigo_status_projecto")); });
    projecto_.onBeforePost([this](Dataset &ds) {
        const QVariant status = ds.value(QStringLiteral("codigo_status_projecto"));
        const bool inserting = ds.state() == Dataset::State::Insert;
        if (!sameValue(status, inserting ? QVariant(ProjectStatus::Nuevo) : statusWhenEdited_))
            throw UserError(ProjectEditorText::StatusDeProceso);
        if (!inserting)
            return;
        // The first save takes the number and copies the type's phases in
        // one transaction; the row then only needs to enter the list.
        const int numero = saveNewProject(db_, newRowValues());
        ds.setValue(QStringLiteral("codigo_proyecto"), numero);
        ds.setUpdateTable(QString(), ds.keyFields());
    });
    projecto_.onAfterPost([this](Dataset &ds) {
        if (ds.updateTable().isEmpty()) {
            prepare(ds, QStringLiteral("projecto"), ds.keyFields());
            clientChecked_ = true;
            // The cost its first save summed from the phases it copied.
            ds.rereadCurrent();
        }
        clienteTraspaso_.clear();
        session().ClienteTraspaso.clear();
    });
    projecto_.onAfterScroll([this](Dataset &) { projectMoved(); });
    projecto_.onDeleteCheck([](Dataset &) { throw UserError(ProjectEditorText::NoBorrar); });

    // --- phases
    fases_.onNewRecord([this](Dataset &ds) {
        const QVariantMap defaults = phaseDefaults(scope_, projecto_.integer(QStringLiteral("codigo_proyecto")));
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            ds.setValue(it.key(), it.value());
    });
    fases_.onBeforeEdit([this](Dataset &ds) { phaseStatusWhenEdited_ = ds.value(QStringLiteral("codigo_status_fase")); });
    fases_.onBeforePost([this](Dataset &ds) {
        const bool inserting = ds.state() == Dataset::State::Insert;
        if (!sameValue(ds.value(QStringLiteral("codigo_status_fase")),
                       inserting ? QVariant(PhaseStatus::Planificada) : phaseStatusWhenEdited_))
            throw UserError(ProjectEditorText::StatusDeProceso);
    });
    // The project's cost is summed from its phases as stored, in the
    // transaction of each phase written or deleted.
    fases_.onBeforeWrite([this](Dataset &ds) {
        lockProjectCost(db_, scope_, ds.integer(QStringLiteral("codigo_projecto")));
    });
    fases_.onAfterWrite([this](Dataset &ds) {
        storeProjectCost(db_, scope_, ds.integer(QStringLiteral("codigo_projecto")));
    });
    fases_.onBeforeDelete([this](Dataset &ds) {
        const int project = ds.integer(QStringLiteral("codigo_projecto"));
        lockProjectCost(db_, scope_, project);
        deletePhaseDetails(db_, scope_, project, ds.integer(QStringLiteral("codigo_fase")));
    });
    // The project shows its cost as stored after every phase write, also
    // after one refused because another workstation changed the phase (its
    // save may have changed the sum).
    const auto showStoredCost = [this](Dataset &) { projecto_.rereadCurrent(); };
    fases_.onAfterPost(showStoredCost);
    fases_.onAfterDelete(showStoredCost);
    fases_.onWriteRefused(showStoredCost);
    fases_.onAfterScroll([this](Dataset &) { phaseMoved(); });

    // --- details of the current phase, and the project's articles
    const std::pair<Dataset *, PhaseDetail> details[] = {{&actividades_, PhaseDetail::Actividad},
                                                          {&materiales_, PhaseDetail::Material},
                                                          {&servicios_, PhaseDetail::Servicio},
                                                          {&otrosCostos_, PhaseDetail::OtroCostoGasto}};
    for (const auto &[ds, kind] : details) {
        ds->onNewRecord([this, kind = kind](Dataset &line) {
            const QVariantMap defaults =
                phaseDetailDefaults(kind, scope_, fases_.integer(QStringLiteral("codigo_projecto")),
                                    fases_.integer(QStringLiteral("codigo_fase")));
            for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
                line.setValue(it.key(), it.value());
        });
    }
    articulos_.onNewRecord([this](Dataset &line) {
        const QVariantMap defaults = projectArticleDefaults(scope_, projecto_.integer(QStringLiteral("codigo_proyecto")));
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            line.setValue(it.key(), it.value());
    });
    // A new line takes the next item as stored when it is written; where
    // another workstation took that item meanwhile, it takes the next one.
    for (Dataset *lines : {&materiales_, &servicios_, &articulos_}) {
        lines->onBeforeWrite([this](Dataset &line) {
            if (line.state() == Dataset::State::Insert)
                line.setValue(QStringLiteral("item"), nextItem(db_, line));
        });
        lines->retryDuplicateInserts(ItemAttempts);
    }
    // A line priced by dimensions is saved with the quantity and total its
    // pieces give, also when it is saved right after they were typed, before
    // any other cell was entered; pieces that do not fit refuse the save.
    if (!options_.administracion)
        materiales_.onBeforePost(
            [this](Dataset &line) { calculateLine(db_, scope_.cia, line, QStringLiteral("costo_estimado")); });
    // A line the board has priced carries its total in the board's column
    // too, which is the one read first (phaseMaterialTotal): it follows the
    // total written here, so that a line changed here is not read at the
    // board's older total.
    // A line whose total did not change keeps the board's as it is.
    materiales_.onBeforePost([](Dataset &line) {
        const QString boardTotal = QStringLiteral("costo_total_estimado");
        const QString total = QStringLiteral("costo_estimado");
        if (!line.isNull(boardTotal) && !sameValue(line.value(total), line.oldValue(total)))
            line.setValue(boardTotal, line.value(total));
    });
    articulos_.onBeforePost([this](Dataset &) { calculateArticle(); });

    // --- who may change what
    if (options_.administracion) {
        refuseUnlessAdministrator(projecto_, true, true, false);
        refuseUnlessAdministrator(fases_, true, true, true);
        refuseUnlessAdministrator(materiales_, true, true, true);
        refuseUnlessAdministrator(articulos_, true, true, true);
    } else {
        refuseUnlessAdministrator(materiales_, true, false, true);
    }
}

void ProjectEditor::prepare(Dataset &ds, const QString &table, const QStringList &keys)
{
    ds.setDatabase(db_);
    ds.setParam(Compania, scope_.cia);
    ds.setParam(Localidad, scope_.loc);
    ds.setParam(Proyecto, -1);
    ds.setParam(Fase, -1);
    ds.setUpdateTable(table, keys);
}

void ProjectEditor::refuseUnlessAdministrator(Dataset &ds, bool onEdit, bool onInsert, bool onDelete)
{
    if (options_.usrAdministrador)
        return;
    const auto refuse = [](Dataset &) { throw UserError(ProjectEditorText::SinAcceso); };
    if (onEdit)
        ds.onBeforeEdit(refuse);
    if (onInsert) {
        ds.onBeforeInsert(refuse);
        refusedNewRows_.insert(&ds);
    }
    if (onDelete)
        ds.onDeleteCheck(refuse);
}

QVariantMap ProjectEditor::newRowValues() const
{
    QVariantMap row;
    for (const QString &field : projecto_.fieldNames()) {
        const QVariant value = projecto_.value(field);
        if (!value.isNull())
            row.insert(field.toLower(), value);
    }
    return row;
}

void ProjectEditor::open()
{
    projecto_.setParam(Proyecto, -1);
    projecto_.open();
    fases_.open();
    articulos_.open();
    for (Dataset *ds : {&actividades_, &materiales_, &servicios_, &otrosCostos_})
        ds->open();
    try {
        projecto_.insert();
    } catch (const UserError &refusal) {
        // The administration window's guard: the user stays without a new row.
        showError(refusal.message());
    }
}

void ProjectEditor::newProject()
{
    postPending();
    if (projecto_.state() == Dataset::State::Insert)
        projecto_.cancel();
    projecto_.insert();
}

bool ProjectEditor::takeHandOver()
{
    Session &s = session();
    if (!s.AbiertoDesdeForma)
        return false;
    s.AbiertoDesdeForma = false;
    // The client handed over is this window's until a project is saved: the
    // new rows are for it. Left in the session, another window coming to the
    // front would take it as its own criterion. Saving the row left
    // half-typed comes first; it forgets the client it was for.
    const QString cliente = std::exchange(s.ClienteTraspaso, QString());
    postPending();
    clienteTraspaso_ = cliente;
    newProject();
    return true;
}

std::pair<QString, qint64> ProjectEditor::namedQuotation() const
{
    return {projecto_.text(QStringLiteral("codigo_tipo_documento")).trimmed(),
            projecto_.value(QStringLiteral("numero_documento")).toLongLong()};
}

bool ProjectEditor::quotationPending() const
{
    // The administration window's guard keeps the project from other users.
    if (projecto_.isEmpty() || (options_.administracion && !options_.usrAdministrador))
        return false;
    const auto [type, number] = namedQuotation();
    if (!namesQuotation(type, number))
        return false;
    const int project =
        projecto_.state() == Dataset::State::Insert ? 0 : projecto_.integer(QStringLiteral("codigo_proyecto"));
    return !quotationImportedInto(db_, scope_, project, type, number);
}

QuotationImport ProjectEditor::importQuotation()
{
    // Whatever makes the rule run, a quotation the record of imports holds
    // for this project is not taken again.
    if (!quotationPending())
        return {};
    const auto [type, number] = namedQuotation();
    const bool isNew = projecto_.state() == Dataset::State::Insert;
    const int shown = isNew ? 0 : projecto_.integer(QStringLiteral("codigo_proyecto"));
    const QString client = projecto_.text(QStringLiteral("codigo_cliente")).trimmed();
    // The header takes the quotation's only while the clerk edits the row;
    // the creation window also gives a project without e-mail its client's.
    const ImportHeader header = !projecto_.isEditing()     ? ImportHeader::Kept
                                : options_.administracion ? ImportHeader::Written
                                                          : ImportHeader::WithEmail;
    checkQuotationImport(db_, scope_, shown, type, number);

    QuotationImport done;
    int project = shown;
    try {
        Transaction tx(db_);
        projecto_.checkBrowseMode();
        project = projecto_.integer(QStringLiteral("codigo_proyecto"));
        const int phase = fases_.isEmpty() ? 0 : fases_.integer(QStringLiteral("codigo_fase"));
        done = ::importQuotation(db_, scope_, project, type, number, phase, header);
        tx.commit();
    } catch (...) {
        // The rows shown may no longer be the stored ones: show what is stored.
        if (!isNew)
            findProject(shown);
        else if (projecto_.state() != Dataset::State::Insert)
            open();
        throw;
    }
    clientChecked_ = true;
    findProject(project);
    if (projecto_.text(QStringLiteral("codigo_cliente")).trimmed() != client)
        checkClient(true);
    return done;
}

bool ProjectEditor::findProject(int numero)
{
    if (projecto_.isEditing())
        projecto_.cancel();
    const QVariant shown = projecto_.param(Proyecto);
    reopen(projecto_, Proyecto, numero);
    if (!projecto_.isEmpty())
        return true;
    reopen(projecto_, Proyecto, shown);
    return false;
}

ProjectEditor::ClientCheck ProjectEditor::checkClient()
{
    return checkClient(false);
}

ProjectEditor::ClientCheck ProjectEditor::checkClient(bool asTyped)
{
    clientName_.clear();
    const QString codigo = projecto_.text(QStringLiteral("codigo_cliente"));
    QSqlRecord cliente;
    if (!codigo.trimmed().isEmpty())
        clientName_ = BuscaCliente(codigo, &cliente);
    Q_EMIT clientNamed(clientName_);
    ClientCheck result = ClientCheck::Ok;
    if (!codigo.trimmed().isEmpty()) {
        if (!options_.administracion && TieneFacturasPendientes(codigo)
            && !askYesNo(ProjectEditorText::FacturasPendientes)) {
            clientWithInvoices_ = codigo;
            projecto_.cancel();
            result = ClientCheck::PendingInvoices;
        } else if (projecto_.isEditing() || asTyped) {
            // An imported client's e-mail came with the import.
            if (!options_.administracion && projecto_.isEditing()
                && projecto_.text(QStringLiteral("email")).trimmed().isEmpty() && !cliente.isEmpty())
                projecto_.setValue(QStringLiteral("email"), cliente.value(QStringLiteral("clt_email")));
            // Open projects of the client in any location of the company.
            QSqlQuery abiertos = execBound(
                db_,
                QStringLiteral("select 1 from projecto where codigo_compania = ? and codigo_proyecto <> ?"
                               " and codigo_cliente = ? and codigo_status_projecto <> ?"),
                {scope_.cia, projecto_.value(QStringLiteral("codigo_proyecto")), codigo, ProjectStatus::Cerrado});
            if (abiertos.next() && !askYesNo(ProjectEditorText::ProjectosPendientes))
                result = ClientCheck::OpenProjects;
        }
    }
    Q_EMIT clientChecked(result);
    return result;
}

void ProjectEditor::projectMoved()
{
    if (projecto_.state() == Dataset::State::Insert)
        return;
    // The client of a project just created, or just given its quotation,
    // was checked while it was typed: its first save (perhaps inside the
    // quotation import's transaction) and the reading that follows the
    // import ask nothing again. A client the quotation brought is checked
    // by the import, once it is stored.
    const bool comprobado = std::exchange(clientChecked_, false);
    if (!comprobado && checkClient() == ClientCheck::PendingInvoices)
        return;
    const QVariant numero = projecto_.isEmpty() ? QVariant(-1) : projecto_.value(QStringLiteral("codigo_proyecto"));
    reopen(fases_, Proyecto, numero);
    reopen(articulos_, Proyecto, numero);
}

void ProjectEditor::phaseMoved()
{
    const bool none = fases_.isEmpty() || fases_.state() == Dataset::State::Insert;
    for (Dataset *ds : {&actividades_, &materiales_, &servicios_, &otrosCostos_}) {
        ds->close();
        ds->setParam(Proyecto, none ? QVariant(-1) : fases_.value(QStringLiteral("codigo_projecto")));
        ds->setParam(Fase, none ? QVariant(-1) : fases_.value(QStringLiteral("codigo_fase")));
        ds->open();
    }
}

void ProjectEditor::postPending()
{
    for (Dataset *ds : {&actividades_, &materiales_, &servicios_, &otrosCostos_, &articulos_, &fases_})
        ds->checkBrowseMode();
    projecto_.checkBrowseMode();
}

namespace {

// Dimensions and total of a line being edited; a refusal is shown and the
// line keeps its values.
void recalcula(const QSqlDatabase &db, const QString &cia, Dataset &line, const QString &totalField)
{
    try {
        calculateLine(db, cia, line, totalField);
    } catch (const PiecesDoNotFit &refusal) {
        showError(refusal.message());
    }
}

} // namespace

void ProjectEditor::materialArticleChosen()
{
    if (!materiales_.isEditing())
        return;
    const QString articulo = materiales_.text(QStringLiteral("codigo_articulo"));
    materiales_.setValue(QStringLiteral("precio_venta"), precioArticulo(db_, scope_.cia, articulo));
    if (const std::optional<double> costo =
            costoAlmacenFase(db_, scope_.cia, scope_.tpi, materiales_.value(QStringLiteral("codigo_fase")), articulo))
        materiales_.setValue(QStringLiteral("costo_unitario"), *costo);
}

void ProjectEditor::recalculateMaterial()
{
    recalcula(db_, scope_.cia, materiales_, QStringLiteral("costo_estimado"));
}

void ProjectEditor::recalculateArticle()
{
    try {
        calculateArticle();
    } catch (const PiecesDoNotFit &refusal) {
        showError(refusal.message());
    }
}

void ProjectEditor::calculateArticle()
{
    if (!articulos_.isEditing())
        return;
    if (articulos_.number(QStringLiteral("costo_unitario")) <= 0) {
        if (const std::optional<double> costo = costoCualquierAlmacen(
                db_, scope_.cia, scope_.tpi, articulos_.text(QStringLiteral("codigo_articulo"))))
            articulos_.setValue(QStringLiteral("costo_unitario"), *costo);
    }
    calculateLine(db_, scope_.cia, articulos_, QStringLiteral("costo_total_estimado"));
}

void ProjectEditor::projectArticlePrice()
{
    if (articulos_.isEditing())
        articulos_.setValue(QStringLiteral("precio_venta"),
                            precioArticulo(db_, scope_.cia, articulos_.text(QStringLiteral("codigo_articulo"))));
}
