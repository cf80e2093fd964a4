#pragma once

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class TFConproyectosservicios;
}

// One project (client, estimated start, status) and all its service
// requests, opened with a project handed over by the phase monitor and the
// phase board. Read-only.
class TFConproyectosservicios : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConproyectosservicios(QWidget *parent = nullptr);
    ~TFConproyectosservicios() override;

    void FormActivate() override;
    void carga(); // the load, as leaving the number box runs it

    Ui::TFConproyectosservicios &ui() const { return *ui_; }
    Dataset &qryServicios() { return qryServicios_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void muestraServicio();

    std::unique_ptr<Ui::TFConproyectosservicios> ui_;
    Dataset qryServicios_;
};
