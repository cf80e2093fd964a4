#pragma once

#include "reportjob.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageView;

// The screen preview of a laid-out report: one page at a time, painted only
// when shown; page navigation, zoom, the outline, text search, print, export
// to PDF and e-mail as far as the job's options offer them.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(std::shared_ptr<ReportJob> job, QWidget *parent = nullptr);

    // Shows the window, maximised when the options say so.
    void open();

    ReportJob &job() { return *job_; }
    int currentPage() const { return page_; }
    void showPage(int page);
    // Zoom as a factor of the page's real size; 0 fits the width, -1 the whole page.
    void setZoom(double zoom);
    // Shows the next page holding the text, from the current one on; false when none.
    bool findNext(const QString &text);
    // A click on the page shown, in millimetres: a text that folds a
    // sub-report folds or unfolds it; false when nothing was there to fold.
    bool clickAt(const QPointF &mm);
    // Pages painted so far (the preview paints only the pages it shows).
    int paintedPages() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOutline();
    void addOutline(QTreeWidgetItem *parent, const OutlineNode &node);
    void updatePageLabel();
    void printReport();
    void exportPdf();
    void emailReport();

    std::shared_ptr<ReportJob> job_;
    int page_ = 0;
    double zoom_ = 0;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageCount_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QComboBox *searchBox_ = nullptr; // editable: Enter searches instead of moving on
    QTreeWidget *outline_ = nullptr;
    int hitIndex_ = -1;
    QString lastSearch_;
};

} // namespace report
