#pragma once

// Registers the query windows under the class names the menu, the shortcut
// window and the drill-down buttons open. The phase monitor is registered by
// the main window, which drives its clock and refresh.
void registerQueryWindows();
