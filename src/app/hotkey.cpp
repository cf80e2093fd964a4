/*
 * Builds a fixed-size, borderless working window whose buttons all come from one static table
 * giving each button's object name, caption, target window class and place. Each button opens its
 * window through AbreForma inside guarded, so an error stays in its slot. Which buttons are
 * enabled is worked out at construction and again on every FormActivate, from Forms::isRegistered
 * and Forms::isAllowed. The buttons are found again only by object name, through boton.
 */
#include "app/hotkey.h"

#include "platform/widgets/guard.h"

#include <QPushButton>

namespace {

// One button: its object name, its UTF-16 caption, the class of the window it opens, and its left,
// top and width. The height is fixed at 33 by the constructor.
struct Boton
{
    const char *nombre;
    const char16_t *titulo;
    const char *ventana;
    int x, y, ancho;
};

// Two columns: 121 pixels wide on the left, 200 on the right.
const Boton Botones[] = {
    {"BitBtn1", u"Clientes", "TFdefClientes", 8, 8, 121},
    {"BitBtn4", u"Cotizaciones", "TFProCotizacionesDimensiones", 8, 45, 121},
    {"BitBtn2", u"Proyectos", "TFdefprojectos", 8, 82, 121},
    {"BitBtn3", u"Servicios", "TFProSolicitudServicio", 8, 119, 121},
    {"BitBtn5", u"Monitoreo de Proyectos", "TFConMonitoreoProyectos", 160, 8, 200},
    {"BitBtn6", u"Administracion Proyectos", "TFAdministracionProjectos", 160, 45, 200},
    {"BitBtn7", u"Monitoreo de Fases", "TFConMonitoreoFases", 160, 82, 200},
};

} // namespace

TFhotkey::TFhotkey(QWidget *parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Fhotkey"));
    setWindowTitle(QStringLiteral("Acceso Directo"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The size holds the table: the right column ends at 160 + 200 = 360 and the last row at 119 +
    // 33 = 152, which leaves a margin of about 8 pixels.
    setFixedSize(368, 161);
    for (const Boton &b : Botones) {
        auto *button = new QPushButton(QString::fromUtf16(b.titulo), this);
        button->setObjectName(QString::fromLatin1(b.nombre));
        button->setGeometry(b.x, b.y, b.ancho, 33);
        const QString ventana = QString::fromLatin1(b.ventana);
        // The outer lambda keeps its own copy of the class name, so it outlives the loop variable.
        // The inner [&] refers to that copy.
        connect(button, &QPushButton::clicked, this, [ventana] { guarded([&] { AbreForma(ventana); }); });
    }
    habilitaBotones();
}

// A button opens its window only where the menu would: a window not built
// or hidden by the user's profile leaves its button disabled.
void TFhotkey::habilitaBotones()
{
    for (const Boton &b : Botones) {
        const QString ventana = QString::fromLatin1(b.ventana);
        // The button is found again by the name set in the constructor, so names in the table must
        // stay distinct.
        boton(QString::fromLatin1(b.nombre))->setEnabled(Forms::isRegistered(ventana) && Forms::isAllowed(ventana));
    }
}

void TFhotkey::FormActivate()
{
    MdiForm::FormActivate();
    // Runs after the base activation, so the buttons follow registration and permissions as they
    // stand each time the window is activated.
    habilitaBotones();
}

QPushButton *TFhotkey::boton(const QString &nombre) const
{
    return findChild<QPushButton *>(nombre);
}
