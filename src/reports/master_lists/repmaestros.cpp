/*
 * One window class serves all four master lists. configOf gives each list its class name, caption,
 * size, code-box label, box names and describer kind, and the constructor applies these to the
 * shared form. The resource-type row is shown only for resources. criteria() reads the boxes, and
 * the print button passes them with the puntoventa database and the session company to
 * printMasterList, then previews the result.
 */
#include "reports/master_lists/repmaestros.h"

#include "ui_repmaestros.h"

#include "data/datamodulo.h"
#include "data/session.h"

namespace {

struct Config
{
    const char *clase;
    const char *caption;
    QSize size;
    const char *label;       // the code box's label
    const char *box;         // the code box's name
    const char *description; // the description box's name
    CodeKind kind;           // what the code box holds
};

// OtrosCostosGastos breaks out to the final return, which also covers any value outside the enum.
Config configOf(MasterList list)
{
    switch (list) {
    case MasterList::Recursos:
        return {"TFrepRecursos", "Reporte de Recursos", {412, 109}, "Recurso", "editcodigo_recurso", "editrecurso",
                CodeKind::RecursoSinAviso};
    case MasterList::Fases:
        return {"TFrepFases", "Reporte de Fases", {354, 86}, "Fase", "editcodigo_fase", "editFase",
                CodeKind::FaseSinAviso};
    case MasterList::Actividades:
        return {"TFrepActividades", "Reporte de Actividades", {354, 86}, "Actividad", "editcodigo_actividad",
                "editActividad", CodeKind::Actividad};
    case MasterList::OtrosCostosGastos:
        break;
    }
    return {"TFrepOtrosCostosGastos", "Reporte de Otros Costos y Gastos", {354, 86}, "Codigo",
            "editcodigo_otro_costo_gasto", "editotrocostogasto", CodeKind::OtroCostoGasto};
}

} // namespace

QString TFrepMaestros::className(MasterList list)
{
    return QLatin1String(configOf(list).clase);
}

TFrepMaestros::TFrepMaestros(MasterList list, QWidget *parent)
    : ReportWindow(Family::MasterList, {}, parent), list_(list), ui(std::make_unique<Ui::TFrepMaestros>())
{
    const Config c = configOf(list);
    // The caption set in the options is reused as the window title once the form is built.
    report::OutputOptions options;
    options.caption = QString::fromUtf8(c.caption);
    options.maximised = false;
    setOptions(options);

    ui->setupUi(this);
    // Dropping the first character turns, for example, "TFrepFases" into "FrepFases".
    setObjectName(className(list).mid(1));
    setWindowTitle(options.caption);
    resize(c.size);
    ui->lblCodigo2->setText(QString::fromUtf8(c.label));
    // The shared boxes are renamed after setupUi, for example to "editcodigo_fase". The ui
    // pointers still reach the same widgets.
    ui->editcodigo2->setObjectName(QLatin1String(c.box));
    ui->editdescripcion2->setObjectName(QLatin1String(c.description));
    codeBox(ui->editcodigo2, ui->editdescripcion2,
            describer(c.kind));
    if (list == MasterList::Recursos) {
        ui->editcodigo1->setObjectName(QStringLiteral("editcodigo_tipo_recurso"));
        ui->editdescripcion1->setObjectName(QStringLiteral("edittiporecurso"));
        codeBox(ui->editcodigo1, ui->editdescripcion1,
                describer(CodeKind::TipoRecurso));
    } else {
        // The casts give the braced list a single element type, QWidget *. For every list except
        // resources, the label, code box and description box of the first row are hidden.
        for (QWidget *w : {static_cast<QWidget *>(ui->lblCodigo1), static_cast<QWidget *>(ui->editcodigo1),
                           static_cast<QWidget *>(ui->editdescripcion1)})
            w->hide();
    }
    setButtons(ui->btnImprimir);
    fitToContents();
}

TFrepMaestros::~TFrepMaestros() = default;

MasterListCriteria TFrepMaestros::criteria() const
{
    // Lists other than resources pass an empty resource type. composeMasterList reads that value
    // only for resources.
    return {list_ == MasterList::Recursos ? ui->editcodigo1->text() : QString(), ui->editcodigo2->text()};
}

void TFrepMaestros::btnImprimirClick()
{
    preview(printMasterList(list_, criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
