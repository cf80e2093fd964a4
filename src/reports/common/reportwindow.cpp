/*
 * Implements what the report windows share: criteria code boxes tied to their description lookups,
 * date boxes, the print and clear buttons, and handing a laid-out document to the preview with the
 * window's output options. projectBoxes finds the project criteria by object name, so it must run
 * after setupUi has created them; typedProjectBoxes later reads the same names back. The three
 * option builders each start from the previous one and switch more outputs off.
 */
#include "reports/common/reportwindow.h"

#include "data/lookups.h"
#include "data/session.h"
#include "platform/db/querybuilder.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>

ReportWindow::ReportWindow(Family family, report::OutputOptions options, QWidget *parent)
    : MdiForm(parent), family_(family), options_(std::move(options))
{
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
}

void ReportWindow::codeBox(QLineEdit *code, QLineEdit *description, Lookup lookup)
{
    if (description) {
        description->setReadOnly(true);
        description->setFocusPolicy(Qt::NoFocus);
        // The description box takes the button colour as its background, which marks it as display
        // only.
        QPalette p = description->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        description->setPalette(p);
    }
    // Only a code box with both a description box and a lookup is remembered, so describeBox does
    // nothing for the others.
    if (description && lookup)
        described_.insert(code, {description, lookup});
    criteriaBox(this, code, description, std::move(lookup));
}

void ReportWindow::dateBox(QLineEdit *box)
{
    if (box) // a window without that range has none
        criteriaDateBox(box);
}

void ReportWindow::describeBox(QLineEdit *code)
{
    // A box that codeBox did not register with a description box and a lookup is left as it is.
    if (const auto it = described_.constFind(code); it != described_.cend())
        putCode(code, code->text(), it->first, it->second);
}

void ReportWindow::setButtons(QAbstractButton *imprimir, QAbstractButton *limpiar)
{
    // The button goes through imprimir, which wraps btnImprimirClick in guarded, so a refusal is
    // shown rather than escaping the slot.
    connect(imprimir, &QAbstractButton::clicked, this, [this] { this->imprimir(); });
    if (limpiar)
        connect(limpiar, &QAbstractButton::clicked, this, [this] { guarded([this] { btnLimpiarClick(); }); });
}

void ReportWindow::fitToContents()
{
    // expandedTo keeps any larger size already set and only grows the window up to its minimum
    // size hint.
    resize(size().expandedTo(minimumSizeHint()));
}

void ReportWindow::imprimir()
{
    guarded([this] { btnImprimirClick(); });
}

void ReportWindow::startLocation(QLineEdit *location)
{
    // A location that holds only blanks counts as empty and takes the session's location code; a
    // typed code is kept.
    if (location->text().trimmed().isEmpty())
        location->setText(session().LocCodigo);
    // Runs the lookup at once, so the description box shows the location's name before the user
    // ever leaves the box.
    describeBox(location);
}

namespace {

// A project criterion: the code box, its description box and the kind of
// code it holds.
struct ProjectBox
{
    const char *code;
    const char *description;
    CodeKind kind;
};

const ProjectBox projectBoxNames[] = {
    {"editcodigo_tipo_projecto", "edittipoprojecto", CodeKind::TipoProjecto},
    {"editcodigo_projecto", "editprojecto", CodeKind::ProjectoCompania},
    {"editclt_codigo", "editcliente", CodeKind::NombresCliente},
    {"editcodigo_status_projecto", "editstatusprojecto", CodeKind::StatusProjecto},
    {"editcodigo_status_fase", "editstatusfase", CodeKind::StatusFase},
    {"editcodigo_recurso", "editrecurso", CodeKind::RecursoSinAviso},
    {"editcodigo_fase", "editfase", CodeKind::FaseSinAviso},
    {"editart_codigo", "editarticulo", CodeKind::Articulo},
};

const char *const dateBoxNames[] = {"editfecha_procesod", "editfecha_procesoh", "editfecha_iniciod",
                                    "editfecha_inicioh",  "editfecha_find",     "editfecha_finh"};

} // namespace

void ReportWindow::projectBoxes()
{
    // Boxes are found by object name; a window that lacks a box gets nullptr here.
    const auto box = [this](const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); };
    QLineEdit *location = box("editloc_codigo");
    codeBox(location, box("editlocalidad"), describer(CodeKind::Localidad));
    // Code boxes the window lacks are skipped. The description box may still be null, and codeBox
    // then registers no lookup for that code box.
    for (const ProjectBox &b : projectBoxNames)
        if (QLineEdit *code = box(b.code))
            codeBox(code, box(b.description), describer(b.kind));
    // dateBox ignores a null, so every name in the list can be tried whatever ranges the window
    // has.
    for (const char *name : dateBoxNames)
        dateBox(box(name));
    // Runs after codeBox has registered the location box, so describeBox can find its description
    // box and lookup.
    startLocation(location);
}

ProjectBoxes ReportWindow::typedProjectBoxes() const
{
    // Each box is read by name with no check that it exists, so a window calling this must have
    // every one of these boxes.
    const auto text = [this](const char *name) { return findChild<QLineEdit *>(QLatin1String(name))->text(); };
    ProjectBoxes b;
    b.localidad = text("editloc_codigo");
    b.descripcionLocalidad = text("editlocalidad");
    b.tipoProjecto = text("editcodigo_tipo_projecto");
    b.projecto = text("editcodigo_projecto");
    b.cliente = text("editclt_codigo");
    b.statusProjecto = text("editcodigo_status_projecto");
    b.fechas = {{text("editfecha_procesod"), text("editfecha_procesoh")},
                {text("editfecha_iniciod"), text("editfecha_inicioh")},
                {text("editfecha_find"), text("editfecha_finh")}};
    return b;
}

void ReportWindow::btnLimpiarClick()
{
    LimpiaControles(*this);
    // Defaults are applied after the clearing, so that LimpiaControles does not wipe them.
    defaults();
    LeaveNotice::settleAll(this); // the boxes as cleared: leaving them acts on nothing
}

void ReportWindow::preview(report::Document document)
{
    // The document is moved into a shared job together with the window's current output options,
    // which setOptions may have replaced.
    report::present(std::make_shared<report::ReportJob>(std::move(document), options_));
}

void ReportWindow::FormActivate()
{
    MdiForm::FormActivate();
    // Only the second family resets on activation. The reset goes through guarded, so a refusal
    // from defaults is shown.
    if (family_ == Family::Second)
        guarded([this] { btnLimpiarClick(); });
}

report::OutputOptions fullPreview(const QString &caption)
{
    report::OutputOptions o;
    o.caption = caption;
    return o;
}

report::OutputOptions fileAndArchiveOnly(const QString &caption)
{
    // Each builder starts from the wider one: this turns off e-mail, outline and search, and
    // printOnly additionally turns off file export.
    report::OutputOptions o = fullPreview(caption);
    o.email = false;
    o.outline = false;
    o.search = false;
    return o;
}

report::OutputOptions printOnly(const QString &caption)
{
    report::OutputOptions o = fileAndArchiveOnly(caption);
    o.fileExport = false;
    return o;
}
