#include "mdiform.h"

#include "binder.h"
#include "datagrid.h"
#include "flushtyping.h"
#include "focustracker.h"
#include "gridutil.h"
#include "guard.h"
#include "leavenotice.h"
#include "navigator.h"

#include "platform/db/errors.h"
#include "platform/db/unitofwork.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

struct Registered
{
    Forms::Factory factory;
    QPointer<QMdiSubWindow> window; // the instance record of the class
};

QHash<QString, Registered> &registry()
{
    static QHash<QString, Registered> forms;
    return forms;
}

QPointer<QWidget> frameWidget;
QPointer<QMdiArea> mdiArea;
QPointer<QMdiSubWindow> lastActivated;
Forms::AccessCheck accessCheck;
std::function<void()> accessRefused;

// Keeps a widget from redrawing until the work is done, failures included.
class UpdatesLock
{
public:
    explicit UpdatesLock(QWidget *widget) : widget_(widget), was_(widget && widget->updatesEnabled())
    {
        if (widget_)
            widget_->setUpdatesEnabled(false);
    }
    ~UpdatesLock()
    {
        if (widget_)
            widget_->setUpdatesEnabled(was_);
    }
    UpdatesLock(const UpdatesLock &) = delete;
    UpdatesLock &operator=(const UpdatesLock &) = delete;

private:
    QPointer<QWidget> widget_;
    bool was_;
};

// Tells when a watched widget is hidden. A filter of its own: windows
// filter their grids' events for themselves and need not pass them on.
class HideWatch : public QObject
{
public:
    explicit HideWatch(std::function<void(QObject *)> hidden) : hidden_(std::move(hidden)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            hidden_(watched);
        return false;
    }

private:
    std::function<void(QObject *)> hidden_;
};

// A control the clerk types into or picks from: a box (not a read-only one),
// a list, a grid. Tab bars, buttons and check boxes are none.
bool isBox(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// A window opens ready for typing in its first box: where the window left
// the focus on no box of its own (a tab bar, a button, outside it), the
// first box the clerk could reach with Tab takes it. The text of the box
// is selected, so that what the clerk types replaces it.
void focusFirstBox(QWidget &form)
{
    QWidget *focus = QApplication::focusWidget();
    if (!form.isAncestorOf(focus) || !isBox(focus)) {
        for (QWidget *w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
            if (form.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && !w->focusProxy() && isBox(w)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        focus = QApplication::focusWidget();
    }
    selectWholeText(focus);
}

} // namespace

MdiForm::MdiForm(QWidget *parent) : QWidget(parent)
{
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, &MdiForm::focusMoved);
    gridsHidden_ = std::make_unique<HideWatch>([this](QObject *grid) {
        // The window going as a whole (closed, minimised) deals with the
        // navigator on its own; a grid hidden inside a shown window is left.
        if (!isVisible())
            return;
        for (const GridBinding &g : std::as_const(grids_))
            if (g.navigator && g.grid == grid)
                leaveGrid(g);
    });
}

// The child widgets go after this, in QWidget's destructor, and the focus
// moves as they go: by then the window is no MdiForm to tell.
MdiForm::~MdiForm()
{
    disconnect(&FocusTracker::instance(), nullptr, this, nullptr);
    gridsHidden_.reset();
}

void MdiForm::setNavigatorDataset(Dataset *dataset)
{
    navigatorDataset_ = dataset;
    if (mdiArea && mdiArea->activeSubWindow() && mdiArea->activeSubWindow()->widget() == this)
        bindNavigator(dataset);
}

MdiForm::GridBinding &MdiForm::gridBinding(QWidget *grid, Dataset *dataset)
{
    for (GridBinding &g : grids_)
        if (g.grid == grid && g.dataset == dataset)
            return g;
    grids_ << GridBinding{grid, dataset};
    return grids_.last();
}

void MdiForm::bindNavigatorToGrid(QWidget *grid, Dataset *dataset, bool backOnLeave)
{
    GridBinding &g = gridBinding(grid, dataset);
    if (!g.navigator)
        grid->installEventFilter(gridsHidden_.get());
    g.navigator = true;
    g.backOnLeave = backOnLeave;
}

void MdiForm::postWhenLeaving(QWidget *grid, Dataset *dataset)
{
    gridBinding(grid, dataset).post = true;
}

void MdiForm::FormActivate()
{
    bindNavigator(datasetAt(QApplication::focusWidget()));
}

Dataset *MdiForm::datasetAt(const QWidget *focus) const
{
    for (const GridBinding &g : grids_)
        if (g.navigator && g.grid && g.grid->isVisible() && FocusTracker::inside(focus, g.grid))
            return g.dataset;
    return navigatorDataset_;
}

void MdiForm::leaveGrid(const GridBinding &g)
{
    Navigator *navigator = Navigator::shared();
    if (navigator && g.dataset && navigator->dataset() == g.dataset)
        bindNavigator(navigatorDataset_);
}

void MdiForm::bindNavigator(Dataset *dataset)
{
    if (Navigator *navigator = Navigator::shared())
        navigator->setDataset(dataset);
}

void MdiForm::releaseNavigator()
{
    Navigator *navigator = Navigator::shared();
    if (!navigator || !navigator->dataset())
        return;
    bool ours = navigator->dataset() == navigatorDataset_;
    for (const GridBinding &g : std::as_const(grids_))
        ours = ours || navigator->dataset() == g.dataset;
    if (ours)
        navigator->setDataset(nullptr);
}

// Only moves within this window count: a message box, a popup list or
// another window taking the focus changes nothing here (another window binds
// the navigator itself when it becomes the active one). The focus going to
// nothing (its tab page put away, the program left) leaves the grid it was
// in; coming back to the grid binds it again.
void MdiForm::focusMoved(QWidget *from, QWidget *to)
{
    if (!to) {
        for (const GridBinding &g : std::as_const(grids_))
            if (g.navigator && FocusTracker::inside(from, g.grid))
                leaveGrid(g);
        return;
    }
    if (!FocusTracker::inside(to, this))
        return;
    const QList<GridBinding> grids = grids_;
    for (const GridBinding &g : grids) {
        if (!g.grid)
            continue;
        const bool was = FocusTracker::inside(from, g.grid);
        const bool is = FocusTracker::inside(to, g.grid);
        if (is && !was && g.navigator)
            bindNavigator(g.dataset);
        if (!was || is)
            continue;
        // The boxes of the grid's current row (its detail) are the row
        // still: the row stays as it is, a new one too, and the navigator
        // stays with the grid's data.
        if (showsCurrentRow(to, g.dataset))
            continue;
        if (g.post && g.dataset) {
            auto *grid = qobject_cast<DataGrid *>(g.grid.data());
            Dataset *ds = g.dataset;
            if (!guarded([grid, ds] { grid && grid->dataset() == ds ? grid->leaveRow() : ds->checkBrowseMode(); })) {
                QPointer<QWidget> back = g.grid;
                QMetaObject::invokeMethod(
                    this, [back] { if (back) back->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
                continue;
            }
        }
        if (g.navigator && g.backOnLeave)
            bindNavigator(navigatorDataset_);
    }
}

bool MdiForm::showsCurrentRow(const QWidget *control, const Dataset *dataset) const
{
    const QList<Binder *> binders = findChildren<Binder *>();
    return dataset && std::any_of(binders.cbegin(), binders.cend(), [control, dataset](const Binder *b) {
        return b->dataset() == dataset && b->binds(control);
    });
}

QList<Dataset *> MdiForm::editedDatasets() const
{
    QList<Dataset *> datasets;
    const auto add = [&datasets](Dataset *ds) {
        if (ds && !datasets.contains(ds))
            datasets << ds;
    };
    for (const Binder *binder : findChildren<Binder *>())
        add(binder->dataset());
    for (const DataGrid *grid : findChildren<DataGrid *>())
        add(grid->dataset());
    return datasets;
}

// What the clerk typed that no row holds yet counts as a change: a cell
// still being typed in, or a text in a bound box that its field does not
// take (an hour or a date that does not exist). Only the rows the window
// saves this way count; those of a unit of work wait for its own save.
bool MdiForm::holdsTyping(const QList<Dataset *> &rows) const
{
    const QList<DataGrid *> grids = findChildren<DataGrid *>();
    if (std::any_of(grids.cbegin(), grids.cend(),
                    [&rows](const DataGrid *g) { return rows.contains(g->dataset()) && g->holdsTyping(); }))
        return true;
    // A text refused as it was typed, or one a box's own rule has still to
    // refuse (a date box's typing is not the row's until it is a date).
    QWidget *focus = focusWidget();
    const LeaveNotice *notice = LeaveNotice::ofFocus(*this);
    const bool boxChanged = notice && notice->isChanged();
    const QList<Binder *> binders = findChildren<Binder *>();
    return std::any_of(binders.cbegin(), binders.cend(), [&](const Binder *b) {
        return rows.contains(b->dataset()) && (b->holdsRefusedText() || (boxChanged && b->binds(focus)));
    });
}

QList<Dataset *> MdiForm::rowsSavedHere() const
{
    QList<Dataset *> rows = editedDatasets();
    rows.removeIf([](const Dataset *ds) { return ds->unitOfWork(); });
    return rows;
}

bool MdiForm::hasChanges() const
{
    const QList<Dataset *> rows = rowsSavedHere();
    return std::any_of(rows.cbegin(), rows.cend(), [](const Dataset *ds) { return ds->isModified(); })
           || holdsTyping(rows);
}

bool MdiForm::saveOrDropPending()
{
    // A cell of a string grid still being typed in (the button pressed takes
    // no focus) gives its text to the grid first, as leaving the cell would;
    // no rule runs before the clerk says to save.
    openEditorsCommit(*this);
    const QList<Dataset *> rows = rowsSavedHere();
    const bool changed = hasChanges();
    if (!changed && std::none_of(rows.cbegin(), rows.cend(), [](const Dataset *ds) { return ds->isEditing(); }))
        return saveOrDropHeldChanges();
    Messages::Choice choice = Messages::Choice::No;
    if (changed)
        choice = askYesNoCancel(QStringLiteral("¿Desea guardar los cambios?"));
    if (choice == Messages::Choice::Cancel)
        return false;
    if (choice == Messages::Choice::Yes) {
        // What was typed acts first (the box the clerk was in, though the
        // question had the focus): a refusal is told and keeps the window.
        // A text still refused where it was typed stops the post of its row.
        if (!flushTyping(*this) || !guarded([&] {
                for (Dataset *ds : rows)
                    if (ds->isEditing() && holdsTyping({ds}))
                        ds->post();
                    else
                        ds->checkBrowseMode();
            }))
            return false;
    } else {
        // Lines before their header, as their grids were made after it. A
        // cell still being typed in goes with its row.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            (*it)->cancel();
    }
    return saveOrDropHeldChanges();
}

void MdiForm::closeEvent(QCloseEvent *event)
{
    if (!saveOrDropPending()) {
        event->ignore();
        return;
    }
    if (!guarded([&] { FormClose(event); }))
        event->ignore();
    if (event->isAccepted())
        releaseNavigator();
}

namespace Forms {

void setFrame(QWidget *frame, QMdiArea *area)
{
    frameWidget = frame;
    mdiArea = area;
    lastActivated = nullptr;
    if (!area)
        return;
    // A window closed gives the front back to the one active before it.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A child that becomes the active one runs its activation; the frame
    // losing and regaining the focus (a message box, another program) does not.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow *window) {
        if (!window || window == lastActivated)
            return;
        lastActivated = window;
        if (auto *form = qobject_cast<MdiForm *>(window->widget()))
            guarded([form] { form->FormActivate(); });
        else if (Navigator *navigator = Navigator::shared())
            navigator->setDataset(nullptr); // a window of no data of its own
    });
}

QMdiArea *area()
{
    return mdiArea;
}

void registerForm(const QString &className, Factory factory)
{
    registry().insert(className, Registered{std::move(factory), nullptr});
}

bool isRegistered(const QString &className)
{
    return registry().contains(className);
}

QStringList registeredForms()
{
    return registry().keys();
}

void unregisterAll()
{
    registry().clear();
}

void setAccessCheck(AccessCheck check, std::function<void()> refused)
{
    accessCheck = std::move(check);
    accessRefused = std::move(refused);
}

bool isAllowed(const QString &className)
{
    return !accessCheck || accessCheck(className);
}

QList<QMdiSubWindow *> openWindows()
{
    // A closed child deletes itself later but leaves the area's list at once.
    return mdiArea ? mdiArea->subWindowList() : QList<QMdiSubWindow *>();
}

QWidget *instance(const QString &className)
{
    const auto it = registry().constFind(className);
    if (it == registry().cend() || !it->window)
        return nullptr;
    return openWindows().contains(it->window.data()) ? it->window->widget() : nullptr;
}

} // namespace Forms

QWidget *AbreForma(const QString &className)
{
    const auto it = registry().find(className);
    if (it == registry().end() || !mdiArea)
        return nullptr;
    if (!Forms::isAllowed(className)) {
        if (accessRefused)
            accessRefused();
        throw UserError(Forms::SinAcceso);
    }
    UpdatesLock lock(frameWidget);

    if (QWidget *open = Forms::instance(className)) {
        QMdiSubWindow *window = it->window;
        window->showNormal();
        window->raise();
        mdiArea->setActiveSubWindow(window);
        return open;
    }

    QWidget *form = it->factory();
    // The size a window gives itself is the size of its contents; the frame comes on top.
    const QSize designSize = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
    const bool frameless = form->windowFlags().testFlag(Qt::FramelessWindowHint);
    auto *window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(form);
    if (frameless)
        window->setWindowFlags(Qt::FramelessWindowHint);
    mdiArea->addSubWindow(window);
    registry()[className].window = window;
    window->show();
    // As large as the window asks, as far as the frame has room.
    if (designSize.isValid()) {
        QSize size = designSize + (window->size() - form->size());
        if (mdiArea->isVisible())
            size = size.boundedTo(mdiArea->viewport()->size());
        window->resize(size);
    }
    window->move(0, 0);
    // Wider still where a list or a description would be cut.
    widenWindowForPage(*form);
    mdiArea->setActiveSubWindow(window);
    focusFirstBox(*form);
    return form;
}
