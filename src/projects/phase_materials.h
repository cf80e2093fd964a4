#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The material lines the phase board keeps for a phase: quantities by
// dimensions and the prices and costs a line takes from its article.

struct BoardMaterialQuantity
{
    double factor = 0;
    double cantidad = 0;
};

// Length, width and height all given: without an article factor the factor
// is the volume in square feet (l x w x h / 144) and the quantity units x
// factor; with one, the factor is l x w x units and the quantity that
// factor raised to a whole number. Nothing when a dimension is missing.
std::optional<BoardMaterialQuantity> boardMaterialQuantity(double unidades, double largo, double ancho,
                                                           double alto, double factorArticulo);

// The sale price of the article in the inventory type; 0 when there is none.
double articlePrice(const QSqlDatabase &db, const QString &cia, const QString &tpi, const QString &articulo);

// A line's unit cost when it has none: the last cost of the article in its
// first warehouse (by warehouse and inventory type), else its standard
// cost; nothing when the article is unknown.
std::optional<double> defaultUnitCost(const QSqlDatabase &db, const QString &cia, const QString &articulo);

// The dimension factor of the article; 0 when it has none or is unknown.
double articleDimensionFactor(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                              const QString &articulo);
