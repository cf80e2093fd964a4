#pragma once

#include "platform/db/dataset.h"
#include "platform/db/transaction.h"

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
} // namespace ProjectProcessText

// The rows and rules of one project process window, without the window: the
// projects of the company in the member's statuses (of every location),
// narrowed by a project number and a client code, with their phases where
// the member shows them; the change each member makes; and the window's one
// transaction on the shared connection, begun by the first change of a
// project when none is open there and ended by aplica() or deshace().
//
// A change made while another transaction is open (another process window's,
// or any other window's) joins it: this window then owns nothing, and
// whichever owner commits or rolls back decides for it. Phase edits never
// begin a transaction: with none open they are written as they are posted.
// Inserting and deleting projects or phases is refused.
//
// Closing lists the open projects of the session location only. Any post of
// a project ends it today and commits the window's transaction; the post
// that closes it (status 6) first issues the materials of all its phases
// from stock, as one write that leaves nothing when refused. Esc on the
// project drops the window's transaction. Phases are finished one by one
// (never one already finished) and their materials corrected in place.
//
// A transaction still owned when the object goes is rolled back, so the
// shared connection is never left with a transaction nobody can end.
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
    void setCriterio(const QString &proyecto, const QString &cliente);
    // Opens the list again with the criteria; a pending edit is posted first.
    void abre();

    // The double click of the member on the current project / phase; the
    // row stays being edited. Nothing on an empty list.
    void cambiaProyecto();
    void cambiaFase();

    // Whether this window began the transaction that is open now.
    bool tieneTransaccion() const { return tx_ && tx_->isOpen(); }
    // Posts what is pending and commits this window's transaction.
    void aplica();
    // Drops what is pending, rolls this window's transaction back and opens
    // the list again.
    void deshace();
    // As deshace(), without opening the list again (the window is closing).
    void descarta();
    // Posts what is pending (into whatever transaction is open).
    void guardaPendientes();

    // Closing: the dimensions and total of the material being edited, the
    // unit cost taken from any warehouse when it is not positive.
    void recalculaMaterial();

Q_SIGNALS:
    // This window's transaction began (true) or ended (false).
    void transaccionCambia(bool abierta);
    // Closing: a finished phase was posted.
    void faseTerminada(int proyecto, int fase);

private:
    void comienzaSiNoHay();
    void cancelaPendientes();
    void termina();
    void preparaCierre();
    void cierraProyecto(Dataset &ds);

    QSqlDatabase db_;
    const ProjectProcessMember &member_;
    QString cia_;
    int recursoUsuario_;
    QString loc_;
    QString tpi_;
    std::optional<qlonglong> proyecto_;
    QString cliente_;
    Dataset projecto_;
    std::unique_ptr<Dataset> fases_;
    std::unique_ptr<MasterDetailLink> link_;
    std::unique_ptr<Dataset> materiales_;
    std::unique_ptr<MasterDetailLink> linkMateriales_;
    std::unique_ptr<Transaction> tx_;
};
