#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

struct LeaveRule;

// What happens when the clerk leaves a box: the one entry point of the rules
// a window runs "on exit" of a box.
//
// Leaving is the focus going from the box to another control of the same
// window (Tab, a click, Enter taken as Tab), or Enter in the box. A message
// box, a popup list, the window's frame or another window taking the focus is
// not leaving, and neither is the window closing: the clerk comes back to the
// box as it was. When the focus comes back to another control of the window,
// the box counts as left then.
//
// A rule names the boxes it reads and acts only when one of them holds a
// value other than the one the rule last settled: the value loaded into it
// (the binder settles its boxes whenever it shows a row; a window that fills
// plain boxes from the database calls settle() or settleAll()), or the value
// it held when the rule last accepted. A value put in by code (a hand-over,
// a lookup, a picker) and not yet acted on counts as changed. Passing through
// boxes therefore acts on nothing.
//
//   onLeave(ui->editcodigo, this, [this] { return editcodigoExit(); });
//   // the key is its type and number: leaving the number loads another type too
//   onLeave({ui->editnumero}, {ui->edittipo}, this, [this] { return cargaDocumento(); });
//   // the hours count from all five: leaving any of them counts them again
//   onLeave({inicio, fin, horaInicio, horaFin, horas}, {}, this, [this] { cuentaHoras(); });
//
// A rule returns whether it accepted the values; a rule that returns nothing
// accepts them. One that refuses (returns false, or throws: the error is
// shown and the focus goes back to the box, its text selected) leaves them
// unsettled, so that leaving again checks them again. While a rule runs, the
// focus moves it makes leave nothing.
class LeaveNotice : public QObject
{
    Q_OBJECT
public:
    // The notice of `box`, made on first use; it goes with the box.
    static LeaveNotice &of(QWidget *box);

    // Runs `rule` while `context` lives (see above): on leaving any box of
    // `leaving`, when any box of `leaving` or `alsoReads` changed.
    static void addRule(const QList<QWidget *> &leaving, const QList<QWidget *> &alsoReads, QObject *context,
                        std::function<bool()> rule);

    // The value the box holds now is settled for every rule that reads it:
    // loaded, or dealt with by code.
    void settle();
    // Whatever the box holds counts as changed until the rules accept it.
    void unsettle();
    // Whether leaving the box now would run a rule: one it acts on reads a
    // box that holds another value than the rule last settled.
    bool isChanged() const;
    // Settles `box` when it has a notice; nothing otherwise.
    static void settle(QWidget *box);
    // Settles every box with a notice inside `container` (after loading a record).
    static void settleAll(const QWidget *container);
    // The notice of the box holding the window's own focus: the box the clerk
    // is in, or was in when a message box, a question or another window took
    // the focus (the focus may be in a part of the box: an editable list's
    // line). Null when that control has no notice, or the window is not on
    // the screen.
    static LeaveNotice *ofFocus(const QWidget &window);

    // What the clerk leaving the box does: the notice, then the rules that
    // read a changed value. Tests call it to leave a box without a screen.
    void leave();

    // The value a box shows, as the rules compare it.
    static QVariant valueOf(const QWidget *box);
    // The window a control belongs to: its MDI child, or its top-level window.
    static QWidget *formOf(QWidget *control);

Q_SIGNALS:
    // Every leave, changed or not, before the rules run: for the platform's
    // own upkeep of the box (a refused text, a number shown with its pattern).
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LeaveNotice(QWidget *box);
    void focusMoved(QWidget *from, QWidget *to);
    // Whether `to` is another control of the box's window, shown and open.
    bool isControlOfForm(QWidget *to) const;

    struct Reading
    {
        std::shared_ptr<LeaveRule> rule;
        bool acts; // leaving this box runs it
    };

    QWidget *box_;
    bool away_ = false; // the focus went from the box to something that is not leaving
    std::vector<Reading> rules_; // the rules that read this box, in the order they were added
};

namespace leave_detail {
template <class Rule>
std::function<bool()> accepting(Rule rule)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Rule &>, bool>)
        return std::function<bool()>(std::move(rule));
    else
        return [rule = std::move(rule)]() mutable {
            rule();
            return true;
        };
}
} // namespace leave_detail

// The rule of a box that reads nothing else (see LeaveNotice).
template <class Rule>
void onLeave(QWidget *box, QObject *context, Rule rule)
{
    LeaveNotice::addRule({box}, {}, context, leave_detail::accepting(std::move(rule)));
}

// A rule that reads several boxes: it acts on leaving any box of `leaving`
// when any box it reads (`leaving` and `alsoReads`) changed since it last
// settled (see LeaveNotice).
template <class Rule>
void onLeave(const QList<QWidget *> &leaving, const QList<QWidget *> &alsoReads, QObject *context, Rule rule)
{
    LeaveNotice::addRule(leaving, alsoReads, context, leave_detail::accepting(std::move(rule)));
}

// Shows `boxes` for the clerk to fill anew (the search boxes a button such
// as "Buscar" shows): leaving any of them, or Enter in it, acts whatever they
// hold, also the same text as the last time; the rule decides what a blank
// does (it hides them). The focus goes to the first, its text selected.
void showForEntry(const QList<QWidget *> &boxes);

// A code box that shows what its code names in the description box beside
// it: leaving the code box with another code looks it up (a lookup that does
// not find the code says so and throws, which keeps the focus in the box); a
// blank code clears the description. The description is read-only text, so
// the box starts at its beginning, however narrow it is.
void describeOnLeave(QLineEdit *code, QLineEdit *description, QObject *context,
                     std::function<QString(const QString &code)> lookup);
// Shows what the code box's present code names, as leaving it would; for a
// window that loads a record or starts a new one (a blank code clears it).
void describeNow(QLineEdit *code, QLineEdit *description, const std::function<QString(const QString &code)> &lookup);
