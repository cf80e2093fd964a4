#pragma once

class QMdiArea;

// Makes every working window of the program known to AbreForma by its
// class name, so that the menu, the shortcut window and other windows can
// open it. Menu items and buttons of windows not registered stay disabled.
// Runs once, before the main window is created.
void registerWindows();

// The working windows as a whole, when the session changes or the program
// ends.
namespace Ventanas {

// Saves the rows left pending in every open working window: the rows of its
// bound edits, then those of its data grids, as leaving them would. A
// refusal brings its window to the front and is thrown; the rows saved
// before it stay saved.
void guardaPendientes(QMdiArea *area);

// After the session company or location changed: each window that follows
// the session stays, the others close.
void sigueSesion(QMdiArea *area);

// Closes every working window; false when one refused to close.
bool cierraTodas(QMdiArea *area);

} // namespace Ventanas
