#pragma once

#include "master_tables.h"
#include "recurring_templates.h"

#include "platform/widgets/mdiform.h"

#include <memory>

namespace Ui {
class Fdefserviciosrecurrentes;
}
class Binder;

// "Plantilla de Servicios Recurrentes": the recurring-service templates of
// the session company for the location (and, optionally, the client) chosen
// in the search criteria; the shared navigator drives the template rows.
class TFdefserviciosrecurrentes : public MdiForm
{
    Q_OBJECT
public:
    explicit TFdefserviciosrecurrentes(QWidget *parent = nullptr);
    ~TFdefserviciosrecurrentes() override;

    PlantillasRecurrentes &plantillas() { return *plantillas_; }
    Ui::Fdefserviciosrecurrentes &ui() { return *ui_; }

    void FormActivate() override;

    // Leaving the criteria's location or client edit with either changed:
    // the templates of the criteria. False when the criteria were refused or
    // must wait (the boxes then show the filter in force again).
    bool editloc_codigoExit();
    bool editclt_codigoExit();

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void showNames();
    void showFilter();

    std::unique_ptr<Ui::Fdefserviciosrecurrentes> ui_;
    PlantillasRecurrentes *plantillas_;
    WindowLookups listas_;
    Binder *binder_;
};
