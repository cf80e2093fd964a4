#pragma once

#include <QApplication>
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
