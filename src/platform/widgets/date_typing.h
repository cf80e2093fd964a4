#pragma once

class QDateEdit;

// A date box taken as one piece of text. Entering it (Tab, Shift+Tab, a
// click) selects its whole text; what the clerk types replaces it, in any
// form DateText::read takes ("20/03/2025", "20/3/25", "20032025"); one Tab
// leaves it. A date that does not exist is refused with a message when the
// box is left, and the typed text stays in the box for correction: nothing
// is clamped or shifted. A blank box with a blank text (the binder's
// optional dates) takes a blank typed over its date.
void acceptWholeDates(QDateEdit *edit);
