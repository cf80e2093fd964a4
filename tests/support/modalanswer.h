#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the next modal dialog of type D with `answer` once it is shown,
// and records whether one was.
template <class D>
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(D &)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
                timer_.stop();
                shown = true;
                answer_(*dialog);
            }
        });
        timer_.start();
    }

    bool shown = false;

private:
    std::function<void(D &)> answer_;
    QTimer timer_;
};

// Answers every message box shown while it lives as a clerk does, with the
// keyboard, once the box is the active window and holds the focus: Tab until
// the answer's button has it, then Enter. The answers are taken in order, one
// a box; a box shown when none is left is answered with Enter on its default
// button. The texts of the boxes are kept in the order
// they were shown, also of a box shown over another one. Once the boxes are
// gone, the window they were shown over is made the active one again, a
// moment later, as the window manager does (the platform for tests has
// none). Install the boxes themselves first:
// Messages::install(std::make_unique<BoxMessages>()).
class KeyAnswers
{
public:
    explicit KeyAnswers(QList<QMessageBox::StandardButton> answers = {}) : answers_(std::move(answers))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShownBox(); });
        timer_.start();
    }

    QStringList texts;

private:
    void answerShownBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box && backTo_ && !QApplication::activeWindow()) {
            backTo_->activateWindow();
            backTo_ = nullptr;
        }
        if (!box || box->property("answeredByKeys").toBool())
            return;
        if (!backTo_ && box->parentWidget())
            backTo_ = box->parentWidget()->window();
        QWidget *focus = QApplication::focusWidget();
        if ((!box->isActiveWindow() || !focus || !box->isAncestorOf(focus)) && ++waited_ < 300)
            return;
        if (waited_ >= 300)
            qWarning("KeyAnswers: the message box never took the focus: \"%s\"", qPrintable(box->text()));
        waited_ = 0;
        box->setProperty("answeredByKeys", true);
        texts << box->text();
        const QMessageBox::StandardButton answer = answers_.isEmpty() ? QMessageBox::NoButton : answers_.takeFirst();
        QAbstractButton *button = answer == QMessageBox::NoButton ? nullptr : box->button(answer);
        for (int tabs = 0; button && QApplication::focusWidget() != button && tabs < 8; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!box->isAncestorOf(QApplication::focusWidget())) { // see the warning above
            if (QAbstractButton *click = button ? button : box->defaultButton())
                click->click();
            else
                box->reject();
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
    QPointer<QWidget> backTo_; // the window the boxes were shown over
    int waited_ = 0; // polls with a box shown that does not hold the focus
};
