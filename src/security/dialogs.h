#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// What the security dialogs share.

// "&Aceptar" (the default button) and a cancel button, named as given, on a
// row of their own at the bottom right. Cancel rejects the dialog; what OK
// does is the caller's.
struct BotonesDialogo
{
    QPushButton *aceptar;
    QPushButton *cancelar;
    QHBoxLayout *fila;
};
BotonesDialogo botonesDialogo(QDialog *dialog, const QString &nombreAceptar, const QString &nombreCancelar,
                              const QString &tituloCancelar);

// The dialog opens centred on the screen, at least as wide as its caption
// needs to show whole beside the title bar's buttons. Called once its
// layout is set.
void centradoConTitulo(QDialog *dialog);
