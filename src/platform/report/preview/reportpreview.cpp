/*
 * Builds the preview window around a shared ReportJob: a toolbar of actions, a page spin box, a
 * zoom combo, an optional search box and outline tree, and a scroll area holding a PageView that
 * paints one page of the job's document. Every kind of navigation goes through showPage, which
 * clamps the page, clears the search highlight and reapplies the zoom so the view takes the new
 * page. setZoom turns a factor or a fit mode into dots per millimetre for the view. A click on a
 * fold text makes the job lay the report out again, after which the page range, the outline and
 * the cached page image are rebuilt.
 */
#include "reportpreview.h"

#include "platform/report/paint.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

// The page on screen: painted into an image the first time it shows at a
// zoom, then only copied.
class PageView : public QWidget
{
public:
    // Keeps a reference to the job's own document member, which the preview keeps alive through
    // its shared pointer; a refold changes that member, so the reference stays on it.
    explicit PageView(const Document &document) : document_(document) {}

    // The cached image is dropped only when the page or the scale changes, since every showPage
    // reapplies the zoom with the same values; the fixed size is the sheet in pixels plus a border
    // on each side, e.g. 210 mm at 4 dots/mm gives 840 + 24 = 864 pixels.
    void show(int page, double dotsPerMm)
    {
        if (page != page_ || dotsPerMm != k_) {
            page_ = page;
            k_ = dotsPerMm;
            image_ = QImage();
        }
        const QSizeF mm = document_.setup.size();
        setFixedSize(int(mm.width() * k_) + 2 * Border, int(mm.height() * k_) + 2 * Border);
        update();
    }
    void highlight(const QRectF &mm) { highlight_ = mm; update(); }
    // Paints the page again (the document was laid out anew).
    void refresh() { image_ = QImage(); update(); }
    // Called with the point clicked, in millimetres on the sheet.
    std::function<void(const QPointF &)> clicked;
    int painted() const { return int(paintedPages_.size()); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Takes away the border and divides by the scale to get sheet millimetres; k_ stays 0
        // until the first show, so earlier clicks are not passed on.
        if (clicked && k_ > 0)
            clicked((event->position() - QPointF(Border, Border)) / k_);
        QWidget::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        // Renders lazily at the current scale; the image's dots per metre carry that scale, so
        // paintPage and the highlight both read back about k_ through logicalDpiX() / 25.4.
        if (image_.isNull()) {
            const QSizeF mm = document_.setup.size();
            image_ = QImage(int(mm.width() * k_), int(mm.height() * k_), QImage::Format_RGB32);
            image_.setDotsPerMeterX(int(k_ * 1000));
            image_.setDotsPerMeterY(int(k_ * 1000));
            image_.fill(Qt::white);
            QPainter painter(&image_);
            paintPage(painter, document_, page_, image_.logicalDpiX() / 25.4);
            // Each page rendered at least once is recorded here, which is what paintedPages
            // reports.
            paintedPages_.insert(page_);
        }
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        painter.drawImage(Border, Border, image_);
        painter.setPen(Qt::black);
        painter.drawRect(Border - 1, Border - 1, image_.width() + 1, image_.height() + 1);
        // The highlight is kept in sheet millimetres and scaled here with the image's own factor,
        // drawn as a translucent yellow over the page.
        if (!highlight_.isNull()) {
            const double k = image_.logicalDpiX() / 25.4;
            painter.fillRect(QRectF(Border + highlight_.left() * k, Border + highlight_.top() * k,
                                    highlight_.width() * k, highlight_.height() * k),
                             QColor(255, 220, 0, 90));
        }
    }

private:
    static constexpr int Border = 12;
    const Document &document_;
    int page_ = -1;
    double k_ = 0;
    QImage image_;
    QRectF highlight_;
    QSet<int> paintedPages_;
};

ReportPreview::ReportPreview(std::shared_ptr<ReportJob> job, QWidget *parent)
    : QWidget(parent, Qt::Window), job_(std::move(job))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Closing the window deletes it, and with it this window's share of the job.
    setAttribute(Qt::WA_DeleteOnClose);
    const OutputOptions &options = job_->options();
    setWindowTitle(options.caption.isEmpty() ? QStringLiteral("Vista preliminar")
                                             : QStringLiteral("Vista preliminar - ") + options.caption);
    resize(1000, 720);

    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("barraPreview"));
    // Each toolbar slot runs inside guarded, the same wrapper that page clicks go through.
    const auto action = [&](const QString &name, const QString &text, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, slot] { guarded([&] { slot(); }); });
        return a;
    };
    action(QStringLiteral("actImprimir"), QStringLiteral("Imprimir"), QKeySequence::Print, [this] { printReport(); });
    if (options.fileExport)
        action(QStringLiteral("actPdf"), QStringLiteral("Exportar a PDF"), QKeySequence(), [this] { exportPdf(); });
    if (options.email)
        action(QStringLiteral("actCorreo"), QStringLiteral("Enviar por correo"), QKeySequence(), [this] { emailReport(); });
    bar->addSeparator();
    action(QStringLiteral("actPrimera"), QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home),
           [this] { showPage(0); });
    action(QStringLiteral("actAnterior"), QStringLiteral("<"), QKeySequence(), [this] { showPage(page_ - 1); });
    pageBox_ = new QSpinBox;
    pageBox_->setObjectName(QStringLiteral("paginaActual"));
    // The spin box is one-based while page_ is zero-based; a range of at least 1 keeps an empty
    // report's box valid.
    pageBox_->setRange(1, std::max(1, job_->document().pageCount()));
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel;
    bar->addWidget(pageCount_);
    action(QStringLiteral("actSiguiente"), QStringLiteral(">"), QKeySequence(), [this] { showPage(page_ + 1); });
    action(QStringLiteral("actUltima"), QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End),
           [this] { showPage(job_->document().pageCount() - 1); });
    // Typing or stepping a page moves the view; updatePageLabel blocks this signal when it sets
    // the value itself.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    bar->addSeparator();
    zoomBox_ = new QComboBox;
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    // The item data is what setZoom takes: 0 fits the width, -1 the whole page, any other value is
    // a factor of real size.
    zoomBox_->addItem(QStringLiteral("Ancho de página"), 0.0);
    zoomBox_->addItem(QStringLiteral("Página completa"), -1.0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    bar->addWidget(zoomBox_);
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
    if (options.search) {
        bar->addSeparator();
        searchBox_ = new QComboBox;
        searchBox_->setObjectName(QStringLiteral("buscar"));
        searchBox_->setEditable(true);
        searchBox_->setInsertPolicy(QComboBox::NoInsert);
        searchBox_->lineEdit()->setPlaceholderText(QStringLiteral("Buscar texto"));
        searchBox_->setMinimumWidth(200);
        bar->addWidget(searchBox_);
        const auto search = [this] {
            const bool found = findNext(searchBox_->currentText());
            // An unfound text turns the edit pink; a found one clears the style.
            searchBox_->lineEdit()->setStyleSheet(found ? QString() : QStringLiteral("background: #f6c6c6"));
        };
        connect(searchBox_->lineEdit(), &QLineEdit::returnPressed, this, search);
        QAction *find = bar->addAction(QStringLiteral("Buscar"));
        find->setObjectName(QStringLiteral("actBuscar"));
        connect(find, &QAction::triggered, this, search);
        // The Find shortcut lives on the window, so it focuses the search box from anywhere in the
        // preview.
        QAction *focus = new QAction(this);
        focus->setShortcut(QKeySequence::Find);
        connect(focus, &QAction::triggered, searchBox_, qOverload<>(&QWidget::setFocus));
        addAction(focus);
    }
    bar->addSeparator();
    action(QStringLiteral("actCerrar"), QStringLiteral("Cerrar"), QKeySequence(), [this] { close(); });

    view_ = new PageView(job_->document());
    view_->clicked = [this](const QPointF &mm) { guarded([&] { clickAt(mm); }); };
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto *splitter = new QSplitter;
    if (options.outline) {
        outline_ = new QTreeWidget;
        outline_->setObjectName(QStringLiteral("outline"));
        outline_->setHeaderHidden(true);
        splitter->addWidget(outline_);
        buildOutline();
        connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
            const QVariant page = item->data(0, Qt::UserRole);
            if (page.isValid())
                showPage(page.toInt());
        });
    }
    splitter->addWidget(scroll_);
    // Resizes of the viewport reach eventFilter, so a fitting zoom follows the splitter and the
    // outline.
    scroll_->viewport()->installEventFilter(this);
    // The last widget, the scroll area, takes the extra width.
    splitter->setStretchFactor(splitter->count() - 1, 1);
    if (outline_)
        splitter->setSizes({220, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    updatePageLabel();
}

void ReportPreview::open()
{
    if (job_->options().maximised)
        MaximizaPreview(*this);
    show();
    // Applied after show, as the fit modes measure the viewport's final size.
    setZoom(zoom_);
    activateWindow();
}

void ReportPreview::buildOutline()
{
    const Document &document = job_->document();
    for (const OutlineNode &node : document.outline)
        addOutline(nullptr, node);
    // The page list follows the outline; each page item stores its zero-based page, and the parent
    // stores none, so a click on it is ignored by the isValid check.
    auto *pages = new QTreeWidgetItem(outline_, {QStringLiteral("Páginas")});
    for (int page = 0; page < document.pageCount(); ++page) {
        auto *item = new QTreeWidgetItem(pages, {QStringLiteral("Página %1").arg(page + 1)});
        item->setData(0, Qt::UserRole, page);
    }
}

void ReportPreview::addOutline(QTreeWidgetItem *parent, const OutlineNode &node)
{
    // Top-level nodes go into the tree itself, the others under their parent.
    auto *item = parent ? new QTreeWidgetItem(parent, {node.title}) : new QTreeWidgetItem(outline_, {node.title});
    item->setData(0, Qt::UserRole, node.page);
    for (const OutlineNode &child : node.children)
        addOutline(item, child);
}

void ReportPreview::showPage(int page)
{
    const int count = job_->document().pageCount();
    // E.g. page 7 of 5 becomes 4; with no pages the result is 0.
    page_ = std::clamp(page, 0, std::max(count - 1, 0));
    view_->highlight({});
    // Reapplying the zoom is what hands the new page to the view.
    setZoom(zoom_);
    // A new page is shown from its top.
    scroll_->verticalScrollBar()->setValue(0);
    updatePageLabel();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = zoom;
    const QSizeF mm = job_->document().setup.size();
    // Screen dots per millimetre, so a zoom of 1 shows the sheet at real size.
    const double screen = logicalDpiX() / 25.4;
    double k = zoom * screen;
    // The room without scroll bars; fitting the width leaves room for the
    // vertical one the page's height brings, so no horizontal one appears.
    const QSize room = scroll_->maximumViewportSize() - QSize(24, 24);
    // E.g. a room of 800 × 600 on a 210 × 297 mm sheet and a 16 pixel scroll bar: fitting the
    // width gives (800 − 16) / 210 ≈ 3.73, the whole page min(3.81, 2.02) = 2.02.
    if (zoom == 0)
        k = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / mm.width();
    else if (zoom < 0)
        k = std::min(room.width() / mm.width(), room.height() / mm.height());
    // The floor of 0.5 keeps the size above zero when the viewport is tiny and keeps k_ positive
    // for clicks.
    view_->show(page_, std::max(k, 0.5));
}

bool ReportPreview::findNext(const QString &text)
{
    const Document &document = job_->document();
    // A new text starts again from the current page instead of following the old hit index.
    if (text != lastSearch_) {
        lastSearch_ = text;
        hitIndex_ = -1;
    }
    const QList<SearchHit> hits = document.find(text);
    if (hits.isEmpty())
        return false;
    // The next hit after the one shown, or the first on or after this page.
    int next = hitIndex_ + 1;
    // E.g. hits on pages 0, 2 and 5 with page 3 shown: the first search lands on the hit on page
    // 5.
    if (hitIndex_ < 0) {
        next = 0;
        while (next < hits.size() && hits[next].page < page_)
            ++next;
    }
    // Past the last hit it wraps to the first.
    if (next >= hits.size())
        next = 0;
    hitIndex_ = next;
    // showPage clears the highlight, so the hit is highlighted after the page changes.
    if (hits[next].page != page_)
        showPage(hits[next].page);
    view_->highlight(hits[next].rect);
    return true;
}

bool ReportPreview::clickAt(const QPointF &mm)
{
    const Document &document = job_->document();
    // An empty document leaves page_ at 0 with no page to look in.
    if (page_ >= document.pageCount())
        return false;
    // The first op with a fold key whose rectangle holds the point decides the click.
    for (const DrawOp &op : document.pages[page_].ops())
        if (!op.foldKey.isEmpty() && op.rect.contains(mm)) {
            if (!job_->toggleFold(op.foldKey))
                return false;
            // The new layout can change the page count and the outline; the hit index goes back
            // too, and refresh drops the image a same-page, same-scale show would keep.
            pageBox_->setRange(1, std::max(1, job_->document().pageCount()));
            if (outline_) {
                outline_->clear();
                buildOutline();
            }
            hitIndex_ = -1;
            view_->refresh();
            // Clamps page_ to the new page count and repaints.
            showPage(page_);
            return true;
        }
    return false;
}

int ReportPreview::paintedPages() const
{
    return view_->painted();
}

void ReportPreview::updatePageLabel()
{
    const int count = job_->document().pageCount();
    // Keeps setValue from emitting valueChanged and calling showPage again.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    pageCount_->setText(QStringLiteral(" de %1 ").arg(count));
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the fit modes (0 and −1) depend on the window's size; a fixed factor stays.
    if (zoom_ <= 0)
        setZoom(zoom_);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The outline and the splitter change the pages' room without resizing
    // the window: a fitting zoom follows the room.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ <= 0)
        setZoom(zoom_);
    // The filter never consumes the event, so the viewport still resizes as usual.
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::printReport()
{
    // Passing page_ lets the dialog's "current page" choice mean the page on screen.
    job_->printWithDialog(this, page_);
}

void ReportPreview::exportPdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a PDF"), job_->proposedPdfName(),
                                                      QStringLiteral("Archivos PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // E.g. "ventas" is saved as "ventas.pdf", while "Ventas.PDF" is kept as typed.
    job_->exportPdf(path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
}

void ReportPreview::emailReport()
{
    // The file path email returns is not used here.
    job_->email();
}

} // namespace report
