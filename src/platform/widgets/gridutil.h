#pragma once

class QWidget;

// Empties the plain controls of a window, whatever panel, tab or group they
// sit on: edits without an input mask, memos, and the cells of string grids
// (the rows stay, and so do the titles in the header). Masked edits,
// data-bound controls, data grids and everything else are left as they are.
void LimpiaControles(QWidget &Contenedor);

// Report previews open maximised: the report engine calls this on its preview
// window when it creates it.
void MaximizaPreview(QWidget &Preview);
