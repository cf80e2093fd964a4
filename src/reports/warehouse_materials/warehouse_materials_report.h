#pragma once

#include "reports/common/report_common.h"

#include "platform/report/document.h"

#include <QSqlDatabase>
#include <QString>

// The warehouse materials report: the stock of the company's articles per
// warehouse, with the sale price on request, or the serial numbers in stock.
struct WarehouseMaterialsCriteria
{
    QString almacen, tipoInventario, articulo, linea, sublinea, marca;
    enum class Orden { Codigo, Descripcion } orden = Orden::Codigo;
    bool series = false;         // "Incluir Series"
    bool existenciaCero = false; // "Existencia Cero(0)"
    bool precioVenta = false;    // "Precio de Venta"
};

// The statement; `location` is the session location, read for the header only.
QueryBuilder composeWarehouseMaterials(const WarehouseMaterialsCriteria &criteria, const Dialect &dialect,
                                       const QString &company, const QString &location);

// The stock, article by article, with the price heading and column shown on request.
report::Report warehouseMaterialsLayout(bool precioVenta);
// The serial numbers in stock, always with the price.
report::Report warehouseSeriesLayout();

// Runs the statement and lays out the chosen layout; no rows throws
// UserError "No se encontraron registros con estos critérios. Verifíque.!".
report::Document printWarehouseMaterials(const WarehouseMaterialsCriteria &criteria, const QSqlDatabase &db,
                                         const QString &company, const QString &location);
