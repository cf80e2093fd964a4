#include "date_typing.h"

#include "focustracker.h"
#include "leavenotice.h"

#include "platform/datetext.h"
#include "platform/db/errors.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <utility>

namespace {

// The keys the clerk types are collected here, never handed to the box's
// own editing section by section (which clamps a day to the month's end and
// takes a "/" as the step to another section).
class WholeDateTyping : public QObject
{
public:
    explicit WholeDateTyping(QDateEdit *edit) : QObject(edit), edit_(edit), line_(edit->findChild<QLineEdit *>())
    {
        setObjectName(QStringLiteral("wholeDateTyping"));
        // The rule that refuses a typed text that is no date comes first:
        // the window's own rules see only dates.
        onLeave(edit, this, [this] {
            apply();
            if (!typed_.isNull())
                throw UserError(DateText::refusal(typed_));
        });
        edit->installEventFilter(this);
        if (line_)
            line_->installEventFilter(this);
        // A date put in by code (a record shown) ends what was being typed.
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!applying_)
                typed_ = QString();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box on its way out is no more than a QWidget by now (its focus
        // and its children go in QWidget's destructor): nothing to do there.
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line && !qobject_cast<QDateEdit *>(watched))
            return false;
        if (line) {
            if (line != line_)
                return false;
            // A click that brings the focus in selects the whole text, as Tab does.
            if (event->type() == QEvent::MouseButtonRelease && selectOnRelease_) {
                selectOnRelease_ = false;
                line_->selectAll();
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            passOn(event);
            selectAll();
            selectOnRelease_ = reason == Qt::MouseFocusReason;
            return true;
        }
        case QEvent::FocusOut:
            apply();
            passOn(event);
            return true;
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    bool key(QKeyEvent *key)
    {
        const QString text = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool dateChar = !command && text.size() == 1 && (text[0].isDigit() || text[0] == u'/');
        const bool whole = line_ && line_->hasSelectedText() && line_->selectedText() == line_->text();
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (command)
                return false;
            apply();
            // One Tab leaves the box, from whichever section, blank or not.
            return moveFocusOn(edit_, !(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)));
        case Qt::Key_Return:
        case Qt::Key_Enter:
            apply();
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (typed_.isNull() || whole)
                typed_ = QStringLiteral("");
            else
                typed_.chop(1);
            show(typed_);
            return true;
        case Qt::Key_Escape:
            if (typed_.isNull())
                return false;
            typed_ = QString();
            show(shownText());
            selectAll();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (typed_.isNull() || !line_)
                return false;
            line_->deselect();
            line_->end(false);
            return true;
        default:
            break;
        }
        if (dateChar) {
            if (typed_.isNull() || whole)
                typed_ = QStringLiteral("");
            typed_ += text[0].isDigit() ? QChar(u'0' + text[0].digitValue()) : text[0];
            show(typed_);
            return true;
        }
        // Other characters are no part of a date; the rest (arrows stepping
        // the date, the calendar's keys) the box does as it does.
        return !typed_.isNull() || (!command && !text.isEmpty() && text[0].isPrint());
    }

    // The box handles a focus event with its date in its text: it reads its
    // own text then, and would clamp a typed day to the month's end. What
    // is still typed stays on show.
    void passOn(QEvent *event)
    {
        if (!typed_.isNull())
            show(shownText());
        static_cast<QObject *>(edit_)->event(event);
        if (!typed_.isNull())
            show(typed_);
    }

    // Takes what was typed when it is a date the box can hold, or a blank
    // where the box has a blank; what is not stays typed.
    void apply()
    {
        if (typed_.isNull())
            return;
        QDate date;
        if (typed_.trimmed().isEmpty()) {
            if (edit_->specialValueText().isEmpty()) {
                typed_ = QString(); // no blank here: the date stays
                show(shownText());
                return;
            }
            date = edit_->minimumDate();
        } else {
            date = DateText::read(typed_);
            if (!date.isValid() || date < edit_->minimumDate() || date > edit_->maximumDate())
                return;
        }
        typed_ = QString();
        applying_ = true;
        edit_->setDate(date);
        applying_ = false;
        show(shownText());
    }

    // What the box shows for its date (its blank text at the minimum).
    QString shownText() const
    {
        if (!edit_->specialValueText().isEmpty() && edit_->date() == edit_->minimumDate())
            return edit_->specialValueText();
        return edit_->date().toString(edit_->displayFormat());
    }

    void show(const QString &text)
    {
        if (line_ && line_->text() != text) {
            // The box's validator would put a typed day back in its month.
            const QSignalBlocker quiet(line_);
            const QValidator *validator = line_->validator();
            line_->setValidator(nullptr);
            line_->setText(text);
            line_->setValidator(validator);
        }
    }

    void selectAll()
    {
        if (line_)
            line_->selectAll();
    }

    QPointer<QDateEdit> edit_;
    QPointer<QLineEdit> line_;
    QString typed_; // null while nothing is being typed
    bool applying_ = false;
    bool selectOnRelease_ = false;
};

// A plain box that holds a date as text: the same piece of text to the
// clerk as a date box. The box itself selects its whole text on Tab, types
// over a selection and leaves on one Tab; this adds the click and the
// return of the focus after a refusal, and the check on leaving.
class WholeDateText : public QObject
{
public:
    WholeDateText(QLineEdit *box, QString refusal) : QObject(box), box_(box), refusal_(std::move(refusal))
    {
        setObjectName(QStringLiteral("wholeDateTyping"));
        // A mask takes a date only in its own form, section by section.
        box->setInputMask(QString());
        // First: the window's own rules see only dates, as the program writes them.
        onLeave(box, this, [this] { check(); });
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_ || !qobject_cast<QLineEdit *>(watched))
            return false; // a box on its way out
        switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason)
                return false; // back from its own context menu: the selection is the clerk's
            static_cast<QObject *>(box_)->event(event);
            box_->selectAll();
            // The press of a click that brings the focus puts the cursor
            // where it landed; its release selects the whole text again.
            selectOnRelease_ = reason == Qt::MouseFocusReason;
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (selectOnRelease_) {
                selectOnRelease_ = false;
                static_cast<QObject *>(box_)->event(event);
                box_->selectAll();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A blank box is quiet (whether it may stay blank is the window's
    // rule); a text that is no date is refused and stays for correction; a
    // date is shown as the program writes it.
    void check()
    {
        const QString typed = box_->text().trimmed();
        if (typed.isEmpty())
            return;
        const QDate date = DateText::read(typed);
        if (!date.isValid())
            throw UserError(refusal_.isEmpty() ? DateText::refusal(typed) : refusal_);
        if (const QString shown = DateText::write(date); box_->text() != shown)
            box_->setText(shown);
    }

    QPointer<QLineEdit> box_;
    QString refusal_;
    bool selectOnRelease_ = false;
};

bool hasDateTyping(const QWidget *box)
{
    return box && box->findChild<QObject *>(QStringLiteral("wholeDateTyping"), Qt::FindDirectChildrenOnly);
}

} // namespace

void acceptWholeDates(QLineEdit *box, const QString &refusal)
{
    if (box && !hasDateTyping(box))
        new WholeDateText(box, refusal);
}

void acceptWholeDates(QDateEdit *edit)
{
    if (edit && !hasDateTyping(edit))
        new WholeDateTyping(edit);
}

void acceptHours(QLineEdit *box)
{
    onLeave(box, box, [box] {
        const QString typed = box->text().trimmed();
        if (typed.isEmpty())
            return;
        const QString shown = DateText::writeTypedTime(typed);
        if (shown.isEmpty())
            throw UserError(DateText::timeRefusal(typed));
        if (box->text() != shown)
            box->setText(shown);
    });
}
