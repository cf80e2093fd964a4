/*
 * Registers one window factory per master-table configuration, each building the generic master
 * editor from it, and then the three dedicated windows by their type.
 */
#include "masterdata/master_windows.h"

#include "defclientes.h"
#include "defmaestro.h"
#include "defserviciosrecurrentes.h"
#include "deftiposprojectos.h"

void registerMasterWindows()
{
    for (const ConfigMaestro &config : configuracionesMaestros())
        Forms::registerForm(config.clase, [&config] { return new TFdefMaestro(config); });
    Forms::registerForm<TFdefTiposProjectos>();
    Forms::registerForm<TFdefClientes>();
    Forms::registerForm<TFdefserviciosrecurrentes>();
}
