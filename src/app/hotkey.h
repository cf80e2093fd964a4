#pragma once

#include "platform/widgets/mdiform.h"

class QPushButton;

// The shortcut window "Acceso Directo": a borderless working window with
// seven buttons that open the most used windows, the same instances the
// menu opens.
class TFhotkey : public MdiForm
{
    Q_OBJECT
public:
    explicit TFhotkey(QWidget *parent = nullptr);

    QPushButton *boton(const QString &nombre) const;
    void FormActivate() override;

private:
    void habilitaBotones();
};
