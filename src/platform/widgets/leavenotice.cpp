/*
 * Runs a window's rules when the clerk leaves a box. Each box gets one LeaveNotice, its named
 * child, and each rule is one LeaveRule shared by the notices of every box it reads; a Reading
 * ties them and says whether leaving that box runs the rule. Focus moves and Enter reach the
 * notice, which calls leave(); that runs the acting rules whose boxes changed and settles those
 * that accept. A file-wide flag keeps a rule's own focus moves from leaving anything.
 */
#include "leavenotice.h"

#include "focustracker.h"
#include "guard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

// Set while a rule runs: the focus moves its code makes are not the clerk's.
bool ruleRunning = false;

} // namespace

// A rule and what it last settled of each box it reads.
struct LeaveRule
{
    // A rule whose context is destroyed is skipped by leave() and isChanged(), though it stays in
    // the notices' lists.
    QPointer<QObject> context;
    std::function<bool()> act;
    // One entry per box, recorded by addRule() with the value the box held then.
    std::vector<std::pair<QPointer<QWidget>, QVariant>> reads; // box, settled value

    bool changed() const
    {
        return std::any_of(reads.cbegin(), reads.cend(), [](const auto &read) {
            return read.first && LeaveNotice::valueOf(read.first) != read.second;
        });
    }
    void settle()
    {
        for (auto &[box, settled] : reads)
            if (box)
                settled = LeaveNotice::valueOf(box);
    }
    void settle(const QWidget *box, const QVariant &value)
    {
        for (auto &[read, settled] : reads)
            if (read == box)
                settled = value;
    }
};

LeaveNotice::LeaveNotice(QWidget *box) : QObject(box), box_(box)
{
    setObjectName(QStringLiteral("leaveNotice"));
    // As the box's child the notice is deleted with it; its object name is how of(), settle() and
    // ofFocus() find it again.
    box->installEventFilter(this);
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, &LeaveNotice::focusMoved);
}

LeaveNotice &LeaveNotice::of(QWidget *box)
{
    Q_ASSERT(box);
    if (auto *notice = box->findChild<LeaveNotice *>(QStringLiteral("leaveNotice"), Qt::FindDirectChildrenOnly))
        return *notice;
    return *new LeaveNotice(box);
}

void LeaveNotice::addRule(const QList<QWidget *> &leaving, const QList<QWidget *> &alsoReads, QObject *context,
                          std::function<bool()> rule)
{
    auto shared = std::make_shared<LeaveRule>();
    shared->context = context;
    shared->act = std::move(rule);
    for (const QList<QWidget *> *boxes : {&leaving, &alsoReads})
        for (QWidget *box : *boxes) {
            Q_ASSERT(box);
            // For onLeave({a, b}, {b}, ...), b is met twice: the second time only keeps acts true,
            // so b gets one Reading and one settled value.
            const bool acts = boxes == &leaving;
            std::vector<Reading> &rules = of(box).rules_;
            const auto known = std::find_if(rules.begin(), rules.end(),
                                            [&](const Reading &r) { return r.rule == shared; });
            if (known != rules.end()) {
                known->acts = known->acts || acts;
                continue;
            }
            rules.push_back(Reading{shared, acts});
            shared->reads.emplace_back(box, valueOf(box));
        }
}

void LeaveNotice::settle()
{
    const QVariant value = valueOf(box_);
    for (const Reading &r : rules_)
        r.rule->settle(box_, value);
}

void LeaveNotice::unsettle()
{
    // Every rule reading this box now compares its value against an invalid QVariant instead of
    // its last accepted value.
    for (const Reading &r : rules_)
        r.rule->settle(box_, QVariant());
}

bool LeaveNotice::isChanged() const
{
    return std::any_of(rules_.cbegin(), rules_.cend(),
                       [](const Reading &r) { return r.acts && r.rule->context && r.rule->changed(); });
}

void LeaveNotice::settle(QWidget *box)
{
    if (!box)
        return;
    if (auto *notice = box->findChild<LeaveNotice *>(QStringLiteral("leaveNotice"), Qt::FindDirectChildrenOnly))
        notice->settle();
}

void LeaveNotice::settleAll(const QWidget *container)
{
    if (!container)
        return;
    for (LeaveNotice *notice : container->findChildren<LeaveNotice *>(QStringLiteral("leaveNotice")))
        notice->settle();
}

LeaveNotice *LeaveNotice::ofFocus(const QWidget &window)
{
    if (!window.isVisible())
        return nullptr; // nobody typed in a window not on the screen
    // Walks up from the focused widget, below the window itself; the first control with a notice
    // of its own answers, so focus in a part of a box finds the box's notice.
    for (QWidget *w = window.focusWidget(); w && w != &window && window.isAncestorOf(w); w = w->parentWidget())
        if (auto *notice = w->findChild<LeaveNotice *>(QStringLiteral("leaveNotice"), Qt::FindDirectChildrenOnly))
            return notice;
    return nullptr;
}

QVariant LeaveNotice::valueOf(const QWidget *box)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(box))
        return edit->text();
    // A non-editable list compares index and text together: another entry with the same text still
    // counts as a change.
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->isEditable() ? QVariant(combo->currentText())
                                   : QVariant(QStringList{QString::number(combo->currentIndex()), combo->currentText()});
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box)) // dates too
        return spin->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(box))
        return memo->toPlainText();
    if (const auto *memo = qobject_cast<const QTextEdit *>(box))
        return memo->toPlainText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(box))
        return button->isChecked();
    return {};
}

QWidget *LeaveNotice::formOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

bool LeaveNotice::isControlOfForm(QWidget *to) const
{
    QWidget *form = formOf(box_);
    return to && form && to != form && form->isVisible() && form->isAncestorOf(to);
}

// Told once the focus has settled on the next control, so that a rule that
// puts the focus back in the box leaves it there.
void LeaveNotice::focusMoved(QWidget *from, QWidget *to)
{
    // Back in the box, a pending leave is dropped. Focus going outside the form only sets away_;
    // the leave happens when a later move lands on another control of the form, so box A, then a
    // message box, then box B runs leave() for A.
    if (FocusTracker::inside(to, box_)) {
        away_ = false;
        return;
    }
    const bool fromBox = FocusTracker::inside(from, box_);
    if (!isControlOfForm(to)) {
        away_ = away_ || fromBox;
        return;
    }
    if (fromBox || away_) {
        away_ = false;
        leave();
    }
}

bool LeaveNotice::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Enter leaves without moving the focus; returning false still lets the box handle the
        // key.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            leave();
    }
    return false;
}

void LeaveNotice::leave()
{
    // One flag for all notices: while any rule runs, no leave() runs, so focus moves made by rule
    // code act on nothing.
    if (ruleRunning)
        return;
    ruleRunning = true;
    // The box the clerk moved to, wholly selected as the focus arrived: what
    // a rule puts in it is selected too, so that typing replaces it.
    QPointer<QLineEdit> next = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Kept only when it is another box with its whole text selected; an empty box passes too, its
    // selected text equalling its text.
    if (next && (FocusTracker::inside(next, box_) || next->selectedText() != next->text()))
        next = nullptr;
    const QString nextBefore = next ? next->text() : QString();
    Q_EMIT left();
    bool thrown = false;
    const std::vector<Reading> rules = rules_; // a rule may add rules
    for (const Reading &r : rules) {
        LeaveRule &rule = *r.rule;
        if (!r.acts || !rule.context || !rule.changed())
            continue;
        bool ok = false;
        // ok stays false when the rule throws, so a throw also stops the loop and leaves the rule
        // unsettled, to be checked again next leave.
        if (!guarded([&] { ok = rule.act(); }))
            thrown = true;
        if (!ok)
            break;
        rule.settle();
    }
    // Only a throw sends the focus back; a rule returning false leaves it where it went. Otherwise
    // a text a rule put in the next box is selected again.
    if (thrown && box_->isVisible() && box_->isEnabled()) {
        // The refused text stays, selected as a cell's is: what the clerk
        // types next replaces it instead of running on after it.
        box_->setFocus(Qt::OtherFocusReason);
        selectWholeText(box_);
    } else if (next && QApplication::focusWidget() == next && next->text() != nextBefore)
        next->selectAll();
    ruleRunning = false;
}

void showForEntry(const QList<QWidget *> &boxes)
{
    for (QWidget *box : boxes) {
        box->show();
        LeaveNotice::of(box).unsettle();
    }
    if (boxes.isEmpty())
        return;
    boxes.first()->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(boxes.first()))
        edit->selectAll();
}

void describeNow(QLineEdit *code, QLineEdit *description, const std::function<QString(const QString &code)> &lookup)
{
    // Cleared first, so a blank code or a throwing lookup leaves the description empty; cursor 0
    // shows the text from its start.
    description->clear();
    const QString text = code->text().trimmed();
    if (!text.isEmpty())
        description->setText(lookup(text));
    description->setCursorPosition(0);
}

void describeOnLeave(QLineEdit *code, QLineEdit *description, QObject *context,
                     std::function<QString(const QString &code)> lookup)
{
    // The lambda returns nothing, so it always accepts; only a throwing lookup refuses and keeps
    // the focus in the code box.
    onLeave(code, context, [code, description, lookup = std::move(lookup)] { describeNow(code, description, lookup); });
}
