/*
 * Registers each master-table configuration under its class name, with a factory building the
 * generic master editor, then the three dedicated windows by type.
 */
#include "registro.h"

#include "defclientes.h"
#include "defmaestro.h"
#include "defserviciosrecurrentes.h"
#include "deftiposprojectos.h"

void registraVentanasMaestros()
{
    for (const ConfigMaestro &config : configuracionesMaestros())
        Forms::registerForm(config.clase, [&config] { return new TFdefMaestro(config); });
    Forms::registerForm<TFdefTiposProjectos>();
    Forms::registerForm<TFdefClientes>();
    Forms::registerForm<TFdefserviciosrecurrentes>();
}
