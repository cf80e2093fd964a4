#pragma once

#include <QString>

class QDateEdit;
class QLineEdit;

// A date box taken as one piece of text. Entering it (Tab, Shift+Tab, a
// click) selects its whole text; what the clerk types replaces it, in any
// form DateText::read takes ("20/03/2025", "20/3/25", "20032025"); one Tab
// leaves it. A date that does not exist is refused with a message when the
// box is left, and the typed text stays in the box for correction: nothing
// is clamped or shifted. A blank box with a blank text (the binder's
// optional dates) takes a blank typed over its date.
void acceptWholeDates(QDateEdit *edit);

// The same for a plain box that holds a date as text (a criteria box, a
// document's date, a bound edit of a date field): entering it selects its
// whole text, one Tab leaves it, and leaving it reads what was typed as
// DateText::read does. A text that is no date is refused with `refusal` (by
// default "La fecha 31/02/2025 no es válida.") and stays in the box with the
// focus; a date is shown as dd/mm/yyyy; a blank box is quiet. Call it before
// the window adds its own leave rules to the box: they then see only dates.
void acceptWholeDates(QLineEdit *box, const QString &refusal = {});

// A plain box that holds an hour of the day as text (a bound edit of an hour
// field too): leaving it reads what was typed as DateText::readTime does. A
// text that is no hour is refused ("La hora 25:00 no es válida.") and stays
// in the box with the focus; an hour is shown as the program writes it
// (DateText::writeTypedTime: "7:5" becomes "07:05"); a blank box is quiet.
// Call it before the window adds its own leave rules to the box.
void acceptHours(QLineEdit *box);
