#pragma once

#include "platform/widgets/leavenotice.h"
#include "pdftext.h"

#include "platform/db/querybuilder.h"
#include "platform/report/document.h"
#include "platform/report/paint.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/leavenotice.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// What the report suites read of a laid-out report.

// The document's text, page after page.
inline QString textOf(const report::Document &d)
{
    QString text;
    for (int p = 0; p < d.pageCount(); ++p)
        text += d.pageText(p);
    return text;
}

// The text of the document's PDF, as a reader of the file gets it.
inline QString pdfOf(const report::Document &d)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reporte.pdf"));
    report::writePdf(d, path);
    return pdfText(path, true);
}

// The parts appear in the text in this order.
inline bool inOrder(const QString &text, const QStringList &parts)
{
    qsizetype at = 0;
    for (const QString &part : parts) {
        at = text.indexOf(part, at);
        if (at < 0) {
            qWarning("missing or out of order: %s", qPrintable(part));
            return false;
        }
        at += part.size();
    }
    return true;
}

// Whole lines of the text, in this order (other lines between them).
inline bool linesInOrder(const QString &text, const QStringList &lines)
{
    const QStringList all = text.split(u'\n');
    qsizetype at = 0;
    for (const QString &wanted : lines) {
        while (at < all.size() && all[at] != wanted)
            ++at;
        if (at == all.size()) {
            qWarning("missing or out of order: %s", qPrintable(wanted));
            return false;
        }
        ++at;
    }
    return true;
}

// What another box of the window shows once the clerk has typed the text
// into a box and left it with Tab (the other box held an earlier text).
inline QString shownAfterLeaving(QWidget &window, const QString &box, const QString &text, const QString &other)
{
    auto *target = window.findChild<QLineEdit *>(other);
    target->setText(QStringLiteral("anterior"));
    auto *edit = window.findChild<QLineEdit *>(box);
    edit->setText(text);
    LeaveNotice::of(edit).leave();
    return target->text();
}

// The reports the windows send to the preview, kept here instead of shown
// for as long as the object lives.
struct ShownReports
{
    std::vector<std::shared_ptr<report::ReportJob>> jobs;
    ShownReports()
    {
        report::setPresenter([this](std::shared_ptr<report::ReportJob> job) { jobs.push_back(std::move(job)); });
    }
    ~ShownReports() { report::setPresenter({}); }
    ShownReports(const ShownReports &) = delete;
    ShownReports &operator=(const ShownReports &) = delete;
};

// The lines of a statement that carry bound values, after the company's.
inline QStringList boundLines(const QueryBuilder &q)
{
    QStringList bound;
    for (const QString &l : q.lines())
        if (l.contains(u'?') && !l.contains(QStringLiteral("cia.cia_codigo")))
            bound << l;
    return bound;
}
