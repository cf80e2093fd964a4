/*
 * Window for the projects report. The constructor ties each code box to a description lookup,
 * marks the six date boxes, wires only the print button, fills an empty location with the
 * session's and sizes the window. criteria() copies every box and radio choice into a
 * ProjectsCriteria. btnImprimirClick passes that, with FDataModulo().puntoventa() and the
 * session's company, to printProjects and previews the result.
 */
#include "repprojectos.h"

#include "ui_repprojectos.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"

namespace {

// Only the caption is set; every other output option keeps its default.
report::OutputOptions opciones()
{
    report::OutputOptions o;
    o.caption = QStringLiteral("Reporte de Projectos");
    return o;
}

} // namespace

TFrepProjectos::TFrepProjectos(QWidget *parent)
    : ReportWindow(Family::First, opciones(), parent), ui(std::make_unique<Ui::TFrepProjectos>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrepProjectos"));
    // The location uses its own lookup. Every other box reads a description column from a table
    // filtered by the session company through describeIn.
    codeBox(ui->editloc_codigo, ui->editlocalidad, [](const QString &code) { return BuscaLocalidad(code); });
    codeBox(ui->editcodigo_tipo_projecto, ui->edittipoprojecto,
            describeIn(QStringLiteral("tipo_projecto"), QStringLiteral("codigo_compania"),
                       QStringLiteral("codigo_tipo_projecto"), QStringLiteral("descripcion")));
    codeBox(ui->editcodigo_projecto, ui->editprojecto,
            describeIn(QStringLiteral("projecto"), QStringLiteral("codigo_compania"), QStringLiteral("codigo_proyecto"),
                       QStringLiteral("descripcion")));
    // Clients use the cia_codigo, clt_codigo and clt_nombres columns instead of the
    // codigo_compania and descripcion pattern of the other tables.
    codeBox(ui->editclt_codigo, ui->editcliente,
            describeIn(QStringLiteral("clientes"), QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo"),
                       QStringLiteral("clt_nombres")));
    codeBox(ui->editcodigo_status_projecto, ui->editstatusprojecto,
            describeIn(QStringLiteral("status_projecto"), QStringLiteral("codigo_compania"),
                       QStringLiteral("codigo_status_projecto"), QStringLiteral("descripcion")));
    codeBox(ui->editcodigo_recurso, ui->editrecurso,
            describeIn(QStringLiteral("recurso"), QStringLiteral("codigo_compania"), QStringLiteral("codigo_recurso"),
                       QStringLiteral("descripcion")));
    codeBox(ui->editcodigo_fase, ui->editfase,
            describeIn(QStringLiteral("fase"), QStringLiteral("codigo_compania"), QStringLiteral("codigo_fase"),
                       QStringLiteral("descripcion")));
    for (QLineEdit *box : {ui->editfecha_procesod, ui->editfecha_procesoh, ui->editfecha_iniciod, ui->editfecha_inicioh,
                           ui->editfecha_find, ui->editfecha_finh})
        dateBox(box);
    // No clear button is passed, so this window has no limpiar handler.
    setButtons(ui->btnImprimir);
    // Runs after codeBox. The session location fills only an empty box, and its description is
    // looked up only when focus leaves the box.
    startLocation(ui->editloc_codigo);
    fitToContents();
}

TFrepProjectos::~TFrepProjectos() = default;

ProjectsCriteria TFrepProjectos::criteria() const
{
    ProjectsCriteria c;
    c.localidad = ui->editloc_codigo->text();
    c.descripcionLocalidad = ui->editlocalidad->text();
    c.tipoProjecto = ui->editcodigo_tipo_projecto->text();
    c.projecto = ui->editcodigo_projecto->text();
    c.cliente = ui->editclt_codigo->text();
    c.statusProjecto = ui->editcodigo_status_projecto->text();
    c.recurso = ui->editcodigo_recurso->text();
    c.fase = ui->editcodigo_fase->text();
    // Three from/to pairs in this order: process date, start date, end date.
    c.fechas = {{ui->editfecha_procesod->text(), ui->editfecha_procesoh->text()},
                {ui->editfecha_iniciod->text(), ui->editfecha_inicioh->text()},
                {ui->editfecha_find->text(), ui->editfecha_finh->text()}};
    // Grouping checks rbTipoProjecto first, then rbFase; with neither checked it falls back to
    // Proyecto.
    c.grupo = ui->rbTipoProjecto->isChecked() ? ProjectsCriteria::Grupo::TipoProjecto
              : ui->rbFase->isChecked()       ? ProjectsCriteria::Grupo::Fase
                                              : ProjectsCriteria::Grupo::Proyecto;
    // Anything but rbResumido checked gives Detallado.
    c.formato = ui->rbResumido->isChecked() ? ProjectsCriteria::Formato::Resumido : ProjectsCriteria::Formato::Detallado;
    return c;
}

void TFrepProjectos::btnImprimirClick()
{
    preview(printProjects(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
