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

// Saves or drops the rows left pending in every open working window as leaving it
// would (MdiForm::saveOrDropPending): rows nobody changed are dropped, changed
// ones ask whether to save, with the window brought to the front. False when
// the user chose to stay or a save was refused (shown); that window is then
// the active one and the rows saved or dropped before it stay so.
bool guardaPendientes(QMdiArea *area);

// After the session company or location changed: each window that follows
// the session stays, the others close.
void sigueSesion(QMdiArea *area);

// Closes every working window; false when one refused to close.
bool cierraTodas(QMdiArea *area);

} // namespace Ventanas
