#pragma once

#include "board/phase_board.h"

class QCheckBox;
class QLineEdit;
class QWidget;

// The criteria boxes the phase board and the phase monitor share: the code
// boxes with the description beside each, the planned start range and the
// two check boxes.
struct PhaseCriteriaBoxes
{
    QLineEdit *loc, *localidad;
    QLineEdit *proyecto, *descripcionProyecto;
    QLineEdit *fase, *descripcionFase;
    QLineEdit *status, *descripcionStatus;
    QLineEdit *cliente, *nombreCliente;
    QLineEdit *recurso, *descripcionRecurso;
    QLineEdit *desde, *hasta;
    QCheckBox *cerradas, *faseRecurso;
};

// The boxes of a window built from the shared names of its form.
template <class Form>
PhaseCriteriaBoxes phaseCriteriaBoxes(const Form &u)
{
    return {u.editloc_codigo,      u.editlocalidad,     u.editcodigo_projecto,    u.editprojecto,
            u.editcodigo_fase,     u.editcliente,       u.editcodigo_status_fase, u.editstatusservicio,
            u.editclt_codigo,      u.editnombrecliente, u.editcodigo_recurso,     u.editrecurso,
            u.editfecha_iniciod,   u.editfecha_inicioh, u.cbCerradas,             u.cbFaseRecurso};
}

// Every criterion takes the lookup button (Tag 99); leaving a code box
// empties its description and, when the code holds more than blanks, looks
// it up for the session company.
void setUpPhaseCriteria(QWidget *window, const PhaseCriteriaBoxes &boxes);

// An empty location box takes the session's location, its name shown beside it.
void putSessionLocation(const PhaseCriteriaBoxes &boxes);

// What the window's activation does to its criteria: as the window opens, a
// client handed over empties the location and an empty date of the range
// takes today's date; later activations leave what the clerk typed or
// emptied as it is. A user linked to a resource sees only that resource's
// phases (the box is filled, described and locked), any other user may
// choose one.
void activatePhaseCriteria(const PhaseCriteriaBoxes &boxes, bool opening);

// The criteria as the boxes hold them, for the session company. A date box
// that is neither blank nor a date throws ConversionError ("'14/12/202' no
// es una fecha válida."); the numeric codes are read by the search. A user
// linked to a resource is given that resource, whatever its box holds.
PhaseBoardCriteria readPhaseCriteria(const PhaseCriteriaBoxes &boxes);
