/*
 * Registers each report window class with Forms so that the menu can create it by class name. The
 * master-list window is registered once per list kind, each under its own name and built by a
 * factory that passes that list to the constructor.
 */
#include "reports/common/report_windows.h"

#include "reports/client_list/cxcrepclientes.h"
#include "reports/articles_by_project/reparticulosprojectos.h"
#include "reports/quotations/repcotizaciones.h"
#include "reports/master_lists/repmaestros.h"
#include "reports/warehouse_materials/repmaterialesalmacen.h"
#include "reports/project_prices/reppreciosprojectos.h"
#include "reports/projects/repprojectos.h"
#include "reports/projects_by_phase/repprojectosfases.h"
#include "reports/projects_by_resource/repprojectosrecursos.h"
#include "reports/projects_by_client/repproyectosclientes.h"
#include "reports/inventory_transactions/reptransaccionesinventario.h"
#include "reports/service_requests/repserviciosfases.h"
#include "reports/service_requests/repserviciosrecursos.h"
#include "reports/service_requests/repsolicitudservicios.h"

void registerReportWindows()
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
    Forms::registerForm<TFrepSolicitudServicios>();
    Forms::registerForm<TFrepServiciosRecursos>();
    Forms::registerForm<TFrepServiciosFases>();
    // Each of the four master lists gets its own registered name from
    // TFrepMaestros::className(list). The lambda captures the list by value, so every factory
    // builds a window for its own list rather than for the last one the loop saw.
    for (MasterList list : {MasterList::Recursos, MasterList::Fases, MasterList::Actividades, MasterList::OtrosCostosGastos})
        Forms::registerForm(TFrepMaestros::className(list), [list] { return new TFrepMaestros(list); });
}
