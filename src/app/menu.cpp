/*
 * Holds the main menu as one static table in menu order, keyed by dotted paths. buildMenu walks
 * the table once and builds the menu bar from it. menuChain resolves a path level by level through
 * MenuPath::item, and windowAllowed combines it with shownInMenu over every entry that names a
 * window. The table's order carries the structure: each item must follow its top-level entry,
 * because buildMenu adds items to the menu opened last.
 */
#include "menu.h"

#include "platform/widgets/menupath.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <string_view>

namespace {

// Paths count separators, so "0.2" is the third entry of the first menu. "4" and "5" have no
// entries below them, so both become plain actions on the bar.
constexpr MenuOption Menu[] = {
    {"0", "Definicin1", u"&Configuración Inicial", "", ""},
    {"0.0", "HotKey1", u"Hot Key", "", "TFhotkey"},
    {"0.1", "", u"-", "", ""},
    {"0.2", "GruposdeUsuarios1", u"Perfiles de Usuarios", "Ctrl+Alt+U", "TFSeguridad"},
    {"0.3", "", u"-", "", ""},
    {"0.4", "iposdeRecursos1", u"Tipos de Recursos", "", "TFdefTiposRecursos"},
    {"0.5", "Recursos1", u"Recursos", "", "TFdefRecursos"},
    {"0.6", "", u"-", "", ""},
    {"0.7", "Fases1", u"Fases", "", "TFdefFases"},
    {"0.8", "StatusFases1", u"Status Fases", "", "TFdefStatusFases"},
    {"0.9", "Actividades1", u"Actividades", "", "TFdefActividades"},
    {"0.10", "", u"-", "", ""},
    {"0.11", "OtrosCostosyGastos1", u"Otros Costos y Gastos", "", "TFdefOtrosCostosGastos"},
    {"0.12", "iposdeProjectos1", u"Tipos de Projectos", "", "TFdefTiposProjectos"},
    {"0.13", "StatusProjectos1", u"Status Projectos", "", "TFdefStatusProjectos"},
    {"0.14", "", u"-", "", ""},
    {"0.15", "StatusServicios1", u"Status Servicios", "", "TFdefStatusServicios"},
    {"0.16", "", u"-", "", ""},
    {"0.17", "Clientes2", u"Clientes", "", "TFdefClientes"},
    {"0.18", "PlantillaRecurrente1", u"Plantilla Servicios Recurrentes", "", "TFdefserviciosrecurrentes"},

    {"1", "Proceso1", u"Procesos", "", ""},
    {"1.0", "Cotizaciones2", u"Cotizaciones", "", "TFProCotizacionesDimensiones"},
    {"1.1", "", u"-", "", ""},
    {"1.2", "Projectos1", u"Creación de Projectos", "", "TFdefprojectos"},
    {"1.3", "AdministracindeProjectos1", u"Administración de Projectos", "", "TFAdministracionProjectos"},
    {"1.4", "MultiFuncin1", u"MultiFunción", "", "TFpromultifuncion"},
    {"1.5", "", u"-", "", ""},
    {"1.6", "proplanificacionprojecto", u"Planificación de Projectos", "", "TFproPlanificacionProjectos"},
    {"1.7", "proAutorizacionProjecto", u"Autorización de Projectos", "Ctrl+I", "TFproAutorizacionProjectos"},
    {"1.8", "proDetencionProjecto", u"Detención de Projectos", "", "TFproDetencionProjectos"},
    {"1.9", "proCancelacionProjecto", u"Cancelación de Projectos", "", "TFproCancelacionProjectos"},
    {"1.10", "proAnulacionProjecto", u"Anulación de Projectos", "", "TFproanulacionProjectos"},
    {"1.11", "proCierreProjecto", u"Cierre de Projectos", "", "TFproCierreProjectos"},
    {"1.12", "", u"-", "", ""},
    {"1.13", "RequisicindeMateriales1", u"Requisición de Materiales", "", "TFProRequisicionMercancia"},
    {"1.14", "GeneracinServiciosRecurrentes1", u"Generación Servicios Recurrentes", "",
     "TFproGeneracionServiciosRecurrentes"},
    {"1.15", "SolicituddeServicios1", u"Solicitud de Servicio", "Ctrl+S", "TFProSolicitudServicio"},
    {"1.16", "AdministraciondeServicios1", u"Administracion de Servicios", "", "TFProAdministracionServicios"},
    {"1.17", "ImprimirServicios1", u"Imprimir Servicios", "", "TFproimprimirservicios"},
    {"1.18", "", u"-", "", ""},
    {"1.19", "ProAutorizacionServicio", u"Autorización de Solicitud Servicio", "",
     "TFproAutorizacionSolicitudesServicios"},
    {"1.20", "ProAnulacionServicio", u"Anulación de Solicitud Servicio", "", "TFproanulacionSolicitudesServicios"},
    {"1.21", "proCancelacionServicio", u"Cancelación de Solicitud Servicio", "",
     "TFproCancelacionSolicitudesServicios"},
    {"1.22", "proCierreServicio", u"Cierre de Solicitud Servicio", "", "TFproCierreSolicitudesServicios"},

    {"2", "Consulta1", u"Consultas", "", ""},
    {"2.0", "Clientes1", u"Clientes", "", "TFConClientes"},
    {"2.1", "", u"-", "", ""},
    {"2.2", "MonitoreodeProjectos1", u"Monitoreo de Projectos", "", "TFConMonitoreoProyectos"},
    {"2.3", "MonitorodeFasesProyectos1", u"Monitoro de Fases", "", "TFConMonitoreoFases"},
    {"2.4", "Servicios2", u"Servicios", "", "TFConServicios"},
    {"2.5", "CRM1", u"CRM", "", "TFConsultaCRM"},
    {"2.6", "", u"-", "", ""},
    {"2.7", "Requisiciones1", u"Requisiciones", "", "TfConRequisiciones"},

    {"3", "Reportes1", u"Reportes", "", ""},
    {"3.0", "Cotizaciones1", u"Cotizaciones", "", "TFRepCotizaciones"},
    {"3.1", "", u"-", "", ""},
    {"3.2", "Projectos2", u"Projectos", "", "TFrepProjectos"},
    {"3.3", "ProyectosClientes1", u"Proyectos Clientes", "", "TFrepProyectosClientes"},
    {"3.4", "ProyectosFases1", u"Proyectos-Fases", "", "TFrepProjectosFases"},
    {"3.5", "ProjectosRecursos1", u"Projectos-Recursos", "", "TFrepProjectosRecursos"},
    {"3.6", "ArticulosporProyectos1", u"Artículos por Proyectos", "", "TFrepArticulosProjectos"},
    {"3.7", "PreciosporProjectos1", u"Precios por Projectos", "", "TFrepPreciosProjectos"},
    {"3.8", "", u"-", "", ""},
    {"3.9", "Servicios1", u"Servicios", "", "TFrepSolicitudServicios"},
    {"3.10", "ServiciosRecursos1", u"Servicios-Recursos", "", "TFrepServiciosRecursos"},
    {"3.11", "ServiciosFases1", u"Servicios-Fases", "", "TFrepServiciosFases"},
    {"3.12", "", u"-", "", ""},
    {"3.13", "MaterialesAlmacen1", u"Materiales Almacen", "", "TFRepMaterialesAlmacen"},
    {"3.14", "EntradasySalidasdeMateriales1", u"Entradas y Salidas de Materiales", "",
     "TFRepTransaccionesInventario"},
    {"3.15", "", u"-", "", ""},
    {"3.16", "Clientes3", u"Clientes", "", "TFCxcRepClientes"},
    {"3.17", "Recursos2", u"Recursos", "", "TFrepRecursos"},
    {"3.18", "Fases2", u"Fases", "", "TFrepFases"},
    {"3.19", "Actividades2", u"Actividades", "", "TFrepActividades"},
    {"3.20", "OtrosCostosyGastos2", u"Otros Costos y Gastos", "", "TFrepOtrosCostosGastos"},

    {"4", "GuadeUsuarios1", u"Guía de Usuarios", "", ""},
    {"5", "Salir1", u"Sa&lir", "", ""},
};

} // namespace

bool MenuOption::superior() const
{
    // A path with no dot is top level: "3" is top level and "3.0" is not.
    return std::string_view(ruta).find('.') == std::string_view::npos;
}

std::span<const MenuOption> menuOptions()
{
    return Menu;
}

void buildMenu(QMenuBar *menu)
{
    // The menu that receives the items and separators that follow. It is reset when a top-level
    // entry has no items, so later items never land in an earlier menu.
    QMenu *current = nullptr;
    const auto opciones = menuOptions();
    for (std::size_t i = 0; i < opciones.size(); ++i) {
        const MenuOption &o = opciones[i];
        const QString titulo = QString::fromUtf16(o.titulo);
        QAction *action = nullptr;
        if (o.superior()) {
            // For example, "4" is followed by "5", which is also top level, so "Guía de Usuarios"
            // has no items. "5" is the last entry (i + 1 equals the size), so "Sa&lir" has none
            // either.
            const bool hasItems = i + 1 < opciones.size() && !opciones[i + 1].superior();
            if (hasItems) {
                current = menu->addMenu(titulo);
                action = current->menuAction();
            } else {
                current = nullptr;
                action = menu->addAction(titulo);
            }
        } else if (o.separador()) {
            current->addSeparator();
            // Separators get no object name and no shortcut.
            continue;
        } else {
            action = current->addAction(titulo);
        }
        // menuAction and itemMenu find the action again by this name through findChild, which
        // returns the first match.
        action->setObjectName(QString::fromLatin1(o.nombre));
        // The shortcut is read as portable text, so "Ctrl+Alt+U" means the same keys in every
        // locale.
        if (*o.atajo)
            action->setShortcut(QKeySequence(QString::fromLatin1(o.atajo), QKeySequence::PortableText));
    }
}

QAction *menuAction(QMenuBar *menu, const QString &nombre)
{
    return menu->findChild<QAction *>(nombre);
}

QList<QAction *> menuChain(QMenuBar *menu, const QString &ruta)
{
    // For example, "1.7" splits into "1" and "7", and the loop asks for "1" and then "1.7": the
    // Procesos menu first, then the item.
    const QStringList levels = ruta.split(u'.');
    QList<QAction *> chain;
    for (qsizetype n = 1; n <= levels.size(); ++n)
        chain << MenuPath::item(menu, levels.first(n).join(u'.'));
    return chain;
}

bool shownInMenu(const QList<QAction *> &chain)
{
    // A null anywhere in the chain, for a path that names nothing, makes the answer false. An
    // empty chain gives true.
    return std::all_of(chain.cbegin(), chain.cend(), [](const QAction *item) { return item && item->isVisible(); });
}

bool windowAllowed(QMenuBar *menu, const QString &window)
{
    // Records whether any entry opens this window. Only a window that no entry opens is allowed
    // without a visible item.
    bool inMenu = false;
    for (const MenuOption &o : menuOptions()) {
        if (o.separador() || window != QLatin1String(o.ventana))
            continue;
        inMenu = true;
        // The first entry found visible decides, and later entries for the same window are not
        // checked.
        if (shownInMenu(menuChain(menu, QString::fromLatin1(o.ruta))))
            return true;
    }
    return !inMenu;
}
