#include "phase_materials.h"

#include "quotation_pricing.h"

#include "platform/db/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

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
        q.cantidad = std::ceil(q.factor);
    }
    return q;
}

double articlePrice(const QSqlDatabase &db, const QString &cia, const QString &tpi, const QString &articulo)
{
    QSqlQuery q = execBound(
        db, QStringLiteral("select art_precio from articulos where cia_codigo = ? and tpi_codigo = ? and art_codigo = ?"),
        {cia, tpi, articulo});
    return q.next() ? q.value(0).toDouble() : 0;
}

std::optional<double> defaultUnitCost(const QSqlDatabase &db, const QString &cia, const QString &articulo)
{
    QSqlQuery stock = execBound(db,
                                QStringLiteral("select ara_ultimo_costo from articulos_almacen where cia_codigo = ?"
                                               " and art_codigo = ? order by alm_codigo, tpi_codigo"),
                                {cia, articulo});
    if (stock.next())
        return stock.value(0).toDouble();
    QSqlQuery article = execBound(db,
                                  QStringLiteral("select art_costo_estandar from articulos where cia_codigo = ?"
                                                 " and art_codigo = ? order by tpi_codigo"),
                                  {cia, articulo});
    if (article.next())
        return article.value(0).toDouble();
    return std::nullopt;
}

double articleDimensionFactor(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                              const QString &articulo)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("select art_factor_dimension from articulos where cia_codigo = ?"
                                           " and tpi_codigo = ? and art_codigo = ?"),
                            {cia, tpi, articulo});
    return q.next() ? q.value(0).toDouble() : 0;
}
