/*
 * Prices the quotation grid line by line. QuotationCatalog answers lookups for one company and
 * inventory type: articles (cached per trimmed code, misses included), units, unit conversions,
 * unit prices and quantity tiers. QuotationLines holds the rows. leave() dispatches on the column
 * the clerk left to leaveArticle, leaveUnit or leaveDimensions, and then always prices the row
 * again through recompute. The window must set terms, detalle, articuloRecordado and
 * unidadRecordada before calling leave, since these decide which price is kept.
 */
#include "quotations/quotation_lines.h"

#include "platform/db/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

QuotationCatalog::QuotationCatalog(const QSqlDatabase &db, const QString &cia, const QString &tpi)
    : db_(db), cia_(cia), tpi_(tpi)
{
}

std::optional<QuotationArticle> QuotationCatalog::article(const QString &codigo) const
{
    const QString key = codigo.trimmed();
    // Empty codes are answered without a query and are not cached.
    if (key.isEmpty())
        return std::nullopt;
    const auto cached = articles_.constFind(key);
    if (cached != articles_.constEnd())
        return *cached;
    QSqlQuery q = execBound(db_,
                            QStringLiteral("select art_codigo, art_descripcion, unm_codigo, lin_codigo, sbl_codigo,"
                                           " art_precio, art_otro_precio, art_costo_estandar, art_porciento_estandar,"
                                           " art_factor_dimension, art_largo, art_ancho, art_ind_precio_unm,"
                                           " art_ind_impuesto, art_ind_generico"
                                           " from articulos where cia_codigo = ? and tpi_codigo = ? and art_codigo = ?"),
                            {cia_, tpi_, key});
    std::optional<QuotationArticle> found;
    if (q.next()) {
        QuotationArticle a;
        int i = 0;
        a.codigo = q.value(i++).toString();
        a.descripcion = q.value(i++).toString();
        a.unidad = q.value(i++).toString();
        a.linea = q.value(i++).toString();
        a.sublinea = q.value(i++).toString();
        a.precio = q.value(i++).toDouble();
        a.otroPrecio = q.value(i++).toDouble();
        a.costoEstandar = q.value(i++).toDouble();
        a.porcientoCosto = q.value(i++).toDouble();
        a.factorDimension = q.value(i++).toDouble();
        a.largo = q.value(i++).toDouble();
        a.ancho = q.value(i++).toDouble();
        a.precioPorUnidad = q.value(i++).toString().trimmed() == u"S";
        a.gravado = q.value(i++).toString().trimmed() == u"S";
        a.generico = q.value(i++).toString().trimmed() == u"S";
        found = a;
    }
    // An unknown code is cached as nothing, so during this catalog's life it is never queried
    // again.
    articles_.insert(key, found);
    return found;
}

bool QuotationCatalog::unitExists(const QString &unidad) const
{
    return execBound(db_, QStringLiteral("select 1 from unidades_medidas where unm_codigo = ?"), {unidad.trimmed()})
        .next();
}

std::optional<double> QuotationCatalog::conversion(const QString &unidad, const QString &base) const
{
    QSqlQuery q = execBound(db_,
                            QStringLiteral("select unm_cantidad from unidades_medidas_conversion"
                                           " where unm_codigo = ? and unm_codigo_base = ?"),
                            {unidad.trimmed(), base.trimmed()});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

std::optional<double> QuotationCatalog::unitPrice(const QString &articulo, const QString &unidad) const
{
    QSqlQuery q = execBound(db_,
                            QStringLiteral("select art_precio from unidades_medidas_articulos where cia_codigo = ?"
                                           " and tpi_codigo = ? and art_codigo = ? and unm_codigo = ?"
                                           " order by unm_desde"),
                            {cia_, tpi_, articulo.trimmed(), unidad.trimmed()});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

std::optional<QuotationCatalog::Tier> QuotationCatalog::tier(const QString &articulo, double cantidad,
                                                            const QString &unidad) const
{
    QSqlQuery q = execBound(db_,
                            QStringLiteral("select unm_codigo, art_precio, monto_descuento from unidades_medidas_articulos"
                                           " where cia_codigo = ? and tpi_codigo = ? and art_codigo = ?"
                                           " and unm_desde <= ? and unm_hasta >= ?"
                                           " order by case when unm_codigo = ? then 0 else 1 end, unm_desde, unm_codigo"),
                            {cia_, tpi_, articulo.trimmed(), cantidad, cantidad, unidad.trimmed()});
    // Ties are broken by the ORDER BY. For example, with the line's unit "M" and tiers for "M" and
    // "PZ" that both cover quantity 10, the "M" tier is taken.
    if (!q.next())
        return std::nullopt;
    return Tier{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()};
}

bool QuotationLines::leave(int row, Column column, bool afterLookup)
{
    // An out-of-range row answers true, because false is kept for a missing article.
    if (row < 0 || row >= lines_.size())
        return true;
    switch (column) {
    case Column::Articulo: {
        QuotationLine &line = lines_[row];
        // A cleared article resets the tax flag and costs, and the row is still priced by the
        // recompute below.
        if (line.articulo.trimmed().isEmpty()) {
            line.gravado = true;
            line.costoUnitario = 0;
            line.costoTotal = 0;
            break;
        }
        const std::optional<QuotationArticle> article = catalog_.article(line.articulo);
        // Nothing on the line is changed before answering false. After the lookup, a still unknown
        // article goes through leaveArticle as empty.
        if (!article && !afterLookup)
            return false;
        leaveArticle(row, article);
        break;
    }
    case Column::Unidad:
        leaveUnit(row);
        break;
    case Column::Unidades:
    case Column::Ancho:
    case Column::Largo:
        leaveDimensions(row);
        break;
    case Column::Cantidad:
    case Column::Precio:
    case Column::Descuento:
        // These columns only need the amounts priced again below.
        break;
    }
    recompute(row);
    return true;
}

void QuotationLines::recomputeAll()
{
    for (int row = 0; row < lines_.size(); ++row) {
        const QuotationLine &line = lines_[row];
        if (!line.articulo.trimmed().isEmpty() || line.cantidad != 0 || line.precio != 0)
            recompute(row);
    }
}

void QuotationLines::leaveArticle(int row, const std::optional<QuotationArticle> &article)
{
    QuotationLine &line = lines_[row];
    // An unknown article is applied as a default QuotationArticle: blank description, unit and
    // line, a zero factor and zero costs.
    const QuotationArticle a = article.value_or(QuotationArticle{});
    line.factorUnidad = 1;
    line.descripcion = a.descripcion;
    line.factorDimension = a.factorDimension;
    line.largoArticulo = a.largo;
    line.anchoArticulo = a.ancho;
    // Without a dimension factor, a row with no units gets 1. For example, a row with 0 units ends
    // up with 1.
    if (line.factorDimension <= 0 && line.unidades <= 0)
        line.unidades = 1;
    // A price typed for the article the user is on stays.
    if (!(line.precio > 0 && line.articulo == articuloRecordado)) {
        line.unidad = a.unidad;
        // An article priced by unit leaves the price alone here; leaveUnit sets it from the unit
        // price. Otherwise detalle chooses the retail or the wholesale price.
        if (!a.precioPorUnidad)
            line.precio = detalle ? a.precio : a.otroPrecio;
    }
    line.gravado = article && a.gravado; // an unknown article carries no tax flag
    line.linea = a.linea;
    line.sublinea = a.sublinea;
    // A generic article takes the line and subline of the row above. On row 0 it keeps its own.
    if (a.generico && row > 0) {
        line.linea = lines_[row - 1].linea;
        line.sublinea = lines_[row - 1].sublinea;
    }
    line.costoUnitario = a.costoEstandar;
    // Total cost uses the quantity the line holds now, before recompute.
    line.costoTotal = NumberText::plain(line.costoUnitario * line.cantidad);
}

void QuotationLines::leaveUnit(int row)
{
    QuotationLine &line = lines_[row];
    line.factorUnidad = 1;
    const std::optional<QuotationArticle> article = catalog_.article(line.articulo);
    // An empty unit skips every check and leaves the factor at 1.
    if (!line.unidad.trimmed().isEmpty()) {
        if (!catalog_.unitExists(line.unidad))
            throw UnitRefused(QStringLiteral("Unidad no encontrada.!"));
        const QString base = article ? article->unidad : QString();
        // A unit different from the article's base unit needs a conversion. For an unknown article
        // the base is empty, so any typed unit needs a conversion to an empty base.
        if (line.unidad.trimmed() != base.trimmed()) {
            const std::optional<double> factor = catalog_.conversion(line.unidad, base);
            if (!factor) {
                // The unit is cleared before the refusal, so the cell is left empty where the
                // cursor stays.
                line.unidad.clear();
                throw UnitRefused(QStringLiteral("Conversión no definida para esta unidad de medida.!"));
            }
            line.factorUnidad = *factor;
        }
        if (article && article->precioPorUnidad
            && !(line.precio > 0 && line.unidad.trimmed() == unidadRecordada.trimmed()))
            line.precio = atScale(catalog_.unitPrice(line.articulo, line.unidad).value_or(0), 2);
    }
    // A stored conversion of zero or less is treated as 1.
    if (line.factorUnidad <= 0)
        line.factorUnidad = 1;
}

void QuotationLines::leaveDimensions(int row)
{
    QuotationLine &line = lines_[row];
    const std::optional<QuotationArticle> article = catalog_.article(line.articulo);
    // The factor is the line's own, taken when its article was chosen.
    const TierQuery query = applyDimensions(line, article && article->precioPorUnidad);
    // When applyDimensions asks for no tier, the line stays as it left it. Likewise, when no tier
    // covers the quantity, nothing more is changed.
    if (!query.due)
        return;
    if (const std::optional<QuotationCatalog::Tier> t = catalog_.tier(line.articulo, query.cantidad, line.unidad))
        applyTier(line, t->unidad, t->precio, t->montoDescuento, terms.porcientoDescuento);
}

void QuotationLines::recompute(int row)
{
    QuotationLine &line = lines_[row];
    const std::optional<QuotationArticle> article = catalog_.article(line.articulo);
    // The copy keeps the shared terms unchanged. Only the cost percent varies per line, and it is
    // 0 for an empty or unknown article.
    PricingTerms lineTerms = terms;
    lineTerms.porcientoCosto = article ? article->porcientoCosto : 0;
    recomputeAmounts(line, lineTerms);
}

void QuotationLines::removeRow(int row)
{
    if (row < 0 || row >= lines_.size())
        return;
    // The grid always keeps at least one row: the last one is emptied instead of removed.
    if (lines_.size() == 1)
        lines_[0] = QuotationLine{};
    else
        lines_.removeAt(row);
    // The row now at the same index is priced again, or the new last row when the last one was
    // removed. For example, removing index 2 of 3 rows prices index 1, and removing index 0 prices
    // the row that moved up into 0.
    recompute(qMin(row, int(lines_.size()) - 1));
}
