/*
 * Wires the criteria boxes shared by the phase board and monitor to the session.
 * setUpPhaseCriteria attaches each code box to its description and lookup. activatePhaseCriteria
 * fills defaults and locks the resource, and readPhaseCriteria turns the boxes into a
 * PhaseBoardCriteria for listPhaseBoard.
 */
#include "board/phase_criteria_boxes.h"

#include "data/hours_text.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/widgets/criteriabox.h"
#include "platform/widgets/date_typing.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

namespace {

const DescriptionLookup &locationLookup()
{
    // Built once on first use and then shared, since both the set-up and the later putCode calls
    // use this lookup.
    static const DescriptionLookup lookup = describer(CodeKind::Localidad);
    return lookup;
}

const DescriptionLookup &recursoLookup()
{
    static const DescriptionLookup lookup = describer(CodeKind::RecursoSinAviso);
    return lookup;
}

// Blank gives no bound; anything else must be a date.
QDate dateOf(const QLineEdit *box)
{
    const QString text = box->text().trimmed();
    // dateFromText is reached only with non-blank text, so a blank box never raises the conversion
    // error.
    return text.isEmpty() ? QDate() : dateFromText(text);
}

} // namespace

void setUpPhaseCriteria(QWidget *window, const PhaseCriteriaBoxes &b)
{
    criteriaBox(window, b.loc, b.localidad, locationLookup());
    criteriaBox(window, b.proyecto, b.descripcionProyecto, describer(CodeKind::ProjectoCompania));
    criteriaBox(window, b.fase, b.descripcionFase, describer(CodeKind::FaseSinAviso));
    criteriaBox(window, b.status, b.descripcionStatus, describer(CodeKind::StatusFase));
    criteriaBox(window, b.cliente, b.nombreCliente, describer(CodeKind::Cliente));
    criteriaBox(window, b.recurso, b.descripcionRecurso, recursoLookup());
    for (QLineEdit *box : {b.desde, b.hasta})
        criteriaDateBox(box);
}

void putSessionLocation(const PhaseCriteriaBoxes &b)
{
    if (b.loc->text().trimmed().isEmpty())
        putCode(b.loc, session().LocCodigo, b.localidad, locationLookup());
}

void activatePhaseCriteria(const PhaseCriteriaBoxes &b, bool opening)
{
    const Session &s = session();
    if (opening) {
        if (!s.ClienteTraspaso.trimmed().isEmpty()) {
            b.loc->clear();
            b.localidad->clear();
        }
        for (QLineEdit *box : {b.desde, b.hasta})
            if (box->text().trimmed().isEmpty())
                box->setText(dateText(Clock::today()));
    }
    // Done on every activation, not only at opening, so the box follows the session's resource; a
    // value below 1 means the user has none.
    if (s.RecursoUsuario < 1) {
        b.recurso->setEnabled(true);
    } else {
        b.recurso->setEnabled(false);
        putCode(b.recurso, QString::number(s.RecursoUsuario), b.descripcionRecurso, recursoLookup());
    }
}

PhaseBoardCriteria readPhaseCriteria(const PhaseCriteriaBoxes &b)
{
    PhaseBoardCriteria c;
    c.cia = session().CiaCodigo;
    c.loc = b.loc->text();
    c.proyecto = b.proyecto->text();
    c.fase = b.fase->text();
    c.status = b.status->text();
    // Only the client code is trimmed here. The numeric boxes go as typed, because listPhaseBoard
    // parses them and names the box it refuses.
    c.cliente = b.cliente->text().trimmed();
    // A user linked to a resource sees that resource's phases only, whatever
    // the locked box holds (it may not be filled yet).
    c.recurso = session().RecursoUsuario >= 1 ? QString::number(session().RecursoUsuario) : b.recurso->text();
    c.desde = dateOf(b.desde);
    c.hasta = dateOf(b.hasta);
    c.incluirCerradas = b.cerradas->isChecked();
    c.combinarFaseRecurso = b.faseRecurso->isChecked();
    // soloAbiertas is read from no box and stays at its default, true.
    return c;
}
