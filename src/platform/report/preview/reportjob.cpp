/*
 * Carries one laid-out Document to its outputs: the print dialog, the default printer, a PDF file
 * or a mail program. It also rebuilds the document when a sub-report is folded. Printers are set
 * up the same way as the PDF writer (exact paper, zero margins, full-page coordinates) and then
 * painted through paintPages, with failures raised as UserError. present() gives a job to an
 * installed presenter if there is one, otherwise to a new preview window. The mail path writes a
 * PDF into a private temporary folder and reports the mail program's failure only when that
 * program ends.
 */
#include "reportjob.h"

#include "reportpreview.h"

#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/report/paint.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace report {

namespace {

// Empty until setPresenter installs one; present() checks it.
Presenter &presenter()
{
    static Presenter installed;
    return installed;
}

// The mail program to run, either a name looked up on the search path or a path. setMailCommand
// replaces it.
QString &mailCommand()
{
    static QString program = QStringLiteral("xdg-email");
    return program;
}

const QString NoMailProgram =
    QStringLiteral("No hay un programa de correo configurado en este equipo: el reporte no se pudo enviar por correo. "
                   "Expórtelo a PDF y adjúntelo desde su programa de correo.");

// The PDFs handed to the mail program: in a folder only this user reads,
// removed with what it holds when the program ends (the mail program reads
// the attachment when it sends, which may be much later).
QTemporaryDir &mailFolder()
{
    // Created on first use; QTemporaryDir replaces the XXXXXX with random characters.
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("control-operaciones-correo-XXXXXX")));
    return folder;
}

void prepare(QPrinter &printer, const Document &document)
{
    const PageSetup &setup = document.setup;
    printer.setDocName(setup.documentName);
    // Full page puts the painter's origin at the sheet's corner, where paintPage expects it.
    // ExactMatch keeps the custom size instead of snapping to a nearby standard one.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(setup.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

} // namespace

ReportJob::ReportJob(Document document, OutputOptions options)
    : document_(std::move(document)), options_(std::move(options))
{
}

bool ReportJob::printWithDialog(QWidget *parent, int currentPage)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document_);
    QPrintDialog dialog(&printer, parent);
    // The dialog counts pages from one.
    dialog.setMinMax(1, document_.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    // If cancelled, nothing prints and printed() is not emitted. paintPages also throws on failure
    // before the emit.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto [from, to] = pagesToPrint(printer, currentPage);
    paintPages(printer, document_, from, to);
    Q_EMIT printed();
    return true;
}

// Converts the printer's one-based choice to zero-based pages. A range is capped at the last page,
// and a current page is clamped into the document (0 for an empty one). Any other choice, or a
// range starting at 0, means every page; for an empty document that is {0, -1}, which paints
// nothing.
std::pair<int, int> ReportJob::pagesToPrint(const QPrinter &printer, int currentPage) const
{
    const int last = document_.pageCount() - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        if (printer.fromPage() > 0)
            return {printer.fromPage() - 1, std::min(printer.toPage() - 1, last)};
        break;
    case QPrinter::CurrentPage: {
        const int page = std::clamp(currentPage, 0, std::max(last, 0));
        return {page, page};
    }
    default:
        break;
    }
    return {0, last};
}

QString ReportJob::proposedPdfName() const
{
    QString name = options_.caption.isEmpty() ? document_.setup.documentName : options_.caption;
    // Characters that file names refuse become spaces, and simplified() collapses the runs. For
    // example, the caption "A/B: C" gives "A B C", followed by the print date.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral(" "));
    return QStringLiteral("%1 %2.pdf").arg(name.simplified(), document_.printedAt.date().toString(QStringLiteral("dd-MM-yyyy")));
}

void ReportJob::printToDefaultPrinter()
{
    // Checked first, so a missing default printer is reported as such rather than as a failed
    // print.
    if (QPrinterInfo::defaultPrinter().isNull())
        throw UserError(QStringLiteral("No hay una impresora predeterminada."));
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document_);
    paintPages(printer, document_, 0, document_.pageCount() - 1);
    Q_EMIT printed();
}

// Flips the key in the folded set and rebuilds the whole document through its relayout function.
// The function is copied out first and put back afterwards, so the next toggle still finds it
// whatever the rebuilt document holds. Returns false when the key is empty or the document has no
// relayout.
bool ReportJob::toggleFold(const QString &key)
{
    if (key.isEmpty() || !document_.relayout)
        return false;
    if (!folded_.remove(key))
        folded_.insert(key);
    auto relayout = document_.relayout;
    document_ = relayout(folded_);
    document_.relayout = std::move(relayout);
    return true;
}

void ReportJob::exportPdf(const QString &path) const
{
    writePdf(document_, path);
}

QString ReportJob::email() const
{
    const QString command = mailCommand();
    // A command containing a slash is used as a path if it is executable; otherwise it is searched
    // for on the PATH.
    const QString program =
        command.contains(u'/') ? (QFileInfo(command).isExecutable() ? command : QString())
                               : QStandardPaths::findExecutable(command);
    if (program.isEmpty())
        throw UserError(NoMailProgram);
    QTemporaryDir &folder = mailFolder();
    if (!folder.isValid())
        throw UserError(QStringLiteral("No se pudo crear la carpeta del correo: %1").arg(folder.errorString()));

    QString name = document_.setup.documentName;
    // The file name keeps only ASCII letters, digits, underscores and dashes, and gets a timestamp
    // to the second, so sends made in different seconds get different files.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    const QString path = folder.filePath(
        QStringLiteral("%1-%2.pdf").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    writePdf(document_, path);

    // The mail program may end at once (none configured) or stay open with
    // the message: a failure is told when it ends, and its PDF goes then.
    auto *process = new QProcess;
    const auto failed = [process, path](const QString &message) {
        process->deleteLater();
        QFile::remove(path);
        showError(message);
    };
    // Only a failure to start is acted on here.
    QObject::connect(process, &QProcess::errorOccurred, process, [failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failed(NoMailProgram);
    });
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0) {
            process->deleteLater();
            return;
        }
        // xdg-email's 3 and 4: no mail program to run, or it refused.
        failed(code == 3 || code == 4 ? NoMailProgram
                                      : QStringLiteral("El programa de correo no pudo preparar el mensaje."));
    });
    // The process starts asynchronously, so the path is returned at once, before the mail program
    // has run or failed.
    process->start(program, {QStringLiteral("--attach"), path});
    return path;
}

void present(std::shared_ptr<ReportJob> job)
{
    // An installed presenter takes the job in place of the built-in preview.
    if (presenter()) {
        presenter()(std::move(job));
        return;
    }
    // Otherwise a new preview window is opened over the job.
    auto *preview = new ReportPreview(std::move(job));
    preview->open();
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void setMailCommand(const QString &program)
{
    // An empty program restores the default xdg-email.
    mailCommand() = program.isEmpty() ? QStringLiteral("xdg-email") : program;
}

} // namespace report
