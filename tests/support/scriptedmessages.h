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
        QString kind; // "information", "error", "yesno", "okcancel"
        QString text;
    };

    // Installs a fresh instance for the process and returns it.
    static ScriptedMessages &install();

    void answer(bool yes) { answers_ << yes; }
    QList<Shown> shown;
    QStringList texts() const;

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askOkCancel(const QString &text) override;

private:
    bool next(); // an unscripted question answers No
    QList<bool> answers_;
};
