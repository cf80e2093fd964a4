#include "reportjob.h"

#include "reportpreview.h"

#include "platform/db/errors.h"
#include "platform/report/paint.h"

#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace report {

namespace {

Presenter &presenter()
{
    static Presenter installed;
    return installed;
}

QString &mailCommand()
{
    static QString program = QStringLiteral("xdg-email");
    return program;
}

void prepare(QPrinter &printer, const Document &document)
{
    const PageSetup &setup = document.setup;
    printer.setDocName(setup.documentName);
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
    dialog.setMinMax(1, document_.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto [from, to] = pagesToPrint(printer, currentPage);
    paintPages(printer, document_, from, to);
    Q_EMIT printed();
    return true;
}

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
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral(" "));
    return QStringLiteral("%1 %2.pdf").arg(name.simplified(), document_.printedAt.date().toString(QStringLiteral("dd-MM-yyyy")));
}

void ReportJob::printToDefaultPrinter()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        throw UserError(QStringLiteral("No hay una impresora predeterminada."));
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document_);
    paintPages(printer, document_, 0, document_.pageCount() - 1);
    Q_EMIT printed();
}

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
    QString name = document_.setup.documentName;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.pdf").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    writePdf(document_, path);
    if (!QProcess::startDetached(mailCommand(), {QStringLiteral("--attach"), path}))
        throw UserError(QStringLiteral("No se pudo abrir el programa de correo."));
    return path;
}

void present(std::shared_ptr<ReportJob> job)
{
    if (presenter()) {
        presenter()(std::move(job));
        return;
    }
    auto *preview = new ReportPreview(std::move(job));
    preview->open();
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void setMailCommand(const QString &program)
{
    mailCommand() = program.isEmpty() ? QStringLiteral("xdg-email") : program;
}

} // namespace report
