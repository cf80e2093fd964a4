/*
 * Works out a material line's dimension factor, estimated quantity and total from its pieces and
 * the article's dimensions, and reads the article values those steps need: its dimensions, its
 * sale price and a unit cost that falls back from a warehouse's last cost to the standard cost.
 * The lookups share typeCondition, which filters by inventory type only when one is given, and
 * firstNumber, which reduces a query to its first value. materialLineOf and writeMaterialLine
 * carry a line between a dataset row and recalculaMaterial, writing back only what changed.
 */
#include "material_quantities.h"

#include "platform/db/amounts.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlrun.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// Square inches in a square foot.
constexpr double SquareInchesPerFoot = 144.0;
// Divisions of dimensions typed with decimals land a hair below a whole
// number (1.2 / 0.4); a whole count of pieces is not lost to that.
constexpr double WholeTolerance = 1e-9;

double wholePart(double value)
{
    // The tolerance is added in the value's own direction before truncating, so 1.2 / 0.4, which
    // evaluates to 2.9999999999999996, counts as 3 pieces and not 2.
    return std::trunc(value + (value >= 0 ? WholeTolerance : -WholeTolerance));
}

double atScale2(double value)
{
    // Rounds to the nearest cent, e.g. 3.14159 becomes 3.14.
    return std::round(value * 100.0) / 100.0;
}

std::optional<double> firstNumber(QSqlQuery q)
{
    // No row and a null first column both answer nothing, so callers can tell a missing cost from
    // a stored 0.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDouble();
}

// " and tpi_codigo = ?" with its value, or nothing for any inventory type.
QString typeCondition(const QString &column, const QString &tpi, QVariantList &values)
{
    // The value is added only together with its clause, which keeps the placeholders and the bound
    // values in step.
    if (tpi.isEmpty())
        return {};
    values << tpi;
    return QStringLiteral(" and %1 = ?").arg(column);
}

std::optional<double> standardCost(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                   const QString &articulo)
{
    QVariantList values{cia, articulo};
    const QString type = typeCondition(QStringLiteral("tpi_codigo"), tpi, values);
    // With no type given, ordering by tpi_codigo makes the row of the lowest type answer when
    // several match.
    return firstNumber(execBound(db,
                                 QStringLiteral("select art_costo_estandar from articulos"
                                                " where cia_codigo = ? and art_codigo = ?")
                                     + type + QStringLiteral(" order by tpi_codigo"),
                                 values));
}

} // namespace

PiecesDoNotFit::PiecesDoNotFit()
    : UserError(QStringLiteral("Las piezas son más grandes que el artículo: no cabe ninguna en una unidad. "
                               "La cantidad queda como estaba."))
{
}

MaterialLine recalculaMaterial(MaterialLine line, const ArticleDimensions &article, int factorScale)
{
    // A line missing any dimension keeps its factor and quantity; only the total below is
    // recomputed.
    if (line.largo > 0 && line.ancho > 0 && line.alto > 0) {
        if (article.factor <= 0) {
            // By size: 12 × 12 × 1 inches is 1 square foot, so 5 pieces need a quantity of 5.
            line.factorDimension = line.largo * line.ancho * line.alto / SquareInchesPerFoot;
            if (factorScale >= 0)
                line.factorDimension = atScale(line.factorDimension, factorScale);
            // The quantity is taken from the factor after it is rounded to its column's scale, so
            // it agrees with the factor read back from the stored line.
            line.cantidadEstimada = atScale2(line.cantidadDimension * line.factorDimension);
        } else {
            // Only length and width decide how many pieces one unit holds: a 96 × 48 article cut
            // into 24 × 24 pieces gives 4 × 2 = 8.
            const double factor = wholePart(article.largo / line.largo) * wholePart(article.ancho / line.ancho);
            // Zero means a piece is longer or wider than the article; because the line was taken
            // by value, the caller's copy stays as it was.
            if (factor <= 0)
                throw PiecesDoNotFit();
            line.factorDimension = factor;
            const double units = line.cantidadDimension / factor;
            const double whole = wholePart(units);
            // Any fraction beyond the tolerance takes one more whole unit: 20 pieces at 8 per unit
            // is 2.5, so 3 units.
            line.cantidadEstimada = units - whole > WholeTolerance ? whole + 1 : whole;
        }
    }
    line.total = atScale2(line.cantidadEstimada * line.costoUnitario);
    return line;
}

ArticleDimensions articleDimensions(const QSqlDatabase &db, const QString &cia, const QString &articulo)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("select art_factor_dimension, art_largo, art_ancho from articulos"
                                           " where cia_codigo = ? and art_codigo = ?"),
                            {cia, articulo});
    if (!q.next())
        return {};
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

double precioArticulo(const QSqlDatabase &db, const QString &cia, const QString &articulo, const QString &tpi)
{
    if (articulo.trimmed().isEmpty())
        return 0;
    QVariantList values{cia, articulo};
    const QString type = typeCondition(QStringLiteral("tpi_codigo"), tpi, values);
    return firstNumber(execBound(db,
                                 QStringLiteral("select art_precio from articulos"
                                                " where cia_codigo = ? and art_codigo = ?")
                                     + type,
                                 values))
        .value_or(0);
}

std::optional<double> costoAlmacenFase(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                       const QVariant &fase, const QString &articulo)
{
    // Here the inventory type is always compared, even when empty; only the standard-cost fallback
    // drops the condition for an empty type.
    const std::optional<double> last =
        firstNumber(execBound(db,
                              QStringLiteral("select a.ara_ultimo_costo from fase f"
                                             " join articulos_almacen a on a.cia_codigo = f.codigo_compania"
                                             " and a.alm_codigo = f.codigo_almacen"
                                             " where f.codigo_compania = ? and f.codigo_fase = ?"
                                             " and a.tpi_codigo = ? and a.art_codigo = ?"),
                              {cia, fase, tpi, articulo}));
    return last ? last : standardCost(db, cia, tpi, articulo);
}

std::optional<double> costoCualquierAlmacen(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                            const QString &articulo)
{
    QVariantList values{cia, articulo};
    const QString select = QStringLiteral("select ara_ultimo_costo from articulos_almacen"
                                          " where cia_codigo = ? and art_codigo = ?")
                           + typeCondition(QStringLiteral("tpi_codigo"), tpi, values)
                           + QStringLiteral(" order by alm_codigo, tpi_codigo");
    // The dialect limits the query to its first row, the one with the lowest warehouse code.
    const std::optional<double> last = firstNumber(execBound(db, Dialect(db).limit(select, 1), values));
    return last ? last : standardCost(db, cia, tpi, articulo);
}

MaterialLine materialLineOf(const Dataset &line, const QString &totalField)
{
    // The values are listed in MaterialLine's member order, which this aggregate initialisation
    // depends on.
    return {line.number(QStringLiteral("cantidad_dimension")),
            line.number(QStringLiteral("largo")),
            line.number(QStringLiteral("ancho")),
            line.number(QStringLiteral("alto")),
            line.number(QStringLiteral("factor_dimension")),
            line.number(QStringLiteral("cantidad_estimada")),
            line.number(QStringLiteral("costo_unitario")),
            line.number(totalField)};
}

void writeMaterialLine(Dataset &line, const MaterialLine &values, const QString &totalField)
{
    // Outside an edit or insert nothing is written.
    if (!line.isEditing())
        return;
    const MaterialLine before = materialLineOf(line, totalField);
    const auto put = [&](const QString &field, double was, double now) {
        // Only changed values are set, except that the total is also written when its column is
        // null, even if the computed total equals what the null read as.
        if (was != now || (field == totalField && line.isNull(field)))
            line.setValue(field, now);
    };
    put(QStringLiteral("factor_dimension"), before.factorDimension, values.factorDimension);
    put(QStringLiteral("cantidad_estimada"), before.cantidadEstimada, values.cantidadEstimada);
    put(QStringLiteral("costo_unitario"), before.costoUnitario, values.costoUnitario);
    put(totalField, before.total, values.total);
}
