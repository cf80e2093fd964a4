#pragma once

#include "quotations/quotation_pricing.h"

#include "platform/db/errors.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// What the quotation window does to its lines when the user leaves a cell:
// the article, its unit, the dimensions and the amounts, each priced from
// the company's article master. Every line is priced from its own article.

struct QuotationArticle
{
    QString codigo;
    QString descripcion;
    QString unidad;
    QString linea, sublinea;
    double precio = 0;      // retail ("Detalle")
    double otroPrecio = 0;  // wholesale ("Por Mayor")
    double costoEstandar = 0;
    double porcientoCosto = 0; // cost as a percent of the price
    double factorDimension = 0;
    double largo = 0, ancho = 0;
    bool precioPorUnidad = false; // prices by unit of measure and quantity tiers
    bool gravado = true;
    bool generico = false;
};

// The articles, units and price tiers of a company and inventory type.
class QuotationCatalog
{
public:
    QuotationCatalog(const QSqlDatabase &db, const QString &cia, const QString &tpi);

    std::optional<QuotationArticle> article(const QString &codigo) const;
    bool unitExists(const QString &unidad) const;
    // How many base units one unit holds; nothing when no conversion is defined.
    std::optional<double> conversion(const QString &unidad, const QString &base) const;
    // The article's price for a unit; nothing when it has none.
    std::optional<double> unitPrice(const QString &articulo, const QString &unidad) const;
    struct Tier
    {
        QString unidad;
        double precio = 0;
        double montoDescuento = 0;
    };
    // The tier whose range holds the quantity. Where a company's ranges
    // overlap, the tier of the line's own unit comes first, then the lowest
    // range, then the unit code.
    std::optional<Tier> tier(const QString &articulo, double cantidad, const QString &unidad) const;

private:
    QSqlDatabase db_;
    QString cia_;
    QString tpi_;
    mutable QHash<QString, std::optional<QuotationArticle>> articles_;
};

// A refusal raised while leaving the unit cell: the cursor stays there.
class UnitRefused : public UserError
{
public:
    using UserError::UserError;
};

// The quotation's lines and what their pricing depends on.
class QuotationLines
{
public:
    enum class Column {
        Articulo = 0,
        Unidad = 2,
        Unidades = 3,
        Ancho = 4,
        Largo = 5,
        Cantidad = 6,
        Precio = 7,
        Descuento = 12,
    };

    explicit QuotationLines(const QuotationCatalog &catalog) : catalog_(catalog) { lines_.resize(1); }

    QVector<QuotationLine> &lines() { return lines_; }
    const QVector<QuotationLine> &lines() const { return lines_; }
    PricingTerms terms; // discount, tax rate and flags; porcientoCosto follows each line's article
    bool detalle = false; // retail prices ("Detalle") instead of wholesale

    // The article and unit the user clicked on last: a positive price typed
    // for them is kept when the cell is left again.
    QString articuloRecordado;
    QString unidadRecordada;

    // Leaving a cell of a row the clerk changed: the computation of that
    // column, then the line's amounts, which follow every cell. A missing
    // article answers false so that the window can offer the lookup and try
    // again. UnitRefused for a unit that does not exist or does not convert.
    bool leave(int row, Column column, bool afterLookup = false);
    // Every line that holds anything priced again with the terms as they
    // are now (the clerk changed the discount or the client).
    void recomputeAll();
    QuotationTotals totals() const { return quotationTotals(lines_); }

    // Deletes a row (the only row is emptied instead) and prices again the row
    // that takes its place.
    void removeRow(int row);

private:
    void leaveArticle(int row, const std::optional<QuotationArticle> &article);
    void leaveUnit(int row);
    void leaveDimensions(int row);
    void recompute(int row);

    const QuotationCatalog &catalog_;
    QVector<QuotationLine> lines_;
};
