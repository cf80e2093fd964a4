#pragma once

#include "platform/db/dataset.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

// A service request ("solicitud de servicio"): the field work a technician
// takes to a client, its material lines, its status codes and the switches
// of its document type.

namespace ServiceStatus {
constexpr int Nuevo = 0;      // waiting for authorization
constexpr int Autorizado = 1; // technician and start date assigned
constexpr int Cerrado = 2;    // work done
constexpr int Cancelado = 3;  // cancelled after authorization
constexpr int Anulado = 4;    // annulled before authorization
} // namespace ServiceStatus

namespace ServiceText {
inline const QString NoModificable = QStringLiteral("Este Servicio no puede ser modificado. Verifique su Status.");
inline const QString ImpresoAntes =
    QStringLiteral("Este servicio fue impreso anteriormente. Desea continuar con la modificacion?");
inline const QString ModificacionAbortada = QStringLiteral("Modificacion abortada.");
inline const QString NoBorrar = QStringLiteral("Error!!! No se puede borrar ningún registro en esta pantalla.");
inline const QString NoInsertar = QStringLiteral("No se puede insertar ningun registro en esta pantalla.");
inline const QString DocumentoNoEncontrado = QStringLiteral("Documento no encontrado.");
inline const QString ProjectoNoEncontrado = QStringLiteral("Projecto no encontrado.");
inline const QString EspecificarTipo = QStringLiteral("Debe especificar un tipo de documento.");
inline const QString ServicioNoEncontrado = QStringLiteral("Servicio no encontrado.");
inline const QString NumeroRequerido = QStringLiteral("Debe especificar el número del servicio.");
inline const QString ModificadoPorOtro =
    QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique.");
} // namespace ServiceText

// The key of one request.
struct ServiceRequestKey
{
    QString cia;
    QString loc;
    QString tdo;
    int numero = 0;

    bool operator==(const ServiceRequestKey &) const = default;
};

// The switches of a service-request document type.
struct ServiceType
{
    QString codigo;
    bool secuenciaAuto = false; // numbered from the type's counter at the first save
    bool modificarFecha = false; // the actual dates and hours may be typed
    bool autorizar = true;       // false: every save closes the request
};

// The type of that code in the session company; throws UserError
// "Documento no encontrado." for a blank or unknown code.
ServiceType serviceType(const QString &codigo);

// 'S' while the moment is not later than the warranty's end (a date without
// time ends at the start of that day), 'N' otherwise or without a date.
QString warrantyFlag(const QVariant &fechaFinGarantia, const QDateTime &now);

// The hours worked from the start to the end (dates and "hh:mm" hours),
// rounded to hundredths: 08:00 to 08:40 is 0.67. Throws ConversionError for
// an hour that is no "hh:mm" time.
double workedHours(const QString &horaInicio, const QString &horaFin, const QDate &fechaInicio,
                   const QDate &fechaFin);

// Refuses an end (`horaFin` on `fechaFin`) that comes before its start with
// UserError naming both hours ("La hora fin 07:05 del 20/03/2025 es anterior
// a la hora inicio 09:00 del 20/03/2025."); as the hours are counted, an end
// of "00:00" on the start's date is that day's midnight, and without both
// dates only the hours count. Nothing while either hour is blank.
void refuseEndBeforeStart(const QString &horaInicio, const QString &horaFin, const QDate &fechaInicio,
                          const QDate &fechaFin);

// The columns a save closes a request with, for a type that needs no
// authorization, from the row as the clerk left it (lower-case column names):
// status closed, the closing user, date and hour ("hh:mm") of now; the start
// and end the clerk typed, a blank one stamped with today and now; and the
// hours worked between the start and end so stored.
QVariantMap closingValues(const QVariantMap &row, const QDateTime &now, const QString &usuario);

// Whether a stored request of that status and printed flag may be changed
// in the entry window: a closed one is refused with its message, a printed
// one asks first. Throws UserError without text (the message was shown)
// when it may not.
void checkRequestEditable(int status, const QString &impreso);

// A printer took the request's sheet: its printed flag and modification
// stamp are set in a short transaction of their own that touches that
// request only, whatever the window that printed it is editing. The entry
// window's rules apply first (checkRequestEditable); the administration
// window's do not. False when there is no such request.
bool markRequestPrinted(const QSqlDatabase &db, const ServiceRequestKey &key, bool administracion,
                        const QString &usuario, const QDateTime &now);

// Saves a new request (lower-case column names to values) and the materials
// of every phase of its project as its lines, in one transaction (inside the
// caller's when one is open). An automatically numbered type takes its
// number from the counter inside that transaction; otherwise the row's own
// number is used. Returns the number. A refusal anywhere leaves no request,
// no line and the counter as it was.
int saveNewServiceRequest(const QSqlDatabase &db, const QVariantMap &row, const ServiceType &type);

// Copies the estimated materials of every phase of the project into the
// request's lines, numbered after the highest stored item. Returns the lines
// written. A blank project copies nothing.
int copyProjectMaterials(const QSqlDatabase &db, const ServiceRequestKey &key, const QVariant &project);

// What the service-request windows keep open and how the request behaves,
// without any window: the requests of the session company and location and
// the rules of the entry window or, configured so, the administration window.
class ServiceRequestEditor : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Edits any stored request and its status without questions; never
        // creates one, never closes one on save.
        bool administracion = false;
    };

    // What leaving the type box decided for the window.
    struct TypeRules
    {
        bool numberEditable = false; // a new request of a hand-numbered type
        bool datesEditable = false;  // the type lets the actual dates be typed
    };

    // What the hand-over from another window decided for the window.
    struct HandOver
    {
        bool started = false;        // a new request was started
        bool resourcesLocked = false; // supervisor and technician come from the user's resource
    };
    // Whether the request shown keeps the user's resource as supervisor and
    // technician (one a hand-over started for a user with a resource): for
    // as long as that request is the one shown, saved or not.
    bool resourcesLocked() const { return resourcesLocked_; }

    ServiceRequestEditor(const QSqlDatabase &db, Options options, QObject *parent = nullptr);

    Dataset &solicitud() { return solicitud_; }
    const Options &options() const { return options_; }
    // The type new requests start with: that of the first request of the
    // company and location; empty when there is none yet.
    const QString &defaultType() const { return defaultType_; }

    // The switches of a type, read once per type while the editor lives
    // (the save always reads them again).
    const ServiceType &type(const QString &code);

    // Reads the requests of the session company and location.
    void open();
    // Starts a new request: a pending one is saved when it was changed and
    // dropped when not.
    void newRequest();
    // Saves a pending request the user changed and drops an untouched new one.
    void postPending();
    // Whether the user changed anything of the new request being entered.
    bool newRequestTouched() const { return touched_; }

    // Starts one new request per hand-over (the session's AbiertoDesdeForma),
    // with the handed-over project and phase; the flag is consumed. The
    // hand-over is the clerk's start: the request is saved like one the
    // clerk typed into.
    HandOver takeHandOver();

    // Leaving the type box: the type's rules, with the next number previewed
    // on a new request of an automatically numbered type.
    TypeRules leaveType();
    // Leaving the project box: the project's description, and on a request
    // being edited its client and warranty flag (on a new one also its
    // description, supervisor and technician, each only where the clerk
    // typed or chose none: a blank field, or one still holding what a rule
    // put in, takes the project's; locked resources keep the user's).
    // Nothing for a blank box; throws UserError "Projecto no encontrado."
    // when there is no such project in the session location.
    QString leaveProject();
    // The description the project box showed last.
    const QString &projectDescription() const { return projectDescription_; }
    // The client's name (first names and last names of an active client),
    // with the lookup's message when there is none; empty for a blank code.
    QString clientName();
    // Leaving a start or end date or hour, or the hours box, with one of
    // them changed: the hours between start and end; nothing while either
    // hour is blank. Throws ConversionError for an hour that is no "hh:mm"
    // time. An end before the start is refused (refuseEndBeforeStart) when
    // an end box or the hours box is left; a start box left (`startLeft`)
    // keeps the hours as they are, for the end typed next (a save refuses
    // it still).
    void leaveHours(bool startLeft = false);

    // Moves to the request of that type and number; a blank type throws
    // UserError "Debe especificar un tipo de documento.", no such request
    // "Servicio no encontrado." (the current request stays).
    void findRequest(const QString &tipo, const QString &numero);

    // The current request's key; nothing while it is new or there is none.
    std::optional<ServiceRequestKey> currentKey() const;

    // A request was changed in the database by other means (its sheet was
    // printed): the list is read again now, or once the request being
    // edited is saved or cancelled, so that the clerk's typing is kept.
    void storedRequestChanged();

Q_SIGNALS:
    // The type's rules were applied (leaving the type box, a new request).
    void typeRulesApplied(ServiceRequestEditor::TypeRules rules);
    // The request the resources were locked for is no longer shown.
    void resourcesUnlocked();

private:
    void initNewRow(Dataset &ds);
    void beforeEdit(Dataset &ds);
    void beforePost(Dataset &ds);
    void afterPost(Dataset &ds);
    void unlockResources();
    QVariantList requestKey() const;
    void applyProject(const QSqlRecord &project, bool inserting);
    // Sets a field of the new request by rule, unless the clerk typed there.
    void fillUnlessTyped(const QString &field, const QVariant &value);
    // Runs code that sets fields by rule, not as the user's changes.
    template <typename F>
    void byRule(F &&f);
    void prepare();

    QSqlDatabase db_;
    Options options_;
    Dataset solicitud_;
    QString defaultType_;
    QString projectDescription_;
    QHash<QString, ServiceType> types_;
    bool touched_ = false;
    bool resourcesLocked_ = false;
    QVariantList lockedRequest_; // the key of the request locked, once saved
    QHash<QString, QVariant> filledByRule_; // what rules last put in the new request's fields
    int ruleDepth_ = 0;
    bool discarding_ = false;
    bool rereadWhenBrowsing_ = false;
    QVariant previewedNumber_; // the counter's next number shown on the new request
};
