/*
 * Keeps the service requests of the session's company and location: free functions read a document
 * type's flags, work out closing values and worked hours, mark a request printed, and save a new
 * request together with its project's materials in one transaction. ServiceRequestEditor drives a
 * Dataset over those requests through its hooks: a new row is stamped, the window calls the leave
 * methods (type, project, hours) as boxes are left, and beforePost checks and writes the save.
 * Values set by rules run inside byRule, so only the clerk's own typing marks a new row as touched
 * and worth saving. An inserted request is written by saveNewServiceRequest with the update table
 * cleared; afterPost restores it through prepare().
 */
#include "service_request.h"

#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/numbering.h"
#include "data/phase_material_total.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"
#include "platform/messages.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString Tabla = QStringLiteral("solicitud_servicio");
const QString Numero = QStringLiteral("numero_solicitud_servicio");
// The key columns in the order KeyCondition binds them and keyValues gives them; beforePost also
// reads them by index through oldValue.
const QStringList Clave{QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                        QStringLiteral("codigo_tipo_documento"), Numero};
// Who created, changed, authorised, closed, voided or cancelled a request,
// and when: written without comparing, so that two workstations changing
// different boxes of one request both keep their change.
const QStringList Sellos = [] {
    QStringList sellos;
    // Six steps by three columns gives eighteen names, e.g. "usr_codigo_crea", "fecha_crea" and
    // "hora_crea" for the first step.
    for (const char *paso : {"crea", "modifica", "autoriza", "cierre", "anula", "cancela"})
        for (const char *columna : {"usr_codigo_%1", "fecha_%1", "hora_%1"})
            sellos << QString::fromLatin1(columna).arg(QLatin1String(paso));
    return sellos;
}();
const QString KeyCondition = QStringLiteral(
    " where codigo_compania = ? and codigo_localidad = ? and codigo_tipo_documento = ?"
    " and numero_solicitud_servicio = ?");

// Same order as the four placeholders of KeyCondition.
QVariantList keyValues(const ServiceRequestKey &key)
{
    return {key.cia, key.loc, key.tdo, key.numero};
}

// Stamps carry seconds; hora_cierre in closingValues is written without them.
QString stampTime(const QDateTime &now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

// Null and whitespace-only values count as blank: "  " is blank, "0" is not.
bool isBlank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

// A blank code is refused before any lookup. Each flag is trimmed and uppercased before comparing:
// sequence and date editing need an explicit "S", while authorization holds unless the flag is
// exactly "N", so a blank flag still means the type is authorized.
ServiceType serviceType(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        throw UserError(ServiceText::DocumentoNoEncontrado);
    QSqlRecord fila;
    BuscaDocumento(codigo, &fila); // throws for an unknown type
    const auto flag = [&fila](const char *column) {
        return fila.value(QLatin1String(column)).toString().trimmed().toUpper();
    };
    ServiceType type;
    type.codigo = codigo;
    type.secuenciaAuto = flag("tdo_secuencia_auto") == u"S";
    type.modificarFecha = flag("tdo_modificar_fecha") == u"S";
    type.autorizar = flag("tdo_autorizar") != u"N";
    return type;
}

// Answers "S" while the warranty still runs, "N" otherwise. A value that is not a date-time is
// read as a date at 00:00, so a warranty ending on a given day is already over by 08:00 that day;
// the end itself counts as still covered (now <= end). A null or unreadable value answers "N".
QString warrantyFlag(const QVariant &fechaFinGarantia, const QDateTime &now)
{
    if (fechaFinGarantia.isNull())
        return QStringLiteral("N");
    QDateTime end = fechaFinGarantia.toDateTime();
    if (!end.isValid())
        end = QDateTime(fechaFinGarantia.toDate(), QTime(0, 0));
    if (!end.isValid())
        return QStringLiteral("N");
    return now <= end ? QStringLiteral("S") : QStringLiteral("N");
}

// Rounds to two decimals: a count of 1.3333 becomes 133.33, rounds to 133 and is answered as 1.33.
double workedHours(const QString &horaInicio, const QString &horaFin, const QDate &fechaInicio,
                   const QDate &fechaFin)
{
    return std::round(CalculaHoras(horaInicio, horaFin, fechaInicio, fechaFin, 0) * 100.0) / 100.0;
}

// Refuses only when both hours are present and the span is negative; with either hour blank
// nothing is checked. The dates join the message only when both are valid, so a refusal without
// dates names the bare hours.
void refuseEndBeforeStart(const QString &horaInicio, const QString &horaFin, const QDate &fechaInicio,
                          const QDate &fechaFin)
{
    const QString inicio = horaInicio.trimmed();
    const QString fin = horaFin.trimmed();
    if (inicio.isEmpty() || fin.isEmpty() || spanMinutes(inicio, fin, fechaInicio, fechaFin) >= 0)
        return;
    const bool dates = fechaInicio.isValid() && fechaFin.isValid();
    const auto at = [dates](const QString &hora, const QDate &fecha) {
        return dates ? hora + QStringLiteral(" del ") + dateText(fecha) : hora;
    };
    throw UserError(QStringLiteral("La hora fin %1 es anterior a la hora inicio %2.")
                        .arg(at(fin, fechaFin), at(inicio, fechaInicio)));
}

// Every closing sets status Cerrado and the closing stamps. A blank start or end takes the current
// date or time, so a request with start 08:00 typed and no end, closed at 10:30, ends at 10:30
// today. The hours are then counted from the four values as kept or stamped.
QVariantMap closingValues(const QVariantMap &row, const QDateTime &now, const QString &usuario)
{
    // Minutes only, unlike stampTime, for both the closing hour and any stamped start or end.
    const QString hora = now.time().toString(QStringLiteral("HH:mm"));
    QVariantMap closing{{QStringLiteral("codigo_status_servicio"), ServiceStatus::Cerrado},
                        {QStringLiteral("fecha_cierre"), now.date()},
                        {QStringLiteral("hora_cierre"), hora},
                        {QStringLiteral("usr_codigo_cierre"), usuario}};
    // What the clerk typed stays; only a blank start or end is stamped.
    const auto kept = [&](const QString &column, const QVariant &stamp) {
        const QVariant typed = row.value(column);
        closing.insert(column, isBlank(typed) ? stamp : typed);
    };
    kept(QStringLiteral("fecha_inicio"), now.date());
    kept(QStringLiteral("fecha_fin"), now.date());
    kept(QStringLiteral("hora_inicio"), hora);
    kept(QStringLiteral("hora_fin"), hora);
    const double horas = workedHours(closing.value(QStringLiteral("hora_inicio")).toString().trimmed(),
                                     closing.value(QStringLiteral("hora_fin")).toString().trimmed(),
                                     closing.value(QStringLiteral("fecha_inicio")).toDate(),
                                     closing.value(QStringLiteral("fecha_fin")).toDate());
    // Estimated and executed quantities both take the counted hours.
    closing.insert(QStringLiteral("cantidad_estimada"), horas);
    closing.insert(QStringLiteral("cantidad_ejecutada"), horas);
    return closing;
}

// A closed request is never editable; a printed one only if the user agrees. Either refusal shows
// its message first and throws a UserError with empty text, so the operation stops without a
// second message.
void checkRequestEditable(int status, const QString &impreso)
{
    if (status == ServiceStatus::Cerrado) {
        showInformation(ServiceText::NoModificable);
        throw UserError(QString());
    }
    if (impreso.trimmed() == u"S" && !askYesNo(ServiceText::ImpresoAntes)) {
        showInformation(ServiceText::ModificacionAbortada);
        throw UserError(QString());
    }
}

// Answers false when no request has the key. The administration window skips the closed and
// printed checks. The update is conditioned on the status read beforehand; if another workstation
// changed it in between, no row matches and ModificadoPorOtro is thrown before the commit.
bool markRequestPrinted(const QSqlDatabase &db, const ServiceRequestKey &key, bool administracion,
                        const QString &usuario, const QDateTime &now)
{
    QVariant status;
    QString impreso;
    {
        QSqlQuery stored = execBound(
            db, QStringLiteral("select codigo_status_servicio, ind_impreso from solicitud_servicio") + KeyCondition,
            keyValues(key));
        if (!stored.next())
            return false;
        status = stored.value(0);
        impreso = stored.value(1).toString();
    }
    if (!administracion)
        checkRequestEditable(status.toInt(), impreso);
    Transaction tx(db);
    // Only while the request keeps the status the rules were checked with.
    const QSqlQuery marked = execBound(
        db,
        QStringLiteral("update solicitud_servicio set ind_impreso = 'S', usr_codigo_modifica = ?, fecha_modifica = ?,"
                       " hora_modifica = ?")
            + KeyCondition + QStringLiteral(" and codigo_status_servicio = ?"),
        QVariantList{usuario, now.date(), stampTime(now)} + keyValues(key) + QVariantList{status});
    if (marked.numRowsAffected() != 1)
        throw UserError(ServiceText::ModificadoPorOtro);
    tx.commit();
    return true;
}

// Copies the project's phase materials as new lines of the request and answers how many were
// written. A blank or non-numeric project copies nothing. Items continue after the highest
// existing one: with items 1 to 3 present, the first copy gets 4. Lines come in phase, then item
// order, with requested and pending quantities at zero.
int copyProjectMaterials(const QSqlDatabase &db, const ServiceRequestKey &key, const QVariant &project)
{
    if (isBlank(project))
        return 0;
    bool ok = false;
    const qlonglong number = project.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return 0; // no project of that number can exist

    Transaction tx(db);
    QSqlQuery next = execBound(
        db, QStringLiteral("select coalesce(max(item), 0) + 1 from solicitud_servicio_material") + KeyCondition,
        keyValues(key));
    // Without a result row numbering starts at 1.
    int item = next.next() ? next.value(0).toInt() : 1;
    QSqlQuery materials = execBound(
        db,
        QStringLiteral("select codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_estimada,"
                       " costo_unitario, %1 from projecto_fase_material"
                       " where codigo_compania = ? and codigo_localidad = ? and codigo_projecto = ?"
                       " order by codigo_fase, item")
            .arg(phaseMaterialTotal()),
        {key.cia, key.loc, number});
    int written = 0;
    while (materials.next()) {
        insertRow(db, QStringLiteral("solicitud_servicio_material"),
                  {{QStringLiteral("codigo_compania"), key.cia},
                   {QStringLiteral("codigo_localidad"), key.loc},
                   {QStringLiteral("codigo_tipo_documento"), key.tdo},
                   {QStringLiteral("numero_solicitud_servicio"), key.numero},
                   {QStringLiteral("item"), item++},
                   {QStringLiteral("codigo_tipo_inventario"), materials.value(0)},
                   {QStringLiteral("codigo_articulo"), materials.value(1)},
                   {QStringLiteral("codigo_unidad_medida"), materials.value(2)},
                   {QStringLiteral("cantidad"), materials.value(3)},
                   {QStringLiteral("costo_unitario"), materials.value(4)},
                   {QStringLiteral("costo_total"), materials.value(5)},
                   {QStringLiteral("cantidad_solicitada"), 0},
                   {QStringLiteral("cantidad_pendiente_solicitar"), 0}});
        ++written;
    }
    tx.commit();
    return written;
}

// Column names are lowercased first, so "CODIGO_COMPANIA" and "codigo_compania" name one value. A
// type numbered by hand must bring its number; an automatic type draws it from its counter inside
// the same transaction as the insert and the material copy. Null values are left out of the
// insert. Answers the number the request was saved with.
int saveNewServiceRequest(const QSqlDatabase &db, const QVariantMap &row, const ServiceType &type)
{
    QVariantMap r;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        r.insert(it.key().toLower(), it.value());
    ServiceRequestKey key{r.value(QStringLiteral("codigo_compania")).toString(),
                          r.value(QStringLiteral("codigo_localidad")).toString(),
                          r.value(QStringLiteral("codigo_tipo_documento")).toString(), 0};
    if (!type.secuenciaAuto && isBlank(r.value(Numero)))
        throw UserError(ServiceText::NumeroRequerido);

    Transaction tx(db);
    key.numero = type.secuenciaAuto ? TomaSecuencia(db, key.cia, key.loc, key.tdo) : r.value(Numero).toInt();
    r.insert(Numero, key.numero);
    QVariantMap written; // a column left empty takes the table's default
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (!it.value().isNull())
            written.insert(it.key(), it.value());
    insertRow(db, Tabla, written);
    copyProjectMaterials(db, key, r.value(QStringLiteral("codigo_projecto")));
    tx.commit();
    return key.numero;
}

// --- the editor

template <typename F>
void ServiceRequestEditor::byRule(F &&f)
{
    // ruleDepth_ counts nested rule calls; while it is above zero, value changes do not mark a new
    // row as touched. It drops back on both the normal and the throwing path, so a refused rule
    // leaves the count as it was. Calls nest: takeHandOver's rule calls leaveProject, whose
    // applyProject runs at depth 2.
    ++ruleDepth_;
    try {
        f();
    } catch (...) {
        --ruleDepth_;
        throw;
    }
    --ruleDepth_;
}

ServiceRequestEditor::ServiceRequestEditor(const QSqlDatabase &db, Options options, QObject *parent)
    : QObject(parent), db_(db), options_(options)
{
    solicitud_.setDatabase(db_);
    // The company and location parameters are bound in open(), which must run before the dataset
    // holds any request.
    solicitud_.setSql(QStringLiteral("select * from solicitud_servicio where codigo_compania = :compania"
                                     " and codigo_localidad = :localidad"
                                     " order by codigo_tipo_documento, numero_solicitud_servicio"));
    prepare();

    // Only a value changed outside byRule while inserting marks the new row as touched.
    connect(&solicitud_, &Dataset::valueChanged, this, [this] {
        if (ruleDepth_ == 0 && solicitud_.state() == Dataset::State::Insert)
            touched_ = true;
    });
    // Leaving Insert for any other state forgets the touched mark.
    connect(&solicitud_, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state != Dataset::State::Insert)
            touched_ = false;
        // Read again once the post or cancel that ended the edit is over.
        if (state == Dataset::State::Browse && rereadWhenBrowsing_) {
            rereadWhenBrowsing_ = false;
            QMetaObject::invokeMethod(this, [this] { storedRequestChanged(); }, Qt::QueuedConnection);
        }
    });

    // The administration window may not insert at all; only the other window checks status and
    // printing before an edit.
    if (options_.administracion)
        solicitud_.onBeforeInsert([](Dataset &) { throw UserError(ServiceText::NoInsertar); });
    else
        solicitud_.onBeforeEdit([this](Dataset &ds) { beforeEdit(ds); });
    solicitud_.onNewRecord([this](Dataset &ds) { initNewRow(ds); });
    solicitud_.onBeforePost([this](Dataset &ds) { beforePost(ds); });
    solicitud_.onAfterPost([this](Dataset &ds) { afterPost(ds); });
    // The resources stay locked for the request they were locked for: saved,
    // it keeps them; abandoned unsaved, or left for another, it frees them.
    solicitud_.onAfterCancel([this](Dataset &) {
        // An empty lockedRequest_ means no saved request holds the lock, so a cancelled new row
        // frees it.
        if (lockedRequest_.isEmpty())
            unlockResources();
    });
    solicitud_.onAfterScroll([this](Dataset &ds) {
        // Moving to another stored request frees a lock held for a different key; a row being
        // inserted keeps it.
        if (ds.state() != Dataset::State::Insert && requestKey() != lockedRequest_)
            unlockResources();
    });
    // Deleting is refused unless beforePost has set discarding_ for an untouched new row, which
    // afterPost then removes.
    solicitud_.onDeleteCheck([this](Dataset &) {
        if (!discarding_)
            throw UserError(ServiceText::NoBorrar);
    });
}

// Restores the table and stamps the dataset writes through; beforePost clears the table for
// inserts and discards, and afterPost calls this to bring it back.
void ServiceRequestEditor::prepare()
{
    solicitud_.setUpdateTable(Tabla, Clave);
    solicitud_.setStampFields(Sellos);
}

// Each code is looked up once and kept; an unknown code throws from serviceType and nothing is
// stored.
const ServiceType &ServiceRequestEditor::type(const QString &code)
{
    auto it = types_.constFind(code);
    if (it == types_.constEnd())
        it = types_.insert(code, serviceType(code));
    return *it;
}

void ServiceRequestEditor::open()
{
    solicitud_.close();
    solicitud_.setParam(QStringLiteral("compania"), session().CiaCodigo);
    solicitud_.setParam(QStringLiteral("localidad"), session().LocCodigo);
    solicitud_.open();
    // New requests start with the type of the first one; a location without
    // any request yet lets the user choose it.
    defaultType_ = solicitud_.isEmpty() ? QString() : solicitud_.valueAt(0, QStringLiteral("codigo_tipo_documento")).toString();
}

// A new row the clerk never touched is dropped instead of saved; anything else goes through
// checkBrowseMode.
void ServiceRequestEditor::postPending()
{
    if (solicitud_.state() == Dataset::State::Insert && !touched_)
        solicitud_.cancel();
    else
        solicitud_.checkBrowseMode();
}

void ServiceRequestEditor::newRequest()
{
    postPending();
    solicitud_.insert();
}

// Clears what belonged to the previous row (touched mark, lock, project fills, number preview,
// description) and stamps the creation values inside byRule so they do not count as typing. With a
// default type, leaveType previews the number; if that fails, the insert is cancelled and the
// refusal passed on.
void ServiceRequestEditor::initNewRow(Dataset &ds)
{
    touched_ = false;
    unlockResources();
    filledByRule_.clear();
    previewedNumber_.clear();
    projectDescription_.clear();
    const QDateTime now = Clock::now();
    const Session &s = session();
    byRule([&] {
        ds.setValue(QStringLiteral("codigo_compania"), s.CiaCodigo);
        ds.setValue(QStringLiteral("codigo_localidad"), s.LocCodigo);
        if (!defaultType_.isEmpty())
            ds.setValue(QStringLiteral("codigo_tipo_documento"), defaultType_);
        ds.setValue(QStringLiteral("codigo_status_servicio"), ServiceStatus::Nuevo);
        ds.setValue(QStringLiteral("ind_autorizado"), QStringLiteral("N"));
        ds.setValue(QStringLiteral("usr_codigo_crea"), s.UsrCodigo);
        ds.setValue(QStringLiteral("fecha_crea"), now.date());
        ds.setValue(QStringLiteral("hora_crea"), stampTime(now));
        ds.setValue(QStringLiteral("fecha_inicio_estimada"), now.date());
        ds.setValue(QStringLiteral("ind_impreso"), QStringLiteral("N"));
    });
    if (defaultType_.isEmpty())
        return;
    try {
        leaveType();
    } catch (...) {
        // A type without a counter starts no new request.
        ds.cancel();
        throw;
    }
}

// Dates are editable in administration or when the type allows it; the number is editable only for
// types numbered by hand. While inserting, an automatic type shows its counter's next value as a
// preview, and that preview is remembered. Example: automatic type A previews 57; switching to a
// hand-numbered type finds 57 equal to the preview and clears it rather than keeping it as if
// typed.
ServiceRequestEditor::TypeRules ServiceRequestEditor::leaveType()
{
    Dataset &ds = solicitud_;
    const ServiceType type = serviceType(ds.text(QStringLiteral("codigo_tipo_documento")));
    TypeRules rules;
    rules.datesEditable = options_.administracion || type.modificarFecha;
    if (ds.state() == Dataset::State::Insert) {
        rules.numberEditable = !type.secuenciaAuto;
        // The number shown belongs to the type: its counter's next one, or
        // for a type numbered by hand what the clerk types (never the
        // preview of the type chosen before).
        QVariant numero = ds.value(Numero);
        if (type.secuenciaAuto)
            numero = ConsultaSecuencia(db_, type.codigo);
        else if (!previewedNumber_.isNull() && sameValue(numero, previewedNumber_))
            numero.clear();
        previewedNumber_ = type.secuenciaAuto ? numero : QVariant();
        // Written only when it differs from what the row already shows.
        if (!sameValue(numero, ds.value(Numero)))
            byRule([&] { ds.setValue(Numero, numero); });
    }
    // The window receives the rules through the signal as well as the return value.
    Q_EMIT typeRulesApplied(rules);
    return rules;
}

// Answers the project's description. A blank project, or an empty dataset, answers empty; a
// non-numeric or unknown project is refused. The project's values reach the row only while it is
// being edited, so on a browsed request this only fetches the description.
QString ServiceRequestEditor::leaveProject()
{
    Dataset &ds = solicitud_;
    const QVariant value = ds.value(QStringLiteral("codigo_projecto"));
    const QString texto = value.isNull() ? QString() : value.toString().trimmed();
    projectDescription_.clear();
    if (texto.isEmpty() || ds.isEmpty())
        return {};
    bool ok = false;
    const qlonglong numero = texto.toLongLong(&ok);
    if (!ok)
        throw UserError(ServiceText::ProjectoNoEncontrado);
    PreparedQuery q = preparedQuery(
        db_, QStringLiteral("select descripcion, fecha_fin_garantia, codigo_cliente, observacion, codigo_recurso,"
                            " codigo_recurso_tecnico from projecto where codigo_compania = ?"
                            " and codigo_localidad = ? and codigo_proyecto = ?"));
    q->addBindValue(boundValue(db_, session().CiaCodigo));
    q->addBindValue(boundValue(db_, session().LocCodigo));
    q->addBindValue(numero);
    if (!q->exec())
        throw DatabaseError(q->lastError(), q->lastQuery());
    if (!q->next())
        throw UserError(ServiceText::ProjectoNoEncontrado);
    const QSqlRecord project = q->record();
    // The insert flag tells applyProject whether observation and resources may be filled.
    if (ds.isEditing())
        applyProject(project, ds.state() == Dataset::State::Insert);
    projectDescription_ = project.value(QStringLiteral("descripcion")).toString();
    return projectDescription_;
}

// Warranty and client always follow the project. Only a new request also takes its observation
// and, unless resources are locked to the user, its supervisor and technician.
void ServiceRequestEditor::applyProject(const QSqlRecord &project, bool inserting)
{
    Dataset &ds = solicitud_;
    byRule([&] {
        ds.setValue(QStringLiteral("ind_garantia"),
                    warrantyFlag(project.value(QStringLiteral("fecha_fin_garantia")), Clock::now()));
        ds.setValue(QStringLiteral("codigo_cliente"), project.value(QStringLiteral("codigo_cliente")));
        if (!inserting)
            return;
        fillUnlessTyped(QStringLiteral("observacion"), project.value(QStringLiteral("observacion")));
        if (resourcesLocked_)
            return;
        fillUnlessTyped(QStringLiteral("codigo_recurso_supervisor"), project.value(QStringLiteral("codigo_recurso")));
        fillUnlessTyped(QStringLiteral("codigo_recurso_tecnico"), project.value(QStringLiteral("codigo_recurso_tecnico")));
    });
}

// What the clerk typed or chose is never replaced without a word: another
// project brings its values only where the field is blank or still holds
// what the last project brought.
void ServiceRequestEditor::fillUnlessTyped(const QString &field, const QVariant &value)
{
    const QVariant shown = solicitud_.value(field);
    const auto filled = filledByRule_.constFind(field);
    // Example: project P1 filled technician 5; if the box still shows 5, choosing P2 with
    // technician 7 writes 7, but a technician 9 the clerk typed stays.
    if (!isBlank(shown) && (filled == filledByRule_.constEnd() || !sameValue(shown, *filled)))
        return;
    solicitud_.setValue(field, value);
    // The value is recorded as the dataset reads it back, so the next comparison uses the same
    // form.
    filledByRule_.insert(field, solicitud_.value(field));
}

// A blank client code answers an empty name without a lookup.
QString ServiceRequestEditor::clientName()
{
    const QString codigo = solicitud_.text(QStringLiteral("codigo_cliente"));
    if (codigo.trimmed().isEmpty())
        return {};
    return BuscaCliente(codigo);
}

// startLeft tells whether the start box or the end box was left. With start 08:00 and end 07:00 on
// one day, leaving the start does nothing, leaving the end refuses. When counted, both estimated
// and executed quantities take the rounded hours.
void ServiceRequestEditor::leaveHours(bool startLeft)
{
    Dataset &ds = solicitud_;
    if (!ds.isEditing())
        return;
    const QString inicio = ds.text(QStringLiteral("hora_inicio")).trimmed();
    const QString fin = ds.text(QStringLiteral("hora_fin")).trimmed();
    // Without both hours there is nothing to count: the hours stay as they are.
    if (inicio.isEmpty() || fin.isEmpty())
        return;
    const QDate fechaInicio = ds.date(QStringLiteral("fecha_inicio"));
    const QDate fechaFin = ds.date(QStringLiteral("fecha_fin"));
    // A start moved past the end waits for the end the clerk types next.
    if (startLeft && spanMinutes(inicio, fin, fechaInicio, fechaFin) < 0)
        return;
    refuseEndBeforeStart(inicio, fin, fechaInicio, fechaFin);
    const double rounded = workedHours(inicio, fin, fechaInicio, fechaFin);
    byRule([&] {
        ds.setValue(QStringLiteral("cantidad_estimada"), rounded);
        ds.setValue(QStringLiteral("cantidad_ejecutada"), rounded);
    });
}

// Runs only once per hand-over: the session flag is cleared before anything can throw, and the
// project and phase are taken even when the administration window refuses the insert. A project
// that is not found is shown as an error while its number stays in the row.
ServiceRequestEditor::HandOver ServiceRequestEditor::takeHandOver()
{
    Session &s = session();
    HandOver result;
    if (!s.AbiertoDesdeForma)
        return result;
    s.AbiertoDesdeForma = false;
    // The project and phase are taken with the flag: left in the session,
    // the next window that reads a handed-over project would take them as
    // its own.
    const int proyecto = std::exchange(s.ProyectoTraspaso, 0);
    const int fase = std::exchange(s.FaseTraspaso, 0);
    if (options_.administracion)
        throw UserError(ServiceText::NoInsertar);
    newRequest();
    result.started = true;
    // The user's own resource is supervisor and technician: the project
    // handed over brings neither.
    result.resourcesLocked = resourcesLocked_ = s.RecursoUsuario >= 1;
    Dataset &ds = solicitud_;
    byRule([&] {
        if (fase > 0)
            ds.setValue(QStringLiteral("codigo_fase"), fase);
        if (proyecto > 0) {
            ds.setValue(QStringLiteral("codigo_projecto"), proyecto);
            try {
                leaveProject();
            } catch (const UserError &refusal) {
                showError(refusal.message()); // the number stays, as typed
            }
        }
        if (resourcesLocked_) {
            ds.setValue(QStringLiteral("codigo_recurso_tecnico"), s.RecursoUsuario);
            ds.setValue(QStringLiteral("codigo_recurso_supervisor"), s.RecursoUsuario);
        }
    });
    // A handed-over request counts as typed, so postPending saves it rather than dropping it.
    touched_ = true;
    return result;
}

void ServiceRequestEditor::beforeEdit(Dataset &ds)
{
    checkRequestEditable(ds.integer(QStringLiteral("codigo_status_servicio")), ds.text(QStringLiteral("ind_impreso")));
}

// An untouched new row is dropped: the update table is cleared so the post writes nothing, and
// afterPost removes the row. Otherwise the hours are checked, the type looked up, an edit verified
// against the stored status, and the save's values worked out. A new request is written here by
// saveNewServiceRequest; an edit is written by the dataset afterwards.
void ServiceRequestEditor::beforePost(Dataset &ds)
{
    const bool inserting = ds.state() == Dataset::State::Insert;
    if (inserting && !touched_) {
        // Nothing the user typed: the new request is dropped, not saved.
        discarding_ = true;
        ds.setUpdateTable(QString(), Clave);
        return;
    }
    // A start or end the clerk changed is stored only in its order, however
    // the boxes were left.
    const QStringList span{QStringLiteral("hora_inicio"), QStringLiteral("hora_fin"), QStringLiteral("fecha_inicio"),
                           QStringLiteral("fecha_fin")};
    // An edit is checked only when one of the four values changed, so a stored request whose end
    // already precedes its start can still be corrected in other boxes.
    if (inserting || std::any_of(span.cbegin(), span.cend(),
                                 [&ds](const QString &f) { return !sameValue(ds.value(f), ds.oldValue(f)); }))
        refuseEndBeforeStart(ds.text(span[0]), ds.text(span[1]), ds.date(span[2]), ds.date(span[3]));
    const QDateTime now = Clock::now();
    const QString usuario = session().UsrCodigo;
    const bool administracion = options_.administracion;
    // The administration window does not look the type up: a request of a
    // type since removed can still be corrected there.
    const ServiceType type = administracion ? ServiceType{} : serviceType(ds.text(QStringLiteral("codigo_tipo_documento")));

    if (!inserting) {
        // The row must still be as it was read: a request another
        // workstation closed or reopened meanwhile is not overwritten.
        QSqlQuery stored = execBound(db_, QStringLiteral("select codigo_status_servicio from solicitud_servicio") + KeyCondition,
                                     {ds.oldValue(Clave[0]), ds.oldValue(Clave[1]), ds.oldValue(Clave[2]),
                                      ds.oldValue(Clave[3])});
        if (!stored.next() || !sameValue(stored.value(0), ds.oldValue(QStringLiteral("codigo_status_servicio"))))
            throw UserError(ServiceText::ModificadoPorOtro);
    }

    // What the save's rules set is worked out first and shown only once the
    // save went through: a refused save leaves the screen as the clerk left it.
    QVariantMap row;
    for (const QString &field : ds.fieldNames())
        row.insert(field.toLower(), ds.value(field));
    QVariantMap rules;
    if (!inserting) {
        rules.insert(QStringLiteral("usr_codigo_modifica"), usuario);
        rules.insert(QStringLiteral("fecha_modifica"), now.date());
        rules.insert(QStringLiteral("hora_modifica"), stampTime(now));
    }
    // A type that needs no authorization is closed on every save outside administration: status
    // Cerrado, closing stamps, and blank start or end filled with now.
    if (!administracion && !type.autorizar)
        rules.insert(closingValues(row, now, usuario));
    if (inserting) {
        // The first save writes the request, its number and its lines as one.
        row.insert(rules);
        // The drawn number goes into the row, so the screen shows the number the request was
        // stored with.
        rules.insert(Numero, saveNewServiceRequest(db_, row, type));
        ds.setUpdateTable(QString(), Clave);
    }
    byRule([&] {
        for (auto it = rules.cbegin(); it != rules.cend(); ++it)
            ds.setValue(it.key(), it.value());
    });
}

// Empty when the dataset is empty; afterPost records it and onAfterScroll compares against it.
QVariantList ServiceRequestEditor::requestKey() const
{
    QVariantList key;
    if (!solicitud_.isEmpty())
        for (const QString &field : Clave)
            key << solicitud_.value(field);
    return key;
}

void ServiceRequestEditor::unlockResources()
{
    lockedRequest_.clear();
    // Signals only when a lock was actually held.
    if (std::exchange(resourcesLocked_, false))
        Q_EMIT resourcesUnlocked();
}

// A lock taken for a new request stays with the key it was saved under. A normal edit still has
// its update table and returns here; an insert or a discard had it cleared, and the discarded row
// is removed from the list before prepare() restores the table on both paths.
void ServiceRequestEditor::afterPost(Dataset &ds)
{
    if (resourcesLocked_)
        lockedRequest_ = requestKey();
    if (!ds.updateTable().isEmpty())
        return;
    if (discarding_) {
        try {
            ds.remove(); // only the list's copy: nothing is written without a table
        } catch (...) {
            discarding_ = false;
            prepare();
            throw;
        }
        discarding_ = false;
    }
    prepare();
}

// A blank type is refused; a blank number does nothing; a non-numeric one is refused. Pending
// input is posted before the search. An exact type wins wherever it stands; otherwise the first
// type starting with what was typed, and since rows run in type order, "S" picks "SS" before
// "SSD".
void ServiceRequestEditor::findRequest(const QString &tipo, const QString &numero)
{
    const QString type = tipo.trimmed();
    if (type.isEmpty())
        throw UserError(ServiceText::EspecificarTipo);
    const QString texto = numero.trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        throw UserError(ServiceText::ServicioNoEncontrado);
    postPending();
    // The type as typed, else one that starts with it: "S" finds "SS" or "SSD".
    int partial = -1;
    for (int i = 0; i < solicitud_.recordCount(); ++i) {
        if (solicitud_.valueAt(i, Numero).toInt() != n)
            continue;
        const QString stored = solicitud_.valueAt(i, QStringLiteral("codigo_tipo_documento")).toString();
        if (stored == type) {
            solicitud_.moveTo(i);
            return;
        }
        if (partial < 0 && stored.startsWith(type))
            partial = i;
    }
    if (partial < 0)
        throw UserError(ServiceText::ServicioNoEncontrado);
    solicitud_.moveTo(partial);
}

// No key while a new request is being inserted or the dataset is empty.
std::optional<ServiceRequestKey> ServiceRequestEditor::currentKey() const
{
    if (solicitud_.isEmpty() || solicitud_.state() == Dataset::State::Insert)
        return std::nullopt;
    return ServiceRequestKey{solicitud_.text(Clave[0]), solicitud_.text(Clave[1]), solicitud_.text(Clave[2]),
                             solicitud_.integer(Numero)};
}

// While an edit is open the reread waits for the browse state, which stateChanged then queues.
void ServiceRequestEditor::storedRequestChanged()
{
    if (solicitud_.isEditing())
        rereadWhenBrowsing_ = true;
    else if (solicitud_.isActive())
        solicitud_.refresh();
}
