#pragma once

#include "platform/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers message boxes from a list and records every text shown.
class ScriptedMessages final : public Messages
{
public:
    struct Shown
    {
        QString kind; // "information", "error", "yesno", "okcancel", "yesnocancel"
        QString text;
    };

    // Installs a fresh instance for the process and returns it.
    static ScriptedMessages &install();

    // The next question is answered Yes (true) or No (false); a Yes/No/Cancel
    // question can also be answered Cancel, which a two-way one takes as No.
    void answer(bool yes) { answers_ << (yes ? Choice::Yes : Choice::No); }
    void answer(Choice choice) { answers_ << choice; }
    QList<Shown> shown;
    QStringList texts() const;

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askOkCancel(const QString &text) override;
    Choice askYesNoCancel(const QString &text) override;

private:
    Choice next(); // an unscripted question answers No
    QList<Choice> answers_;
};
