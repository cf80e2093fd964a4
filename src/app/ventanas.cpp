#include "ventanas.h"

#include "masterdata/master_windows.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"
#include "projects/defprojectos.h"
#include "quotations/procotizacionesdimensiones.h"
#include "board/promultifuncion.h"
#include "projects/proprocesoprojectos.h"
#include "reports/common/report_windows.h"
#include "security/seguridad.h"
#include "app/hotkey.h"
#include "app/messagehook.h"
#include "queries/conmonitoreofases.h"
#include "queries/query_windows.h"

#include <QAbstractItemView>
#include <QApplication>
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
    Forms::registerForm(QStringLiteral("TFAdministracionProjectos"),
                        [] { return new TFdefprojectos(TFdefprojectos::Modo::Administracion); });
    for (const ProjectProcessMember &m : projectProcessMembers())
        Forms::registerForm(QString::fromLatin1(m.className),
                            [kind = m.kind] { return new TFproProcesoProjectos(kind); });
    registerReportWindows();
    registerQueryWindows();
    // The phase monitor: the message hook writes its clock and refreshes it
    // while it is open.
    Forms::registerForm(QStringLiteral("TFConMonitoreoFases"), [] {
        auto *monitor = new TFConMonitoreoFases;
        QPointer<TFConMonitoreoFases> open(monitor);
        MessageHook::setPhaseMonitor({[open](const QString &time) {
                                          if (open)
                                              open->setClock(time);
                                      },
                                      [open] {
                                          if (open)
                                              open->refresh();
                                      }});
        QObject::connect(monitor, &QObject::destroyed, [] { MessageHook::setPhaseMonitor({}); });
        return monitor;
    });
}

namespace Ventanas {

namespace {

// The datasets a window edits: those of its bound edits first (a header),
// then those of its grids in the order they were made (details after their
// masters), each once.
QList<Dataset *> datasetsDe(QWidget *form)
{
    QList<Dataset *> datasets;
    const auto anade = [&datasets](Dataset *ds) {
        if (ds && !datasets.contains(ds))
            datasets << ds;
    };
    for (const Binder *binder : form->findChildren<Binder *>())
        anade(binder->dataset());
    for (const DataGrid *grid : form->findChildren<DataGrid *>())
        anade(grid->dataset());
    return datasets;
}

} // namespace

void guardaPendientes(QMdiArea *area)
{
    if (!area)
        return;
    // A cell still being typed in (the button pressed takes no focus) gives
    // its text to the row first, as leaving the cell would.
    if (QWidget *foco = QApplication::focusWidget(); foco && qobject_cast<QAbstractItemView *>(foco->parentWidget()
                                                                      ? foco->parentWidget()->parentWidget()
                                                                      : nullptr))
        foco->clearFocus();
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (!window->widget())
            continue;
        try {
            for (Dataset *ds : datasetsDe(window->widget()))
                if (ds->isEditing())
                    ds->checkBrowseMode();
        } catch (...) {
            area->setActiveSubWindow(window);
            throw;
        }
    }
}

void sigueSesion(QMdiArea *area)
{
    if (!area)
        return;
    for (QMdiSubWindow *window : area->subWindowList()) {
        auto *form = qobject_cast<MdiForm *>(window->widget());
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
    return area->subWindowList().isEmpty();
}

} // namespace Ventanas
