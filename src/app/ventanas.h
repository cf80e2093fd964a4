#pragma once

// Makes every working window of the program known to AbreForma by its
// class name, so that the menu, the shortcut window and other windows can
// open it. Menu items and buttons of windows not registered stay disabled.
// Runs once, before the main window is created.
void registraVentanas();
