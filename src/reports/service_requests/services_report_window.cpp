/*
 * Shared base of the three service request windows. The subclass's form is set up first; then
 * setUpBoxes finds the boxes by object name and wires the lookups, the date and number boxes and
 * the print button. criteria() reads the same names back and gives empty text for any box a form
 * lacks. btnImprimirClick prints the report of the window's kind for the session's company.
 */
#include "services_report_window.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/widgets/leavenotice.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

ServicesReportWindow::ServicesReportWindow(ServicesReport kind, const QString &caption, QWidget *parent)
    : ReportWindow(Family::First, fullPreview(caption), parent), kind_(kind)
{
}

void ServicesReportWindow::setUpBoxes()
{
    projectBoxes(); // location, project, client, resource, phase and the first two date ranges
    const auto box = [this](const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); };
    codeBox(box("editcodigo_status_servicio"), box("editstatusservicio"),
            describer(CodeKind::StatusServicio));
    codeBox(box("edittdo_codigo"), box("editdocumento"),
            describer(CodeKind::DocumentoSinAviso));
    for (const char *name : {"editfechacierred", "editfechacierreh"})
        dateBox(box(name));
    // The number bounds get the lookup tag, but with no description box passed they are never
    // watched on focus loss.
    for (const char *name : {"editdnumero", "edithnumero"})
        codeBox(box(name));
    // The technician report's header shows the phase once its box was left.
    if (QLineEdit *fase = box("editcodigo_fase"))
        onLeave(fase, this, [this, box] { encabezadoFase_ = box("editfase")->text(); });
    setButtons(findChild<QAbstractButton *>(QStringLiteral("btnImprimir")));
    fitToContents();
}

QString ServicesReportWindow::text(const char *name) const
{
    const QLineEdit *box = findChild<QLineEdit *>(QLatin1String(name));
    // A missing box reads as empty, which lets all three forms share criteria().
    return box ? box->text() : QString();
}

ServicesReportCriteria ServicesReportWindow::criteria() const
{
    ServicesReportCriteria c;
    c.localidad = text("editloc_codigo");
    c.descripcionLocalidad = text("editlocalidad");
    c.projecto = text("editcodigo_projecto");
    c.cliente = text("editclt_codigo");
    c.status = text("editcodigo_status_servicio");
    c.recurso = text("editcodigo_recurso");
    c.fase = text("editcodigo_fase");
    c.tipoDocumento = text("edittdo_codigo");
    c.descripcionDocumento = text("editdocumento");
    // The third pair is the closing-date boxes, which feed the report's "Fecha Fin" range.
    c.fechas = {{text("editfecha_procesod"), text("editfecha_procesoh")},
                {text("editfecha_iniciod"), text("editfecha_inicioh")},
                {text("editfechacierred"), text("editfechacierreh")}};
    c.numeroDesde = text("editdnumero");
    c.numeroHasta = text("edithnumero");
    const auto checked = [this](const char *name) {
        const QRadioButton *b = findChild<QRadioButton *>(QLatin1String(name));
        return b && b->isChecked();
    };
    c.garantia = checked("rbEnGarantia")    ? ServicesReportCriteria::Garantia::EnGarantia
                 : checked("rbSinGarantia") ? ServicesReportCriteria::Garantia::SinGarantia
                                            : ServicesReportCriteria::Garantia::Todos;
    c.encabezadoFase = encabezadoFase_;
    return c;
}

void ServicesReportWindow::btnImprimirClick()
{
    preview(printServicesReport(kind_, criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}
