#pragma once

#include "board/phase_colour.h"

#include "platform/db/dataset_rows.h"
#include "platform/db/errors.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// The phase board's list: the open phases of a company that match the
// criteria, one row per phase, with what the board shows and what its
// actions need.

struct PhaseBoardCriteria
{
    QString cia;
    QString loc;      // blank: every location
    QString proyecto; // the code boxes as typed; blank: any
    QString fase;
    QString status;
    QString cliente;
    QString recurso;
    QDate desde; // planned start from; invalid: no bound
    QDate hasta;
    bool incluirCerradas = true;
    bool combinarFaseRecurso = false; // phase OR resource instead of AND
    bool soloAbiertas = true; // below status 4 only (the board); the monitor lists finished phases too
};

// A criterion the search cannot go without; `campo` names the box
// ("fase" or "recurso") for the window to put the focus in.
class MissingCriterion : public UserError
{
public:
    MissingCriterion(const QString &message, const QString &campo) : UserError(message), campo(campo) {}
    QString campo;
};

struct PhaseBoardRow
{
    QString cia;
    QString loc; // the phase's own location: every action acts there
    int proyecto = 0;
    int fase = 0;
    int status = 0;
    QDate fechaInicioEstimada, fechaFinEstimada;
    QString horaInicioEstimada, horaFinEstimada;
    QString descripcionProyecto, descripcionFase, descripcionRecurso, descripcionStatus;
    QString nombreCliente; // names and surnames
    QString codigoCliente;
    QString email;
    bool facturable = false;
    bool requiereMaterial = false;
    QDate fechaInicio; // actual start
    QString horaInicio;
    QString horaFin; // actual end

    // "123:  Instalación" as the board shows the project.
    QString proyectoTexto() const;
};

constexpr int BoardColumns = 17;
constexpr int BoardVisibleColumns = 9;

// The board's rows as the statement gives them, column by column in typed
// storage: a search of tens of thousands of phases makes no object per row
// or cell, and dropping it frees a few blocks. A row's texts and colour are
// produced when asked for; the colour, which depends on the row and the row
// before it, is worked out once per row and then kept, so an action that
// changes a row leaves its colour as the search found it.
class PhaseBoardList
{
public:
    int size() const { return rows_.rowCount(); }
    bool isEmpty() const { return size() == 0; }

    PhaseBoardRow at(int row) const;
    // Writes an action's outcome back into the row.
    void replace(int row, const PhaseBoardRow &values);
    void removeAt(int row);
    QVector<PhaseBoardRow> toVector() const;

    // The text of one of the board's 17 columns: planned dates "dd/mm/yy"
    // and hours, project, phase, resource, status, client; then, hidden, the
    // project number, status, phase, actual start date ("dd/mm/yyyy") and
    // hour, billable flag, client code and mail address.
    QString cell(int column, int row) const;
    // Whether the phase asks for materials before it starts ("S"/"N"), which
    // the billable flag's cell carries as its comment.
    bool requiresMaterial(int row) const;

    // The row's colour at the moment of the search (`now`).
    PhaseColour colour(int row) const;
    void setColour(int row, PhaseColour colour);

    // The first row of the scanned project's phase 8 that is not finished
    // yet; -1 when none.
    int barcodeRow(const QString &scanned) const;

private:
    friend PhaseBoardList listPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &criteria, ColourRule rule);
    int integer(int column, int row) const;
    QString text(int column, int row) const;
    QDate date(int column, int row) const;

    DatasetRows rows_;
    QDateTime now_;
    ColourRule rule_ = ColourRule::Board;
    mutable std::vector<quint8> colours_; // 0 until worked out, else the colour + 1
};

// The phases that match (below status 4 unless told otherwise), ordered by company, planned start
// date, project and planned start hour. A phase is listed only when its
// project, the project's client, its phase and status rows and its resource
// all exist. A numeric box holding something that is no whole number is
// refused with UserError naming the box ("Projecto", "Status Fase", "Fase",
// "Recurso"). Throws MissingCriterion when phase and resource are to be
// combined and one of them is blank. Colours are those at Clock::now(), by
// the board's rule or the monitor's.
PhaseBoardList listPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &criteria,
                              ColourRule rule = ColourRule::Board);
// The same rows, one value each.
QVector<PhaseBoardRow> searchPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &criteria);

// The first row of the scanned project's phase 8 that is not finished yet:
// the bar-code entry acts on it. -1 when none (a blank scan finds none).
int barcodeRow(const QVector<PhaseBoardRow> &rows, const QString &scanned);
