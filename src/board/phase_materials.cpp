#include "board/phase_materials.h"

#include "projects/material_quantities.h"

#include "platform/db/amounts.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlrun.h"
#include "platform/numbertext.h"

#include <QSqlQuery>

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

void setBoardMaterialDefaults(Dataset &d)
{
    d.setValue(QStringLiteral("cantidad_dimension"), 1);
    d.setValue(QStringLiteral("alto"), 1);
    for (const char *field : {"largo", "ancho", "factor_dimension", "cantidad_desperdiciada", "cantidad_danada"})
        d.setValue(QLatin1String(field), 0);
    d.setValue(QStringLiteral("estado"), QStringLiteral("A"));
}

void workOutBoardMaterial(Dataset &d, const QString &cia, const QString &tpi, BoardMaterialStep step)
{
    if (!d.isEditing())
        return;
    const QSqlDatabase db = d.database();
    const QString articulo = d.text(QStringLiteral("codigo_articulo"));
    if (step == BoardMaterialStep::ArticleLeft) {
        d.setValue(QStringLiteral("precio_venta"), precioArticulo(db, cia, articulo, tpi));
        QSqlQuery unidad = execBound(db, QStringLiteral("select unm_codigo from articulos where cia_codigo = ?"
                                                        " and art_codigo = ?"),
                                     {cia, articulo});
        if (unidad.next())
            d.setValue(QStringLiteral("codigo_unidad_medida"), unidad.value(0));
    }
    if (d.number(QStringLiteral("costo_unitario")) <= 0)
        if (const std::optional<double> cost = costoCualquierAlmacen(db, cia, QString(), articulo))
            d.setValue(QStringLiteral("costo_unitario"), *cost);
    if (const std::optional<BoardMaterialQuantity> q = boardMaterialQuantity(
            d.number(QStringLiteral("cantidad_dimension")), d.number(QStringLiteral("largo")),
            d.number(QStringLiteral("ancho")), d.number(QStringLiteral("alto")),
            articleDimensions(db, cia, articulo).factor)) {
        d.setValue(QStringLiteral("factor_dimension"), q->factor);
        d.setValue(QStringLiteral("cantidad_estimada"), q->cantidad);
    } else if (step == BoardMaterialStep::UnitsLeft || d.number(QStringLiteral("cantidad_estimada")) <= 0) {
        d.setValue(QStringLiteral("cantidad_estimada"), d.value(QStringLiteral("cantidad_dimension")));
    }
    const double total =
        atScale(d.number(QStringLiteral("costo_unitario")) * d.number(QStringLiteral("cantidad_estimada")), 2);
    d.setValue(QStringLiteral("costo_total_estimado"), total);
    d.setValue(QStringLiteral("costo_estimado"), total);
}
