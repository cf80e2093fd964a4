#pragma once

#include "project_rows.h"

#include "platform/db/dataset.h"

#include <QObject>
#include <QSet>
#include "projects/quotation_import.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <utility>

// What the project editors ("Creación" and "Administración" of projects)
// keep open and how their rows behave, without any window: the project,
// its phases, the details of the current phase and the project's articles,
// each following its master. A window binds its controls to these datasets
// and calls the steps below.
class ProjectEditor : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // The administration window: no pending-invoice question, the e-mail
        // is not touched, and only administrators may change the project,
        // its phases, their materials and the project's articles.
        bool administracion = false;
        bool usrAdministrador = false;
    };

    // What the client checks ended in.
    enum class ClientCheck {
        Ok,
        PendingInvoices, // the user declined: the change was abandoned; show the client's invoices
        OpenProjects,    // the user declined to go on: back to the client code
    };

    ProjectEditor(const QSqlDatabase &db, const ProjectScope &scope, Options options, QObject *parent = nullptr);

    Dataset &projecto() { return projecto_; }
    // Whether the user is refused new rows of `ds` (the administration
    // window, for all but administrators).
    bool refusesNewRows(const Dataset &ds) const { return refusedNewRows_.contains(&ds); }
    Dataset &fases() { return fases_; }
    Dataset &actividades() { return actividades_; }
    Dataset &materiales() { return materiales_; }
    Dataset &servicios() { return servicios_; }
    Dataset &otrosCostos() { return otrosCostos_; }
    Dataset &articulos() { return articulos_; }

    // Opens the project empty and starts a new one (a user refused by the
    // administration window's guard is left without a new row).
    void open();
    // Starts a new project row: a pending new row that was changed is saved
    // first, an unchanged one is dropped.
    void newProject();
    // Starts one new project for a hand-over from another window (the
    // session's AbiertoDesdeForma), once: the flag is consumed, so coming
    // back to the window later keeps the project on screen.
    bool takeHandOver();
    // Moves to the project of that number in the session location; false
    // when there is none (the project shown stays).
    bool findProject(int numero);
    // The name of the project's client (empty when blank or not found),
    // told before the questions about pending invoices and open projects.
    ClientCheck checkClient();
    QString clientName() const { return clientName_; }
    // The client whose pending invoices made the user decline, for the
    // window to list them.
    QString clientWithInvoices() const { return clientWithInvoices_; }
    // Phases and their details can be entered once the project is saved.
    bool phasesEnabled() const { return !projecto_.isEmpty() && projecto_.state() != Dataset::State::Insert; }

    // --- material lines (both act only while the line is being edited)
    // Phase materials: the article was typed or chosen: its price, and its
    // cost in the warehouse of the line's phase.
    void materialArticleChosen();
    // After any value typed or chosen in a line (phase materials; the
    // project's articles after the cost from any warehouse when the line
    // has none). Pieces that do not fit are refused with a message and the
    // line keeps its values.
    void recalculateMaterial();
    void recalculateArticle();
    // The project's articles, after any value typed or chosen: the article's price.
    void projectArticlePrice();

    // Whether the project shown names a quotation whose lines were not
    // imported into it (a new project has none imported), for a user who
    // may change the project.
    bool quotationPending() const;
    // Leaving the quotation number: a pending quotation (above) is checked,
    // then the project is saved and the quotation imported into it in one
    // transaction, its services going to the current phase. A refusal leaves
    // the row as typed, and the quotation pending for a later try; a failure
    // part-way leaves nothing. Nothing at all for a quotation already
    // imported into the project, or when the project names none. A quotation
    // of another client gives the project that client: its name and its
    // checks follow, once the import is stored, as for a client typed.
    QuotationImport importQuotation();

    // Posts whatever is pending, details first.
    void postPending();

Q_SIGNALS:
    // The client checks found the client's name (empty when blank or not
    // found); the window shows it before any question is asked.
    void clientNamed(const QString &name);
    // The client checks ended; the window shows the invoices, or goes back
    // to the client code.
    void clientChecked(ProjectEditor::ClientCheck result);

private:
    void prepare(Dataset &ds, const QString &table, const QStringList &keys);
    void refuseUnlessAdministrator(Dataset &ds, bool onEdit, bool onInsert, bool onDelete);
    // `asTyped`: the client came with an imported quotation, after the
    // project was stored: asked about as a client typed into the row.
    ClientCheck checkClient(bool asTyped);
    void projectMoved();
    void phaseMoved();
    void calculateArticle(); // recalculateArticle, refusals thrown
    QVariantMap newRowValues() const;
    std::pair<QString, qint64> namedQuotation() const;

    QSqlDatabase db_;
    ProjectScope scope_;
    Options options_;
    QString clientName_;
    QString clientWithInvoices_;
    QString clienteTraspaso_; // the client handed over, for the new rows until a project is saved
    QVariant statusWhenEdited_;
    bool clientChecked_ = false; // the next move to a project skips the client checks
    QVariant phaseStatusWhenEdited_;

    Dataset projecto_, fases_, actividades_, materiales_, servicios_, otrosCostos_, articulos_;
    QSet<const Dataset *> refusedNewRows_;
};

// The refusals of the editors.
namespace ProjectEditorText {
inline const QString SinAcceso = QStringLiteral("Usted no tiene acceso a esta Operación!!!");
inline const QString NoBorrar = QStringLiteral("Error!!! No se puede borrar ningún registro en esta pantalla.");
inline const QString NoEncontrado = QStringLiteral("Projecto no encontrado.");
inline const QString FacturasPendientes =
    QStringLiteral("Este cliente tiene facturas pendientes de pago. Desea Continuar de todos modos?");
inline const QString ProjectosPendientes =
    QStringLiteral("Este cliente tiene projecto(s) pendiente(s) de cierre. Desea Continuar ?");
inline const QString StatusDeProceso =
    QStringLiteral("El status lo cambian las ventanas de procesos y el tablero de fases; aquí no se puede cambiar.");
} // namespace ProjectEditorText
