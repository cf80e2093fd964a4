/*
 * Registers the five query window classes with Forms, so each can be opened by its class name.
 */
#include "queries/query_windows.h"

#include "queries/conclientes.h"
#include "queries/conmonitoreoproyectos.h"
#include "queries/conproyectosservicios.h"
#include "queries/conservicios.h"
#include "queries/consultacrm.h"

void registerQueryWindows()
{
    Forms::registerForm<TFConClientes>();
    Forms::registerForm<TFConsultaCRM>();
    Forms::registerForm<TFConMonitoreoProyectos>();
    Forms::registerForm<TFConServicios>();
    Forms::registerForm<TFConproyectosservicios>();
}
