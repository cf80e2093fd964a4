#pragma once

#include "platform/db/dataset.h"
#include "platform/db/unitofwork.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class MasterDetailLink;

// The six steps of a project's life handled by a process window each.
enum class ProjectProcessKind { Planificacion, Autorizacion, Detencion, Cancelacion, Anulacion, Cierre };

// What sets one process window apart from the others: the statuses it lists
// and what a change does to a project.
struct ProjectProcessMember
{
    ProjectProcessKind kind;
    const char *className; // the window class the menu opens
    // The projects listed: status in [desde, hasta] (no lower bound when empty).
    std::optional<int> statusDesde;
    int statusHasta;
    // The status a change gives the project (planning: any edit; the others: a double click).
    int statusNuevo;
    bool conFases; // a phase list below the projects
    // Closing: the session location only, phases finished one by one, the
    // materials of the phase, and the stock issue as the project closes.
    bool esCierre = false;
};

std::span<const ProjectProcessMember> projectProcessMembers();
const ProjectProcessMember &projectProcessMember(ProjectProcessKind kind);
// Whether a project of that status is listed by the member's window.
bool listsStatus(const ProjectProcessMember &member, int status);

namespace ProjectProcessText {
inline const QString NoAdicionar = QStringLiteral("No se pueden adicionar registros en esta pantalla.");
inline const QString NoBorrar = QStringLiteral("No se pueden borrar registros en esta pantalla.");
inline const QString ProyectoNoNumerico = QStringLiteral("'%1' no es un número de projecto válido.");
inline const QString FaseCompletada = QStringLiteral("Esta fase no puede ser modificada por ya fue completada.");
inline const QString NoInsertarFase = QStringLiteral("No se puede insertar ninguna fase en esta pantalla.");
inline const QString NoBorrarFase = QStringLiteral("No se puede borrar ninguna fase en esta pantalla.");
inline const QString NoBorrarProducto = QStringLiteral("No se puede borrar ningun producto en esta pantalla.");
inline const QString AplicarAlCerrar =
    QStringLiteral("Hay cambios sin aplicar en esta pantalla. ¿Desea aplicarlos? Si responde No, se deshacen.");
inline const QString CambiadoEnOtraEstacion =
    QStringLiteral("El projecto %1 fue cambiado en otra estación desde que se listó; no se aplicó ningún cambio. "
                   "Pulse \"DesHacer\" para verlo como está ahora.");
inline const QString FasesSinTerminar =
    QStringLiteral("El projecto %1 tiene %2 fase(s) sin terminar, que quedarán en su status. "
                   "¿Desea cerrar el projecto?");
} // namespace ProjectProcessText

// The rows and rules of one project process window, without the window: the
// projects of the company in the member's statuses (of every location),
// narrowed by a project number and a client code, with their phases where
// the member shows them, and the change each member makes.
//
// No transaction stays open while the user works: every change (projects,
// phases, materials) is kept in the window's own unit of work, shown as if
// written, until apply() writes them all in one short transaction or undo()
// drops them and reads the rows again. Another window's saves and undos
// never touch them, nor they another window's. Each row is written only
// while it still has the status it was read with; a project or phase
// changed meanwhile by another workstation (or another window) refuses the
// whole apply() with a message naming the project, and every change stays
// pending. Inserting and deleting projects or phases is refused.
//
// Closing lists the open projects of the session location only. Any post
// of a project ends it today and applies what is pending; a project that
// closes (status 6) has its materials issued from stock in the same
// transaction, right after its row, so a refused write issues nothing and
// a refused issue closes nothing. Esc on the project drops what is pending.
// Phases are finished one by one (never one already finished) and their
// materials corrected in place; a new material takes the phase's highest
// item in the database plus one when it is written.
class ProjectProcess : public QObject
{
    Q_OBJECT
public:
    // loc and tpi (the session location and inventory type) serve the closing member.
    ProjectProcess(const QSqlDatabase &db, const ProjectProcessMember &member, const QString &cia,
                   int recursoUsuario, const QString &loc = {}, const QString &tpi = {},
                   QObject *parent = nullptr);
    ~ProjectProcess() override;

    const ProjectProcessMember &member() const { return member_; }
    Dataset &projecto() { return projecto_; }
    Dataset *fases() { return fases_.get(); }
    // The materials of the current phase (closing only).
    Dataset *materiales() { return materiales_.get(); }

    // The search boxes: a project number (blank for any) and a client code
    // (blank for any). A project box that holds no whole number is refused
    // with a message and the criteria stay as they were.
    void setCriteria(const QString &proyecto, const QString &cliente);
    // Opens the list again with the criteria; pending changes stay pending.
    void open();

    // The double click of the member on the current project / phase; the
    // row stays being edited. Nothing on an empty list.
    void changeProject();
    void changePhase();
    // Closing: the question to ask before the current project is closed
    // while some of its phases are not finished; empty when none is left.
    QString closingQuestion() const;

    // Whether changes wait for apply() or undo() (the buttons show).
    bool hasPending() const { return pending_; }
    // Posts what is being typed and writes every pending change in one
    // transaction; refused, nothing is written and everything stays pending.
    void apply();
    // Drops every pending change and opens the list again.
    void undo();
    // As undo(), without opening the list again (the window is closing).
    void discard();
    // Posts the rows being typed into the pending changes.
    void postPending();

    // Closing: the dimensions and total of the material being edited, the
    // unit cost taken from any warehouse when it is not positive.
    void recalculateMaterial();

Q_SIGNALS:
    // Changes began to wait (true) or were applied or dropped (false).
    void pendingChanged(bool pending);
    // Closing: a finished phase was posted.
    void phaseFinished(int proyecto, int fase);

private:
    void setPending(bool pending);
    // After a row's edit or insert was dropped: nothing waits when nothing
    // was posted and nothing is being typed.
    void clearPendingAfterDrop();
    void prepareClosing();

    QSqlDatabase db_;
    const ProjectProcessMember &member_;
    QString cia_;
    int recursoUsuario_;
    QString loc_;
    QString tpi_;
    std::optional<qlonglong> proyecto_;
    QString cliente_;
    bool pending_ = false;
    bool applying_ = false;
    bool dropping_ = false;
    QVariant writing_; // the project of the row being written, for the refusal
    Dataset projecto_;
    std::unique_ptr<Dataset> fases_;
    std::unique_ptr<MasterDetailLink> link_;
    std::unique_ptr<Dataset> materiales_;
    std::unique_ptr<MasterDetailLink> linkMateriales_;
    // Last: it goes before the datasets it holds changes of.
    std::unique_ptr<UnitOfWork> unit_;
};
