#include "board/phase_materials.h"

#include "platform/numbertext.h"

#include <cmath>

std::optional<BoardMaterialQuantity> boardMaterialQuantity(double unidades, double largo, double ancho,
                                                           double alto, double factorArticulo)
{
    if (!(largo > 0 && ancho > 0 && alto > 0))
        return std::nullopt;
    BoardMaterialQuantity q;
    if (factorArticulo <= 0) {
        q.factor = NumberText::plain(largo * ancho * alto / 144.0);
        q.cantidad = NumberText::plain(unidades * q.factor);
    } else {
        q.factor = NumberText::plain(largo * ancho * unidades);
        q.cantidad = std::ceil(q.factor);
    }
    return q;
}
