/*
 * Builds the navigator's row of ten tool buttons from the Looks table and sends each click to the
 * bound dataset's matching operation. The buttons are enabled again from the dataset's state
 * whenever it signals a change. One instance at a time is reachable through a file-level pointer,
 * which makeShared sets and the destructor of that same instance clears. setDataset cuts the
 * previous dataset's connections on every rebind, so only the current one drives the buttons.
 */
#include "navigator.h"

#include "flushtyping.h"
#include "guard.h"
#include "leavenotice.h"

#include "platform/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// Cleared only by the destructor of the instance it points to, so destroying any other navigator
// leaves it in place.
Navigator *sharedNavigator = nullptr;

struct ButtonLook
{
    const char *name;
    const char16_t *glyph;
    const char16_t *hint;
};

// Indexed by Button and sized by ButtonCount: a row's position must match its enum value, and a
// new button needs a row here in the same place.
const ButtonLook Looks[Navigator::ButtonCount] = {
    {"nbFirst", u"|◀", u"Primer Registro"},
    {"nbPrior", u"◀", u"Registro Anterior"},
    {"nbNext", u"▶", u"Siguiente Registro"},
    {"nbLast", u"▶|", u"Ultimo Registro"},
    {"nbInsert", u"+", u"Insertar Registro"},
    {"nbDelete", u"−", u"Borrar Registro"},
    {"nbEdit", u"▲", u"Modificar Registro"},
    {"nbPost", u"✔", u"Grabar Registro"},
    {"nbCancel", u"✘", u"Cancelar Edición"},
    {"nbRefresh", u"↻", u"Refrescar Datos"},
};

} // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gbl_Toolbar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Looks[i].name));
        b->setText(QString::fromUtf16(Looks[i].glyph));
        b->setToolTip(hint(Button(i)));
        // A click never takes the focus from the box or cell being typed in. This is why click
        // flushes the typing itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setFixedSize(24, 22);
        // The index is captured by value, so each button keeps its own Button.
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    // No dataset is bound yet, so this leaves every button disabled.
    updateButtons();
}

Navigator::~Navigator()
{
    if (sharedNavigator == this)
        sharedNavigator = nullptr;
}

Navigator *Navigator::shared()
{
    return sharedNavigator;
}

void Navigator::makeShared()
{
    sharedNavigator = this;
}

QString Navigator::hint(Button which)
{
    return QString::fromUtf16(Looks[which].hint);
}

void Navigator::setDataset(Dataset *dataset)
{
    if (dataset == dataset_)
        return;
    // The four connections made for the previous dataset are cut, so its signals stop updating
    // these buttons.
    for (auto *c : {&stateConnection_, &currentConnection_, &resetConnection_, &destroyedConnection_})
        disconnect(*c);
    dataset_ = dataset;
    if (dataset) {
        stateConnection_ = connect(dataset, &Dataset::stateChanged, this, &Navigator::updateButtons);
        currentConnection_ = connect(dataset, &Dataset::currentChanged, this, &Navigator::updateButtons);
        resetConnection_ = connect(dataset, &Dataset::reset, this, &Navigator::updateButtons);
        // The QPointer nulls itself when the dataset goes, but the buttons still have to be
        // recomputed so they end up disabled.
        destroyedConnection_ = connect(dataset, &QObject::destroyed, this, [this] {
            dataset_ = nullptr;
            updateButtons();
        });
    }
    updateButtons();
}

void Navigator::click(Button which)
{
    // Kept apart from dataset_, so a rule run during the flush that rebinds the navigator is
    // noticed below and the click goes nowhere.
    Dataset *ds = dataset_;
    if (!ds || !ds->isActive())
        return;
    // Whatever posts the row first lets what the clerk typed act: the
    // buttons take no focus, so the box or cell typed in was never left.
    if (which != Delete && which != Cancel) {
        QWidget *window = LeaveNotice::formOf(QApplication::focusWidget());
        // Typing is flushed only when the focus is inside a window hosted in an MDI subwindow. A
        // refused flush redraws the buttons and skips the action.
        if (window && qobject_cast<QMdiSubWindow *>(window->parentWidget()) && !flushTyping(*window)) {
            updateButtons();
            return;
        }
        if (dataset_ != ds)
            return; // a rule took the navigator elsewhere
    }
    // guarded shows an error instead of letting it escape the click.
    guarded([&] {
        switch (which) {
        case First: ds->first(); break;
        case Prior: ds->prior(); break;
        case Next: ds->next(); break;
        case Last: ds->last(); break;
        case Insert: ds->insert(); break;
        case Delete: confirmAndDelete(*ds); break;
        case Edit: ds->edit(); break;
        case Post: ds->post(); break;
        case Cancel: ds->cancel(); break;
        case Refresh: ds->refresh(); break;
        case ButtonCount: break;
        }
    });
    // Recomputed even when the action made the dataset emit nothing.
    updateButtons();
}

// A delete that will be refused says so at once, before anything is asked;
// the question names the row when the dataset's owner gives one.
bool Navigator::confirmAndDelete(Dataset &dataset)
{
    // Built lazily, so the dataset's question is only asked for once checkDelete has passed.
    const auto question = [&dataset] {
        const QString named = dataset.deleteQuestion();
        return named.isEmpty() ? QStringLiteral("¿Borrar el registro?") : named;
    };
    // Short-circuits: a refused check shows its error with no question asked, and answering no
    // removes nothing. The result is true only when remove finished without an error.
    return guarded([&dataset] { dataset.checkDelete(); }) && askYesNo(question())
           && guarded([&dataset] { dataset.remove(); });
}

// As the data navigators do: moving back needs a row before, moving on one
// after; post and cancel while editing, edit while browsing a row.
void Navigator::updateButtons()
{
    // bof, eof and isEmpty are read only behind active, so an unbound or inactive dataset is never
    // queried. An inactive one counts as empty. Insert stays enabled on an empty active dataset.
    // Post and Cancel follow editing alone, and editing already implies active.
    const Dataset *ds = dataset_;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool empty = !active || ds->isEmpty();
    buttons_[First]->setEnabled(active && !ds->bof());
    buttons_[Prior]->setEnabled(active && !ds->bof());
    buttons_[Next]->setEnabled(active && !ds->eof());
    buttons_[Last]->setEnabled(active && !ds->eof());
    buttons_[Insert]->setEnabled(active);
    buttons_[Delete]->setEnabled(active && !empty);
    buttons_[Edit]->setEnabled(active && !editing && !empty);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(active);
}
