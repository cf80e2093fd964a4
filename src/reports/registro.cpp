/*
 * Registers every report window with Forms so each can be created by its class name. The fixed
 * windows are registered by type. The master-list report is one class shared by four lists, so it
 * gets one registration per list, each with a factory that builds the window for that list.
 */
#include "registro.h"

#include "cxcrepclientes.h"
#include "reparticulosprojectos.h"
#include "repcotizaciones.h"
#include "repmaestros.h"
#include "repmaterialesalmacen.h"
#include "reppreciosprojectos.h"
#include "repprojectos.h"
#include "repprojectosfases.h"
#include "repprojectosrecursos.h"
#include "repproyectosclientes.h"
#include "reptransaccionesinventario.h"

void registraVentanasReportes()
{
    Forms::registerForm<TFRepCotizaciones>();
    Forms::registerForm<TFrepProjectos>();
    Forms::registerForm<TFrepProjectosFases>();
    Forms::registerForm<TFrepProyectosClientes>();
    Forms::registerForm<TFrepPreciosProjectos>();
    Forms::registerForm<TFrepProjectosRecursos>();
    Forms::registerForm<TFrepArticulosProjectos>();
    Forms::registerForm<TFRepMaterialesAlmacen>();
    Forms::registerForm<TFRepTransaccionesInventario>();
    Forms::registerForm<TFCxcRepClientes>();
    for (MasterList list : {MasterList::Recursos, MasterList::Fases, MasterList::Actividades, MasterList::OtrosCostosGastos})
        Forms::registerForm(TFrepMaestros::className(list), [list] { return new TFrepMaestros(list); });
}
