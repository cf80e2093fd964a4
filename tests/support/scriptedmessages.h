#pragma once

#include "platform/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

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
    void answer(bool yes) { answer(yes ? Choice::Yes : Choice::No); }
    void answer(Choice choice) { answers_ << Answer{choice, {}}; }
    // The next question is answered once `meanwhile` has run: what another
    // workstation does while the question is open.
    void answer(bool yes, std::function<void()> meanwhile)
    {
        answers_ << Answer{yes ? Choice::Yes : Choice::No, std::move(meanwhile)};
    }
    QList<Shown> shown;
    QStringList texts() const;

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askOkCancel(const QString &text) override;
    Choice askYesNoCancel(const QString &text) override;

private:
    struct Answer
    {
        Choice choice;
        std::function<void()> meanwhile;
    };
    Choice next(); // an unscripted question answers No
    QList<Answer> answers_;
};
