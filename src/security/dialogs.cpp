#include "dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

BotonesDialogo botonesDialogo(QDialog *dialog, const QString &nombreAceptar, const QString &nombreCancelar,
                              const QString &tituloCancelar)
{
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
