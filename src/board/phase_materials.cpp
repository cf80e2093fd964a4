/*
 * Builds the dataset of a phase's material lines and works out their quantities and costs.
 * boardMaterialLines wires its hooks: a new record takes the phase key from the statement's
 * parameters plus the defaults, each post runs workOutBoardMaterial at the Post step, and each
 * insert takes the phase's next item just before writing. openBoardMaterials must set the four
 * parameters before opening, since both the select and the new-record hook read them.
 * boardMaterialQuantity is the arithmetic that workOutBoardMaterial uses.
 */
#include "board/phase_materials.h"

#include "board/phase_board.h"
#include "projects/material_quantities.h"

#include "data/next_key.h"

#include "platform/db/amounts.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlrun.h"
#include "platform/numbertext.h"

#include <QSqlQuery>

#include <cmath>

namespace {

const QString Table = QStringLiteral("projecto_fase_material");
// The key of a phase; a line is one item of it.
const QStringList PhaseKey{QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                           QStringLiteral("codigo_projecto"), QStringLiteral("codigo_fase")};
// The parameters of the lines' statement, in the order of PhaseKey.
const QStringList PhaseParams{QStringLiteral("cia"), QStringLiteral("loc"), QStringLiteral("proyecto"),
                              QStringLiteral("fase")};

void setBoardMaterialDefaults(Dataset &d)
{
    d.setValue(QStringLiteral("cantidad_dimension"), 1);
    d.setValue(QStringLiteral("alto"), 1);
    for (const char *field : {"largo", "ancho", "factor_dimension", "cantidad_desperdiciada", "cantidad_danada"})
        d.setValue(QLatin1String(field), 0);
    d.setValue(QStringLiteral("estado"), QStringLiteral("A"));
}

} // namespace

std::optional<BoardMaterialQuantity> boardMaterialQuantity(double unidades, double largo, double ancho,
                                                           double alto, double factorArticulo)
{
    // The negated test also turns away NaN; a zero or negative dimension gives nothing, and the
    // caller then falls back on the units.
    if (!(largo > 0 && ancho > 0 && alto > 0))
        return std::nullopt;
    BoardMaterialQuantity q;
    // Without an article factor, 12 x 6 x 2 / 144 gives factor 1, and 3 units give quantity 3;
    // with one, length 2.5, width 1 and 3 units give factor 7.5 and quantity 8.
    if (factorArticulo <= 0) {
        q.factor = NumberText::plain(largo * ancho * alto / 144.0);
        q.cantidad = NumberText::plain(unidades * q.factor);
    } else {
        q.factor = NumberText::plain(largo * ancho * unidades);
        q.cantidad = std::ceil(q.factor);
    }
    return q;
}

void workOutBoardMaterial(Dataset &d, const QString &cia, const QString &tpi, BoardMaterialStep step)
{
    // A line that is only browsed is left as stored.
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
    // The lookup runs only while the cost is zero or negative, so a cost the clerk typed is kept;
    // when no warehouse has a cost, the value stays as it was.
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
    // A cost of 1.25 and a quantity of 3 give 3.75, rounded at scale 2 and written to both total
    // columns.
    const double total =
        atScale(d.number(QStringLiteral("costo_unitario")) * d.number(QStringLiteral("cantidad_estimada")), 2);
    d.setValue(QStringLiteral("costo_total_estimado"), total);
    d.setValue(QStringLiteral("costo_estimado"), total);
}

std::unique_ptr<Dataset> boardMaterialLines(const QSqlDatabase &db, const QString &cia, const QString &tpi)
{
    auto lines = std::make_unique<Dataset>(
        db, QStringLiteral("select * from projecto_fase_material where codigo_compania = :cia"
                           " and codigo_localidad = :loc and codigo_projecto = :proyecto"
                           " and codigo_fase = :fase order by item"));
    // Rows are written by the phase key plus item, so item tells apart the lines of one phase.
    lines->setUpdateTable(Table, PhaseKey + QStringList{QStringLiteral("item")});
    // The phase shown is the one the statement's parameters name.
    lines->onNewRecord([tpi](Dataset &d) {
        // PhaseParams lines up with PhaseKey index by index, so each key column takes the matching
        // parameter that openBoardMaterials set.
        for (qsizetype i = 0; i < PhaseKey.size(); ++i)
            d.setValue(PhaseKey[i], d.param(PhaseParams[i]));
        d.setValue(QStringLiteral("codigo_tipo_inventario"), tpi);
        setBoardMaterialDefaults(d);
    });
    lines->setDeleteQuestion([](const Dataset &d) {
        return QStringLiteral("¿Borrar el material %1 de la fase %2 del proyecto %3?")
            .arg(d.text(QStringLiteral("codigo_articulo")).trimmed())
            .arg(d.param(QStringLiteral("fase")).toInt())
            .arg(d.param(QStringLiteral("proyecto")).toInt());
    });
    // The Post step does not look up the sale price or unit; only ArticleLeft does.
    lines->onBeforePost([cia, tpi](Dataset &d) { workOutBoardMaterial(d, cia, tpi, BoardMaterialStep::Post); });
    // A new line takes the phase's next item as stored when it is written;
    // where another workstation took that item meanwhile, the next one.
    lines->onBeforeWrite([](Dataset &d) {
        // An edited line keeps the item it was stored with.
        if (d.state() != Dataset::State::Insert)
            return;
        QVariantList phase;
        for (const QString &column : PhaseKey)
            phase << d.value(column);
        d.setValue(QStringLiteral("item"),
                   nextKeyNumber(d.database(), NextKey{Table, PhaseKey, phase, QStringLiteral("item")}));
    });
    lines->retryDuplicateInserts(5);
    return lines;
}

void openBoardMaterials(Dataset &lines, const PhaseBoardRow &phase)
{
    // The dataset is closed before its parameters change, and open then reruns the select for the
    // new phase; the values follow PhaseParams' order.
    lines.close();
    const QVariantList values{phase.cia, phase.loc, phase.proyecto, phase.fase};
    for (qsizetype i = 0; i < PhaseParams.size(); ++i)
        lines.setParam(PhaseParams[i], values[i]);
    lines.open();
}
