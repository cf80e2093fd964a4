/*
 * Records each message the code under test shows, with its kind, and answers questions from the
 * scripted list in order. Every ask method records its text before taking an answer from next(),
 * so texts() also lists questions that went unscripted.
 */
#include "scriptedmessages.h"

ScriptedMessages &ScriptedMessages::install()
{
    auto owned = std::make_unique<ScriptedMessages>();
    ScriptedMessages &ref = *owned;
    Messages::install(std::move(owned));
    return ref;
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}

void ScriptedMessages::information(const QString &text)
{
    shown << Shown{QStringLiteral("information"), text};
}

void ScriptedMessages::error(const QString &text)
{
    shown << Shown{QStringLiteral("error"), text};
}

bool ScriptedMessages::askYesNo(const QString &text)
{
    shown << Shown{QStringLiteral("yesno"), text};
    return next() == Choice::Yes;
}

bool ScriptedMessages::askOkCancel(const QString &text)
{
    shown << Shown{QStringLiteral("okcancel"), text};
    // An OK/Cancel question reads a scripted Yes as OK; No or Cancel both return false.
    return next() == Choice::Yes;
}

Messages::Choice ScriptedMessages::askYesNoCancel(const QString &text)
{
    shown << Shown{QStringLiteral("yesnocancel"), text};
    return next();
}

Messages::Choice ScriptedMessages::next()
{
    if (answers_.isEmpty())
        return Choice::No;
    const Answer next = answers_.takeFirst();
    // Runs before the choice is returned, so the asking code sees its effects as soon as the
    // answer arrives.
    if (next.meanwhile)
        next.meanwhile();
    return next.choice;
}
