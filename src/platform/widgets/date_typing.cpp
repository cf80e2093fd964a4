#include "date_typing.h"

#include "platform/messages.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// The date a typed text stands for: d/m/yyyy or ddmmyyyy; null otherwise.
QDate typedDate(const QString &text)
{
    static const QRegularExpression slashed(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    static const QRegularExpression digits(QStringLiteral(R"(^(\d{2})(\d{2})(\d{4})$)"));
    QRegularExpressionMatch m = slashed.match(text);
    if (!m.hasMatch())
        m = digits.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// Typing while the whole text is selected collects the keys here instead of
// handing them to the box section by section.
class WholeDateTyping : public QObject
{
public:
    explicit WholeDateTyping(QDateEdit *edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            finish();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool dateChar = text.size() == 1 && (text[0].isDigit() || text[0] == u'/');
        if (typed_.isNull()) {
            QLineEdit *line = edit_->findChild<QLineEdit *>();
            const bool allSelected = line && !line->text().isEmpty() && line->selectedText() == line->text();
            if (!allSelected || text.size() != 1 || !text[0].isDigit())
                return false;
            typed_ = QStringLiteral("");
        } else if (key->key() == Qt::Key_Backspace) {
            typed_.chop(1);
            show(typed_);
            return true;
        } else if (key->key() == Qt::Key_Escape) {
            typed_ = QString();
            show(shownText());
            return true;
        } else if (!dateChar) {
            finish(); // Tab, Enter and the rest do what they do, with the date in place
            return false;
        }
        typed_ += text[0].isDigit() ? QChar(u'0' + text[0].digitValue()) : text[0];
        show(typed_);
        const bool complete = typed_.size() == 10 || (typed_.size() == 8 && !typed_.contains(u'/'));
        if (complete)
            finish();
        return true;
    }

private:
    // What the box shows for its date (its blank text at the minimum).
    QString shownText() const
    {
        if (!edit_->specialValueText().isEmpty() && edit_->date() == edit_->minimumDate())
            return edit_->specialValueText();
        return edit_->date().toString(edit_->displayFormat());
    }

    void show(const QString &text)
    {
        if (QLineEdit *line = edit_->findChild<QLineEdit *>()) {
            const QSignalBlocker quiet(line);
            line->setText(text);
        }
    }

    void finish()
    {
        if (typed_.isNull())
            return;
        const QString typed = typed_;
        typed_ = QString();
        const QDate date = typedDate(typed);
        if (date.isValid() && date >= edit_->minimumDate() && date <= edit_->maximumDate())
            edit_->setDate(date);
        show(shownText());
        // Told once the focus has settled: a box shown while it moves would take it.
        if (!date.isValid() && !typed.isEmpty())
            QMetaObject::invokeMethod(
                this, [typed] { showError(QStringLiteral("La fecha %1 no es válida.").arg(typed)); },
                Qt::QueuedConnection);
    }

    QPointer<QDateEdit> edit_;
    QString typed_; // null while nothing is being collected
};

} // namespace

void acceptWholeDates(QDateEdit *edit)
{
    if (edit)
        new WholeDateTyping(edit);
}
