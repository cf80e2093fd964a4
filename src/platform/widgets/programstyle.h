#pragma once

#include <QProxyStyle>

// The platform's own style, with one difference that keeps the start-up of a
// window light: the extension arrows of menu bars and tool bars, shown only
// when a bar is too narrow for its items, are read the first time they are
// painted. Every bar asks for its arrow when it is made, and reading a
// picture by its file name makes Qt load every image plugin to ask which of
// them reads it. Everything else, the look included, is the platform style's.
class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
