#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs `job` on a thread of its own while a small modal note showing `text`
// stays over `parent`, and returns when the job has ended; the program keeps
// repainting and its timers keep running meanwhile, but the clerk cannot act
// on any window nor close the note. What the job throws is thrown here. The
// job must touch no widget and no database connection: whatever it needs is
// read before.
void runWithNote(QWidget *parent, const QString &text, const std::function<void()> &job);
