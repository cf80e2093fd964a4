#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class Dataset;
struct PhaseBoardRow;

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

// When a line of the materials tab is worked out.
enum class BoardMaterialStep {
    ArticleLeft, // an article typed or chosen: its sale price and unit too
    UnitsLeft,   // the units typed: a quantity not given by dimensions follows them
    CellLeft,    // a value typed into any other cell
    Post,        // the line is about to be written
};

// Works out the line being edited or inserted (nothing otherwise): the sale
// price and unit of measure when an article is put in, the unit cost when it
// has none, the factor and quantity from the dimensions, and the estimated
// total as unit cost x quantity, kept in both total columns. A line without
// a quantity (or whose units were just typed) and not measured by its
// dimensions takes its units as quantity at every step, so the line shows
// what it will be written with however its cells were left.
void workOutBoardMaterial(Dataset &line, const QString &cia, const QString &tpi, BoardMaterialStep step);

// The material lines of a phase as the materials tab edits them, each
// written to projecto_fase_material by its key. A new line belongs to the
// phase shown and to the inventory type `tpi`, and holds before the clerk
// types units 1 and height 1, no length, width or factor, nothing wasted or
// damaged, state "A". Every post works the line out (the company `cia`'s
// prices and costs) and gives a new line the phase's next item as stored
// when it is posted. A delete asks about the article, the phase and the
// project.
// Closed until openBoardMaterials shows a phase.
std::unique_ptr<Dataset> boardMaterialLines(const QSqlDatabase &db, const QString &cia, const QString &tpi);

// Shows the lines of `phase`, in item order.
void openBoardMaterials(Dataset &lines, const PhaseBoardRow &phase);
