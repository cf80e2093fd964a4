#pragma once

#include <QString>

#include <optional>

// The material lines the phase board keeps for a phase: quantities by
// dimensions (prices and costs come from the material lookups every line
// grid uses).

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
