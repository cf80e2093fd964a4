#pragma once

#include "platform/db/dataset.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

// A working window: an MDI child of the main window, opened through
// AbreForma and freed when closed. It binds the shared navigator to its
// data source whenever it becomes the active window (a window without one
// leaves the navigator disabled), follows its grids' focus where told to,
// and unbinds it when it closes. The navigator never stays on a grid the
// user cannot see or has left for nothing: a grid hidden (its tab page
// left) or left with the focus going nowhere gives the navigator back to
// the window's own data source.
class MdiForm : public QWidget
{
    Q_OBJECT
public:
    explicit MdiForm(QWidget *parent = nullptr);
    ~MdiForm() override;

    // The data source the navigator works on while the window is active.
    void setNavigatorDataset(Dataset *dataset);
    Dataset *navigatorDataset() const { return navigatorDataset_; }
    // A grid with a data source of its own: the navigator follows it while
    // it has the focus and, with backOnLeave, returns to the window's data
    // source when it loses it.
    void bindNavigatorToGrid(QWidget *grid, Dataset *dataset, bool backOnLeave = true);
    // Leaving the grid for another control of this window posts the row
    // pending in its dataset (a data grid drops a new row nothing was typed
    // into); a refusal is shown and the focus goes back to the grid. A dialog
    // or another window taking the focus leaves the row as it is, and so do
    // the boxes this window's binders tie to the same dataset (the row's detail).
    void postWhenLeaving(QWidget *grid, Dataset *dataset);

    // Runs when the window becomes the active MDI child (also on opening).
    // The default binds the navigator (to the grid holding the focus, if
    // one does); overrides call it too.
    virtual void FormActivate();

    // The datasets whose rows the user edits here: those of the window's
    // bound controls (a header) first, then those of its data grids in the
    // order they were made, each once. A window that saves or drops its
    // pending rows its own way answers none.
    virtual QList<Dataset *> editedDatasets() const;
    // Saves or drops what the window holds unsaved before it is left (closed,
    // the company changed, the program ended). A row nobody changed is dropped
    // without a word. A changed row, a cell still being typed in or a text a
    // bound box refused asks "¿Desea guardar los cambios?": Sí saves what the
    // clerk typed as a save does (flushTyping: the rules still waiting run,
    // and a refusal is shown once and keeps the user in the window), No drops
    // the changes, Cancelar stays. No leave rule runs unless the clerk says
    // Sí. Rows kept in a unit of work wait for its own save. False when the
    // user stays in the window.
    bool saveOrDropPending();
    // Whether a row of the window was changed and not saved, or what the
    // clerk typed is not in a row yet.
    bool hasChanges() const;

protected:
    // Saves or drops what the window keeps in a unit of work of its own,
    // after its rows: asks, applies or drops. False when the user stays in the window.
    virtual bool saveOrDropHeldChanges() { return true; }
    // Runs when the window is asked to close; event->ignore() keeps it open.
    virtual void FormClose(QCloseEvent *event) { Q_UNUSED(event); }

    void closeEvent(QCloseEvent *event) override;

private:
    struct GridBinding
    {
        QPointer<QWidget> grid;
        QPointer<Dataset> dataset;
        bool navigator = false;
        bool backOnLeave = false;
        bool post = false;
    };
    GridBinding &gridBinding(QWidget *grid, Dataset *dataset);
    // What the navigator works on with the focus there.
    Dataset *datasetAt(const QWidget *focus) const;
    // The edited rows the window saves or drops on leaving (not those of a unit of work).
    QList<Dataset *> rowsSavedHere() const;
    // Whether the clerk typed, in a control of those rows, what they do not hold yet.
    bool holdsTyping(const QList<Dataset *> &rows) const;
    void focusMoved(QWidget *from, QWidget *to);
    // Whether the control is bound to the dataset by one of this window's binders.
    bool showsCurrentRow(const QWidget *control, const Dataset *dataset) const;
    // A grid the navigator is on is left: the window's data source comes back.
    void leaveGrid(const GridBinding &g);
    void bindNavigator(Dataset *dataset);
    void releaseNavigator();

    QPointer<Dataset> navigatorDataset_;
    QList<GridBinding> grids_;
    std::unique_ptr<QObject> gridsHidden_; // watches the navigator's grids being hidden

public:
    // The session company or location changed while the window was open
    // (its pending rows were saved before the change): true when the window
    // now shows the new session's rows, false to have it closed.
    virtual bool followSession() { return false; }
};

// The windows the menu, the shortcut window and other windows can open, by
// their class name, and the frame that hosts them.
namespace Forms {

using Factory = std::function<QWidget *()>;

// The main window and its MDI area. Activating a child runs its FormActivate.
void setFrame(QWidget *frame, QMdiArea *area);
QMdiArea *area();

void registerForm(const QString &className, Factory factory);
template <class W>
void registerForm()
{
    registerForm(QString::fromLatin1(W::staticMetaObject.className()), [] { return new W; });
}
bool isRegistered(const QString &className);
QStringList registeredForms(); // tests
void unregisterAll(); // tests

// Whether the session may open a window of that class, whatever asks for it
// (the menu, the shortcut window, a keyboard shortcut, another window). The
// main window installs the check of the user's menu permissions; without
// one every window may open. AbreForma refuses the others with SinAcceso,
// after running `refused`: the values the caller wrote for the window it
// asked for are then dropped, so no later window takes them for its own.
using AccessCheck = std::function<bool(const QString &className)>;
void setAccessCheck(AccessCheck check, std::function<void()> refused = {}); // an empty check allows every window
bool isAllowed(const QString &className);
inline const QString SinAcceso = QStringLiteral("Usted no tiene acceso a esta Operación!!!");

// The open window of that class, or null: a closed window is never taken
// for an open one.
QWidget *instance(const QString &className);
// MDI children open now (closed ones leave at once, before they are freed).
QList<QMdiSubWindow *> openWindows();

} // namespace Forms

// Opens the window of that class or, when one is open, brings it to the
// front in normal state (a maximised or minimised one is restored). A new
// window is created at the top-left corner of the frame; the frame does not
// redraw until the change is complete. Failures of the window's creation
// reach the caller, and so does the refusal of a window the session may not
// open. Returns the window; null when the class is unknown.
QWidget *AbreForma(const QString &className);
template <class W>
W *AbreForma()
{
    const QString name = QString::fromLatin1(W::staticMetaObject.className());
    if (!Forms::isRegistered(name))
        Forms::registerForm<W>();
    return qobject_cast<W *>(AbreForma(name));
}
