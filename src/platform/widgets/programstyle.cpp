/*
 * A proxy style that answers the two toolbar extension icons with a lazy icon engine over its base
 * style. Every other standard icon passes to QProxyStyle unchanged. The engine records the style,
 * the icon kind and the layout direction when the icon is asked for. It asks the base style for
 * the real icon only on the first paint, pixmap or size query, then keeps it.
 */
#include "programstyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace {

// A standard icon of a style, asked of the style the first time it is drawn
// or measured.
class StyleIconEngine : public QIconEngine
{
public:
    StyleIconEngine(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every drawing and size query goes through icon(), so whichever comes first triggers the
        // single lookup.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The copy carries read_ and icon_: a clone of an engine already read does not ask the style
    // again, while an unread one does its own lookup.
    QIconEngine *clone() const override { return new StyleIconEngine(*this); }
    QString key() const override { return QStringLiteral("StyleIconEngine"); }

private:
    const QIcon &icon()
    {
        // read_ is set before the lookup, so an empty result is kept too and is never retried.
        if (!read_) {
            read_ = true;
            // When the base style is gone before the first use, the QPointer is null and the icon
            // stays empty.
            if (style_) {
                QStyleOption option;
                option.direction = direction_;
                icon_ = style_->standardIcon(which_, &option);
            }
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    bool read_ = false;
    QIcon icon_;
};

} // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Direction comes from the option, else the widget, else the application.
    const Qt::LayoutDirection direction = option ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // The engine later asks baseStyle(), not this style, so its lookup does not come back into
    // this override and wrap yet another engine.
    return QIcon(new StyleIconEngine(baseStyle(), icon, direction));
}
