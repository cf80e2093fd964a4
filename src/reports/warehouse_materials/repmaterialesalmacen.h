#pragma once

#include "reports/common/reportwindow.h"
#include "reports/warehouse_materials/warehouse_materials_report.h"

#include <memory>

namespace Ui {
class TFRepMaterialesAlmacen;
}

// "Materiales por Articulos por Almacen(es)": the stock per warehouse.
class TFRepMaterialesAlmacen : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFRepMaterialesAlmacen(QWidget *parent = nullptr);
    ~TFRepMaterialesAlmacen() override;

    WarehouseMaterialsCriteria criteria() const;

protected:
    void btnImprimirClick() override;
    // The session's inventory type, described.
    void defaults() override;

private:
    std::unique_ptr<Ui::TFRepMaterialesAlmacen> ui;
};
