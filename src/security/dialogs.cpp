/*
 * Helpers shared by the security dialogs. One builds the OK and cancel buttons and the row that
 * holds them, wiring cancel to reject. The other widens a dialog so its caption fits beside the
 * title-bar buttons, and installs a filter that centres the dialog on its screen. The buttons and
 * the filter are children of the dialog; the row is returned unparented, for the caller to add to
 * a layout.
 */
#include "dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace {

class CentreOnShow final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter acts on every Show event, so a dialog that is moved, hidden and shown again
        // is centred again.
        if (event->type() == QEvent::Show) {
            auto *w = static_cast<QWidget *>(watched);
            if (const QScreen *screen = w->screen())
                w->move(screen->availableGeometry().center() - w->rect().center());
        }
        // Returning false lets the Show event go on to the dialog as usual.
        return false;
    }
};

// Room the title bar's icon and buttons take beside the caption.
constexpr int TitleBarButtonsWidth = 140;

} // namespace

BotonesDialogo botonesDialogo(QDialog *dialog, const QString &nombreAceptar, const QString &nombreCancelar,
                              const QString &tituloCancelar)
{
    // The OK caption is fixed; only the cancel caption comes from the caller.
    BotonesDialogo b{new QPushButton(QStringLiteral("&Aceptar"), dialog), new QPushButton(tituloCancelar, dialog),
                     new QHBoxLayout};
    b.aceptar->setObjectName(nombreAceptar);
    b.aceptar->setDefault(true);
    b.cancelar->setObjectName(nombreCancelar);
    b.fila->addStretch();
    b.fila->addWidget(b.aceptar);
    b.fila->addWidget(b.cancelar);
    QObject::connect(b.cancelar, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

void centradoConTitulo(QDialog *dialog)
{
    // For example, a caption 160 pixels wide in the dialog's font needs 160 + 140 = 300 pixels.
    const int ancho = QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle()) + TitleBarButtonsWidth;
    // Through the layout, which may fix the dialog's size to what it holds.
    if (QLayout *layout = dialog->layout())
        layout->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    else
        dialog->setMinimumWidth(qMax(dialog->minimumWidth(), ancho));
    // As a child of the dialog, the filter is deleted with it.
    dialog->installEventFilter(new CentreOnShow(dialog));
}
