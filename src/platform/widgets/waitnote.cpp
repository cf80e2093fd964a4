/*
 * Runs a job on a thread of its own while a modal, buttonless note stays up, spinning a local
 * event loop until the thread's finished signal quits it. Any exception the job throws is caught
 * on the worker thread and rethrown on the caller's thread after the note is hidden.
 */
#include "waitnote.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// A note without buttons that neither Escape nor the title bar closes.
class WaitNote : public QDialog
{
public:
    WaitNote(QWidget *parent, const QString &text)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setWindowTitle(text);
        setModal(true);
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("lblNota"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        layout->setContentsMargins(24, 16, 24, 16);
    }

    // An empty reject swallows Escape, so only runWithNote closes the note.
    void reject() override {}
};

} // namespace

void runWithNote(QWidget *parent, const QString &text, const std::function<void()> &job)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&job, &failure] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    WaitNote note(parent, text);
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    note.show();
    // The windows behind keep painting; the modal note keeps input from them.
    if (!thread->isFinished())
        loop.exec();
    // wait() joins the thread even when it ended before the loop ran, so failure is read only
    // after the job has finished writing it.
    thread->wait();
    note.hide();
    if (failure)
        std::rethrow_exception(failure);
}
