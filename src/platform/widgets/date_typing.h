#pragma once

class QDateEdit;

// A date box takes a whole date typed over its selected text: with all of
// it selected, "20/06/2025" (or "20062025", or "1/6/2025" followed by Tab or
// Enter) replaces the date at once, where the box on its own would take the
// keys section by section and keep parts of the old date. A date that does
// not exist is refused with a message and the box shows its date again.
void acceptWholeDates(QDateEdit *edit);
