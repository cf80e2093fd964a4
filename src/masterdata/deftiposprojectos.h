#pragma once

#include "project_type_templates.h"

#include "platform/widgets/mdiform.h"

class DataGrid;
class QTabWidget;

// "Tipos de Projectos": the project types of the session company and their
// templates in four linked grids (types, phases of the type, activities and
// other costs of the phase). The navigator follows the grid with the focus;
// leaving a grid for another saves its pending row.
class TFdefTiposProjectos : public MdiForm
{
    Q_OBJECT
public:
    explicit TFdefTiposProjectos(QWidget *parent = nullptr);

    PlantillasTipoProjecto &plantillas() { return *plantillas_; }
    DataGrid *DBAdvGrid1() const { return grids_[0]; } // types
    DataGrid *DBAdvGrid2() const { return grids_[1]; } // phases
    DataGrid *DBAdvGrid3() const { return grids_[2]; } // activities
    DataGrid *DBAdvGrid4() const { return grids_[3]; } // other costs
    QTabWidget *PageControl2() const { return paginas_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    PlantillasTipoProjecto *plantillas_;
    DataGrid *grids_[4] = {};
    Dataset *datasets_[4] = {};
    QTabWidget *paginas_;
};
