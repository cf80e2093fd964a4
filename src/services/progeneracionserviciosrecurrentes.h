#pragma once

#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFproGeneracionServiciosRecurrentes;
}

// "Generación de Servicios Recurrentes": the recurring-service templates due
// in a date range become service requests, after two questions, with a
// progress bar while they are written and one summary at the end.
class TFproGeneracionServiciosRecurrentes : public MdiForm
{
    Q_OBJECT
public:
    explicit TFproGeneracionServiciosRecurrentes(QWidget *parent = nullptr);
    ~TFproGeneracionServiciosRecurrentes() override;

    Ui::TFproGeneracionServiciosRecurrentes &ui() { return *ui_; }

    void btnGenerarClick();
    void btnLimpiarClick();

private:
    void avanza(int hechas);

    std::unique_ptr<Ui::TFproGeneracionServiciosRecurrentes> ui_;
    qint64 pintado_ = 0;
};
