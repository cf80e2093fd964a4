/*
 * Computes the phase board's quantity for a material line from its dimensions, in square feet
 * without an article factor and as cut area otherwise.
 */
#include "phase_materials.h"

#include "data/number_text.h"

#include <cmath>

std::optional<BoardMaterialQuantity> boardMaterialQuantity(double unidades, double largo, double ancho,
                                                           double alto, double factorArticulo)
{
    if (!(largo > 0 && ancho > 0 && alto > 0))
        return std::nullopt;
    BoardMaterialQuantity q;
    if (factorArticulo <= 0) {
        q.factor = plainNumber(largo * ancho * alto / 144.0);
        q.cantidad = plainNumber(unidades * q.factor);
    } else {
        q.factor = plainNumber(largo * ancho * unidades);
        // Any fraction becomes a whole unit: 0.5 × 0.5 × 3 gives 0.75, so 1.
        q.cantidad = std::ceil(q.factor);
    }
    return q;
}
