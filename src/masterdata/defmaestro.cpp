#include "defmaestro.h"

#include "grid_columns.h"

#include "data/session.h"
#include "platform/widgets/datagrid.h"

#include <QVBoxLayout>

TFdefMaestro::TFdefMaestro(const ConfigMaestro &config, QWidget *parent) : MdiForm(parent)
{
    setObjectName(config.clase.mid(1));
    setWindowTitle(config.titulo);
    maestro_ = new TablaMaestra(config, FDataModulo().puntoventa(), session().CiaCodigo, this);
    maestro_->abre();

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("DBAdvGrid1"));
    preparaRejilla(*grid_, maestro_->tabla(), config.columnas, maestro_->listas());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    // Wide enough for every column; the frame keeps it within the screen.
    resize(qMax(320, grid_->naturalWidth()), 400);
    setNavigatorDataset(&maestro_->tabla());
}

void TFdefMaestro::FormClose(QCloseEvent *)
{
    // A new row nothing was typed into goes; anything else is saved.
    grid_->leaveRow();
    maestro_->cierra();
}
