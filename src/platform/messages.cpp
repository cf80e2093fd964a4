/*
 * Holds the one process-wide Messages object in a function-local static, created on first use, so
 * a box can be asked for before anything is installed. Until install is called, every call prints
 * its text to standard error and takes the negative answer.
 */
#include "messages.h"

#include <QTextStream>

namespace {

// Used until the program installs its boxes: prints and answers No.
class ConsoleMessages final : public Messages
{
public:
    void information(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    void error(const QString &text) override { QTextStream(stderr) << text << Qt::endl; }
    bool askYesNo(const QString &text) override
    {
        QTextStream(stderr) << text << Qt::endl;
        // No one can answer on the console, so the question counts as refused.
        return false;
    }
    bool askOkCancel(const QString &text) override
    {
        QTextStream(stderr) << text << Qt::endl;
        return false;
    }
    Choice askYesNoCancel(const QString &text) override
    {
        QTextStream(stderr) << text << Qt::endl;
        // Cancel is the choice under which nothing happens.
        return Choice::Cancel;
    }
};

std::unique_ptr<Messages> &instance()
{
    static std::unique_ptr<Messages> messages = std::make_unique<ConsoleMessages>();
    return messages;
}

} // namespace

Messages &Messages::current()
{
    return *instance();
}

void Messages::install(std::unique_ptr<Messages> messages)
{
    // Installing a null pointer puts the console fallback back.
    instance() = messages ? std::move(messages) : std::make_unique<ConsoleMessages>();
}
