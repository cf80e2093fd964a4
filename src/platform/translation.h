#pragma once

// Loads Qt's own Spanish translation into the application, so that the
// standard buttons and dialogs read "Sí", "No", "Cancelar". False when the
// translation is not installed (the texts then stay in English).
bool installQtSpanish();
