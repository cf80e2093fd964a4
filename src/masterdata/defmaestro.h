#pragma once

#include "master_tables.h"

#include "platform/widgets/mdiform.h"

class DataGrid;

// The editor of one master table of the session company: one editable grid
// filling the window, a row posted when the cursor leaves it, the shared
// navigator bound while the window is active. The eight master tables are
// this window configured eight ways (TFdefRecursos, TFdefFases, ...).
class TFdefMaestro : public MdiForm
{
    Q_OBJECT
public:
    explicit TFdefMaestro(const ConfigMaestro &config, QWidget *parent = nullptr);

    TablaMaestra &maestro() { return *maestro_; }
    DataGrid *DBAdvGrid1() const { return grid_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    TablaMaestra *maestro_;
    DataGrid *grid_;
};
