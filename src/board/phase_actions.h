#pragma once

#include "projects/project_stock_issue.h"

#include "board/phase_board.h"

#include "platform/db/errors.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the phase board does to the phase of a row: start (or restart after
// a stop), stop and finish, with the pre-invoice of a billable phase, the
// client's mail and the stock issue when a project's last open phase ends.
// Each action runs in one Transaction (begun unless the caller has one open)
// on the row's own company, location, project and phase, and changes the
// phase only while it is still in the status the row shows; otherwise
// PhaseChanged is thrown and nothing stays.

struct PhaseActionContext
{
    QSqlDatabase db;
    QString tpiCodigo;      // the session's inventory type
    int recursoUsuario = 0; // the user's resource; 0 when none
    QDateTime now;          // taken once, at the start of the action
};

class PhaseChanged : public UserError
{
public:
    PhaseChanged()
        : UserError(QStringLiteral("La fase cambió en otra estación desde la última búsqueda; busque de nuevo."))
    {
    }
};

// A phase that asks for materials must have them before it starts: true
// when the phase requires materials and it has none, or its first material
// line (by article code) names no article.
bool lacksRequiredMaterials(const QSqlDatabase &db, const PhaseBoardRow &row);

// Starts the phase (status 2, start stamps, the user's resource) or, for a
// stopped one, restarts it adding the hours from its last stop to now to
// the stopped hours. A billable phase gets a pre-invoice of its materials.
// The row follows as a new search shows it: status, its text and the start
// (a restart keeps the phase's first start).
void startPhase(const PhaseActionContext &ctx, PhaseBoardRow &row);

// Stops the phase (status 3 with the stop stamps).
void stopPhase(const PhaseActionContext &ctx, PhaseBoardRow &row);

struct FinishResult
{
    bool projectClosed = false;
};

// Finishes the phase: status 4, end stamps, executed hours from the phase's
// own start less its stopped hours. When no other phase of the project is
// still open in the database and the project itself is still open (read
// under its lock) the project closes (status 6) and its materials leave the
// stock, in the same transaction.
FinishResult finishPhase(const PhaseActionContext &ctx, PhaseBoardRow &row);

// The pre-invoice of the phase's materials, numbered by the billing
// parameters' pre-invoice type. Answers its number.
int writePreInvoice(const QSqlDatabase &db, const PhaseBoardRow &row, const QDate &today, const QString &tpiCodigo);

// The mail that tells the client the order reached a phase.
struct ClientMail
{
    enum class Outcome { NotWanted, NoRecipient, Ready };
    Outcome outcome = Outcome::NotWanted;
    QString recipients;
    QString subject;
    QStringList body;
};
ClientMail clientMailFor(const QSqlDatabase &db, const PhaseBoardRow &row);
