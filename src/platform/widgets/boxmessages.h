#pragma once

#include "platform/messages.h"

// Message boxes as the user sees them, captioned with the application title;
// questions in the two house styles.
class BoxMessages final : public Messages
{
public:
    explicit BoxMessages(QString applicationTitle = QStringLiteral("Administración de Proyectos"))
        : title_(std::move(applicationTitle))
    {
    }

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askOkCancel(const QString &text) override;
    Choice askYesNoCancel(const QString &text) override;

private:
    QString title_;
};
