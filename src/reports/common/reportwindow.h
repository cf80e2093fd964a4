#pragma once

#include "reports/common/report_common.h"

#include "data/lookups.h"
#include "platform/report/document.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/criteriabox.h"
#include "platform/widgets/mdiform.h"

#include <QHash>

#include <functional>
#include <memory>

class QAbstractButton;
class QLineEdit;

// What every report window does: code boxes that look their description up
// when the user leaves them, date boxes, the "Imprimir" button and, in the
// second family, "Limpiar" and the reset whenever the window becomes active.
// The windows compose their statements and layouts through plain functions
// and hand the laid-out report to the preview here.
class ReportWindow : public MdiForm
{
    Q_OBJECT
public:
    enum class Family {
        First,      // the location box starts with the session location
        Second,     // criteria reset on activation and by "Limpiar"
        MasterList, // neither
    };

    // Runs the print as the button does, showing any refusal.
    void imprimir();
    // In the second family, becoming the active window resets the criteria.
    void FormActivate() override;

    using Lookup = DescriptionLookup;

protected:
    ReportWindow(Family family, report::OutputOptions options, QWidget *parent = nullptr);

    // A criteria box (criteriaBox) whose description box, when it has one,
    // is read-only text the focus passes by.
    void codeBox(QLineEdit *code, QLineEdit *description = nullptr, Lookup lookup = {});
    // A date criterion (criteriaDateBox); none when the window has no such box.
    void dateBox(QLineEdit *box);
    // Shows what the code box's code names and settles the box, as putCode
    // does with the code the box holds.
    void describeBox(QLineEdit *code);
    void setButtons(QAbstractButton *imprimir, QAbstractButton *limpiar = nullptr);
    // Grows the window to what its boxes need on this screen's fonts.
    void fitToContents();
    // The first family's creation default: a blank location box receives the
    // session location, and its description box shows the location's name
    // from the start.
    void startLocation(QLineEdit *location);
    // The project criteria the window has, found by their names: the code
    // boxes with their lookups (location, project type, project, client,
    // project status, resource, phase, article), the three date ranges, and
    // the session location to start with.
    void projectBoxes();
    ProjectBoxes typedProjectBoxes() const;

    // The print itself: compose, run, lay out and show.
    virtual void btnImprimirClick() = 0;
    // "Limpiar": empties every plain box of the window, then the window's defaults.
    virtual void btnLimpiarClick();
    virtual void defaults() {}

    void preview(report::Document document);
    void setOptions(report::OutputOptions options) { options_ = std::move(options); }

    Family family() const { return family_; }

private:
    Family family_;
    report::OutputOptions options_;
    QHash<const QLineEdit *, std::pair<QLineEdit *, Lookup>> described_; // code box -> description box, lookup
};

// The preview of a report with everything on: e-mail, file, archive,
// outline and text search, maximised.
report::OutputOptions fullPreview(const QString &caption);

// The preview of a report that may go to a file or the archive but offers
// no e-mail, outline or text search.
report::OutputOptions fileAndArchiveOnly(const QString &caption);

// The preview of a report that goes to the printer only: no e-mail, file or
// archive output, no outline, no text search.
report::OutputOptions printOnly(const QString &caption);

// The project report windows are alike: the first family's project boxes,
// "Imprimir", full preview options and the size their boxes need; each adds
// its criteria and its print.
template <class Form> class ProjectReportWindow : public ReportWindow
{
protected:
    ProjectReportWindow(const QString &caption, const QString &name, QWidget *parent)
        : ReportWindow(Family::First, fullPreview(caption), parent), ui(std::make_unique<Form>())
    {
        ui->setupUi(this);
        setObjectName(name);
        projectBoxes();
        setButtons(ui->btnImprimir);
        fitToContents();
    }

    std::unique_ptr<Form> ui;
};
