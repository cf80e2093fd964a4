#include "focustracker.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A memo takes no tab characters: Tab and Shift+Tab move on from it as from
// any other box, so passing through a comment never changes it.
void tabLeavesMemo(QWidget *focus)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(focus))
        memo->setTabChangesFocus(true);
    else if (auto *text = qobject_cast<QTextEdit *>(focus))
        text->setTabChangesFocus(true);
}

// Reaches the protected step of a widget's own class.
struct FocusStep : QWidget
{
    static bool of(QWidget *parent, bool forward)
    {
        bool (QWidget::*step)(bool) = &FocusStep::focusNextPrevChild;
        return (parent->*step)(forward);
    }
};

} // namespace

FocusTracker::FocusTracker()
{
    connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *to) { tabLeavesMemo(to); });
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::moved);
}

FocusTracker &FocusTracker::instance()
{
    static FocusTracker *tracker = [] {
        auto *t = new FocusTracker;
        t->setParent(qApp); // goes with the application
        return t;
    }();
    return *tracker;
}

bool FocusTracker::inside(const QWidget *widget, const QWidget *container)
{
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

bool moveFocusOn(QWidget *from, bool forward)
{
    QWidget *parent = from ? from->parentWidget() : nullptr;
    if (!parent)
        return false;
    FocusStep::of(parent, forward);
    return true;
}

void selectWholeText(QWidget *box)
{
    if (auto *list = qobject_cast<QComboBox *>(box); list && list->lineEdit())
        box = list->lineEdit();
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        spin->selectAll();
}
