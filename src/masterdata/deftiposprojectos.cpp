/*
 * Builds the project-type window over PlantillasTipoProjecto. It has four grids, each on one of
 * its datasets (types, phases, activities, other costs), stacked in a vertical splitter with the
 * last two on tabs. Each grid gets its columns through preparaRejilla, binds the navigator when it
 * takes the focus and saves its pending row when it is left. Closing leaves each grid's row, from
 * the last grid back to the first, before the templates are closed.
 */
#include "deftiposprojectos.h"

#include "grid_columns.h"

#include "data/session.h"
#include "platform/widgets/datagrid.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Wraps a UTF-16 literal, which keeps accented titles such as Código intact.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Quantity, unit and unit cost of a template row, after its code and description.
QList<ColumnaMaestro> detail(const QString &codigo, const QString &tituloCodigo, const QString &tituloDescripcion,
                              LookupList lista)
{
    // The description column looks up the list by the same field as the code, so the code's field
    // is the key into the list; the description is 250 wide and the unit 150.
    return {{codigo, tituloCodigo},
            ColumnaMaestro::busqueda(codigo, tituloDescripcion, lista, codigo, s(u"descripcion"), 250),
            ColumnaMaestro::derecha(s(u"cantidad_estimada"), s(u"Cantidad")),
            ColumnaMaestro::busqueda(s(u"codigo_unidad_medida"), s(u"Unidad Medida"), LookupList::UnidadesMedida,
                                     s(u"unm_codigo"), s(u"unm_descripcion"), 150),
            ColumnaMaestro::derecha(s(u"costo_unitario_estimado"), s(u"Costo Unitario"))};
}

} // namespace

TFdefTiposProjectos::TFdefTiposProjectos(QWidget *parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("FdefTiposProjectos"));
    setWindowTitle(QStringLiteral("Tipos de Projectos"));
    plantillas_ = new PlantillasTipoProjecto(FDataModulo().puntoventa(), session().CiaCodigo, this);
    plantillas_->abre();

    // Index i of columnas, datasets_ and grids_ is the same level: 0 types, 1 phases, 2
    // activities, 3 other costs.
    const QList<ColumnaMaestro> columnas[4] = {
        {{s(u"codigo_tipo_projecto"), s(u"Código")},
         {s(u"descripcion"), s(u"Descripción"), 250},
         ColumnaMaestro::busqueda(s(u"codigo_almacen"), s(u"Almacen"), LookupList::Almacenes, s(u"alm_codigo"),
                                  s(u"alm_descripcion")),
         {s(u"comentario"), s(u"Comentario"), 250}},
        detail(s(u"codigo_fase"), s(u"Fase"), s(u"Descripción de la Fase"), LookupList::Fases),
        detail(s(u"codigo_actividad"), s(u"Código"), s(u"Descripción de la Actividad"), LookupList::Actividades),
        detail(s(u"codigo_otro_costo_gasto"), s(u"Código"), s(u"Descripción de Otro Costo y Gasto"),
                LookupList::OtrosCostosGastos),
    };
    datasets_[0] = &plantillas_->tipos();
    datasets_[1] = &plantillas_->fases();
    datasets_[2] = &plantillas_->actividades();
    datasets_[3] = &plantillas_->otrosCostos();
    for (int i = 0; i < 4; ++i) {
        grids_[i] = new DataGrid;
        grids_[i]->setObjectName(QStringLiteral("DBAdvGrid%1").arg(i + 1));
        // Each grid's lookup columns draw on the templates' own lists.
        preparaRejilla(*grids_[i], *datasets_[i], columnas[i], plantillas_->listas());
        // The navigator's insert and delete act on the grid that last had the
        // focus; leaving a grid for another saves its pending row.
        bindNavigatorToGrid(grids_[i], datasets_[i], false);
        postWhenLeaving(grids_[i], datasets_[i]);
    }

    paginas_ = new QTabWidget;
    paginas_->setObjectName(QStringLiteral("PageControl2"));
    // Activities and other costs both belong to the current phase, so they share one tabbed area
    // below the phases grid.
    paginas_->addTab(grids_[2], QStringLiteral("Actividades por Fase"));
    paginas_->addTab(grids_[3], QStringLiteral("Otros Costos y Gastos"));
    // The grids are created without a parent; the splitter and the tab widget reparent them and
    // from then on own them.
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(grids_[0]);
    splitter->addWidget(grids_[1]);
    splitter->addWidget(paginas_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Wide enough for the widest grid's columns; the frame keeps it within the screen.
    int ancho = 0;
    for (const DataGrid *grid : grids_)
        ancho = qMax(ancho, grid->naturalWidth());
    // The 12 pixels are added to the widest grid's natural width: grid widths of 600, 540, 700 and
    // 700 give a window 712 wide.
    resize(ancho + 12, 560);
    // The navigator starts on the types grid until another grid takes the focus.
    setNavigatorDataset(datasets_[0]);
}

void TFdefTiposProjectos::FormClose(QCloseEvent *)
{
    // A new row nothing was typed into goes; anything else is saved.
    for (int i = 3; i >= 0; --i)
        grids_[i]->leaveRow();
    // Rows are left from the other-costs grid back to the types grid, so each detail row is
    // settled before its parent row; only then are the templates closed.
    plantillas_->cierra();
}
