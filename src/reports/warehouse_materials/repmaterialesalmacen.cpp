/*
 * A report window that gathers the warehouse-materials filters from its edit boxes, radio buttons
 * and check boxes into a WarehouseMaterialsCriteria. On print, it passes them to
 * printWarehouseMaterials along with the point-of-sale database and the session company and
 * location, then previews the document it returns. The constructor pairs each code edit with its
 * description box through codeBox. defaults() fills the inventory type from the session.
 */
#include "reports/warehouse_materials/repmaterialesalmacen.h"

#include "ui_repmaterialesalmacen.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"

TFRepMaterialesAlmacen::TFRepMaterialesAlmacen(QWidget *parent)
    : ReportWindow(Family::Second, printOnly(QStringLiteral("Materiales por Articulos por Almacen(es)")), parent),
      ui(std::make_unique<Ui::TFRepMaterialesAlmacen>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FRepMaterialesAlmacen"));
    codeBox(ui->editalm_codigo, ui->editalmacen,
            describer(CodeKind::AlmacenSinAviso));
    codeBox(ui->edittpi_codigo, ui->edittipoinventario, describer(CodeKind::TipoInventario));
    codeBox(ui->editart_codigo, ui->editarticulo,
            describer(CodeKind::Articulo));
    // Unlike the boxes above, the line and sub-line boxes describe a code through the lookup
    // functions directly rather than through describer.
    codeBox(ui->editlin_codigo, ui->editlinea, [](const QString &code) { return BuscaLinea(code); });
    // The sub-line lookup offers the sub-lines of the line in this box.
    connect(ui->editlin_codigo, &QLineEdit::textChanged, this,
            [](const QString &text) { session().LineaBusqueda = text; });
    codeBox(ui->editsbl_codigo, ui->editsublinea, [](const QString &code) { return BuscaSublinea(code); });
    // The brand box is paired with its description box without any describer or lookup argument.
    codeBox(ui->editmar_codigo, ui->Edit3);
    setButtons(ui->btnImprimir, ui->btnLimpiar);
    fitToContents();
}

TFRepMaterialesAlmacen::~TFRepMaterialesAlmacen() = default;

WarehouseMaterialsCriteria TFRepMaterialesAlmacen::criteria() const
{
    WarehouseMaterialsCriteria c;
    c.almacen = ui->editalm_codigo->text();
    c.tipoInventario = ui->edittpi_codigo->text();
    c.articulo = ui->editart_codigo->text();
    c.linea = ui->editlin_codigo->text();
    c.sublinea = ui->editsbl_codigo->text();
    c.marca = ui->editmar_codigo->text();
    // Only a checked rbDescripcion orders by description; any other state, including no radio
    // checked, orders by code.
    c.orden = ui->rbDescripcion->isChecked() ? WarehouseMaterialsCriteria::Orden::Descripcion
                                             : WarehouseMaterialsCriteria::Orden::Codigo;
    // Series, zero stock and sale price are read independently here, but the report ignores the
    // sale-price flag whenever series is on.
    c.series = ui->cbSeries->isChecked();
    c.existenciaCero = ui->cbExistencia->isChecked();
    c.precioVenta = ui->cbPrecioVenta->isChecked();
    return c;
}

void TFRepMaterialesAlmacen::defaults()
{
    ui->edittpi_codigo->setText(session().TpiCodigo);
    describeBox(ui->edittpi_codigo);
}

void TFRepMaterialesAlmacen::btnImprimirClick()
{
    // When the statement finds no rows, printWarehouseMaterials throws before returning, so
    // preview is never reached and nothing is shown.
    preview(printWarehouseMaterials(criteria(), FDataModulo().puntoventa(), session().CiaCodigo, session().LocCodigo));
}
