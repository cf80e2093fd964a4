#pragma once

class QWidget;

// What the clerk typed in a window acts before the window saves it: every
// save (a "Grabar" or "Aplicar" button, the navigator's post, "Sí" to saving
// when the window closes) calls this first, and stops when it answers false.
//
// The cell editor open in any grid of the window gives its text to the cell
// (a data grid's is checked against its column first); then the rules still
// waiting on what the clerk typed run, as leaving would run them: the leave
// rule of the box holding the window's focus when its value changed (a
// toolbar button takes no focus, so the box was never left; a question just
// answered may not have handed the focus back yet), then the rules of the
// grid cells the clerk changed and has not left (PendingCells). A rule or a
// column that refuses shows why once and keeps the focus and the typed text,
// selected, where they are: the save stops. Nothing the clerk did not change
// runs anything.
bool flushTyping(QWidget &window);

// Only the first half for the views other than data grids: every open cell
// editor gives its text to its cell and closes, as Tab would end it without
// moving on. No rule runs.
void openEditorsCommit(QWidget &window);
