#pragma once

#include "platform/report/document.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QPrinter;
class QWidget;

namespace report {

// What the preview offers for one report, and how it opens.
struct OutputOptions
{
    QString caption;        // the report window's caption, shown in the preview's title
    bool maximised = true;  // the preview opens maximised
    bool email = true;      // e-mail as a PDF attachment
    bool fileExport = true; // export to a PDF file
    bool outline = true;    // the outline beside the pages
    bool search = true;     // text search
};

// A laid-out report on its way to the screen, a printer, a file or the mail
// program. `printed` is emitted only after a printer took every page, so a
// caller can mark its rows printed then and not before.
class ReportJob : public QObject
{
    Q_OBJECT
public:
    ReportJob(Document document, OutputOptions options);

    const Document &document() const { return document_; }
    const OutputOptions &options() const { return options_; }

    // The print dialog over the job's pages, offering "current page" for the
    // page shown (zero-based); false when the user cancelled.
    bool printWithDialog(QWidget *parent, int currentPage = 0);
    // The pages the printer's settings ask for, zero-based and inclusive.
    std::pair<int, int> pagesToPrint(const QPrinter &printer, int currentPage) const;
    // The file name the PDF export proposes: the caption and the day the
    // report was made ("Reporte de Projectos 13-12-2026.pdf").
    QString proposedPdfName() const;
    // Straight to the default printer, without a dialog.
    void printToDefaultPrinter();
    void exportPdf(const QString &path) const;
    // Folds or unfolds the sub-report a clicked text names (DrawOp::foldKey)
    // and lays the report out again; false when the report cannot fold.
    bool toggleFold(const QString &key);
    // Writes the PDF into a folder of this program that only its user reads
    // and hands it to the desktop's mail program; answers the file written.
    // Without a mail program it says so; a mail program that fails says so
    // when it ends, and the PDF is removed then (else when the program ends).
    QString email() const;

Q_SIGNALS:
    void printed();

private:
    Document document_;
    OutputOptions options_;
    QSet<QString> folded_;
};

// Shows a job: the preview window, unless a test installed its own viewer.
using Presenter = std::function<void(std::shared_ptr<ReportJob>)>;
void present(std::shared_ptr<ReportJob> job);
void setPresenter(Presenter presenter); // an empty one restores the preview window

// The command that hands a file to the mail program (xdg-email); tests point
// it at a script of their own.
void setMailCommand(const QString &program);

} // namespace report
