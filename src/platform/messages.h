#pragma once

#include <QString>
#include <memory>

// The one place where the program talks to the user with a message box.
// The program installs the box-showing implementation; tests install a
// scripted one that records every text and answers from a list.
class Messages
{
public:
    virtual ~Messages() = default;

    virtual void information(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // Yes/No box captioned "Confirmación", No the default. True for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // OK/Cancel box captioned "Confirmación !!!". True for OK.
    virtual bool askOkCancel(const QString &text) = 0;
    // Yes/No/Cancel box captioned "Confirmación", Cancel the default (and
    // what Escape answers): nothing happens unless the user says so.
    enum class Choice { Yes, No, Cancel };
    virtual Choice askYesNoCancel(const QString &text) = 0;

    static Messages &current();
    static void install(std::unique_ptr<Messages> messages);
};

// Shorthands for the common calls.
inline void showInformation(const QString &text) { Messages::current().information(text); }
inline void showError(const QString &text) { Messages::current().error(text); }
inline bool askYesNo(const QString &text) { return Messages::current().askYesNo(text); }
inline bool askOkCancel(const QString &text) { return Messages::current().askOkCancel(text); }
inline Messages::Choice askYesNoCancel(const QString &text) { return Messages::current().askYesNoCancel(text); }
