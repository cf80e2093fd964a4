#pragma once

#include "platform/db/errors.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class Dataset;

// Materials are ordered as pieces of a length, width and height cut from
// articles kept in stock. From the pieces and the article's own dimensions a
// line works out how much of the article it needs and what that costs.

// The article's values a line computes with; an article not found has zeros.
// A factor of 0 or less means the article is sold by size (square feet); a
// positive factor means pieces are cut from one unit of largo × ancho.
struct ArticleDimensions
{
    double factor = 0;
    double largo = 0;
    double ancho = 0;
};

// The computed values of a material line. Empty columns read as 0.
struct MaterialLine
{
    double cantidadDimension = 0; // pieces ordered
    double largo = 0;
    double ancho = 0;
    double alto = 0;
    double factorDimension = 0;
    double cantidadEstimada = 0; // quantity of the article needed
    double costoUnitario = 0;
    double total = 0; // costo_estimado or costo_total_estimado, as the table has it

    bool operator==(const MaterialLine &) const = default;
};

// Pieces larger than the article in length or width: none fits in one unit.
class PiecesDoNotFit : public UserError
{
public:
    PiecesDoNotFit();
};

// The dimension factor and quantity from the pieces (only when length, width
// and height are all above 0; otherwise both keep their values), then the
// total as quantity × unit cost.
//   by size:     factor = largo × ancho × alto / 144, quantity = pieces × factor
//   cut pieces:  factor = whole pieces of largo × ancho that fit in one unit
//                of the article, quantity = pieces / factor raised to the
//                next whole unit
// The factor is kept at `factorScale` decimals, as its column stores it (all
// of them when negative), and the quantity is computed from the factor so
// kept, as read back from the line. Quantity and total come back at the two
// decimals their columns keep.
// Throws PiecesDoNotFit, changing nothing, when not one piece fits.
MaterialLine recalculaMaterial(MaterialLine line, const ArticleDimensions &article, int factorScale = -1);

// --- lookups of the article's values, for the session inventory type

// art_factor_dimension, art_largo, art_ancho of the article; zeros when not found.
ArticleDimensions articleDimensions(const QSqlDatabase &db, const QString &cia, const QString &articulo);

// The article's sale price (art_precio); 0 when not found or blank.
// With an inventory type, only the article of that type counts.
double precioArticulo(const QSqlDatabase &db, const QString &cia, const QString &articulo,
                      const QString &tpi = {});

// The article's last cost in the warehouse of the phase (codigo_almacen of
// the phase master), else its standard cost; nothing when neither exists.
std::optional<double> costoAlmacenFase(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                       const QVariant &fase, const QString &articulo);

// The article's last cost in the first of its warehouses by warehouse code,
// else its standard cost; nothing when neither exists. An empty tpi takes
// the article of any inventory type (the phase board's materials tab).
std::optional<double> costoCualquierAlmacen(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                            const QString &articulo);

// --- a line held in a dataset (phase materials, project articles)

// The line's values; totalField names its total column.
MaterialLine materialLineOf(const Dataset &line, const QString &totalField);
// Writes back the values that changed, while the line is being edited or inserted.
void writeMaterialLine(Dataset &line, const MaterialLine &values, const QString &totalField);
