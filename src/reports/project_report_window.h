#pragma once

#include "reportwindow.h"

#include "data/lookups.h"

#include <QLineEdit>

// What the project report windows share, found by the boxes' names on the
// window's generated form: the location, project type, project, client,
// project status, resource and phase boxes with their descriptions, the phase
// status box on the windows that have one, and the three date ranges. The
// location box starts with the session location.
class ProjectReportWindow : public ReportWindow
{
protected:
    ProjectReportWindow(const QString &caption, QWidget *parent)
        : ReportWindow(Family::First, {.caption = caption}, parent)
    {
    }

    // After setupUi: the boxes, the button and the window's size.
    template <class Form>
    void setUpBoxes(Form &ui)
    {
        const QString compania = QStringLiteral("codigo_compania");
        const QString descripcion = QStringLiteral("descripcion");
        const auto master = [&](const char *table, const char *code) {
            return describeIn(QLatin1String(table), compania, QLatin1String(code), descripcion);
        };
        codeBox(ui.editloc_codigo, ui.editlocalidad, [](const QString &code) { return BuscaLocalidad(code); });
        codeBox(ui.editcodigo_tipo_projecto, ui.edittipoprojecto, master("tipo_projecto", "codigo_tipo_projecto"));
        codeBox(ui.editcodigo_projecto, ui.editprojecto, master("projecto", "codigo_proyecto"));
        codeBox(ui.editclt_codigo, ui.editcliente,
                describeIn(QStringLiteral("clientes"), QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo"),
                           QStringLiteral("clt_nombres")));
        codeBox(ui.editcodigo_status_projecto, ui.editstatusprojecto,
                master("status_projecto", "codigo_status_projecto"));
        if constexpr (requires { ui.editcodigo_status_fase; })
            codeBox(ui.editcodigo_status_fase, ui.editstatusfase, master("status_fase", "codigo_status_fase"));
        codeBox(ui.editcodigo_recurso, ui.editrecurso, master("recurso", "codigo_recurso"));
        codeBox(ui.editcodigo_fase, ui.editfase, master("fase", "codigo_fase"));
        for (QLineEdit *box : {ui.editfecha_procesod, ui.editfecha_procesoh, ui.editfecha_iniciod, ui.editfecha_inicioh,
                               ui.editfecha_find, ui.editfecha_finh})
            dateBox(box);
        setButtons(ui.btnImprimir);
        startLocation(ui.editloc_codigo);
        fitToContents();
    }

    // The boxes' texts into the report's criteria.
    template <class Form, class Criteria>
    static void readBoxes(const Form &ui, Criteria &c)
    {
        c.localidad = ui.editloc_codigo->text();
        c.descripcionLocalidad = ui.editlocalidad->text();
        c.tipoProjecto = ui.editcodigo_tipo_projecto->text();
        c.projecto = ui.editcodigo_projecto->text();
        c.cliente = ui.editclt_codigo->text();
        c.statusProjecto = ui.editcodigo_status_projecto->text();
        if constexpr (requires { c.statusFase; })
            c.statusFase = ui.editcodigo_status_fase->text();
        c.recurso = ui.editcodigo_recurso->text();
        c.fase = ui.editcodigo_fase->text();
        c.fechas = {{ui.editfecha_procesod->text(), ui.editfecha_procesoh->text()},
                    {ui.editfecha_iniciod->text(), ui.editfecha_inicioh->text()},
                    {ui.editfecha_find->text(), ui.editfecha_finh->text()}};
    }
};
