/*
 * Enter or Return in a cell being typed commits the typed text to the model, closes the editor
 * with no move of its own, then runs the window's own step; every other event goes to the base
 * delegate.
 */
#include "entermoves.h"

#include <QKeyEvent>

EnterMovesDelegate::EnterMovesDelegate(QObject *parent, std::function<void()> enter)
    : QStyledItemDelegate(parent), enter_(std::move(enter))
{
}

bool EnterMovesDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *widget = qobject_cast<QWidget *>(editor);
            Q_EMIT commitData(widget);
            Q_EMIT closeEditor(widget, QAbstractItemDelegate::NoHint);
            enter_();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
