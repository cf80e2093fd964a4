/*
 * Registers a factory for every working window with Forms under its class name, and handles the
 * open MDI windows as a group when the session changes or the program ends. The phase monitor's
 * factory also wires each new form into MessageHook, and the form's destruction removes that
 * registration again.
 */
#include "ventanas.h"

#include "masterdata/master_windows.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"
#include "projects/defprojectos.h"
#include "quotations/procotizacionesdimensiones.h"
#include "board/promultifuncion.h"
#include "projects/proprocesoprojectos.h"
#include "queries/conrequisiciones.h"
#include "reports/common/report_windows.h"
#include "security/seguridad.h"
#include "services/proimprimirservicios.h"
#include "services/prosolicitudservicio.h"
#include "services/progeneracionserviciosrecurrentes.h"
#include "services/proprocesosolicitudes.h"
#include "services/prorequisicionmercancia.h"
#include "app/hotkey.h"
#include "app/messagehook.h"
#include "queries/conmonitoreofases.h"
#include "queries/query_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// One line per window: Forms::registerForm<TFdefRecursos>(); or, for a
// window class configured for several menu entries,
// Forms::registerForm("TFdefFases", [] { return new TFdefMaestro(...); });
void registerWindows()
{
    Forms::registerForm<TFhotkey>();
    registerMasterWindows();
    Forms::registerForm<TFSeguridad>();
    Forms::registerForm<TFpromultifuncion>();
    Forms::registerForm<TFProCotizacionesDimensiones>();
    Forms::registerForm<TFdefprojectos>();
    // The same window class is registered a second time under another name, and that name opens it
    // in Administracion mode.
    Forms::registerForm(QStringLiteral("TFAdministracionProjectos"),
                        [] { return new TFdefprojectos(TFdefprojectos::Modo::Administracion); });
    // Each member is registered under its own class name, and its kind is captured by value so
    // that each factory keeps its own.
    for (const ProjectProcessMember &m : projectProcessMembers())
        Forms::registerForm(QString::fromLatin1(m.className),
                            [kind = m.kind] { return new TFproProcesoProjectos(kind); });
    Forms::registerForm<TFProSolicitudServicio>();
    Forms::registerForm(QStringLiteral("TFProAdministracionServicios"),
                        [] { return new TFProSolicitudServicio(TFProSolicitudServicio::Modo::Administracion); });
    Forms::registerForm<TFproimprimirservicios>();
    for (const ServiceProcessMember &m : serviceProcessMembers())
        Forms::registerForm(QString::fromLatin1(m.className),
                            [kind = m.kind] { return new TFproProcesoSolicitudes(kind); });
    Forms::registerForm<TFproGeneracionServiciosRecurrentes>();
    Forms::registerForm<TFProRequisicionMercancia>();
    Forms::registerForm<TfConRequisiciones>();
    registerReportWindows();
    registerQueryWindows();
    // The phase monitor: the message hook writes its clock and refreshes it
    // while it is open.
    Forms::registerForm(QStringLiteral("TFConMonitoreoFases"), [] {
        auto *monitor = new TFConMonitoreoFases;
        // The QPointer makes the hook's callbacks do nothing once the form is gone.
        QPointer<TFConMonitoreoFases> open(monitor);
        MessageHook::setPhaseMonitor({[open](const QString &time) {
                                          if (open)
                                              open->setClock(time);
                                      },
                                      [open] {
                                          if (open)
                                              open->refresh();
                                      }});
        // Clearing the registration on destruction keeps tick from calling into a closed monitor.
        QObject::connect(monitor, &QObject::destroyed, [] { MessageHook::setPhaseMonitor({}); });
        return monitor;
    });
}

namespace Ventanas {

bool guardaPendientes(QMdiArea *area)
{
    if (!area)
        return true;
    // Windows are handled in subWindowList order, and the first refusal stops the loop, so later
    // windows keep their pending rows untouched.
    for (QMdiSubWindow *window : area->subWindowList()) {
        auto *form = qobject_cast<MdiForm *>(window->widget());
        if (!form)
            continue;
        // Only a window with changes is raised, since only changed rows make the window ask the
        // user.
        if (form->hasChanges())
            window->raise();
        if (!form->saveOrDropPending()) {
            area->setActiveSubWindow(window);
            return false;
        }
    }
    return true;
}

void sigueSesion(QMdiArea *area)
{
    if (!area)
        return;
    for (QMdiSubWindow *window : area->subWindowList()) {
        auto *form = qobject_cast<MdiForm *>(window->widget());
        // Starts false, so a window whose widget is not an MdiForm, or whose followSession does
        // not set it to true, is closed.
        bool sigue = false;
        if (form)
            guarded([&] { sigue = form->followSession(); });
        if (!sigue)
            window->close();
    }
}

bool cierraTodas(QMdiArea *area)
{
    if (!area)
        return true;
    area->closeAllSubWindows();
    // A window that ignored its close stays listed, and that makes the result false.
    return area->subWindowList().isEmpty();
}

} // namespace Ventanas
