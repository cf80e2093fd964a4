#include "ventanas.h"

#include "masterdata/registro.h"
#include "platform/widgets/mdiform.h"
#include "reports/registro.h"
#include "security/seguridad.h"
#include "ui/hotkey.h"

// One line per window: Forms::registerForm<TFdefRecursos>(); or, for a
// window class configured for several menu entries,
// Forms::registerForm("TFdefFases", [] { return new TFdefMaestro(...); });
void registraVentanas()
{
    Forms::registerForm<TFhotkey>();
    registraVentanasMaestros();
    Forms::registerForm<TFSeguridad>();
    registraVentanasReportes();
}
