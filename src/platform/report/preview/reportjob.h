#pragma once

#include "platform/report/document.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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

    // The print dialog over the job's pages; false when the user cancelled.
    bool printWithDialog(QWidget *parent);
    // Straight to the default printer, without a dialog.
    void printToDefaultPrinter();
    void exportPdf(const QString &path) const;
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
};

// Shows a job: the preview window, unless a test installed its own viewer.
using Presenter = std::function<void(std::shared_ptr<ReportJob>)>;
void present(std::shared_ptr<ReportJob> job);
void setPresenter(Presenter presenter); // an empty one restores the preview window

// The command that hands a file to the mail program (xdg-email); tests point
// it at a script of their own.
void setMailCommand(const QString &program);

} // namespace report
